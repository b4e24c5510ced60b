/*
 * Passes the game's requests on to a Box2D body and keeps apart the velocity the game asked for
 * and the velocity that comes from moving the entity by code. Angles are degrees at the public
 * methods and radians in the stored fields and in Box2D. Enabling, disabling and the simulated
 * switch meet in ApplyBodyState, which brings the body in or takes it out. The methods that need a
 * body check for one first, and a change that can alter which colliders overlap is reported to the
 * PhysicsWorld collider by collider.
 */
#include "engine/physics/rigid_body_2d.h"

#include "engine/core/entity.h"
#include "engine/core/runtime.h"
#include "engine/physics/collider.h"
#include "engine/physics/physics_world.h"

#include "engine/physics/own_pair_finder.h"

#include <box2d/box2d.h>

namespace engine {

namespace {
constexpr float kDegToRad = 3.14159265358979323846f / 180.0f;
constexpr float kRadToDeg = 180.0f / 3.14159265358979323846f;
}  // namespace

// Only copies the settings; no Box2D body exists yet. The angular velocity is turned into radians
// here, so 180 degrees per second is stored as about 3.14.
RigidBody2D::RigidBody2D(const BodyDef& def)
    : type_(def.type),
      initialVelocity_(def.velocity),
      initialAngularVelocity_(def.angularVelocity * kDegToRad),
      gravityScale_(def.gravityScale),
      linearDamping_(def.linearDamping),
      angularDamping_(def.angularDamping),
      fixedRotation_(def.fixedRotation),
      bullet_(def.bullet),
      simulated_(def.simulated) {}

RigidBody2D::RigidBody2D(BodyType type) : RigidBody2D(BodyDef{.type = type}) {}

RigidBody2D::~RigidBody2D() = default;

// ---------------------------------------------------------------------------------------------- lifecycle

void RigidBody2D::AttachInstance() {
    world_ = &GetRuntime().Get<PhysicsWorld>();
    world_->Register(*this);
}

void RigidBody2D::DetachInstance() {
    if (world_) world_->Unregister(*this);
}

void RigidBody2D::OnEnable() {
    live_ = true;
    ApplyBodyState();
}

void RigidBody2D::OnDisable() {
    live_ = false;
    ApplyBodyState();
}

void RigidBody2D::SetSimulated(bool simulated) {
    if (simulated_ == simulated) return;
    simulated_ = simulated;
    ApplyBodyState();
}

// Compares the wanted state (live and simulated) with what Box2D has and acts only on a
// difference. A repeated call therefore neither places the body again nor ends its overlaps twice.
void RigidBody2D::ApplyBodyState() {
    if (!body_ || !world_) return;
    const bool on = BodyOn();
    if (body_->IsEnabled() == on) return;
    if (on) {
        // The entity may have moved while the body was out, so the body takes its pose before it
        // is enabled; otherwise it would come in at its old place.
        const glm::vec3 p = GetEntity().Position();
        body_->SetTransform(b2Vec2(p.x, p.y), GetEntity().Rotation() * kDegToRad);
        body_->SetEnabled(true);
        teleportPending_ = true;
        // What is left of an earlier code move was measured from the old place and must not be
        // added to the new one.
        remainingMove_ = {0.0f, 0.0f};
        remainingTurn_ = 0.0f;
        for (Collider* c : colliders_) {
            world_->ownPairs_->Sync(*c);
            world_->MarkChanged(*c);
        }
    } else {
        body_->SetEnabled(false);
        // Clears the share from code moves, so Velocity() no longer reports the last step's
        // displacement. A kinematic body's userVelocity_ is kept.
        codeMoved_ = codeTurned_ = false;
        codeVelocity_ = {0.0f, 0.0f};
        codeAngularVelocity_ = 0.0f;
        for (Collider* c : colliders_) world_->ownPairs_->Sync(*c);
        world_->EndOverlaps(*this);
    }
}

// ---------------------------------------------------------------------------------------------- type

void RigidBody2D::SetType(BodyType type) {
    if (type_ == type) return;
    type_ = type;
    if (!body_) return;
    // Read before the type changes, because Box2D zeroes the velocities of a body that becomes
    // static.
    const b2Vec2 v = body_->GetLinearVelocity();
    const float w = body_->GetAngularVelocity();
    body_->SetType(type == BodyType::Dynamic     ? b2_dynamicBody
                   : type == BodyType::Kinematic ? b2_kinematicBody
                                                 : b2_staticBody);
    // Only a kinematic body keeps its velocity in the user fields, so a body turned kinematic goes
    // on at the speed it had. For the other types they are zeroed.
    userVelocity_ = type == BodyType::Kinematic ? glm::vec2(v.x, v.y) : glm::vec2(0.0f);
    userAngularVelocity_ = type == BodyType::Kinematic ? w : 0.0f;
    codeMoved_ = codeTurned_ = false;
    codeVelocity_ = {0.0f, 0.0f};
    codeAngularVelocity_ = 0.0f;
    // Box2D drops the body's contacts; have them found again at the next step, not one later.
    body_->SetTransform(body_->GetPosition(), body_->GetAngle());
    for (Collider* c : colliders_) {
        world_->ownPairs_->Sync(*c);
        world_->Invalidate(*c);
    }
}

// ---------------------------------------------------------------------------------------------- motion

glm::vec2 RigidBody2D::Velocity() const {
    if (!body_) return {0.0f, 0.0f};
    switch (type_) {
        case BodyType::Static:
            return {0.0f, 0.0f};
        case BodyType::Kinematic:
            return userVelocity_ + codeVelocity_;
        case BodyType::Dynamic:
            break;
    }
    const b2Vec2 v = body_->GetLinearVelocity();
    return glm::vec2(v.x, v.y) + (codeMoved_ ? codeVelocity_ : glm::vec2(0.0f));
}

// Ignored without a body or on a static one. The code share is dropped, so Velocity() answers with
// exactly the value set here, not that value plus the last code move.
void RigidBody2D::SetVelocity(glm::vec2 velocity) {
    if (!body_ || type_ == BodyType::Static) return;
    if (type_ == BodyType::Kinematic) userVelocity_ = velocity;
    codeMoved_ = false;
    codeVelocity_ = {0.0f, 0.0f};
    body_->SetLinearVelocity(b2Vec2(velocity.x, velocity.y));
}

float RigidBody2D::AngularVelocity() const {
    if (!body_) return 0.0f;
    switch (type_) {
        case BodyType::Static:
            return 0.0f;
        case BodyType::Kinematic:
            return (userAngularVelocity_ + codeAngularVelocity_) * kRadToDeg;
        case BodyType::Dynamic:
            break;
    }
    return (body_->GetAngularVelocity() + (codeTurned_ ? codeAngularVelocity_ : 0.0f)) * kRadToDeg;
}

void RigidBody2D::SetAngularVelocity(float degreesPerSecond) {
    if (!body_ || type_ == BodyType::Static) return;
    const float w = degreesPerSecond * kDegToRad;
    if (type_ == BodyType::Kinematic) userAngularVelocity_ = w;
    codeTurned_ = false;
    codeAngularVelocity_ = 0.0f;
    body_->SetAngularVelocity(w);
}

// Unlike the velocity setters, this one and the four below also store the value when there is no
// body, so the getters stay right.
void RigidBody2D::SetGravityScale(float scale) {
    gravityScale_ = scale;
    if (body_) body_->SetGravityScale(scale);
}

void RigidBody2D::SetLinearDamping(float damping) {
    linearDamping_ = damping;
    if (body_) body_->SetLinearDamping(damping);
}

void RigidBody2D::SetAngularDamping(float damping) {
    angularDamping_ = damping;
    if (body_) body_->SetAngularDamping(damping);
}

void RigidBody2D::SetFixedRotation(bool fixed) {
    fixedRotation_ = fixed;
    if (body_) body_->SetFixedRotation(fixed);
}

void RigidBody2D::SetBullet(bool bullet) {
    bullet_ = bullet;
    if (body_) body_->SetBullet(bullet);
}

float RigidBody2D::Mass() const {
    return body_ ? body_->GetMass() : 0.0f;
}

// Static and kinematic bodies ignore forces and impulses. The last argument wakes a sleeping body,
// which would otherwise not react.
void RigidBody2D::AddForce(glm::vec2 force) {
    if (body_ && type_ == BodyType::Dynamic) body_->ApplyForceToCenter(b2Vec2(force.x, force.y), true);
}

void RigidBody2D::AddImpulse(glm::vec2 impulse) {
    if (body_ && type_ == BodyType::Dynamic)
        body_->ApplyLinearImpulseToCenter(b2Vec2(impulse.x, impulse.y), true);
}

// ---------------------------------------------------------------------------------------------- placement

glm::vec2 RigidBody2D::Position() const {
    if (!body_) return {0.0f, 0.0f};
    const b2Vec2 p = body_->GetPosition();
    return {p.x, p.y};
}

float RigidBody2D::Rotation() const {
    return body_ ? body_->GetAngle() * kRadToDeg : 0.0f;
}

// Writes only the entity and keeps its z. Position() goes on returning the body's old place until
// a step carries it over.
void RigidBody2D::MovePosition(glm::vec2 position) {
    Entity& e = GetEntity();
    e.SetPosition({position.x, position.y, e.Position().z});
}

void RigidBody2D::MoveRotation(float degrees) {
    GetEntity().SetRotation(degrees);
}

void RigidBody2D::Teleport(glm::vec2 position) {
    Teleport(position, GetEntity().Rotation());
}

void RigidBody2D::Teleport(glm::vec2 position, float degrees) {
    Entity& e = GetEntity();
    e.SetPositionAndRotation({position.x, position.y, e.Position().z}, degrees);
    if (!body_) return;
    body_->SetTransform(b2Vec2(position.x, position.y), degrees * kDegToRad);
    // Drops the rest of a move being spread over the frame's steps, which would otherwise push the
    // body past its target.
    remainingMove_ = {0.0f, 0.0f};
    remainingTurn_ = 0.0f;
    codeMoved_ = codeTurned_ = false;
    codeVelocity_ = {0.0f, 0.0f};
    codeAngularVelocity_ = 0.0f;
    for (Collider* c : colliders_) world_->MarkChanged(*c);
}

}  // namespace engine
