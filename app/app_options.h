// Command-line options of the cogstorm executable.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

namespace app {

struct AppOptions {
    bool headless = false;
    std::string dataDir;  // empty: the platform's data folder
    std::uint64_t seed = 1;
    int frames = -1;           // -1: until the window closes (headless: a few seconds)
    std::string screenshot;    // PNG written after `frames` frames
    bool autoplay = false;     // the game plays itself by pressing its own buttons
    int monkey = 0;            // random taps and drags to send (implies headless), 0: none
    std::optional<int> level;  // the level to play, from 1; none: the one the profile has selected

    std::string record;  // the session is written to this recording as it is played
    std::string replay;  // the recording to play back (its seed, level and touches)
};

// Parses argv; returns an exit code when the program should stop (help, bad flags).
std::optional<int> ParseOptions(int argc, char** argv, AppOptions& out);

// $XDG_DATA_HOME/cogstorm, else ~/.local/share/cogstorm.
std::string DefaultDataDir();

}  // namespace app
