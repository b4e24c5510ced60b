// BattleReporter: follows the battle on screen and reports each cleared wave and the battle's end, with
// the lines the headless player prints for them.
#pragma once

#include "engine/core/component.h"
#include "engine/core/event.h"
#include "engine/core/ref.h"
#include "engine/core/runtime.h"

#include <cstdint>
#include <string>
#include <vector>

namespace game {

class GameManager;

struct WaveReport {
    int wave = 0;  // waves cleared so far, from 1
    int totalWaves = 0;
    int kills = 0;
    double battleCoins = 0.0;
    float playerHealth = 0.0f;
    float playerMaxHealth = 0.0f;
    double seconds = 0.0;  // game time since the battle opened
};

struct BattleSummary {
    int level = 0;  // from 0, as the profile keeps it
    bool won = false;
    int wavesReached = 0;  // the wave being fought when the battle ended (all of them on a win)
    int wavesCleared = 0;
    int totalWaves = 0;
    int kills = 0;
    double battleCoins = 0.0;
    int coinsGained = 0;       // the profile's balance, end against start
    int experienceGained = 0;  // what the end of the battle pays
    std::uint64_t stateHash = 0;
    std::int64_t frames = 0;  // since the battle screen opened
    double seconds = 0.0;     // game time since the battle opened
};

// "wave 3/10 cleared: kills 12, coins 27, player health 182/300, t=64.2 s"
std::string WaveLine(const WaveReport& report);
// The block printed when a battle ends; two runs of one seed and one input print the same block.
std::vector<std::string> SummaryLines(const BattleSummary& summary);
// Kept apart from the summary, since it differs from one run to the next.
std::string WallTimeLine(double wallSeconds, double simulatedSeconds);

class BattleReporter : public engine::Component {
public:
    engine::Event<const WaveReport&> OnWaveCleared;
    engine::Event<const BattleSummary&> OnBattleEnded;
    std::vector<BattleSummary> summaries;  // one per battle that ended while it watched

    // After everything else of the frame, so a wave's end and the battle's end are seen on their frame.
    void OnLateUpdate() override;

private:
    void StartWatching(GameManager& gm);

    engine::Ref<GameManager> watched_;
    int level_ = 0;
    int lastWave_ = 0;
    int coinsAtStart_ = 0;
    double timeAtStart_ = 0.0;
    bool endSeen_ = false;
};

// Adds a BattleReporter that lives across screen changes. Call after InstallGame.
BattleReporter& InstallBattleReporter(engine::Runtime& runtime);

}  // namespace game
