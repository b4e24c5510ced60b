/*
 * Keeps an entity's tree links, cached world transform and activity in step. Transform setters
 * mark the subtree dirty, and readers recompute from the nearest clean ancestor down. Activity
 * changes also run down the tree, calling component hooks on the way and clearing scheduled work
 * on deactivation. Hooks run in the middle of these walks, so they can change the lists being
 * walked. Links are raw pointers held on both sides, and parent_ and the parent's children_ must
 * change together.
 */
#include "engine/core/entity.h"

#include "engine/core/runtime.h"

#include <algorithm>
#include <cmath>

namespace engine {

namespace {
constexpr float kDegToRad = 3.14159265358979323846f / 180.0f;

glm::vec2 Rotate(glm::vec2 v, float degrees) {
    const float r = degrees * kDegToRad;
    const float c = std::cos(r), s = std::sin(r);
    return {v.x * c - v.y * s, v.x * s + v.y * c};
}

// The same sums as Rotate, from a cosine and sine worked out once.
glm::vec2 Turn(glm::vec2 v, float c, float s) {
    return {v.x * c - v.y * s, v.x * s + v.y * c};
}

// An axis scaled to zero cannot be inverted; answering 0 keeps infinities and NaN out of the
// transforms.
float SafeDiv(float a, float b) {
    return b == 0.0f ? 0.0f : a / b;
}
}  // namespace

Entity::Entity(Runtime& runtime, std::string name) : runtime_(runtime), name_(std::move(name)) {}

Entity::~Entity() = default;

void Entity::SetName(std::string name) {
    name_ = std::move(name);
    ++runtime_.entityListVersion_;
}

void Entity::Attach(std::shared_ptr<Component> component) {
    // The back pointer is set before the runtime hears of the component, since the component
    // reaches its runtime through it. The reference is taken before the move empties the shared
    // pointer.
    component->entity_ = this;
    Component& c = *component;
    components_.push_back(std::move(component));
    ++componentsVersion_;
    ComponentsChanged();
    runtime_.ComponentAttached(c);
}

void Entity::SetActive(bool active) {
    if (activeSelf_ == active) return;
    activeSelf_ = active;
    RefreshActive(parent_ ? parent_->activeInHierarchy_ : true);
}

void Entity::RefreshActive(bool parentActive) {
    const bool now = parentActive && activeSelf_;
    // Descendants depend on this entity only through activeInHierarchy_, so when it is unchanged
    // the whole subtree can be skipped.
    if (now == activeInHierarchy_) return;
    activeInHierarchy_ = now;
    if (now) runtime_.MarkStartPending();
    DeliverEnable(now);
    // Walked by index because a hook may add children, which would invalidate the iterators of a
    // range loop.
    for (std::size_t i = 0; i < children_.size(); ++i) children_[i]->RefreshActive(now);
}

void Entity::DeliverEnable(bool enable) {
    for (std::size_t i = 0; i < components_.size(); ++i) {
        Component& c = *components_[i];
        if (c.IsDestroying() || !c.created_) continue;
        if (enable && c.enabled_ && !c.enableSent_) {
            c.enableSent_ = true;
            c.OnEnable();
        } else if (!enable && c.enableSent_) {
            // Cleared before the call, so a re-entrant change cannot deliver OnDisable twice.
            c.enableSent_ = false;
            c.OnDisable();
        }
    }
    if (enable) return;
    // A deactivated object keeps nothing running, so a pooled object starts every hand-out clean.
    // That holds for its disabled components too: only deactivation clears, disabling does not.
    for (std::size_t i = 0; i < components_.size(); ++i) {
        Component& c = *components_[i];
        if (!c.mayHaveScheduled_) continue;
        c.mayHaveScheduled_ = false;
        runtime_.routines_.StopAll(&c);
        runtime_.routines_.CancelAllCalls(&c);
    }
}

void Entity::SetParent(Entity* parent, bool keepWorld) {
    if (parent == parent_ || parent == this) return;
    for (Entity* p = parent; p; p = p->parent_) {
        if (p == this) return;  // would make a cycle
    }
    // World values are read while the old parent is still linked; after relinking they would be
    // worked out from the new one.
    const glm::vec3 worldPos = Position();
    const float worldRot = Rotation();
    const glm::vec3 worldScale = LossyScale();
    if (parent_) std::erase(parent_->children_, this);
    parent_ = parent;
    if (parent_) parent_->children_.push_back(this);
    MarkTransformDirty();
    if (keepWorld) {
        SetPosition(worldPos);
        SetRotation(worldRot);
        // Local scale is the wanted world scale divided by the new parent's: 3 under a parent of 2
        // becomes 1.5. An axis the parent scales to 0 becomes 0.
        const glm::vec3 ps = parent_ ? parent_->LossyScale() : glm::vec3(1.0f);
        SetLocalScale(
            glm::vec3{SafeDiv(worldScale.x, ps.x), SafeDiv(worldScale.y, ps.y), SafeDiv(worldScale.z, ps.z)});
    }
    // Activity is refreshed last, so enable and disable hooks see the final parent and placement.
    RefreshActive(parent_ ? parent_->activeInHierarchy_ : true);
    // Under a parent that is on its way out: it goes with the parent rather than outlive it.
    if (parent_ && parent_->destroying_) runtime_.MarkDestroy(*this);
}

Entity* Entity::FindChild(const std::string& name) const {
    // Direct children are all checked before any is searched, so a direct child wins over a deeper
    // match under an earlier sibling. Entities being destroyed are skipped with their subtrees.
    for (Entity* child : children_) {
        if (child->IsDestroying()) continue;
        if (child->name_ == name) return child;
    }
    for (Entity* child : children_) {
        if (child->IsDestroying()) continue;
        if (Entity* found = child->FindChild(name)) return found;
    }
    return nullptr;
}

int Entity::SiblingIndex() const {
    if (!parent_) return 0;
    auto it = std::find(parent_->children_.begin(), parent_->children_.end(), this);
    return static_cast<int>(it - parent_->children_.begin());
}

void Entity::SetSiblingIndex(int index) {
    if (!parent_) return;
    auto& list = parent_->children_;
    std::erase(list, this);
    // Clamped after the removal, so the index counts the other siblings: with four children, an
    // index of 9 becomes 3, the last place.
    index = std::clamp(index, 0, static_cast<int>(list.size()));
    list.insert(list.begin() + index, this);
}

void Entity::MarkSubtreeDirty() {
    worldDirty_ = true;
    for (Entity* child : children_) {
        if (!child->worldDirty_) child->MarkSubtreeDirty();
    }
}

// The same sums, in the same order, as walking up the parents each time: a cached value is the value.
void Entity::RefreshWorld() const {
    if (parent_) {
        const Entity& p = parent_->World();
        // Scale first, then turn, then move. For a parent at (10, 0), turned 90 degrees and scaled
        // by 2, the local point (1, 0) becomes (2, 0), then (0, 2), then (10, 2).
        const glm::vec2 r = Turn({localPosition_.x * p.worldScale_.x, localPosition_.y * p.worldScale_.y},
                                 p.worldCos_, p.worldSin_);
        worldPosition_ = {p.worldPosition_.x + r.x, p.worldPosition_.y + r.y,
                          p.worldPosition_.z + localPosition_.z * p.worldScale_.z};
        // Degrees simply add and are not wrapped, so 270 under 180 reads 450.
        worldRotation_ = p.worldRotation_ + localRotation_;
        worldScale_ = p.worldScale_ * localScale_;
    } else {
        worldPosition_ = localPosition_;
        worldRotation_ = localRotation_;
        worldScale_ = localScale_;
    }
    const float r = worldRotation_ * kDegToRad;
    worldCos_ = std::cos(r);
    worldSin_ = std::sin(r);
    worldDirty_ = false;
}

glm::vec3 Entity::Position() const {
    // A root answers from its local values without refreshing, so its cache may stay dirty after a
    // read.
    return parent_ ? World().worldPosition_ : localPosition_;
}

void Entity::SetPosition(glm::vec3 world) {
    SetLocalPosition(parent_ ? parent_->InverseTransformPoint(world) : world);
}

float Entity::Rotation() const {
    return parent_ ? World().worldRotation_ : localRotation_;
}

void Entity::SetRotation(float worldDegrees) {
    SetLocalRotation(parent_ ? worldDegrees - parent_->Rotation() : worldDegrees);
}

glm::vec3 Entity::LossyScale() const {
    return parent_ ? World().worldScale_ : localScale_;
}

void Entity::SetPositionAndRotation(glm::vec3 world, float worldDegrees) {
    SetPosition(world);
    SetRotation(worldDegrees);
}

glm::vec3 Entity::TransformPoint(glm::vec3 local) const {
    const Entity& w = World();
    const glm::vec3 pos = w.worldPosition_;
    const glm::vec3 scale = w.worldScale_;
    const glm::vec2 r = Turn({local.x * scale.x, local.y * scale.y}, w.worldCos_, w.worldSin_);
    return {pos.x + r.x, pos.y + r.y, pos.z + local.z * scale.z};
}

// Undoes TransformPoint in reverse order: move, turn back, divide by scale. With the parent above,
// (10, 2) becomes (0, 2), then (2, 0), then (1, 0).
glm::vec3 Entity::InverseTransformPoint(glm::vec3 world) const {
    const Entity& w = World();
    const glm::vec3 pos = w.worldPosition_;
    const glm::vec3 scale = w.worldScale_;
    const glm::vec2 r = Rotate({world.x - pos.x, world.y - pos.y}, -w.worldRotation_);
    return {SafeDiv(r.x, scale.x), SafeDiv(r.y, scale.y), SafeDiv(world.z - pos.z, scale.z)};
}

glm::vec2 Entity::Right() const {
    const Entity& w = World();
    return Turn({1.0f, 0.0f}, w.worldCos_, w.worldSin_);
}
glm::vec2 Entity::Up() const {
    const Entity& w = World();
    return Turn({0.0f, 1.0f}, w.worldCos_, w.worldSin_);
}

void Entity::Destroy() {
    runtime_.Destroy(this);
}

void Entity::KeepAcrossScreens() {
    // A child is detached first, keeping its world placement, so the flag is set on a root.
    if (parent_) SetParent(nullptr, true);
    persistent_ = true;
}

}  // namespace engine
