// BattleHud: the battle screen's top bar (the wave; the battle coins label belongs to CoinsManager)
// and its two buttons: start the next wave, and leave for home keeping the run to continue later.
#pragma once

#include "engine/core/component.h"
#include "engine/core/ref.h"
#include "game/shell/views.h"

namespace game::screens {

class BattleHud : public engine::Component {
public:
    engine::Ref<TextView> waveText;
    engine::Ref<TextView> battleCoinsText;
    engine::Ref<TextView> stateText;
    engine::Ref<TextView> fieldText;  // what the battlefield holds until the fighters are drawn
    engine::Ref<ButtonView> startWaveButton;
    engine::Ref<ButtonView> homeButton;

    void OnStart() override;
    void OnUpdate() override;

    // Saves the run at its current wave and goes home; the home screen then offers to continue.
    void LeaveForHome();

private:
    int shownWave_ = -1;
    int shownTotal_ = -1;
    int shownState_ = -1;
    bool shownRunning_ = false;
    int shownLeft_ = -1;
};

}  // namespace game::screens
