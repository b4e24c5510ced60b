// The wave controller's own stored progress: the wave index and the fighter's health at its start.
#include "game/battle/wave_manager.h"
#include "tests/game/game_test_support.h"

namespace game {
namespace {

class WaveProgressTest : public testing::GameTest {};

TEST_F(WaveProgressTest, SavedLoadedAndReset) {
    StartRuntime();
    engine::LogCapture log;
    auto* saving = runtime->CreateEntity("Waves")->AddComponent<WaveManager>();
    saving->currentWaveIndex = 4;
    saving->playerHealthOnWaveStart = 250;
    saving->SaveWaveProgress();
    EXPECT_EQ(Prefs().GetInt("CurrentWaveIndex", -1), 4);
    EXPECT_EQ(Prefs().GetInt("PlayerHealth", -1), 250);
    EXPECT_TRUE(log.Contains(engine::LogLevel::Info, "PlayerHealth250"));

    auto* loading = runtime->CreateEntity("Waves2")->AddComponent<WaveManager>();
    loading->LoadWaveProgress();
    EXPECT_EQ(loading->currentWaveIndex, 4);
    EXPECT_TRUE(log.Contains(engine::LogLevel::Info, "Wave progress loaded. SavedWaveIndex: 4"));

    loading->ResetWaveProgress();
    EXPECT_FALSE(Prefs().HasKey("CurrentWaveIndex"));
    EXPECT_TRUE(log.Contains(engine::LogLevel::Info, "Wave progress reset."));
    // Without stored progress a load changes nothing and says nothing.
    loading->currentWaveIndex = 7;
    const std::size_t lines = log.Count(engine::LogLevel::Info);
    loading->LoadWaveProgress();
    EXPECT_EQ(loading->currentWaveIndex, 7);
    EXPECT_EQ(log.Count(engine::LogLevel::Info), lines);
}

}  // namespace
}  // namespace game
