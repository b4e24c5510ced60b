// The motor button on the real battle screen: pressed by a touch with enough coins and with too few,
// and put away while the wave runs.
#include "engine/input/touch_script.h"
#include "engine/ui/ui_rect.h"
#include "game/board/active_grid.h"
#include "game/board/gear_holder.h"
#include "game/board/gear_trigger.h"
#include "game/board/gear_trigger_added.h"
#include "game/economy/coins_manager.h"
#include "tests/game/battle_rig.h"

#include <algorithm>

namespace game {
namespace {

// Runs the button on a real battle screen: SetUp enters a battle, switches to the arranging state,
// in which the button is shown, and only then looks up the grid, the button and its price text.
class MotorButton : public testing::BattleTest {
protected:
    void SetUp() override {
        BattleTest::SetUp();
        EnterBattle(0, 1);
        gm->SwitchGameState(GameManager::GameState::GearArrange);
        grid = ActiveGridHolder::Instance()->GetCurrentGrid();
        ASSERT_NE(grid, nullptr);
        button = runtime->FindEntity("AddMotor");
        ASSERT_NE(button, nullptr);
        price = runtime->FindEntity("AddMotorPrice")->GetComponent<TextView>();
        ASSERT_NE(price, nullptr);
    }
    // Sends a touch to the button's centre on the screen instead of calling its handler, so input
    // and layout are tested too. A failed assertion here leaves only this helper, and the test
    // goes on.
    void TapButton() {
        ASSERT_TRUE(button->ActiveInHierarchy());
        engine::Tap(*runtime, button->GetComponent<engine::UiRect>()->ScreenCenter());
    }
    // A cell is free if it is usable and holds neither a gear nor a motor; empty references are
    // skipped.
    std::vector<GearHolder*> FreeCells() const {
        std::vector<GearHolder*> cells;
        for (const auto& r : grid->gearHolders) {
            GearHolder* c = r.Get();
            if (c && c->IsUsable() && !c->HasGear() && !c->triggerIfApplicable) cells.push_back(c);
        }
        return cells;
    }
    // Zeroing first makes the total exactly value, while AddCoins still does its usual work.
    void SetCoins(float value) {
        gm->coinsmanager->coins = 0.0f;
        gm->coinsmanager->AddCoins(value);
    }

    ActiveGrid* grid = nullptr;
    engine::Entity* button = nullptr;
    TextView* price = nullptr;
};

TEST_F(MotorButton, WithEnoughCoinsAMotorTakesAFreeCellAndTheNextCostsTwice) {
    // A copy taken before the tap, as the chosen cell stops being free afterwards.
    const std::vector<GearHolder*> freeBefore = FreeCells();
    ASSERT_FALSE(freeBefore.empty());
    const std::size_t motorsBefore = grid->triggerGearHolders.size();
    SetCoins(70.0f);
    EXPECT_EQ(price->Text(), "50");
    TapButton();
    EXPECT_FLOAT_EQ(gm->coinsmanager->coins, 20.0f) << "70 - 50";
    ASSERT_EQ(grid->triggerGearHolders.size(), motorsBefore + 1);
    // New motors are appended, so the last entry is the one just bought. Cell and motor must point
    // at each other.
    GearHolder* cell = grid->triggerGearHolders.back().Get();
    EXPECT_NE(std::find(freeBefore.begin(), freeBefore.end(), cell), freeBefore.end()) << "a free cell";
    ASSERT_NE(cell->triggerIfApplicable.Get(), nullptr);
    EXPECT_EQ(cell->triggerIfApplicable->GearHolder.Get(), cell);
    EXPECT_EQ(price->Text(), "100") << "50, then 100";
    EXPECT_EQ(FreeCells().size(), freeBefore.size() - 1);
}

TEST_F(MotorButton, WithTooFewCoinsNothingChanges) {
    const std::size_t free = FreeCells().size();
    const std::size_t motors = grid->triggerGearHolders.size();
    // One coin below the price of 50, the closest amount that has to be refused.
    SetCoins(49.0f);
    TapButton();
    EXPECT_FLOAT_EQ(gm->coinsmanager->coins, 49.0f);
    EXPECT_EQ(grid->triggerGearHolders.size(), motors);
    EXPECT_EQ(FreeCells().size(), free);
    EXPECT_EQ(price->Text(), "50");
}

TEST_F(MotorButton, TheWaveTakesTheButtonAway) {
    // Plenty of coins, so that only the state can be what hides the button.
    SetCoins(500.0f);
    BeginWave();
    ASSERT_EQ(gm->state, GameManager::GameState::Combat);
    EXPECT_FALSE(button->ActiveInHierarchy());
    gm->SwitchGameState(GameManager::GameState::GearArrange);
    EXPECT_TRUE(button->ActiveInHierarchy());
}

}  // namespace
}  // namespace game
