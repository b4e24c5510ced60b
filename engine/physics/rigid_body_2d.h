// RigidBody2D: the physics body of an entity and of the colliders below it, made from a BodyDef and
// kept in step with the entity's transform in both directions.
#pragma once

#include "engine/core/component.h"
#include "engine/physics/physics_defs.h"
#include "engine/physics/physics_types.h"

#include <glm/vec2.hpp>

#include <vector>

class b2Body;

namespace engine {

class Collider;
class PhysicsWorld;

// Moving a body by code (writing its entity's position, tweening it, walking it) is a move, not a jump:
// during the next physics step the body travels there with the velocity that covers the distance, so
// it raises contacts and Velocity() reports displacement over time. Teleport() is the jump.
//
// The Box2D body is made with the component and kept for its whole life: switching the object off
// (deactivating it, back into its pool) takes the body out of the simulation, not out of the world.
class RigidBody2D final : public Component {
public:
    explicit RigidBody2D(const BodyDef& def = {});
    explicit RigidBody2D(BodyType type);
    ~RigidBody2D() override;

    BodyType Type() const { return type_; }
    void SetType(BodyType type);

    // World units per second; for a body moved by code, its displacement over the last step.
    glm::vec2 Velocity() const;
    void SetVelocity(glm::vec2 velocity);
    // Degrees per second, counter-clockwise.
    float AngularVelocity() const;
    void SetAngularVelocity(float degreesPerSecond);

    float GravityScale() const { return gravityScale_; }
    void SetGravityScale(float scale);
    float LinearDamping() const { return linearDamping_; }
    void SetLinearDamping(float damping);
    float AngularDamping() const { return angularDamping_; }
    void SetAngularDamping(float damping);
    bool FixedRotation() const { return fixedRotation_; }
    void SetFixedRotation(bool fixed);
    // Continuous collision against other dynamic bodies too (fast small projectiles).
    bool IsBullet() const { return bullet_; }
    void SetBullet(bool bullet);

    // Off: the body leaves the world (no contacts, no queries); its overlaps end with exit callbacks.
    bool Simulated() const { return simulated_; }
    void SetSimulated(bool simulated);

    // Kinematic and turning by its own angular velocity or by code.
    bool IsTurning() const {
        return type_ == BodyType::Kinematic && (userAngularVelocity_ != 0.0f || codeTurned_);
    }

    float Mass() const;
    void AddForce(glm::vec2 force);      // until the next step
    void AddImpulse(glm::vec2 impulse);  // at once

    // Where the physics world has the body now (it may lag the entity until the next step).
    glm::vec2 Position() const;
    float Rotation() const;  // degrees
    // Moves the entity; the body follows during the next step as described above.
    void MovePosition(glm::vec2 position);
    void MoveRotation(float degrees);
    // Puts entity and body there at once, with no velocity and no sweep.
    void Teleport(glm::vec2 position);
    void Teleport(glm::vec2 position, float degrees);

    void OnEnable() final;
    void OnDisable() final;

protected:
    void AttachInstance() final;
    void DetachInstance() final;

private:
    friend class PhysicsWorld;
    friend class Collider;

    bool BodyOn() const { return live_ && simulated_; }
    void ApplyBodyState();

    PhysicsWorld* world_ = nullptr;
    std::size_t registryIndex_ = 0;
    BodyType type_;
    glm::vec2 initialVelocity_;
    float initialAngularVelocity_;  // radians per second
    float gravityScale_;
    float linearDamping_;
    float angularDamping_;
    bool fixedRotation_;
    bool bullet_;
    bool simulated_;
    bool live_ = false;  // between OnEnable and OnDisable

    // --- World state, kept by PhysicsWorld
    b2Body* body_ = nullptr;
    std::vector<Collider*> colliders_;  // colliders whose fixtures this body carries
    glm::vec2 userVelocity_{0.0f};      // kinematic: what the game asked for
    float userAngularVelocity_ = 0.0f;  // kinematic, radians per second
    glm::vec2 codeVelocity_{0.0f};      // from code moves during the last step
    float codeAngularVelocity_ = 0.0f;  // radians per second
    bool codeMoved_ = false;
    bool codeTurned_ = false;
    glm::vec2 savedVelocity_{0.0f};  // dynamic: physical velocity before a code move
    float savedAngularVelocity_ = 0.0f;
    glm::vec2 remainingMove_{0.0f};  // code move left for later steps of the frame
    float remainingTurn_ = 0.0f;     // radians
    bool teleportPending_ = false;   // moves in the frame the body came in are its placement
    // The entity's layer and scale when every collider on it last matched them.
    bool ownSettled_ = false;
    int settledLayer_ = 0;
    glm::vec2 settledScale_{0.0f};
};

}  // namespace engine
