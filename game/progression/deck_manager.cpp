/*
 * Edits the player's deck, which is held twice: as the working list in deck, and as marks stored
 * through WeaponsDataAll and PerksDataAll. Toggle, Add and Remove change both, while Clear empties
 * only the list. Toggle and Remove raise DeckChanged themselves; after Add or Clear the caller
 * must use InvokeDeckChange if the screens are to redraw. The catalogue lookups go through the
 * Init singleton and give null when it or the record is missing.
 */
#include "game/progression/deck_manager.h"

#include "engine/core/log.h"
#include "game/core/init.h"

#include <algorithm>

namespace game {

namespace {
// Items returns a reference, so the empty result needs an object that outlives the call.
const std::vector<DeckItem> kNoItems;
}

const std::vector<DeckItem>& DeckManager::Items() const {
    return deck ? deck->items : kNoItems;
}

// A negative maximum counts as 0, and a slot count of 0 is ignored as unknown. With a maximum of
// 6, 4 slots give 4 and 8 slots give 6.
int DeckManager::Capacity() const {
    const int cap = std::max(0, maxDeckCount);
    return deckGridCount > 0 ? std::min(cap, deckGridCount) : cap;
}

bool DeckManager::Contains(const DeckItem& item) const {
    const auto& items = Items();
    return std::any_of(items.begin(), items.end(), [&](const DeckItem& i) { return IsSame(i, item); });
}

// Dereferences deck unchecked, so callers must first make sure that it holds a list.
void DeckManager::EraseAll(const DeckItem& item) {
    auto& items = deck->items;
    items.erase(
        std::remove_if(items.begin(), items.end(), [&](const DeckItem& i) { return IsSame(i, item); }),
        items.end());
}

bool DeckManager::IsInDeck(const DeckItem& item) const {
    return Contains(item) || IsItemEquipped(item);
}

void DeckManager::Toggle(const DeckItem& item) {
    engine::Log::Info("Toggle Called");
    if (!deck) return;
    // A stored mark without a place in the list (more marks than slots) still counts as chosen:
    // the player must be able to take it out again.
    if (IsInDeck(item)) {
        // Both the mark and the list entry must go, since either one alone keeps IsInDeck true.
        // Removal is tried before the capacity test, so a full deck can still be reduced.
        DeleteRemovedDeckItem(item);
        EraseAll(item);
        hasNewItem = false;
    } else if (static_cast<int>(deck->items.size()) < Capacity() && (item.IsWeapon() || item.IsPerk())) {
        engine::Log::Info("{}Added", kWeaponTypeNames.Name(item.weaponType));
        SaveAddedDeckItem(item);
        deck->items.push_back(item);
        SetNewItem(item);
    }
    // Raised even when a full deck has refused the item; only a missing list skips it.
    DeckChanged.Raise();
}

// Unlike Toggle, this looks only at the working list: an item that is marked in the store but
// absent from the list is added here, where Toggle would take it out. No event is raised.
void DeckManager::Add(const DeckItem& item) {
    if (!deck) return;
    const int count = static_cast<int>(deck->items.size());
    if (count >= maxDeckCount || (deckGridCount > 0 && count >= deckGridCount) || Contains(item)) return;
    if (!item.IsWeapon() && !item.IsPerk()) return;
    deck->items.push_back(item);
    SaveAddedDeckItem(item);
    SetNewItem(item);
}

// An item with only a stored mark is left alone; Toggle can remove that one.
void DeckManager::Remove(const DeckItem& item) {
    if (!deck || !Contains(item)) return;
    EraseAll(item);
    DeleteRemovedDeckItem(item);
    hasNewItem = false;
    DeckChanged.Raise();
}

void DeckManager::Clear() {
    if (!deck) return;
    deck->items.clear();
    hasNewItem = false;
}

bool DeckManager::isDeckFull() const {
    return static_cast<int>(Items().size()) >= Capacity();
}

void DeckManager::SetNewItem(const DeckItem& item) {
    newItem = item;
    hasNewItem = true;
}

// Compares only the field that matters for the item's kind. Two items of kind None are not the
// same, although operator== can call them equal.
bool DeckManager::IsSame(const DeckItem& a, const DeckItem& b) {
    if (a.gearType != b.gearType) return false;
    if (a.IsWeapon()) return a.weaponType == b.weaponType;
    if (a.IsPerk()) return a.perkType == b.perkType;
    return false;
}

std::string DeckManager::GetName(const DeckItem& item) {
    if (item.IsWeapon()) return std::string(kWeaponTypeNames.Name(item.weaponType));
    if (item.IsPerk()) return std::string(kPerkTypeNames.Name(item.perkType));
    return {};
}

const WeaponData* DeckManager::WeaponRecord(const DeckItem& item) {
    const Init* init = Init::instance();
    if (!item.IsWeapon() || !init || !init->weaponsDataAll) return nullptr;
    return init->weaponsDataAll->GetWeaponData(item.weaponType);
}

const PerkData* DeckManager::PerkRecord(const DeckItem& item) {
    const Init* init = Init::instance();
    if (!item.IsPerk() || !init || !init->perksDataAll) return nullptr;
    return init->perksDataAll->GetPerkData(item.perkType);
}

SpriteName DeckManager::GetSprite(const DeckItem& item) {
    if (const WeaponData* w = WeaponRecord(item)) return w->GearSprite(1);
    if (const PerkData* p = PerkRecord(item)) return p->icon;
    return {};
}

// The lock is tested before the tier, so a locked rare weapon gets the locked frame. An unlocked
// weapon without a record falls back to the ordinary weapon frame, as does an item of no kind.
SpriteName DeckManager::GetGearSprite(const DeckItem& item) const {
    if (item.IsWeapon()) {
        if (!IsItemUnlocked(item)) return NotUnlockedGearSprite;
        const WeaponData* w = WeaponRecord(item);
        return w && w->weaponTier == WeaponTier::Rare ? RareWeaponSprites : WeaponSprites;
    }
    if (item.IsPerk()) return IsItemUnlocked(item) ? PerkSprites : NotUnlockedGearSprite;
    return WeaponSprites;
}

bool DeckManager::IsItemUnlocked(const DeckItem& item) {
    if (item.IsWeapon()) return WeaponsDataAll::IsWeaponUnlocked(item.weaponType);
    if (item.IsPerk()) return PerksDataAll::IsPerkUnlocked(item.perkType);
    return false;
}

bool DeckManager::IsItemEquipped(const DeckItem& item) {
    if (item.IsWeapon()) return WeaponsDataAll::IsAddedToDeck(item.weaponType);
    if (item.IsPerk()) return PerksDataAll::IsAddedToDeck(item.perkType);
    return false;
}

void DeckManager::SaveAddedDeckItem(const DeckItem& item) {
    if (item.IsWeapon()) WeaponsDataAll::AddToDeck(item.weaponType);
    if (item.IsPerk()) PerksDataAll::AddToDeck(item.perkType);
}

void DeckManager::DeleteRemovedDeckItem(const DeckItem& item) {
    if (item.IsWeapon()) WeaponsDataAll::RemoveFromDeck(item.weaponType);
    if (item.IsPerk()) PerksDataAll::RemoveFromDeck(item.perkType);
}

}  // namespace game
