#include "app_options.h"

#include <CLI/CLI.hpp>

#include <cstdio>
#include <cstdlib>
#include <filesystem>

namespace app {

namespace {

CLI::App* AddSimulateCommand(CLI::App& cli, SimulateOptions& out) {
    CLI::App* sim = cli.add_subcommand(
        "simulate", "Play levels headless with the built-in player over many seeds and tabulate the results");
    // Ranges and counts are checked by the simulator itself, so that every refusal exits the same way.
    sim->add_option("--levels", out.levels, "Levels to play, A-B (from 1)")->required();
    sim->add_option("--runs", out.runs, "Battles per level, each with its own seed")->required();
    sim->add_option("--profile", out.profile,
                    "Upgrade profile (JSON) applied to every battle's fresh profile");
    sim->add_option("--jobs", out.jobs, "Battles at once (default: one per core)");
    sim->add_option("--chart", out.chart, "Write a PNG chart of win rate and wave reached per level");
    sim->add_option("--csv", out.csv, "Write the table as CSV");
    sim->add_option("--seed", out.seed, "Base seed; each run's seed is derived from it and the run number");
    return sim;
}

}  // namespace

std::optional<int> ParseOptions(int argc, char** argv, AppOptions& out) {
    CLI::App cli{"Cogstorm: build a machine of gears and hold off the waves."};
    cli.add_flag("--headless", out.headless, "Run without a window or sound device");
    cli.add_option("--data-dir", out.dataDir,
                   "Folder of the profile and analytics (default: " + DefaultDataDir() + ")");
    cli.add_option("--seed", out.seed, "Seed of every random generator");
    cli.add_option("--frames", out.frames, "Number of frames to run, then exit")
        ->check(CLI::NonNegativeNumber);
    cli.add_flag("--autoplay", out.autoplay,
                 "Let the game play itself; headless without --frames it plays one battle to its end");
    cli.add_option(
           "--monkey", out.monkey,
           "Send this many random taps and drags from the seed to whatever screen is up (runs headless)")
        ->check(CLI::NonNegativeNumber);
    // The upper bound is the number of authored levels, known once the content has loaded.
    cli.add_option("--level", out.level, "Level to play, from 1 (unlocked on the profile if it was not yet)");
    cli.add_option("--screenshot", out.screenshot, "Write the picture of the last frame to this PNG file");
    CLI::App* simulate = AddSimulateCommand(cli, out.simulate);
    cli.add_option("--record", out.record,
                   "Write the session (seed, level, every touch on its frame) to this file as it is played; "
                   "in a window, frames are a fixed 1/60 s");
    cli.add_option("--replay", out.replay,
                   "Play a recorded session back (on a fresh profile unless --data-dir is given) and print "
                   "its waves, summaries and state hashes");
    try {
        cli.parse(argc, argv);
    } catch (const CLI::ParseError& e) {
        const int code = cli.exit(e);
        // Balance scripts tell a refused simulate run by one exit code.
        return simulate->parsed() && code != 0 ? kSimulateBadInput : code;
    }
    out.simulate.requested = simulate->parsed();
    if (!out.replay.empty()) {
        // The recording brings its own seed, level and touches; nothing else may add to them.
        for (const char* flag :
             {"--autoplay", "--monkey", "--seed", "--level", "--record", "--frames", "--screenshot"}) {
            if (cli.count(flag) > 0) {
                std::fprintf(stderr, "cogstorm: --replay cannot be combined with %s\n", flag);
                return 2;
            }
        }
    }
    // A replay without --data-dir plays on a scratch profile of its own.
    if (out.dataDir.empty() && out.replay.empty()) out.dataDir = DefaultDataDir();
    // The touches and the frames between them are the monkey's own, not a window's.
    if (out.monkey > 0) out.headless = true;
    return std::nullopt;
}

std::string DefaultDataDir() {
    namespace fs = std::filesystem;
    if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && *xdg)
        return (fs::path(xdg) / "cogstorm").string();
    if (const char* home = std::getenv("HOME"); home && *home) {
        return (fs::path(home) / ".local" / "share" / "cogstorm").string();
    }
    return (fs::current_path() / "cogstorm-data").string();
}

}  // namespace app
