// PhysicsWorld: the runtime's 2D physics module: a Box2D world stepped on fixed game time, the layer
// collision matrix, per-pair contact switches, contact callbacks and point, ray and circle queries.
#pragma once

#include "engine/core/runtime.h"
#include "engine/physics/collider.h"
#include "engine/physics/contact_tracker.h"
#include "engine/physics/physics_types.h"
#include "engine/physics/rigid_body_2d.h"

#include <glm/vec2.hpp>

#include <array>
#include <cstdint>
#include <limits>
#include <memory>
#include <span>
#include <vector>

class b2World;
class b2Body;

namespace engine {

class OwnPairFinder;

// Which body pairs meet. Box2D only makes contacts where a dynamic body takes part; those pairs are
// Box2D's. Kinematic bodies stay true kinematic bodies (infinite mass against dynamic ones), and the
// pairs Box2D leaves out (kinematic with kinematic, kinematic with static) are found after each step
// by a broad phase of our own (OwnPairFinder), which looks again only at what moved. Two static bodies
// never meet: a collider that code moves around should have a kinematic RigidBody2D.
//
// Code moves (an entity's transform written, tweened or walked) reach the world at the next step; in a
// frame that runs several steps (time scale above 1) the move is spread over them, for bodies, for
// colliders below a body and for static colliders alike, so everything is checked at every step's
// point along its way. A collider rides on the nearest RigidBody2D on its entity or above it, else on
// a static body of its own.
//
// Callbacks are gathered at the end of a step, from where everything stands after it, and delivered to
// every component of both entities that is not being destroyed: exits, then enters, then stays (a
// pair that enters also stays in the same step; stays only to components that override them). Switching a
// collider or body off, deactivating or destroying its entity, and IgnoreCollision end the overlaps at once
// with exit callbacks; whatever already overlaps when a collider comes in raises enter at the next step.
//
// Bodies and colliders are made from BodyDef and ColliderDef records. An object switched off keeps its
// Box2D body and fixtures out of the simulation, so objects taken from a pool and returned to it make
// and destroy nothing in Box2D and allocate nothing.
class PhysicsWorld : public Module {
public:
    static constexpr int kQueryBufferSize = 32;
    using QueryBuffer = std::array<Collider*, kQueryBufferSize>;

    explicit PhysicsWorld(Runtime& runtime);
    ~PhysicsWorld() override;

    // --- World settings, each runtime's world its own
    glm::vec2 Gravity() const;
    // Zero unless the game sets it: the engine makes no guess about which way is down. A body that must
    // not fall in a world with gravity (a projectile) is made with BodyDef::gravityScale 0.
    void SetGravity(glm::vec2 gravity);
    void SetSolverIterations(int velocityIterations, int positionIterations);

    // --- Layers: every pair of layers collides unless switched off.
    void SetLayerCollision(int layerA, int layerB, bool collide);
    bool LayersCollide(int layerA, int layerB) const;
    LayerMask CollisionMask(int layer) const;

    // --- Per pair
    void IgnoreCollision(Collider& a, Collider& b, bool ignore = true);
    bool IsCollisionIgnored(const Collider& a, const Collider& b) const;
    // Whether the layers and the per-pair switch let the two meet (body types aside).
    bool ShouldCollide(const Collider& a, const Collider& b) const;

    // --- Queries, against where the last step (or the colliders' coming in) put everything. None allocates.
    Collider* OverlapPoint(glm::vec2 point, LayerMask mask = kAllLayers,
                           QueryTriggers triggers = QueryTriggers::Include) const;
    int OverlapPointAll(glm::vec2 point, std::span<Collider*> results, LayerMask mask = kAllLayers,
                        QueryTriggers triggers = QueryTriggers::Include) const;
    // Writes at most results.size() colliders and returns how many it wrote.
    int OverlapCircle(glm::vec2 center, float radius, std::span<Collider*> results,
                      LayerMask mask = kAllLayers, QueryTriggers triggers = QueryTriggers::Include) const;
    // The closest hit along the ray. A ray starting inside a collider hits it at distance 0; a zero
    // direction probes the origin point.
    RaycastHit2D Raycast(glm::vec2 origin, glm::vec2 direction,
                         float distance = std::numeric_limits<float>::infinity(), LayerMask mask = kAllLayers,
                         QueryTriggers triggers = QueryTriggers::Include) const;

    // Puts every body and collider where its entity is now, as a jump (no velocity). Steps do this on
    // their own; call it before querying a world that code rearranged while the game is paused.
    void SyncTransforms();

    // --- Callbacks
    // Inside OnCollisionEnter/Stay: where and along which normal the bodies touch.
    const ContactPoint2D& CurrentContact() const { return contacts_.CurrentContact(); }
    std::size_t TouchingPairCount() const { return contacts_.Count(); }
    bool AreTouching(const Collider& a, const Collider& b) const { return contacts_.Touching(a, b); }

    // --- Introspection
    std::uint64_t StepCount() const { return stepCount_; }
    std::size_t BodyCount() const { return bodies_.size(); }
    std::size_t ColliderCount() const { return colliders_.size(); }
    // Box2D bodies and fixtures made so far: an object coming back from its pool makes none.
    std::uint64_t BodiesMade() const { return bodiesMade_; }
    std::uint64_t FixturesMade() const { return fixturesMade_; }
    b2World& Raw() { return *world_; }  // debug drawing and benchmarks

    // --- Module
    void OnFrameBegin() override;
    void OnFixedStep(float dt) override;

private:
    friend class Collider;
    friend class RigidBody2D;
    class Filter;
    friend class OwnPairFinder;

    // Registration, from the components' attach and detach.
    void Register(Collider& collider);
    void Unregister(Collider& collider);
    void Register(RigidBody2D& body);
    void Unregister(RigidBody2D& body);

    // Colliders in the world. A collider keeps its fixture while idle (switched off, its object inactive).
    void Bind(Collider& collider);           // in: makes the fixture, or wakes the one it kept
    void Unbind(Collider& collider);         // idle: meets nothing, found by nothing; overlaps end
    void CreateFixture(Collider& collider);  // on its carrier, or on an implicit static body
    void DetachFixture(Collider& collider);  // takes its fixture (and implicit body) out of the world
    void Rebind(Collider& collider);         // the carrier may have changed
    void RemakeFixture(Collider& collider);  // the kind of shape changed
    void TriggerChanged(Collider& collider);
    // Moved: its pairs with other non-dynamic bodies may be tested again after the next step.
    void MarkChanged(Collider& collider);
    // Changed otherwise (shape, filter, kind, body type): they are tested again after the next step.
    void Invalidate(Collider& collider);
    int ResolveLayer(const Collider& collider) const;
    static constexpr std::size_t kNotLoose = static_cast<std::size_t>(-1);
    void RebindSubtree(const Entity& root);  // a RigidBody2D came or went
    RigidBody2D* FindCarrier(const Collider& collider) const;
    static bool IsWithin(const Entity& entity, const Entity& root);  // root itself or below it
    ColliderGeometry ComputeGeometry(const Collider& collider) const;
    // In place; `fraction` of the way from the current shape to the entity's (code moves are spread
    // over the steps of a frame). True when it changed.
    bool RefreshGeometry(Collider& collider, float fraction = 1.0f);
    void Refilter(Collider& collider);
    void EndOverlaps(RigidBody2D& body);

    // The step, in order.
    void SyncColliders(float fraction);
    void SyncBodies(float dt, float fraction, bool jump);
    void SyncOwnColliders(RigidBody2D& body, float fraction);
    void WriteBackBodies();
    void GatherContacts();

    Runtime& runtime_;
    std::unique_ptr<Filter> filter_;
    std::unique_ptr<b2World> world_;
    std::array<LayerMask, kLayerCount> matrix_{};
    std::vector<Collider*> colliders_;
    std::vector<RigidBody2D*> bodies_;
    ContactTracker contacts_;
    std::unique_ptr<OwnPairFinder> ownPairs_;
    std::vector<Collider*> changed_;
    std::vector<Collider*> loose_;  // with a fixture, not on their own entity's body  // marked by
                                    // MarkChanged since the last step
    std::uint32_t nextColliderId_ = 1;
    std::uint64_t bodiesMade_ = 0;
    std::uint64_t fixturesMade_ = 0;
    std::uint64_t stepCount_ = 0;
    int stepsThisFrame_ = 0;
    int velocityIterations_ = 8;
    int positionIterations_ = 3;
};

}  // namespace engine
