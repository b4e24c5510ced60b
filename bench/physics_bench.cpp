// One physics step of a battle-sized scene through our physics layer and through Box2D alone, side by
// side at equal step counts; and the heap allocations of a pooled physics object's hand-outs.
//
// The scene is steady, so that the ratio does not depend on how many steps the harness happens to run:
// 100 sensor cells, 100 walkers moved by code around them, 20 kinematic arms turning by velocity, 100
// balls bouncing off everything with their speed held between 2 and 4 units a second.
#include "engine/core/runtime.h"
#include "engine/physics/physics_world.h"

#include <benchmark/benchmark.h>

#include <box2d/box2d.h>
#include "bench/alloc_counter.h"

#include <algorithm>
#include <array>
#include <chrono>
#include <cmath>
#include <string>
#include <vector>

namespace {

using namespace engine;

constexpr int kPerKind = 100;  // sensors, walkers, balls
constexpr int kArms = 20;
constexpr float kArena = 20.0f;  // half width of the walled arena
constexpr float kStep = 1.0f / 60.0f;
constexpr float kArmTurn = 120.0f;  // degrees per second
constexpr int kWarmUp = 120;        // past the first contacts and every buffer's growth
constexpr int kMeasuredSteps = 12000;
constexpr int kChunk = 50;  // steps of one side before the other takes its turn
constexpr float kMinSpeed = 2.0f, kMaxSpeed = 4.0f;

// The same layout for both worlds.
glm::vec2 SensorAt(int i) {
    return {-18.0f + 3.6f * static_cast<float>(i % 10), -18.0f + 3.6f * static_cast<float>(i / 10)};
}
glm::vec2 WalkerAt(int i, int step) {
    const float phase = 0.0628f * static_cast<float>(i) + 0.02f * static_cast<float>(step);
    const glm::vec2 c = SensorAt(i);
    return {c.x + 1.2f * std::cos(phase), c.y + 1.2f * std::sin(phase)};
}
// Arms turn on the diagonals between four cells: long enough to sweep into the cells and the walkers.
glm::vec2 ArmAt(int i) {
    return {-16.2f + 7.2f * static_cast<float>(i % 5), -16.2f + 10.8f * static_cast<float>(i / 5)};
}
constexpr glm::vec2 kArmSize{3.4f, 0.3f};
glm::vec2 BallAt(int i) {
    return {-17.0f + 3.4f * static_cast<float>(i % 10), -16.3f + 3.4f * static_cast<float>(i / 10)};
}
glm::vec2 BallVelocity(int i) {
    return {3.0f * std::cos(1.3f * static_cast<float>(i)), 3.0f * std::sin(1.3f * static_cast<float>(i))};
}
// Restitution 1 against bodies of infinite mass pumps energy in; both sides hold speeds the same way.
glm::vec2 HeldSpeed(glm::vec2 v) {
    const float speed = std::sqrt(v.x * v.x + v.y * v.y);
    if (speed < 1e-4f) return {kMinSpeed, 0.0f};
    const float held = std::clamp(speed, kMinSpeed, kMaxSpeed);
    return held == speed ? v : v * (held / speed);
}

int TouchingContacts(b2World& world) {
    int n = 0;
    for (b2Contact* c = world.GetContactList(); c; c = c->GetNext()) n += c->IsTouching() ? 1 : 0;
    return n;
}

// ---------------------------------------------------------------------------------------------- our layer

// Enters and exits only, as most game components: no stay callbacks are owed to it.
struct Counter : Component {
    long long* events;
    explicit Counter(long long& e) : events(&e) {}
    void OnTriggerEnter(Collider&) override { ++*events; }
    void OnTriggerExit(Collider&) override { ++*events; }
    void OnCollisionEnter(Collider&) override { ++*events; }
    void OnCollisionExit(Collider&) override { ++*events; }
};

struct OurScene {
    Runtime rt;
    PhysicsWorld& physics = rt.Get<PhysicsWorld>();
    std::vector<Entity*> walkers;
    std::vector<RigidBody2D*> balls;
    long long events = 0;
    int step = 0;

    OurScene() {
        for (int w = 0; w < 4; ++w) {
            Entity* wall = rt.CreateEntity("wall");
            const bool vertical = w < 2;
            const float side = (w % 2 == 0) ? -kArena : kArena;
            wall->SetPosition(vertical ? glm::vec3(side, 0, 0) : glm::vec3(0, side, 0));
            wall->AddComponent<Collider>(
                ColliderDef::Box(vertical ? glm::vec2(1.0f, 2 * kArena) : glm::vec2(2 * kArena, 1.0f)));
        }
        for (int i = 0; i < kPerKind; ++i) {
            Entity* cell = rt.CreateEntity("sensor");
            const glm::vec2 p = SensorAt(i);
            cell->SetPosition({p.x, p.y, 0});
            cell->AddComponent<Collider>(ColliderDef::Circle(1.0f).Trigger());
            cell->AddComponent<Counter>(events);
        }
        for (int i = 0; i < kPerKind; ++i) {
            Entity* walker = rt.CreateEntity("walker");
            const glm::vec2 p = WalkerAt(i, 0);
            walker->SetPosition({p.x, p.y, 0});
            walker->AddComponent<RigidBody2D>(BodyDef{.type = BodyType::Kinematic});
            walker->AddComponent<Collider>(ColliderDef::Circle(0.4f));
            walker->AddComponent<Counter>(events);
            walkers.push_back(walker);
        }
        for (int i = 0; i < kArms; ++i) {
            Entity* arm = rt.CreateEntity("arm");
            const glm::vec2 p = ArmAt(i);
            arm->SetPosition({p.x, p.y, 0});
            arm->AddComponent<RigidBody2D>(BodyDef{.type = BodyType::Kinematic, .angularVelocity = kArmTurn});
            arm->AddComponent<Collider>(ColliderDef::Box(kArmSize));
            arm->AddComponent<Counter>(events);
        }
        for (int i = 0; i < kPerKind; ++i) {
            Entity* ball = rt.CreateEntity("ball");
            const glm::vec2 p = BallAt(i);
            ball->SetPosition({p.x, p.y, 0});
            balls.push_back(ball->AddComponent<RigidBody2D>(BodyDef{.velocity = BallVelocity(i)}));
            ball->AddComponent<Collider>(ColliderDef::Circle(0.3f).Material(1.0f, 0.0f, 1.0f));
            ball->AddComponent<Counter>(events);
        }
        for (int i = 0; i < kWarmUp; ++i) Step();
    }

    void Step() {
        ++step;
        for (int i = 0; i < kPerKind; ++i) {
            const glm::vec2 p = WalkerAt(i, step);
            walkers[static_cast<std::size_t>(i)]->SetPosition({p.x, p.y, 0});
        }
        for (RigidBody2D* ball : balls) ball->SetVelocity(HeldSpeed(ball->Velocity()));
        physics.OnFrameBegin();
        physics.OnFixedStep(kStep);
    }

    float MeanSpeed() const {
        float sum = 0.0f;
        for (const RigidBody2D* ball : balls) {
            const glm::vec2 v = ball->Velocity();
            sum += std::sqrt(v.x * v.x + v.y * v.y);
        }
        return sum / static_cast<float>(balls.size());
    }
};

// ---------------------------------------------------------------------------------------------- Box2D alone

// What a game on bare Box2D would do: a listener counting begins and ends, walkers driven to their
// targets by velocity. Box2D reports no pairs of two non-dynamic bodies (a walker or an arm in a cell),
// so it has fewer pairs and fewer callbacks than our layer, which finds those too.
struct CountingListener : b2ContactListener {
    long long events = 0;
    void BeginContact(b2Contact*) override { ++events; }
    void EndContact(b2Contact*) override { ++events; }
};

struct RawScene {
    b2World world{b2Vec2(0.0f, 0.0f)};
    CountingListener listener;
    std::vector<b2Body*> walkers;
    std::vector<b2Body*> balls;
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
        for (int i = 0; i < kArms; ++i) {
            b2BodyDef def;
            def.type = b2_kinematicBody;
            const glm::vec2 p = ArmAt(i);
            def.position.Set(p.x, p.y);
            def.angularVelocity = kArmTurn * 3.14159265f / 180.0f;
            b2Body* arm = world.CreateBody(&def);
            b2PolygonShape box;
            box.SetAsBox(kArmSize.x * 0.5f, kArmSize.y * 0.5f);
            arm->CreateFixture(&box, 1.0f);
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
            balls.push_back(ball);
        }
        for (int i = 0; i < kWarmUp; ++i) Step();
    }

    void Step() {
        ++step;
        for (int i = 0; i < kPerKind; ++i) {
            const glm::vec2 p = WalkerAt(i, step);
            b2Body* b = walkers[static_cast<std::size_t>(i)];
            const b2Vec2 at = b->GetPosition();
            b->SetLinearVelocity(b2Vec2((p.x - at.x) / kStep, (p.y - at.y) / kStep));
        }
        for (b2Body* ball : balls) {
            const b2Vec2 v = ball->GetLinearVelocity();
            const glm::vec2 held = HeldSpeed({v.x, v.y});
            ball->SetLinearVelocity(b2Vec2(held.x, held.y));
        }
        world.Step(kStep, 8, 3);
    }

    float MeanSpeed() const {
        float sum = 0.0f;
        for (const b2Body* ball : balls) sum += ball->GetLinearVelocity().Length();
        return sum / static_cast<float>(balls.size());
    }
};

// ---------------------------------------------------------------------------------------------- side by side

// Both scenes in one run, the same number of steps each, taking turns in chunks so that neither gets a
// warmer machine. Pair counts at each quarter of the run show the scene stays the same.
void BM_StepSideBySide(benchmark::State& state) {
    OurScene ours;
    RawScene raw;
    using Clock = std::chrono::steady_clock;
    Clock::duration ourTime{}, rawTime{};
    long long allocations = 0;  // during the steps only: the counters below allocate too
    const long long ourEventsBefore = ours.events, rawEventsBefore = raw.listener.events;
    long long steps = 0;
    int quarter = 0;
    for (auto _ : state) {
        const long long allocationsBefore = bench::Allocations();
        const Clock::time_point t0 = Clock::now();
        for (int i = 0; i < kChunk; ++i) ours.Step();
        const Clock::time_point t1 = Clock::now();
        for (int i = 0; i < kChunk; ++i) raw.Step();
        const Clock::time_point t2 = Clock::now();
        allocations += bench::Allocations() - allocationsBefore;
        ourTime += t1 - t0;
        rawTime += t2 - t1;
        steps += kChunk;
        if (steps * 4 >= static_cast<long long>(kMeasuredSteps) * (quarter + 1) && quarter < 4) {
            ++quarter;
            const std::string q = "_q" + std::to_string(quarter);
            state.counters["our_pairs" + q] = static_cast<double>(ours.physics.TouchingPairCount());
            state.counters["our_box2d_touching" + q] = TouchingContacts(ours.physics.Raw());
            state.counters["raw_touching" + q] = TouchingContacts(raw.world);
            state.counters["our_speed" + q] = ours.MeanSpeed();
            state.counters["raw_speed" + q] = raw.MeanSpeed();
        }
    }
    const double ourUs =
        std::chrono::duration<double, std::micro>(ourTime).count() / static_cast<double>(steps);
    const double rawUs =
        std::chrono::duration<double, std::micro>(rawTime).count() / static_cast<double>(steps);
    state.counters["our_us_per_step"] = ourUs;
    state.counters["raw_us_per_step"] = rawUs;
    state.counters["ratio"] = ourUs / rawUs;
    state.counters["steps_each"] = static_cast<double>(steps);
    state.counters["allocs_per_step"] = static_cast<double>(allocations) / static_cast<double>(2 * steps);
    state.counters["our_callbacks_per_step"] =
        static_cast<double>(ours.events - ourEventsBefore) / static_cast<double>(steps);
    state.counters["raw_callbacks_per_step"] =
        static_cast<double>(raw.listener.events - rawEventsBefore) / static_cast<double>(steps);
}
BENCHMARK(BM_StepSideBySide)->Iterations(kMeasuredSteps / kChunk)->Unit(benchmark::kMillisecond);

// Each side alone, at the same fixed number of steps, for a profiler to look at.
void BM_StepOurLayer(benchmark::State& state) {
    OurScene scene;
    const long long allocationsBefore = bench::Allocations();
    for (auto _ : state) scene.Step();
    state.counters["allocs_per_step"] = static_cast<double>(bench::Allocations() - allocationsBefore) /
                                        static_cast<double>(state.iterations());
    state.counters["touching_pairs"] = static_cast<double>(scene.physics.TouchingPairCount());
}
BENCHMARK(BM_StepOurLayer)->Iterations(kMeasuredSteps)->Unit(benchmark::kMicrosecond);

void BM_StepBox2DAlone(benchmark::State& state) {
    RawScene scene;
    for (auto _ : state) scene.Step();
    state.counters["touching_contacts"] = TouchingContacts(scene.world);
}
BENCHMARK(BM_StepBox2DAlone)->Iterations(kMeasuredSteps)->Unit(benchmark::kMicrosecond);

// ---------------------------------------------------------------------------------------------- pools

// A pooled shot (a dynamic body, its hull and a wider trigger on a child) handed out into a row of
// cells, stepped, and returned, 1,000 times an iteration: the steady state makes no Box2D body or
// fixture and allocates nothing.
void BM_PoolCycles(benchmark::State& state) {
    Runtime rt;
    PhysicsWorld& physics = rt.Get<PhysicsWorld>();
    long long events = 0;
    for (int i = 0; i < 8; ++i) {
        Entity* cell = rt.CreateEntity("cell");
        cell->SetPosition({static_cast<float>(i), 0.0f, 0.0f});
        cell->AddComponent<Collider>(ColliderDef::Box({0.8f, 0.8f}).Trigger());
        cell->AddComponent<Counter>(events);
    }
    Entity* shot = rt.CreateEntity("shot");
    auto* body = shot->AddComponent<RigidBody2D>(BodyDef{.gravityScale = 0.0f, .bullet = true});
    shot->AddComponent<Collider>(ColliderDef::Circle(0.2f));
    shot->AddComponent<Counter>(events);
    Entity* halo = rt.CreateEntity("halo", shot);
    halo->AddComponent<Collider>(ColliderDef::Circle(0.6f).Trigger());
    halo->AddComponent<Counter>(events);
    shot->SetActive(false);

    int cycle = 0;
    auto cycles = [&](int count) {
        for (int i = 0; i < count; ++i, ++cycle) {
            shot->SetPosition({static_cast<float>(cycle % 8), 0.3f, 0.0f});  // get
            shot->SetActive(true);
            body->SetVelocity({3.0f, 0.0f});
            physics.OnFrameBegin();
            physics.OnFixedStep(kStep);
            shot->SetActive(false);  // return
            physics.OnFrameBegin();
            physics.OnFixedStep(kStep);
        }
    };
    cycles(1000);
    const long long allocationsBefore = bench::Allocations();
    const std::uint64_t bodiesBefore = physics.BodiesMade(), fixturesBefore = physics.FixturesMade();
    const long long eventsBefore = events;
    for (auto _ : state) cycles(1000);
    const double thousands = static_cast<double>(state.iterations());
    state.counters["allocs_per_1000_cycles"] =
        static_cast<double>(bench::Allocations() - allocationsBefore) / thousands;
    state.counters["box2d_bodies_made_per_1000"] =
        static_cast<double>(physics.BodiesMade() - bodiesBefore) / thousands;
    state.counters["box2d_fixtures_made_per_1000"] =
        static_cast<double>(physics.FixturesMade() - fixturesBefore) / thousands;
    state.counters["callbacks_per_cycle"] = static_cast<double>(events - eventsBefore) / (1000.0 * thousands);
}
BENCHMARK(BM_PoolCycles)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
