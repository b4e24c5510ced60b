#include "game/shell/battle_report.h"

#include "game/battle/character_handler.h"
#include "game/battle/wave_manager.h"
#include "game/core/battle_state_hash.h"
#include "game/core/game_manager.h"
#include "game/core/init.h"
#include "game/economy/coin_manager_global.h"
#include "game/economy/coins_manager.h"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>

namespace game {

namespace {
// Battle coins are a float balance; the player sees the whole coins of it.
long long WholeCoins(double coins) {
    return std::isfinite(coins) ? static_cast<long long>(coins) : 0;
}
}  // namespace

std::string WaveLine(const WaveReport& r) {
    return fmt::format("wave {}/{} cleared: kills {}, coins {}, player health {:.0f}/{:.0f}, t={:.1f} s",
                       r.wave, r.totalWaves, r.kills, WholeCoins(r.battleCoins), r.playerHealth,
                       r.playerMaxHealth, r.seconds);
}

std::vector<std::string> SummaryLines(const BattleSummary& s) {
    return {
        fmt::format("battle summary: level {}", s.level + 1),
        fmt::format("  result: {}", s.won ? "win" : "loss"),
        fmt::format("  waves: {}/{} reached, {} cleared", s.wavesReached, s.totalWaves, s.wavesCleared),
        fmt::format("  kills: {}", s.kills),
        fmt::format("  battle coins: {}", WholeCoins(s.battleCoins)),
        fmt::format("  profile coins gained: {}", s.coinsGained),
        fmt::format("  experience gained: {}", s.experienceGained),
        fmt::format("  state hash: {:016x}", s.stateHash),
        fmt::format("  simulated time: {:.1f} s ({} frames)", s.seconds, s.frames),
    };
}

std::string WallTimeLine(double wallSeconds, double simulatedSeconds) {
    if (wallSeconds <= 0.0) return fmt::format("wall time: {:.3f} s", wallSeconds);
    return fmt::format("wall time: {:.3f} s ({:.0f}x the game's pace)", wallSeconds,
                       simulatedSeconds / wallSeconds);
}

void BattleReporter::StartWatching(GameManager& gm) {
    watched_ = &gm;
    level_ = Init::CurrentLevelSelected();
    lastWave_ = gm.waveManager ? gm.waveManager->currentWaveIndex : 0;
    coinsAtStart_ = CoinManagerGlobal::Coins();
    timeAtStart_ = GetRuntime().GetTime().time;
    endSeen_ = false;
}

void BattleReporter::OnLateUpdate() {
    GameManager* gm = GameManager::Instance();
    if (!gm) return;
    if (watched_.Get() != gm) StartWatching(*gm);
    const WaveManager* waves = gm->waveManager.Get();
    if (!waves || endSeen_) return;
    const UnifiedCharacterHandler* player = gm->playerCH.Get();
    const double seconds = GetRuntime().GetTime().time - timeAtStart_;
    // Until the first wave is asked for, the wave index is still being set up (a saved run restores
    // its own): no wave has been cleared in this battle yet.
    if (!gm->gameStarted) {
        lastWave_ = waves->currentWaveIndex;
    }
    while (lastWave_ < waves->currentWaveIndex) {
        ++lastWave_;
        WaveReport report;
        report.wave = lastWave_;
        report.totalWaves = waves->GetTotalWaves();
        report.kills = waves->netZombiesKilled;
        if (const CoinsManager* coins = gm->coinsmanager.Get()) report.battleCoins = coins->coins;
        if (player) {
            report.playerHealth = player->buffsAndParams.Health;
            report.playerMaxHealth = player->buffsAndParams.TotalHealth;
        }
        report.seconds = seconds;
        OnWaveCleared.Raise(report);
    }
    if (!gm->gameOver) return;
    endSeen_ = true;
    BattleSummary s;
    s.level = level_;
    s.totalWaves = waves->GetTotalWaves();
    // A battle ends in a win only past its last wave; every other end is the fighter's fall.
    s.won = waves->AreAllWavesCompleted();
    s.wavesCleared = std::clamp(waves->currentWaveIndex, 0, s.totalWaves);
    s.wavesReached = s.won ? s.totalWaves : std::min(s.wavesCleared + 1, s.totalWaves);
    s.kills = waves->netZombiesKilled;
    if (const CoinsManager* coins = gm->coinsmanager.Get()) s.battleCoins = coins->coins;
    s.coinsGained = CoinManagerGlobal::Coins() - coinsAtStart_;
    // The wave index stands still once the battle is over, so this is the amount the end paid.
    s.experienceGained = gm->CalcExpForLevel();
    const BattleStateHash hash = HashBattleState(GetRuntime());
    s.stateHash = hash.value;
    s.frames = hash.frames;
    s.seconds = seconds;
    summaries.push_back(s);
    OnBattleEnded.Raise(summaries.back());
}

BattleReporter& InstallBattleReporter(engine::Runtime& runtime) {
    engine::Entity* host = runtime.CreateEntity("BattleReporter");
    host->KeepAcrossScreens();
    return *host->AddComponent<BattleReporter>();
}

}  // namespace game
