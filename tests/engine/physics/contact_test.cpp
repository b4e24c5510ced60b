/*
 * Runs small physics scenes and checks which contact callbacks reach which side, in what order and
 * how often. A scene creates entities with colliders, the runtime steps the world, and the
 * callbacks append lines such as "A enter B" to the scene's journal, with stays counted separately
 * per ordered pair. Most checks go through Take, so a test that calls it between actions sees only
 * what the latest action caused. Trigger pairs write enter and exit, solid pairs hit and unhit.
 * The cases cover passing through, switching off and on, callbacks that alter the world, ignored
 * pairs, contact normals and the choice of stay listeners.
 */
#include "engine/physics/stay_listeners.h"
#include "physics_fixture.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

using namespace physics_test;
using Lines = std::vector<std::string>;

// ---------------------------------------------------------------------------------------------- passing
// through

enum class Motion { Velocity, Code };

// One row of the pass-through table: how the moving and the resting object are carried, which of
// them is a trigger, and whether velocity or a component moves the first. A row with meets false
// expects a completely empty journal.
struct PassCase {
    const char* name;
    Carrier mover;
    bool moverTrigger;
    Motion motion;
    Carrier target;
    bool targetTrigger;
    bool meets;
};

// GoogleTest prints a parameter through this operator, so a failure shows the row's name instead
// of its raw bytes.
std::ostream& operator<<(std::ostream& os, const PassCase& c) {
    return os << c.name;
}

class PassThroughTest : public ::testing::TestWithParam<PassCase> {};

// A moves from x = -3 to x = +3 at 6 units a second through B at the origin; both are circles of radius
// 0.5, so they overlap over 2 units of A's way: 20 steps.
TEST_P(PassThroughTest, MeetsOncePerPassWithAStayEveryStepOfTheOverlap) {
    const PassCase& c = GetParam();
    Scene s;
    Entity* a = s.Add("A", {-3.0f, 0.0f}, c.mover, c.moverTrigger);
    s.Add("B", {0.0f, 0.0f}, c.target, c.targetTrigger);
    // Both kinds of motion cover 6 units a second, so the same overlap length and step count hold
    // for either.
    if (c.motion == Motion::Code) {
        a->AddComponent<CodeMover>(glm::vec2{6.0f, 0.0f});
    } else {
        Scene::Body(a).SetVelocity({6.0f, 0.0f});
    }
    // At 0.1 units a step, 62 steps carry A from -3 to about 3.2. It leaves B near x = 1, after
    // some 40 steps, so the exits are in the journal well before the checks.
    s.rt.RunFrames(62);
    EXPECT_GT(a->Position().x, 2.9f) << "a dynamic mover must pass through a trigger unhindered";

    // The position check above still applies to these rows: A really travelled through B, so the
    // empty journal is not due to a mover that stood still.
    if (!c.meets) {
        EXPECT_TRUE(s.journal.lines.empty());
        return;
    }
    // One trigger on either side is enough to make the whole pair a trigger pair; only two solids
    // report hit and unhit.
    const bool trigger = c.moverTrigger || c.targetTrigger;
    const std::string in = trigger ? "enter" : "hit", out = trigger ? "exit" : "unhit";
    EXPECT_EQ(s.journal.Take(),
              (Lines{"A " + in + " B", "B " + in + " A", "A " + out + " B", "B " + out + " A"}));
    // 2 units at 0.1 a step give 20. The tolerance of one allows for rounding at x = -1 and x = 1,
    // where the circles just touch and a step may fall on either side.
    EXPECT_NEAR(s.journal.stays["A B"], 20, 1);
    EXPECT_EQ(s.journal.stays["A B"], s.journal.stays["B A"]);
}

// The rows mix body types, trigger flags and kinds of motion. The last is the one that expects
// nothing: neither side can move in the simulation's terms, so moving A by code does not create a
// pair.
INSTANTIATE_TEST_SUITE_P(
    Pairs, PassThroughTest,
    ::testing::Values(PassCase{"DynamicTriggerIntoStaticSolid", Carrier::Dynamic, true, Motion::Velocity,
                               Carrier::None, false, true},
                      PassCase{"DynamicSolidIntoStaticTrigger", Carrier::Dynamic, false, Motion::Velocity,
                               Carrier::None, true, true},
                      PassCase{"CodeMovedDynamicTrigger", Carrier::Dynamic, true, Motion::Code,
                               Carrier::Static, false, true},
                      PassCase{"CodeMovedKinematicTriggerIntoStatic", Carrier::Kinematic, true, Motion::Code,
                               Carrier::None, false, true},
                      PassCase{"CodeMovedKinematicSolidIntoStaticTrigger", Carrier::Kinematic, false,
                               Motion::Code, Carrier::None, true, true},
                      PassCase{"CodeMovedKinematicTriggerIntoKinematic", Carrier::Kinematic, true,
                               Motion::Code, Carrier::Kinematic, false, true},
                      PassCase{"KinematicVelocityIntoDynamicTrigger", Carrier::Kinematic, false,
                               Motion::Velocity, Carrier::Dynamic, true, true},
                      PassCase{"KinematicSolidsMeetWithoutResponse", Carrier::Kinematic, false,
                               Motion::Velocity, Carrier::Kinematic, false, true},
                      PassCase{"TwoTriggersMeet", Carrier::Kinematic, true, Motion::Code, Carrier::None, true,
                               true},
                      PassCase{"TwoStaticBodiesNeverMeet", Carrier::Static, true, Motion::Code, Carrier::None,
                               false, false}),
    [](const auto& info) { return std::string(info.param.name); });

// At double speed two steps run a frame; a code move is spread over them, so a body is still checked at
// every step's point: here the overlap window (0.14) is narrower than a frame's move (0.2) but wider than
// a step's (0.1), and the frames' own points (-0.1, +0.1) both miss it.
TEST(ContactTest, CodeMovedBodyAtDoubleSpeedIsCheckedAtEveryStep) {
    Scene s;
    // The radii add up to 0.07, hence the window of 0.14. Starting at -3.1, A stands at -0.1 after
    // 15 frames and at 0.1 after 16; only the step between them, at 0, lies inside. Changing the
    // start, the radii or the speed can lose this alignment.
    Entity* a = s.Add("A", {-3.1f, 0.0f}, Carrier::Kinematic, ColliderDef::Circle(0.04f).Trigger());
    s.Add("B", {0.0f, 0.0f}, Carrier::None, ColliderDef::Circle(0.03f));
    a->AddComponent<CodeMover>(glm::vec2{6.0f, 0.0f});
    s.rt.SetTimeScale(2.0f);
    s.rt.RunFrames(31);
    EXPECT_EQ(s.journal.Take(), (Lines{"A enter B", "B enter A", "A exit B", "B exit A"}));
    // One step inside means one stay, so the step that raises the enter also delivers a stay.
    EXPECT_EQ(s.journal.stays["A B"], 1);
}

// ---------------------------------------------------------------------------------------------- switching
// off inside an overlap

struct SwitchCase {
    // A way to end an overlap and the matching way to restore it. The on function must undo enough
    // of off for A and B to meet again without either being moved, since the test expects a fresh
    // enter from the same positions.
    const char* name;
    std::function<void(Scene&, Entity* a, Entity* b)> off;
    std::function<void(Scene&, Entity* a, Entity* b)> on;
    bool exitAtOnce;  // exits are delivered by the call itself, not by the next step
};

std::ostream& operator<<(std::ostream& os, const SwitchCase& c) {
    return os << c.name;
}

const SwitchCase kSwitchCases[] = {
    {"DisableCollider", [](Scene&, Entity* a, Entity*) { Scene::Col(a).SetEnabled(false); },
     [](Scene&, Entity* a, Entity*) { Scene::Col(a).SetEnabled(true); }, true},
    {"DeactivateEntity", [](Scene&, Entity* a, Entity*) { a->SetActive(false); },
     [](Scene&, Entity* a, Entity*) { a->SetActive(true); }, true},
    {"SimulationOff", [](Scene&, Entity* a, Entity*) { Scene::Body(a).SetSimulated(false); },
     [](Scene&, Entity* a, Entity*) { Scene::Body(a).SetSimulated(true); }, true},
    {"DisableBodyComponent", [](Scene&, Entity* a, Entity*) { Scene::Body(a).SetEnabled(false); },
     [](Scene&, Entity* a, Entity*) { Scene::Body(a).SetEnabled(true); }, true},
    {"IgnorePair",
     [](Scene& s, Entity* a, Entity* b) { s.physics.IgnoreCollision(Scene::Col(a), Scene::Col(b), true); },
     [](Scene& s, Entity* a, Entity* b) { s.physics.IgnoreCollision(Scene::Col(a), Scene::Col(b), false); },
     true},
    {"LayerMatrix", [](Scene& s, Entity*, Entity*) { s.physics.SetLayerCollision(3, 4, false); },
     [](Scene& s, Entity*, Entity*) { s.physics.SetLayerCollision(3, 4, true); }, false},
    {"MoveToLayerThatDoesNotMeet",
     [](Scene& s, Entity* a, Entity*) {
         // Layers 5 and 4 are separated first, then A moves to 5. The way back only returns A to
         // layer 3, whose meeting with layer 4 was never switched off, so the matrix entry for 5
         // and 4 can stay as it is.
         s.physics.SetLayerCollision(5, 4, false);
         a->SetLayer(5);
     },
     [](Scene&, Entity* a, Entity*) { a->SetLayer(3); }, false},
};

// Each switch case runs with a dynamic and with a kinematic carrier, so the seven cases make
// fourteen tests.
class SwitchOffTest : public ::testing::TestWithParam<std::tuple<SwitchCase, Carrier>> {};

// A (a trigger with a body of the given type, layer 3) sits inside B (a static solid, layer 4).
TEST_P(SwitchOffTest, EndsTheOverlapWithExitsAndRaisesEnterWhenBackInside) {
    const auto& [c, carrier] = GetParam();
    Scene s;
    Entity* a = s.Add("A", {0.2f, 0.0f}, carrier, true, 3);
    Entity* b = s.Add("B", {0.0f, 0.0f}, Carrier::None, false, 4);
    s.rt.Tick();
    ASSERT_EQ(s.journal.Take(), (Lines{"A enter B", "B enter A"}));

    // The journal was emptied by the check above, so whatever it holds next comes from this call
    // alone.
    c.off(s, a, b);
    // Changes to a collider, body, entity or ignored pair deliver exits inside the call, and the
    // journal is read before any step. The tick afterwards gives a repeated exit the chance to
    // show up in the empty check below.
    if (c.exitAtOnce) {
        EXPECT_EQ(s.journal.Take(), (Lines{"A exit B", "B exit A"}));
        s.rt.Tick();
    } else {
        // Layer changes write nothing by themselves; the pair ends when the next step looks at the
        // layers again.
        EXPECT_TRUE(s.journal.Take().empty());
        s.rt.Tick();
        EXPECT_EQ(s.journal.Take(), (Lines{"A exit B", "B exit A"}));
    }
    s.rt.RunFrames(3);
    EXPECT_TRUE(s.journal.Take().empty()) << "nothing while switched off";
    EXPECT_FALSE(s.physics.AreTouching(Scene::Col(a), Scene::Col(b)));

    // Pooled objects coming back must see what they already overlap.
    c.on(s, a, b);
    // Switching back on is silent in every case. The enter waits for the next step, and comes
    // although nothing has moved.
    EXPECT_TRUE(s.journal.Take().empty());
    s.rt.Tick();
    EXPECT_EQ(s.journal.Take(), (Lines{"A enter B", "B enter A"}));
    EXPECT_TRUE(s.physics.AreTouching(Scene::Col(a), Scene::Col(b)));
}

INSTANTIATE_TEST_SUITE_P(Cases, SwitchOffTest,
                         ::testing::Combine(::testing::ValuesIn(kSwitchCases),
                                            ::testing::Values(Carrier::Dynamic, Carrier::Kinematic)),
                         [](const auto& info) {
                             // GoogleTest needs unique names within a suite, and each switch case
                             // appears once per carrier, so the carrier is appended.
                             return std::string(std::get<0>(info.param).name) + "_" +
                                    CarrierName(std::get<1>(info.param));
                         });

TEST(ContactTest, LayersThatDoNotMeetNeverTouch) {
    Scene s;
    s.physics.SetLayerCollision(10, 12, false);
    // The pair was set as 10 and 12 and is asked for as 12 and 10: the matrix must be symmetric.
    EXPECT_FALSE(s.physics.LayersCollide(12, 10));
    EXPECT_TRUE(s.physics.LayersCollide(10, 11));
    EXPECT_EQ(s.physics.CollisionMask(10) & LayerBit(12), 0u);
    // In 60 steps the bullet flies from -3 to 3, straight through the friend at the origin. The
    // enemy's layer does meet the bullet's, but it stands 2 units off the path while the radii
    // reach only 1, so neither may write a line.
    s.Add("bullet", {-3.0f, 0.0f}, Carrier::Dynamic, true, 10)
        ->GetComponent<RigidBody2D>()
        ->SetVelocity({6, 0});
    s.Add("friend", {0.0f, 0.0f}, Carrier::None, false, 12);
    s.Add("enemy", {0.0f, 2.0f}, Carrier::None, false, 11);
    s.rt.RunFrames(60);
    EXPECT_TRUE(s.journal.lines.empty());
}

TEST(ContactTest, DestroyingAnObjectInsideAnOverlapGivesTheOtherItsExit) {
    Scene s;
    Entity* a = s.Add("A", {0.2f, 0.0f}, Carrier::Kinematic, true);
    s.Add("B", {0.0f, 0.0f}, Carrier::None, false);
    s.rt.Tick();
    ASSERT_EQ(s.journal.Take(), (Lines{"A enter B", "B enter A"}));
    a->Destroy();
    s.rt.Tick();  // still there for the rest of the frame, gone at its end
    // Only B's side appears: the destroyed A gets no exit of its own, while the surviving partner
    // is still told that the overlap ended.
    EXPECT_EQ(s.journal.Take(), (Lines{"B exit A"}));
    EXPECT_EQ(s.physics.TouchingPairCount(), 0u);
    s.rt.RunFrames(2);
    EXPECT_TRUE(s.journal.lines.empty());
}

TEST(ContactTest, ColliderAddedToAnObjectAfterItsDestroyRequestLeavesTheWorldWithIt) {
    Scene s;
    Entity* a = s.Add("A", {0.0f, 0.0f}, Carrier::Kinematic, true);
    s.Add("B", {0.0f, 0.0f}, Carrier::None, false);
    s.rt.Tick();
    s.journal.Take();
    a->Destroy();
    // The collider arrives when the removal is already requested but not yet carried out. It must
    // be taken out along with the entity, or it would stay in the world without an owner.
    a->AddComponent<Collider>(
        ColliderDef::Circle(0.5f));  // say, a hit box made by a callback of the same frame
    s.rt.Tick();
    // The one collider left is B's. B has no body component, so no body may remain in the count.
    EXPECT_EQ(s.physics.ColliderCount(), 1u);
    EXPECT_EQ(s.physics.BodyCount(), 0u);
    s.rt.RunFrames(2);
    // The late collider lies on B as well, yet B hears no enter for it, only the one exit for the
    // original pair.
    EXPECT_EQ(s.journal.Take(), (Lines{"B exit A"}));
}

TEST(ContactTest, ExitsOfAnObjectDestroyedWithItsBodyComeOnceOnly) {
    Scene s;
    Entity* a = s.Add("A", {0.0f, 0.0f}, Carrier::Dynamic, false);
    // The sensor is a child riding on A's body and is given no recorder, so its meeting with B is
    // written from B's side only. Destroying A removes the body and both colliders together, and B
    // must hear one exit for each, not a second one from the body's removal.
    Entity* sensor = s.rt.CreateEntity("sensor", a);
    sensor->AddComponent<Collider>(ColliderDef::Circle(3.0f).Trigger());
    s.Add("B", {0.2f, 0.0f}, Carrier::None, true);
    s.rt.Tick();
    ASSERT_EQ(s.journal.Take(), (Lines{"A enter B", "B enter A", "B enter sensor"}));
    a->Destroy();
    s.rt.Tick();
    EXPECT_EQ(s.journal.Take(), (Lines{"B exit A", "B exit sensor"}));
}

// ---------------------------------------------------------------------------------------------- callbacks
// that change the world

TEST(ContactTest, EnterCallbackThatDeactivatesTheOtherLeavesItWithoutEnterOrExit) {
    Scene s;
    Entity* a = s.Add("A", {0.2f, 0.0f}, Carrier::Kinematic, true);
    Entity* b = s.Add("B", {0.0f, 0.0f}, Carrier::None, false);
    // A is told first and deactivates B before B's turn. B therefore never hears the enter and is
    // owed no exit, while A, which did hear it, gets its exit.
    Scene::Rec(a).onEnter = [](Collider& other) { other.GetEntity().SetActive(false); };
    s.rt.Tick();
    EXPECT_EQ(s.journal.Take(), (Lines{"A enter B", "A exit B"}));
    EXPECT_FALSE(b->ActiveSelf());
}

TEST(ContactTest, EnterCallbackThatDestroysItselfStillLetsTheOtherSideEnterThenExit) {
    Scene s;
    Entity* a = s.Add("A", {0.2f, 0.0f}, Carrier::Kinematic, true);
    s.Add("B", {0.0f, 0.0f}, Carrier::None, false);
    // Destroy takes effect at the end of the frame, so B still receives its enter in this step and
    // its exit when A goes. A itself hears nothing after its own enter, neither a stay nor an
    // exit.
    Scene::Rec(a).onEnter = [a](Collider&) { a->Destroy(); };
    s.rt.Tick();
    EXPECT_EQ(s.journal.Take(), (Lines{"A enter B", "B enter A", "B exit A"}));
    EXPECT_EQ(s.journal.stays["A B"], 0) << "a destroyed component hears no more";
}

// An explosion-like enter that switches off every other collider around, while more enters are pending.
TEST(ContactTest, CallbackThatSwitchesOffManyCollidersDuringDeliveryIsSafe) {
    Scene s;
    Entity* blast = s.Add("blast", {0.0f, 0.0f}, Carrier::Kinematic, ColliderDef::Circle(3.0f).Trigger());
    std::vector<Entity*> crowd;
    // Ten objects stand 36 degrees apart. Neighbours are 2 * 2 * sin(18 degrees) = 1.24 units from
    // each other, more than the 1.0 their radii add up to, so only pairs with the blast arise.
    for (int i = 0; i < 10; ++i) {
        // On a ring of radius 2: inside the blast, apart from each other.
        const float a = 0.6283185f * static_cast<float>(i);
        crowd.push_back(s.Add("z" + std::to_string(i), {2.0f * std::cos(a), 2.0f * std::sin(a)},
                              Carrier::Kinematic, false));
    }
    // The first enter already switches off all ten, including the object just met, while nine
    // enters are still waiting. Delivery has to check each waiting pair again before calling
    // anyone.
    Scene::Rec(blast).onEnter = [&](Collider&) {
        for (Entity* z : crowd) z->SetActive(false);
    };
    s.rt.Tick();
    // Only the pair that was entered is owed an exit; the other enters never happen.
    EXPECT_EQ(s.journal.Take(), (Lines{"blast enter z0", "blast exit z0"}));
    for (Entity* z : crowd) EXPECT_EQ(s.journal.stays["blast " + z->Name()], 0);
    EXPECT_EQ(s.physics.TouchingPairCount(), 0u);
}

TEST(ContactTest, ExitCallbackThatDestroysTheOtherObjectIsSafe) {
    Scene s;
    Entity* a = s.Add("A", {0.2f, 0.0f}, Carrier::Kinematic, true);
    Entity* b = s.Add("B", {0.0f, 0.0f}, Carrier::None, false);
    s.rt.Tick();
    s.journal.Take();
    // Sits on B and destroys whichever object leaves it, so the destroy request is made from
    // inside the delivery of an exit.
    struct Killer : Component {
        void OnTriggerExit(Collider& other) override { other.GetEntity().Destroy(); }
    };
    b->AddComponent<Killer>();
    // The exits are delivered within this call, so A is asked to be destroyed while its own
    // collider is still being switched off. The frames that follow carry out the removal and must
    // not write further exits.
    Scene::Col(a).SetEnabled(false);
    s.rt.RunFrames(2);
    EXPECT_EQ(s.journal.Take(), (Lines{"A exit B", "B exit A"}));
    EXPECT_EQ(s.rt.FindEntity("A"), nullptr);
}

// ---------------------------------------------------------------------------------------------- pairs and
// kinds

TEST(ContactTest, IgnoredPairStaysOffUntilRestoredWhileOthersStillMeet) {
    Scene s;
    Entity* bullet = s.Add("bullet", {0.0f, 0.0f}, Carrier::Kinematic, true);
    Entity* z1 = s.Add("z1", {0.6f, 0.0f}, Carrier::Kinematic, false);
    s.rt.Tick();
    s.journal.Take();
    // Ignoring a pair that overlaps ends it at once; those exits are dropped by the Take below so
    // that the next check sees z2 alone. The query in between names the colliders in reverse, as
    // the order of a pair does not matter.
    s.physics.IgnoreCollision(Scene::Col(bullet), Scene::Col(z1));
    EXPECT_TRUE(s.physics.IsCollisionIgnored(Scene::Col(z1), Scene::Col(bullet)));
    s.journal.Take();
    // z1 and z2 are 1.2 apart, more than their radii add up to, so they do not meet each other and
    // the journal holds only the bullet's pairs.
    s.Add("z2", {-0.6f, 0.0f}, Carrier::Kinematic, false);
    s.rt.RunFrames(3);
    EXPECT_EQ(s.journal.Take(), (Lines{"bullet enter z2", "z2 enter bullet"}));
    // A pooled projectile switches its pairs back on when it returns; an ignore outlives being inactive.
    bullet->SetActive(false);
    // Off and on within one frame still ends the old overlap: the exits come first, then a new
    // enter from the next step. No line for z1 appears, which shows that the ignore survived.
    bullet->SetActive(true);
    s.rt.Tick();
    EXPECT_EQ(s.journal.Take(),
              (Lines{"bullet exit z2", "z2 exit bullet", "bullet enter z2", "z2 enter bullet"}));
    s.physics.IgnoreCollision(Scene::Col(bullet), Scene::Col(z1), false);
    s.rt.Tick();
    EXPECT_EQ(s.journal.Take(), (Lines{"bullet enter z1", "z1 enter bullet"}));
}

TEST(ContactTest, TurningATriggerSolidChangesTheKindOfCallback) {
    Scene s;
    Entity* a = s.Add("A", {0.2f, 0.0f}, Carrier::Kinematic, true);
    s.Add("B", {0.0f, 0.0f}, Carrier::Kinematic, false);
    s.rt.Tick();
    s.journal.Take();
    // A pair does not change its kind in place. The trigger pair ends at once with exits, and the
    // next step starts a solid pair with hits.
    Scene::Col(a).SetTrigger(false);
    EXPECT_EQ(s.journal.Take(), (Lines{"A exit B", "B exit A"}));
    s.rt.Tick();
    EXPECT_EQ(s.journal.Take(), (Lines{"A hit B", "B hit A"}));
}

TEST(ContactTest, ResizingASensorAroundAStillObjectRaisesEnterAndExit) {
    Scene s;
    Entity* eye = s.Add("eye", {0.0f, 0.0f}, Carrier::Kinematic, true);
    s.Add("z", {3.0f, 0.0f}, Carrier::Kinematic, false);
    s.rt.Tick();
    EXPECT_TRUE(s.journal.Take().empty());
    // The centres are 3 apart and z has radius 0.5. A radius of 3 reaches 3.5 and overlaps, while
    // the later radius of 1 reaches only 1.5 and does not. Neither object moves, so the reshape
    // alone must cause the pair to be looked at again.
    Scene::Col(eye).Reshape(ColliderDef::Circle(3.0f));
    s.rt.Tick();
    EXPECT_EQ(s.journal.Take(), (Lines{"eye enter z", "z enter eye"}));
    Scene::Col(eye).Reshape(ColliderDef::Circle(1.0f));
    s.rt.Tick();
    EXPECT_EQ(s.journal.Take(), (Lines{"eye exit z", "z exit eye"}));
}

// ---------------------------------------------------------------------------------------------- solid
// collisions

TEST(ContactTest, DynamicBallBouncesOffAWallWithTheNormalFacingTheReceiver) {
    Scene s;
    Entity* ball = s.Add("ball", {-2.0f, 0.0f}, Carrier::Dynamic, false);
    Entity* wall = s.Add("wall", {0.0f, 0.0f}, Carrier::None, false, 0, {0.5f, 4.0f});
    // Full restitution sends the ball back at nearly its 6 units a second, which the velocity
    // check below relies on.
    Scene::Col(ball).SetRestitution(1.0f);
    Scene::Body(ball).SetVelocity({6.0f, 0.0f});
    std::vector<glm::vec2> normals;
    // The current contact is read inside the callback, where it describes the pair from the
    // receiver's side. Ball and wall share one vector, and the journal order puts the ball's
    // normal at index 0 and the wall's at index 1.
    Scene::Rec(ball).onEnter = [&](Collider&) { normals.push_back(s.physics.CurrentContact().normal); };
    Scene::Rec(wall).onEnter = [&](Collider&) { normals.push_back(s.physics.CurrentContact().normal); };
    s.rt.RunFrames(40);
    EXPECT_EQ(s.journal.Take(),
              (Lines{"ball hit wall", "wall hit ball", "ball unhit wall", "wall unhit ball"}));
    ASSERT_EQ(normals.size(), 2u);
    EXPECT_NEAR(normals[0].x, -1.0f, 1e-4f) << "on the ball: from the wall towards the ball";
    EXPECT_NEAR(normals[1].x, 1.0f, 1e-4f) << "on the wall: from the ball towards the wall";
    EXPECT_LT(Scene::Body(ball).Velocity().x, -5.0f);
    EXPECT_LT(ball->Position().x, -1.0f);
}

TEST(ContactTest, KinematicSolidsMeetingReportANormalToo) {
    Scene s;
    Entity* a = s.Add("A", {-3.0f, 0.0f}, Carrier::Kinematic, false);
    s.Add("B", {0.0f, 0.0f}, Carrier::Kinematic, false, 0, {1.0f, 1.0f});
    a->AddComponent<CodeMover>(glm::vec2{6.0f, 0.0f});
    // Starts at zero, so the checks below fail if the callback never runs.
    glm::vec2 normal{0.0f};
    // A comes from the left, so the normal on A points back along -x. Kinematic bodies do not push
    // each other, but the callback must still find a usable normal.
    Scene::Rec(a).onEnter = [&](Collider&) { normal = s.physics.CurrentContact().normal; };
    s.rt.RunFrames(30);
    EXPECT_NEAR(normal.x, -1.0f, 1e-3f);
    EXPECT_NEAR(normal.y, 0.0f, 1e-3f);
}

}  // namespace

namespace {

using namespace physics_test;

// ---------------------------------------------------------------------------------------------- stays

struct EntersOnly : Component {
    // Overrides a callback other than the stays, so that overriding just anything is not mistaken
    // for listening to stays.
    void OnTriggerEnter(Collider&) override {}
};
struct CountsTriggerStays : Component {
    int stays = 0;
    void OnTriggerStay(Collider&, float) override { ++stays; }
};
// Has no override of its own; the one in its base class must count just the same.
struct InheritsTheCount : CountsTriggerStays {};
// Its virtual destructor gives it a virtual table of its own, and the weight takes up room, so a
// Component placed after it does not start at the object's address.
struct Mixin {
    virtual ~Mixin() = default;
    int weight = 0;
};
// Component is not the first base here, so it sits behind another virtual table.
struct BehindAMixin : Mixin, Component {
    int stays = 0;
    void OnCollisionStay(Collider&, float) override { ++stays; }
};

TEST(ContactTest, StaysGoOnlyToComponentsThatOverrideThem) {
    // A component and the answers expected for it. It is held by its base pointer, so the checks
    // have to find the overrides from the actual object and not from the static type.
    struct Case {
        const char* name;
        std::shared_ptr<Component> component;
        bool triggerStay, collisionStay;
    };
    const Case cases[] = {
        {"plain", std::make_shared<Component>(), false, false},
        {"enters only", std::make_shared<EntersOnly>(), false, false},
        {"trigger stays", std::make_shared<CountsTriggerStays>(), true, false},
        {"inherited", std::make_shared<InheritsTheCount>(), true, false},
        {"behind a mixin", std::make_shared<BehindAMixin>(), false, true},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(StayListeners::ListensToTriggerStay(*c.component), c.triggerStay) << c.name;
        EXPECT_EQ(StayListeners::ListensToCollisionStay(*c.component), c.collisionStay) << c.name;
    }

    // Delivered through the world: one stay a step to each listener, whatever else is on the entity.
    Scene s;
    Entity* a = s.rt.CreateEntity("A");
    // A is a kinematic trigger and B a solid without a body, 0.2 apart, so they overlap from the
    // first step and form a trigger pair.
    a->AddComponent<RigidBody2D>(BodyDef{.type = BodyType::Kinematic});
    a->AddComponent<Collider>(ColliderDef::Circle(0.5f).Trigger());
    a->AddComponent<EntersOnly>();
    auto* inherited = a->AddComponent<InheritsTheCount>();
    Entity* b = s.rt.CreateEntity("B");
    b->SetPosition({0.2f, 0.0f, 0.0f});
    b->AddComponent<Collider>(ColliderDef::Circle(0.5f));
    auto* mixed = b->AddComponent<BehindAMixin>();
    s.rt.RunFrames(5);
    // Five frames give five stays, the step of the enter included. The component beside it that
    // hears only enters does not affect the count.
    EXPECT_EQ(inherited->stays, 5);
    EXPECT_EQ(mixed->stays, 0) << "a trigger pair owes no collision stays";

    // A listener taking the place of a component that went the frame before (a status swapped for
    // another, often in the very same memory) hears its stays from the next step on.
    struct Quiet : Component {
        int stays = 0;
    };
    // The tick after adding Quiet lets the world deliver stays while it is present and not
    // listening. If that answer were remembered by address, a listener later created in the same
    // memory would wrongly be passed over.
    auto* quiet = b->AddComponent<Quiet>();
    s.rt.Tick();
    quiet->Destroy();
    s.rt.Tick();  // gone at the end of this frame
    struct Loud : Component {
        int stays = 0;
        void OnTriggerStay(Collider&, float) override { ++stays; }
    };
    // Added only after the tick that removes Quiet, so its memory may be reused. The overlap never
    // ended, so Loud gets no new enter and must still receive a stay in each of the three frames.
    auto* loud = b->AddComponent<Loud>();
    s.rt.RunFrames(3);
    EXPECT_EQ(loud->stays, 3);
}

}  // namespace
