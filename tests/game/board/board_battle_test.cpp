// The board on the real battle screen: the current level's layout with its motor and fixed gears,
// the lock, and a weapon gear that charges and fires once the wave starts.
#include "game/board/active_grid.h"
#include "game/board/gear.h"
#include "game/board/gear_holder.h"
#include "game/board/gear_token.h"
#include "game/board/gear_trigger.h"
#include "game/board/grid_locker.h"
#include "game/core/pool_manager.h"
#include "game/economy/coins_manager.h"

#include <numeric>
#include "tests/game/battle_rig.h"

namespace game {
namespace {

using testing::BattleTest;

TEST_F(BattleTest, TheBoardStandsReadyAndItsWeaponFiresInCombat) {
    EnterBattle();
    ActiveGridHolder* boards = ActiveGridHolder::Instance();
    ASSERT_NE(boards, nullptr);
    ActiveGrid* grid = boards->GetCurrentGrid();
    ASSERT_NE(grid, nullptr);
    ASSERT_EQ(grid->triggerGearHolders.size(), 1u);
    GearHolder* motorCell = grid->triggerGearHolders[0].Get();
    GearTrigger* motor = motorCell->triggerIfApplicable.Get();
    ASSERT_NE(motor, nullptr);
    Gear* weapon = nullptr;
    for (GearHolder* n : motorCell->Neighbors()) {
        Gear* g = n ? n->attachedGear.Get() : nullptr;
        if (g && g->gearType == GearType::Weapon) weapon = g;
    }
    ASSERT_NE(weapon, nullptr) << "a weapon gear stands beside the motor";
    EXPECT_TRUE(weapon->isAttached);
    EXPECT_FLOAT_EQ(weapon->NetRotationFactor, 0.5f);
    // The shop puts the battle into arranging when it opens; until it exists the test does.
    gm->SwitchGameState(GameManager::GameState::GearArrange);
    EXPECT_TRUE(weapon->StatsObject->ActiveSelf()) << "the output shows between waves";
    const float idleCharge = weapon->currentRotationCount;
    RunGameSeconds(4.0f);  // more than a revolution while arranging
    EXPECT_FLOAT_EQ(weapon->currentRotationCount, idleCharge) << "no charge outside combat";

    std::vector<int> tokens;
    int arrived = 0;
    weapon->OnTokenLaunched.Subscribe([&](GearToken* t) {
        tokens.push_back(t->batchCount);
        t->OnArrived.Subscribe([&](GearToken*) { ++arrived; });
    });
    BeginWave();
    ASSERT_EQ(gm->state, GameManager::GameState::Combat);
    EXPECT_FALSE(weapon->StatsObject->ActiveSelf());
    // 0.5 a revolution of 3.6 s: a reload of R takes 2R revolutions, 7.2 R seconds.
    const float reload = weapon->RotationCountToFire;
    RunGameSeconds(7.2f * reload + 3.6f + 1.0f);
    ASSERT_FALSE(tokens.empty());
    // Every firing sends batch x Amount shots in all.
    EXPECT_EQ(std::accumulate(tokens.begin(), tokens.end(), 0) % weapon->ResolveSpawnCountPerActivation(), 0);
    EXPECT_GT(arrived, 0) << "the tokens reach the fighter";
}

TEST_F(BattleTest, TheBoardsLockTakesBattleCoins) {
    EnterBattle();
    GridLocker* lock = nullptr;
    for (engine::Entity* e : ActiveGridHolder::Instance()->GetCurrentGrid()->GetEntity().Children()) {
        if (auto* l = e->GetComponent<GridLocker>()) lock = l;
    }
    ASSERT_NE(lock, nullptr);
    EXPECT_FALSE(lock->IsUnlocked());
    gm->coinsmanager->coins = static_cast<float>(lock->price);
    lock->OnClick();
    EXPECT_TRUE(lock->IsUnlocked());
    EXPECT_FLOAT_EQ(gm->coinsmanager->coins, 0.0f);
}

}  // namespace
}  // namespace game
