/*
 * Reads the shop record and checks its references in two separate steps. `ReadShop` needs only the
 * shop's own JSON and tests what can be judged from it. `CheckShopReferences` looks the stored
 * indices up in the weapons and perks, so those must be loaded before it is called.
 */
#include "game/content/shop_reader.h"

#include "game/board/gear_catalogue.h"

#include <fmt/format.h>

namespace game {

namespace {
// The first offer is made of weapons, perks and number gears; a motor is only ever a tutorial's.
constexpr EnumNames<GearType, 3> kPoolGearTypes{{"Weapon", "Number", "Perk"}};
}  // namespace

void ReadShop(RecordReader& r, ShopData& shop) {
    // The pool needs at least one entry, while the rare weapon list below may be empty.
    r.ObjectArray("firstTimePool", shop.firstTimePool, Need::Required, 1,
                  [](RecordReader& e, GearIndexEntry& entry) {
                      GearType type = GearType::Weapon;
                      e.Enum("gearType", type, kPoolGearTypes, Need::Required);
                      // The three names stand for the first three gear types, in their order.
                      entry.gearType = type;
                      // Refusing negative indices here lets the later check test number gears and
                      // perks against an upper bound only.
                      e.Int("index", entry.index, Need::Required, 0);
                  });
    r.IntArray("RareWeaponIndices", shop.RareWeaponIndices, Need::Required, 0);
}

// Stops at the first index that leads nowhere and returns false with `field` and `why` set.
bool CheckShopReferences(const ShopData& shop, const WeaponsDataAll& weapons, const PerksDataAll& perks,
                         std::string& field, std::string& why) {
    for (std::size_t i = 0; i < shop.firstTimePool.size(); ++i) {
        const GearIndexEntry& e = shop.firstTimePool[i];
        // Set ahead of the tests, so each failing case has only `why` to fill in.
        field = fmt::format("firstTimePool[{}].index", i);
        // The gear type decides which table the index points into, so the same number can be valid
        // for one type and not for another.
        switch (e.gearType) {
            case GearType::Weapon:
                if (!weapons.GetWeaponData(static_cast<WeaponType>(e.index))) {
                    why = fmt::format("{} names no weapon of weapons.json", e.index);
                    return false;
                }
                break;
            case GearType::Number:
                if (e.index >= GearCatalogue::kNumberRecords) {
                    why = fmt::format("{} is past the last number gear {}", e.index,
                                      GearCatalogue::kNumberRecords - 1);
                    return false;
                }
                break;
            case GearType::Perk:
                // With 5 perks, index 4 is the last one accepted and 5 is refused.
                if (e.index >= static_cast<int>(perks.perks.size())) {
                    why = fmt::format("{} names no perk of perks.json (it has {})", e.index,
                                      perks.perks.size());
                    return false;
                }
                break;
            // `ReadShop` accepts only the three names above; an entry of another type, set in
            // code, passes unchecked.
            default:
                break;
        }
    }
    for (std::size_t i = 0; i < shop.RareWeaponIndices.size(); ++i) {
        const int index = shop.RareWeaponIndices[i];
        if (!weapons.GetWeaponData(static_cast<WeaponType>(index))) {
            field = fmt::format("RareWeaponIndices[{}]", i);
            why = fmt::format("{} names no weapon of weapons.json", index);
            return false;
        }
    }
    // The pool loop leaves the last entry's path in `field` even when that entry is good, so it is
    // emptied on success.
    field.clear();
    return true;
}

}  // namespace game
