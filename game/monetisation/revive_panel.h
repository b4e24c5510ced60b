// RevivePanel: the revive offer after the player's fighter falls: a rewarded ad within a countdown,
// else the battle is lost.
#pragma once

#include "engine/core/component.h"
#include "engine/core/ref.h"
#include "game/shell/views.h"

namespace game {

class RevivePanel : public engine::Component {
public:
    engine::Ref<ButtonView> reviveBtn;
    engine::Ref<TextView> timerTxt;
    float timerFillImage = 0.0f;  // fill amount of the countdown ring, 0..1
    float delayTime = 10.0f;
    float remainingTime = 0.0f;
    engine::Ref<ButtonView> noThanksButton;

    void InitializeThis();
    void OnReviveClicked();
    void Close();
    bool IsOfferOpen() const { return offerOpen_; }

private:
    engine::Routine Countdown();
    void UpdateDisplay();
    void TimeOut();
    void Hide();

    engine::RoutineId timerRoutine_ = 0;
    bool offerOpen_ = false;  // between InitializeThis and the revive, the time-out or the refusal
};

}  // namespace game
