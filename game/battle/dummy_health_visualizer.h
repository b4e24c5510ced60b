// DummyHealthVisualizer: the player's health mirrored in the battle interface (a bar and "current /
// maximum"), fed by the player's fighter panel.
#pragma once

#include "engine/core/component.h"
#include "engine/core/event.h"
#include "engine/core/ref.h"

#include <string>

namespace game {

class CharacterHandler;
class CharacterCanvas;

class DummyHealthVisualizer : public engine::Component {
public:
    float healthFillImage = 1.0f;  // the bar's fill, 0..1
    std::string healthText;
    engine::Ref<CharacterHandler> characterHandler;
    engine::Ref<CharacterCanvas> characterCanvas;

    // Takes the player's fighter and panel from the session unless they were given; on the first frame
    // again, for a mirror made before the fighter had its panel.
    void OnEnable() override;
    void OnStart() override { Bind(); }
    void OnDisable() override;

    void Show(int current, int maximum);

private:
    void Bind();

    engine::Subscription subscription_;
};

}  // namespace game
