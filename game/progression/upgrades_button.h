// UpgradesButton: one of the fighter's three stat upgrades on the home screen, bought with diamonds.
#pragma once

#include "engine/core/component.h"
#include "engine/core/ref.h"
#include "game/battle/catalogue_fighters.h"
#include "game/shell/views.h"

namespace game {

class UpgradesButton : public engine::Component {
public:
    engine::Ref<TextView> healthText;  // the stat's net value
    engine::Ref<TextView> upgradeCostText;
    engine::Ref<ButtonView> upgradeButton;
    engine::Ref<TextView> perktest;                  // the stat's label
    engine::Ref<TextView> levelText;                 // "Lv 2"
    engine::Ref<TextView> bonusText;                 // "+40": what the upgrades have added to the base
    const ItemData* upgradableStatsParam = nullptr;  // the fighter record; shared read-only content
    int defaultPrice = 10;
    int priceIncreaseFactor = 5;
    int currentPrice = 0;
    int currentLevel = 0;
    ItemData::UpgradeType upgradetype = ItemData::UpgradeType::Health;
    int pressedTriggers = 0;  // the press animation's "Pressed" trigger, counted

    void OnStart() override;

    void Refresh();
    // The button is usable while the diamonds pay the price.
    void CheckAffordability();
    // Buys one level: nothing happens when the diamonds are refused.
    void OnClick();
};

}  // namespace game
