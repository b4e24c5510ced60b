// Arbitrary bytes as a session recording: reading must never crash, and whatever reads as a recording
// must write back to text that reads as the same recording.
#include <cstddef>
#include <cstdint>
#include <sstream>
#include <string>

#include "engine/core/log.h"
#include "game/shell/session_recording.h"

namespace {

bool SameStep(const game::SessionRecording::Step& a, const game::SessionRecording::Step& b) {
    return a.frame == b.frame && a.kind == b.kind && a.phase == b.phase && a.canvas == b.canvas &&
           a.finger == b.finger && a.output == b.output;
}

bool Same(const game::SessionRecording& a, const game::SessionRecording& b) {
    if (a.seed != b.seed || a.level != b.level || a.adOverlay != b.adOverlay ||
        a.freshProfile != b.freshProfile || a.contentHash != b.contentHash || a.endFrame != b.endFrame ||
        a.steps.size() != b.steps.size()) {
        return false;
    }
    for (std::size_t i = 0; i < a.steps.size(); ++i) {
        if (!SameStep(a.steps[i], b.steps[i])) return false;
    }
    return true;
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    engine::Log::SetConsoleEnabled(false);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::istringstream in(std::string(reinterpret_cast<const char*>(data), size));
    std::string error;
    const auto recording = game::ParseRecording(in, "fuzz.rec", error);
    if (!recording) {
        if (error.rfind("fuzz.rec:", 0) != 0) __builtin_trap();  // a refusal always names the file and line
        return 0;
    }
    std::string text = game::FormatHeader(*recording);
    for (const auto& step : recording->steps) text += game::FormatStep(step);
    if (recording->endFrame) text += game::FormatEnd(*recording->endFrame);
    std::istringstream again(text);
    const auto reread = game::ParseRecording(again, "fuzz.rec", error);
    if (!reread || !Same(*recording, *reread)) __builtin_trap();
    return 0;
}
