// Fighter kinds shared by the catalogue, the waves and the fighters themselves.
#pragma once

#include "game/core/enum_names.h"

namespace game {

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

inline bool IsBoss(CharacterType type) {
    const int v = static_cast<int>(type);
    return v >= 4 && v <= 7;
}

}  // namespace game
