// The home screen after a lost battle: the coin offer doubles the battle's coins for an ad.
#include "game/core/init.h"
#include "game/monetisation/ads_manager.h"
#include "game/retention/mission_types.h"
#include "game/shell/home_screen_manager.h"
#include "tests/game/battle_rig.h"

namespace game {
namespace {

using testing::BattleTest;

// Each test loses a real battle, takes the fail panel's button home and then answers the coin
// offer waiting there. The loss itself has already paid its coins into the profile, so the tests
// tell that payment apart from what the offer adds.
class HomeScreenTest : public BattleTest {
protected:
    HomeScreenManager* LoseAndGoHome(int waveIndex) {
        EnterBattle();
        waves->currentWaveIndex = waveIndex;
        gm->OnFail();
        RunGameSeconds(1.1f);
        // EXPECT rather than ASSERT, because gtest's fatal checks need a function returning void
        // and this one returns the manager.
        EXPECT_TRUE(canvas->failPanel->button->Press());
        EXPECT_TRUE(RunUntilScreen(screens::kHomeScreen));
        runtime->Tick();
        return runtime->FindComponent<HomeScreenManager>();
    }
};

TEST_F(HomeScreenTest, TheCoinOfferOfALostBattlePaysTwiceItsCoins) {
    HomeScreenManager* home = LoseAndGoHome(4);  // 40 coins
    ASSERT_NE(home, nullptr);
    EXPECT_EQ(home->coinBurstsPlayed, 1);
    EXPECT_EQ(home->experienceBurstsPlayed, 1);
    EXPECT_FALSE(Init::instance()->PlayCoins) << "one-shot";
    ASSERT_TRUE(home->homeCoinOfferRoot->ActiveSelf());
    EXPECT_EQ(home->coinsFromLvlLabel->Text(), "+40");
    EXPECT_EQ(AdsManager::Instance()->pendingHomeCoinOfferBase, 0) << "taken by the home screen";
    ASSERT_TRUE(home->homeCoinOfferButton->Press());
    runtime->RunFrames(2);
    // The loss already paid 40; the offer adds 2 x 40 = 80 on top, so the total is 120.
    EXPECT_EQ(Prefs().GetInt("Coins", 0), 40 + 80);
    EXPECT_EQ(home->coinsText->Text(), "120");
    EXPECT_FALSE(home->homeCoinOfferRoot->ActiveSelf());
    EXPECT_EQ(MissionTypes::Instance()->Progress(MissionTypesEnum::WatchRewardedVideos), 1);
}

TEST_F(HomeScreenTest, CancellingTheCoinOfferDropsIt) {
    HomeScreenManager* home = LoseAndGoHome(4);
    ASSERT_TRUE(home->homeCoinCancelButton->Press());
    EXPECT_FALSE(home->homeCoinOfferRoot->ActiveSelf());
    EXPECT_EQ(home->pendingHomeCoinOffer, 0);
    // Cancelling gives up just the extra 80; the 40 paid for the loss stay.
    EXPECT_EQ(Prefs().GetInt("Coins", 0), 40);
}

}  // namespace
}  // namespace game
