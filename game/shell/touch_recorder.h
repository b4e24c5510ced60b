// TouchRecorder: writes the session being played to a recording as it goes: its header at once, then
// every touch applied in a frame (from the window, the autoplayer or the monkey alike) at the end of
// that frame, and changes of the output size. The file is flushed after every frame that added to it,
// so a crash keeps what was played; the end line is written by Finish, or when the runtime goes.
#pragma once

#include "engine/core/runtime.h"
#include "game/shell/session_recording.h"

#include <fstream>
#include <memory>
#include <string>

namespace game {

class TouchRecorder : public engine::Module {
public:
    // Null, with an error line, when the file cannot be written.
    static TouchRecorder* Install(engine::Runtime& runtime, const std::string& path,
                                  const SessionRecording& header);

    TouchRecorder(engine::Runtime& runtime, std::ofstream file, std::string path);
    ~TouchRecorder() override;

    // Writes the end line at the current frame and flushes; later frames are not recorded.
    void Finish();
    int TouchesWritten() const { return touches_; }

    void OnFrameBegin() override;
    void OnEndOfFrame() override;
    void OnShutdown() override { Finish(); }

private:
    void Write(const std::string& text);

    engine::Runtime& runtime_;
    std::ofstream file_;
    std::string path_;
    glm::ivec2 output_{0};
    bool finished_ = false;
    bool failed_ = false;
    int touches_ = 0;
};

}  // namespace game
