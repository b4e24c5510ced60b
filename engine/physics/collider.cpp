#include "engine/physics/collider.h"

#include "engine/core/entity.h"
#include "engine/core/runtime.h"
#include "engine/physics/physics_world.h"
#include "engine/physics/rigid_body_2d.h"

#include <box2d/box2d.h>

#include <algorithm>
#include <cmath>

namespace engine {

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

void Collider::SetTrigger(bool trigger) {
    if (trigger_ == trigger) return;
    trigger_ = trigger;
    // A solid contact and a trigger overlap are different callbacks: the old kind ends here.
    if (fixture_ && world_) {
        world_->Unbind(*this);
        world_->Bind(*this);
    }
}

void Collider::SetOffset(glm::vec2 offset) {
    offset_ = offset;
    ShapeChanged();
}

void Collider::ShapeChanged() {
    if (fixture_ && world_) world_->RefreshGeometry(*this);
}

void Collider::SetDensity(float density) {
    density_ = std::max(0.0f, density);
    if (!fixture_) return;
    fixture_->SetDensity(density_);
    fixture_->GetBody()->ResetMassData();
}

void Collider::SetFriction(float friction) {
    friction_ = friction;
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
    return fixture_ && fixture_->GetBody()->IsEnabled();
}

bool Collider::OverlapPoint(glm::vec2 worldPoint) const {
    return IsLive() && fixture_->TestPoint(b2Vec2(worldPoint.x, worldPoint.y));
}

bool Collider::IsTouching(const Collider& other) const {
    return world_ && world_->AreTouching(*this, other);
}

// ---------------------------------------------------------------------------------------------- shapes

CircleCollider2D::CircleCollider2D(float radius, glm::vec2 offset) : Collider(offset), radius_(radius) {}

void CircleCollider2D::SetRadius(float radius) {
    radius_ = radius;
    ShapeChanged();
}

void CircleCollider2D::ScaledSize(glm::vec2 scale, ColliderGeometry& out) const {
    out.radius = std::abs(radius_) * std::max(std::abs(scale.x), std::abs(scale.y));
}

BoxCollider2D::BoxCollider2D(glm::vec2 size, glm::vec2 offset) : Collider(offset), size_(size) {}

void BoxCollider2D::SetSize(glm::vec2 size) {
    size_ = size;
    ShapeChanged();
}

void BoxCollider2D::ScaledSize(glm::vec2 scale, ColliderGeometry& out) const {
    // Box2D needs some area; a box squashed to nothing keeps a sliver of one linear slop.
    out.halfExtents = {std::max(std::abs(size_.x * scale.x) * 0.5f, b2_linearSlop),
                       std::max(std::abs(size_.y * scale.y) * 0.5f, b2_linearSlop)};
}

}  // namespace engine
