// The skill tree as a player meets it on the real home screen, headless: the SKILLS button, the tree's
// nodes, a purchase by a tap, and the bought node still bought when the game starts again.
#include "engine/input/input.h"
#include "engine/input/touch_script.h"
#include "engine/render/render_system.h"
#include "engine/render/screenshot.h"
#include "engine/ui/ui_rect.h"
#include "engine/ui/ui_scroll_view.h"
#include "game/battle/wave_manager.h"
#include "game/core/game_manager.h"
#include "game/core/init.h"
#include "game/economy/coin_manager_global.h"
#include "game/progression/skill_manager.h"
#include "game/progression/ui_skill_panel_manager.h"
#include "game/screens/screens.h"
#include "game/shell/home_screen_manager.h"
#include "tests/game/game_test_support.h"
#include "tests/game/home_popups.h"
#include "tests/game/picture_support.h"

#include <cstdlib>
#include <set>

namespace game {
namespace {

using testing::GameTest;

// Flat indices of the shipped tree (data/skill_tree.json): the root (Attack +2, 60 coins, level 1),
// the first node of the attack column (Attack +2, 100 coins, level 2), of the unlock column (Darts,
// 120 coins, level 3) and of the health column (Health +20, 100 coins, level 2).
constexpr int kRoot = 0;
constexpr int kFirstAttack = 1;
constexpr int kSecondAttack = 2;  // level 3
constexpr int kDarts = 11;
constexpr int kFirstHealth = 22;

class SkillTreeScenario : public GameTest {
protected:
    // A returning player at displayed level `level` with `coins`, on the home screen.
    void StartHome(int coins, int level) {
        StartRuntime();
        Prefs().SetInt("NewPlayer", 1);
        Prefs().SetInt("Coins", coins);
        Prefs().SetInt("PlayerLevel", level - 1);
        ASSERT_TRUE(InstallGame(*runtime, GameOptions{testing::SourceData().string()}));
        ASSERT_TRUE(RunUntilScreen(screens::kHomeScreen));
        runtime->RunFrames(2);
        testing::SkipHomePacket(*runtime);
    }
    void Restart() {
        runtime.reset();
        StartRuntime();
        ASSERT_TRUE(InstallGame(*runtime, GameOptions{testing::SourceData().string()}));
        ASSERT_TRUE(RunUntilScreen(screens::kHomeScreen));
        runtime->RunFrames(2);
        testing::SkipHomePacket(*runtime);
    }
    void TapAt(glm::vec2 at) {
        auto& input = runtime->Get<engine::Input>();
        input.Inject({engine::PointerPhase::Down, at, 0});
        runtime->Tick();
        input.Inject({engine::PointerPhase::Up, at, 0});
        runtime->Tick();
    }
    void Tap(engine::Entity* e) {
        ASSERT_NE(e, nullptr);
        ASSERT_TRUE(e->ActiveInHierarchy()) << e->Name();
        TapAt(e->GetComponent<engine::UiRect>()->ScreenCenter());
    }
    void OpenSkills() {
        Tap(&NavButton()->GetEntity());
        ASSERT_NE(Panel(), nullptr);
        ASSERT_TRUE(IsShown(Panel()));
    }
    ButtonView* NavButton() {
        engine::Entity* slot = runtime->FindEntity("Nav_SKILLS");
        return slot ? slot->GetComponentInChildren<ButtonView>() : nullptr;
    }
    PanelButtons* NavPanelButton() {
        engine::Entity* slot = runtime->FindEntity("Nav_SKILLS");
        return slot ? slot->GetComponent<PanelButtons>() : nullptr;
    }
    UISkillPanelManager* Panel() { return runtime->FindComponent<UISkillPanelManager>(true); }
    UISkillData* View(int flatIndex) {
        for (const auto& ref : Panel()->allSkillsData)
            if (ref && ref->skillIndex == flatIndex) return ref.Get();
        return nullptr;
    }
    // Scrolls the tree so that the node is in the middle of the viewport, then taps its holder.
    void TapNode(int flatIndex) {
        UISkillData* view = View(flatIndex);
        ASSERT_NE(view, nullptr);
        engine::UiScrollView* scroll = Panel()->scrollRect.Get();
        const auto* content = Panel()->skillDataParent->GetComponent<engine::UiRect>();
        const auto* rect = view->GetEntity().GetComponent<engine::UiRect>();
        const float scrollable = content->Size().y - scroll->Viewport()->Size().y;
        if (scrollable > 0) {
            const float y = rect->anchoredPosition.y + rect->Size().y * 0.5f;
            scroll->SetVerticalNormalizedPosition(
                std::clamp((y - scroll->Viewport()->Size().y * 0.5f) / scrollable, 0.0f, 1.0f));
        }
        runtime->Tick();
        Tap(&view->purchaseSkillButton->GetEntity());
    }
    std::string PicturePath(const std::string& name) { return testing::PicturePath(dataDir.Path(), name); }
    std::size_t Colours() { return testing::DistinctColours(*runtime); }
};

TEST_F(SkillTreeScenario, ANodeBoughtWithATapStaysBoughtAfterARestart) {
    StartHome(500, 2);
    OpenSkills();
    UISkillPanelManager* panel = Panel();
    // 32 nodes: the root and three columns of 10, 11 and 10.
    ASSERT_EQ(panel->allSkillsData.size(), 32u);
    // The top panel: the fighter's base 10 attack, 0 armour, 300 health, no skill yet.
    EXPECT_EQ(panel->attackValaueTxt->Text(), "10");
    EXPECT_EQ(panel->armorValaueTxt->Text(), "0");
    EXPECT_EQ(panel->healthValaueTxt->Text(), "300");
    // Only the root can be bought: its children wait for it, even those within the level.
    UISkillData* root = View(kRoot);
    EXPECT_TRUE(root->Price->GetEntity().ActiveInHierarchy());
    EXPECT_EQ(root->Price->Text(), "60");
    EXPECT_TRUE(root->notificationIcon->ActiveSelf()) << "500 coins pay for it";
    UISkillData* firstAttack = View(kFirstAttack);
    EXPECT_TRUE(firstAttack->Locked->ActiveSelf());
    EXPECT_EQ(firstAttack->iconMaterial, engine::Material::Greyscale);
    EXPECT_EQ(firstAttack->LevellShower->Text(), "Lvl 2");
    EXPECT_FALSE(firstAttack->purchaseSkillButton->interactable);
    EXPECT_TRUE(NavPanelButton()->notificationIcon->ActiveSelf());

    TapNode(kRoot);
    EXPECT_EQ(Prefs().GetInt("Coins", 0), 500 - 60);
    EXPECT_EQ(Prefs().GetString("PurchasedSkillIndices", ""), "0");
    EXPECT_EQ(Prefs().GetInt("PREFSATTACK", 0), 2);
    EXPECT_EQ(panel->attackValaueTxt->Text(), "12") << "10 base + 2";
    EXPECT_TRUE(root->collectedSkillImage->ActiveSelf());
    EXPECT_FALSE(root->Price->GetEntity().ActiveInHierarchy());
    // The children are open now, as far as the level allows: level 2 opens the attack and health
    // columns' first nodes, Darts waits for level 3.
    EXPECT_FALSE(firstAttack->Locked->ActiveSelf());
    EXPECT_TRUE(firstAttack->notificationIcon->ActiveSelf());
    EXPECT_FALSE(View(kFirstHealth)->Locked->ActiveSelf());
    EXPECT_TRUE(View(kDarts)->Locked->ActiveSelf());
    EXPECT_EQ(View(kDarts)->LevellShower->Text(), "Lvl 3");
    EXPECT_TRUE(View(kSecondAttack)->Locked->ActiveSelf()) << "its parent is not bought";

    TapNode(kFirstHealth);
    EXPECT_EQ(Prefs().GetInt("Coins", 0), 500 - 60 - 100);
    EXPECT_EQ(panel->healthValaueTxt->Text(), "320");
    ASSERT_TRUE(engine::RunFramesAndSaveScreenshot(*runtime, 3, PicturePath("home_skill_tree")));

    Restart();
    EXPECT_EQ(Prefs().GetString("PurchasedSkillIndices", ""), "0,22");
    EXPECT_EQ(Prefs().GetInt("Coins", 0), 340);
    OpenSkills();
    EXPECT_TRUE(View(kRoot)->isPurchased);
    EXPECT_TRUE(View(kRoot)->collectedSkillImage->ActiveSelf());
    EXPECT_TRUE(View(kFirstHealth)->isPurchased);
    EXPECT_FALSE(View(kFirstAttack)->isPurchased);
    // Bought again by a second tap: nothing changes.
    TapNode(kRoot);
    EXPECT_EQ(Prefs().GetInt("Coins", 0), 340);
    EXPECT_EQ(Prefs().GetInt("PREFSATTACK", 0), 2);
}

// Node views are 320 tall with the holder's middle 220 above their bottom; a connector is 400 long, at
// 50 degrees to the side columns. The root sits on the content's bottom.
TEST_F(SkillTreeScenario, TheTreeFitsItsContentAndOpensAtTheFirstNodeToBuy) {
    StartHome(5000, 13);
    Prefs().SetString("PurchasedSkillIndices", "0,1,2");
    SkillManager::Instance()->Rebuild();
    OpenSkills();
    UISkillPanelManager* panel = Panel();
    const auto* content = panel->skillDataParent->GetComponent<engine::UiRect>();
    // Highest: the unlock column's 11th node, its holder's middle 220 + 11 x 400 = 4620 up, its top
    // 100 above that; lowest: the root's bottom at 0; plus the 30 margin.
    EXPECT_NEAR(content->Size().y, 4720.0f + 30.0f, 0.01f);
    EXPECT_FLOAT_EQ(content->Size().x, 1600.0f);
    const auto* third = View(3)->GetEntity().GetComponent<engine::UiRect>();
    // Node 3, third of the attack column: 220 + 400 cos 50 + 2 x 400 = 1277.115 for its holder,
    // so its view's middle is at 1277.115 - 220 + 160 = 1217.115, and 400 sin 50 = 306.418 to the left.
    EXPECT_NEAR(third->anchoredPosition.x, -306.418f, 0.01f);
    EXPECT_NEAR(third->anchoredPosition.y + 160.0f, 1217.115f, 0.01f);
    // The first node to buy is node 3: (1217.115 - 1430 / 2) / (4750 - 1430) = 0.15124.
    EXPECT_NEAR(panel->scrollRect->VerticalNormalizedPosition(), 0.15124f, 1e-4f);
}

// A finger that starts on a node and moves is a scroll, not a purchase.
TEST_F(SkillTreeScenario, ADragThatStartsOnANodeScrollsTheTreeAndBuysNothing) {
    StartHome(500, 2);
    OpenSkills();
    engine::UiScrollView* scroll = Panel()->scrollRect.Get();
    ASSERT_FLOAT_EQ(scroll->VerticalNormalizedPosition(), 0.0f)
        << "the root, the node to buy, is at the bottom";
    const glm::vec2 from =
        View(kRoot)->purchaseSkillButton->GetEntity().GetComponent<engine::UiRect>()->ScreenCenter();
    // The finger moves down the screen: the tree follows it and shows what lies higher up.
    engine::Drag(*runtime, from, from + glm::vec2(0.0f, 300.0f), 10);
    runtime->RunFrames(30);
    EXPECT_GT(scroll->VerticalNormalizedPosition(), 0.0f);
    EXPECT_EQ(Prefs().GetInt("Coins", 0), 500);
    EXPECT_FALSE(View(kRoot)->isPurchased);
}

TEST_F(SkillTreeScenario, TooFewCoinsBuzzAndBuyNothing) {
    StartHome(59, 2);  // the root costs 60
    EXPECT_FALSE(NavPanelButton()->notificationIcon->ActiveSelf()) << "nothing is affordable";
    int opened = 0;
    Panel()->OnSkillPanelOpened.Subscribe([&] { ++opened; });
    OpenSkills();
    EXPECT_EQ(opened, 1);
    UISkillData* root = View(kRoot);
    EXPECT_FALSE(root->notificationIcon->ActiveSelf());
    TapNode(kRoot);
    EXPECT_EQ(root->lastAnimTrigger, "Buzz");
    EXPECT_EQ(Prefs().GetInt("Coins", 0), 59);
    EXPECT_EQ(Prefs().GetString("PurchasedSkillIndices", ""), "");
    EXPECT_FALSE(root->isPurchased);
    // One coin more, from anywhere, lights the button and the node at once.
    CoinManagerGlobal::Instance()->AddCoins(1);
    runtime->Tick();
    EXPECT_TRUE(NavPanelButton()->notificationIcon->ActiveSelf());
    EXPECT_TRUE(root->notificationIcon->ActiveSelf());
}

TEST_F(SkillTreeScenario, TheSkillsButtonIsLockedOnTheFirstLevel) {
    StartHome(500, 1);
    ASSERT_NE(NavPanelButton(), nullptr);
    EXPECT_TRUE(NavPanelButton()->locked);
    EXPECT_FALSE(NavButton()->interactable);
    EXPECT_FALSE(NavPanelButton()->notificationIcon->ActiveSelf()) << "no notification on a locked button";
}

// The bought values reach the fighter of the next battle: health and armour at set-up, the attack as the
// boost of the perks that scale with it.
TEST_F(SkillTreeScenario, BoughtSkillsReachTheNextBattlesFighter) {
    StartHome(1000, 3);
    OpenSkills();
    TapNode(kRoot);             // attack +2
    TapNode(kFirstHealth);      // health +20
    TapNode(kFirstHealth + 1);  // armour +1 (level 3)
    ASSERT_EQ(Prefs().GetInt("Coins", 0), 1000 - 60 - 100 - 130);
    ASSERT_EQ(Prefs().GetInt("PREFSARMOR", 0), 1);

    Init::instance()->LoadGame();
    ASSERT_TRUE(RunUntilScreen(screens::kBattleScreen));
    runtime->Tick();
    GameManager* gm = GameManager::Instance();
    ASSERT_NE(gm, nullptr);
    ASSERT_TRUE(gm->playerCH);
    const BuffsAndParams& stats = gm->playerCH->buffsAndParams;
    EXPECT_FLOAT_EQ(stats.TotalHealth, 300.0f + 20.0f);
    EXPECT_FLOAT_EQ(stats.Armour, 0.0f + 1.0f);
}

}  // namespace
}  // namespace game
