// The battle speed-up on the real battle screen: offered from the unlock level on, double speed only
// while fighting or moving, the toggle stored, and a player below the level never sped up.
#include "engine/core/runtime.h"
#include "game/economy/coins_manager.h"
#include "game/economy/powerup_container.h"
#include "game/economy/powerups_manager.h"
#include "game/economy/speed_up_button.h"
#include "tests/game/battle_rig.h"

namespace game {
namespace {

using State = GameManager::GameState;

class SpeedUpTest : public testing::BattleTest {
protected:
    // The shipped unlock level is 2 (gamedata.json); player levels count from 0.
    void Enter(int playerLevel, int toggle) {
        EnterBattle(0, 0, [&] {
            Prefs().SetInt("PlayerLevel", playerLevel);
            Prefs().SetInt("SpeedUpToggle", toggle);
        });
        speed = SpeedUpButton::Instance();
        ASSERT_NE(speed, nullptr);
        ASSERT_EQ(gm->gamedata->speedUpUnlockLevel, 2);
    }
    SpeedUpButton* speed = nullptr;
};

TEST_F(SpeedUpTest, BelowTheUnlockLevelTheBattleNeverRunsFaster) {
    Enter(1, 1);
    EXPECT_FALSE(speed->button->Visible());
    EXPECT_EQ(runtime->TimeScale(), 1.0f);
    BeginWave();
    EXPECT_EQ(runtime->TimeScale(), 1.0f);
    gm->SwitchGameState(State::Transitioning);
    EXPECT_EQ(runtime->TimeScale(), 1.0f);
    // The session sets the battle speed itself after a revive, whatever ran before it.
    gm->OnRevive();
    EXPECT_EQ(runtime->TimeScale(), 1.0f);
    EXPECT_EQ(SpeedUpButton::BattleTimeScale(gm->gamedata), 1.0f);
}

TEST_F(SpeedUpTest, UnlockedTheToggleDoublesFightsAndMovesAndIsStored) {
    Enter(2, 1);
    ASSERT_TRUE(speed->button->Visible());
    EXPECT_EQ(speed->speedText->Text(), "x2");
    EXPECT_EQ(gm->state, State::GearArrange);
    EXPECT_EQ(runtime->TimeScale(), 1.0f) << "arranging runs at normal speed";
    BeginWave();
    EXPECT_EQ(runtime->TimeScale(), 2.0f);
    gm->SwitchGameState(State::Transitioning);
    EXPECT_EQ(runtime->TimeScale(), 2.0f);
    gm->SwitchGameState(State::Combat);

    ASSERT_TRUE(speed->button->Press());
    EXPECT_EQ(runtime->TimeScale(), 1.0f) << "switched off during the fight: at once";
    EXPECT_EQ(speed->speedText->Text(), "x1");
    EXPECT_EQ(Prefs().GetInt("SpeedUpToggle", 1), 0);
    ASSERT_TRUE(speed->button->Press());
    EXPECT_EQ(runtime->TimeScale(), 2.0f);
    EXPECT_EQ(Prefs().GetInt("SpeedUpToggle", 0), 1);
}

TEST_F(SpeedUpTest, StoredOffTheBattleStaysAtNormalSpeed) {
    Enter(3, 0);
    EXPECT_EQ(speed->speedText->Text(), "x1");
    BeginWave();
    EXPECT_EQ(runtime->TimeScale(), 1.0f);
}

TEST_F(SpeedUpTest, APowerupPanelPausesAndItsPurchaseLeavesNormalSpeedUntilTheNextChange) {
    Enter(2, 1);
    BeginWave();
    ASSERT_EQ(runtime->TimeScale(), 2.0f);
    CoinsManager::Instance()->coins = 0.0f;
    PowerupsManager* powerups = PowerupsManager::Instance();
    powerups->ShowPoweruppanel();
    EXPECT_EQ(runtime->TimeScale(), 0.0f);
    PowerUpContainer* panel = powerups->powerUpContainer.Get();
    ASSERT_TRUE(panel->powerupCards[0]->buyButton->Press());  // a free card
    EXPECT_EQ(gm->state, State::Combat);
    EXPECT_EQ(runtime->TimeScale(), 1.0f);
    gm->SwitchGameState(State::Transitioning);
    EXPECT_EQ(runtime->TimeScale(), 2.0f);
}

}  // namespace
}  // namespace game
