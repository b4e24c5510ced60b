// The wave records of one level: waves of sub-waves of enemy entries, with the wave's buffs and rules.
#pragma once

#include "game/battle/character_types.h"
#include "game/core/enum_names.h"

#include <vector>

namespace game {

enum class GearSelectionType { RandomNoWeapon = 0, Mix = 1, WeaponMix = 2, WeaponRare = 3 };
// The names stand in the order of the enum's values; a new value needs its name in the same place
// and a larger count.
inline constexpr EnumNames<GearSelectionType, 4> kGearSelectionTypeNames{
    {"RandomNoWeapon", "Mix", "WeaponMix", "WeaponRare"}};

// The planned count stays fixed while remaining runs down. Until ResetRuntimeState copies one into
// the other, an entry with a count of 5 still reports nothing remaining.
struct EnemySpawnEntry {
    CharacterType enemyType = CharacterType::Melee;
    int count = 0;
    int remaining = 0;  // run-time: how many are still to spawn in the current run

    int Remaining() const { return remaining; }
    bool HasRemaining() const { return remaining > 0; }
    void ResetRuntimeState() { remaining = count; }
    void ConsumeOne() {
        if (remaining > 0) --remaining;
    }
};

// A sub-wave.
struct WaveDefination {
    std::vector<EnemySpawnEntry> EnemyCounts;
};

struct Wave {
    std::vector<WaveDefination> WavesData;
    int AttackBuff = 100;
    int HealthBuff = 100;
    int WalkSpeedBuff = 100;
    int CoinBuff = 100;
    GearSelectionType GearTypeSelection = GearSelectionType::RandomNoWeapon;
    bool AffordableCheck = true;
    bool SpawnHut = false;
    float SpawnRate = 0.0f;

    // Adds up the planned counts, so the result does not shrink as enemies spawn. Sub-waves of 3 +
    // 2 and 4 give 9; entries of type SpawnerHut are included here.
    int netEnemiesToSpawn() const {
        int total = 0;
        for (const auto& sub : WavesData) {
            for (const auto& e : sub.EnemyCounts) total += e.count;
        }
        return total;
    }
    int NumberOfSubwaves() const { return static_cast<int>(WavesData.size()); }
    int NumberOfEnemies(int index) const {
        // An index out of range gives 0, the same answer as an empty sub-wave, so callers cannot
        // tell the two apart.
        if (index < 0 || index >= NumberOfSubwaves()) return 0;
        int total = 0;
        for (const auto& e : WavesData[static_cast<std::size_t>(index)].EnemyCounts) total += e.count;
        return total;
    }
};

struct WaveData {
    std::vector<Wave> waves;
};

}  // namespace game
