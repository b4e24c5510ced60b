// Bodies and colliders made from their records, and pooled objects that keep their Box2D fixtures.
#include "physics_fixture.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

using namespace physics_test;
using Lines = std::vector<std::string>;

constexpr float kPi = 3.14159265f;

std::string NameOf(const Collider* c) {
    return c ? c->GetEntity().Name() : "none";
}

// ---------------------------------------------------------------------------------------------- records

TEST(DefinitionTest, BodiesAndCollidersTakeEveryFieldOfTheirRecords) {
    Scene s;
    s.physics.SetGravity({0.0f, -10.0f});
    Entity* arm = s.rt.CreateEntity("arm");
    arm->AddComponent<RigidBody2D>(
        BodyDef{.type = BodyType::Kinematic, .velocity = {2.0f, 0.0f}, .angularVelocity = 90.0f});
    // A 2 x 1 box standing 1 to the right of its entity, a trigger on a layer of its own.
    auto* paddle =
        arm->AddComponent<Collider>(ColliderDef::Box({2.0f, 1.0f}, {1.0f, 0.0f}).Trigger().OnLayer(9));
    Entity* shot = s.rt.CreateEntity("shot");
    shot->SetPosition({0.0f, 5.0f, 0.0f});
    auto* shotBody = shot->AddComponent<RigidBody2D>(BodyDef{.gravityScale = 0.0f, .bullet = true});
    shot->AddComponent<Collider>(ColliderDef{.radius = 0.25f, .density = 2.0f});

    EXPECT_EQ(paddle->Shape(), ShapeType::Box);
    EXPECT_TRUE(paddle->IsTrigger());
    EXPECT_EQ(paddle->Layer(), 9);
    EXPECT_EQ(NameOf(s.physics.OverlapPoint({1.9f, 0.4f}, LayerBit(9))), "arm") << "offset and size";
    EXPECT_EQ(s.physics.OverlapPoint({1.9f, 0.4f}, LayerBit(0)), nullptr) << "not on its entity's layer";
    EXPECT_EQ(s.physics.OverlapPoint({1.9f, 0.4f}, kAllLayers, QueryTriggers::Ignore), nullptr);
    EXPECT_TRUE(shotBody->IsBullet());
    EXPECT_NEAR(shotBody->Mass(), 2.0f * kPi * 0.25f * 0.25f, 1e-4f);

    arm->SetLayer(3);  // a layer of its own is not the entity's
    s.rt.RunFrames(60);
    EXPECT_NEAR(arm->Position().x, 2.0f, 1e-3f);
    EXPECT_NEAR(arm->Rotation(), 90.0f, 1e-2f);
    EXPECT_EQ(paddle->Layer(), 9);
    // Turned a quarter: the box now stands above its entity, 2 tall and 1 wide.
    EXPECT_EQ(NameOf(s.physics.OverlapPoint({2.4f, 1.9f}, LayerBit(9))), "arm");
    EXPECT_EQ(shot->Position().y, 5.0f) << "a projectile switches gravity off for itself";
}

TEST(DefinitionTest, ReshapeChangesTheShapeWhereItStands) {
    Scene s;
    Entity* zone = s.Add("zone", {0.0f, 0.0f}, Carrier::None, ColliderDef::Circle(0.5f).Trigger());
    s.Add("z", {1.5f, 0.0f}, Carrier::Kinematic, false);
    s.rt.Tick();
    EXPECT_TRUE(s.journal.Take().empty());
    const std::uint64_t fixtures = s.physics.FixturesMade();
    Scene::Col(zone).Reshape(ColliderDef::Circle(1.2f));
    s.rt.Tick();
    EXPECT_EQ(s.journal.Take(), (Lines{"zone enter z", "z enter zone"}));
    EXPECT_EQ(s.physics.FixturesMade(), fixtures) << "the same fixture, resized";
    // Another kind of shape is another fixture; the pair holds while both still overlap.
    Scene::Col(zone).Reshape(ColliderDef::Box({2.4f, 0.4f}));
    s.rt.Tick();
    EXPECT_TRUE(s.journal.Take().empty());
    EXPECT_EQ(Scene::Col(zone).Shape(), ShapeType::Box);
    EXPECT_TRUE(Scene::Col(zone).IsTrigger()) << "trigger, layer and material stay";
    Scene::Col(zone).Reshape(ColliderDef::Box({1.0f, 0.4f}));
    s.rt.Tick();
    EXPECT_EQ(s.journal.Take(), (Lines{"zone exit z", "z exit zone"}));
}

// ---------------------------------------------------------------------------------------------- pools

// A shot as the pools hold one: a dynamic body with a hull and, on a child, a wider trigger.
struct Shot {
    Entity* root;
    Entity* halo;
    RigidBody2D* body;
};

Shot MakeShot(Scene& s) {
    Entity* root = s.rt.CreateEntity("shot");
    auto* body = root->AddComponent<RigidBody2D>(BodyDef{.gravityScale = 0.0f});
    root->AddComponent<Collider>(ColliderDef::Circle(0.25f));
    root->AddComponent<Recorder>(s.journal);
    Entity* halo = s.rt.CreateEntity("halo", root);
    halo->AddComponent<Collider>(ColliderDef::Circle(1.0f).Trigger());
    halo->AddComponent<Recorder>(s.journal);
    return {root, halo, body};
}

TEST(DefinitionTest, PooledObjectKeepsItsBodyAndFixturesAcrossHandOuts) {
    Scene s;
    Shot shot = MakeShot(s);
    s.Add("cell", {10.0f, 0.0f}, Carrier::None, ColliderDef::Box({1.0f, 1.0f}).Trigger());
    shot.root->SetActive(false);  // into its pool
    s.rt.Tick();
    const std::uint64_t bodies = s.physics.BodiesMade();
    const std::uint64_t fixtures = s.physics.FixturesMade();

    for (int handOut = 0; handOut < 20; ++handOut) {
        // Out of the pool at 2.5 left of the cell, flying right: the halo reaches it first (at 8.5 the
        // halo's edge is 0.5 from the cell's centre), the hull 1.25 units later.
        shot.root->SetPosition({7.0f, 0.0f, 0.0f});
        shot.root->SetActive(true);
        shot.body->SetVelocity({6.0f, 0.0f});
        s.rt.RunFrames(30);  // at x = 10: both inside
        EXPECT_EQ(s.journal.Take(),
                  (Lines{"halo enter cell", "cell enter halo", "shot enter cell", "cell enter shot"}))
            << "hand-out " << handOut;
        shot.root->SetActive(false);
        EXPECT_EQ(s.journal.Take(),
                  (Lines{"shot exit cell", "cell exit shot", "halo exit cell", "cell exit halo"}))
            << "hand-out " << handOut;
        EXPECT_EQ(NameOf(s.physics.OverlapPoint({10.0f, 0.0f})), "cell")
            << "an idle shot is found by nothing";
        s.rt.RunFrames(2);
        EXPECT_TRUE(s.journal.Take().empty());
    }
    EXPECT_EQ(s.physics.BodiesMade(), bodies);
    EXPECT_EQ(s.physics.FixturesMade(), fixtures);
}

// A collider switched off alone, while its body flies on, meets nothing, weighs nothing and is found by
// nothing; switched on again, it is all of that again, on the same fixture.
TEST(DefinitionTest, ColliderSwitchedOffOnAFlyingBodyLeavesTheSimulationAlone) {
    Scene s;
    Shot shot = MakeShot(s);
    shot.halo->GetComponent<Collider>()->SetTrigger(false);  // solid, to weigh something
    s.Add("cell", {0.8f, 0.0f}, Carrier::None, ColliderDef::Box({0.2f, 0.2f}).Trigger());
    s.rt.Tick();
    const float hull = kPi * 0.25f * 0.25f, halo = kPi * 1.0f * 1.0f;
    EXPECT_NEAR(shot.body->Mass(), hull + halo, 1e-4f);
    ASSERT_EQ(s.journal.Take(), (Lines{"halo enter cell", "cell enter halo"}));
    const std::uint64_t fixtures = s.physics.FixturesMade();

    Collider& haloCollider = *shot.halo->GetComponent<Collider>();
    haloCollider.SetEnabled(false);
    EXPECT_EQ(s.journal.Take(), (Lines{"halo exit cell", "cell exit halo"}));
    EXPECT_NEAR(shot.body->Mass(), hull, 1e-4f);
    EXPECT_FALSE(haloCollider.IsLive());
    EXPECT_EQ(NameOf(s.physics.OverlapPoint({0.0f, 0.8f})), "none");
    s.rt.RunFrames(3);
    EXPECT_TRUE(s.journal.Take().empty());

    haloCollider.SetEnabled(true);
    EXPECT_NEAR(shot.body->Mass(), hull + halo, 1e-4f);
    EXPECT_EQ(NameOf(s.physics.OverlapPoint({0.0f, 0.8f})), "halo");
    s.rt.Tick();
    EXPECT_EQ(s.journal.Take(), (Lines{"halo enter cell", "cell enter halo"}));
    EXPECT_EQ(s.physics.FixturesMade(), fixtures);
}

TEST(DefinitionTest, ColliderMovedToAnotherBodyWhileIdleRidesOnItWhenBack) {
    Scene s;
    Shot first = MakeShot(s);
    Entity* other = s.rt.CreateEntity("other");
    other->SetPosition({5.0f, 0.0f, 0.0f});
    auto* otherBody = other->AddComponent<RigidBody2D>(BodyDef{.type = BodyType::Kinematic});
    s.rt.Tick();
    first.halo->SetActive(false);
    first.halo->SetParent(other, false);
    first.halo->SetActive(true);
    Collider& halo = *first.halo->GetComponent<Collider>();
    EXPECT_EQ(halo.AttachedRigidbody(), otherBody);
    EXPECT_EQ(NameOf(s.physics.OverlapPoint({5.9f, 0.0f})), "halo");
    EXPECT_EQ(s.physics.OverlapPoint({0.9f, 0.0f}), nullptr);
}

// ---------------------------------------------------------------------------------------------- gravity

TEST(DefinitionTest, GravityIsEachWorldsOwnSetting) {
    Scene pipe, field;
    EXPECT_EQ(field.physics.Gravity(), glm::vec2(0.0f)) << "nothing falls unless the game says so";
    pipe.physics.SetGravity({0.0f, -9.0f});
    Entity* token = pipe.Add("token", {0.0f, 0.0f}, Carrier::Dynamic, false);
    Entity* enemy = field.Add("enemy", {0.0f, 0.0f}, Carrier::Dynamic, false);
    pipe.rt.RunFrames(60);
    field.rt.RunFrames(60);
    // 60 semi-implicit Euler steps of 1/60 s: y = -g dt^2 (1 + 2 + ... + 60) = -9 * 1830 / 3600.
    EXPECT_NEAR(token->Position().y, -9.0f * 1830.0f / 3600.0f, 1e-3f);
    EXPECT_EQ(enemy->Position().y, 0.0f);
    EXPECT_EQ(field.physics.Gravity(), glm::vec2(0.0f));
}

}  // namespace
