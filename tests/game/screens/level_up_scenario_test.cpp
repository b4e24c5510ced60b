// A player's way through the player level and the stat upgrades on the real screens, with touches on
// the drawn controls: a won battle, the level-up panel on the home screen, a stat bought on the
// UPGRADES panel, and the same profile after a restart, in its next battle.
#include "engine/input/input.h"
#include "engine/ui/ui_rect.h"
#include "game/battle/character_handler.h"
#include "game/battle/wave_manager.h"
#include "game/core/canvas_data.h"
#include "game/core/end_panels.h"
#include "game/core/game_manager.h"
#include "game/core/init.h"
#include "game/economy/coin_manager_global.h"
#include "game/economy/diamond_manager.h"
#include "game/screens/screens.h"
#include "game/shell/audio_manager.h"
#include "game/shell/home_screen_panels.h"
#include "tests/game/game_test_support.h"
#include "tests/game/home_popups.h"

namespace game {
namespace {

using testing::GameTest;

class LevelUpScenario : public GameTest {
protected:
    void StartOnProfile() {
        StartRuntime();
        Prefs().SetInt("NewPlayer", 1);
        ASSERT_TRUE(InstallGame(*runtime, GameOptions{testing::SourceData().string()}));
        ASSERT_TRUE(RunUntilScreen(screens::kHomeScreen));
        runtime->RunFrames(2);
        ads->SetReady(engine::AdType::Rewarded, true);
        // A restart with a level-up still owed shows it first; the packet comes after it.
        testing::SkipHomePacket(*runtime);
    }
    // A tap in the middle of the element, as the mouse or a finger makes it.
    void Tap(engine::Entity* e) { TapElement(e); }
    void Tap(const std::string& name) { Tap(runtime->FindEntity(name)); }
    engine::Entity* NavButton(const std::string& label) {
        engine::Entity* slot = runtime->FindEntity("Nav_" + label);
        return slot ? slot->FindChild("Button") : nullptr;
    }
    bool Active(const std::string& name) {
        engine::Entity* e = runtime->FindEntity(name);
        return e && e->ActiveInHierarchy();
    }
    std::string Text(const std::string& name) {
        engine::Entity* e = runtime->FindEntity(name);
        return e ? e->GetComponent<TextView>()->Text() : "(none)";
    }
    void WinTheBattle() {
        Tap("PlayButton");
        ASSERT_TRUE(RunUntilScreen(screens::kBattleScreen));
        runtime->Tick();
        GameManager* gm = GameManager::Instance();
        gm->waveManager->currentWaveIndex = gm->waveManager->GetTotalWaves();
        gm->OnWin();
        ASSERT_TRUE(RunUntil([&] { return IsShown(CanvasData::Instance()->winPanel.Get()); }, 120));
        Tap("Continue");
        ASSERT_TRUE(RunUntilScreen(screens::kHomeScreen));
        runtime->RunFrames(2);
    }
};

TEST_F(LevelUpScenario, AWonBattleLevelsUpPaysAndTheBoughtStatOutlivesARestart) {
    StartOnProfile();
    EXPECT_FALSE(Active("LevelUpPanel"));
    EXPECT_EQ(Text("BattleExpLevel"), "Lvl 1");
    EXPECT_EQ(Text("BattleExpText"), "0/140");
    EXPECT_FALSE(NavButton("UPGRADES")->GetComponent<ButtonView>()->interactable) << "opens at level 2";

    // Level 1 has 10 waves: a win is worth 5 x 3 x 1^1.1 x 10 x 11/10 = 165 experience, past the 140 of
    // the first level-up. Displayed level 1 -> 2 pays 50 x 2 = 100 coins and 5 diamonds.
    WinTheBattle();
    ASSERT_TRUE(Active("LevelUpPanel"));
    EXPECT_EQ(Text("PreviousLevel"), "1");
    EXPECT_EQ(Text("CurrentLevel"), "2");
    EXPECT_EQ(Text("RewardCoins"), "100");
    EXPECT_EQ(Text("RewardDiamonds"), "5");
    const int coins = CoinManagerGlobal::Coins();
    ASSERT_EQ(diamondManager::Diamond(), 0);

    // The ad doubles it: 200 coins and 10 diamonds.
    Tap("LevelUpDouble");
    runtime->RunFrames(3);
    EXPECT_FALSE(Active("LevelUpPanel"));
    testing::SkipHomePacket(*runtime);  // dealt once the level-up closed
    EXPECT_EQ(CoinManagerGlobal::Coins(), coins + 200);
    EXPECT_EQ(diamondManager::Diamond(), 10);
    EXPECT_EQ(Text("Diamonds"), "10");
    EXPECT_FALSE(Init::instance()->LevelUpDone);
    // Level 2 runs from 140 to 330: 25 of its 190.
    EXPECT_EQ(Text("BattleExpLevel"), "Lvl 2");
    EXPECT_EQ(Text("BattleExpText"), "25/190");

    // The first health upgrade costs 5 + 1 x 5 = 10 diamonds and adds 20 % of the base 300.
    Tap(NavButton("UPGRADES"));
    ASSERT_TRUE(Active("StatsPanel"));
    EXPECT_FALSE(Active("HomePanel"));
    EXPECT_EQ(Text("StatsExpLevel"), "Lvl 2");
    EXPECT_EQ(Text("StatHealthValue"), "300");
    EXPECT_EQ(Text("StatHealthPrice"), "10");
    const int sounds = AudioManager::Instance()->playedCount;
    Tap("StatHealthBuy");
    EXPECT_EQ(diamondManager::Diamond(), 0);
    EXPECT_EQ(Text("StatHealthValue"), "360");
    EXPECT_EQ(Text("StatHealthLevel"), "Lv 2");
    EXPECT_EQ(Text("StatHealthBonus"), "+60");
    EXPECT_EQ(Text("StatHealthPrice"), "15");
    EXPECT_EQ(AudioManager::Instance()->playedCount, sounds + 1);
    EXPECT_FALSE(runtime->FindEntity("StatArmorBuy")->GetComponent<ButtonView>()->interactable);

    // A new run of the program on the same profile folder.
    runtime.reset();
    StartOnProfile();
    EXPECT_FALSE(Active("LevelUpPanel")) << "paid before the restart";
    EXPECT_EQ(Prefs().GetInt("HealthLevel_0", 1), 2);
    EXPECT_FLOAT_EQ(Prefs().GetFloat("HealthUpgrade_0", 0.0f), 60.0f);
    EXPECT_EQ(Text("BattleExpLevel"), "Lvl 2");
    Tap(NavButton("UPGRADES"));
    EXPECT_EQ(Text("StatHealthValue"), "360");
    EXPECT_EQ(Text("StatHealthLevel"), "Lv 2");

    // The fighter of the next battle stands on it: 300 + 60, no skill health bought.
    Tap(NavButton("BATTLE"));
    Tap("PlayButton");
    ASSERT_TRUE(RunUntilScreen(screens::kBattleScreen));
    runtime->Tick();
    const UnifiedCharacterHandler* player = GameManager::Instance()->playerCH.Get();
    ASSERT_NE(player, nullptr);
    EXPECT_FLOAT_EQ(player->buffsAndParams.TotalHealth, 360.0f);
}

// Two levels gained in one battle: the panel names the jump and pays both levels' awards, even when
// the program ended before the player took them.
TEST_F(LevelUpScenario, AJumpOfTwoLevelsPaysBothAndWaitsOutARestart) {
    StartOnProfile();
    Prefs().SetInt("CurrentXP", 170);
    // 170 + 165 = 335 passes 140 and 330: stored level 2, displayed 1 -> 3, paying 50 x (2 + 3) = 250
    // coins and 2 x 5 = 10 diamonds.
    WinTheBattle();
    ASSERT_TRUE(Active("LevelUpPanel"));
    EXPECT_EQ(Text("PreviousLevel"), "1");
    EXPECT_EQ(Text("CurrentLevel"), "3");
    EXPECT_EQ(Text("RewardCoins"), "250");
    EXPECT_EQ(Text("RewardDiamonds"), "10");

    runtime.reset();
    StartOnProfile();
    ASSERT_TRUE(Active("LevelUpPanel")) << "still owed";
    EXPECT_EQ(Text("PreviousLevel"), "1");
    EXPECT_EQ(Text("CurrentLevel"), "3");
    EXPECT_EQ(Text("RewardCoins"), "250");
    const int coins = CoinManagerGlobal::Coins();
    Tap("NoThanks");
    EXPECT_EQ(CoinManagerGlobal::Coins(), coins + 250);
    EXPECT_EQ(diamondManager::Diamond(), 10);
    EXPECT_FALSE(Active("LevelUpPanel"));

    runtime.reset();
    StartOnProfile();
    EXPECT_FALSE(Active("LevelUpPanel")) << "paid once";
    EXPECT_EQ(CoinManagerGlobal::Coins(), coins + 250);
}

}  // namespace
}  // namespace game
