// The real game started headless on a fresh profile and run to the home screen, for the player level
// and stat upgrade parts, with the experience table a test may replace.
#pragma once

#include "game/core/init.h"
#include "game/progression/xp_manager.h"
#include "game/screens/screens.h"
#include "tests/game/game_test_support.h"

#include <vector>

namespace game::testing {

class ProgressionTest : public GameTest {
protected:
    void SetUp() override {
        GameTest::SetUp();
        StartRuntime();
        Prefs().SetInt("NewPlayer", 1);
        ASSERT_TRUE(InstallGame(*runtime, GameOptions{SourceData().string()}));
        ASSERT_TRUE(RunUntilScreen(screens::kHomeScreen));
        runtime->Tick();
        xp = XPManager::Instance();
        ASSERT_NE(xp, nullptr);
        ads->SetReady(engine::AdType::Rewarded, true);
    }
    // The table of the rules' worked examples, with the default step past it (60 x 3 = 180).
    void UseTable(std::vector<int> table) {
        xp->xpToNextLevel = std::move(table);
        xp->baseXPPerWave = 60;
        xp->wavesPerLevel = 3;
    }

    XPManager* xp = nullptr;
};

}  // namespace game::testing
