// WorldInput: the runtime module that hands the touches the UI did not take to world objects: it
// finds the collider under a touch through the main camera and the physics queries, and keeps each
// touch with the handler it went down on until it ends, telling taps from drags in world units.
//
// Touches are dispatched as Input applies them, at the start of the frame, after the UI has had its
// look: a touch the UI takes never reaches the world. The queries see colliders where the physics
// world last put them; a screen paused at time scale 0 that moves objects by code calls
// PhysicsWorld::SyncTransforms before it expects touches to find them there.
#pragma once

#include "engine/core/ref.h"
#include "engine/core/runtime.h"
#include "engine/input/input.h"
#include "engine/physics/physics_types.h"
#include "engine/physics/physics_world.h"
#include "engine/world/world_pointer_handler.h"

#include <glm/vec2.hpp>

#include <array>
#include <optional>
#include <span>

namespace engine {

class Camera;
class Collider;
class Entity;

class WorldInput : public Module {
public:
    // A finger moving less than this from where it went down is still a tap. At 100 pixels a unit
    // (orthographicSize 9.6 on the 1920-pixel canvas) it is the UI's drag threshold of about 16 px.
    static constexpr float kDefaultDragThreshold = 0.15f;  // world units

    float dragThreshold = kDefaultDragThreshold;
    // Beyond the point under the finger, colliders this close to it take a touch too (a fingertip is
    // wider than a pixel); 0 asks the point only.
    float touchRadius = 0.0f;  // world units
    // Layers whose colliders take touches at all; queries narrow it further with their own mask.
    LayerMask layerMask = kAllLayers;
    QueryTriggers triggers = QueryTriggers::Include;

    explicit WorldInput(Runtime& runtime);
    ~WorldInput() override;
    WorldInput(const WorldInput&) = delete;
    WorldInput& operator=(const WorldInput&) = delete;

    // The world point under a screen point (z = 0) through the main camera; none without a camera.
    std::optional<glm::vec2> ScreenToWorld(glm::vec2 screen) const;
    std::optional<glm::vec2> WorldToScreen(glm::vec2 world) const;

    // The colliders a touch at this world point would meet, best first: those under the point, the
    // topmost drawn first (sorting layer, then order in layer, then the newer collider); then those
    // within touchRadius, nearest first. Writes at most out.size(); returns how many it wrote.
    int CollidersAt(glm::vec2 world, std::span<Collider*> out, LayerMask mask = kAllLayers) const;

    // The first component of type T, active and enabled, on a collider's entity or above it, going
    // through CollidersAt's order: "which cell lies under this gear", "what would this tap press".
    template <class T>
    T* FindAt(glm::vec2 world, LayerMask mask = kAllLayers, const Entity* ignore = nullptr) const {
        PhysicsWorld::QueryBuffer found{};
        const int n = CollidersAt(world, found, mask);
        for (int i = 0; i < n; ++i) {
            if (IsWithin(ColliderEntity(*found[i]), ignore)) continue;
            if (T* t = FindUp<T>(ColliderEntity(*found[i]))) return t;
        }
        return nullptr;
    }
    // The handler a touch at this point would go to.
    WorldPointerHandler* HandlerAt(glm::vec2 world, LayerMask mask = kAllLayers) const {
        return FindAt<WorldPointerHandler>(world, mask);
    }

    // A touch is held on this handler now.
    bool IsHeld(const WorldPointerHandler& handler) const;
    bool IsDragging(const WorldPointerHandler& handler) const;
    int HeldCount() const;

    // The nearest component of type T on the entity or above it that is active and enabled.
    template <class T>
    static T* FindUp(Entity& from) {
        for (Entity* e = &from; e; e = e->Parent()) {
            T* t = e->GetComponent<T>();
            if (t && t->IsActiveAndEnabled()) return t;
        }
        return nullptr;
    }

private:
    struct Touch {
        int finger = -1;  // -1: free
        Ref<WorldPointerHandler> handler;
        Ref<Collider> collider;
        glm::vec2 pressWorld{0.0f};
        glm::vec2 lastWorld{0.0f};
        glm::vec2 lastScreen{0.0f};
        bool dragging = false;
    };

    static Entity& ColliderEntity(const Collider& collider);
    static bool IsWithin(const Entity& entity, const Entity* root);  // false for a null root

    void OnPointer(const PointerEvent& e);
    void Down(const PointerEvent& e);
    void Move(const PointerEvent& e);
    void Up(const PointerEvent& e);
    Touch* Find(int finger);
    const Camera* MainCamera() const;
    // Where the touch is in the world now; the last known place when no camera sees it.
    glm::vec2 WorldOf(const Touch& touch, glm::vec2 screen) const;
    // Past the threshold: the touch becomes a drag, once.
    void MaybeBeginDrag(Touch& touch, const WorldPointer& p);
    WorldPointer PointerOf(const Touch& touch, const PointerEvent& e, glm::vec2 world, glm::vec2 delta) const;

    Runtime& runtime_;
    std::array<Touch, Input::kMaxFingers> touches_{};
    bool warnedNoCamera_ = false;
};

}  // namespace engine
