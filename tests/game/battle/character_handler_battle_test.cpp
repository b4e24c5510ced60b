// Fighters on the real battle screen with the shipped records: the session's fighter starts on the
// player's side, and an enemy from the screen's pool walks, falls to its damage and pays its coins.
#include "engine/physics/physics_world.h"
#include "game/battle/battle_layers.h"
#include "game/battle/character_canvas.h"
#include "game/economy/coins_manager.h"
#include "tests/game/battle_rig.h"

namespace game {
namespace {

using testing::BattleTest;

TEST_F(BattleTest, AnEnemyFromTheBattlesPoolWalksFallsAndPaysItsCoins) {
    EnterBattle();
    battle_layers::ApplyBattleLayerMatrix(runtime->Get<engine::PhysicsWorld>());
    ASSERT_TRUE(player->isPlayerTeam()) << "the session's fighter is the player's";
    EXPECT_TRUE(player->isAlive());
    CharacterHandlerPool* pool = gm->characterHandlerPool.Get();
    ASSERT_NE(pool, nullptr);
    BeginWave();
    int kills = 0;
    gm->OnZombiesDied.Subscribe(gm, [&](CharacterHandler*) { ++kills; });

    UnifiedCharacterHandler* enemy = pool->GetOrInstantiateEnemy(CharacterType::MeleeMid);
    ASSERT_NE(enemy, nullptr);
    enemy->rb->Teleport({20.0f, 0.0f});
    // The shipped MeleeMid on level 1's first map and wave (every buff 100): health 140, walk 1.0 a
    // second, no armour although its record carries 10.
    EXPECT_FLOAT_EQ(enemy->buffsAndParams.TotalHealth, 140.0f);
    EXPECT_FLOAT_EQ(enemy->buffsAndParams.WalkSpeed, 1.0f);
    EXPECT_FLOAT_EQ(enemy->buffsAndParams.Armour, 0.0f);
    runtime->Tick();
    const float x = enemy->GetEntity().Position().x;
    RunGameSeconds(1.0f);
    EXPECT_NEAR(enemy->GetEntity().Position().x, x - 1.0f, 0.02f) << "the battle's gravity does not pull it";
    EXPECT_NEAR(enemy->GetEntity().Position().y, 0.0f, 1e-4f);

    auto* coins = CoinsManager::Instance();
    const float before = coins->coins;
    enemy->TakeDamage(100.0f, player, false, WeaponType::Bullet);
    EXPECT_TRUE(enemy->characterCanvas->HealthBarShown());
    EXPECT_FLOAT_EQ(enemy->characterCanvas->fillBarImage, 40.0f / 140.0f);
    enemy->TakeDamage(40.0f, player, false, WeaponType::Bullet);
    EXPECT_FALSE(enemy->isAlive());
    // Map CoinBuff 100 x wave CoinBuff 100 x (1 coin a kill x MeleeMid's factor 3) = 3; the first level
    // (index 0) is not above the map's ExcludeLevelsUpTo of 2, so the global buff stays out.
    EXPECT_FLOAT_EQ(coins->coins, before + 3.0f);
    EXPECT_EQ(kills, 1);
    EXPECT_EQ(waves->netZombiesKilled, 1) << "the waves count the kill";
}

}  // namespace
}  // namespace game
