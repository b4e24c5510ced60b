// Components step with physics: a force added before every fixed step acts for the whole step, so
// what it does over game time does not depend on the time scale.
#include "engine/core/runtime.h"
#include "engine/physics/physics_world.h"

#include <gtest/gtest.h>

namespace {

using namespace engine;

struct Pusher : Component {
    glm::vec2 force{0.0f};
    int steps = 0;
    void OnFixedUpdate(float) override {
        GetEntity().GetComponent<RigidBody2D>()->AddForce(force);
        ++steps;
    }
};

// One second of game time at each scale, then the speed the body reached.
struct PushCase {
    float timeScale;
    int frames;
};

class FixedUpdatePushTest : public ::testing::TestWithParam<PushCase> {};

TEST_P(FixedUpdatePushTest, AConstantForceGivesTheSameSpeedAtEveryTimeScale) {
    Runtime rt;
    rt.Get<PhysicsWorld>();
    Entity* e = rt.CreateEntity("crate");
    auto* body = e->AddComponent<RigidBody2D>(BodyType::Dynamic);
    e->AddComponent<CircleCollider2D>(0.5f);
    auto* pusher = e->AddComponent<Pusher>();
    pusher->force = {3.0f, 0.0f};
    rt.SetTimeScale(GetParam().timeScale);
    rt.RunFrames(GetParam().frames);

    ASSERT_EQ(pusher->steps, 60) << "one second is sixty steps at any scale";
    // No gravity and no damping: v = F / m * t, with t = 60 steps of 1/60 s.
    const float expected = 3.0f / body->Mass() * 1.0f;
    EXPECT_NEAR(body->Velocity().x, expected, 1e-4f * expected);
    EXPECT_NEAR(body->Velocity().y, 0.0f, 1e-6f);
}

INSTANTIATE_TEST_SUITE_P(TimeScales, FixedUpdatePushTest,
                         ::testing::Values(PushCase{1.0f, 60}, PushCase{2.0f, 30}, PushCase{4.0f, 15}),
                         [](const auto& info) {
                             return "Scale" + std::to_string(static_cast<int>(info.param.timeScale));
                         });

}  // namespace
