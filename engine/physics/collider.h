// Collider: the shape an entity meets others with, as a solid body or as a trigger area, made from a
// ColliderDef and carried by the nearest RigidBody2D up the hierarchy or else by a static body.
// CircleCollider2D and BoxCollider2D are shorthands for the two shapes.
#pragma once

#include "engine/core/component.h"
#include "engine/physics/physics_defs.h"
#include "engine/physics/physics_types.h"

#include <glm/vec2.hpp>

#include <cstdint>
#include <string_view>
#include <vector>

class b2Body;
class b2Fixture;

namespace engine {

class PhysicsWorld;
class RigidBody2D;

// The geometry of a collider in the frame of the body that carries it.
struct ColliderGeometry {
    glm::vec2 center{0.0f};
    float radius = 0.0f;          // circles
    glm::vec2 halfExtents{0.0f};  // boxes
    float angle = 0.0f;           // boxes, radians
    bool operator==(const ColliderGeometry&) const = default;
};

// The Box2D fixture is made when the collider first comes in and kept until the collider goes: an
// object switched off (a pooled one back in its pool) leaves the simulation but keeps its fixture, so
// handing it out again makes no Box2D body or fixture.
class Collider : public Component {
public:
    explicit Collider(const ColliderDef& def = {});
    ~Collider() override;

    ShapeType Shape() const { return shape_; }
    float Radius() const { return radius_; }
    glm::vec2 Size() const { return size_; }
    glm::vec2 Offset() const { return offset_; }
    // Takes the shape, size and offset of `def` in place; trigger, layer and material stay as they are.
    void Reshape(const ColliderDef& def);

    bool IsTrigger() const { return trigger_; }
    // A solid contact and a trigger overlap are different callbacks: overlaps of the old kind end here.
    void SetTrigger(bool trigger);
    // The layer the collider meets others on: its own, or its entity's as it is now.
    int Layer() const;

    // Material of solid contacts.
    float Density() const { return density_; }
    void SetDensity(float density);
    float Friction() const { return friction_; }
    void SetFriction(float friction);
    float Restitution() const { return restitution_; }
    void SetRestitution(float restitution);

    // The body carrying this collider; null for a collider standing on its own static body.
    RigidBody2D* AttachedRigidbody() const { return rigidBody_; }
    bool CompareTag(std::string_view tag) const;
    // Whether the collider is in the physics world now (enabled, active, body simulated).
    bool IsLive() const;
    // Whether the point lies inside the shape as the physics world last placed it.
    bool OverlapPoint(glm::vec2 worldPoint) const;
    // Whether the two overlap as of the last physics step.
    bool IsTouching(const Collider& other) const;
    // Where the shape stands on the body that carries it, as the physics world last placed it.
    const ColliderGeometry& Geometry() const { return geometry_; }
    // Unique within the world for the collider's whole life.
    std::uint32_t Id() const { return id_; }

    // Hooks that keep the collider in the world; final so that no subclass forgets them.
    void OnEnable() final;
    void OnDisable() final;

protected:
    void AttachInstance() final;
    void DetachInstance() final;

private:
    friend class PhysicsWorld;
    friend class ContactTracker;
    friend class OwnPairFinder;
    friend class RigidBody2D;

    // Fills the size part of the geometry (radius or half extents) for the entity's scale.
    void ScaledSize(glm::vec2 scale, ColliderGeometry& out) const;

    PhysicsWorld* world_ = nullptr;
    std::uint32_t id_ = 0;
    std::size_t registryIndex_ = 0;
    ShapeType shape_;
    float radius_;
    glm::vec2 size_;
    glm::vec2 offset_;
    bool trigger_;
    int ownLayer_;
    float density_;
    float friction_;
    float restitution_;

    // --- World state, kept by PhysicsWorld
    b2Fixture* fixture_ = nullptr;
    b2Body* implicitBody_ = nullptr;  // own static body when no RigidBody2D carries the collider
    glm::vec2 implicitAt_{0.0f};      // where the world last put that body, and its turn in radians
    float implicitTurn_ = 0.0f;
    RigidBody2D* rigidBody_ = nullptr;     // carrier; it unbinds us before it goes
    const Entity* boundParent_ = nullptr;  // the entity's parent when the carrier was chosen
    bool live_ = false;                    // between OnEnable and OnDisable
    bool onOwnBody_ = false;               // carried by a RigidBody2D on its own entity
    std::size_t looseIndex_ = static_cast<std::size_t>(-1);  // in PhysicsWorld's list of the others
    int cachedLayer_ = 0;
    ColliderGeometry geometry_{};
    glm::vec2 syncedScale_{0.0f};  // the entity's scale its geometry was last worked out for
    bool queryPending_ = false;    // moved or changed: its pairs with non-dynamic bodies are tested again
    int ownProxy_ = -1;            // in OwnPairFinder's broad phase
    glm::vec2 ownLower_{0.0f};     // the box the proxy was last given: the shape's, widened
    glm::vec2 ownUpper_{0.0f};
    // Where the shape stood when the finder last measured how far it travelled.
    glm::vec2 ownLastCentre_{0.0f};
    float ownLastAngle_ = 0.0f;
    std::uint32_t pairEpoch_ = 0;
    bool stayKnown_ = false;         // the two below were worked out,
    std::uint32_t stayVersion_ = 0;  // for this version of the entity's list of components
    bool triggerStayHeard_ = false;
    bool collisionStayHeard_ = false;
    // changes other than motion (shape, filter, kind, body type)
    std::vector<Collider*> ignored_;  // pairs switched off with IgnoreCollision, kept on both sides
};

class CircleCollider2D final : public Collider {
public:
    explicit CircleCollider2D(float radius = 0.5f, glm::vec2 offset = {0.0f, 0.0f})
        : Collider(ColliderDef::Circle(radius, offset)) {}
};

// A rectangle turned with its entity.
class BoxCollider2D final : public Collider {
public:
    explicit BoxCollider2D(glm::vec2 size = {1.0f, 1.0f}, glm::vec2 offset = {0.0f, 0.0f})
        : Collider(ColliderDef::Box(size, offset)) {}
};

}  // namespace engine
