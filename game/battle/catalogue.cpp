#include "game/battle/catalogue.h"
#include "game/core/profile_keys.h"

#include "engine/core/log.h"
#include "engine/host/profile_store.h"

#include <algorithm>
#include <string>

namespace game {

namespace {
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
void Unmark(const std::string& key) {
    auto& prefs = engine::Prefs();
    prefs.DeleteKey(key);
    prefs.Flush();
}
}  // namespace

SpriteName WeaponData::SpriteAt(const std::vector<SpriteName>& sprites, int lvl) {
    if (sprites.empty()) return {};
    const int last = static_cast<int>(sprites.size()) - 1;
    return sprites[static_cast<std::size_t>(std::clamp(lvl - 1, 0, last))];
}

bool WeaponsDataAll::IsWeaponUnlocked(WeaponType type) {
    return IsMarked(Key(keys::WeaponUnlocked, kWeaponTypeNames.Name(type)));
}
void WeaponsDataAll::UnlockWeapon(WeaponType type) {
    Mark(Key(keys::WeaponUnlocked, kWeaponTypeNames.Name(type)));
}
void WeaponsDataAll::AddToDeck(WeaponType type) {
    Mark(Key(keys::WeaponDeck, kWeaponTypeNames.Name(type)));
}
void WeaponsDataAll::RemoveFromDeck(WeaponType type) {
    Unmark(Key(keys::WeaponDeck, kWeaponTypeNames.Name(type)));
}
bool WeaponsDataAll::IsAddedToDeck(WeaponType type) {
    return IsMarked(Key(keys::WeaponDeck, kWeaponTypeNames.Name(type)));
}

const WeaponData* WeaponsDataAll::GetWeaponData(WeaponType type) const {
    const auto i = static_cast<std::size_t>(type);
    if (i >= weapons.size() || !weapons[i]) return nullptr;
    return &*weapons[i];
}

int WeaponsDataAll::CountUnlocked() const {
    int count = 0;
    for (const auto& w : weapons) {
        if (w && IsWeaponUnlocked(w->weaponType)) ++count;
    }
    return count;
}

void WeaponsDataAll::InitializeFirst() const {
    for (WeaponType type : defaultUnlocked) UnlockWeapon(type);
}

bool PerksDataAll::IsPerkUnlocked(PerkType type) {
    return IsMarked(Key(keys::PerkUnlocked, kPerkTypeNames.Name(type)));
}
void PerksDataAll::UnlockPerk(PerkType type) {
    Mark(Key(keys::PerkUnlocked, kPerkTypeNames.Name(type)));
}
void PerksDataAll::AddToDeck(PerkType type) {
    Mark(Key(keys::PerkDeck, kPerkTypeNames.Name(type)));
}
void PerksDataAll::RemoveFromDeck(PerkType type) {
    Unmark(Key(keys::PerkDeck, kPerkTypeNames.Name(type)));
}
bool PerksDataAll::IsAddedToDeck(PerkType type) {
    return IsMarked(Key(keys::PerkDeck, kPerkTypeNames.Name(type)));
}

const PerkData* PerksDataAll::GetPerkData(PerkType type) const {
    for (const auto& perk : perks) {
        if (perk.perkType == type) return &perk;
    }
    engine::Log::Error("PerkData of type {} not found.", kPerkTypeNames.Name(type));
    return nullptr;
}

void PerksDataAll::InitializeFirst() const {
    for (PerkType type : defaultUnlocked) UnlockPerk(type);
}

}  // namespace game
