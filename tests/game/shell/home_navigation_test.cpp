// The home screen's bottom navigation: one panel at a time, buttons locked below their player level.
#include "engine/core/runtime.h"
#include "game/core/profile_keys.h"
#include "game/shell/home_screen_panels.h"
#include "tests/game/game_test_support.h"

namespace game {
namespace {

class HomeNavigationTest : public testing::GameTest {
protected:
    // A row of three buttons with a panel each; the third unlocks at displayed level `thirdLevel`.
    void Build(int thirdLevel, bool thirdUnlocksOnFail = false) {
        StartRuntime();
        engine::Entity* root = runtime->CreateEntity("Nav");
        manager = root->AddComponent<ButtonSelectionManager>();
        for (int i = 0; i < 3; ++i) {
            engine::Entity* panelEntity = runtime->CreateEntity("Panel" + std::to_string(i));
            panels[i] = panelEntity->AddComponent<CountingPanel>();
            engine::Entity* slot = runtime->CreateEntity("Slot" + std::to_string(i));
            slot->SetParent(root);
            buttons[i] = slot->AddComponent<PanelButtons>();
            buttons[i]->Button = slot->AddComponent<ButtonView>("B");
            engine::Entity* lock = runtime->CreateEntity("Lock");
            lock->SetParent(slot);
            buttons[i]->lockSprite = lock;
            buttons[i]->Panel = panels[i];
            manager->panelButtons.emplace_back(buttons[i]);
        }
        buttons[2]->levelToUnlock = thirdLevel;
        buttons[2]->unlockOnFail = thirdUnlocksOnFail;
        runtime->Tick();
    }

    struct CountingPanel : HomeScreenPanels {
        int refreshes = 0;
        void RefreshPanel() override { ++refreshes; }
    };

    bool Shown(int i) const { return panels[i]->GetEntity().ActiveSelf(); }

    ButtonSelectionManager* manager = nullptr;
    PanelButtons* buttons[3] = {};
    CountingPanel* panels[3] = {};
};

TEST_F(HomeNavigationTest, TheFirstPanelOpensAndEachPressShowsExactlyOnePanel) {
    Build(0);
    EXPECT_TRUE(Shown(0));
    EXPECT_FALSE(Shown(1));
    EXPECT_FALSE(Shown(2));
    EXPECT_EQ(panels[0]->refreshes, 1);

    ASSERT_TRUE(buttons[1]->Button->Press());
    EXPECT_FALSE(Shown(0));
    EXPECT_TRUE(Shown(1));
    EXPECT_EQ(manager->activePanelButton.Get(), buttons[1]);

    // Pressing the active button again changes nothing and refreshes nothing.
    ASSERT_TRUE(buttons[1]->Button->Press());
    EXPECT_TRUE(Shown(1));
    EXPECT_EQ(panels[1]->refreshes, 1);
}

TEST_F(HomeNavigationTest, AButtonUnlocksAtItsDisplayedPlayerLevel) {
    // Stored player level 1 is shown as level 2: a button for level 3 is locked, one for 2 is not.
    struct Case {
        int levelToUnlock;
        int storedLevel;
        bool unlockOnFail;
        int levelFailed;
        bool locked;
    };
    const Case cases[] = {
        {3, 1, false, 0, true}, {2, 1, false, 0, false},
        {3, 1, true, 1, false},  // a lost battle opens it early, from displayed level 2 on
        {3, 0, true, 1, true},   // but never at displayed level 1
        {3, 1, true, 0, true},
    };
    for (const Case& c : cases) {
        Build(c.levelToUnlock, c.unlockOnFail);
        Prefs().SetInt(keys::PlayerLevel, c.storedLevel);
        Prefs().SetInt(keys::LevelFailedPref, c.levelFailed);
        manager->RefreshLocks();
        EXPECT_EQ(buttons[2]->locked, c.locked) << c.levelToUnlock << "/" << c.storedLevel;
        EXPECT_EQ(buttons[2]->lockSprite->ActiveSelf(), c.locked);
        EXPECT_EQ(buttons[2]->Button->Press(), !c.locked) << "a locked button takes no press";
        EXPECT_EQ(Shown(2), !c.locked);
    }
}

}  // namespace
}  // namespace game
