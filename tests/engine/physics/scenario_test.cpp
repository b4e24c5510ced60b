// The shapes of the game's own uses: a motor arm's sensor sweeping the gears around it, and a fighter's
// sight list with enemies that walk in, die, go back to their pool and come back.
#include "physics_fixture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <map>

namespace {

using namespace physics_test;

// ---------------------------------------------------------------------------------------------- motor sweep

struct Spinner : Component {
    float degreesPerSecond = 360.0f;
    void OnUpdate() override {
        Entity& e = GetEntity();
        e.SetLocalRotation(e.LocalRotation() + degreesPerSecond * GetRuntime().DeltaTime());
    }
};

// Counts the sweeps over each gear, as the gear's trigger handler would.
struct SweepCounter : Component {
    std::map<std::string, int>* sweeps;
    explicit SweepCounter(std::map<std::string, int>& s) : sweeps(&s) {}
    void OnTriggerEnter(Collider& other) override { ++(*sweeps)[other.GetEntity().Name()]; }
};

struct MotorCase {
    float timeScale;
    bool sensorBody;  // the sensor carries its own kinematic body rather than riding on the motor's
};

std::ostream& operator<<(std::ostream& os, const MotorCase& c) {
    return os << "time scale " << c.timeScale << (c.sensorBody ? ", sensor body" : ", on the motor's body");
}

class MotorSweepTest : public ::testing::TestWithParam<MotorCase> {};

// The sensor at the arm's tip (1.2 from the hub) passes over four gears around the motor; a gear's
// window is narrower than a frame's turn at double speed but wider than a step's.
TEST_P(MotorSweepTest, EveryGearIsSweptOncePerRevolution) {
    const MotorCase c = GetParam();
    Scene s;
    Entity* motor = s.rt.CreateEntity("motor");
    motor->AddComponent<RigidBody2D>(BodyDef{.type = BodyType::Kinematic});
    Entity* arm = s.rt.CreateEntity("arm", motor);
    arm->AddComponent<Spinner>();
    Entity* sensor = s.rt.CreateEntity("sensor", arm);
    sensor->SetLocalPosition({1.2f, 0.0f, 0.0f});
    if (c.sensorBody) sensor->AddComponent<RigidBody2D>(BodyDef{.type = BodyType::Kinematic});
    sensor->AddComponent<Collider>(ColliderDef::Circle(0.01f).Trigger());
    std::map<std::string, int> sweeps;
    sensor->AddComponent<SweepCounter>(sweeps);
    const char* names[] = {"right", "top", "left", "bottom"};
    for (int i = 0; i < 4; ++i) {
        const float a = 1.5707964f * static_cast<float>(i);
        // A gear of radius 0.1 at distance 1.25: the sensor's path crosses it over about 8 degrees.
        s.Add(names[i], {1.25f * std::cos(a + 0.1f), 1.25f * std::sin(a + 0.1f)}, Carrier::None,
              ColliderDef::Circle(0.1f));
    }
    s.rt.SetTimeScale(c.timeScale);
    s.rt.RunFrames(static_cast<int>(180.0f / c.timeScale) + 1);  // three revolutions
    for (const char* name : names) EXPECT_EQ(sweeps[name], 3) << name;
    EXPECT_EQ(sensor->GetComponent<Collider>()->AttachedRigidbody(),
              c.sensorBody ? sensor->GetComponent<RigidBody2D>() : motor->GetComponent<RigidBody2D>());
}

INSTANTIATE_TEST_SUITE_P(Speeds, MotorSweepTest,
                         ::testing::Values(MotorCase{1.0f, false}, MotorCase{2.0f, false},
                                           MotorCase{1.0f, true}, MotorCase{2.0f, true}),
                         [](const auto& info) {
                             return std::string(info.param.timeScale > 1.0f ? "Double" : "Normal") +
                                    (info.param.sensorBody ? "OwnBody" : "OnMotorBody");
                         });

// A paddle turning by its own velocity sweeps the gears around it with both ends: two sweeps each a turn.
TEST(ScenarioTest, TurningPaddleSweepsEveryGearWithBothEnds) {
    Scene s;
    Entity* paddle = s.rt.CreateEntity("paddle");
    paddle->AddComponent<RigidBody2D>(BodyDef{.type = BodyType::Kinematic, .angularVelocity = 180.0f});
    paddle->AddComponent<Collider>(ColliderDef::Box({3.0f, 0.2f}).Trigger());
    std::map<std::string, int> sweeps;
    paddle->AddComponent<SweepCounter>(sweeps);
    const char* names[] = {"a", "b", "c", "d"};
    for (int i = 0; i < 4; ++i) {
        // At 45, 135, 225 and 315 degrees, 1.2 from the hub: first passed a quarter second in.
        const float a = 0.7853982f + 1.5707964f * static_cast<float>(i);
        s.Add(names[i], {1.2f * std::cos(a), 1.2f * std::sin(a)}, Carrier::None, ColliderDef::Circle(0.1f));
    }
    s.rt.RunFrames(121);  // one turn: each gear is passed at its angle and half a turn later
    for (const char* name : names) EXPECT_EQ(sweeps[name], 2) << name;
}

// ---------------------------------------------------------------------------------------------- sight list

// What the fighter's sight sensor does: the damageable objects inside it, in order of arrival.
struct Damageable : Component {};

struct SightList : Component {
    std::vector<Ref<Entity>> inSight;
    void OnTriggerEnter(Collider& other) override {
        if (!other.GetEntity().GetComponent<Damageable>()) return;
        inSight.emplace_back(&other.GetEntity());
    }
    void OnTriggerExit(Collider& other) override {
        std::erase_if(inSight, [&](const Ref<Entity>& r) { return r.Get() == &other.GetEntity(); });
    }
    std::vector<std::string> Names() const {
        std::vector<std::string> out;
        for (const auto& r : inSight) out.push_back(r ? r->Name() : "<gone>");
        return out;
    }
};

struct Battlefield : Scene {
    Entity* player = nullptr;
    SightList* sight = nullptr;

    Battlefield() {
        player = rt.CreateEntity("player");
        player->AddComponent<RigidBody2D>(BodyDef{.type = BodyType::Kinematic});
        player->AddComponent<Collider>(ColliderDef::Circle(0.5f));
        Entity* eye = rt.CreateEntity("eye", player);
        eye->AddComponent<Collider>(ColliderDef::Circle(4.0f).Trigger());
        sight = eye->AddComponent<SightList>();
    }

    Entity* Enemy(const std::string& name, glm::vec2 at, float speed) {
        Entity* e = rt.CreateEntity(name);
        e->SetPosition({at.x, at.y, 0.0f});
        e->SetLayer(7);
        e->AddComponent<RigidBody2D>(BodyDef{.type = BodyType::Kinematic});
        e->AddComponent<Collider>(ColliderDef::Circle(0.4f));
        e->AddComponent<Damageable>();
        e->AddComponent<CodeMover>(glm::vec2{-speed, 0.0f});
        return e;
    }

    // Death as the fighter does it: body collider off, physics off; later back to the pool.
    static void Kill(Entity* e) {
        e->GetComponent<CodeMover>()->SetEnabled(false);
        e->GetComponent<Collider>()->SetEnabled(false);
        e->GetComponent<RigidBody2D>()->SetSimulated(false);
    }
    static void Respawn(Entity* e, glm::vec2 at) {
        e->SetPosition({at.x, at.y, 0.0f});
        e->SetActive(true);
        e->GetComponent<Collider>()->SetEnabled(true);
        e->GetComponent<RigidBody2D>()->SetSimulated(true);
        e->GetComponent<CodeMover>()->SetEnabled(true);
    }
};

TEST(ScenarioTest, SightListFollowsEnemiesThatWalkInDieAndComeBackFromThePool) {
    Battlefield b;
    Entity* z1 = b.Enemy("z1", {8.0f, 0.0f}, 3.0f);
    Entity* z2 = b.Enemy("z2", {10.0f, 0.5f}, 3.0f);
    b.rt.RunFrames(60);  // z1 at 5, z2 at 7: nobody in sight yet
    EXPECT_TRUE(b.sight->inSight.empty());
    b.rt.RunFrames(30);  // z1 at 3.5, z2 at 5.5
    EXPECT_EQ(b.sight->Names(), (std::vector<std::string>{"z1"}));
    b.rt.RunFrames(40);  // z2 at 3.5
    EXPECT_EQ(b.sight->Names(), (std::vector<std::string>{"z1", "z2"}));

    Battlefield::Kill(z1);
    EXPECT_EQ(b.sight->Names(), (std::vector<std::string>{"z2"})) << "the dead leave at once";
    b.rt.RunFrames(30);
    z1->SetActive(false);  // back in its pool

    // Fetched again and placed inside the sight: seen at the next step, never as a stale entry.
    Battlefield::Respawn(z1, {2.0f, -1.0f});
    b.rt.Tick();
    EXPECT_EQ(b.sight->Names(), (std::vector<std::string>{"z2", "z1"}));
    EXPECT_EQ(z1->GetComponent<RigidBody2D>()->Velocity(), glm::vec2(0.0f)) << "the placement is no move";
    b.rt.Tick();
    EXPECT_NEAR(z1->GetComponent<RigidBody2D>()->Velocity().x, -3.0f, 1e-3f);

    z2->Destroy();
    b.rt.Tick();
    EXPECT_EQ(b.sight->Names(), (std::vector<std::string>{"z1"}));
}

TEST(ScenarioTest, DoubleSpeedBattleSeesTheSameArrivalsAsNormalSpeed) {
    auto arrivals = [](float timeScale) {
        Battlefield b;
        for (int i = 0; i < 8; ++i)
            b.Enemy("z" + std::to_string(i), {6.0f + 1.3f * i, 0.3f * i - 1.0f}, 2.5f);
        std::vector<std::pair<std::string, std::uint64_t>> seen;
        struct Watch : Component {
            std::vector<std::pair<std::string, std::uint64_t>>* seen;
            PhysicsWorld* physics;
            void OnTriggerEnter(Collider& o) override {
                seen->emplace_back(o.GetEntity().Name(), physics->StepCount());
            }
        };
        auto* w = b.sight->GetEntity().AddComponent<Watch>();
        w->seen = &seen;
        w->physics = &b.physics;
        b.rt.SetTimeScale(timeScale);
        b.rt.RunFrames(static_cast<int>(300 / timeScale));
        return seen;
    };
    const auto normal = arrivals(1.0f);
    const auto fast = arrivals(2.0f);
    ASSERT_EQ(normal.size(), 8u);
    ASSERT_EQ(fast.size(), 8u);
    // Steps, not frames, tell the time: each enemy arrives within a frame's worth of steps either way.
    for (std::size_t i = 0; i < normal.size(); ++i) {
        EXPECT_EQ(fast[i].first, normal[i].first);
        EXPECT_NEAR(static_cast<double>(fast[i].second), static_cast<double>(normal[i].second), 2.0);
    }
}

}  // namespace
