/*
 * Feeds recorded steps to the runtime one frame at a time. BeforeFrame moves next_ forward through
 * the list and never back, so the steps must be in frame order and one replayer serves one run.
 * PlayHeadless pairs it with Tick until Finished or a quit request; a caller with its own loop
 * must keep the same pairing.
 */
#include "game/shell/touch_replayer.h"

#include "engine/core/log.h"
#include "engine/input/input.h"
#include "engine/render/null_renderer.h"
#include "engine/render/render_system.h"
#include "engine/ui/canvas.h"

namespace game {

namespace {

glm::vec2 ToScreen(const engine::CanvasMapping& m, glm::dvec2 canvas) {
    // The reverse of the recorder's ToCanvas; the cast to float comes last, after the arithmetic
    // in double.
    const double scale = m.scale;
    return {static_cast<float>(m.viewport.x + canvas.x * scale),
            static_cast<float>(m.viewport.y + (static_cast<double>(m.size.y) - canvas.y) * scale)};
}

}  // namespace

void TouchReplayer::BeforeFrame(engine::Runtime& runtime) {
    // The count still names the frame that has run: at 119, the steps of frame 120 are due.
    const std::uint64_t frame = runtime.GetTime().frameCount + 1;
    auto* render = runtime.Find<engine::RenderSystem>();
    for (; next_ < recording_.steps.size() && recording_.steps[next_].frame <= frame; ++next_) {
        const SessionRecording::Step& step = recording_.steps[next_];
        if (step.frame < frame) continue;  // before the replay began: nothing to apply it to
        if (step.kind == SessionRecording::Step::Kind::Output) {
            // A window cannot be resized from here; its own size stands.
            if (auto* null = render ? dynamic_cast<engine::NullRenderer*>(&render->GetRenderer()) : nullptr)
                null->SetOutputSize(step.output);
            continue;
        }
        // Worked out for each touch, since an output step earlier in the same frame may have
        // changed the size.
        const engine::CanvasMapping mapping =
            engine::CanvasMapping::For(render ? render->Viewport() : engine::CanvasMapping{}.viewport);
        runtime.Get<engine::Input>().Inject({step.phase, ToScreen(mapping, step.canvas), step.finger});
        ++touches_;
    }
}

bool TouchReplayer::Finished(const engine::Runtime& runtime) const {
    return runtime.GetTime().frameCount >= recording_.LastFrame();
}

std::uint64_t TouchReplayer::PlayHeadless(engine::Runtime& runtime) {
    const std::uint64_t start = runtime.GetTime().frameCount;
    while (!Finished(runtime) && !runtime.QuitRequested()) {
        BeforeFrame(runtime);
        runtime.Tick();
    }
    return runtime.GetTime().frameCount - start;
}

}  // namespace game
