// Input: touches and the pointer, fed by SDL mouse/touch events in a window or by a script in tests.
// The UI takes a touch first; the world sees it only when no UI control took it.
#pragma once

#include "engine/core/runtime.h"

#include <glm/vec2.hpp>

#include <array>
#include <functional>
#include <vector>

namespace engine {

enum class PointerPhase { Down, Move, Up };

struct PointerEvent {
    PointerPhase phase;
    // Output pixels, the renderer's space (origin top-left, y down). A window whose drawable size
    // differs from its size in window coordinates (high DPI) scales SDL's positions into this space.
    glm::vec2 screen;
    int finger = 0;
};

class Input : public Module {
public:
    static constexpr int kMaxFingers = 10;

    // Sees every event of a touch the UI may want. Called for each Down, and for the Moves and the Up
    // of the touches it took; returning true from a Down takes that touch for the UI until it ends.
    using Router = std::function<bool(const PointerEvent&)>;
    // Hears every event of the touches the UI did not take (down, moves, up), in order, as they are
    // applied: the world's per-finger path, where the frame state above only follows the primary pointer.
    using WorldListener = std::function<void(const PointerEvent&)>;

    explicit Input(Runtime& runtime);

    // Queued and applied at the start of the next frame, in order.
    void Inject(PointerEvent event);

    // --- Per-frame state of the primary pointer, for world code. A touch taken by the UI is invisible
    // here: no TouchDown, no Touching, no movement. The primary pointer is the first finger that went
    // down while no other was held; other fingers never move it.
    bool TouchDown() const { return down_; }                 // went down this frame
    bool TouchUp() const { return up_; }                     // went up this frame
    bool Touching() const { return touching_; }              // held
    glm::vec2 PointerPosition() const { return position_; }  // last position seen by the world
    glm::vec2 PointerDelta() const { return delta_; }        // movement of the held touch this frame
    // True while the primary touch is one the UI took, and in the frame it ends.
    bool PointerOverUI() const { return overUi_; }

    // Where any pointer was last seen, UI touches included (cursors and hints follow it).
    glm::vec2 RawPointerPosition() const { return rawPosition_; }
    int HeldCount() const;
    // Every event applied this frame, the UI's included.
    const std::vector<PointerEvent>& FrameEvents() const { return frameEvents_; }

    void SetRouter(Router router) { router_ = std::move(router); }
    void ClearRouter() { router_ = nullptr; }
    void SetWorldListener(WorldListener listener) { worldListener_ = std::move(listener); }
    void ClearWorldListener() { worldListener_ = nullptr; }

    void OnFrameBegin() override;
    // A window losing focus may never send the ups of held touches: they end at their last place.
    void OnFocusChanged(bool focused) override;

private:
    struct Finger {
        int id = -1;  // -1: free slot
        bool ui = false;
        glm::vec2 position{0.0f};
    };

    void Apply(const PointerEvent& event);
    void Press(const PointerEvent& event);
    void Release(const PointerEvent& event, Finger& finger);
    Finger* Held(int id);

    Router router_;
    WorldListener worldListener_;
    std::vector<PointerEvent> queued_;
    std::vector<PointerEvent> frameEvents_;
    std::array<Finger, kMaxFingers> fingers_{};
    int primary_ = -1;  // finger id of the primary pointer while held
    bool down_ = false, up_ = false, touching_ = false, overUi_ = false;
    glm::vec2 position_{0.0f}, rawPosition_{0.0f}, delta_{0.0f};
};

}  // namespace engine
