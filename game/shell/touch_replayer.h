// TouchReplayer: plays a recording's touches back into Input, each just before the frame it was
// recorded on, so that it is applied on that same frame; headless, the output takes the recorded size
// so that canvas and camera map touches as they did.
#pragma once

#include "engine/core/runtime.h"
#include "game/shell/session_recording.h"

#include <cstddef>
#include <cstdint>
#include <utility>

namespace game {

class TouchReplayer {
public:
    explicit TouchReplayer(SessionRecording recording) : recording_(std::move(recording)) {}

    const SessionRecording& Recording() const { return recording_; }
    // Hands Input the steps of the frame about to begin. Call before every Tick.
    void BeforeFrame(engine::Runtime& runtime);
    // The recorded session's last frame has run.
    bool Finished(const engine::Runtime& runtime) const;
    // Runs the whole recording headless; returns the frames run.
    std::uint64_t PlayHeadless(engine::Runtime& runtime);
    int TouchesPlayed() const { return touches_; }

private:
    SessionRecording recording_;
    std::size_t next_ = 0;
    int touches_ = 0;
};

}  // namespace game
