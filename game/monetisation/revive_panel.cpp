/*
 * Runs one revive offer at a time. InitializeThis opens it and starts the countdown; a rewarded
 * ad, the time-out or the refusal ends it. All three endings test and clear offerOpen_, so the
 * first one decides and GameManager hears one outcome per offer.
 */
#include "game/monetisation/revive_panel.h"

#include "engine/core/runtime.h"
#include "game/core/game_manager.h"
#include "game/monetisation/ads_manager.h"
#include "game/retention/mission_types.h"

#include <algorithm>
#include <cmath>

namespace game {

void RevivePanel::InitializeThis() {
    if (reviveBtn) {
        // The panel can be opened again, and without the clear each opening would add another
        // handler to the same click.
        reviveBtn->onClick.Clear();
        reviveBtn->onClick.Subscribe(this, [this] { OnReviveClicked(); });
        reviveBtn->interactable = true;
    }
    if (noThanksButton) {
        noThanksButton->onClick.Clear();
        noThanksButton->onClick.Subscribe(this, [this] {
            StopRoutine(timerRoutine_);
            Close();
        });
    }
    SetShown(this, true);
    offerOpen_ = true;
    remainingTime = delayTime;
    UpdateDisplay();
    // A countdown left from an earlier opening would also subtract from remainingTime and make the
    // clock run too fast.
    StopRoutine(timerRoutine_);
    timerRoutine_ = StartRoutine(Countdown());
}

engine::Routine RevivePanel::Countdown() {
    while (remainingTime > 0.0f) {
        co_await engine::NextFrame();
        remainingTime -= GetRuntime().DeltaTime();
        UpdateDisplay();
    }
    TimeOut();
}

void RevivePanel::UpdateDisplay() {
    const float shown = std::max(0.0f, remainingTime);
    // Rounding up shows 1 at 0.3 seconds left, and 0 only once the time is gone.
    if (timerTxt) timerTxt->SetText(std::to_string(static_cast<int>(std::ceil(shown))));
    timerFillImage = delayTime > 0.0f ? std::clamp(remainingTime / delayTime, 0.0f, 1.0f) : 0.0f;
}

void RevivePanel::TimeOut() {
    remainingTime = 0.0f;
    UpdateDisplay();
    Hide();
    if (!std::exchange(offerOpen_, false)) return;
    if (GameManager* gm = GameManager::Instance()) gm->OnFail();
}

void RevivePanel::OnReviveClicked() {
    // Disabled before the request because the answer can arrive inside the call; the callback
    // enables the button again.
    if (reviveBtn) reviveBtn->interactable = false;
    engine::Ref<RevivePanel> self(this);
    RewardedAdHandler::ShowRewarded(RewardedType::Revive, [self](bool success) {
        RevivePanel* panel = self.Get();
        if (!panel) return;
        if (panel->reviveBtn) panel->reviveBtn->interactable = true;
        // An answer after the time-out or the refusal is too late: the battle was already lost.
        if (!success || !panel->offerOpen_) return;
        // Closed and stopped before OnRevive, so no later time-out can report a loss.
        panel->offerOpen_ = false;
        panel->StopRoutine(panel->timerRoutine_);
        if (GameManager* gm = GameManager::Instance()) gm->OnRevive();
        panel->Hide();
        MissionTypes::Invoke(MissionTypesEnum::WatchRewardedVideos, 1);
    });
}

void RevivePanel::Close() {
    Hide();
    StopRoutine(timerRoutine_);
    if (!std::exchange(offerOpen_, false)) return;
    if (GameManager* gm = GameManager::Instance()) gm->OnFail();
}

void RevivePanel::Hide() {
    SetShown(this, false);
}

}  // namespace game
