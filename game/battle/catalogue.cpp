/*
 * Works out what weapon and perk upgrades cost and keeps the player's lasting progress in the
 * profile store: unlock and deck marks, levels, multipliers and parts. The data objects hold none
 * of that progress; their methods build a small Progress from the type's name and read or write
 * the store through it, so weapons and perks follow the same rules. An upgrade takes its two costs
 * from the stored level, then Progress::Upgrade checks parts and coins before it writes. A type
 * outside the enumeration has an empty name, which turns reads into defaults and writes into
 * no-ops.
 */
#include "game/battle/catalogue.h"
#include "game/core/profile_keys.h"

#include "engine/core/log.h"
#include "engine/host/profile_store.h"
#include "game/economy/coin_manager_global.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <string>

namespace game {

namespace {

constexpr int kIntMax = std::numeric_limits<int>::max();

// Tested before a key is built: with an empty name the key would be the bare prefix, shared by
// every invalid value.
template <class E, std::size_t N>
bool Valid(const EnumNames<E, N>& names, E value) {
    return !names.Name(value).empty();
}

std::string Key(std::string_view prefix, std::string_view name) {
    std::string key(prefix);
    key += name;
    return key;
}
// Unlock and deck marks count only when they hold exactly 1.
bool IsMarked(const std::string& key) {
    return engine::Prefs().GetInt(key, 0) == 1;
}
void Mark(const std::string& key) {
    auto& prefs = engine::Prefs();
    prefs.SetInt(key, 1);
    prefs.Flush();
}
// Deletes the key instead of storing 0. IsMarked reads a missing key as 0, so an unmarked item
// looks the same as one that was never marked.
void Unmark(const std::string& key) {
    auto& prefs = engine::Prefs();
    prefs.DeleteKey(key);
    prefs.Flush();
}

// The per-item progress of one weapon or perk type: its keys are the prefixes plus the type's name.
struct Progress {
    std::string_view levelPrefix, mulPrefix, partsPrefix;
    std::string_view name;  // empty for a type outside the enumeration: nothing is read or written

    // An item with no stored level counts as level 1, the level at which both cost formulas give
    // their base.
    int Level() const { return name.empty() ? 1 : engine::Prefs().GetInt(Key(levelPrefix, name), 1); }
    void SetLevel(int level) const {
        if (name.empty()) return;
        auto& prefs = engine::Prefs();
        prefs.SetInt(Key(levelPrefix, name), level);
        prefs.Flush();
    }
    float Multiplier() const {
        return name.empty() ? 1.0f : engine::Prefs().GetFloat(Key(mulPrefix, name), 1.0f);
    }
    int Parts() const { return name.empty() ? 0 : engine::Prefs().GetInt(Key(partsPrefix, name), 0); }
    void SetParts(int parts) const {
        if (name.empty()) return;
        auto& prefs = engine::Prefs();
        prefs.SetInt(Key(partsPrefix, name), parts);
        prefs.Flush();
    }
    void AddParts(int value) const {
        if (value <= 0) return;
        // A negative stored count is treated as zero, so the new parts are not swallowed by it.
        const int now = std::max(0, Parts());
        // Compares against the room left instead of adding first, because the sum could overflow.
        // With value 10, any count above 2147483637 saturates at the maximum.
        SetParts(now > kIntMax - value ? kIntMax : now + value);
    }
    void RemoveParts(int value) const {
        // Without this test a negative value would add parts. Taking more than there is leaves
        // zero: 3 parts less 5 gives 0.
        if (value <= 0) return;
        SetParts(std::max(0, Parts() - value));
    }

    // Checks everything that can refuse before anything is taken, so that a refusal changes nothing.
    bool Upgrade(float add, int partsNeeded, int price) const {
        if (name.empty()) return false;
        const int level = Level();
        // At the largest int, level + 1 below would overflow.
        if (level >= kIntMax) return false;
        if (Parts() < partsNeeded) {
            engine::Log::Info("Upgrade of {} refused: {} of {} parts.", name, Parts(), partsNeeded);
            return false;
        }
        CoinManagerGlobal* coins = CoinManagerGlobal::Instance();
        if (!coins) {
            engine::Log::Warning("Upgrade of {} refused: no coin balance to pay from.", name);
            return false;
        }
        // Comes last among the checks because it both refuses and pays. A refusal placed after it
        // would leave the player without the coins and without the upgrade.
        if (!coins->RemoveCoins(price)) {
            engine::Log::Info("Upgrade of {} refused: {} coins needed.", name, price);
            return false;
        }
        // The gain is added, not compounded: from 1.0, two upgrades of 0.25 give 1.25 and then
        // 1.5.
        const float multiplier = Multiplier();
        RemoveParts(partsNeeded);
        auto& prefs = engine::Prefs();
        prefs.SetInt(Key(levelPrefix, name), level + 1);
        prefs.SetFloat(Key(mulPrefix, name), multiplier + add);
        prefs.Flush();
        return true;
    }
};

// Holds just views of the prefixes and the name, so it is cheap to build on each call. Nothing is
// cached, and every read sees the store's current value.
Progress WeaponProgress(WeaponType type) {
    return {keys::WeaponUpgradeLvl, keys::WeaponDamageMul, keys::WeaponParts, kWeaponTypeNames.Name(type)};
}
Progress PerkProgress(PerkType type) {
    return {keys::PerkUpgradeLvl, keys::PerkAmountMul, keys::PerkParts, kPerkTypeNames.Name(type)};
}

}  // namespace

// ------------------------------------------------------------------------------------------ costs

int PartsRequiredToUpgrade(int level, int upgradePartsBase) {
    // Grows by half per level and rounds up: a base of 10 costs 10 parts at level 1, 15 at level 2
    // and 23 at level 3 (from 22.5). Levels below 1 are priced as level 1.
    const double parts = std::pow(1.5, std::max(level, 1) - 1) * static_cast<double>(upgradePartsBase);
    // Checked while still a double, since converting an out-of-range double to int is undefined.
    if (parts >= static_cast<double>(kIntMax)) return kIntMax;
    return std::max(1, static_cast<int>(std::ceil(parts)));
}

int RequiredUpgradePrice(int level, int baseUpgradePrice) {
    const int base = std::max(1, baseUpgradePrice);
    // Level 1 and anything below it pay the plain base, which is at least 1. From level 2 the
    // price grows by a fifth per level: a base of 50 costs 60 at level 2 and 87 at level 4 (from
    // 86.4).
    if (level < 2) return base;
    const double price = std::pow(1.2, level - 1) * static_cast<double>(base);
    // Saturated after the single-precision step: a double just below 2^31 becomes 2^31 as a float.
    const double rounded = std::ceil(static_cast<double>(static_cast<float>(price)));
    // The negated form also sends a value that cannot be compared, such as NaN, to the maximum and
    // away from the cast.
    if (!(rounded < static_cast<double>(kIntMax))) return kIntMax;
    return static_cast<int>(rounded);
}

// ------------------------------------------------------------------------------------------ weapon

int WeaponData::UpgradeLvl() const {
    return WeaponProgress(weaponType).Level();
}
// Const because the level lives in the profile store, not in this object. Two WeaponData with the
// same weaponType therefore share one level.
void WeaponData::SetUpgradeLvl(int level) const {
    WeaponProgress(weaponType).SetLevel(level);
}
float WeaponData::GetDamageMultiplier() const {
    return WeaponProgress(weaponType).Multiplier();
}
// Both costs are worked out at the level held before the raise. A false result means that no
// parts, coins or level changed.
bool WeaponData::UpgradeDamage(float amount) const {
    return WeaponProgress(weaponType)
        .Upgrade(amount, partsRequiredToUpgrade(), CalculateRequiredUpgradePrice(UpgradeLvl()));
}
int WeaponData::partsRequiredToUpgrade() const {
    return PartsRequiredToUpgrade(UpgradeLvl(), upgradePartsBase);
}
int WeaponData::CalculateRequiredUpgradePrice(int level) const {
    return RequiredUpgradePrice(level, baseUpgradePrice);
}
int WeaponData::GetCurrentParts() const {
    return WeaponProgress(weaponType).Parts();
}
void WeaponData::AddParts(int value) const {
    WeaponProgress(weaponType).AddParts(value);
}
void WeaponData::RemoveParts(int value) const {
    WeaponProgress(weaponType).RemoveParts(value);
}

// Level 1 shows the first picture, and levels past the end keep the last one: with three pictures,
// level 5 gives min(4, 2), so index 2. An empty list gives a default SpriteName.
SpriteName WeaponData::SpriteAt(const std::vector<SpriteName>& sprites, int lvl) {
    if (sprites.empty()) return {};
    const int last = static_cast<int>(sprites.size()) - 1;
    // lvl - 1 computed so that INT_MIN cannot wrap.
    const int index = lvl <= 1 ? 0 : std::min(lvl - 1, last);
    return sprites[static_cast<std::size_t>(index)];
}

// ------------------------------------------------------------------------------------------ perk

int PerkData::UpgradeLvl() const {
    return PerkProgress(perkType).Level();
}
void PerkData::SetUpgradeLvl(int level) const {
    PerkProgress(perkType).SetLevel(level);
}
float PerkData::GetAmountMultiplier() const {
    return PerkProgress(perkType).Multiplier();
}
// Follows the same path as a weapon's upgrade, with the perk's own key prefixes; `add` raises the
// stored multiplier.
bool PerkData::UpgradeAmount(float add) const {
    return PerkProgress(perkType).Upgrade(add, partsRequiredToUpgrade(),
                                          CalculateRequiredUpgradePrice(UpgradeLvl()));
}
int PerkData::partsRequiredToUpgrade() const {
    return PartsRequiredToUpgrade(UpgradeLvl(), upgradePartsBase);
}
int PerkData::CalculateRequiredUpgradePrice(int level) const {
    return RequiredUpgradePrice(level, baseUpgradePrice);
}
int PerkData::GetCurrentParts() const {
    return PerkProgress(perkType).Parts();
}
void PerkData::AddParts(int value) const {
    PerkProgress(perkType).AddParts(value);
}
void PerkData::RemoveParts(int value) const {
    PerkProgress(perkType).RemoveParts(value);
}

// ------------------------------------------------------------------------------------------ weapons

bool WeaponsDataAll::IsWeaponUnlocked(WeaponType type) {
    return Valid(kWeaponTypeNames, type) && IsMarked(Key(keys::WeaponUnlocked, kWeaponTypeNames.Name(type)));
}
void WeaponsDataAll::UnlockWeapon(WeaponType type) {
    if (Valid(kWeaponTypeNames, type)) Mark(Key(keys::WeaponUnlocked, kWeaponTypeNames.Name(type)));
}
// False means the name was not recognised. A weapon that was already unlocked still gives true.
bool WeaponsDataAll::UnlockWeapon(std::string_view weaponName) {
    const auto type = kWeaponTypeNames.Parse(weaponName);
    if (!type) return false;
    UnlockWeapon(*type);
    return true;
}
// The index is a position in `weapons`, which matches the enumeration's value once
// SortWeaponsByEnum has run. An empty slot is refused.
bool WeaponsDataAll::UnlockWeapon(int index) const {
    if (index < 0 || index >= static_cast<int>(weapons.size())) return false;
    const auto& slot = weapons[static_cast<std::size_t>(index)];
    if (!slot || !Valid(kWeaponTypeNames, slot->weaponType)) return false;
    UnlockWeapon(slot->weaponType);
    return true;
}
// Counts filled slots, not stored marks: an unlocked type without a slot here is left out, and a
// type held by two slots counts twice.
int WeaponsDataAll::CountUnlocked() const {
    int count = 0;
    for (const auto& w : weapons) {
        if (w && IsWeaponUnlocked(w->weaponType)) ++count;
    }
    return count;
}
void WeaponsDataAll::AddToDeck(WeaponType type) {
    if (Valid(kWeaponTypeNames, type)) Mark(Key(keys::WeaponDeck, kWeaponTypeNames.Name(type)));
}
void WeaponsDataAll::RemoveFromDeck(WeaponType type) {
    if (Valid(kWeaponTypeNames, type)) Unmark(Key(keys::WeaponDeck, kWeaponTypeNames.Name(type)));
}
bool WeaponsDataAll::IsAddedToDeck(WeaponType type) {
    return Valid(kWeaponTypeNames, type) && IsMarked(Key(keys::WeaponDeck, kWeaponTypeNames.Name(type)));
}
// Does not ask whether the weapon is unlocked; a caller that cares must check first.
void WeaponsDataAll::ToggleDeckState(WeaponType type) {
    if (IsAddedToDeck(type)) {
        RemoveFromDeck(type);
    } else {
        AddToDeck(type);
    }
}

// Uses the type's value as the index and does not compare the slot's own weaponType, so the list
// must be in enumeration order. The pointer refers into `weapons` and dangles once the list is
// sorted again or reallocated.
const WeaponData* WeaponsDataAll::GetWeaponData(WeaponType type) const {
    const auto i = static_cast<std::size_t>(type);
    if (static_cast<int>(type) < 0 || i >= weapons.size() || !weapons[i]) return nullptr;
    return &*weapons[i];
}

void WeaponsDataAll::AutoFillAllWeaponData() {
    for (auto& w : weapons) {
        if (w) w->AutoFillValues();
    }
}

// Gives each named type one slot at its own value, so the values must run from 0 without gaps.
// Types without data leave an empty slot, entries with an invalid type are dropped, and of two
// entries with the same type the later one wins.
void WeaponsDataAll::SortWeaponsByEnum() {
    if (weapons.empty()) return;
    std::vector<std::optional<WeaponData>> sorted(kWeaponTypeNames.Count());
    for (auto& w : weapons) {
        if (!w || !Valid(kWeaponTypeNames, w->weaponType)) continue;
        sorted[static_cast<std::size_t>(w->weaponType)] = std::move(w);
    }
    weapons = std::move(sorted);
}

// Can be repeated without harm: it writes the same marks again and leaves other unlocks and the
// deck alone.
void WeaponsDataAll::InitializeFirst() const {
    for (WeaponType type : defaultUnlocked) UnlockWeapon(type);
}

// ------------------------------------------------------------------------------------------ perks

bool PerksDataAll::IsPerkUnlocked(PerkType type) {
    return Valid(kPerkTypeNames, type) && IsMarked(Key(keys::PerkUnlocked, kPerkTypeNames.Name(type)));
}
void PerksDataAll::UnlockPerk(PerkType type) {
    if (Valid(kPerkTypeNames, type)) Mark(Key(keys::PerkUnlocked, kPerkTypeNames.Name(type)));
}
bool PerksDataAll::UnlockPerk(std::string_view perkName) {
    const auto type = kPerkTypeNames.Parse(perkName);
    if (!type) return false;
    UnlockPerk(*type);
    return true;
}
// Perks are stored directly, without empty slots, so the range and the type are the only things to
// check.
bool PerksDataAll::UnlockPerk(int index) const {
    if (index < 0 || index >= static_cast<int>(perks.size())) return false;
    const PerkType type = perks[static_cast<std::size_t>(index)].perkType;
    if (!Valid(kPerkTypeNames, type)) return false;
    UnlockPerk(type);
    return true;
}
int PerksDataAll::CountUnlocked() const {
    int count = 0;
    for (const auto& p : perks) {
        if (IsPerkUnlocked(p.perkType)) ++count;
    }
    return count;
}
void PerksDataAll::AddToDeck(PerkType type) {
    if (Valid(kPerkTypeNames, type)) Mark(Key(keys::PerkDeck, kPerkTypeNames.Name(type)));
}
void PerksDataAll::RemoveFromDeck(PerkType type) {
    if (Valid(kPerkTypeNames, type)) Unmark(Key(keys::PerkDeck, kPerkTypeNames.Name(type)));
}
bool PerksDataAll::IsAddedToDeck(PerkType type) {
    return Valid(kPerkTypeNames, type) && IsMarked(Key(keys::PerkDeck, kPerkTypeNames.Name(type)));
}

// Searches by type, so unlike the weapons the perks may stand in any order; the first match wins.
// The pointer is good until `perks` changes, and a miss is logged and gives null, which callers
// must handle.
const PerkData* PerksDataAll::GetPerkData(PerkType type) const {
    for (const auto& perk : perks) {
        if (perk.perkType == type) return &perk;
    }
    // A type outside the enumeration is named by its number: the line must still say which.
    const std::string_view name = kPerkTypeNames.Name(type);
    engine::Log::Error("PerkData of type {} not found.",
                       name.empty() ? std::to_string(static_cast<int>(type)) : std::string(name));
    return nullptr;
}

// Sets unlock marks alone; a default perk still has to be added to the deck separately.
void PerksDataAll::InitializeFirst() const {
    for (PerkType type : defaultUnlocked) UnlockPerk(type);
}

}  // namespace game
