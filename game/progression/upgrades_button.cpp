/*
 * Shows one stat of a fighter record with its level, price and bonus, and sells the next level for
 * diamonds. Refresh derives everything from the record and caches the price in currentPrice, which
 * both the affordability check and the payment use. A purchase changes the record and then
 * refreshes, while a change of the diamond balance only rechecks the button.
 */
#include "game/progression/upgrades_button.h"

#include "game/economy/diamond_manager.h"
#include "game/progression/upgradable_stats_param.h"
#include "game/shell/audio_manager.h"

#include <fmt/format.h>

#include <cmath>
#include <cstdint>
#include <limits>

namespace game {

namespace {
std::string NoDecimals(float value) {
    return fmt::format("{:.0f}", value);
}
}  // namespace

void UpgradesButton::OnStart() {
    if (ButtonView* button = upgradeButton.Get()) button->onClick.Subscribe(this, [this] { OnClick(); });
    // A balance change leaves the price as it was, so the affordability check is enough here.
    if (diamondManager* gems = diamondManager::Instance())
        gems->OnDiamondValueChanged.Subscribe(this, [this] { CheckAffordability(); });
    Refresh();
}

void UpgradesButton::Refresh() {
    const ItemData* record = upgradableStatsParam;
    const int level =
        record && record->upgradableStatsParam ? GetLevel(*record->upgradableStatsParam, upgradetype) : 0;
    // Computed in 64 bits so that a high level cannot overflow before the cap below. With the
    // default fields level 2 costs 10 + 2 * 5 = 20; a missing record counts as level 0 and shows
    // the default price.
    const std::int64_t price =
        static_cast<std::int64_t>(defaultPrice) + static_cast<std::int64_t>(level) * priceIncreaseFactor;
    currentPrice = static_cast<int>(std::min<std::int64_t>(price, std::numeric_limits<int>::max()));
    currentLevel = level;
    if (upgradeCostText) upgradeCostText->SetText(std::to_string(currentPrice));
    if (levelText) levelText->SetText(fmt::format("Lv {}", level));
    if (record) {
        const BuffsAndParams& base = record->buffsAndParams;
        float net = 0.0f, bonus = 0.0f;
        std::string label, suffix;
        switch (upgradetype) {
            case ItemData::UpgradeType::AttackDamage:
                net = record->GetNetAttack();
                // The bonus is the net value minus the record's base, so it needs no stored total
                // of its own.
                bonus = net - base.AttacksDamage;
                label = "DamageFactor";
                suffix = "%";
                break;
            case ItemData::UpgradeType::Armor:
                net = record->GetNetArmor();
                bonus = net - base.Armour;
                label = "Armor";
                break;
            case ItemData::UpgradeType::Health:
                net = record->GetNetHealth();
                bonus = net - base.Health;
                label = "Health";
                break;
        }
        if (healthText) healthText->SetText(NoDecimals(net) + suffix);
        if (perktest) perktest->SetText(label);
        if (bonusText) bonusText->SetText("+" + NoDecimals(bonus) + suffix);
    }
    // Comes after currentPrice is updated, otherwise the button would be judged by the previous
    // level's price.
    CheckAffordability();
}

void UpgradesButton::CheckAffordability() {
    if (ButtonView* button = upgradeButton.Get())
        button->interactable = diamondManager::Diamond() >= currentPrice;
}

void UpgradesButton::OnClick() {
    const ItemData* record = upgradableStatsParam;
    // Checked before the payment, so no diamonds are taken when there is nothing to upgrade.
    if (!record || !record->upgradableStatsParam) return;
    diamondManager* gems = diamondManager::Instance();
    // The button may still look usable for a frame after the balance fell: the payment decides.
    if (!gems || !gems->RemoveDiamonds(currentPrice)) return;
    ++pressedTriggers;
    if (AudioManager* audio = AudioManager::Instance()) audio->PlaySound(SoundType::Upgrade);
    record->UPgradeCharacter(upgradetype);
    // Rereads the raised level, which also sets the price of the next purchase.
    Refresh();
}

}  // namespace game
