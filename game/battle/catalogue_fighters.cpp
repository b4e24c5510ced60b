/*
 * Keeps the fighters' stat upgrades in the profile store and adds them to the authored base values
 * whenever a net stat is asked for. An upgrade runs from UPgradeCharacter through one of the three
 * typed methods to the shared Apply, which stores a level and an accumulated bonus under keys that
 * end in the record's upgradeIndex. The records themselves are not changed here, so two records
 * with the same index share their upgrades.
 */
#include "game/battle/catalogue_fighters.h"
#include "game/core/profile_keys.h"

#include "engine/host/profile_store.h"

#include <algorithm>
#include <limits>
#include <string>

namespace game {

namespace {

// The armour and attack upgrades grow from a fixed base, not from the record's own value.
constexpr float kFixedUpgradeBase = 25.0f;
// Percent of the base gained per upgrade: on the fixed base of 25 that is 20 / 100 x 25 = 5 points
// of armour or attack.
constexpr float kUpgradePercent = 20.0f;

std::string Key(std::string_view prefix, int index) {
    return std::string(prefix) + std::to_string(index);
}

// The gain is linear, as percent is taken of base and not of the bonus so far: with base 100 and
// 20 percent the bonus goes 0, 20, 40 while the level goes 1, 2, 3.
void Apply(std::string_view bonusPrefix, std::string_view levelPrefix, int index, float percent, float base) {
    auto& prefs = engine::Prefs();
    const float bonus = prefs.GetFloat(Key(bonusPrefix, index), 0.0f);
    const int level = prefs.GetInt(Key(levelPrefix, index), 1);
    // At the int maximum the level stays put, since adding 1 would overflow; the bonus still
    // grows.
    prefs.SetInt(Key(levelPrefix, index), level < std::numeric_limits<int>::max() ? level + 1 : level);
    prefs.SetFloat(Key(bonusPrefix, index), std::max(0.0f, bonus + percent / 100.0f * base));
    prefs.Flush();
}

}  // namespace

float UpgradableStatsParam::HealthUpgrade() const {
    return engine::Prefs().GetFloat(Key(keys::HealthUpgrade, upgradeIndex), 0.0f);
}
float UpgradableStatsParam::AttackDamage() const {
    return engine::Prefs().GetFloat(Key(keys::DamageUpgrade, upgradeIndex), 0.0f);
}
float UpgradableStatsParam::ArmorUpgrade() const {
    return engine::Prefs().GetFloat(Key(keys::ArmorUpgrade, upgradeIndex), 0.0f);
}
int UpgradableStatsParam::CurrentHealthLevel() const {
    return engine::Prefs().GetInt(Key(keys::HealthLevel, upgradeIndex), 1);
}
int UpgradableStatsParam::CurrentDamageLevel() const {
    return engine::Prefs().GetInt(Key(keys::DamageLevel, upgradeIndex), 1);
}
int UpgradableStatsParam::CurrentArmorLevel() const {
    return engine::Prefs().GetInt(Key(keys::ArmorLevel, upgradeIndex), 1);
}
void UpgradableStatsParam::ApplyHealthUpgrade(float upgradePercent, float defaultHealth) const {
    Apply(keys::HealthUpgrade, keys::HealthLevel, upgradeIndex, upgradePercent, defaultHealth);
}
void UpgradableStatsParam::ApplyDamageUpgrade(float upgradePercent, float defaultDamage) const {
    Apply(keys::DamageUpgrade, keys::DamageLevel, upgradeIndex, upgradePercent, defaultDamage);
}
void UpgradableStatsParam::ApplyArmorUpgrade(float upgradePercent, float defaultArmor) const {
    Apply(keys::ArmorUpgrade, keys::ArmorLevel, upgradeIndex, upgradePercent, defaultArmor);
}

float ItemData::GetNetHealth() const {
    return buffsAndParams.Health + (upgradableStatsParam ? upgradableStatsParam->HealthUpgrade() : 0.0f);
}
float ItemData::GetNetAttack() const {
    return buffsAndParams.AttacksDamage +
           (upgradableStatsParam ? upgradableStatsParam->AttackDamage() : 0.0f);
}
float ItemData::GetNetArmor() const {
    return buffsAndParams.Armour + (upgradableStatsParam ? upgradableStatsParam->ArmorUpgrade() : 0.0f);
}

const SkinData* ItemData::GetSkinData(int level) const {
    // Tested before the cast, because a negative level would turn into a huge unsigned index.
    if (level < 0 || level >= static_cast<int>(SkinDatas.size())) return nullptr;
    return &SkinDatas[static_cast<std::size_t>(level)];
}

void ItemData::UPgradeCharacter(UpgradeType type) const {
    if (!upgradableStatsParam) return;
    switch (type) {
        case UpgradeType::Health:
            // Health is the one stat that grows from the record's own value, so a record with 200
            // health gains 40 per upgrade.
            upgradableStatsParam->ApplyHealthUpgrade(kUpgradePercent, buffsAndParams.Health);
            break;
        case UpgradeType::Armor:
            upgradableStatsParam->ApplyArmorUpgrade(kUpgradePercent, kFixedUpgradeBase);
            break;
        case UpgradeType::AttackDamage:
            upgradableStatsParam->ApplyDamageUpgrade(kUpgradePercent, kFixedUpgradeBase);
            break;
    }
}

// Looks in enemyItems only; the player's record is never returned from here.
const ItemData* FighterCatalogue::Get(CharacterType type) const {
    const int i = static_cast<int>(type);
    if (i < 0 || i >= static_cast<int>(enemyItems.size())) return nullptr;
    return &enemyItems[static_cast<std::size_t>(i)];
}

}  // namespace game
