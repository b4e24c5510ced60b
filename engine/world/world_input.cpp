/*
 * Turns the pointer events that Input leaves to the world into calls on world objects' handlers. A
 * down event is projected through the main camera and matched against the colliders there; if a
 * handler is found, finger, handler and collider go into a free slot of touches_. Later moves and
 * the up find that slot by finger number and go to the stored handler, whatever lies under the
 * finger by then. Handlers may destroy objects or change touches while they run, so a slot is
 * updated or freed before a call goes out and not relied on after it.
 */
#include "engine/world/world_input.h"

#include "engine/core/entity.h"
#include "engine/core/log.h"
#include "engine/physics/collider.h"
#include "engine/render/camera.h"
#include "engine/render/render_system.h"
#include "engine/render/world_drawable.h"

#include <glm/geometric.hpp>

#include <algorithm>
#include <climits>
#include <utility>

namespace engine {

namespace {

// How high a collider's object is drawn: the first drawable on its entity or above it.
struct DrawOrder {
    // The lowest values there are, so a collider with no drawable on its entity or above sorts
    // behind the drawn ones.
    int sortingLayer = INT_MIN;
    int orderInLayer = INT_MIN;
    // Compares the members in the order declared, so the layer decides first: {1, 0} lies above
    // {0, 50}.
    auto operator<=>(const DrawOrder&) const = default;
};

DrawOrder DrawOrderOf(const Collider& collider) {
    for (const Entity* e = &collider.GetEntity(); e; e = e->Parent()) {
        if (const WorldDrawable* d = e->GetComponent<WorldDrawable>())
            return {d->sortingLayer, d->orderInLayer};
    }
    return {};
}

float DistanceTo(const Collider& collider, glm::vec2 world) {
    const glm::vec3 at = collider.GetEntity().Position();
    // Measured to the entity's position plus the offset, not to the shape's edge, so a big
    // collider with a near edge can rank behind a small one.
    return glm::length(glm::vec2(at.x, at.y) + collider.Offset() - world);
}

// Up ends a touch: it reaches a handler turned off meanwhile, never one being destroyed.
enum class Gate { Active, UnlessDestroyed };

template <class Fn>
void Deliver(WorldPointerHandler* handler, Gate gate, Fn fn) {
    if (!handler || handler->IsDestroying() || handler->GetEntity().IsDestroying()) return;
    if (gate == Gate::Active && !handler->IsActiveAndEnabled()) return;
    fn(*handler);
}

}  // namespace

WorldInput::WorldInput(Runtime& runtime) : runtime_(runtime) {
    // Made before this module is installed, so they outlive it at shutdown. The UI comes first so
    // that its router is in place: what the UI takes never reaches the world.
    runtime.Get<PhysicsWorld>();
    runtime.Get<RenderSystem>();
    runtime.Get<Input>().SetWorldListener([this](const PointerEvent& e) { OnPointer(e); });
}

WorldInput::~WorldInput() {
    // The listener captures this module, so it has to be cleared before the module is gone.
    if (auto* input = runtime_.Find<Input>()) input->ClearWorldListener();
}

// ---------------------------------------------------------------------------------------------- queries

const Camera* WorldInput::MainCamera() const {
    const RenderSystem* render = runtime_.Find<RenderSystem>();
    return render ? render->MainCamera() : nullptr;
}

std::optional<glm::vec2> WorldInput::ScreenToWorld(glm::vec2 screen) const {
    const Camera* camera = MainCamera();
    if (!camera) return std::nullopt;
    const glm::vec3 w = camera->ScreenToWorld(screen);
    return glm::vec2(w.x, w.y);
}

std::optional<glm::vec2> WorldInput::WorldToScreen(glm::vec2 world) const {
    const Camera* camera = MainCamera();
    if (!camera) return std::nullopt;
    return camera->WorldToScreen(glm::vec3(world, 0.0f));
}

Entity& WorldInput::ColliderEntity(const Collider& collider) {
    return collider.GetEntity();
}

bool WorldInput::IsWithin(const Entity& entity, const Entity* root) {
    if (!root) return false;
    // The walk starts at the entity itself, so a root counts as within itself.
    for (const Entity* e = &entity; e; e = e->Parent()) {
        if (e == root) return true;
    }
    return false;
}

int WorldInput::CollidersAt(glm::vec2 world, std::span<Collider*> out, LayerMask mask) const {
    const PhysicsWorld* physics = runtime_.Find<PhysicsWorld>();
    if (!physics || out.empty()) return 0;
    // A caller's mask can only narrow the module's layers, never add to them.
    mask &= layerMask;
    const int under = physics->OverlapPointAll(world, out, mask, triggers);
    std::stable_sort(out.begin(), out.begin() + under, [](const Collider* a, const Collider* b) {
        const DrawOrder da = DrawOrderOf(*a), db = DrawOrderOf(*b);
        if (da != db) return da > db;
        // Equal draw orders are settled by id, higher first, so that the result doesn't hang on
        // the order the query found them in.
        return a->Id() > b->Id();
    });
    // A zero, negative or NaN radius ends here, and so does a full buffer, which has no room for
    // near colliders.
    if (!(touchRadius > 0.0f) || under == static_cast<int>(out.size())) return under;

    PhysicsWorld::QueryBuffer near{};
    const int found = physics->OverlapCircle(world, touchRadius, near, mask, triggers);
    auto* nearEnd = near.begin() + found;
    std::stable_sort(near.begin(), nearEnd, [world](const Collider* a, const Collider* b) {
        return DistanceTo(*a, world) < DistanceTo(*b, world);
    });
    int n = under;
    for (auto it = near.begin(); it != nearEnd && n < static_cast<int>(out.size()); ++it) {
        // The circle finds the colliders under the point again, so those are skipped. With A and B
        // under the point and B, C, A near it, out becomes A, B, C and 3 is returned.
        if (std::find(out.begin(), out.begin() + under, *it) == out.begin() + under) out[n++] = *it;
    }
    return n;
}

bool WorldInput::IsHeld(const WorldPointerHandler& handler) const {
    return std::any_of(touches_.begin(), touches_.end(),
                       [&](const Touch& t) { return t.finger >= 0 && t.handler.Get() == &handler; });
}

bool WorldInput::IsDragging(const WorldPointerHandler& handler) const {
    return std::any_of(touches_.begin(), touches_.end(), [&](const Touch& t) {
        return t.finger >= 0 && t.dragging && t.handler.Get() == &handler;
    });
}

int WorldInput::HeldCount() const {
    return static_cast<int>(
        std::count_if(touches_.begin(), touches_.end(), [](const Touch& t) { return t.finger >= 0; }));
}

// ---------------------------------------------------------------------------------------------- touches

WorldInput::Touch* WorldInput::Find(int finger) {
    for (Touch& t : touches_) {
        // Free slots hold -1, so Find(-1) gives the first free one, or null when all are taken.
        if (t.finger == finger) return &t;
    }
    return nullptr;
}

glm::vec2 WorldInput::WorldOf(const Touch& touch, glm::vec2 screen) const {
    return ScreenToWorld(screen).value_or(touch.lastWorld);
}

WorldPointer WorldInput::PointerOf(const Touch& touch, const PointerEvent& e, glm::vec2 world,
                                   glm::vec2 delta) const {
    return WorldPointer{e.finger,      world, touch.pressWorld, delta, e.screen, touch.collider.Get(),
                        touch.dragging};
}

void WorldInput::OnPointer(const PointerEvent& e) {
    switch (e.phase) {
        case PointerPhase::Down:
            Down(e);
            return;
        case PointerPhase::Move:
            Move(e);
            return;
        case PointerPhase::Up:
            Up(e);
            return;
    }
}

void WorldInput::Down(const PointerEvent& e) {
    // Input ends a finger's old touch before its new down, so a held slot here is stale.
    if (Touch* stale = Find(e.finger)) *stale = Touch{};
    // A screen on its way out takes no new touches (the UI refuses them too).
    if (runtime_.ScreenChangePending()) return;
    // The bars around a letterboxed game area show no world, though the camera would map them.
    const RenderSystem* render = runtime_.Find<RenderSystem>();
    if (render && !render->Viewport().Contains(e.screen)) return;
    const std::optional<glm::vec2> world = ScreenToWorld(e.screen);
    if (!world) {
        if (!warnedNoCamera_) Log::Warning("WorldInput: no main camera; touches on the world are ignored");
        warnedNoCamera_ = true;
        return;
    }

    PhysicsWorld::QueryBuffer found{};
    const int n = CollidersAt(*world, found);
    WorldPointerHandler* handler = nullptr;
    Collider* collider = nullptr;
    // A collider without an active handler on or above it doesn't block the touch: the search goes
    // on to the next one below. When the loop stops with a handler, collider is the one that led
    // to it.
    for (int i = 0; i < n && !handler; ++i) {
        handler = FindUp<WorldPointerHandler>(found[i]->GetEntity());
        collider = found[i];
    }
    // No slot is taken, so this finger's later moves and up are ignored.
    if (!handler) return;
    Touch* t = Find(-1);
    if (!t) return;  // Input follows no more fingers than we have slots for

    *t = Touch{};
    t->finger = e.finger;
    t->handler = handler;
    t->collider = collider;
    t->pressWorld = t->lastWorld = *world;
    t->lastScreen = e.screen;
    const WorldPointer p = PointerOf(*t, e, *world, glm::vec2(0.0f));
    Deliver(handler, Gate::Active, [&](WorldPointerHandler& h) { h.OnPointerDown(p); });
}

void WorldInput::MaybeBeginDrag(Touch& t, const WorldPointer& p) {
    // Measured from the press, not from the last event, so slow movement adds up. With a threshold
    // of 0.15, a press at x = 1.0 is still a tap at 1.1 and a drag at 1.2.
    if (t.dragging || glm::length(p.world - t.pressWorld) < std::max(dragThreshold, 0.0f)) return;
    if (p.world == t.pressWorld) return;  // a zero threshold still needs movement
    // Set before the call, so that IsDragging already holds inside OnBeginDrag.
    t.dragging = true;
    WorldPointer begin = p;
    begin.dragging = true;
    Deliver(t.handler.Get(), Gate::Active, [&](WorldPointerHandler& h) { h.OnBeginDrag(begin); });
}

void WorldInput::Move(const PointerEvent& e) {
    Touch* t = Find(e.finger);
    if (!t) return;
    const glm::vec2 world = WorldOf(*t, e.screen);
    // Built before lastWorld is overwritten, because the delta is taken from the old value.
    const WorldPointer p = PointerOf(*t, e, world, world - t->lastWorld);
    t->lastWorld = world;
    t->lastScreen = e.screen;
    MaybeBeginDrag(*t, p);
    // The handler may have ended or restarted touches while it ran.
    t = Find(e.finger);
    // The move that begins a drag passes here too, so OnBeginDrag is followed at once by OnDrag
    // with the same position and delta.
    if (!t || !t->dragging) return;
    WorldPointer drag = p;
    drag.dragging = true;
    Deliver(t->handler.Get(), Gate::Active, [&](WorldPointerHandler& h) { h.OnDrag(drag); });
}

void WorldInput::Up(const PointerEvent& e) {
    Touch* slot = Find(e.finger);
    if (!slot) return;
    // The copy keeps the handler, press point and drag state for the calls below once the slot is
    // free.
    Touch t = *slot;
    *slot = Touch{};  // free before calling out: a handler may start new touches
    const glm::vec2 world = WorldOf(t, e.screen);
    WorldPointer p = PointerOf(t, e, world, world - t.lastWorld);
    // A finger that jumped away between two events (no move in between) still dragged.
    if (!t.dragging && p.world != t.pressWorld && glm::length(p.world - t.pressWorld) >= dragThreshold) {
        t.dragging = p.dragging = true;
        Deliver(t.handler.Get(), Gate::Active, [&](WorldPointerHandler& h) {
            h.OnBeginDrag(p);
            h.OnDrag(p);
        });
    }
    WorldPointerHandler* handler = t.handler.Get();
    Deliver(handler, Gate::UnlessDestroyed, [&](WorldPointerHandler& h) { h.OnPointerUp(p); });
    // The handler is fetched and checked again, since OnPointerUp may have destroyed it or turned
    // it off; then no tap follows.
    if (!t.dragging) Deliver(t.handler.Get(), Gate::Active, [&](WorldPointerHandler& h) { h.OnTap(p); });
}

}  // namespace engine
