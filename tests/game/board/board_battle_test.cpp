// The board on the real battle screen: the current level's layout with its motor and fixed gears,
// the lock, and a weapon gear that charges and fires once the wave starts.
#include "engine/input/touch_script.h"
#include "engine/render/camera.h"
#include "game/board/active_grid.h"
#include "game/board/board_geometry.h"
#include "game/board/board_layout_data.h"
#include "game/board/drag_manager.h"
#include "game/board/gear.h"
#include "game/board/gear_catalogue.h"
#include "game/board/gear_connection_manager.h"
#include "game/board/gear_holder.h"
#include "game/board/gear_token.h"
#include "game/board/gear_trigger.h"
#include "game/board/grid_locker.h"
#include "game/content/game_content.h"
#include "game/core/pool_manager.h"
#include "game/economy/coins_manager.h"

#include <numeric>
#include "tests/game/battle_rig.h"
#include "tests/game/board/token_pipe.h"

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

    // The tokens fall from the board into an intake under it and run to the fighter.
    testing::WirePipe(*runtime, *gm, {0.0f, -9.0f}, {30.0f, 1.0f},
                      {{0.0f, -9.0f}, glm::vec2(player->GetEntity().Position())});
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

// Each level plays on its own authored layout, and even the largest one fits the board area of the
// canvas: between the battlefield (bottom at y 690) and the sell zone (top at y 1510).
class LevelBoards : public BattleTest, public ::testing::WithParamInterface<int> {};

TEST_P(LevelBoards, TheLevelsLayoutIsBuiltInsideTheBoardArea) {
    const int level = GetParam();
    EnterBattle(level, level);
    const GameContent& content = runtime->Get<GameContent>();
    const BoardLayoutData& layout =
        content.Boards().layouts[static_cast<std::size_t>(content.Boards().levelLayouts[level])];
    ActiveGrid* grid = ActiveGridHolder::Instance()->GetCurrentGrid();
    ASSERT_NE(grid, nullptr);
    EXPECT_EQ(grid->gearHolders.size(), layout.cells.size());
    std::size_t motors = 0, locks = 0;
    for (const BoardCellData& c : layout.cells) motors += c.spawnMotorGear ? 1 : 0;
    for (engine::Entity* e : grid->GetEntity().Children()) locks += e->GetComponent<GridLocker>() ? 1 : 0;
    EXPECT_EQ(grid->triggerGearHolders.size(), motors);
    EXPECT_EQ(locks, layout.lockers.size());

    const engine::Camera* camera = engine::Camera::Main();
    const engine::RectF view = camera->ViewportRect();
    const float toCanvas = 1920.0f / view.h;
    const float halfCell = board_geometry::kCellSize * 0.5f * camera->PixelsPerUnit() * toCanvas;
    EXPECT_GE(halfCell * 2.0f, 120.0f) << "a cell stays big enough for a thumb";
    for (const auto& cell : grid->gearHolders) {
        const glm::vec2 at =
            (camera->WorldToScreen(cell->GetEntity().Position()) - glm::vec2(view.x, view.y)) * toCanvas;
        EXPECT_GE(at.y - halfCell, 690.0f);
        EXPECT_LE(at.y + halfCell, 1510.0f);
        EXPECT_GE(at.x - halfCell, 0.0f);
        EXPECT_LE(at.x + halfCell, 1080.0f);
    }
}

// The first board (3x3), a 4x4 one and the largest (5x5).
INSTANTIATE_TEST_SUITE_P(Levels, LevelBoards, ::testing::Values(0, 2, 6, 11));

}  // namespace
}  // namespace game

namespace game {
namespace {

class BoardTouches : public testing::BattleTest {
protected:
    // A bought number gear of value 1 put into a cell of the current board.
    Gear* PutNumberGear(GearHolder* cell) {
        Gear* gear = PoolManager::Instance()->GenericGearPool->Get(cell->GetEntity().Position(), 0.0f,
                                                                   gm->gearParent.Get(), true);
        gear->InitGear(*GearCatalogue::Instance()->NumberRecord(0));
        gear->draggableItem.iaPurchased = true;
        gear->OnPurchased();
        cell->AttachGear(gear);
        return gear;
    }
    glm::vec2 Screen(const engine::Entity& e) const {
        return engine::Camera::Main()->WorldToScreen(e.Position());
    }
    GearHolder* FreeCell(int skip = 0) {
        for (const auto& r : ActiveGridHolder::Instance()->GetCurrentGrid()->gearHolders) {
            GearHolder* c = r.Get();
            if (c && c->IsUsable() && !c->HasGear() && !c->triggerIfApplicable && skip-- == 0) return c;
        }
        return nullptr;
    }
};

TEST_F(BoardTouches, DraggingAGearOntoAnEqualOneMergesThemAndRebinds) {
    EnterBattle(0, 1);
    gm->SwitchGameState(GameManager::GameState::GearArrange);
    GearHolder* from = FreeCell(0);
    GearHolder* to = FreeCell(1);
    ASSERT_TRUE(from && to);
    Gear* moved = PutNumberGear(from);
    Gear* kept = PutNumberGear(to);
    runtime->RunFrames(20);  // grown in, and where the physics world sees them
    const int rebinds = GearConnectionManager::Instance()->rebindCount;
    engine::Drag(*runtime, Screen(moved->GetEntity()), Screen(to->GetEntity()), 12);
    EXPECT_FALSE(from->HasGear());
    ASSERT_EQ(to->attachedGear.Get(), kept);
    EXPECT_EQ(kept->gearLevel, 2) << "two 1s make a 2";
    EXPECT_TRUE(PoolManager::Instance()->GenericGearPool->Holds(moved));
    EXPECT_GE(GearConnectionManager::Instance()->rebindCount, rebinds + 2) << "lifted, then merged";
}

TEST_F(BoardTouches, AGearDroppedOnAnUnequalOneGoesBackAndATapLeavesItInPlace) {
    EnterBattle(0, 1);
    gm->SwitchGameState(GameManager::GameState::GearArrange);
    GearHolder* from = FreeCell(0);
    GearHolder* to = FreeCell(1);
    Gear* moved = PutNumberGear(from);
    Gear* other = PutNumberGear(to);
    other->UpgradeLevel(nullptr);  // a 2: no merge with a 1
    runtime->RunFrames(20);
    engine::Drag(*runtime, Screen(moved->GetEntity()), Screen(to->GetEntity()), 12);
    EXPECT_EQ(from->attachedGear.Get(), moved) << "snapped back to its own cell";
    EXPECT_EQ(to->attachedGear.Get(), other);
    runtime->RunFrames(30);
    engine::Tap(*runtime, Screen(moved->GetEntity()));
    EXPECT_EQ(from->attachedGear.Get(), moved);
    // In combat touches move nothing.
    gm->SwitchGameState(GameManager::GameState::Combat);
    GearHolder* empty = FreeCell(0);
    engine::Drag(*runtime, Screen(moved->GetEntity()), Screen(empty->GetEntity()), 12);
    EXPECT_EQ(from->attachedGear.Get(), moved);
}

TEST_F(BoardTouches, ARewardedFreeGearIsPlacedWithoutCoins) {
    EnterBattle(0, 1);
    gm->SwitchGameState(GameManager::GameState::GearArrange);
    GearHolder* slot = FreeCell(0);
    GearHolder* target = FreeCell(1);
    Gear* offer = PutNumberGear(slot);
    offer->draggableItem.iaPurchased = false;
    slot->isOptionGearHolder = true;
    offer->SetRvOfferState(true);
    runtime->RunFrames(20);
    auto* coins = gm->coinsmanager.Get();
    const float before = coins->coins;
    ASSERT_GE(before, 12.0f) << "it could have been paid for";
    engine::Drag(*runtime, Screen(offer->GetEntity()), Screen(target->GetEntity()), 12);
    runtime->RunFrames(10);  // the ad answers
    EXPECT_TRUE(offer->draggableItem.iaPurchased);
    EXPECT_EQ(target->attachedGear.Get(), offer);
    EXPECT_FLOAT_EQ(coins->coins, before) << "the ad was the price";
}

TEST_F(BoardTouches, ABoughtGearDroppedOnTheSellZoneSellsForEightTenthsOfItsPrice) {
    EnterBattle(0, 1);
    // Past the battle's first shop, which buys gears back at their full price.
    gm->SwitchGameState(GameManager::GameState::Combat);
    gm->SwitchGameState(GameManager::GameState::GearArrange);
    GearHolder* from = FreeCell(0);
    Gear* gear = PutNumberGear(from);
    runtime->RunFrames(20);
    auto* coins = gm->coinsmanager.Get();
    const float before = coins->coins;
    GearSellZone* zone = GearSellZone::Instance();
    ASSERT_NE(zone, nullptr);
    engine::Drag(*runtime, Screen(gear->GetEntity()), Screen(zone->GetEntity()), 12);
    // 0.8 x 12 = 9.6, to the nearest: 10.
    EXPECT_FLOAT_EQ(coins->coins, before + 10.0f);
    EXPECT_FALSE(from->HasGear());
    EXPECT_TRUE(zone->inside.empty());
    runtime->RunFrames(30);
    EXPECT_TRUE(PoolManager::Instance()->GenericGearPool->Holds(gear));
}

}  // namespace
}  // namespace game
