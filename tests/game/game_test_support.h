// Shared test fixture: a fresh runtime per test on its own data folder, with scripted ads and
// recording analytics and haptics, and helpers to run the real screens headless.
#pragma once

#include "engine/core/log.h"
#include "engine/core/runtime.h"
#include "engine/host/profile_store.h"
#include "engine/input/input.h"
#include "engine/services/scripted_ad_service.h"
#include "engine/ui/ui_rect.h"
#include "game/content/game_content.h"
#include "game/core/game_services.h"
#include "game/game.h"
#include "tests/engine/store/temp_dir.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <atomic>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>

namespace game::testing {

inline std::filesystem::path SourceData() {
    const char* env = std::getenv("COG_SOURCE_DIR");
    return std::filesystem::path(env && *env ? env : COG_SOURCE_DIR) / "data";
}

using engine::testing::TempDir;

class GameTest : public ::testing::Test {
protected:
    void SetUp() override { engine::Log::SetConsoleEnabled(false); }
    void TearDown() override {
        runtime.reset();
        engine::Log::SetConsoleEnabled(true);
    }

    // A fresh runtime on this test's data folder, with scripted services; the game is not installed.
    engine::Runtime& StartRuntime(std::uint64_t seed = 7) {
        runtime.reset();
        runtime =
            std::make_unique<engine::Runtime>(engine::RuntimeConfig{true, dataDir.Path().string(), seed});
        auto& services = runtime->Get<GameServices>();
        auto scripted = std::make_unique<engine::ScriptedAdService>(runtime->Queue());
        ads = scripted.get();
        services.SetAds(std::move(scripted));
        auto recording = std::make_unique<engine::RecordingAnalytics>();
        analytics = recording.get();
        services.SetAnalytics(std::move(recording));
        auto haptic = std::make_unique<engine::RecordingHaptics>();
        haptics = haptic.get();
        services.SetHaptics(std::move(haptic));
        services.Settings().Set(engine::Settings::AdAppKeyName, "test-app-key");
        return *runtime;
    }

    // The real content and screens; the start-up screen is built, no frame has run.
    void StartGame() {
        StartRuntime();
        ASSERT_TRUE(InstallGame(*runtime, GameOptions{SourceData().string()}));
    }

    engine::KeyValueStore& Prefs() { return runtime->Get<engine::ProfileStore>().Store(); }

    // A tap in the middle of the element, as the mouse or a finger makes it: down on one frame, up on
    // the next. Fails the test when the element is missing or hidden.
    void TapElement(engine::Entity* e, const std::string& what = {}) {
        ASSERT_NE(e, nullptr) << what;
        ASSERT_TRUE(e->ActiveInHierarchy()) << (what.empty() ? e->Name() : what);
        const glm::vec2 at = e->GetComponent<engine::UiRect>()->ScreenCenter();
        auto& input = runtime->Get<engine::Input>();
        input.Inject({engine::PointerPhase::Down, at, 0});
        runtime->Tick();
        input.Inject({engine::PointerPhase::Up, at, 0});
        runtime->Tick();
    }
    void TapElement(const std::string& name) { TapElement(runtime->FindEntity(name), name); }

    // Runs frames until `done` holds; false when it did not within `maxFrames`.
    bool RunUntil(const std::function<bool()>& done, int maxFrames = 2000) {
        for (int i = 0; i < maxFrames; ++i) {
            if (done()) return true;
            runtime->Tick();
        }
        return done();
    }
    bool RunUntilScreen(int screen, int maxFrames = 200) {
        return RunUntil([&] { return runtime->CurrentScreen() == screen && !runtime->ScreenChangePending(); },
                        maxFrames);
    }

    TempDir dataDir;
    std::unique_ptr<engine::Runtime> runtime;
    engine::ScriptedAdService* ads = nullptr;
    engine::RecordingAnalytics* analytics = nullptr;
    engine::RecordingHaptics* haptics = nullptr;
};

}  // namespace game::testing
