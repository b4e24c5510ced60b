// Collider, CircleCollider2D, BoxCollider2D: the shapes an entity meets others with, as solid bodies
// or as trigger areas, carried by the nearest RigidBody2D up the hierarchy or else by a static body.
#pragma once

#include "engine/core/component.h"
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

class Collider : public Component {
public:
    ~Collider() override;

    bool IsTrigger() const { return trigger_; }
    void SetTrigger(bool trigger);
    glm::vec2 Offset() const { return offset_; }
    void SetOffset(glm::vec2 offset);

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
    // Unique within the world for the collider's whole life.
    std::uint32_t Id() const { return id_; }

    // Hooks that keep the collider in the world; final so that no subclass forgets them.
    void OnEnable() final;
    void OnDisable() final;

protected:
    explicit Collider(glm::vec2 offset) : offset_(offset) {}
    void AttachInstance() final;
    void DetachInstance() final;

    virtual bool IsBox() const = 0;
    // Fills the size part of the geometry (radius or half extents) for the entity's scale.
    virtual void ScaledSize(glm::vec2 scale, ColliderGeometry& out) const = 0;
    // After a size setter: rebuild the shape where it stands.
    void ShapeChanged();

private:
    friend class PhysicsWorld;
    friend class ContactTracker;
    friend class RigidBody2D;

    PhysicsWorld* world_ = nullptr;
    std::uint32_t id_ = 0;
    std::size_t registryIndex_ = 0;
    bool trigger_ = false;
    glm::vec2 offset_{0.0f};
    float density_ = 1.0f;
    float friction_ = 0.4f;
    float restitution_ = 0.0f;

    // --- World state, kept by PhysicsWorld
    b2Fixture* fixture_ = nullptr;
    b2Body* implicitBody_ = nullptr;       // own static body when no RigidBody2D carries the collider
    RigidBody2D* rigidBody_ = nullptr;     // carrier; it unbinds us before it goes
    const Entity* boundParent_ = nullptr;  // the entity's parent when the carrier was chosen
    int cachedLayer_ = 0;
    ColliderGeometry geometry_{};
    bool queryPending_ = false;       // look for overlaps with non-dynamic bodies after the next step
    std::vector<Collider*> ignored_;  // pairs switched off with IgnoreCollision, kept on both sides
};

class CircleCollider2D final : public Collider {
public:
    explicit CircleCollider2D(float radius = 0.5f, glm::vec2 offset = {0.0f, 0.0f});
    float Radius() const { return radius_; }
    void SetRadius(float radius);

protected:
    bool IsBox() const override { return false; }
    void ScaledSize(glm::vec2 scale, ColliderGeometry& out) const override;

private:
    float radius_;
};

// A rectangle turned with its entity.
class BoxCollider2D final : public Collider {
public:
    explicit BoxCollider2D(glm::vec2 size = {1.0f, 1.0f}, glm::vec2 offset = {0.0f, 0.0f});
    glm::vec2 Size() const { return size_; }
    void SetSize(glm::vec2 size);

protected:
    bool IsBox() const override { return true; }
    void ScaledSize(glm::vec2 scale, ColliderGeometry& out) const override;

private:
    glm::vec2 size_;
};

}  // namespace engine
