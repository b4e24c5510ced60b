// WorldPointerHandler and WorldPointerEvents: the part of a world object (a gear, a cell, a chest)
// that receives the touches the UI did not take, with their positions in world units.
#pragma once

#include "engine/core/component.h"
#include "engine/core/event.h"

#include <glm/vec2.hpp>

namespace engine {

class Collider;

// One touch as a world object sees it. World points lie on the z = 0 plane, seen through the main
// camera at the time of the event, so a camera that moves under a held finger moves them too.
struct WorldPointer {
    int finger = 0;
    glm::vec2 world{0.0f};       // where the touch is now
    glm::vec2 pressWorld{0.0f};  // where it went down
    glm::vec2 delta{0.0f};       // since the touch's previous event
    glm::vec2 screen{0.0f};      // output pixels (origin top-left, y down)
    // The collider the touch went down on; null once it is gone.
    Collider* collider = nullptr;
    // The touch has moved past the drag threshold; it stays a drag until it ends.
    bool dragging = false;
};

// A touch that goes down on a collider goes to the nearest handler on the collider's entity or above
// it, which holds that touch until it ends wherever the finger goes: down, then begin-drag and drags
// once it moves past the threshold, then up; an up that never became a drag is also a tap (after the
// up). Downs and drags go only to a handler that is active and enabled; the up reaches a handler
// turned off meanwhile too, so that nothing is left believing it is held. A destroyed handler hears
// nothing more.
class WorldPointerHandler : public Component {
public:
    virtual void OnPointerDown(const WorldPointer&) {}
    virtual void OnBeginDrag(const WorldPointer&) {}
    virtual void OnDrag(const WorldPointer&) {}
    virtual void OnPointerUp(const WorldPointer&) {}
    virtual void OnTap(const WorldPointer&) {}

protected:
    // Makes sure the world's touch module is there to feed this handler.
    void AttachInstance() override;
};

// The same callbacks as events, for screens that listen without a class of their own.
class WorldPointerEvents : public WorldPointerHandler {
public:
    Event<const WorldPointer&> onPointerDown;
    Event<const WorldPointer&> onBeginDrag;
    Event<const WorldPointer&> onDrag;
    Event<const WorldPointer&> onPointerUp;
    Event<const WorldPointer&> onTap;

    void OnPointerDown(const WorldPointer& p) override { onPointerDown.Raise(p); }
    void OnBeginDrag(const WorldPointer& p) override { onBeginDrag.Raise(p); }
    void OnDrag(const WorldPointer& p) override { onDrag.Raise(p); }
    void OnPointerUp(const WorldPointer& p) override { onPointerUp.Raise(p); }
    void OnTap(const WorldPointer& p) override { onTap.Raise(p); }
};

}  // namespace engine
