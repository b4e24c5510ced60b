// The autoplayer takes a new profile through its first battles with presses alone.
#include "game/shell/auto_player.h"
#include "game/core/init.h"
#include "tests/game/game_test_support.h"

#include <vector>

namespace game {
namespace {

using testing::GameTest;

class AutoPlayerTest : public GameTest {};

TEST_F(AutoPlayerTest, WinsTheFirstLevelsByItself) {
    StartGame();
    AutoPlayer& player = InstallAutoPlayer(*runtime);
    std::vector<int> heard;
    player.OnBattleHashed.Subscribe([&](const BattleStateHash& h) { heard.push_back(h.battleNumber); });
    ASSERT_TRUE(RunUntil([] { return Init::LevelUnlocked() >= 2; }, 60 * 60 * 10));
    EXPECT_GT(player.presses, 10);
    // Two levels won: one state hash at the end of each battle, taken once.
    EXPECT_EQ(heard, (std::vector<int>{1, 2}));
    ASSERT_EQ(player.battleHashes.size(), 2u);
    EXPECT_EQ(player.battleHashes[1].wave, player.battleHashes[1].totalWaves) << "taken after the last wave";
    EXPECT_GT(Prefs().GetInt("Coins", 0), 88);
    EXPECT_GT(Prefs().GetInt("CurrentXP", 0), 165);
}

}  // namespace
}  // namespace game
