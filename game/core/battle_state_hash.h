// BattleStateHash: a fingerprint of a battle's state (progress, balances, the fighter and every live
// body, rounded to fixed precision), so that two runs of one seed and one input can be shown equal.
#pragma once

#include "engine/core/runtime.h"

#include <cstdint>
#include <string>

namespace game {

struct BattleStateHash {
    // Positions and velocities count in steps of 1/kBodyPrecision world units (per second).
    static constexpr double kBodyPrecision = 1000.0;
    // Battle coins are a float balance; they count in thousandths.
    static constexpr double kCoinPrecision = 1000.0;

    int battleNumber = 0;
    int level = 0;
    int wave = 0;
    int totalWaves = 0;
    int kills = 0;
    std::int64_t battleCoinsMilli = 0;
    int coins = 0;  // the profile's balance
    bool playerAlive = false;
    int bodies = 0;
    std::int64_t frames = 0;  // since the battle screen opened
    std::uint64_t value = 0;

    // One line for logs and replay checks:
    // "state hash battle=1 level=1 wave=10/10 kills=60 battleCoins=90.000 coins=88 alive=1 bodies=0
    //  frames=2311 hash=0123456789abcdef"
    std::string Line() const;
};

// The state of the battle on screen now; an empty fingerprint (value 0) when no battle is open.
BattleStateHash HashBattleState(const engine::Runtime& runtime);

}  // namespace game
