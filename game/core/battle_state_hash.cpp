/*
 * Condenses the running battle into one 64-bit number plus the readable figures printed beside it.
 * HashBattleState gathers progress and balances from the GameManager and the objects it refers to,
 * feeds them to Fnv, then adds the fighter's position and the live bodies. Fractional values pass
 * through Fixed first, so differences that vanish in rounding do not count. The hash depends on
 * the order of feeding, so a changed order or a new field gives other values than those noted
 * before.
 */
#include "game/core/battle_state_hash.h"

#include "engine/physics/rigid_body_2d.h"
#include "game/battle/character_handler.h"
#include "game/battle/wave_manager.h"
#include "game/core/game_manager.h"
#include "game/core/init.h"
#include "game/economy/coin_manager_global.h"
#include "game/economy/coins_manager.h"

#include <fmt/format.h>

#include <cmath>
#include <string_view>
#include <vector>

namespace game {

namespace {

// FNV-1a over fixed-width little-endian words: the same numbers give the same hash on any machine.
class Fnv {
public:
    // Takes the lowest byte first by shifting, whatever the machine's own byte order: 1 feeds 01
    // and seven zero bytes, -1 feeds eight ff bytes.
    void Add(std::int64_t v) {
        auto u = static_cast<std::uint64_t>(v);
        for (int i = 0; i < 8; ++i) Byte(static_cast<unsigned char>(u >> (8 * i)));
    }
    void Add(std::string_view text) {
        // The length goes first so that neighbouring texts cannot run together: "ab" then "c"
        // differs from "a" then "bc".
        Add(static_cast<std::int64_t>(text.size()));
        for (char c : text) Byte(static_cast<unsigned char>(c));
    }
    std::uint64_t Value() const { return hash_; }

private:
    void Byte(unsigned char b) {
        hash_ ^= b;
        hash_ *= 1099511628211ull;
    }
    std::uint64_t hash_ = 1469598103934665603ull;
};

// Rounded to a whole number of steps; a value that is not a finite number, or is beyond any
// battlefield, counts as one marker so that it still changes the hash without overflowing.
std::int64_t Fixed(double value, double stepsPerUnit) {
    constexpr double kLimit = 1e15;
    const double scaled = value * stepsPerUnit;
    // The marker cannot clash with a real value, which stays within 1e15 either way; halves round
    // away from zero, so 0.0625 at 1000 steps gives 63.
    if (!std::isfinite(scaled) || std::fabs(scaled) > kLimit) return INT64_MIN;
    return std::llround(scaled);
}

}  // namespace

BattleStateHash HashBattleState(const engine::Runtime& runtime) {
    BattleStateHash h;
    const GameManager* gm = GameManager::Instance();
    if (!gm) return h;
    h.battleNumber = gm->battleNumber;
    h.level = Init::CurrentLevelSelected();
    // Counted from the opening of the battle, so time spent on earlier screens does not change the
    // hash.
    h.frames = static_cast<std::int64_t>(runtime.GetTime().frameCount - gm->openedFrame);
    const WaveManager* waves = gm->waveManager.Get();
    // These two enter the hash but not the printed line, as do the game state and the game-over
    // flag: two lines may differ in the hash alone.
    int subwave = 0;
    int appeared = 0;
    if (waves) {
        h.wave = waves->currentWaveIndex;
        h.totalWaves = waves->GetTotalWaves();
        h.kills = waves->netZombiesKilled;
        subwave = waves->currentSubwaveIndex;
        appeared = waves->enemiesAppeared;
    }
    if (const CoinsManager* battleCoins = gm->coinsmanager.Get())
        h.battleCoinsMilli = Fixed(battleCoins->coins, BattleStateHash::kCoinPrecision);
    h.coins = CoinManagerGlobal::Coins();
    const UnifiedCharacterHandler* player = gm->playerCH.Get();
    h.playerAlive = player && player->isAlive();

    Fnv fnv;
    for (std::int64_t v :
         {std::int64_t{h.battleNumber}, std::int64_t{h.level}, std::int64_t{h.wave}, std::int64_t{subwave},
          std::int64_t{h.totalWaves}, std::int64_t{h.kills}, std::int64_t{appeared}, h.battleCoinsMilli,
          std::int64_t{h.coins}, std::int64_t{h.playerAlive}, static_cast<std::int64_t>(gm->state),
          std::int64_t{gm->gameOver}, h.frames}) {
        fnv.Add(v);
    }
    if (player) {
        const glm::vec3 p = player->GetEntity().Position();
        fnv.Add(Fixed(p.x, BattleStateHash::kBodyPrecision));
        fnv.Add(Fixed(p.y, BattleStateHash::kBodyPrecision));
    }
    // Bodies in the order the runtime keeps its objects, which is the order they were made in.
    std::vector<engine::RigidBody2D*> bodies;
    runtime.FindComponents(bodies);
    for (const engine::RigidBody2D* body : bodies) {
        // A body that is switched off is neither hashed nor counted, so `bodies` can be lower than
        // the number found.
        if (!body->Enabled() || !body->Simulated()) continue;
        ++h.bodies;
        const glm::vec2 p = body->Position();
        const glm::vec2 v = body->Velocity();
        fnv.Add(body->GetEntity().Name());
        fnv.Add(Fixed(p.x, BattleStateHash::kBodyPrecision));
        fnv.Add(Fixed(p.y, BattleStateHash::kBodyPrecision));
        fnv.Add(Fixed(v.x, BattleStateHash::kBodyPrecision));
        fnv.Add(Fixed(v.y, BattleStateHash::kBodyPrecision));
    }
    fnv.Add(std::int64_t{h.bodies});
    h.value = fnv.Value();
    return h;
}

std::string BattleStateHash::Line() const {
    // Division truncates toward zero and the sign is printed apart, so -500 reads "-0.500" and not
    // "0.500". Dividing before negating also keeps Fixed's INT64_MIN marker from overflowing.
    const std::int64_t whole = battleCoinsMilli / 1000;
    const std::int64_t thousandths = battleCoinsMilli % 1000;
    return fmt::format(
        "state hash battle={} level={} wave={}/{} kills={} battleCoins={}{}.{:03} coins={} alive={} "
        "bodies={} frames={} hash={:016x}",
        battleNumber, level + 1, wave, totalWaves, kills, battleCoinsMilli < 0 ? "-" : "",
        whole < 0 ? -whole : whole, thousandths < 0 ? -thousandths : thousandths, coins, playerAlive ? 1 : 0,
        bodies, frames, value);
}

}  // namespace game
