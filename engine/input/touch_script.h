// TouchScript: timed touches for tests and replays: downs, moves and ups at given frames, played
// into the Input module through the same path as the window's events.
#pragma once

#include "engine/input/input.h"

#include <glm/vec2.hpp>

#include <vector>

namespace engine {

class TouchScript {
public:
    struct Step {
        int frame;  // 0 is the first frame Play() runs
        PointerEvent event;
    };

    TouchScript& Down(int frame, glm::vec2 screen, int finger = 0);
    TouchScript& Move(int frame, glm::vec2 screen, int finger = 0);
    TouchScript& Up(int frame, glm::vec2 screen, int finger = 0);
    // Down at `frame`, up on the next frame at the same point.
    TouchScript& Tap(int frame, glm::vec2 screen, int finger = 0);
    // Down at `frame` on `from`, one move a frame for `frames` frames ending on `to`, up on the frame after.
    TouchScript& Drag(int frame, glm::vec2 from, glm::vec2 to, int frames, int finger = 0);

    // The frame of the last step; -1 for an empty script.
    int LastFrame() const;
    const std::vector<Step>& Steps() const { return steps_; }

    // Runs frames 0 .. LastFrame() (LastFrame() + 1 ticks), injecting each step just before its frame,
    // so the step is applied at the start of that frame.
    void Play(Runtime& runtime) const;

private:
    std::vector<Step> steps_;
};

// One tap: down, a frame, up, a frame. The tap's effects have happened when it returns.
void Tap(Runtime& runtime, glm::vec2 screen, int finger = 0);
// A drag of `frames` moves from `from` to `to`, then the up, each on its own frame.
void Drag(Runtime& runtime, glm::vec2 from, glm::vec2 to, int frames = 10, int finger = 0);

}  // namespace engine
