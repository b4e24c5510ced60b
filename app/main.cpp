// cogstorm: opens the profile, loads the game's content, builds the start-up screen and runs the game
// in a window, or headless with fixed 1/60 s frames.
#include "app_options.h"
#include "game/core/profile_keys.h"
#include "recorded_session.h"
#include "simulate.h"

#include "engine/core/log.h"
#include "engine/core/runtime.h"
#include "engine/host/profile_store.h"
#include "engine/platform/ad_overlay.h"
#include "engine/platform/window.h"
#include "engine/render/screenshot.h"
#include "engine/services/local_ad_service.h"
#include "engine/world/touch_monkey.h"
#include "game/content/game_content.h"
#include "game/core/game_services.h"
#include "game/core/init.h"
#include "game/core/save_manager.h"
#include "game/game.h"
#include "game/screens/screens.h"
#include "game/shell/auto_player.h"
#include "game/shell/battle_hash_watcher.h"
#include "game/shell/battle_report.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <optional>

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

// The level asked for on the command line becomes the profile's selected level, unlocked if it was not
// yet, so that any authored level can be played from a fresh profile; a run saved on another level is
// deleted, with a logged line. False when there is no such level.
bool SelectLevel(engine::Runtime& runtime, int level) {
    const game::Map* map = runtime.Get<game::GameContent>().FindAsset(game::GameContent::kMapAssetPath);
    const int count = map ? static_cast<int>(map->waveDatas.size()) : 0;
    if (level < 1 || level > count) {
        std::fprintf(stderr, "cogstorm: --level %d: no such level (the game has levels 1 to %d)\n", level,
                     count);
        return false;
    }
    const int index = level - 1;
    // The level asked for is the one started: a run saved on another level is not continued.
    game::SaveManager::DiscardRunOfOtherLevel(index);
    game::Init::SetCurrentLevelSelected(index);
    game::Init::SetLevelUnlocked(std::max(game::Init::LevelUnlocked(), index));
    // The start-up screen has already placed the map for the profile's old level.
    if (game::Init* init = game::Init::instance()) game::Init::SetCurrentMapId(init->DetermineMapId(index));
    return true;
}

// One battle played by the built-in player: the reporter has printed its waves and summary by the time
// this returns; the wall time, which differs from run to run, comes last on its own line.
int RunAutoplayBattle(engine::Runtime& runtime, const app::AppOptions& options,
                      game::BattleReporter& reporter) {
    using Clock = std::chrono::steady_clock;
    const Clock::time_point start = Clock::now();
    std::optional<Clock::time_point> ended;
    engine::Subscription endWatch = reporter.OnBattleEnded.Subscribe([&](const game::BattleSummary&) {
        if (!ended) ended = Clock::now();
    });
    const int frames = RunOneBattle(runtime);
    reporter.OnBattleEnded.Unsubscribe(endWatch);
    if (reporter.summaries.empty()) {
        std::printf("cogstorm: the battle did not end within %d frames\n", frames);
        PrintSummary(runtime, frames, options);
        return 1;
    }
    const double wall = std::chrono::duration<double>(ended.value_or(Clock::now()) - start).count();
    std::printf("%s\n", game::WallTimeLine(wall, reporter.summaries.front().seconds).c_str());
    return 0;
}

int RunHeadless(engine::Runtime& runtime, const app::AppOptions& options, game::BattleReporter* reporter) {
    if (options.monkey > 0) return RunMonkey(runtime, options);
    if (reporter && options.frames < 0 && options.screenshot.empty()) {
        return RunAutoplayBattle(runtime, options, *reporter);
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
    window.fixedStep = !options.record.empty();
    return engine::RunWindowLoop(runtime, window);
}

}  // namespace

int main(int argc, char** argv) {
    app::AppOptions options;
    if (auto exitCode = app::ParseOptions(argc, argv, options)) return *exitCode;
    if (options.simulate.requested) return app::RunSimulate(options);
    std::optional<game::SessionRecording> replay;
    if (!options.replay.empty()) {
        if (auto exitCode = app::LoadReplay(options, replay)) return *exitCode;
    }
    app::ScratchDataDir scratchProfile(options);
    const bool freshProfile = app::IsFreshDataDir(options.dataDir);

    const bool headless = options.headless || !engine::DisplayAvailable();
    if (!options.headless && headless) engine::Log::Warning("No display found: running headless");

    engine::Runtime runtime(engine::RuntimeConfig{headless, options.dataDir, options.seed});
    auto& profile = runtime.Get<engine::ProfileStore>();
    engine::Log::Info("Profile at {}", profile.Store().Path().string());

    if (!game::InstallGame(runtime)) return 1;
    if (options.level && !SelectLevel(runtime, *options.level)) return 2;
    game::BattleReporter* reporter = nullptr;
    // A recorded session and its replay print the same lines, whoever touched the screen.
    const bool recordedSession = replay || !options.record.empty();
    if (options.autoplay || recordedSession) {
        // On stdout, one line per cleared wave and a block per battle; with the hash line below, two runs
        // of one seed print the same lines.
        reporter = &game::InstallBattleReporter(runtime);
        reporter->OnWaveCleared.Subscribe([](const game::WaveReport& wave) {
            std::printf("%s\n", game::WaveLine(wave).c_str());
            std::fflush(stdout);
        });
        reporter->OnBattleEnded.Subscribe([](const game::BattleSummary& summary) {
            for (const std::string& line : game::SummaryLines(summary)) std::printf("%s\n", line.c_str());
            std::fflush(stdout);
        });
        auto printHash = [](const game::BattleStateHash& hash) {
            std::printf("%s\n", hash.Line().c_str());
            std::fflush(stdout);
        };
        // Installed after the reporter, so that a battle's last wave line comes before its hash line.
        if (options.autoplay) {
            game::InstallAutoPlayer(runtime).OnBattleHashed.Subscribe(printHash);
        } else {
            game::InstallBattleHashWatcher(runtime).OnBattleHashed.Subscribe(printHash);
        }
    }
    if (!options.record.empty() && !app::StartRecording(runtime, options, !headless, freshProfile)) return 1;

    const int code = replay     ? app::RunReplay(runtime, *replay, headless)
                     : headless ? RunHeadless(runtime, options, options.autoplay ? reporter : nullptr)
                                : RunWindowed(runtime, options);
    if (recordedSession) app::EndSession(runtime);
    profile.Store().Flush();
    return code;
}
