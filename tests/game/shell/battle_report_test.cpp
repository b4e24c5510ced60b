// The battle reporter's lines, and what it reports of a first battle the built-in player fights to its
// end on a new profile.
#include "game/shell/battle_report.h"
#include "game/core/game_manager.h"
#include "game/screens/screens.h"
#include "game/shell/auto_player.h"
#include "tests/game/game_test_support.h"

#include <string>
#include <vector>

namespace game {
namespace {

TEST(BattleReportLines, ShowWholeCoinsRoundedHealthAndTenthsOfSeconds) {
    WaveReport wave;
    wave.wave = 3;
    wave.totalWaves = 10;
    wave.kills = 12;
    wave.battleCoins = 27.96;  // a player sees 27 whole coins
    wave.playerHealth = 182.4f;
    wave.playerMaxHealth = 300.0f;
    wave.seconds = 64.24;
    EXPECT_EQ(WaveLine(wave), "wave 3/10 cleared: kills 12, coins 27, player health 182/300, t=64.2 s");

    BattleSummary loss;
    loss.level = 4;  // the fifth level
    loss.won = false;
    loss.wavesCleared = 3;
    loss.wavesReached = 4;
    loss.totalWaves = 8;
    loss.kills = 21;
    loss.battleCoins = 40.5;
    loss.coinsGained = 94;
    loss.experienceGained = 176;
    loss.stateHash = 0xabcd;
    loss.frames = 1830;
    loss.seconds = 91.5;
    EXPECT_EQ(SummaryLines(loss), (std::vector<std::string>{
                                      "battle summary: level 5",
                                      "  result: loss",
                                      "  waves: 4/8 reached, 3 cleared",
                                      "  kills: 21",
                                      "  battle coins: 40",
                                      "  profile coins gained: 94",
                                      "  experience gained: 176",
                                      "  state hash: 000000000000abcd",
                                      "  simulated time: 91.5 s (1830 frames)",
                                  }));

    // 100 s of game in half a second of wall time is 200 times the game's own pace.
    EXPECT_EQ(WallTimeLine(0.5, 100.0), "wall time: 0.500 s (200x the game's pace)");
    EXPECT_EQ(WallTimeLine(0.0, 100.0), "wall time: 0.000 s");
}

class BattleReporterTest : public testing::GameTest {};

TEST_F(BattleReporterTest, ReportsEveryClearedWaveOnceAndTheFirstBattlesEnd) {
    StartGame();
    BattleReporter& reporter = InstallBattleReporter(*runtime);
    AutoPlayer& player = InstallAutoPlayer(*runtime);
    std::vector<WaveReport> waves;
    reporter.OnWaveCleared.Subscribe([&](const WaveReport& w) { waves.push_back(w); });
    const int coinsAtStart = Prefs().GetInt("Coins", 0);
    ASSERT_TRUE(RunUntil([&] { return !reporter.summaries.empty(); }, 60 * 60 * 10));
    const BattleSummary summary = reporter.summaries.front();

    EXPECT_EQ(summary.level, 0);
    ASSERT_TRUE(summary.won) << "a new player wins the first level";
    EXPECT_EQ(summary.wavesCleared, summary.totalWaves);
    EXPECT_EQ(summary.wavesReached, summary.totalWaves);
    ASSERT_EQ(static_cast<int>(waves.size()), summary.totalWaves);
    for (std::size_t i = 0; i < waves.size(); ++i) {
        EXPECT_EQ(waves[i].wave, static_cast<int>(i) + 1) << "one line per wave, in order";
        if (i == 0) continue;
        EXPECT_GE(waves[i].kills, waves[i - 1].kills);
        EXPECT_GT(waves[i].seconds, waves[i - 1].seconds);
    }
    EXPECT_EQ(waves.back().kills, summary.kills);
    // A win of the first level pays kCoinsPerWave for every wave step the battle counts: the index
    // stands at the wave count after the last wave, and the level factor 1^1.1 is 1.
    EXPECT_EQ(summary.coinsGained, GameManager::kCoinsPerWave * (summary.totalWaves + 1));
    EXPECT_EQ(Prefs().GetInt("Coins", 0) - coinsAtStart, summary.coinsGained);
    // Taken on the same frame as the built-in player's own fingerprint.
    ASSERT_EQ(player.battleHashes.size(), 1u);
    EXPECT_EQ(summary.stateHash, player.battleHashes.front().value);
    EXPECT_EQ(summary.frames, player.battleHashes.front().frames);

    // The end panels and the way home add nothing: the battle is reported once.
    ASSERT_TRUE(RunUntilScreen(screens::kHomeScreen, 60 * 60));
    EXPECT_EQ(reporter.summaries.size(), 1u);
    EXPECT_EQ(static_cast<int>(waves.size()), summary.totalWaves);
}

}  // namespace
}  // namespace game
