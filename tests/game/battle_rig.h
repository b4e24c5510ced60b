// Enters the real battle screen for a given level and profile, and reaches its parts.
#pragma once

#include "game/battle/character_handler.h"
#include "game/battle/wave_manager.h"
#include "game/core/canvas_data.h"
#include "game/core/end_panels.h"
#include "game/core/game_manager.h"
#include "game/core/init.h"
#include "game/monetisation/revive_panel.h"
#include "game/screens/screens.h"
#include "tests/game/game_test_support.h"

#include <functional>

namespace game::testing {

class BattleTest : public GameTest {
protected:
    // `profile` runs on the fresh store before the game starts. The battle's first frame has run.
    void EnterBattle(int level = 0, int unlocked = 0, const std::function<void()>& profile = {}) {
        StartRuntime();
        Prefs().SetInt("NewPlayer", 1);
        Prefs().SetInt("currentLevelSelected", level);
        Prefs().SetInt("LevelUnlocked", unlocked);
        if (profile) profile();
        ASSERT_TRUE(InstallGame(*runtime, GameOptions{SourceData().string()}));
        ASSERT_TRUE(RunUntilScreen(screens::kHomeScreen));
        Init::instance()->LoadGame();
        ASSERT_TRUE(RunUntilScreen(screens::kBattleScreen));
        runtime->Tick();
        gm = GameManager::Instance();
        ASSERT_NE(gm, nullptr);
        waves = gm->waveManager.Get();
        player = gm->playerCH.Get();
        canvas = CanvasData::Instance();
        // The ad service has answered its start-up by now; rewarded ads are there unless a test says not.
        ads->SetReady(engine::AdType::Rewarded, true);
        runtime->RunFrames(2);
    }

    // Begins the current wave as the player does; no enemy is placed, kills come from the test.
    void BeginWave() {
        waves->spawnEnemies = false;
        ASSERT_TRUE(waves->startWaveButton->Press());
    }
    void Kill(int count = 1) {
        for (int i = 0; i < count; ++i) gm->OnZombiesDied.Raise(nullptr);
    }
    // Game seconds, at the battle's current speed.
    void RunGameSeconds(float seconds) {
        const double until = runtime->GetTime().time + seconds;
        RunUntil([&] { return runtime->GetTime().time >= until - 1e-6; }, 100000);
    }
    bool Shown(const engine::Component* c) const { return IsShown(c); }

    GameManager* gm = nullptr;
    WaveManager* waves = nullptr;
    UnifiedCharacterHandler* player = nullptr;
    CanvasData* canvas = nullptr;
};

}  // namespace game::testing
