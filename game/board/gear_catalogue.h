// GearCatalogue: the battle's gear records (one per weapon, one per perk and a motor, five number
// values), which configured cells spawn from and bought gears count their purchases on.
#pragma once

#include "game/board/gear_data.h"
#include "game/core/singleton.h"

#include <vector>

namespace game {

class GearCatalogue : public Singleton<GearCatalogue> {
public:
    static constexpr int kNumberRecords = 5;  // values 1, 2, 4, 8, 16

    const WeaponsDataAll* weaponsDataAll = nullptr;
    const PerksDataAll* perksDataAll = nullptr;
    // Indexed by WeaponType value, by log2 of the number value, and by PerkType value (then the motor).
    std::vector<GearData> allGearData;
    std::vector<GearData> NumberGearData;
    std::vector<GearData> PerkGearData;

    GearCatalogue() = default;
    GearCatalogue(const WeaponsDataAll* weapons, const PerksDataAll* perks)
        : weaponsDataAll(weapons), perksDataAll(perks) {}

    void OnCreate() override { DefineAllGears(); }
    void DefineAllGears();

    // Bounds-checked readers: none for an index outside the list.
    GearData* WeaponRecord(WeaponType type);
    GearData* NumberRecord(int index);
    GearData* PerkRecord(PerkType type);
};

}  // namespace game
