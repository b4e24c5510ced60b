// Test helpers for the physics tests: a journal of contact callbacks and a builder of bodies.
#pragma once

#include "engine/core/runtime.h"
#include "engine/physics/physics_world.h"

#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <string>
#include <utility>
#include <vector>

namespace physics_test {

using namespace engine;

// Lines "<self> <kind> <other>", in delivery order; stays are only counted (one a step).
struct Journal {
    std::vector<std::string> lines;
    std::map<std::string, int> stays;
    std::vector<std::string> Take() { return std::exchange(lines, {}); }
};

struct Recorder : Component {
    explicit Recorder(Journal& j) : journal(&j) {}
    Journal* journal;
    std::function<void(Collider&)> onEnter;  // runs after the line is written

    void Note(const char* kind, Collider& other) {
        journal->lines.push_back(GetEntity().Name() + " " + kind + " " + other.GetEntity().Name());
    }
    void OnTriggerEnter(Collider& other) override {
        Note("enter", other);
        if (onEnter) onEnter(other);
    }
    void OnTriggerStay(Collider& other, float dt) override {
        EXPECT_FLOAT_EQ(dt, Time::kFixedStep);
        ++journal->stays[GetEntity().Name() + " " + other.GetEntity().Name()];
    }
    void OnTriggerExit(Collider& other) override { Note("exit", other); }
    void OnCollisionEnter(Collider& other) override {
        Note("hit", other);
        if (onEnter) onEnter(other);
    }
    void OnCollisionStay(Collider& other, float) override {
        ++journal->stays[GetEntity().Name() + " " + other.GetEntity().Name()];
    }
    void OnCollisionExit(Collider& other) override { Note("unhit", other); }
};

// Moves its entity by code every frame, as walking, tweens and written arcs do.
struct CodeMover : Component {
    explicit CodeMover(glm::vec2 v) : velocity(v) {}
    glm::vec2 velocity;
    void OnUpdate() override {
        const float dt = GetRuntime().DeltaTime();
        glm::vec3 p = GetEntity().Position();
        GetEntity().SetPosition({p.x + velocity.x * dt, p.y + velocity.y * dt, p.z});
    }
};

// How an object stands in the world: no body (an implicit static one) or a body of a given type.
enum class Carrier { None, Static, Kinematic, Dynamic };

inline const char* CarrierName(Carrier c) {
    switch (c) {
        case Carrier::None:
            return "none";
        case Carrier::Static:
            return "static";
        case Carrier::Kinematic:
            return "kinematic";
        case Carrier::Dynamic:
            return "dynamic";
    }
    return "?";
}

struct Scene {
    Runtime rt;
    PhysicsWorld& physics = rt.Get<PhysicsWorld>();
    Journal journal;

    // A circle of radius 0.5 (or a box of `box` size when given) with a recorder.
    Entity* Add(const std::string& name, glm::vec2 at, Carrier carrier, bool trigger, int layer = 0,
                glm::vec2 box = {0.0f, 0.0f}) {
        ColliderDef def = box.x > 0.0f ? ColliderDef::Box(box) : ColliderDef::Circle(0.5f);
        def.trigger = trigger;
        return Add(name, at, carrier, def, layer);
    }

    Entity* Add(const std::string& name, glm::vec2 at, Carrier carrier, const ColliderDef& def,
                int layer = 0) {
        Entity* e = rt.CreateEntity(name);
        e->SetPosition({at.x, at.y, 0.0f});
        e->SetLayer(layer);
        if (carrier != Carrier::None) {
            e->AddComponent<RigidBody2D>(BodyDef{.type = carrier == Carrier::Dynamic     ? BodyType::Dynamic
                                                         : carrier == Carrier::Kinematic ? BodyType::Kinematic
                                                                                         : BodyType::Static});
        }
        e->AddComponent<Collider>(def);
        e->AddComponent<Recorder>(journal);
        return e;
    }

    static Collider& Col(Entity* e) { return *e->GetComponent<Collider>(); }
    static RigidBody2D& Body(Entity* e) { return *e->GetComponent<RigidBody2D>(); }
    static Recorder& Rec(Entity* e) { return *e->GetComponent<Recorder>(); }
};

}  // namespace physics_test
