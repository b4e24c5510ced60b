/*
 * Collects pointer events tagged with frame numbers and replays them against a runtime, one tick
 * per frame. The builder methods only append and return the script for chaining; Play injects a
 * frame's events and then ticks, so Input applies them in that tick.
 */
#include "engine/input/touch_script.h"

#include <algorithm>

namespace engine {

TouchScript& TouchScript::Down(int frame, glm::vec2 screen, int finger) {
    steps_.push_back(Step{frame, PointerEvent{PointerPhase::Down, screen, finger}});
    return *this;
}

TouchScript& TouchScript::Move(int frame, glm::vec2 screen, int finger) {
    steps_.push_back(Step{frame, PointerEvent{PointerPhase::Move, screen, finger}});
    return *this;
}

TouchScript& TouchScript::Up(int frame, glm::vec2 screen, int finger) {
    steps_.push_back(Step{frame, PointerEvent{PointerPhase::Up, screen, finger}});
    return *this;
}

TouchScript& TouchScript::Tap(int frame, glm::vec2 screen, int finger) {
    return Down(frame, screen, finger).Up(frame + 1, screen, finger);
}

TouchScript& TouchScript::Drag(int frame, glm::vec2 from, glm::vec2 to, int frames, int finger) {
    // Zero or a negative count becomes one move, which also keeps the division below valid.
    frames = std::max(1, frames);
    Down(frame, from, finger);
    for (int i = 1; i <= frames; ++i) {
        // With 4 frames from x 0 to 100, the moves land on 25, 50, 75 and 100.
        const float t = static_cast<float>(i) / static_cast<float>(frames);
        Move(frame + i, from + (to - from) * t, finger);
    }
    return Up(frame + frames + 1, to, finger);
}

int TouchScript::LastFrame() const {
    int last = -1;
    for (const Step& s : steps_) last = std::max(last, s.frame);
    return last;
}

void TouchScript::Play(Runtime& runtime) const {
    Input& input = runtime.Get<Input>();
    const int last = LastFrame();
    // Each frame scans the whole list, so steps may be added in any frame order; an empty script
    // runs no tick.
    for (int frame = 0; frame <= last; ++frame) {
        // Steps of one frame keep the order they were written in.
        for (const Step& s : steps_) {
            if (s.frame == frame) input.Inject(s.event);
        }
        runtime.Tick();
    }
}

void Tap(Runtime& runtime, glm::vec2 screen, int finger) {
    TouchScript().Tap(0, screen, finger).Play(runtime);
}

void Drag(Runtime& runtime, glm::vec2 from, glm::vec2 to, int frames, int finger) {
    // With 10 moves this runs 12 ticks: the down on frame 0, moves on 1 to 10, the up on 11.
    TouchScript().Drag(0, from, to, frames, finger).Play(runtime);
}

}  // namespace engine
