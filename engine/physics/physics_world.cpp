#include "engine/physics/physics_world.h"

#include "engine/core/entity.h"
#include "engine/core/log.h"
#include "engine/physics/own_pair_finder.h"

#include <box2d/box2d.h>

#include <algorithm>
#include <cmath>

// Box2D times every step, its islands and its contact passes with gettimeofday for a profile that
// this game never reads; on a machine without a fast clock source that was a tenth of a headless
// frame. These definitions stand in for the library's own (the library calls them through its
// procedure linkage table, so the program's wins): the step is the same step, only unclocked. Only
// where the library's timer is the gettimeofday one (desktop Linux, Android, Apple).
#if defined(__linux__) || defined(__APPLE__)
b2Timer::b2Timer() : m_start_sec(0), m_start_usec(0) {}
void b2Timer::Reset() {}
float b2Timer::GetMilliseconds() const {
    return 0.0f;
}
#endif

namespace engine {

namespace {

constexpr float kPi = 3.14159265358979323846f;
constexpr float kDegToRad = kPi / 180.0f;
constexpr float kRadToDeg = 180.0f / kPi;
// Code moves longer than this in one step are jumps: Box2D caps a step's travel at 2 units and its turn
// at a quarter turn, so a body chasing a far target by velocity would lag for several steps.
constexpr float kMaxCodeStep = 1.8f;
constexpr float kMaxCodeTurn = 0.45f * kPi;
// A ray with no end in sight still needs one for the broad phase.
constexpr float kMaxRayLength = 1.0e5f;

b2Vec2 ToB2(glm::vec2 v) {
    return {v.x, v.y};
}
glm::vec2 FromB2(const b2Vec2& v) {
    return {v.x, v.y};
}

Collider* ColliderOf(const b2Fixture* fixture) {
    return reinterpret_cast<Collider*>(const_cast<b2Fixture*>(fixture)->GetUserData().pointer);
}

float WrapRadians(float a) {
    if (a >= -kPi && a <= kPi) return a;  // nearly always: the turn of one step
    a = std::fmod(a + kPi, 2.0f * kPi);
    if (a < 0.0f) a += 2.0f * kPi;
    return a - kPi;
}

// Round trips through parent transforms cost a few ulps; anything below this is not a move.
bool SamePosition(glm::vec2 a, glm::vec2 b) {
    const float scale =
        1.0f + std::max(std::max(std::abs(a.x), std::abs(a.y)), std::max(std::abs(b.x), std::abs(b.y)));
    return std::abs(a.x - b.x) <= 1e-5f * scale && std::abs(a.y - b.y) <= 1e-5f * scale;
}

bool SameTurn(float radians, float magnitude) {
    return std::abs(radians) <= 2e-6f + 1e-7f * std::abs(magnitude);
}

bool NearlyEqual(float a, float b) {
    return std::abs(a - b) <= 1e-6f * (1.0f + std::abs(a) + std::abs(b));
}

bool SameGeometry(const ColliderGeometry& a, const ColliderGeometry& b) {
    return NearlyEqual(a.center.x, b.center.x) && NearlyEqual(a.center.y, b.center.y) &&
           NearlyEqual(a.radius, b.radius) && NearlyEqual(a.halfExtents.x, b.halfExtents.x) &&
           NearlyEqual(a.halfExtents.y, b.halfExtents.y) && NearlyEqual(a.angle, b.angle);
}

glm::vec2 Rotate(glm::vec2 v, float radians) {
    const float c = std::cos(radians), s = std::sin(radians);
    return {v.x * c - v.y * s, v.x * s + v.y * c};
}

// Nearly every physics object is a root, whose world transform is its local one: the steps read and
// write those directly instead of going through the hierarchy.
glm::vec3 WorldPosition(const Entity& e) {
    return e.Parent() ? e.Position() : e.LocalPosition();
}
float WorldDegrees(const Entity& e) {
    return e.Parent() ? e.Rotation() : e.LocalRotation();
}
glm::vec3 WorldScale(const Entity& e) {
    return e.Parent() ? e.LossyScale() : e.LocalScale();
}
void PlaceEntity(Entity& e, glm::vec3 position, float degrees, bool move, bool rotate) {
    if (e.Parent()) {
        if (move && rotate) {
            e.SetPositionAndRotation(position, degrees);
        } else if (move) {
            e.SetPosition(position);
        } else if (rotate) {
            e.SetRotation(degrees);
        }
        return;
    }
    if (move) e.SetLocalPosition(position);
    if (rotate) e.SetLocalRotation(degrees);
}

int ValidLayer(int layer) {
    return (layer >= 0 && layer < kLayerCount) ? layer : 0;
}

}  // namespace

// ---------------------------------------------------------------------------------------------- filter

class PhysicsWorld::Filter final : public b2ContactFilter {
public:
    explicit Filter(const PhysicsWorld& world) : world_(world) {}
    bool ShouldCollide(b2Fixture* a, b2Fixture* b) override {
        const Collider* ca = ColliderOf(a);
        const Collider* cb = ColliderOf(b);
        return ca && cb && world_.ShouldCollide(*ca, *cb);
    }

private:
    const PhysicsWorld& world_;
};

// ---------------------------------------------------------------------------------------------- world

PhysicsWorld::PhysicsWorld(Runtime& runtime)
    : runtime_(runtime),
      filter_(std::make_unique<Filter>(*this)),
      world_(std::make_unique<b2World>(b2Vec2(0, 0))),
      ownPairs_(std::make_unique<OwnPairFinder>()) {
    matrix_.fill(kAllLayers);
    world_->SetContactFilter(filter_.get());
    // A sleeping body skips contact updates, so a static collider moved next to it would go unnoticed.
    world_->SetAllowSleeping(false);
}

PhysicsWorld::~PhysicsWorld() {
    if (!colliders_.empty() || !bodies_.empty()) {
        Log::Error("Physics: world destroyed with {} colliders and {} bodies still registered",
                   colliders_.size(), bodies_.size());
    }
    world_.reset();
}

glm::vec2 PhysicsWorld::Gravity() const {
    return FromB2(world_->GetGravity());
}
void PhysicsWorld::SetGravity(glm::vec2 gravity) {
    world_->SetGravity(ToB2(gravity));
}

void PhysicsWorld::SetSolverIterations(int velocityIterations, int positionIterations) {
    velocityIterations_ = std::max(1, velocityIterations);
    positionIterations_ = std::max(1, positionIterations);
}

// ---------------------------------------------------------------------------------------------- layers

void PhysicsWorld::SetLayerCollision(int layerA, int layerB, bool collide) {
    if (layerA < 0 || layerA >= kLayerCount || layerB < 0 || layerB >= kLayerCount) {
        Log::Error("Physics: SetLayerCollision({}, {}) outside the layers 0..31", layerA, layerB);
        return;
    }
    if (LayersCollide(layerA, layerB) == collide) return;
    if (collide) {
        matrix_[layerA] |= LayerBit(layerB);
        matrix_[layerB] |= LayerBit(layerA);
    } else {
        matrix_[layerA] &= ~LayerBit(layerB);
        matrix_[layerB] &= ~LayerBit(layerA);
    }
    for (Collider* c : colliders_) {
        if (c->live_ && (c->cachedLayer_ == layerA || c->cachedLayer_ == layerB)) Refilter(*c);
    }
}

bool PhysicsWorld::LayersCollide(int layerA, int layerB) const {
    if (layerA < 0 || layerA >= kLayerCount) return false;
    return (matrix_[layerA] & LayerBit(layerB)) != 0;
}

LayerMask PhysicsWorld::CollisionMask(int layer) const {
    return (layer >= 0 && layer < kLayerCount) ? matrix_[layer] : LayerMask{0};
}

// ---------------------------------------------------------------------------------------------- pairs

void PhysicsWorld::IgnoreCollision(Collider& a, Collider& b, bool ignore) {
    if (&a == &b) return;
    if (IsCollisionIgnored(a, b) == ignore) return;
    if (ignore) {
        a.ignored_.push_back(&b);
        b.ignored_.push_back(&a);
        contacts_.EndPair(a, b);
    } else {
        std::erase(a.ignored_, &b);
        std::erase(b.ignored_, &a);
    }
    // Box2D drops or finds the contact at the next step; our own pass looks again too.
    if (a.fixture_) Refilter(a);
    if (b.fixture_) Refilter(b);
}

bool PhysicsWorld::IsCollisionIgnored(const Collider& a, const Collider& b) const {
    const auto& shorter = a.ignored_.size() <= b.ignored_.size() ? a.ignored_ : b.ignored_;
    const Collider* other = &shorter == &a.ignored_ ? &b : &a;
    return std::find(shorter.begin(), shorter.end(), other) != shorter.end();
}

bool PhysicsWorld::ShouldCollide(const Collider& a, const Collider& b) const {
    if (&a == &b || !a.live_ || !b.live_) return false;
    if (!LayersCollide(a.cachedLayer_, b.cachedLayer_)) return false;
    return a.ignored_.empty() || b.ignored_.empty() || !IsCollisionIgnored(a, b);
}

void PhysicsWorld::Refilter(Collider& c) {
    c.fixture_->Refilter();
    Invalidate(c);
    // Refilter alone finds new pairs only at the end of the next step; a no-op move makes it the start.
    b2Body* body = c.fixture_->GetBody();
    body->SetTransform(body->GetPosition(), body->GetAngle());
}

void PhysicsWorld::EndOverlaps(RigidBody2D& body) {
    contacts_.EndPairsWhere([&body](const ContactTracker::Pair& p) {
        return p.a->rigidBody_ == &body || p.b->rigidBody_ == &body;
    });
}

// ---------------------------------------------------------------------------------------------- registration

void PhysicsWorld::Register(Collider& c) {
    c.id_ = nextColliderId_++;
    c.registryIndex_ = colliders_.size();
    colliders_.push_back(&c);
}

void PhysicsWorld::Unregister(Collider& c) {
    Unbind(c);
    if (c.fixture_) DetachFixture(c);
    if (c.queryPending_) std::erase(changed_, &c);
    for (Collider* other : c.ignored_) std::erase(other->ignored_, &c);
    c.ignored_.clear();
    Collider* last = colliders_.back();
    colliders_[c.registryIndex_] = last;
    last->registryIndex_ = c.registryIndex_;
    colliders_.pop_back();
    c.world_ = nullptr;
}

void PhysicsWorld::Register(RigidBody2D& rb) {
    Entity& e = rb.GetEntity();
    if (e.GetComponent<RigidBody2D>() != &rb) {
        Log::Warning("Physics: {} has more than one RigidBody2D; its colliders ride on the first", e.Name());
    }
    const glm::vec3 p = e.Position();
    b2BodyDef def;
    def.type = rb.type_ == BodyType::Dynamic     ? b2_dynamicBody
               : rb.type_ == BodyType::Kinematic ? b2_kinematicBody
                                                 : b2_staticBody;
    def.position.Set(p.x, p.y);
    def.angle = e.Rotation() * kDegToRad;
    if (rb.type_ != BodyType::Static) {
        def.linearVelocity = ToB2(rb.initialVelocity_);
        def.angularVelocity = rb.initialAngularVelocity_;
    }
    if (rb.type_ == BodyType::Kinematic) {
        rb.userVelocity_ = rb.initialVelocity_;
        rb.userAngularVelocity_ = rb.initialAngularVelocity_;
    }
    def.gravityScale = rb.gravityScale_;
    def.linearDamping = rb.linearDamping_;
    def.angularDamping = rb.angularDamping_;
    def.fixedRotation = rb.fixedRotation_;
    def.bullet = rb.bullet_;
    def.allowSleep = false;
    def.enabled = false;  // until OnEnable
    rb.body_ = world_->CreateBody(&def);
    ++bodiesMade_;
    rb.registryIndex_ = bodies_.size();
    bodies_.push_back(&rb);
    // Colliders below that stood on their own, or on a body further up, now ride on this one.
    RebindSubtree(e);
}

void PhysicsWorld::Unregister(RigidBody2D& rb) {
    // No longer a carrier from here on. Carried colliders that are going too just leave; the others move
    // to the next body up, or stand alone.
    b2Body* body = rb.body_;
    rb.body_ = nullptr;
    while (!rb.colliders_.empty()) {
        Collider& c = *rb.colliders_.back();
        if (c.IsDestroying()) {
            Unbind(c);
            DetachFixture(c);
        } else {
            Rebind(c);
        }
    }
    world_->DestroyBody(body);
    RigidBody2D* last = bodies_.back();
    bodies_[rb.registryIndex_] = last;
    last->registryIndex_ = rb.registryIndex_;
    bodies_.pop_back();
    rb.world_ = nullptr;
}

// ---------------------------------------------------------------------------------------------- binding

bool PhysicsWorld::IsWithin(const Entity& entity, const Entity& root) {
    for (const Entity* e = &entity; e; e = e->Parent()) {
        if (e == &root) return true;
    }
    return false;
}

RigidBody2D* PhysicsWorld::FindCarrier(const Collider& c) const {
    for (const Entity* e = &c.GetEntity(); e; e = e->Parent()) {
        if (auto* rb = e->GetComponent<RigidBody2D>(); rb && rb->body_) return rb;
    }
    return nullptr;
}

ColliderGeometry PhysicsWorld::ComputeGeometry(const Collider& c) const {
    const Entity& e = c.GetEntity();
    const glm::vec3 s3 = e.LossyScale();
    const glm::vec2 scale{s3.x, s3.y};
    ColliderGeometry g;
    c.ScaledSize(scale, g);
    const glm::vec2 offset = c.offset_ * scale;
    const bool box = c.shape_ == ShapeType::Box;
    const Entity* carrier = c.rigidBody_ ? &c.rigidBody_->GetEntity() : &e;
    if (carrier == &e) {
        g.center = offset;
        g.angle = 0.0f;
        return g;
    }
    // A collider on an entity below its body: its place in the body's frame.
    const float relTurn = (e.Rotation() - carrier->Rotation()) * kDegToRad;
    const glm::vec3 ep = e.Position(), cp = carrier->Position();
    const glm::vec2 relPos = Rotate({ep.x - cp.x, ep.y - cp.y}, -carrier->Rotation() * kDegToRad);
    g.center = relPos + Rotate(offset, relTurn);
    g.angle = box ? WrapRadians(relTurn) : 0.0f;
    return g;
}

namespace {

void ApplyGeometry(b2Shape* shape, const ColliderGeometry& g) {
    if (shape->GetType() == b2Shape::e_circle) {
        auto* circle = static_cast<b2CircleShape*>(shape);
        circle->m_p.Set(g.center.x, g.center.y);
        circle->m_radius = g.radius;
    } else {
        static_cast<b2PolygonShape*>(shape)->SetAsBox(g.halfExtents.x, g.halfExtents.y, ToB2(g.center),
                                                      g.angle);
    }
}

}  // namespace

int PhysicsWorld::ResolveLayer(const Collider& c) const {
    const int layer = c.Layer();
    if (ValidLayer(layer) != layer) {
        Log::Warning("Physics: {} is on layer {}, outside 0..31; its collider uses layer 0",
                     c.GetEntity().Name(), layer);
    }
    return ValidLayer(layer);
}

void PhysicsWorld::Bind(Collider& c) {
    if (c.live_ || !c.world_ || !c.IsActiveAndEnabled()) return;
    c.live_ = true;
    if (c.rigidBody_) c.rigidBody_->ownSettled_ = false;
    // Moved under another body while idle: the old fixture belongs to the old carrier.
    if (c.fixture_ && FindCarrier(c) != c.rigidBody_) DetachFixture(c);
    if (!c.fixture_) {
        CreateFixture(c);
        return;
    }
    // Back from idle on the fixture it kept: put it where its entity is now and let it meet again.
    Entity& e = c.GetEntity();
    c.boundParent_ = e.Parent();
    c.cachedLayer_ = ResolveLayer(c);
    if (c.implicitBody_) {
        const glm::vec3 p = e.Position();
        c.implicitAt_ = {p.x, p.y};
        c.implicitTurn_ = e.Rotation() * kDegToRad;
        c.implicitBody_->SetTransform(ToB2(c.implicitAt_), c.implicitTurn_);
        RefreshGeometry(c);
        c.syncedScale_ = glm::vec2(e.LossyScale());
        c.implicitBody_->SetEnabled(true);
    } else {
        RefreshGeometry(c);
        c.syncedScale_ = glm::vec2(e.LossyScale());
        b2Body* body = c.fixture_->GetBody();
        if (c.density_ > 0.0f) {
            c.fixture_->SetDensity(c.density_);
            if (body->GetType() == b2_dynamicBody) body->ResetMassData();
        }
        if (body->IsEnabled()) Refilter(c);
    }
    ownPairs_->Sync(c);
    MarkChanged(c);
}

void PhysicsWorld::CreateFixture(Collider& c) {
    Entity& e = c.GetEntity();
    RigidBody2D* carrier = FindCarrier(c);
    b2Body* body = nullptr;
    if (carrier) {
        body = carrier->body_;
    } else {
        const glm::vec3 p = e.Position();
        b2BodyDef def;
        def.type = b2_staticBody;
        def.position.Set(p.x, p.y);
        def.angle = e.Rotation() * kDegToRad;
        c.implicitBody_ = world_->CreateBody(&def);
        c.implicitAt_ = FromB2(def.position);
        c.implicitTurn_ = def.angle;
        ++bodiesMade_;
        body = c.implicitBody_;
    }
    c.rigidBody_ = carrier;
    c.onOwnBody_ = carrier && &carrier->GetEntity() == &e;
    if (!c.onOwnBody_) {
        c.looseIndex_ = loose_.size();
        loose_.push_back(&c);
    }
    c.boundParent_ = e.Parent();
    c.cachedLayer_ = ResolveLayer(c);
    c.geometry_ = ComputeGeometry(c);
    c.syncedScale_ = glm::vec2(e.LossyScale());

    b2CircleShape circle;
    b2PolygonShape box;
    b2Shape* shape =
        c.shape_ == ShapeType::Box ? static_cast<b2Shape*>(&box) : static_cast<b2Shape*>(&circle);
    ApplyGeometry(shape, c.geometry_);
    b2FixtureDef def;
    def.shape = shape;
    def.density = c.density_;
    def.friction = c.friction_;
    def.restitution = c.restitution_;
    def.isSensor = c.trigger_;
    def.userData.pointer = reinterpret_cast<uintptr_t>(&c);
    c.fixture_ = body->CreateFixture(&def);
    ++fixturesMade_;
    if (carrier) {
        carrier->colliders_.push_back(&c);
        carrier->ownSettled_ = false;
    }
    ownPairs_->Sync(c);
    MarkChanged(c);
}

void PhysicsWorld::DetachFixture(Collider& c) {
    ownPairs_->Remove(c);
    if (c.looseIndex_ != kNotLoose) {
        Collider* last = loose_.back();
        loose_[c.looseIndex_] = last;
        last->looseIndex_ = c.looseIndex_;
        loose_.pop_back();
        c.looseIndex_ = kNotLoose;
    }
    b2Fixture* fixture = c.fixture_;
    c.fixture_ = nullptr;
    if (c.rigidBody_) {
        std::erase(c.rigidBody_->colliders_, &c);
        fixture->GetBody()->DestroyFixture(fixture);
        c.rigidBody_ = nullptr;
    } else {
        world_->DestroyBody(c.implicitBody_);
        c.implicitBody_ = nullptr;
    }
}

void PhysicsWorld::Unbind(Collider& c) {
    if (!c.live_) return;
    // Out of the world first, so that exit callbacks querying it no longer find the collider.
    c.live_ = false;
    ownPairs_->Remove(c);
    if (c.implicitBody_) {
        c.implicitBody_->SetEnabled(false);
    } else if (c.fixture_) {
        // On a body that stays in the world: the fixture meets nothing (the filter reads live_) and weighs
        // nothing until the collider comes back.
        b2Body* body = c.fixture_->GetBody();
        if (c.fixture_->GetDensity() > 0.0f) {
            c.fixture_->SetDensity(0.0f);
            if (body->GetType() == b2_dynamicBody) body->ResetMassData();
        }
        if (body->IsEnabled()) c.fixture_->Refilter();
    }
    contacts_.EndPairsOf(c);
}

void PhysicsWorld::Rebind(Collider& c) {
    if (!c.fixture_) return;
    if (FindCarrier(c) == c.rigidBody_) return;
    // Moving between bodies keeps the pairs: the next step tells whether they still touch. An idle
    // collider gets its new fixture when it comes back.
    DetachFixture(c);
    if (c.live_) CreateFixture(c);
}

void PhysicsWorld::RemakeFixture(Collider& c) {
    if (!c.fixture_) return;
    DetachFixture(c);
    if (c.live_) CreateFixture(c);
}

void PhysicsWorld::TriggerChanged(Collider& c) {
    contacts_.EndPairsOf(c);
    if (c.live_) Invalidate(c);
}

void PhysicsWorld::RebindSubtree(const Entity& root) {
    for (std::size_t i = 0; i < colliders_.size(); ++i) {
        Collider& c = *colliders_[i];
        if (c.fixture_ && IsWithin(c.GetEntity(), root)) Rebind(c);
    }
}

bool PhysicsWorld::RefreshGeometry(Collider& c, float fraction) {
    ColliderGeometry g = ComputeGeometry(c);
    if (SameGeometry(g, c.geometry_)) return false;
    if (fraction < 1.0f) {
        const ColliderGeometry& from = c.geometry_;
        g.center = from.center + (g.center - from.center) * fraction;
        g.radius = from.radius + (g.radius - from.radius) * fraction;
        g.halfExtents = from.halfExtents + (g.halfExtents - from.halfExtents) * fraction;
        g.angle = from.angle + WrapRadians(g.angle - from.angle) * fraction;
    }
    c.geometry_ = g;
    ApplyGeometry(c.fixture_->GetShape(), g);
    // A shape changed in place: mass, and the broad phase through a move to where the body already is.
    b2Body* body = c.fixture_->GetBody();
    if (body->GetType() == b2_dynamicBody) body->ResetMassData();
    body->SetTransform(body->GetPosition(), body->GetAngle());
    if (body->GetType() != b2_dynamicBody) Invalidate(c);
    return true;
}

// ---------------------------------------------------------------------------------------------- step

void PhysicsWorld::OnFrameBegin() {
    stepsThisFrame_ = 0;
}

void PhysicsWorld::OnFixedStep(float dt) {
    // A code move made over a frame that runs several steps is spread over them, so that a body moved
    // at double speed is still checked at every step's point along its way.
    const float frameLeft = runtime_.DeltaTime() - static_cast<float>(stepsThisFrame_) * dt;
    const float fraction = frameLeft > dt ? dt / frameLeft : 1.0f;
    SyncColliders(fraction);
    SyncBodies(dt, fraction, false);
    world_->Step(dt, velocityIterations_, positionIterations_);
    WriteBackBodies();
    GatherContacts();
    ++stepCount_;
    ++stepsThisFrame_;
    contacts_.Commit(dt);
}

void PhysicsWorld::SyncTransforms() {
    SyncColliders(1.0f);
    SyncBodies(Time::kFixedStep, 1.0f, true);
}

void PhysicsWorld::SyncColliders(float fraction) {
    // Colliders on their own body's entity are looked at with the body.
    for (std::size_t i = 0; i < loose_.size(); ++i) {
        Collider* c = loose_[i];
        if (!c->live_) continue;
        const Entity& e = c->GetEntity();
        // Re-parented: maybe onto another body, maybe out from under its own.
        if (e.Parent() != c->boundParent_ || (c->rigidBody_ && !IsWithin(e, c->rigidBody_->GetEntity()))) {
            c->boundParent_ = e.Parent();
            Rebind(*c);
            // Its new fixture may have moved it within the list, or off it: look at this place again.
            if (i < loose_.size() && loose_[i] != c) {
                --i;
                continue;
            }
            if (!c->fixture_ || c->onOwnBody_) continue;
        }
        if (const int layer = ValidLayer(c->Layer()); layer != c->cachedLayer_) {
            c->cachedLayer_ = layer;
            Refilter(*c);
        }
        // A collider on its own static body changes shape only with the entity's scale (or by Reshape,
        // which refreshes it at once): the common case needs no geometry worked out.
        const bool ownEntity = !c->rigidBody_;
        const glm::vec3 s3 = ownEntity ? WorldScale(e) : glm::vec3(0.0f);
        if (!ownEntity || s3.x != c->syncedScale_.x || s3.y != c->syncedScale_.y) {
            // Spread over the frame's steps, the shape is settled once a step finds nothing left to do.
            if (!RefreshGeometry(*c, fraction) || fraction >= 1.0f) c->syncedScale_ = {s3.x, s3.y};
        }
        if (c->implicitBody_) {
            // Static: wherever code puts it, it jumps there (a frame's move spread over its steps).
            const glm::vec3 p = WorldPosition(e);
            const float turn = WorldDegrees(e) * kDegToRad;
            // Where it stands is kept on the collider: static bodies are cold after a step, and only this
            // code moves them.
            const b2Vec2 bp = ToB2(c->implicitAt_);
            const float bt = c->implicitTurn_;
            const float dTurn = WrapRadians(turn - bt);
            if (!SamePosition({p.x, p.y}, FromB2(bp)) || !SameTurn(dTurn, turn)) {
                const b2Vec2 to =
                    fraction < 1.0f ? bp + fraction * b2Vec2(p.x - bp.x, p.y - bp.y) : b2Vec2(p.x, p.y);
                c->implicitAt_ = FromB2(to);
                c->implicitTurn_ = fraction < 1.0f ? bt + dTurn * fraction : turn;
                c->implicitBody_->SetTransform(to, c->implicitTurn_);
                MarkChanged(*c);
            }
        }
    }
}

void PhysicsWorld::SyncOwnColliders(RigidBody2D& rb, float fraction) {
    // On the body's own entity: no carrier to change, and the shape follows the entity's layer and scale
    // only. While those stay as they were when every collider last settled, there is nothing to look at.
    const Entity& e = rb.GetEntity();
    const int entityLayer = e.Layer();
    const glm::vec2 scale{WorldScale(e)};
    if (rb.ownSettled_ && entityLayer == rb.settledLayer_ && scale == rb.settledScale_) return;
    bool settled = true;
    for (Collider* c : rb.colliders_) {
        if (!c->live_ || !c->onOwnBody_) continue;
        const int own = c->ownLayer_ != kEntityLayer ? c->ownLayer_ : entityLayer;
        if (const int layer = ValidLayer(own); layer != c->cachedLayer_) {
            c->cachedLayer_ = layer;
            Refilter(*c);
        }
        if (scale != c->syncedScale_ && (!RefreshGeometry(*c, fraction) || fraction >= 1.0f))
            c->syncedScale_ = scale;
        settled = settled && c->syncedScale_ == scale;
    }
    rb.ownSettled_ = settled;
    rb.settledLayer_ = entityLayer;
    rb.settledScale_ = scale;
}

void PhysicsWorld::SyncBodies(float dt, float fraction, bool jump) {
    for (RigidBody2D* rb : bodies_) {
        if (!rb->BodyOn()) continue;
        SyncOwnColliders(*rb, fraction);
        b2Body* body = rb->body_;
        const Entity& e = rb->GetEntity();
        const glm::vec3 ep = WorldPosition(e);
        const float eTurn = WorldDegrees(e) * kDegToRad;
        const b2Vec2 bp = body->GetPosition();
        const float bTurn = body->GetAngle();
        const glm::vec2 delta{ep.x - bp.x, ep.y - bp.y};
        const float turn = WrapRadians(eTurn - bTurn);
        const bool moved = !SamePosition({ep.x, ep.y}, FromB2(bp));
        const bool turned = !SameTurn(turn, eTurn);
        const bool dynamic = rb->type_ == BodyType::Dynamic;

        rb->codeMoved_ = rb->codeTurned_ = false;
        rb->codeVelocity_ = {0.0f, 0.0f};
        rb->codeAngularVelocity_ = 0.0f;
        rb->remainingMove_ = {0.0f, 0.0f};
        rb->remainingTurn_ = 0.0f;

        const glm::vec2 stepMove = moved ? delta * fraction : glm::vec2(0.0f);
        const float stepTurn = turned ? turn * fraction : 0.0f;
        const bool tooFar = std::sqrt(stepMove.x * stepMove.x + stepMove.y * stepMove.y) > kMaxCodeStep ||
                            std::abs(stepTurn) > kMaxCodeTurn;
        if (jump || rb->teleportPending_ || rb->type_ == BodyType::Static || tooFar) {
            rb->teleportPending_ = false;
            if (moved || turned) {
                body->SetTransform(b2Vec2(ep.x, ep.y), eTurn);
                if (!dynamic) {
                    for (Collider* c : rb->colliders_) MarkChanged(*c);
                }
            }
            continue;
        }
        if (moved) {
            rb->codeMoved_ = true;
            rb->codeVelocity_ = stepMove / dt;
            rb->remainingMove_ = delta - stepMove;
        }
        if (turned) {
            rb->codeTurned_ = true;
            rb->codeAngularVelocity_ = stepTurn / dt;
            rb->remainingTurn_ = turn - stepTurn;
        }
        if (dynamic) {
            // A code move adds to the physical motion for this step; WriteBackBodies puts the physical
            // velocity back as it was, so code walking a body into a wall does not make it bounce off.
            if (moved) {
                rb->savedVelocity_ = FromB2(body->GetLinearVelocity());
                body->SetLinearVelocity(ToB2(rb->savedVelocity_ + rb->codeVelocity_));
            }
            if (turned) {
                rb->savedAngularVelocity_ = body->GetAngularVelocity();
                body->SetAngularVelocity(rb->savedAngularVelocity_ + rb->codeAngularVelocity_);
            }
            continue;
        }
        const glm::vec2 v = rb->userVelocity_ + rb->codeVelocity_;
        const float w = rb->userAngularVelocity_ + rb->codeAngularVelocity_;
        if (FromB2(body->GetLinearVelocity()) != v) body->SetLinearVelocity(ToB2(v));
        if (body->GetAngularVelocity() != w) body->SetAngularVelocity(w);
        if (v.x != 0.0f || v.y != 0.0f || w != 0.0f) {
            for (Collider* c : rb->colliders_) MarkChanged(*c);
        }
    }
}

void PhysicsWorld::WriteBackBodies() {
    for (RigidBody2D* rb : bodies_) {
        if (!rb->BodyOn() || rb->type_ == BodyType::Static) continue;
        b2Body* body = rb->body_;
        if (rb->type_ == BodyType::Kinematic) {
            // Back to the game's own velocity; a body not moved by code already has it.
            if (rb->codeMoved_) body->SetLinearVelocity(ToB2(rb->userVelocity_));
            if (rb->codeTurned_) body->SetAngularVelocity(rb->userAngularVelocity_);
            // Moved only by code: the entity is already where the body went.
            const bool selfMoving = rb->userVelocity_.x != 0.0f || rb->userVelocity_.y != 0.0f ||
                                    rb->userAngularVelocity_ != 0.0f;
            if (!selfMoving) continue;
        } else {
            if (rb->codeMoved_) body->SetLinearVelocity(ToB2(rb->savedVelocity_));
            if (rb->codeTurned_) body->SetAngularVelocity(rb->savedAngularVelocity_);
        }
        Entity& e = rb->GetEntity();
        const glm::vec3 ep = WorldPosition(e);
        const float eDeg = WorldDegrees(e);
        const glm::vec2 target = FromB2(body->GetPosition()) + rb->remainingMove_;
        // Keep the entity's own count of turns: add the wrapped difference instead of copying the angle.
        const float turn = WrapRadians(body->GetAngle() + rb->remainingTurn_ - eDeg * kDegToRad);
        const bool move = !SamePosition({ep.x, ep.y}, target);
        const bool rotate = !SameTurn(turn, eDeg * kDegToRad);
        PlaceEntity(e, {target.x, target.y, ep.z}, eDeg + turn * kRadToDeg, move, rotate);
    }
}

// ---------------------------------------------------------------------------------------------- contacts

void PhysicsWorld::GatherContacts() {
    contacts_.BeginStep();
    for (b2Contact* k = world_->GetContactList(); k; k = k->GetNext()) {
        b2Fixture* fa = k->GetFixtureA();
        b2Fixture* fb = k->GetFixtureB();
        const bool trigger = fa->IsSensor() || fb->IsSensor();
        // Box2D's touching flag is from the start of the step; triggers report where things are now.
        if (trigger ? !OwnPairFinder::Overlapping(fa, fb) : !k->IsTouching()) continue;
        // Most of the list are near misses: the colliders are looked at only for pairs that meet.
        Collider* ca = ColliderOf(fa);
        Collider* cb = ColliderOf(fb);
        if (!ca || !cb || !ShouldCollide(*ca, *cb)) continue;
        if (trigger) {
            contacts_.Add(*ca, *cb, true, true, {}, {});
            continue;
        }
        b2WorldManifold wm;
        k->GetWorldManifold(&wm);
        contacts_.Add(*ca, *cb, true, false, FromB2(wm.points[0]), FromB2(wm.normal));
    }
    ownPairs_->Gather(*this, changed_, contacts_);
}

void PhysicsWorld::MarkChanged(Collider& c) {
    if (c.queryPending_) return;
    c.queryPending_ = true;
    changed_.push_back(&c);
}

void PhysicsWorld::Invalidate(Collider& c) {
    ++c.pairEpoch_;
    MarkChanged(c);
}

// ---------------------------------------------------------------------------------------------- queries

namespace {

// Queries read the entity's layer as it is now: code often moves an object to a layer and probes at once.
bool PassesQuery(const Collider& c, LayerMask mask, QueryTriggers triggers) {
    if (triggers == QueryTriggers::Ignore && c.IsTrigger()) return false;
    return c.IsLive() && (mask & LayerBit(ValidLayer(c.Layer()))) != 0;
}

class PointQuery final : public b2QueryCallback {
public:
    PointQuery(b2Vec2 point, std::span<Collider*> out, LayerMask mask, QueryTriggers triggers)
        : point_(point), out_(out), mask_(mask), triggers_(triggers) {}

    bool ReportFixture(b2Fixture* fixture) override {
        Collider* c = ColliderOf(fixture);
        if (!c || !PassesQuery(*c, mask_, triggers_) || !fixture->TestPoint(point_)) return true;
        out_[count_++] = c;
        return count_ < out_.size();
    }
    int Count() const { return static_cast<int>(count_); }

private:
    b2Vec2 point_;
    std::span<Collider*> out_;
    std::size_t count_ = 0;
    LayerMask mask_;
    QueryTriggers triggers_;
};

class CircleQuery final : public b2QueryCallback {
public:
    CircleQuery(const b2CircleShape& circle, const b2Transform& xf, std::span<Collider*> out, LayerMask mask,
                QueryTriggers triggers)
        : circle_(circle), xf_(xf), out_(out), mask_(mask), triggers_(triggers) {}

    bool ReportFixture(b2Fixture* fixture) override {
        Collider* c = ColliderOf(fixture);
        if (!c || !PassesQuery(*c, mask_, triggers_)) return true;
        if (!b2TestOverlap(&circle_, 0, fixture->GetShape(), 0, xf_, fixture->GetBody()->GetTransform()))
            return true;
        out_[count_++] = c;
        return count_ < out_.size();
    }
    int Count() const { return static_cast<int>(count_); }

private:
    const b2CircleShape& circle_;
    const b2Transform& xf_;
    std::span<Collider*> out_;
    std::size_t count_ = 0;
    LayerMask mask_;
    QueryTriggers triggers_;
};

class ClosestRay final : public b2RayCastCallback {
public:
    ClosestRay(LayerMask mask, QueryTriggers triggers) : mask_(mask), triggers_(triggers) {}

    float ReportFixture(b2Fixture* fixture, const b2Vec2& point, const b2Vec2& normal,
                        float fraction) override {
        Collider* c = ColliderOf(fixture);
        if (!c || !PassesQuery(*c, mask_, triggers_)) return -1.0f;  // as if it were not there
        hit_ = c;
        point_ = point;
        normal_ = normal;
        fraction_ = fraction;
        return fraction;  // only closer hits from here on
    }

    Collider* hit_ = nullptr;
    b2Vec2 point_{0.0f, 0.0f};
    b2Vec2 normal_{0.0f, 0.0f};
    float fraction_ = 0.0f;

private:
    LayerMask mask_;
    QueryTriggers triggers_;
};

}  // namespace

Collider* PhysicsWorld::OverlapPoint(glm::vec2 point, LayerMask mask, QueryTriggers triggers) const {
    Collider* found = nullptr;
    OverlapPointAll(point, std::span<Collider*>(&found, 1), mask, triggers);
    return found;
}

int PhysicsWorld::OverlapPointAll(glm::vec2 point, std::span<Collider*> results, LayerMask mask,
                                  QueryTriggers triggers) const {
    if (results.empty()) return 0;
    const b2Vec2 p = ToB2(point);
    PointQuery query(p, results, mask, triggers);
    b2AABB box;
    box.lowerBound = p - b2Vec2(b2_epsilon, b2_epsilon);
    box.upperBound = p + b2Vec2(b2_epsilon, b2_epsilon);
    world_->QueryAABB(&query, box);
    return query.Count();
}

int PhysicsWorld::OverlapCircle(glm::vec2 center, float radius, std::span<Collider*> results, LayerMask mask,
                                QueryTriggers triggers) const {
    if (results.empty() || !(radius >= 0.0f)) return 0;
    b2CircleShape circle;
    circle.m_radius = radius;
    b2Transform xf;
    xf.Set(ToB2(center), 0.0f);
    CircleQuery query(circle, xf, results, mask, triggers);
    b2AABB box;
    box.lowerBound = ToB2(center) - b2Vec2(radius, radius);
    box.upperBound = ToB2(center) + b2Vec2(radius, radius);
    world_->QueryAABB(&query, box);
    return query.Count();
}

RaycastHit2D PhysicsWorld::Raycast(glm::vec2 origin, glm::vec2 direction, float distance, LayerMask mask,
                                   QueryTriggers triggers) const {
    RaycastHit2D hit;
    const float len = std::sqrt(direction.x * direction.x + direction.y * direction.y);
    if (Collider* inside = OverlapPoint(origin, mask, triggers)) {
        hit.collider = inside;
        hit.point = origin;
        hit.normal = len > 1e-6f ? -direction / len : glm::vec2(0.0f);
        return hit;
    }
    if (len <= 1e-6f || !(distance > 0.0f)) return hit;
    const glm::vec2 dir = direction / len;
    const float reach = std::min(distance, kMaxRayLength);
    ClosestRay ray(mask, triggers);
    world_->RayCast(&ray, ToB2(origin), ToB2(origin + dir * reach));
    if (!ray.hit_) return hit;
    hit.collider = ray.hit_;
    hit.point = FromB2(ray.point_);
    hit.normal = FromB2(ray.normal_);
    hit.distance = ray.fraction_ * reach;
    return hit;
}

}  // namespace engine
