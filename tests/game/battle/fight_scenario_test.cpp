// The first wave of the first level, fought for real on the battle screen: the workbench's configured
// gears charge, their tokens drop into the pipe and reach the fighter, the fighter's gun shoots, and
// the wave's enemies walk in and fall to those shots.
#include "game/board/gear_token.h"
#include "game/core/pool_manager.h"
#include "game/economy/coins_manager.h"
#include "tests/game/battle_rig.h"

#include <set>
#include <vector>

namespace game {
namespace {

using testing::BattleTest;

TEST_F(BattleTest, TheFirstWaveIsFoughtWithRealShotsToItsEnd) {
    EnterBattle();
    ASSERT_NE(player, nullptr);
    auto* coins = CoinsManager::Instance();
    const float coinsBefore = coins->coins;

    // Every enemy that falls, and the weapon of the hit that felled it.
    std::vector<CharacterHandler*> fallen;
    std::set<WeaponType> killers;
    gm->OnZombiesDied.Subscribe(gm, [&](CharacterHandler* enemy) {
        ASSERT_NE(enemy, nullptr) << "a real enemy falls, not a stand-in count";
        fallen.push_back(enemy);
        ASSERT_TRUE(enemy->lastHitWeapon.has_value()) << "felled by a shot of a gear's weapon";
        killers.insert(*enemy->lastHitWeapon);
    });
    // Tokens that reached the fighter and handed their batch to the gun.
    int fired = 0;
    std::vector<DynamicBullet*> tokens;
    std::set<GearToken*> heard;

    ASSERT_TRUE(waves->startWaveButton->Press());
    ASSERT_EQ(waves->GetCurrentWave()->NumberOfEnemies(0), 2) << "the first wave brings two Melee";
    int frames = 0;
    while (waves->currentWaveIndex == 0 && !gm->gameOver && frames < 60 * 120) {
        runtime->Tick();
        ++frames;
        // Tokens are pooled and made as the board fires: listen to each one once.
        tokens.clear();
        runtime->FindComponents(tokens, true);
        for (DynamicBullet* b : tokens) {
            auto* token = dynamic_cast<GearToken*>(b);
            if (token && heard.insert(token).second) {
                token->OnFired.Subscribe(gm, [&fired](GearToken*) { ++fired; });
            }
        }
    }
    EXPECT_FALSE(gm->gameOver);
    EXPECT_EQ(waves->currentWaveIndex, 1) << "the wave ended on its kill target";
    EXPECT_EQ(fallen.size(), 2u);
    EXPECT_GE(fired, 1) << "tokens came through the pipe and the gun took their batches";
    // The workbench's guns are a Bullet and an Arrow: every kill is one of theirs.
    for (WeaponType w : killers) EXPECT_TRUE(w == WeaponType::Bullet || w == WeaponType::Arrow);
    EXPECT_TRUE(player->isAlive());
    // Each Melee pays coinsPerKill x coinsFactor[Melee] (1) x map CoinBuff 100/100 x wave CoinBuff
    // 100/100 = 1 coin with the shipped tuning (coinsPerKill 1): two coins for the wave.
    EXPECT_FLOAT_EQ(coins->coins, coinsBefore + 2.0f * static_cast<float>(gm->gamedata->coinsPerKill));
}

}  // namespace
}  // namespace game
