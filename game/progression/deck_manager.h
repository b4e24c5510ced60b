// DeckManager: the player's deck of weapons and perks: its size limits, the stored deck marks it
// mirrors, the most recently added item, and the event that makes the deck screens redraw.
#pragma once

#include "engine/core/event.h"
#include "game/battle/catalogue.h"
#include "game/core/singleton.h"
#include "game/progression/deck_item.h"

#include <optional>
#include <string>
#include <vector>

namespace game {

// Lives on the start-up screen's kept object, so one deck serves every screen.
class DeckManager : public Singleton<DeckManager> {
public:
    std::optional<Deck> deck = Deck{};  // empty: no working list at all (every change does nothing)
    int deckGridCount = 0;              // the deck screen's slot count, set at every rebuild; 0: unknown
    int maxDeckCount = 6;
    DeckItem newItem;
    bool hasNewItem = false;
    engine::Event<> DeckChanged;

    // Gear-frame backgrounds and the add button's two pictures, by sprite name.
    SpriteName NotUnlockedGearSprite = "frame/locked";
    SpriteName WeaponSprites = "frame/weapon";
    SpriteName PerkSprites = "frame/perk";
    SpriteName RareWeaponSprites = "frame/rare";
    SpriteName addedSprite = "icon/plus";
    SpriteName notAddedSprite = "icon/cross";

    const std::vector<DeckItem>& Items() const;
    // How many items the deck may hold now: maxDeckCount, or fewer when the screen shows fewer
    // slots, so that every item in the list has a slot to be seen (and removed) in.
    int Capacity() const;

    void ToggleWeapon(WeaponType type) { Toggle(DeckItem::Weapon(type)); }
    void TogglePerk(PerkType type) { Toggle(DeckItem::Perk(type)); }
    void Toggle(const DeckItem& item);
    void Add(const DeckItem& item);
    void Remove(const DeckItem& item);
    void Clear();
    void InvokeDeckChange() { DeckChanged.Raise(); }
    bool isDeckFull() const;
    // In the list, or marked in the store: either way the player sees it as chosen and may remove it.
    bool IsInDeck(const DeckItem& item) const;

    void SetNewItem(const DeckItem& item);
    void ClearNewItem() { hasNewItem = false; }
    bool IsNewItem(const DeckItem& item) const { return hasNewItem && IsSame(newItem, item); }

    static bool IsSame(const DeckItem& a, const DeckItem& b);
    static std::string GetName(const DeckItem& item);
    static SpriteName GetSprite(const DeckItem& item);
    SpriteName GetGearSprite(const DeckItem& item) const;
    static bool IsItemUnlocked(const DeckItem& item);
    static bool IsItemEquipped(const DeckItem& item);
    static void SaveAddedDeckItem(const DeckItem& item);
    static void DeleteRemovedDeckItem(const DeckItem& item);

    // The catalogue records of an item, through the profile singleton; none when missing.
    static const WeaponData* WeaponRecord(const DeckItem& item);
    static const PerkData* PerkRecord(const DeckItem& item);

private:
    bool Contains(const DeckItem& item) const;
    void EraseAll(const DeckItem& item);
};

}  // namespace game
