// The battle screen's HOME button: the run is saved, and nothing that lands during the fade home
// ends the battle behind the player's back.
#include "engine/physics/physics_world.h"
#include "game/core/save_manager.h"
#include "game/economy/coins_manager.h"
#include "game/shell/views.h"
#include "tests/game/battle_rig.h"

namespace game {
namespace {

using testing::BattleTest;

TEST_F(BattleTest, LeavingForHomeSavesTheRunAndALateWinPaysNothing) {
    EnterBattle();
    BeginWave();
    Kill(1);
    const int coinsBefore = Prefs().GetInt("Coins", 0);
    engine::Entity* home = runtime->FindEntity("Home");
    ASSERT_NE(home, nullptr);
    ASSERT_TRUE(home->GetComponent<ButtonView>()->Press());

    // The last enemies fall while the screen fades out.
    waves->currentWaveIndex = waves->GetTotalWaves();
    gm->OnWin();
    player->Die();
    ASSERT_TRUE(RunUntilScreen(screens::kHomeScreen));

    EXPECT_EQ(Prefs().GetInt("Coins", 0), coinsBefore);
    EXPECT_TRUE(SaveManager::HasSavedGame()) << "the run waits to be continued";
    EXPECT_EQ(Prefs().GetInt("LevelUnlocked", 0), 0);
}

// Gravity belongs to the battle, not to the runtime: the world starts without it.
TEST_F(BattleTest, TheBattleSetsItsOwnGravity) {
    EnterBattle(0, 0, [this] { EXPECT_EQ(runtime->Get<engine::PhysicsWorld>().Gravity(), glm::vec2(0.0f)); });
    EXPECT_EQ(runtime->Get<engine::PhysicsWorld>().Gravity(), glm::vec2(0.0f, -9.81f));
}

// The stand-in fighters fall by themselves; each one pays the tuning's bounty into the battle coins.
TEST_F(BattleTest, AStandInEnemyThatFallsPaysItsBounty) {
    EnterBattle();
    waves->standInCombat = true;
    ASSERT_TRUE(waves->startWaveButton->Press());
    auto* coins = CoinsManager::Instance();
    const float before = coins->coins;
    int kills = 0;
    gm->OnZombiesDied.Subscribe(gm, [&](CharacterHandler*) { ++kills; });
    RunUntil([&] { return kills >= 2; }, 10000);
    ASSERT_GE(kills, 2);  // the first wave brings two
    // coinsPerKill is 1 in the shipped tuning: each fall, one coin.
    EXPECT_FLOAT_EQ(coins->coins, before + static_cast<float>(kills * gm->gamedata->coinsPerKill));
}

}  // namespace
}  // namespace game
