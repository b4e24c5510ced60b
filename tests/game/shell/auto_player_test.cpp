// The autoplayer takes a new profile through its first battles with presses alone, and arranges the
// board with the finger before it starts a wave.
#include "game/shell/auto_player.h"
#include "game/board/active_grid.h"
#include "game/board/gear.h"
#include "game/board/gear_catalogue.h"
#include "game/board/gear_holder.h"
#include "game/core/init.h"
#include "game/core/pool_manager.h"
#include "tests/game/battle_rig.h"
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

class AutoPlayerBoardTest : public testing::BattleTest {};

// Two bought "2" gears apart on the board: before the wave starts one is dragged onto the other and
// a single "4" (2 + 2) stands in the earlier cell.
TEST_F(AutoPlayerBoardTest, MergesTwoEqualGearsBeforeTheWave) {
    EnterBattle(0, 1);
    gm->SwitchGameState(GameManager::GameState::GearArrange);
    std::vector<GearHolder*> free;
    for (const auto& r : ActiveGridHolder::Instance()->GetCurrentGrid()->gearHolders) {
        if (r && r->IsUsable() && !r->HasGear() && !r->triggerIfApplicable) free.push_back(r.Get());
    }
    ASSERT_GE(free.size(), 2u);
    GearHolder* first = free.front();
    GearHolder* last = free.back();
    for (GearHolder* cell : {first, last}) {
        Gear* gear = PoolManager::Instance()->GenericGearPool->Get(cell->GetEntity().Position(), 0.0f,
                                                                   gm->gearParent.Get(), true);
        gear->InitGear(*GearCatalogue::Instance()->NumberRecord(1));
        gear->draggableItem.iaPurchased = true;
        gear->OnPurchased();
        cell->AttachGear(gear);
    }
    ASSERT_EQ(first->attachedGear->gearLevel, 2);
    runtime->RunFrames(20);

    AutoPlayer& autoPlayer = InstallAutoPlayer(*runtime);
    ASSERT_TRUE(RunUntil([&] { return gm->state == GameManager::GameState::Combat; }, 60 * 30));
    EXPECT_GE(autoPlayer.boardMoves, 1);
    EXPECT_FALSE(last->HasGear()) << "the later gear was moved away";
    ASSERT_TRUE(first->HasGear());
    EXPECT_EQ(first->attachedGear->gearType, GearType::Number);
    EXPECT_EQ(first->attachedGear->gearLevel, 4);
}

}  // namespace
}  // namespace game
