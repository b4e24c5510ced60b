// The autoplayer takes a new profile through its first battles with presses alone, and arranges the
// board with the finger before it starts a wave.
#include "game/shell/auto_player.h"
#include "game/board/active_grid.h"
#include "game/board/gear.h"
#include "game/board/gear_catalogue.h"
#include "game/board/gear_holder.h"
#include "game/core/init.h"
#include "game/core/pool_manager.h"
#include "game/economy/coins_manager.h"
#include "tests/game/battle_rig.h"
#include "tests/game/game_test_support.h"

#include <string>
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

GearHolder* CellNamed(const std::string& id) {
    for (const auto& r : ActiveGridHolder::Instance()->GetCurrentGrid()->gearHolders) {
        if (r && r->GetEntity().Name() == "Cell_" + id) return r.Get();
    }
    return nullptr;
}

Gear* PlaceBought(GameManager* gm, GearHolder* cell, const GearData& record) {
    Gear* gear = PoolManager::Instance()->GenericGearPool->Get(cell->GetEntity().Position(), 0.0f,
                                                               gm->gearParent.Get(), true);
    gear->InitGear(record);
    gear->draggableItem.iaPurchased = true;
    gear->OnPurchased();
    cell->AttachGear(gear);
    return gear;
}

// The first level's workbench (Health a1, Arrow b1, motor b2, Bullet c2) with a bought Bullet at c1,
// which joins both guns into one group, and two bought "2" gears on the motor's free sides a2 and b3.
// The group is swept from b1, a2 and c2: 3 x (0.5 + 0.2 x 2^1.45) = 3.14 a turn for each of its gears;
// the "2" at b3 touches nothing but the motor and adds nothing. Moved onto a2 it makes a "4" there:
// 3 x (0.5 + 0.2 x 4^1.45) = 5.98; at a3, the only other free cell, beside the group, two "2"s give
// 3 x 0.9 x 1.59 = 4.30. So before the wave b3 is merged onto a2, and nothing else is worth a drag.
TEST_F(AutoPlayerBoardTest, MergesTwoEqualGearsWhenThatDrivesTheGunsHarder) {
    EnterBattle(0, 1);
    gm->SwitchGameState(GameManager::GameState::GearArrange);
    GearHolder* first = CellNamed("a2");
    GearHolder* last = CellNamed("b3");
    ASSERT_TRUE(first && last && CellNamed("c1"));
    PlaceBought(gm, CellNamed("c1"),
                GearCatalogue::Instance()->allGearData[static_cast<int>(WeaponType::Bullet)]);
    for (GearHolder* cell : {first, last}) PlaceBought(gm, cell, *GearCatalogue::Instance()->NumberRecord(1));
    ASSERT_EQ(first->attachedGear->gearLevel, 2);
    // Nothing in the shop can be paid for: the board holds only what the test placed.
    gm->coinsmanager->coins = 0.0f;
    runtime->RunFrames(20);

    AutoPlayer& autoPlayer = InstallAutoPlayer(*runtime);
    ASSERT_TRUE(RunUntil([&] { return gm->state == GameManager::GameState::Combat; }, 60 * 30));
    EXPECT_EQ(autoPlayer.boardMoves, 1);
    EXPECT_FALSE(last->HasGear()) << "the later gear was moved away";
    ASSERT_TRUE(first->HasGear());
    EXPECT_EQ(first->attachedGear->gearType, GearType::Number);
    EXPECT_EQ(first->attachedGear->gearLevel, 4);
}

// A bought Bullet at a3, where no motor reaches it: it goes beside the motor, where it is swept. With
// 200 coins and free cells beside the guns (c1 touches Arrow and Bullet) the motor button is pressed
// before the wave, and the shop's price of 50 is paid.
TEST_F(AutoPlayerBoardTest, BringsALooseGunToTheMotorAndBuysAUsefulMotor) {
    EnterBattle(0, 1);
    gm->SwitchGameState(GameManager::GameState::GearArrange);
    GearHolder* loose = CellNamed("a3");
    ASSERT_NE(loose, nullptr);
    PlaceBought(gm, loose, GearCatalogue::Instance()->allGearData[static_cast<int>(WeaponType::Bullet)]);
    gm->coinsmanager->coins = 0.0f;
    gm->coinsmanager->AddCoins(200.0f);
    runtime->RunFrames(20);

    AutoPlayer& autoPlayer = InstallAutoPlayer(*runtime);
    ASSERT_TRUE(RunUntil([&] { return gm->state == GameManager::GameState::Combat; }, 60 * 30));
    EXPECT_GE(autoPlayer.boardMoves, 1);
    EXPECT_FALSE(loose->HasGear());
    int motors = 0;
    for (const auto& r : ActiveGridHolder::Instance()->GetCurrentGrid()->gearHolders) {
        motors += r && r->triggerIfApplicable ? 1 : 0;
    }
    EXPECT_GE(motors, 2) << "a motor was bought";
    EXPECT_LE(gm->coinsmanager->coins, 200.0f - 50.0f);
    for (const auto& r : ActiveGridHolder::Instance()->GetCurrentGrid()->gearHolders) {
        if (!r || !r->HasGear() || r->attachedGear->gearType != GearType::Weapon) continue;
        EXPECT_TRUE(r->attachedGear->isAttached) << r->GetEntity().Name() << " is driven";
    }
}

}  // namespace
}  // namespace game
