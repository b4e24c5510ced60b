// MissionContainer: one row of the mission panel, showing one slot's mission and claiming its reward.
#pragma once

#include "engine/core/component.h"
#include "engine/core/event.h"
#include "engine/core/ref.h"
#include "engine/ui/ui_graphic.h"
#include "engine/ui/ui_group.h"
#include "engine/ui/ui_slider.h"
#include "game/shell/views.h"

namespace game {

class MissionTypes;

class MissionContainer : public engine::Component {
public:
    int slotIndex = 0;
    engine::Ref<TextView> nameText;
    engine::Ref<TextView> rewardText;
    engine::Ref<TextView> targetText;  // "progress/target"
    engine::Ref<engine::UiSlider> fill;
    engine::Ref<ButtonView> claimButton;
    engine::Ref<engine::Entity> completedGroup;  // the claim button, while a reward waits
    engine::Ref<engine::Entity> claimedGroup;    // "CLAIMED"
    engine::Ref<engine::UiGroup> opacity;
    // Raised with the coins a claim paid, for the coin burst.
    engine::Event<int> OnClaimed;

    // Shows the slot's mission and keeps it current; an empty slot logs a warning and stays empty.
    void init(MissionTypes* missions, int slot);
    void Refresh();
    // Pays once; a second press finds the reward claimed.
    void ClaimReward();
    void OnDestroy() override;

private:
    void Unsubscribe();

    engine::Ref<MissionTypes> missions_;
    engine::Subscription updated_;
};

}  // namespace game
