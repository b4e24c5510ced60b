// The autoplayer takes a new profile through its first battles with presses alone.
#include "game/shell/auto_player.h"
#include "game/core/init.h"
#include "tests/game/game_test_support.h"

namespace game {
namespace {

using testing::GameTest;

class AutoPlayerTest : public GameTest {};

TEST_F(AutoPlayerTest, WinsTheFirstLevelsByItself) {
    StartGame();
    AutoPlayer& player = InstallAutoPlayer(*runtime);
    ASSERT_TRUE(RunUntil([] { return Init::LevelUnlocked() >= 2; }, 60 * 60 * 10));
    EXPECT_GT(player.presses, 10);
    EXPECT_GT(Prefs().GetInt("Coins", 0), 88);
    EXPECT_GT(Prefs().GetInt("CurrentXP", 0), 165);
}

}  // namespace
}  // namespace game
