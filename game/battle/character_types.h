// Fighter kinds shared by the catalogue, the waves and the fighters themselves.
#pragma once

#include "game/core/enum_names.h"

namespace game {

// Each enum is paired with a name table written in the same order as its values, so a new value
// needs its name at the same position and a larger table size. The numeric order matters as well,
// because IsBoss tests a range of values and not single kinds.
enum class CharacterType {
    Melee = 0,
    Shooter,
    MeleeMid,
    ShooterMid,
    BossMelee,
    BossArcher,
    MegaBoss,
    MegaBossArcher,
    FlyingTroop,
    SpawnerHut,
};
inline constexpr EnumNames<CharacterType, 10> kCharacterTypeNames{
    {"Melee", "Shooter", "MeleeMid", "ShooterMid", "BossMelee", "BossArcher", "MegaBoss", "MegaBossArcher",
     "FlyingTroop", "SpawnerHut"}};

enum class CharacterTeam { PlayerTeam = 0, EnemyTeam = 1 };
inline constexpr EnumNames<CharacterTeam, 2> kCharacterTeamNames{{"PlayerTeam", "EnemyTeam"}};

enum class CombatType { Melee = 0, Shooter = 1 };
inline constexpr EnumNames<CombatType, 2> kCombatTypeNames{{"Melee", "Shooter"}};

enum class CharacterState { Idle = 0, Move = 1, Attack = 2, Dead = 3 };
inline constexpr EnumNames<CharacterState, 4> kCharacterStateNames{{"Idle", "Move", "Attack", "Dead"}};

// Relies on the four boss kinds standing side by side: BossMelee is 4 and MegaBossArcher is 7, so
// FlyingTroop at 8 is already outside.
inline bool IsBoss(CharacterType type) {
    const int v = static_cast<int>(type);
    return v >= 4 && v <= 7;
}

}  // namespace game
