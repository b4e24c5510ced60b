/*
 * Turns pointer down, move and up events into calls on UI handlers. A down raycasts the canvases,
 * climbs from the hit element to the nearest ones that handle presses and drags, and stores both
 * in a touch slot. Moves and the up find that slot by finger, so they keep going to the same
 * elements wherever the finger wanders. The up frees the slot and raycasts again to decide on a
 * click. The returned bool tells the caller whether the UI took the event.
 */
#include "engine/ui/ui_event_system.h"

#include "engine/core/entity.h"
#include "engine/core/runtime.h"
#include "engine/ui/canvas.h"
#include "engine/ui/ui_graphic.h"
#include "engine/ui/ui_group.h"
#include "engine/ui/ui_system.h"

#include <glm/geometric.hpp>

namespace engine {

namespace {

// ---------------------------------------------------------------------------------------------- raycast

struct RaycastQuery {
    glm::vec2 screen;
    glm::vec2 point;  // canvas units
    const Entity* best = nullptr;
};

// An element is see-through to touches unless an enabled graphic is a raycast target or an enabled
// handler catches touches on its rect.
bool StopsTouches(const UiRect& rect) {
    for (const UiGraphic* g : rect.Graphics()) {
        if (g->raycastTarget && g->IsActiveAndEnabled()) return true;
    }
    for (const UiPointerHandler* h : rect.Handlers()) {
        if (h->CatchesTouchesOnRect() && h->IsActiveAndEnabled()) return true;
    }
    return false;
}

// Walks in drawing order, so the last element hit is the topmost.
void RaycastNode(const Entity& e, const UiLayout& parent, bool blocks, bool isRoot,
                 const CanvasMapping& mapping, RaycastQuery& q) {
    if (!e.ActiveInHierarchy() || e.IsDestroying()) return;
    const UiRect* rect = e.GetComponent<UiRect>();
    // An entity without a rect hands its parent's layout on unchanged, so rects further down still
    // resolve against the nearest one above.
    UiLayout layout = parent;
    if (isRoot) {
        layout = mapping.RootLayout();
    } else if (rect) {
        layout = rect->Resolve(parent);
    }
    if (rect) {
        if (const UiGroup* g = rect->Group(); g && g->IsActiveAndEnabled()) {
            // Under a parent that doesn't block, a group with blocksRaycasts set still yields
            // false; with ignoreParentGroups it yields true for itself and its children.
            blocks = g->ignoreParentGroups ? g->blocksRaycasts : blocks && g->blocksRaycasts;
        }
        const bool inside = layout.CanvasRect().Contains(q.point);
        // A clip cuts off the whole subtree when the point is outside. Without one the walk goes
        // on, because children may stick out of their parent's rect.
        if (const UiClip* c = rect->Clip(); c && c->IsActiveAndEnabled() && !inside) return;
        for (const UiTouchFilter* f : rect->Filters()) {
            // Filters get output pixels, not canvas units, and a refusal also drops all the
            // children.
            if (f->IsActiveAndEnabled() && !f->IsRaycastLocationValid(q.screen)) return;
        }
        if (blocks && inside && StopsTouches(*rect)) q.best = &e;
    }
    for (const Entity* child : e.Children()) RaycastNode(*child, layout, blocks, false, mapping, q);
}

// Starts at the hit element itself, so a touch on a label inside a button finds the button.
// Elements whose handlers are disabled or fail the test are passed over; a null start gives null.
template <class Pred>
Entity* FindUp(Entity* from, Pred pred) {
    for (Entity* e = from; e; e = e->Parent()) {
        const UiRect* r = e->GetComponent<UiRect>();
        if (!r) continue;
        for (const UiPointerHandler* h : r->Handlers()) {
            if (h->IsActiveAndEnabled() && pred(*h)) return e;
        }
    }
    return nullptr;
}

// Interaction requires an active, interactable element and an enabled handler. Always skips only
// what is being destroyed.
enum class Gate { Interaction, Always };

// Every handler on the element gets the call. Ends of touches (up, end of drag) are delivered even to
// an element turned off meanwhile, so that no control is left believing it is held.
template <class Fn>
void Deliver(Entity* e, Gate gate, Fn fn) {
    if (!e || e->IsDestroying()) return;
    if (gate == Gate::Interaction && (!e->ActiveInHierarchy() || !UiEventSystem::InteractionAllowed(*e)))
        return;
    UiRect* r = e->GetComponent<UiRect>();
    if (!r) return;
    // By index: a handler may add parts to the element while it runs.
    for (std::size_t i = 0; i < r->Handlers().size(); ++i) {
        UiPointerHandler* h = r->Handlers()[i];
        if (h->IsDestroying()) continue;
        if (gate == Gate::Interaction && !h->IsActiveAndEnabled()) continue;
        fn(*h);
    }
}

}  // namespace

UiEventSystem::UiEventSystem(Runtime& runtime, UiSystem& ui) : runtime_(runtime), ui_(ui) {}

UiEventSystem::Hit UiEventSystem::Raycast(glm::vec2 screen) const {
    const auto& canvases = ui_.Canvases();
    // Goes from the back of the list, where the canvases drawn last are, and stops at the first
    // one with a hit.
    for (auto it = canvases.rbegin(); it != canvases.rend(); ++it) {
        const Canvas* canvas = *it;
        // A nested canvas needs no walk of its own, as the walk from its root passes through it.
        if (!canvas->IsActiveAndEnabled() || !UiSystem::IsRootCanvas(*canvas)) continue;
        const CanvasMapping mapping = canvas->Mapping();
        RaycastQuery q{screen, mapping.ToCanvas(screen)};
        RaycastNode(canvas->GetEntity(), mapping.RootLayout(), true, true, mapping, q);
        if (q.best) return Hit{const_cast<Entity*>(q.best), canvas};
    }
    return {};
}

bool UiEventSystem::InteractionAllowed(const Entity& entity) {
    return UiGroup::StateAt(entity).interactable;
}

bool UiEventSystem::IsPressed(const Entity& entity) const {
    for (const Touch& t : touches_) {
        if (t.finger >= 0 && t.press.Get() == &entity) return true;
    }
    return false;
}

bool UiEventSystem::IsDragging(const Entity& entity) const {
    for (const Touch& t : touches_) {
        if (t.finger >= 0 && t.dragging && t.drag.Get() == &entity) return true;
    }
    return false;
}

// A reset slot holds finger -1, so Find(-1) returns a free slot, or null when all are taken.
UiEventSystem::Touch* UiEventSystem::Find(int finger) {
    for (Touch& t : touches_) {
        if (t.finger == finger) return &t;
    }
    return nullptr;
}

// ---------------------------------------------------------------------------------------------- routing

bool UiEventSystem::Route(const PointerEvent& e) {
    switch (e.phase) {
        case PointerPhase::Down:
            return Down(e);
        case PointerPhase::Move:
            return Move(e);
        case PointerPhase::Up:
            return Up(e);
    }
    return false;
}

bool UiEventSystem::Down(const PointerEvent& e) {
    // A screen on its way out takes no new touches, and neither does the world under it.
    if (runtime_.ScreenChangePending()) return true;
    // A touch the filter refuses is reported as not taken and leaves no slot behind.
    if (filter_ && !filter_(e.screen, e.finger)) return false;
    ui_.PrepareForInput();
    const Hit hit = Raycast(e.screen);
    if (!hit.entity) return false;

    Touch* t = Find(-1);
    if (!t) return true;  // more fingers than the UI follows: taken, and ignored
    *t = Touch{};
    t->finger = e.finger;
    t->start = t->last = e.screen;
    // The threshold is in reference pixels and is scaled to output pixels, so a drag takes the
    // same share of the screen at any resolution. At scale 0.5, a threshold of 10 would become 5
    // pixels.
    t->threshold = kDragThreshold * hit.canvas->Scale();
    t->eligibleForClick = true;
    Entity* press = FindUp(hit.entity, [](const UiPointerHandler& h) { return h.HandlesPress(); });
    Entity* drag = FindUp(hit.entity, [](const UiPointerHandler& h) { return h.HandlesDrag(); });
    t->press = press;
    t->drag = drag;
    if (drag) {
        // This only asks a question, so it goes through even when interaction is off. One handler
        // saying yes is enough.
        Deliver(drag, Gate::Always,
                [&](UiPointerHandler& h) { t->immediate = t->immediate || h.DragWithoutThreshold(); });
    }

    const UiPointer p{e.finger, e.screen, e.screen, {0.0f, 0.0f}};
    Deliver(drag, Gate::Interaction, [&](UiPointerHandler& h) { h.OnPotentialDrag(p); });
    Deliver(press, Gate::Interaction, [&](UiPointerHandler& h) { h.OnPointerDown(p); });
    return true;
}

bool UiEventSystem::Move(const PointerEvent& e) {
    Touch* t = Find(e.finger);
    if (!t) return false;
    // The movement since the last event must be taken before last is overwritten.
    const UiPointer p{e.finger, e.screen, t->start, e.screen - t->last};
    t->last = e.screen;
    Entity* drag = t->drag.Get();
    if (drag && !t->dragging) {
        // Measures the straight distance from the start, not the path travelled: 20 right and then
        // 15 up counts as 25.
        const float moved = glm::length(e.screen - t->start);
        if (t->immediate ? moved > 0.0f : moved >= t->threshold) {
            t->dragging = true;
            Deliver(drag, Gate::Interaction, [&](UiPointerHandler& h) { h.OnBeginDrag(p); });
            // The drag owns the touch from now on: the pressed control lets go without a click.
            if (Entity* press = t->press.Get(); press && press != drag) {
                Deliver(press, Gate::Always, [&](UiPointerHandler& h) { h.OnPointerUp(p); });
                t->press.Reset();
            }
            // The press is empty if it was let go above, which rules out a click. An element that
            // handles both press and drag keeps its press, and can still be clicked after a drag.
            t->eligibleForClick = t->press.Get() != nullptr;
        }
    }
    // Also runs on the move that began the drag, so OnBeginDrag is followed at once by OnDrag with
    // the same pointer.
    if (t->dragging) Deliver(t->drag.Get(), Gate::Interaction, [&](UiPointerHandler& h) { h.OnDrag(p); });
    return true;
}

bool UiEventSystem::Up(const PointerEvent& e) {
    Touch* t = Find(e.finger);
    if (!t) return false;
    // The handlers below work from this copy. With the slot already reset, IsPressed and
    // IsDragging no longer count this touch while they run.
    const Touch touch = *t;
    *t = Touch{};  // free before calling out: a handler may start new touches
    const UiPointer p{e.finger, e.screen, touch.start, e.screen - touch.last};
    if (touch.dragging) Deliver(touch.drag.Get(), Gate::Always, [&](UiPointerHandler& h) { h.OnEndDrag(p); });
    Entity* press = touch.press.Get();
    if (!press) return true;
    Deliver(press, Gate::Always, [&](UiPointerHandler& h) { h.OnPointerUp(p); });
    // The press is looked at again because OnPointerUp may have destroyed the element.
    if (!touch.eligibleForClick || !touch.press) return true;
    ui_.PrepareForInput();
    const Hit hit = Raycast(e.screen);
    Entity* over = FindUp(hit.entity, [](const UiPointerHandler& h) { return h.HandlesPress(); });
    // A click needs the finger to lift over the element it pressed, or over a child that leads up
    // to it. Sliding off a button first gives OnPointerUp alone.
    if (over == touch.press.Get()) {
        // A control that lost interaction during the touch still got its OnPointerUp, but gets no
        // click.
        Deliver(over, Gate::Interaction, [&](UiPointerHandler& h) { h.OnPointerClick(p); });
    }
    return true;
}

}  // namespace engine
