// The executable's side of --record and --replay: reading and checking a recording before the game
// starts, starting the recorder, playing a recording back headless or in a window, and the closing
// lines that a recorded session and its replay both print.
#pragma once

#include "app_options.h"
#include "engine/core/runtime.h"
#include "game/shell/session_recording.h"

#include <filesystem>
#include <optional>

namespace app {

// Exit codes of a replay that cannot be played.
constexpr int kBadRecording = 2;
constexpr int kOtherContent = 3;

// Reads options.replay, checks that it was made on this game's content, and takes over its seed and
// level. On a bad file or other content prints one line to stderr and returns the exit code.
std::optional<int> LoadReplay(AppOptions& options, std::optional<game::SessionRecording>& out);

// True when the data folder holds nothing yet (a session started there starts from a new profile).
bool IsFreshDataDir(const std::string& dataDir);

// A scratch data folder for a replay given no --data-dir, removed when it goes.
class ScratchDataDir {
public:
    explicit ScratchDataDir(AppOptions& options);
    ~ScratchDataDir();
    ScratchDataDir(const ScratchDataDir&) = delete;
    ScratchDataDir& operator=(const ScratchDataDir&) = delete;

private:
    std::filesystem::path path_;
};

// Starts writing options.record; false (with an error line) when the file cannot be written.
bool StartRecording(engine::Runtime& runtime, const AppOptions& options, bool windowed, bool freshProfile);

// Plays the recording: headless on fixed frames, or in a window on the same frames.
int RunReplay(engine::Runtime& runtime, const game::SessionRecording& recording, bool headless);

// In a window a shown ad is an overlay the player closes; headless it finishes at once.
void UseAdOverlays(engine::Runtime& runtime);

// Ends the recording, if one is written, and prints the session's closing lines: where it ended
// ("session end: frame 6401, screen Home, ...") and the state hash of a battle still open.
void EndSession(engine::Runtime& runtime);

}  // namespace app
