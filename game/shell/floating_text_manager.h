// FloatingTextManager: a pool of free-floating world texts that pop up near a point and vanish after a
// second; FloatingTet is one entry. The manager lives across screen changes.
#pragma once

#include "engine/core/color.h"
#include "engine/core/component.h"
#include "engine/core/entity.h"
#include "engine/core/event.h"
#include "engine/core/ref.h"
#include "engine/render/world_text.h"
#include "game/core/singleton.h"

#include <glm/vec3.hpp>

#include <deque>
#include <string_view>
#include <vector>

namespace game {

class FloatingTet : public engine::Component {
public:
    static constexpr std::string_view kHideCall = "Hide";
    engine::Ref<engine::WorldText> text;
};

class FloatingTextManager : public Singleton<FloatingTextManager> {
public:
    static constexpr float kShowSeconds = 1.0f;
    static constexpr float kScatterRadius = 3.0f;  // world units around the asked point
    static constexpr std::string_view kNoEntryWarning = "No FloatingTet available in the queue.";

    std::vector<engine::Ref<FloatingTet>> floatingtextsDefined;
    std::deque<engine::Ref<FloatingTet>> floatingTets;
    engine::Event<> OnZombiesKilled;

    void OnStart() override;
    void SpawnText(glm::vec3 pos, std::string_view text, engine::Color color);

private:
    void Return(FloatingTet* entry);
};

// A manager that survives screen changes, with `entries` hidden texts under it; call it once, at
// start-up.
FloatingTextManager* AddFloatingTextManager(engine::Runtime& runtime, int entries = 8);

}  // namespace game
