/*
 * Builds the price and purchase records that gears are bought from, and finds the weapon or perk
 * data behind a record. DefineAllGears needs both source pointers set, then fills three vectors
 * whose order is what the record readers index by. The readers hand out pointers into those
 * vectors, so a purchase counted through one changes the shared record.
 */
#include "game/board/gear_catalogue.h"

#include "engine/core/log.h"
#include "game/core/game_manager.h"
#include "game/core/init.h"

#include <algorithm>

namespace game {

namespace {
// Every copy bought in a battle costs half the base price more, and never less than one coin more.
int Increment(int price) {
    // Integer division rounds down, so 25 gives 12, while 0 and 1 both give 1.
    return std::max(1, price / 2);
}

template <class T>
T* At(std::vector<T>& list, int index) {
    if (index < 0 || index >= static_cast<int>(list.size())) return nullptr;
    return &list[static_cast<std::size_t>(index)];
}
}  // namespace

const WeaponData* GearData::WeaponData() const {
    if (type != GearType::Weapon) return nullptr;
    const Init* init = Init::instance();
    const WeaponsDataAll* all = init ? init->weaponsDataAll : nullptr;
    // GameManager's list is only the fallback here; PerkData asks the two sources in the opposite
    // order.
    if (!all) {
        if (const GameManager* gm = GameManager::Instance()) all = gm->AllWeaponData;
    }
    return all ? all->GetWeaponData(WeaponType) : nullptr;
}

const PerkData* GearData::PerkData() const {
    if (type != GearType::Perk) return nullptr;
    const GameManager* gm = GameManager::Instance();
    const PerksDataAll* all = gm ? gm->perksDataAll : nullptr;
    if (!all) {
        if (const Init* init = Init::instance()) all = init->perksDataAll;
    }
    return all ? all->GetPerkData(PerkType) : nullptr;
}

void GearCatalogue::DefineAllGears() {
    if (!weaponsDataAll || !perksDataAll) {
        engine::Log::Warning("Assign WeaponsDataAll & PerksDataAll in inspector.");
        return;
    }
    // Rebuilding puts every StoreLevel back to 0 and invalidates pointers the readers handed out
    // earlier.
    allGearData.clear();
    NumberGearData.clear();
    PerkGearData.clear();
    for (const auto& weapon : weaponsDataAll->weapons) {
        GearData g;
        g.type = GearType::Weapon;
        if (weapon) {
            g.WeaponType = weapon->weaponType;
            g.price = weapon->Price;
        } else {
            // An empty slot still gets a record, typed by its position, so that later weapons keep
            // their index; its price is 0 and its increment 1.
            g.WeaponType = static_cast<WeaponType>(allGearData.size());
        }
        g.PriceIncrementFactor = Increment(g.price);
        allGearData.push_back(g);
    }
    for (const auto& perk : perksDataAll->perks) {
        GearData g;
        g.type = GearType::Perk;
        g.PerkType = perk.perkType;
        g.price = perk.Price;
        g.PriceIncrementFactor = Increment(g.price);
        g.rarity = perk.rarity;
        PerkGearData.push_back(g);
    }
    GearData motor;
    motor.type = GearType::Trigger;
    motor.MaxLevel = 1;
    // The motor goes in after the perks, so its index equals the number of perks.
    PerkGearData.push_back(motor);
    for (int j = 0; j < kNumberRecords; ++j) {
        GearData g;
        g.type = GearType::Number;
        // For j = 2 the value is 4, and the three purchases allowed cost 48, 72 and 96.
        g.Level = 1 << j;
        g.price = 12 << j;
        g.PriceIncrementFactor = g.price / 2;
        g.MaxLevel = 3;
        NumberGearData.push_back(g);
    }
    engine::Log::Info("Catalog ready → weapons:{} | numbers:{} | perks:{}", allGearData.size(),
                      NumberGearData.size(), PerkGearData.size());
}

GearData* GearCatalogue::WeaponRecord(WeaponType type) {
    return At(allGearData, static_cast<int>(type));
}
GearData* GearCatalogue::NumberRecord(int index) {
    return At(NumberGearData, index);
}
GearData* GearCatalogue::PerkRecord(PerkType type) {
    return At(PerkGearData, static_cast<int>(type));
}

}  // namespace game
