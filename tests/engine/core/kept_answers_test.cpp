// An entity keeps its world transform and its component look-ups between reads: every change that can
// alter them must show at the next read, however the entity was read before.
#include "engine/core/runtime.h"

#include <gtest/gtest.h>

namespace {

using engine::Component;
using engine::Entity;
using engine::Runtime;

void ExpectAt(const Entity& e, float x, float y, const char* what) {
    EXPECT_NEAR(e.Position().x, x, 1e-4) << what;
    EXPECT_NEAR(e.Position().y, y, 1e-4) << what;
}

// root (10, 0), turned 90 degrees, scale 2 > mid at local (1, 0) > leaf at local (1, 0). A local step of
// 1 is 2 in the world, turned to +y: mid stands at (10, 2), leaf at (10, 4).
TEST(KeptWorldTransform, EveryMoveAboveAReadEntityShowsAtTheNextRead) {
    Runtime rt;
    Entity* root = rt.CreateEntity("root");
    root->SetLocalPosition({10, 0, 0});
    root->SetLocalRotation(90);
    root->SetLocalScale(2.0f);
    Entity* mid = rt.CreateEntity("mid", root);
    mid->SetLocalPosition({1, 0, 0});
    Entity* leaf = rt.CreateEntity("leaf", mid);
    leaf->SetLocalPosition({1, 0, 0});
    ExpectAt(*leaf, 10, 4, "as built");

    root->SetLocalPosition({0, 0, 0});
    ExpectAt(*leaf, 0, 4, "root moved: everything below follows");

    // mid turns to 180 in the world: leaf's step of 2 now points to -x from mid at (0, 2).
    mid->SetLocalRotation(90);
    ExpectAt(*leaf, -2, 2, "mid turned");
    EXPECT_NEAR(leaf->Rotation(), 180.0f, 1e-4);

    // Scale 3: mid at (0, 3), leaf 3 to -x of it.
    root->SetLocalScale(3.0f);
    ExpectAt(*mid, 0, 3, "root scaled");
    ExpectAt(*leaf, -3, 3, "root scaled");
    EXPECT_NEAR(leaf->LossyScale().x, 3.0f, 1e-4);

    // Under another parent with its local values kept: (5, 5) + (1, 0).
    Entity* other = rt.CreateEntity("other");
    other->SetLocalPosition({5, 5, 0});
    leaf->SetParent(other, false);
    ExpectAt(*leaf, 6, 5, "re-parented with local values");
    EXPECT_NEAR(leaf->Rotation(), 0.0f, 1e-4);

    // The new parent turns a quarter: the leaf's axes turn with it.
    other->SetLocalRotation(90);
    EXPECT_NEAR(leaf->Right().x, 0.0f, 1e-4);
    EXPECT_NEAR(leaf->Right().y, 1.0f, 1e-4);
    EXPECT_NEAR(leaf->Up().x, -1.0f, 1e-4);
    ExpectAt(*leaf, 5, 6, "new parent turned");

    // Back under mid keeping the world placement: its world stays, its local values are mid's view of it.
    leaf->SetParent(mid, true);
    ExpectAt(*leaf, 5, 6, "re-parented keeping the world");
    root->SetLocalPosition({1, 0, 0});
    ExpectAt(*leaf, 6, 6, "the old chain moves it again");
}

TEST(KeptWorldTransform, SettingTheWorldPlacementOfAChildReadsTheParentAsItIsNow) {
    Runtime rt;
    Entity* parent = rt.CreateEntity("p");
    Entity* child = rt.CreateEntity("c", parent);
    ExpectAt(*child, 0, 0, "at the origin");
    parent->SetLocalPosition({4, 0, 0});
    child->SetPosition({4, 3, 0});
    EXPECT_NEAR(child->LocalPosition().y, 3.0f, 1e-4);
    EXPECT_NEAR(child->LocalPosition().x, 0.0f, 1e-4);
    parent->SetLocalRotation(180);
    child->SetRotation(30);  // world 30 under a parent at 180
    EXPECT_NEAR(child->LocalRotation(), -150.0f, 1e-4);
    ExpectAt(*child, 4, -3, "the parent's half turn carries the child");
}

struct Part : Component {};
struct Wheel : Part {};
struct Motor : Component {};
struct Hull : Component {};
struct Bell : Component {};
struct Flag : Component {};

TEST(KeptComponentLookups, AnswersFollowComponentsComingAndGoing) {
    Runtime rt;
    Entity* e = rt.CreateEntity("cart");
    EXPECT_EQ(e->GetComponent<Wheel>(), nullptr);
    EXPECT_EQ(e->GetComponent<Part>(), nullptr);

    auto* wheel = e->AddComponent<Wheel>();
    EXPECT_EQ(e->GetComponent<Wheel>(), wheel) << "an answer of none does not outlast an addition";
    EXPECT_EQ(e->GetComponent<Part>(), wheel) << "found through its base";
    EXPECT_EQ(static_cast<const Entity*>(e)->GetComponent<const Part>(), wheel);

    auto* spare = e->AddComponent<Wheel>();
    EXPECT_EQ(e->GetComponent<Wheel>(), wheel) << "the first one is still the answer";

    // Asked about more types than it keeps answers for: the older answers are worked out again.
    auto* motor = e->AddComponent<Motor>();
    auto* hull = e->AddComponent<Hull>();
    auto* bell = e->AddComponent<Bell>();
    for (int round = 0; round < 2; ++round) {
        EXPECT_EQ(e->GetComponent<Motor>(), motor);
        EXPECT_EQ(e->GetComponent<Hull>(), hull);
        EXPECT_EQ(e->GetComponent<Bell>(), bell);
        EXPECT_EQ(e->GetComponent<Flag>(), nullptr);
        EXPECT_EQ(e->GetComponent<Wheel>(), wheel);
    }

    // A component marked for destruction is passed over at once, before it goes at the end of the frame.
    wheel->Destroy();
    EXPECT_EQ(e->GetComponent<Wheel>(), spare);
    rt.Tick();
    EXPECT_EQ(e->GetComponent<Part>(), spare);
    spare->Destroy();
    EXPECT_EQ(e->GetComponent<Part>(), nullptr);
    rt.Tick();
    EXPECT_EQ(e->GetComponent<Part>(), nullptr);

    // Destroying the entity marks all of its components.
    e->Destroy();
    EXPECT_EQ(e->GetComponent<Motor>(), nullptr);
}

}  // namespace
