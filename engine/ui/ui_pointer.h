// UiPointerHandler, UiPointerEvents and UiTouchFilter: the parts of an element that receive touches
// from the UI event system, and the ones that let touches through at some points.
#pragma once

#include "engine/core/event.h"
#include "engine/ui/ui_rect.h"

#include <glm/vec2.hpp>

#include <functional>

namespace engine {

// One touch as a control sees it. Screen points are output pixels (origin top-left, y down).
struct UiPointer {
    int finger = 0;
    glm::vec2 screen{0.0f};       // where the touch is now
    glm::vec2 pressScreen{0.0f};  // where it went down
    glm::vec2 delta{0.0f};        // since the touch's previous event
};

// A touch goes to the nearest element, from the one hit upwards, whose handlers take presses (down,
// up, click) and to the nearest whose handlers take drags; every handler on that element gets it.
// A click needs the up over the same element. Once a drag starts, the press ends without a click.
class UiPointerHandler : public UiPart {
public:
    virtual bool HandlesPress() const { return true; }
    virtual bool HandlesDrag() const { return false; }
    // Drags from the first movement rather than after the drag threshold (sliders).
    virtual bool DragWithoutThreshold() const { return false; }
    // Takes touches anywhere on its rect even with no graphic there (scroll views).
    virtual bool CatchesTouchesOnRect() const { return false; }

    virtual void OnPointerDown(const UiPointer&) {}
    virtual void OnPointerUp(const UiPointer&) {}
    virtual void OnPointerClick(const UiPointer&) {}
    // At the down, to the element that would take a drag (a scroll view stops gliding).
    virtual void OnPotentialDrag(const UiPointer&) {}
    virtual void OnBeginDrag(const UiPointer&) {}
    virtual void OnDrag(const UiPointer&) {}
    virtual void OnEndDrag(const UiPointer&) {}

protected:
    void AttachInstance() override;
    void DetachInstance() override;
};

// Touch callbacks as events, for screens that listen without a class of their own.
class UiPointerEvents : public UiPointerHandler {
public:
    bool handlesDrag = false;
    bool catchesTouchesOnRect = false;

    Event<const UiPointer&> onPointerDown;
    Event<const UiPointer&> onPointerUp;
    Event<const UiPointer&> onClick;
    Event<const UiPointer&> onBeginDrag;
    Event<const UiPointer&> onDrag;
    Event<const UiPointer&> onEndDrag;

    bool HandlesDrag() const override { return handlesDrag; }
    bool CatchesTouchesOnRect() const override { return catchesTouchesOnRect; }
    void OnPointerDown(const UiPointer& p) override { onPointerDown.Raise(p); }
    void OnPointerUp(const UiPointer& p) override { onPointerUp.Raise(p); }
    void OnPointerClick(const UiPointer& p) override { onClick.Raise(p); }
    void OnBeginDrag(const UiPointer& p) override { onBeginDrag.Raise(p); }
    void OnDrag(const UiPointer& p) override { onDrag.Raise(p); }
    void OnEndDrag(const UiPointer& p) override { onEndDrag.Raise(p); }
};

// Decides, per touch point, whether its element and the element's subtree can be hit there; where
// it says no, the touch passes to what lies beneath. Derive and override, or set `predicate`.
class UiTouchFilter : public UiPart {
public:
    std::function<bool(glm::vec2 screen)> predicate;

    virtual bool IsRaycastLocationValid(glm::vec2 screen) const { return !predicate || predicate(screen); }

protected:
    void AttachInstance() override;
    void DetachInstance() override;
};

}  // namespace engine
