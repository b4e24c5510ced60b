// The balances as the player reads them on the real screens: the drawn labels of the home bar and
// the battle bar, in the compact format, following every change of their balance.
#include "engine/ui/ui_text.h"
#include "game/economy/coin_manager_global.h"
#include "game/economy/coins_manager.h"
#include "game/economy/diamond_manager.h"
#include "game/shell/home_screen_manager.h"
#include "tests/game/battle_rig.h"

#include <string>

namespace game {
namespace {

using testing::BattleTest;

class BalanceLabels : public BattleTest {
protected:
    // What the frame draws for the named label.
    std::string Drawn(const std::string& name) {
        engine::Entity* e = runtime->FindEntity(name);
        if (!e || !e->ActiveInHierarchy()) return "<not shown>";
        const auto* text = e->GetComponent<engine::UiText>();
        return text ? text->text : "<no text>";
    }
    void OpenHome(const std::function<void()>& profile = {}) {
        StartRuntime();
        Prefs().SetInt("NewPlayer", 1);
        if (profile) profile();
        ASSERT_TRUE(InstallGame(*runtime, GameOptions{testing::SourceData().string()}));
        ASSERT_TRUE(RunUntilScreen(screens::kHomeScreen));
        runtime->Tick();
    }
};

TEST_F(BalanceLabels, TheBattleBarShowsTheBattleCoinsThroughKillsAndPurchases) {
    EnterBattle();
    const int start = gm->gamedata->defaultCoins;
    ASSERT_LT(start, 1000) << "the starting balance reads as a plain number";
    EXPECT_EQ(Drawn("BattleCoins"), std::to_string(start));

    // What an enemy's death pays, and what a gear card costs, go through the battle coins.
    CoinsManager* coins = CoinsManager::Instance();
    ASSERT_NE(coins, nullptr);
    coins->AddCoins(static_cast<float>(gm->gamedata->coinsPerKill));
    runtime->Tick();
    EXPECT_EQ(Drawn("BattleCoins"), std::to_string(start + gm->gamedata->coinsPerKill));

    ASSERT_TRUE(coins->RemoveCoins(static_cast<float>(start)));
    runtime->Tick();
    EXPECT_EQ(Drawn("BattleCoins"), std::to_string(gm->gamedata->coinsPerKill));
    EXPECT_FALSE(coins->RemoveCoins(static_cast<float>(gm->gamedata->coinsPerKill + 1)));

    coins->AddCoins(1250.0f - static_cast<float>(gm->gamedata->coinsPerKill));
    runtime->Tick();
    EXPECT_EQ(Drawn("BattleCoins"), "1.3K");  // 1,250 / 1,000 = 1.25, half away from zero
}

TEST_F(BalanceLabels, TheHomeBarShowsProfileCoinsAndDiamondsAndFollowsTheirChanges) {
    OpenHome([this] {
        Prefs().SetInt("Coins", 2'255'000);
        Prefs().SetInt("Diamonds", 999'999);
    });
    EXPECT_EQ(Drawn("Coins"), "2.26M");     // 2.255 -> 2.26
    EXPECT_EQ(Drawn("Diamonds"), "1000K");  // 999.999 -> 1000.0

    // A mission claim pays, an upgrade spends, a stat upgrade spends diamonds.
    CoinManagerGlobal::Instance()->AddCoins(-2'255'000 + 12);
    runtime->Tick();
    EXPECT_EQ(Drawn("Coins"), "12");
    ASSERT_FALSE(CoinManagerGlobal::Instance()->RemoveCoins(13));
    ASSERT_TRUE(diamondManager::Instance()->RemoveDiamonds(999'999 - 1'500));
    runtime->Tick();
    EXPECT_EQ(Drawn("Coins"), "12");
    EXPECT_EQ(Drawn("Diamonds"), "1.5K");
}

TEST_F(BalanceLabels, AfterABattleTheNewHomeBarIsTheOneThatFollows) {
    EnterBattle();
    // The session pays its end-of-battle coins into the profile; the home screen is built anew.
    waves->currentWaveIndex = waves->GetTotalWaves();
    gm->OnWin();
    RunGameSeconds(1.1f);
    ASSERT_TRUE(canvas->winPanel->Button->Press());
    ASSERT_TRUE(RunUntilScreen(screens::kHomeScreen));
    runtime->Tick();
    const int earned = CoinManagerGlobal::Coins();
    ASSERT_GT(earned, 0);
    ASSERT_LT(earned, 1000);
    EXPECT_EQ(Drawn("Coins"), std::to_string(earned));

    diamondManager::Instance()->AddDiamonds(10);
    CoinManagerGlobal::Instance()->AddCoins(1000 - earned);
    runtime->Tick();
    EXPECT_EQ(Drawn("Diamonds"), "10");
    EXPECT_EQ(Drawn("Coins"), "1K");
}

}  // namespace
}  // namespace game
