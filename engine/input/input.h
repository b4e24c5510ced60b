// Input: touches and the pointer, fed by SDL mouse/touch events in a window or by a script in tests.
// The UI takes a touch first; the world sees it only when no UI control took it.
#pragma once

#include "engine/core/runtime.h"

#include <glm/vec2.hpp>

#include <vector>

namespace engine {

enum class PointerPhase { Down, Move, Up };

struct PointerEvent {
    PointerPhase phase;
    glm::vec2 screen;  // window pixels, origin top-left
    int finger = 0;
};

class Input : public Module {
public:
    explicit Input(Runtime& runtime);

    // Queued and applied at the start of the next frame.
    void Inject(PointerEvent event);

    // Per-frame state of the primary pointer.
    bool TouchDown() const;        // went down this frame
    bool TouchUp() const;          // went up this frame
    bool Touching() const;         // held
    glm::vec2 PointerPosition() const;   // window pixels
    glm::vec2 PointerDelta() const;      // movement this frame, window pixels
    // True when the current touch began on a UI control that takes touches.
    bool PointerOverUI() const;

    void OnFrameBegin() override;

private:
    Runtime& runtime_;
    std::vector<PointerEvent> queued_;
    std::vector<PointerEvent> frameEvents_;
    bool down_ = false, up_ = false, touching_ = false, overUi_ = false;
    glm::vec2 position_{0.0f}, lastPosition_{0.0f}, delta_{0.0f};

public:
    const std::vector<PointerEvent>& FrameEvents() const { return frameEvents_; }
    void SetPointerOverUI(bool over) { overUi_ = over; }
};

}  // namespace engine
