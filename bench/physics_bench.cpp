// One physics step of a battle-sized scene (300 bodies: sensors, code-moved bodies and dynamic ones)
// through our physics layer and through Box2D alone, and the heap allocations of our steady step.
#include "engine/core/runtime.h"
#include "engine/physics/physics_world.h"

#include <benchmark/benchmark.h>

#include <box2d/box2d.h>
#include "bench/alloc_counter.h"

#include <cmath>
#include <vector>

namespace {

using namespace engine;

constexpr int kPerKind = 100;    // sensors, code-moved bodies, dynamic bodies
constexpr float kArena = 20.0f;  // half width of the walled arena
constexpr float kStep = 1.0f / 60.0f;

// The same layout for both worlds: a grid of sensor cells, walkers on circles, balls bouncing around.
glm::vec2 SensorAt(int i) {
    return {-18.0f + 3.6f * static_cast<float>(i % 10), -18.0f + 3.6f * static_cast<float>(i / 10)};
}
glm::vec2 WalkerAt(int i, int step) {
    const float phase = 0.0628f * static_cast<float>(i) + 0.02f * static_cast<float>(step);
    const glm::vec2 c = SensorAt(i);
    return {c.x + 1.2f * std::cos(phase), c.y + 1.2f * std::sin(phase)};
}
glm::vec2 BallAt(int i) {
    return {-17.0f + 3.4f * static_cast<float>(i % 10), -16.3f + 3.4f * static_cast<float>(i / 10)};
}
glm::vec2 BallVelocity(int i) {
    return {3.0f * std::cos(1.3f * static_cast<float>(i)), 3.0f * std::sin(1.3f * static_cast<float>(i))};
}

// ---------------------------------------------------------------------------------------------- our layer

struct Counter : Component {
    long long* events;
    explicit Counter(long long& e) : events(&e) {}
    void OnTriggerEnter(Collider&) override { ++*events; }
    void OnTriggerExit(Collider&) override { ++*events; }
    void OnTriggerStay(Collider&, float) override { ++*events; }
    void OnCollisionEnter(Collider&) override { ++*events; }
    void OnCollisionExit(Collider&) override { ++*events; }
};

struct OurScene {
    Runtime rt;
    PhysicsWorld& physics = rt.Get<PhysicsWorld>();
    std::vector<Entity*> walkers;
    long long events = 0;
    int step = 0;

    OurScene() {
        for (int w = 0; w < 4; ++w) {
            Entity* wall = rt.CreateEntity("wall");
            const bool vertical = w < 2;
            const float side = (w % 2 == 0) ? -kArena : kArena;
            wall->SetPosition(vertical ? glm::vec3(side, 0, 0) : glm::vec3(0, side, 0));
            wall->AddComponent<BoxCollider2D>(vertical ? glm::vec2(1.0f, 2 * kArena)
                                                       : glm::vec2(2 * kArena, 1.0f));
        }
        for (int i = 0; i < kPerKind; ++i) {
            Entity* cell = rt.CreateEntity("sensor");
            const glm::vec2 p = SensorAt(i);
            cell->SetPosition({p.x, p.y, 0});
            cell->AddComponent<CircleCollider2D>(1.0f)->SetTrigger(true);
            cell->AddComponent<Counter>(events);
        }
        for (int i = 0; i < kPerKind; ++i) {
            Entity* walker = rt.CreateEntity("walker");
            const glm::vec2 p = WalkerAt(i, 0);
            walker->SetPosition({p.x, p.y, 0});
            walker->AddComponent<RigidBody2D>(BodyType::Kinematic);
            walker->AddComponent<CircleCollider2D>(0.4f);
            walker->AddComponent<Counter>(events);
            walkers.push_back(walker);
        }
        for (int i = 0; i < kPerKind; ++i) {
            Entity* ball = rt.CreateEntity("ball");
            const glm::vec2 p = BallAt(i);
            ball->SetPosition({p.x, p.y, 0});
            auto* body = ball->AddComponent<RigidBody2D>(BodyType::Dynamic);
            auto* shape = ball->AddComponent<CircleCollider2D>(0.3f);
            shape->SetRestitution(1.0f);
            shape->SetFriction(0.0f);
            body->SetVelocity(BallVelocity(i));
            ball->AddComponent<Counter>(events);
        }
        for (int i = 0; i < 120; ++i) Step();  // past the first contacts and every buffer's growth
    }

    void Step() {
        ++step;
        for (int i = 0; i < kPerKind; ++i) {
            const glm::vec2 p = WalkerAt(i, step);
            walkers[static_cast<std::size_t>(i)]->SetPosition({p.x, p.y, 0});
        }
        physics.OnFixedStep(kStep);
    }
};

void BM_StepOurLayer(benchmark::State& state) {
    OurScene scene;
    const long long allocationsBefore = bench::Allocations();
    const long long eventsBefore = scene.events;
    long long steps = 0;
    for (auto _ : state) {
        scene.Step();
        ++steps;
    }
    state.counters["allocs_per_step"] =
        static_cast<double>(bench::Allocations() - allocationsBefore) / static_cast<double>(steps);
    state.counters["callbacks_per_step"] =
        static_cast<double>(scene.events - eventsBefore) / static_cast<double>(steps);
    state.counters["touching_pairs"] = static_cast<double>(scene.physics.TouchingPairCount());
}
BENCHMARK(BM_StepOurLayer)->Unit(benchmark::kMicrosecond);

// ---------------------------------------------------------------------------------------------- Box2D alone

// What a game on bare Box2D would do: a listener counting begins and ends, kinematic bodies driven to
// their targets by velocity. Box2D reports no kinematic-static pairs, so it delivers fewer callbacks.
struct CountingListener : b2ContactListener {
    long long events = 0;
    void BeginContact(b2Contact*) override { ++events; }
    void EndContact(b2Contact*) override { ++events; }
};

struct RawScene {
    b2World world{b2Vec2(0.0f, 0.0f)};
    CountingListener listener;
    std::vector<b2Body*> walkers;
    int step = 0;

    RawScene() {
        world.SetAllowSleeping(false);
        world.SetContactListener(&listener);
        for (int w = 0; w < 4; ++w) {
            const bool vertical = w < 2;
            const float side = (w % 2 == 0) ? -kArena : kArena;
            b2BodyDef def;
            def.position = vertical ? b2Vec2(side, 0) : b2Vec2(0, side);
            b2Body* wall = world.CreateBody(&def);
            b2PolygonShape box;
            box.SetAsBox(vertical ? 0.5f : kArena, vertical ? kArena : 0.5f);
            wall->CreateFixture(&box, 0.0f);
        }
        for (int i = 0; i < kPerKind; ++i) {
            b2BodyDef def;
            const glm::vec2 p = SensorAt(i);
            def.position.Set(p.x, p.y);
            b2Body* cell = world.CreateBody(&def);
            b2CircleShape circle;
            circle.m_radius = 1.0f;
            b2FixtureDef fd;
            fd.shape = &circle;
            fd.isSensor = true;
            cell->CreateFixture(&fd);
        }
        for (int i = 0; i < kPerKind; ++i) {
            b2BodyDef def;
            def.type = b2_kinematicBody;
            const glm::vec2 p = WalkerAt(i, 0);
            def.position.Set(p.x, p.y);
            b2Body* walker = world.CreateBody(&def);
            b2CircleShape circle;
            circle.m_radius = 0.4f;
            walker->CreateFixture(&circle, 1.0f);
            walkers.push_back(walker);
        }
        for (int i = 0; i < kPerKind; ++i) {
            b2BodyDef def;
            def.type = b2_dynamicBody;
            const glm::vec2 p = BallAt(i);
            def.position.Set(p.x, p.y);
            const glm::vec2 v = BallVelocity(i);
            def.linearVelocity.Set(v.x, v.y);
            b2Body* ball = world.CreateBody(&def);
            b2CircleShape circle;
            circle.m_radius = 0.3f;
            b2FixtureDef fd;
            fd.shape = &circle;
            fd.density = 1.0f;
            fd.restitution = 1.0f;
            fd.friction = 0.0f;
            ball->CreateFixture(&fd);
        }
        for (int i = 0; i < 120; ++i) Step();
    }

    void Step() {
        ++step;
        for (int i = 0; i < kPerKind; ++i) {
            const glm::vec2 p = WalkerAt(i, step);
            b2Body* b = walkers[static_cast<std::size_t>(i)];
            const b2Vec2 at = b->GetPosition();
            b->SetLinearVelocity(b2Vec2((p.x - at.x) / kStep, (p.y - at.y) / kStep));
        }
        world.Step(kStep, 8, 3);
    }
};

void BM_StepBox2DAlone(benchmark::State& state) {
    RawScene scene;
    const long long eventsBefore = scene.listener.events;
    long long steps = 0;
    for (auto _ : state) {
        scene.Step();
        ++steps;
    }
    state.counters["callbacks_per_step"] =
        static_cast<double>(scene.listener.events - eventsBefore) / static_cast<double>(steps);
}
BENCHMARK(BM_StepBox2DAlone)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
