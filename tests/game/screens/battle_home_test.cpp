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

// A real enemy of the first wave that falls pays its bounty into the battle coins: on the first map
// (CoinBuff 100) in a wave with CoinBuff 100, a Melee (coinsFactor 1) pays coinsPerKill x 1 = 1 coin.
TEST_F(BattleTest, AnEnemyThatFallsPaysItsBounty) {
    EnterBattle();
    ASSERT_TRUE(waves->startWaveButton->Press());
    CharacterHandler* enemy = nullptr;
    RunUntil(
        [&] {
            std::vector<CharacterHandler*> all;
            runtime->FindComponents(all);
            for (CharacterHandler* c : all) {
                if (!c->isPlayerTeam() && c->isAlive() && c->characterType == CharacterType::Melee) enemy = c;
            }
            return enemy != nullptr;
        },
        2000);
    ASSERT_NE(enemy, nullptr) << "the first wave brings Melee enemies onto the field";
    auto* coins = CoinsManager::Instance();
    const float before = coins->coins;
    int kills = 0;
    gm->OnZombiesDied.Subscribe(gm, [&](CharacterHandler*) { ++kills; });
    enemy->Die();
    EXPECT_EQ(kills, 1);
    EXPECT_FLOAT_EQ(coins->coins, before + static_cast<float>(gm->gamedata->coinsPerKill));
}

}  // namespace
}  // namespace game
