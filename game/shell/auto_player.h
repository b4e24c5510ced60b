// AutoPlayer: plays the game headless the way a player would, by pressing the visible buttons
// (continue, play, start wave, the end panels' continue, no thanks to offers), for balance runs and
// the executable's --autoplay. It presses nothing a player could not press.
#pragma once

#include "engine/core/component.h"
#include "engine/core/runtime.h"

namespace game {

class AutoPlayer : public engine::Component {
public:
    float pressIntervalSeconds = 0.5f;  // real time between two presses, as a patient player
    int presses = 0;

    void OnUpdate() override;

private:
    float sinceLastPress_ = 0.0f;
};

// Adds an AutoPlayer that lives across screen changes. Call after InstallGame.
AutoPlayer& InstallAutoPlayer(engine::Runtime& runtime);

}  // namespace game
