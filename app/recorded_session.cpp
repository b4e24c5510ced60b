/*
 * Records a play session's touches to a file and plays such a file back so that it runs as it did
 * before. For a replay, the recording is checked and its seed and level are put into the options
 * before the runtime exists, because the runtime takes its seed when it is built. A replay without
 * a data folder gets the name of a temporary one in the same early step. Once the game is
 * installed, either the recorder is started or the replayer drives the frames, and both kinds of
 * session end in the same closing lines, so their outputs can be compared.
 */
#include "recorded_session.h"

#include "engine/core/log.h"
#include "engine/host/profile_store.h"
#include "engine/platform/ad_overlay.h"
#include "engine/platform/window.h"
#include "engine/services/local_ad_service.h"
#include "game/content/content_dir.h"
#include "game/core/battle_state_hash.h"
#include "game/core/game_services.h"
#include "game/core/profile_keys.h"
#include "game/shell/touch_recorder.h"
#include "game/shell/touch_replayer.h"

#include <unistd.h>
#include <chrono>
#include <cstdio>
#include <fstream>
#include <system_error>

namespace app {

std::optional<int> LoadReplay(AppOptions& options, std::optional<game::SessionRecording>& out) {
    std::ifstream in(options.replay, std::ios::binary);
    if (!in) {
        std::fprintf(stderr, "cogstorm: --replay %s: cannot read the file\n", options.replay.c_str());
        return kBadRecording;
    }
    std::string error;
    out = game::ParseRecording(in, options.replay, error);
    if (!out) {
        std::fprintf(stderr, "cogstorm: --replay %s\n", error.c_str());
        return kBadRecording;
    }
    // Content is compared by hash because the same touches on changed content would lead to a
    // different battle; a mismatch has its own exit code, so scripts can tell it from an
    // unreadable file.
    const std::string content = game::ContentHash(game::ResolveContentDir());
    if (out->contentHash != content) {
        std::fprintf(stderr,
                     "cogstorm: --replay %s: recording made against other content (content %s, this game's "
                     "is %s): re-record with scripts/rerecord\n",
                     options.replay.c_str(), out->contentHash.c_str(), content.c_str());
        return kOtherContent;
    }
    // A used profile or a missing end line only warns, and the replay goes on.
    if (!out->freshProfile) {
        std::fprintf(stderr,
                     "cogstorm: --replay %s: recorded on a used profile; it plays the same only on a copy of "
                     "that profile\n",
                     options.replay.c_str());
    }
    if (!out->endFrame) {
        std::fprintf(stderr,
                     "cogstorm: --replay %s: the recording has no end line (cut short); it plays to "
                     "its last touch\n",
                     options.replay.c_str());
    }
    // Taken over last, so a refused recording leaves the options as they were.
    options.seed = out->seed;
    options.level = out->level;
    return std::nullopt;
}

// The error-code overloads do not throw. A folder that does not exist yet counts as fresh, which
// covers the scratch folder, since that is only named beforehand.
bool IsFreshDataDir(const std::string& dataDir) {
    std::error_code ec;
    return !std::filesystem::exists(dataDir, ec) || std::filesystem::is_empty(dataDir, ec);
}

// Only picks a name and does not create the folder. A folder given by the user leaves path_ empty,
// which is what keeps the destructor from deleting it. Process id and clock keep replays running
// side by side apart.
ScratchDataDir::ScratchDataDir(AppOptions& options) {
    if (!options.dataDir.empty()) return;
    const auto stamp = std::chrono::steady_clock::now().time_since_epoch().count();
    std::error_code ec;
    std::filesystem::path temp = std::filesystem::temp_directory_path(ec);
    if (ec) temp = "/tmp";
    path_ = temp / ("cogstorm-replay-" + std::to_string(::getpid()) + "-" + std::to_string(stamp));
    options.dataDir = path_.string();
}

ScratchDataDir::~ScratchDataDir() {
    std::error_code ec;
    if (!path_.empty()) std::filesystem::remove_all(path_, ec);
}

bool StartRecording(engine::Runtime& runtime, const AppOptions& options, bool windowed, bool freshProfile) {
    game::SessionRecording header;
    header.seed = options.seed;
    header.level = options.level;
    // RunReplay reads this back to decide whether ads need a closing touch.
    header.adOverlay = windowed;
    header.freshProfile = freshProfile;
    header.contentHash = game::ContentHash(game::ResolveContentDir());
    if (!freshProfile) {
        engine::Log::Warning("Recording on a used profile: it replays the same only on a copy of {}",
                             options.dataDir);
    }
    return game::TouchRecorder::Install(runtime, options.record, header) != nullptr;
}

void UseAdOverlays(engine::Runtime& runtime) {
    // Any other ad service is left as it is.
    if (auto* local = dynamic_cast<engine::LocalAdService*>(&game::GameServices::Current().Ads())) {
        local->SetPresenter(engine::AdOverlay::Presenter(runtime));
    }
}

int RunReplay(engine::Runtime& runtime, const game::SessionRecording& recording, bool headless) {
    // Ads showed as the recorded session showed them: an overlay waits for its close touch.
    if (recording.adOverlay) UseAdOverlays(runtime);
    game::TouchReplayer replayer(recording);
    if (headless) {
        replayer.PlayHeadless(runtime);
        return 0;
    }
    engine::WindowOptions window;
    window.fixedStep = true;
    window.scriptedInput = true;
    // Finished is asked before touches are sent, so the frame after the last one only requests the
    // quit. The captured references hold because the window loop returns before this function
    // does.
    window.beforeFrame = [&] {
        if (replayer.Finished(runtime)) {
            runtime.RequestQuit();
        } else {
            replayer.BeforeFrame(runtime);
        }
    };
    const int code = engine::RunWindowLoop(runtime, window);
    // Reached unfinished when the window was closed early; the exit code stays the loop's own.
    if (!replayer.Finished(runtime)) {
        std::fprintf(stderr, "cogstorm: the window closed at frame %llu of %llu\n",
                     static_cast<unsigned long long>(runtime.GetTime().frameCount),
                     static_cast<unsigned long long>(recording.LastFrame()));
    }
    return code;
}

void EndSession(engine::Runtime& runtime) {
    // The recorder is closed first; in a replay there may be none to find.
    if (auto* recorder = runtime.Find<game::TouchRecorder>()) recorder->Finish();
    auto& prefs = engine::Prefs();
    std::printf(
        "session end: frame %llu, screen %s, %zu objects, coins %d, diamonds %d, level %d selected, "
        "%d unlocked\n",
        static_cast<unsigned long long>(runtime.GetTime().frameCount),
        runtime.ScreenName(runtime.CurrentScreen()).c_str(), runtime.Entities().size(),
        prefs.GetInt(game::keys::Coins, 0), prefs.GetInt(game::keys::Diamonds, 0),
        prefs.GetInt(game::keys::CurrentLevelSelected, 0) + 1,
        prefs.GetInt(game::keys::LevelUnlocked, 0) + 1);
    const game::BattleStateHash battle = game::HashBattleState(runtime);
    // A hash of 0 stands for no open battle and prints nothing.
    if (battle.value != 0) std::printf("%s\n", battle.Line().c_str());
    std::fflush(stdout);
}

}  // namespace app
