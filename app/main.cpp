// cogstorm: opens the profile, loads the game's content, builds the start-up screen and runs the game
// in a window, or headless with fixed 1/60 s frames.
#include "app_options.h"
#include "game/core/profile_keys.h"

#include "engine/core/log.h"
#include "engine/core/runtime.h"
#include "engine/host/profile_store.h"
#include "engine/platform/ad_overlay.h"
#include "engine/platform/window.h"
#include "engine/render/screenshot.h"
#include "engine/services/local_ad_service.h"
#include "engine/world/touch_monkey.h"
#include "game/core/game_services.h"
#include "game/game.h"
#include "game/screens/screens.h"
#include "game/shell/auto_player.h"

#include <cstdio>

namespace {

constexpr int kDefaultHeadlessFrames = 240;        // four seconds of game
constexpr int kAutoplayFrameLimit = 60 * 60 * 20;  // twenty minutes of frames for one battle

// Plays until the first battle has ended and the home screen is back; returns the frames run.
int RunOneBattle(engine::Runtime& runtime) {
    bool fought = false;
    int frames = 0;
    while (frames < kAutoplayFrameLimit && !runtime.QuitRequested()) {
        runtime.Tick();
        ++frames;
        if (runtime.CurrentScreen() == game::screens::kBattleScreen) fought = true;
        if (fought && runtime.CurrentScreen() == game::screens::kHomeScreen && !runtime.ScreenChangePending())
            break;
    }
    return frames;
}

void PrintSummary(engine::Runtime& runtime, int frames, const app::AppOptions& options) {
    auto& prefs = engine::Prefs();
    std::printf(
        "cogstorm headless: %d frames, %.2f s of game time, seed %llu\n"
        "  screen %d (%s), %zu objects\n"
        "  profile %s: next level %d (%d unlocked), %d coins, %d diamonds\n",
        frames, runtime.GetTime().time, static_cast<unsigned long long>(options.seed),
        runtime.CurrentScreen(), runtime.ScreenName(runtime.CurrentScreen()).c_str(),
        runtime.Entities().size(), prefs.Path().string().c_str(),
        prefs.GetInt(game::keys::CurrentLevelSelected, 0) + 1, prefs.GetInt(game::keys::LevelUnlocked, 0) + 1,
        prefs.GetInt(game::keys::Coins, 0), prefs.GetInt(game::keys::Diamonds, 0));
}

// Random touches from the seed, then the usual summary and one line of what the touches did.
int RunMonkey(engine::Runtime& runtime, const app::AppOptions& options) {
    engine::TouchMonkey monkey(options.seed);
    monkey.Run(runtime, options.monkey);
    const engine::TouchMonkey::Stats& stats = monkey.GetStats();
    PrintSummary(runtime, stats.frames, options);
    std::printf("  monkey: %d touches (%d taps, %d drags), %d screen loads:", stats.touches, stats.taps,
                stats.drags, stats.screensLoaded);
    for (const auto& [screen, loads] : stats.loadsByScreen)
        std::printf(" %s %d", runtime.ScreenName(screen).c_str(), loads);
    std::printf("\n");
    return 0;
}

int RunHeadless(engine::Runtime& runtime, const app::AppOptions& options) {
    if (options.monkey > 0) return RunMonkey(runtime, options);
    if (options.autoplay && options.frames < 0 && options.screenshot.empty()) {
        const int frames = RunOneBattle(runtime);
        PrintSummary(runtime, frames, options);
        return 0;
    }
    const int frames = options.frames >= 0 ? options.frames : kDefaultHeadlessFrames;
    if (!options.screenshot.empty()) {
        if (!engine::RunFramesAndSaveScreenshot(runtime, frames, options.screenshot)) return 2;
    } else {
        runtime.RunFrames(frames);
    }
    PrintSummary(runtime, frames, options);
    return 0;
}

int RunWindowed(engine::Runtime& runtime, const app::AppOptions& options) {
    // In a window a shown ad is an overlay the player closes; headless it finishes at once.
    if (auto* local = dynamic_cast<engine::LocalAdService*>(&game::GameServices::Current().Ads())) {
        local->SetPresenter(engine::AdOverlay::Presenter(runtime));
    }
    engine::WindowOptions window;
    window.screenshotPath = options.screenshot;
    window.frames = options.frames > 0 ? options.frames : (options.screenshot.empty() ? 0 : 60);
    return engine::RunWindowLoop(runtime, window);
}

}  // namespace

int main(int argc, char** argv) {
    app::AppOptions options;
    if (auto exitCode = app::ParseOptions(argc, argv, options)) return *exitCode;

    const bool headless = options.headless || !engine::DisplayAvailable();
    if (!options.headless && headless) engine::Log::Warning("No display found: running headless");

    engine::Runtime runtime(engine::RuntimeConfig{headless, options.dataDir, options.seed});
    auto& profile = runtime.Get<engine::ProfileStore>();
    engine::Log::Info("Profile at {}", profile.Store().Path().string());

    if (!game::InstallGame(runtime)) return 1;
    if (options.autoplay) {
        // On stdout, one line per battle: two runs of one seed print the same lines.
        game::InstallAutoPlayer(runtime).OnBattleHashed.Subscribe([](const game::BattleStateHash& hash) {
            std::printf("%s\n", hash.Line().c_str());
            std::fflush(stdout);
        });
    }

    const int code = headless ? RunHeadless(runtime, options) : RunWindowed(runtime, options);
    profile.Store().Flush();
    return code;
}
