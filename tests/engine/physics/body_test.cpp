/*
 * Checks how bodies and entities drive each other through the runtime's frames. A test builds a
 * scene, gives a body a velocity or moves its entity from code, runs frames and reads back both
 * sides; the scene's journal records the contacts. Physics advances in steps of 1/60 s of game
 * time, so the time scale changes how many steps a frame runs, not their length. Moving an entity
 * from code shows up as body velocity, while a teleport or a fresh placement does not.
 */
#include "physics_fixture.h"

#include <gtest/gtest.h>

namespace {

using namespace physics_test;

// ---------------------------------------------------------------------------------------------- time

struct StepCase {
    float timeScale;
    int frames;
    std::uint64_t steps;
};

TEST(BodyTest, StepsFollowGameTime) {
    // Steps are frames times scale: 10 at 0.5 give 5, 4 at 3 give 12. At 6 units/s each step
    // covers 0.1.
    const StepCase cases[] = {{0.0f, 10, 0}, {1.0f, 10, 10}, {2.0f, 10, 20}, {0.5f, 10, 5}, {3.0f, 4, 12}};
    for (const StepCase& c : cases) {
        Scene s;
        Entity* ball = s.Add("ball", {0, 0}, Carrier::Dynamic, false);
        Scene::Body(ball).SetVelocity({6.0f, 0.0f});
        s.rt.SetTimeScale(c.timeScale);
        s.rt.RunFrames(c.frames);
        EXPECT_EQ(s.physics.StepCount(), c.steps) << "time scale " << c.timeScale;
        // Every step is 1/60 s long, however many a frame runs.
        EXPECT_NEAR(ball->Position().x, 0.1f * static_cast<float>(c.steps), 1e-3f)
            << "time scale " << c.timeScale;
    }
}

TEST(BodyTest, CodeMovedBodiesReportTheirSpeedAtAnyTimeScale) {
    for (float scale : {1.0f, 2.0f, 0.5f}) {
        Scene s;
        for (Carrier carrier : {Carrier::Kinematic, Carrier::Dynamic}) {
            // The carrier's number sets the height, so the two walkers start at least 3 units
            // apart and, with equal velocities, do not meet.
            Entity* walker =
                s.Add(CarrierName(carrier), {0, 3.0f * static_cast<float>(carrier)}, carrier, false);
            walker->AddComponent<CodeMover>(glm::vec2{3.0f, -4.0f});
        }
        s.rt.SetTimeScale(scale);
        s.rt.RunFrames(4);
        for (int frame = 0; frame < 6; ++frame) {
            // Velocity is checked after each frame, so at scale 0.5, where 6 frames hold only 3
            // steps, it must also hold in frames without a step.
            s.rt.Tick();
            for (const char* name : {"kinematic", "dynamic"}) {
                const glm::vec2 v = Scene::Body(s.rt.FindEntity(name)).Velocity();
                EXPECT_NEAR(v.x, 3.0f, 1e-2f) << name << " at time scale " << scale;
                EXPECT_NEAR(v.y, -4.0f, 1e-2f) << name << " at time scale " << scale;
            }
        }
    }
}

// ---------------------------------------------------------------------------------------------- motion

TEST(BodyTest, DynamicBodyFollowsGravityScaledPerBody) {
    Scene s;
    EXPECT_EQ(s.physics.Gravity(), glm::vec2(0.0f)) << "seen from above: no gravity unless asked";
    s.physics.SetGravity({0.0f, -10.0f});
    Entity* stone = s.Add("stone", {0, 0}, Carrier::Dynamic, false);
    Entity* feather = s.Add("feather", {5, 0}, Carrier::Dynamic, false);
    Scene::Body(feather).SetGravityScale(0.0f);
    s.rt.RunFrames(60);
    // Free fall for 1 s gives -10 / 2 = -5. Summing 60 steps with speed updated before position
    // would give about -5.08, which the tolerance of 0.2 admits.
    EXPECT_NEAR(stone->Position().y, -5.0f, 0.2f);
    EXPECT_NEAR(Scene::Body(stone).Velocity().y, -10.0f, 0.2f);
    EXPECT_EQ(feather->Position().y, 0.0f);
}

TEST(BodyTest, KinematicVelocityMovesTheEntityAndTurnsIt) {
    Scene s;
    Entity* arrow = s.Add("arrow", {0, 0}, Carrier::Kinematic, true);
    Scene::Body(arrow).SetVelocity({0.0f, 3.0f});
    Scene::Body(arrow).SetAngularVelocity(90.0f);
    s.rt.RunFrames(60);
    EXPECT_NEAR(arrow->Position().y, 3.0f, 1e-3f);
    EXPECT_NEAR(arrow->Rotation(), 90.0f, 1e-2f);
    EXPECT_NEAR(Scene::Body(arrow).AngularVelocity(), 90.0f, 1e-3f);
    EXPECT_NEAR(Scene::Body(arrow).Position().y, 3.0f, 1e-3f);
}

// A kinematic body moved by code has infinite mass: it shoves a dynamic body out of its way.
TEST(BodyTest, CodeMovedKinematicBodyPushesDynamicOnes) {
    Scene s;
    Entity* paddle = s.Add("paddle", {-2.0f, 0.0f}, Carrier::Kinematic, false, 0, {0.5f, 2.0f});
    paddle->AddComponent<CodeMover>(glm::vec2{3.0f, 0.0f});
    Entity* ball = s.Add("ball", {0.0f, 0.0f}, Carrier::Dynamic, false);
    s.rt.RunFrames(60);
    EXPECT_NEAR(paddle->Position().x, 1.0f, 1e-3f) << "the paddle is not slowed";
    EXPECT_GT(ball->Position().x, 1.5f);
    EXPECT_GT(Scene::Body(ball).Velocity().x, 2.9f);
}

TEST(BodyTest, TeleportJumpsWithoutVelocityOrContactsOnTheWay) {
    Scene s;
    Entity* a = s.Add("A", {-3.0f, 0.0f}, Carrier::Kinematic, true);
    s.Add("wall", {0.0f, 0.0f}, Carrier::None, false);
    s.rt.Tick();
    // The wall lies on the straight path. Taken as a move over one step, 6 units would mean 360
    // units/s and a contact on the way; a teleport must leave neither.
    Scene::Body(a).Teleport({3.0f, 0.0f}, 45.0f);
    EXPECT_EQ(Scene::Body(a).Position(), glm::vec2(3.0f, 0.0f));
    EXPECT_FLOAT_EQ(a->Rotation(), 45.0f);
    s.rt.RunFrames(3);
    EXPECT_EQ(Scene::Body(a).Velocity(), glm::vec2(0.0f));
    EXPECT_TRUE(s.journal.lines.empty());
    // Where a pooled object is put in the frame it comes back is its placement too.
    a->SetActive(false);
    a->SetActive(true);
    a->SetPosition({-3.0f, 0.0f, 0.0f});
    s.rt.Tick();
    EXPECT_EQ(Scene::Body(a).Velocity(), glm::vec2(0.0f));
    EXPECT_TRUE(s.journal.lines.empty());
    EXPECT_EQ(Scene::Body(a).Position(), glm::vec2(-3.0f, 0.0f));
}

TEST(BodyTest, WritingADynamicBodysEntityAddsToItsPhysicalMotion) {
    Scene s;
    Entity* ball = s.Add("ball", {0.0f, 0.0f}, Carrier::Dynamic, false);
    Scene::Body(ball).SetVelocity({1.0f, 0.0f});
    s.rt.Tick();
    s.rt.Tick();
    // x is written back unchanged, so only y counts as moved by code: 0.5 in one step of 1/60 s is
    // 30 units/s, added to the body's own motion for that step alone.
    ball->SetPosition({ball->Position().x, 0.5f, 0.0f});
    s.rt.Tick();
    EXPECT_NEAR(Scene::Body(ball).Velocity().x, 1.0f, 1e-4f);
    EXPECT_NEAR(Scene::Body(ball).Velocity().y, 30.0f, 1e-2f) << "the move over one step";
    EXPECT_NEAR(ball->Position().y, 0.5f, 1e-4f);
    s.rt.Tick();
    EXPECT_NEAR(Scene::Body(ball).Velocity().x, 1.0f, 1e-4f);
    EXPECT_NEAR(Scene::Body(ball).Velocity().y, 0.0f, 1e-4f);
    EXPECT_NEAR(ball->Position().x, 4.0f / 60.0f, 1e-4f);
}

TEST(BodyTest, StaticBodyIgnoresVelocity) {
    Scene s;
    Entity* post = s.Add("post", {1.0f, 1.0f}, Carrier::Static, false);
    Scene::Body(post).SetVelocity({5.0f, 0.0f});
    s.rt.RunFrames(10);
    EXPECT_EQ(post->Position(), glm::vec3(1.0f, 1.0f, 0.0f));
    EXPECT_EQ(Scene::Body(post).Velocity(), glm::vec2(0.0f));
}

TEST(BodyTest, ChangingTheBodyTypeInsideAnOverlapKeepsIt) {
    Scene s;
    Entity* a = s.Add("A", {0.2f, 0.0f}, Carrier::Kinematic, true);
    s.Add("B", {0.0f, 0.0f}, Carrier::None, false);
    s.rt.Tick();
    // Drops the lines recorded so far, so an empty journal later means that no type change ended
    // or restarted the overlap.
    s.journal.Take();
    Scene::Body(a).SetType(BodyType::Dynamic);
    s.rt.RunFrames(2);
    Scene::Body(a).SetType(BodyType::Kinematic);
    s.rt.RunFrames(2);
    EXPECT_TRUE(s.journal.lines.empty());
    // One stay for each tick so far: 1 + 2 + 2.
    EXPECT_EQ(s.journal.stays["A B"], 5);
    Scene::Body(a).SetType(BodyType::Static);
    s.rt.Tick();
    EXPECT_EQ(s.journal.Take(), (std::vector<std::string>{"A exit B", "B exit A"})) << "two static bodies";
}

// ---------------------------------------------------------------------------------------------- carriers

TEST(BodyTest, ColliderRidesOnTheNearestBodyUpTheHierarchy) {
    Scene s;
    Entity* fighter = s.rt.CreateEntity("fighter");
    Entity* eye = s.rt.CreateEntity("eye", fighter);
    eye->SetLocalPosition({1.0f, 0.0f, 0.0f});
    auto* sight = eye->AddComponent<Collider>(ColliderDef::Circle(0.5f));
    auto* hull = fighter->AddComponent<Collider>(ColliderDef::Circle(0.25f));
    EXPECT_EQ(sight->AttachedRigidbody(), nullptr) << "no body yet: stands alone";
    auto* body = fighter->AddComponent<RigidBody2D>(BodyDef{.type = BodyType::Kinematic});
    // Both colliders were there before the body; adding it picks them up at once, with no tick
    // needed.
    EXPECT_EQ(sight->AttachedRigidbody(), body);
    EXPECT_EQ(hull->AttachedRigidbody(), body);
    EXPECT_EQ(s.physics.BodyCount(), 1u);

    body->SetVelocity({2.0f, 0.0f});
    s.rt.RunFrames(30);
    EXPECT_NEAR(eye->Position().x, 2.0f, 1e-3f);
    // The fighter has moved 1 and the eye sits 1 ahead, at x = 2; 2.3 is inside its radius of 0.5.
    EXPECT_TRUE(sight->OverlapPoint({2.3f, 0.0f}));
    fighter->SetRotation(90.0f);
    s.rt.Tick();
    // A quarter turn swings the eye from (1, 0) to (0, 1) beside the fighter, which has moved one
    // more step of 2/60.
    EXPECT_TRUE(sight->OverlapPoint({1.0f + 2.0f / 60.0f, 1.0f}));

    // Taken out from under the body, the collider stands alone; put back, it rides again.
    eye->SetParent(nullptr);
    // The tick comes before the check so that the change of parent has reached the physics side.
    s.rt.Tick();
    EXPECT_EQ(sight->AttachedRigidbody(), nullptr);
    eye->SetParent(fighter);
    s.rt.Tick();
    EXPECT_EQ(sight->AttachedRigidbody(), body);

    body->Destroy();
    s.rt.Tick();
    EXPECT_EQ(sight->AttachedRigidbody(), nullptr) << "back on its own static body";
    EXPECT_TRUE(sight->IsLive());
    // A lone collider's own static body is not counted.
    EXPECT_EQ(s.physics.BodyCount(), 0u);
    EXPECT_NE(s.physics.OverlapPoint(glm::vec2(eye->Position())), nullptr);
}

TEST(BodyTest, ScaleReachesTheShapes) {
    Scene s;
    Entity* motor = s.rt.CreateEntity("motor");
    motor->AddComponent<Collider>(ColliderDef::Box({1.0f, 1.0f}, {1.0f, 0.0f}));
    motor->SetLocalScale(2.0f);
    s.rt.Tick();
    // Offset 1 becomes 2, so the box centre moves to x = 2 and the point, outside the unscaled
    // box, falls inside.
    EXPECT_TRUE(s.physics.OverlapPoint({2.9f, 0.9f})) << "offset and size both scaled";
    motor->SetLocalScale(0.0f);
    s.rt.Tick();
    EXPECT_FALSE(s.physics.OverlapPoint({0.5f, 0.0f}));
    // The same on a collider carried by its entity's own body.
    Entity* arm = s.rt.CreateEntity("arm");
    // Placed 5 up, so (2.9, 5.9) is the same point relative to the arm as (2.9, 0.9) was to the
    // motor.
    arm->SetPosition({0.0f, 5.0f, 0.0f});
    arm->AddComponent<RigidBody2D>(BodyDef{.type = BodyType::Kinematic});
    arm->AddComponent<Collider>(ColliderDef::Box({1.0f, 1.0f}, {1.0f, 0.0f}));
    s.rt.Tick();
    EXPECT_FALSE(s.physics.OverlapPoint({2.9f, 5.9f}));
    arm->SetLocalScale(2.0f);
    s.rt.Tick();
    EXPECT_TRUE(s.physics.OverlapPoint({2.9f, 5.9f}));
}

}  // namespace
