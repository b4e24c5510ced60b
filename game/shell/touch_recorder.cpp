/*
 * Follows the running game and appends what happens to a file. Install writes the header before
 * the module exists, so no step can come before it; from then on the runtime's frame calls do the
 * work, with an output line at the start of a frame whose size changed and the touches at its end.
 * Within a frame the size therefore stands ahead of the touches, as the replay needs. After Finish
 * or a failed write nothing more is added.
 */
#include "game/shell/touch_recorder.h"

#include "engine/core/log.h"
#include "engine/input/input.h"
#include "engine/render/render_system.h"
#include "engine/ui/canvas.h"

#include <utility>

namespace game {

namespace {

engine::CanvasMapping MappingOf(const engine::Runtime& runtime) {
    const auto* render = runtime.Find<engine::RenderSystem>();
    return engine::CanvasMapping::For(render ? render->Viewport() : engine::CanvasMapping{}.viewport);
}

// In double precision: the replay's way back to output pixels then gives the very same floats.
glm::dvec2 ToCanvas(const engine::CanvasMapping& m, glm::vec2 screen) {
    // Canvas y grows upward and screen y downward, hence the subtraction from the height: with
    // scale 2, viewport origin (0, 100) and height 800, screen (300, 500) becomes canvas (150,
    // 600).
    const double scale = m.scale;
    return {(static_cast<double>(screen.x) - m.viewport.x) / scale,
            static_cast<double>(m.size.y) - (static_cast<double>(screen.y) - m.viewport.y) / scale};
}

}  // namespace

TouchRecorder* TouchRecorder::Install(engine::Runtime& runtime, const std::string& path,
                                      const SessionRecording& header) {
    std::ofstream file(path, std::ios::binary | std::ios::trunc);
    if (!file) {
        engine::Log::Error("TouchRecorder: cannot write the recording {}", path);
        return nullptr;
    }
    file << FormatHeader(header);
    file.flush();
    return &runtime.Install(std::make_unique<TouchRecorder>(runtime, std::move(file), path));
}

TouchRecorder::TouchRecorder(engine::Runtime& runtime, std::ofstream file, std::string path)
    : runtime_(runtime), file_(std::move(file)), path_(std::move(path)) {}

TouchRecorder::~TouchRecorder() {
    Finish();
}

void TouchRecorder::Write(const std::string& text) {
    if (failed_) return;
    file_ << text;
    if (!file_) {
        failed_ = true;
        engine::Log::Error("TouchRecorder: writing {} failed; the recording stops here", path_);
    }
}

void TouchRecorder::OnFrameBegin() {
    if (finished_) return;
    const auto* render = runtime_.Find<engine::RenderSystem>();
    const glm::ivec2 output = render ? render->GetRenderer().OutputSize() : glm::ivec2(0);
    // output_ starts at 0, so the first real size is written too. An empty size is passed over and
    // not remembered, since the parser takes none below 1.
    if (output == output_ || output.x <= 0 || output.y <= 0) return;
    output_ = output;
    SessionRecording::Step step;
    step.kind = SessionRecording::Step::Kind::Output;
    step.frame = runtime_.GetTime().frameCount;
    step.output = output;
    Write(FormatStep(step));
    file_.flush();
}

void TouchRecorder::OnEndOfFrame() {
    const engine::Input* input = runtime_.Find<engine::Input>();
    if (finished_ || !input || input->FrameEvents().empty()) return;
    const engine::CanvasMapping mapping = MappingOf(runtime_);
    for (const engine::PointerEvent& e : input->FrameEvents()) {
        SessionRecording::Step step;
        step.frame = runtime_.GetTime().frameCount;
        step.phase = e.phase;
        step.canvas = ToCanvas(mapping, e.screen);
        step.finger = e.finger;
        Write(FormatStep(step));
        ++touches_;
    }
    file_.flush();
}

void TouchRecorder::Finish() {
    if (finished_) return;
    // Set first, so that later calls, from OnShutdown and then the destructor, return at once and
    // no second end line is written.
    finished_ = true;
    Write(FormatEnd(runtime_.GetTime().frameCount));
    file_.flush();
    file_.close();
    if (!failed_) {
        engine::Log::Info("TouchRecorder: {} touches over {} frames written to {}", touches_,
                          runtime_.GetTime().frameCount, path_);
    }
}

}  // namespace game
