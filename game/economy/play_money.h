// PlayMoney and MoneySprites: coins that fly from where they were earned to their counter.
#pragma once

#include "engine/core/component.h"
#include "engine/core/entity.h"
#include "engine/core/ref.h"
#include "engine/render/camera.h"
#include "game/shell/views.h"

#include <glm/vec3.hpp>

#include <deque>
#include <string>
#include <vector>

namespace game {

class MoneySprites : public engine::Component {
public:
    engine::Ref<TextView> AmountText;
    void Moneyplay(const std::string& value);
};

class PlayMoney : public engine::Component {
public:
    static constexpr float kFlightSeconds = 0.5f;  // times the time scale at launch
    static constexpr float kLandingPunch = 0.15f;  // the counter's scale swing when a coin lands
    static constexpr float kLandingPunchSeconds = 0.2f;

    engine::Ref<engine::Entity> target;  // the counter the coins fly to
    engine::Ref<engine::Camera> maincamera;
    std::vector<engine::Ref<engine::Entity>> moneysprites;  // scene data
    std::deque<engine::Ref<engine::Entity>> MoneySpritesQueue;

    void OnCreate() override;
    // The sprites are scene data, filled in after the component is added: queued on its first frame.
    void OnStart() override;

    // One idle coin flies from `position` (a world point when `isworldpos`, else a screen point);
    // with every coin in the air nothing happens, and nothing waits for a coin to come back.
    void Playmoney(glm::vec3 position, bool isworldpos);

private:
    void PunchTarget();
};

}  // namespace game
