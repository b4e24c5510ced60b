// A whole headless battle of level 10 played by the built-in player, on a fresh profile, as a balance
// run plays it. Reports how many times faster than the game's own pace it runs: with the start-up (the
// runtime, the content, the painted sprites and the start-up screen) left out, and with it included.
// The goal for balance runs is at least 2,000 times the game's pace. Measured twice: as a new player and
// with the shipped full upgrade profile. The pace is given against the wall time and against this
// process's processor time, which a machine busy with other work does not stretch.
#include "engine/core/log.h"
#include "engine/core/runtime.h"
#include "game/content/content_dir.h"
#include "game/content/game_content.h"
#include "game/core/init.h"
#include "game/game.h"
#include "game/screens/screens.h"
#include "game/shell/auto_player.h"
#include "game/shell/battle_report.h"
#include "game/shell/upgrade_profile.h"

#include <benchmark/benchmark.h>

#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <ctime>
#include <filesystem>
#include <optional>
#include <string>

namespace {

using Clock = std::chrono::steady_clock;

constexpr int kLevel = 10;  // from 1
constexpr int kFrameLimit = 60 * 60 * 20;

// This process's processor time: on a machine shared with other work the wall time runs long, this does not.
double CpuSeconds() {
    timespec t{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) * 1e-9;
}

struct BattleTimes {
    double startupSeconds = 0.0;  // wall time up to the frame on which the battle screen opened
    double battleSeconds = 0.0;   // wall time from then to the battle's end
    double startupCpu = 0.0;      // the same in processor time
    double battleCpu = 0.0;
    double simulatedSeconds = 0.0;
    bool ended = false;
};

// `profile` names a shipped upgrade profile (data/profiles/); empty: a new player.
BattleTimes PlayLevel(std::uint64_t seed, const std::string& profile) {
    // Where simulate keeps its battles' profiles when nothing else is asked for.
    std::error_code ec;
    const std::filesystem::path base =
        std::filesystem::is_directory("/dev/shm", ec) ? "/dev/shm" : std::filesystem::temp_directory_path();
    const std::filesystem::path dir =
        base / ("cogstorm_level_bench_" + std::to_string(getpid()) + "_" + std::to_string(seed));
    std::filesystem::remove_all(dir);
    BattleTimes times;
    const Clock::time_point start = Clock::now();
    const double cpuStart = CpuSeconds();
    {
        engine::Runtime runtime(engine::RuntimeConfig{true, dir.string(), seed});
        if (!game::InstallGame(runtime)) return times;
        if (!profile.empty()) {
            std::string error;
            const auto upgrades =
                game::LoadUpgradeProfile(game::ResolveContentDir() / "profiles" / (profile + ".json"), error);
            const auto& content = runtime.Get<game::GameContent>();
            if (!upgrades || !game::ApplyUpgradeProfile(*upgrades, content.Fighters().player,
                                                        content.Weapons(), content.Perks(), error)) {
                return times;
            }
        }
        const game::Map* map = runtime.Get<game::GameContent>().FindAsset(game::GameContent::kMapAssetPath);
        const int count = map ? static_cast<int>(map->waveDatas.size()) : 0;
        const int index = std::min(kLevel, count) - 1;
        game::Init::SetCurrentLevelSelected(index);
        game::Init::SetLevelUnlocked(std::max(game::Init::LevelUnlocked(), index));
        if (game::Init* init = game::Init::instance())
            game::Init::SetCurrentMapId(init->DetermineMapId(index));
        game::BattleReporter& reporter = game::InstallBattleReporter(runtime);
        game::InstallAutoPlayer(runtime);
        std::optional<Clock::time_point> battleOpened;
        double cpuOpened = 0.0;
        for (int frame = 0; frame < kFrameLimit && reporter.summaries.empty(); ++frame) {
            runtime.Tick();
            if (!battleOpened && runtime.CurrentScreen() == game::screens::kBattleScreen) {
                battleOpened = Clock::now();
                cpuOpened = CpuSeconds();
            }
        }
        const Clock::time_point end = Clock::now();
        const double cpuEnd = CpuSeconds();
        if (battleOpened && !reporter.summaries.empty()) {
            times.ended = true;
            times.startupSeconds = std::chrono::duration<double>(*battleOpened - start).count();
            times.battleSeconds = std::chrono::duration<double>(end - *battleOpened).count();
            times.startupCpu = cpuOpened - cpuStart;
            times.battleCpu = cpuEnd - cpuOpened;
            times.simulatedSeconds = reporter.summaries.front().seconds;
        }
    }
    std::filesystem::remove_all(dir);
    return times;
}

void Level10Battle(benchmark::State& state, const std::string& profile) {
    engine::Log::SetConsoleEnabled(false);
    double startup = 0.0, battle = 0.0, simulated = 0.0, startupCpu = 0.0, battleCpu = 0.0;
    std::uint64_t seed = 1;
    for (auto _ : state) {
        const BattleTimes times = PlayLevel(seed++, profile);
        if (!times.ended) {
            state.SkipWithError("the battle did not end");
            break;
        }
        startup += times.startupSeconds;
        battle += times.battleSeconds;
        simulated += times.simulatedSeconds;
        startupCpu += times.startupCpu;
        battleCpu += times.battleCpu;
        state.SetIterationTime(times.startupSeconds + times.battleSeconds);
    }
    engine::Log::SetConsoleEnabled(true);
    if (battle <= 0.0) return;
    const double runs = static_cast<double>(state.iterations());
    state.counters["game_s"] = simulated / runs;
    state.counters["startup_s"] = startup / runs;
    state.counters["battle_wall_s"] = battle / runs;
    state.counters["pace_battle"] = simulated / battle;                    // start-up left out
    state.counters["pace_with_startup"] = simulated / (battle + startup);  // start-up included
    if (battleCpu > 0.0) {
        state.counters["pace_battle_cpu"] = simulated / battleCpu;
        state.counters["pace_with_startup_cpu"] = simulated / (battleCpu + startupCpu);
    }
}
// A new player and a fully upgraded one fight different battles: fewer or more waves, weaker or
// stronger shots.
BENCHMARK_CAPTURE(Level10Battle, new_player, std::string())
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(3);
BENCHMARK_CAPTURE(Level10Battle, full_profile, std::string("full"))
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(3);

}  // namespace

BENCHMARK_MAIN();
