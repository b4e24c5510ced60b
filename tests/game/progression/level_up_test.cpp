// The level-up panel's award (every level of a jump, doubled after a rewarded ad, kept on offer when
// the ad fails) and the experience bar.
#include "engine/ui/ui_slider.h"
#include "game/economy/coin_manager_global.h"
#include "game/economy/diamond_manager.h"
#include "game/progression/exp_level_visualizer.h"
#include "game/progression/level_up_displayer.h"
#include "game/shell/home_screen_manager.h"
#include "tests/game/progression/progression_rig.h"

namespace game {
namespace {

using testing::ProgressionTest;

class LevelUpTest : public ProgressionTest {
protected:
    void SetUp() override {
        ProgressionTest::SetUp();
        panel = runtime->FindComponent<HomeScreenManager>()->levelUpDisplayer.Get();
        ASSERT_NE(panel, nullptr);
        panel->OnContinue.Subscribe([this] { ++continued; });
        coins0 = CoinManagerGlobal::Coins();
        diamonds0 = diamondManager::Diamond();
    }
    int CoinsGained() const { return CoinManagerGlobal::Coins() - coins0; }
    int DiamondsGained() const { return diamondManager::Diamond() - diamonds0; }

    LevelUpDisplayer* panel = nullptr;
    int continued = 0;
    int coins0 = 0, diamonds0 = 0;
};

// Reaching displayed level 5 offers 50 x 5 = 250 coins and 5 diamonds.
TEST_F(LevelUpTest, NoThanksPaysTheOfferOnceAndCloses) {
    panel->Initialize(4, 5);
    EXPECT_TRUE(IsShown(panel));
    EXPECT_EQ(panel->previousLevelText->Text(), "4");
    EXPECT_EQ(panel->currentLevelText->Text(), "5");
    EXPECT_EQ(panel->rewardCoinsText->Text(), "250");
    EXPECT_EQ(panel->rewardDiamondsText->Text(), "5");
    ASSERT_TRUE(panel->noThanksButton->Press());
    EXPECT_EQ(CoinsGained(), 250);
    EXPECT_EQ(DiamondsGained(), 5);
    EXPECT_FALSE(IsShown(panel));
    EXPECT_EQ(continued, 1);
    EXPECT_FALSE(panel->noThanksButton->Press()) << "closed: nothing more to take";
    EXPECT_EQ(CoinsGained(), 250);
}

// From displayed level 1 to 7 the player reached 2..7: 50 x (2+3+4+5+6+7) = 1,350 coins and 6 x 5 = 30
// diamonds. Halves of the coin figure go to the even neighbour: 12.5 x 1 -> 12, 12.5 x 3 = 37.5 -> 38.
TEST_F(LevelUpTest, AJumpOffersEveryLevelsAward) {
    panel->Initialize(1, 7);
    EXPECT_EQ(panel->pendingCoins, 1350);
    EXPECT_EQ(panel->pendingDiamonds, 30);
    panel->coinMultiplier = 12.5f;
    panel->Initialize(0, 1);
    EXPECT_EQ(panel->pendingCoins, 12);
    panel->Initialize(2, 3);
    EXPECT_EQ(panel->pendingCoins, 38);
    panel->Initialize(1, 3);
    EXPECT_EQ(panel->pendingCoins, 25 + 38);
}

TEST_F(LevelUpTest, AWatchedAdDoublesTheAward) {
    panel->Initialize(4, 5);
    ASSERT_TRUE(panel->rvButton->Press());
    EXPECT_FALSE(panel->rvButton->interactable) << "one request at a time";
    runtime->RunFrames(3);
    EXPECT_EQ(CoinsGained(), 500);
    EXPECT_EQ(DiamondsGained(), 10);
    EXPECT_FALSE(IsShown(panel));
    EXPECT_EQ(continued, 1);
}

TEST_F(LevelUpTest, AFailedAdLeavesTheOfferOpenAndUnpaid) {
    panel->Initialize(4, 5);
    ads->QueueOutcome(engine::AdOutcome::Failed);
    ASSERT_TRUE(panel->rvButton->Press());
    runtime->RunFrames(3);
    EXPECT_TRUE(IsShown(panel));
    EXPECT_TRUE(panel->rvButton->interactable);
    EXPECT_EQ(CoinsGained(), 0);
    EXPECT_EQ(continued, 0);
    ASSERT_TRUE(panel->noThanksButton->Press());
    EXPECT_EQ(CoinsGained(), 250);
}

// Closing with "no thanks" while the ad is still playing: the ad's late answer pays nothing more.
TEST_F(LevelUpTest, ALateAdAnswerAfterClosingPaysNothing) {
    panel->Initialize(4, 5);
    ASSERT_TRUE(panel->rvButton->Press());
    panel->noThanksButton->Press();
    runtime->RunFrames(3);
    EXPECT_EQ(CoinsGained(), 250);
    EXPECT_EQ(DiamondsGained(), 5);
    EXPECT_EQ(continued, 1);
}

// Table [100, 250] then 180 a level: on level 2 with 300 the bar runs from 250 to 430: 50 of 180.
TEST_F(ProgressionTest, TheExperienceBarShowsTheWayThroughTheLevel) {
    UseTable({100, 250});
    Prefs().SetInt("CurrentXP", 300);
    Prefs().SetInt("PlayerLevel", 2);
    auto* bar = runtime->FindEntity("BattleExp")->GetComponent<ExpLevelVisualizer>();
    bar->Refresh();
    EXPECT_EQ(bar->ExpText->Text(), "50/180");
    EXPECT_EQ(bar->levelText->Text(), "Lvl 3");
    EXPECT_FLOAT_EQ(bar->xpSlider->MaxValue(), 180.0f);
    EXPECT_FLOAT_EQ(bar->xpSlider->Value(), 50.0f);

    xp->AddXP(140);  // 440: level 3, from 430 to 610
    EXPECT_EQ(bar->ExpText->Text(), "10/180") << "refreshed by the owner's events";
    EXPECT_EQ(bar->levelText->Text(), "Lvl 4");

    // A level that costs nothing (an edited table) still draws: the bar's span is 1, full.
    UseTable({100, 100});
    Prefs().SetInt("CurrentXP", 100);
    Prefs().SetInt("PlayerLevel", 1);
    bar->Refresh();
    EXPECT_EQ(bar->ExpText->Text(), "0/0");
    EXPECT_FLOAT_EQ(bar->xpSlider->MaxValue(), 1.0f);
    EXPECT_FLOAT_EQ(bar->xpSlider->Value(), 0.0f);
}

}  // namespace
}  // namespace game
