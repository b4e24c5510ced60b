/*
 * Keeps a collider's settings and passes changes on to its Box2D fixture when it has one.
 * Attaching registers it with the PhysicsWorld, and enabling or disabling then binds or unbinds it
 * there. Setters store the value first, so one made before a fixture exists is kept in the fields.
 * The world does the work that reaches beyond the fixture, such as geometry and trigger changes.
 */
#include "engine/physics/collider.h"

#include "engine/core/entity.h"
#include "engine/core/runtime.h"
#include "engine/physics/physics_world.h"
#include "engine/physics/rigid_body_2d.h"

#include <box2d/box2d.h>

#include <algorithm>
#include <cmath>

namespace engine {

Collider::Collider(const ColliderDef& def)
    : shape_(def.shape),
      radius_(def.radius),
      size_(def.size),
      offset_(def.offset),
      trigger_(def.trigger),
      ownLayer_(def.layer),
      density_(std::max(0.0f, def.density)),
      friction_(def.friction),
      restitution_(def.restitution) {}

Collider::~Collider() = default;

// ---------------------------------------------------------------------------------------------- lifecycle

void Collider::AttachInstance() {
    world_ = &GetRuntime().Get<PhysicsWorld>();
    world_->Register(*this);
}

void Collider::DetachInstance() {
    if (world_) world_->Unregister(*this);
}

void Collider::OnEnable() {
    if (world_) world_->Bind(*this);
}

void Collider::OnDisable() {
    if (world_) world_->Unbind(*this);
}

// ---------------------------------------------------------------------------------------------- settings

void Collider::Reshape(const ColliderDef& def) {
    // Compared before shape_ is overwritten. A Box2D fixture cannot change its shape type, so a
    // circle turned box needs a new fixture, while new sizes only need a refresh.
    const bool newKind = def.shape != shape_;
    shape_ = def.shape;
    radius_ = def.radius;
    size_ = def.size;
    offset_ = def.offset;
    if (!fixture_ || !world_) return;
    if (newKind) {
        world_->RemakeFixture(*this);
    } else {
        world_->RefreshGeometry(*this);
    }
}

void Collider::SetTrigger(bool trigger) {
    if (trigger_ == trigger) return;
    trigger_ = trigger;
    if (!fixture_ || !world_) return;
    fixture_->SetSensor(trigger);
    world_->TriggerChanged(*this);
}

// The entity's layer is read on each call, so a later change to it shows here at once.
int Collider::Layer() const {
    return ownLayer_ != kEntityLayer ? ownLayer_ : GetEntity().Layer();
}

void Collider::SetDensity(float density) {
    density_ = std::max(0.0f, density);
    if (!fixture_ || !live_) return;  // an idle fixture weighs nothing until it comes back
    fixture_->SetDensity(density_);
    // Box2D does not update the body's mass when a fixture's density changes; this call recomputes
    // it from the fixtures.
    fixture_->GetBody()->ResetMassData();
}

void Collider::SetFriction(float friction) {
    friction_ = friction;
    // Contacts that already exist keep the friction Box2D mixed for them earlier; new ones use
    // this value.
    if (fixture_) fixture_->SetFriction(friction);
}

void Collider::SetRestitution(float restitution) {
    restitution_ = restitution;
    if (fixture_) fixture_->SetRestitution(restitution);
}

// ---------------------------------------------------------------------------------------------- queries

bool Collider::CompareTag(std::string_view tag) const {
    return GetEntity().Tag() == tag;
}

bool Collider::IsLive() const {
    // The fixture outlives a disable, so its presence alone does not mean the collider is taking
    // part.
    return fixture_ && live_ && fixture_->GetBody()->IsEnabled();
}

bool Collider::OverlapPoint(glm::vec2 worldPoint) const {
    return IsLive() && fixture_->TestPoint(b2Vec2(worldPoint.x, worldPoint.y));
}

bool Collider::IsTouching(const Collider& other) const {
    return world_ && world_->AreTouching(*this, other);
}

// ---------------------------------------------------------------------------------------------- shapes

void Collider::ScaledSize(glm::vec2 scale, ColliderGeometry& out) const {
    if (shape_ == ShapeType::Circle) {
        // A circle stays a circle under uneven scale by following the larger axis: radius 0.5 at
        // scale (2, -3) gives 1.5.
        out.radius = std::abs(radius_) * std::max(std::abs(scale.x), std::abs(scale.y));
        return;
    }
    // Box2D needs some area; a box squashed to nothing keeps a sliver of one linear slop.
    out.halfExtents = {std::max(std::abs(size_.x * scale.x) * 0.5f, b2_linearSlop),
                       std::max(std::abs(size_.y * scale.y) * 0.5f, b2_linearSlop)};
}

}  // namespace engine
