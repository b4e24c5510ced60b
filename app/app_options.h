// Command-line options of the cogstorm executable.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

namespace app {

// `cogstorm simulate`: many headless battles of the built-in player, for balancing the campaign.
struct SimulateOptions {
    bool requested = false;
    std::string levels;   // "A-B" or "A", from 1
    int runs = 0;         // battles per level
    std::string profile;  // upgrade profile JSON; empty: a fresh player
    int jobs = 0;         // battles at once; 0: one per core
    std::string chart;    // PNG of win rate and wave reached per level
    std::string csv;      // the table as CSV
    std::uint64_t seed = 1;
};

struct AppOptions {
    bool headless = false;
    std::string dataDir;  // empty: the platform's data folder
    std::uint64_t seed = 1;
    int frames = -1;           // -1: until the window closes (headless: a few seconds)
    std::string screenshot;    // PNG written after `frames` frames
    bool autoplay = false;     // the game plays itself by pressing its own buttons
    int monkey = 0;            // random taps and drags to send (implies headless), 0: none
    std::optional<int> level;  // the level to play, from 1; none: the one the profile has selected
    SimulateOptions simulate;

    std::string record;  // the session is written to this recording as it is played
    std::string replay;  // the recording to play back (its seed, level and touches)
};

// The exit code of a simulate run refused for its input (flags, ranges, the upgrade profile).
inline constexpr int kSimulateBadInput = 2;

// Parses argv; returns an exit code when the program should stop (help, bad flags).
std::optional<int> ParseOptions(int argc, char** argv, AppOptions& out);

// $XDG_DATA_HOME/cogstorm, else ~/.local/share/cogstorm.
std::string DefaultDataDir();

}  // namespace app
