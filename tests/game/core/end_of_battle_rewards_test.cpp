// The end-of-battle coins and experience: single precision, in the order of the steps, halves to even.
#include "game/battle/wave_manager.h"
#include "game/core/end_panels.h"
#include "game/core/game_manager.h"
#include "game/core/numbers.h"
#include "tests/game/game_test_support.h"

namespace game {
namespace {

using testing::GameTest;

class EndOfBattleRewards : public GameTest {
protected:
    GameManager* Session(int totalWaves, int waveIndex, int level) {
        StartRuntime();
        Prefs().SetInt("currentLevelSelected", level);
        engine::Entity* e = runtime->CreateEntity("Session");
        auto* gm = e->AddComponent<GameManager>(&data);
        auto* waves = e->AddComponent<WaveManager>();
        waves->waves.assign(static_cast<std::size_t>(totalWaves), Wave{});
        waves->currentWaveIndex = waveIndex;
        gm->waveManager = waves;
        return gm;
    }
    GameData data;
};

TEST_F(EndOfBattleRewards, WorkedValues) {
    struct Case {
        int totalWaves, waveIndex, level, coins, xp;
    };
    const Case cases[] = {
        {10, 4, 0, 40, 75}, {10, 10, 0, 88, 165},  // won: the index has passed the last wave
        {5, 2, 1, 51, 96},  {10, 9, 4, 470, 881}, {5, 0, 0, 8, 15},  // died in the first wave
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message()
                     << "T=" << c.totalWaves << " w=" << c.waveIndex << " L=" << c.level);
        GameManager* gm = Session(c.totalWaves, c.waveIndex, c.level);
        EXPECT_EQ(gm->CalcExpectedCoins(GameManager::kCoinsPerWave), c.coins);
        EXPECT_EQ(gm->CalcExpForLevel(), c.xp);
    }
}

TEST_F(EndOfBattleRewards, ABattleWithoutWavesPaysNothing) {
    GameManager* gm = Session(0, 0, 3);
    EXPECT_EQ(gm->CalcExpectedCoins(GameManager::kCoinsPerWave), 0);
    EXPECT_EQ(gm->CalcExpForLevel(), 0);
}

TEST_F(EndOfBattleRewards, ExperienceFollowsTheTuning) {
    data.xpPerWave = 2;
    data.xpMultiplier = 1;
    GameManager* gm = Session(10, 4, 0);
    EXPECT_EQ(gm->CalcExpForLevel(), 10);  // 0.5 x 10 x 2 x 1
}

// The profile balance is 32-bit: a win near the top stops there instead of wrapping negative.
TEST_F(EndOfBattleRewards, AWinNearTheTopOfTheBalanceStopsThere) {
    GameManager* gm = Session(10, 10, 0);  // won at level index 0: 88 coins, as in WorkedValues
    Prefs().SetInt("Coins", 2147483647 - 10);
    gm->OnWin();
    EXPECT_EQ(Prefs().GetInt("Coins"), 2147483647);
}

TEST_F(EndOfBattleRewards, PanelsShowTheRatedCoinsHalvesToEven) {
    struct Case {
        float rate;
        int coins, shown;
    };
    const Case cases[] = {{1.0f, 51, 51}, {1.5f, 25, 38}, {1.5f, 51, 76},
                          {0.5f, 25, 12}, {0.5f, 27, 14}, {0.0f, 88, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << "rate " << c.rate << " coins " << c.coins);
        data.coinsMultiplierRate = c.rate;
        Session(1, 0, 0);
        EXPECT_EQ(PanelBaseCoins(c.coins), c.shown);
    }
}

TEST(RoundToEven, HalvesGoToTheEvenNeighbour) {
    EXPECT_EQ(RoundToEven(12.5f), 12);
    EXPECT_EQ(RoundToEven(13.5f), 14);
    EXPECT_EQ(RoundToEven(-2.5f), -2);
    EXPECT_EQ(RoundToEven(2.6f), 3);
    EXPECT_EQ(RoundToEven(1e20f), 2147483647);
    EXPECT_EQ(RoundToEven(std::numeric_limits<float>::quiet_NaN()), 0);
}

}  // namespace
}  // namespace game
