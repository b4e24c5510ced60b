// LevelUpDisplayer: the level-up panel of the home screen, paying coins and diamonds for the levels
// gained, doubled after a rewarded advertisement.
#pragma once

#include "engine/core/component.h"
#include "engine/core/entity.h"
#include "engine/core/event.h"
#include "engine/core/ref.h"
#include "game/shell/views.h"

namespace game {

class LevelUpDisplayer : public engine::Component {
public:
    engine::Ref<engine::Entity> panel;  // shown and hidden; the component lives beside it
    engine::Ref<TextView> previousLevelText;
    engine::Ref<TextView> currentLevelText;
    engine::Ref<TextView> rewardCoinsText;
    engine::Ref<TextView> rewardDiamondsText;
    float coinMultiplier = 50.0f;  // coins per displayed level reached
    int fixedDiamondReward = 5;    // diamonds per level gained
    int rvMultiplier = 2;
    engine::Ref<ButtonView> rvButton;
    engine::Ref<ButtonView> noThanksButton;
    engine::Event<> OnContinue;  // the panel closed with its reward paid
    int pendingCoins = 0;
    int pendingDiamonds = 0;

    // The award figures of the loaded content, when there is one.
    void OnCreate() override;
    void OnStart() override;

    // Offers the award of every displayed level after `previousLevel` up to `currentLevel`: one level
    // when they are neighbours, each level of a jump otherwise.
    void Initialize(int previousLevel, int currentLevel);
    bool IsOpen() const { return open_; }

private:
    void Wire();
    void Continue();
    void WatchRewarded();
    void Award(int coins, int diamonds);

    bool wired_ = false;
    bool open_ = false;
};

}  // namespace game
