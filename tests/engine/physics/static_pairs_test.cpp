// Pairs of two static colliders are never kept by the world's own pair search: a body that stops being
// static has to find its overlaps again, whether it overlapped before or came to overlap while static.
#include "physics_fixture.h"

namespace {

using namespace physics_test;

TEST(StaticPairs, ABodyThatStopsBeingStaticMeetsWhatItStandsIn) {
    Scene s;
    Entity* a = s.Add("A", {0.2f, 0.0f}, Carrier::Static, true);
    s.Add("B", {0.0f, 0.0f}, Carrier::None, false);
    Entity* c = s.Add("C", {5.0f, 0.0f}, Carrier::None, false);
    s.Add("K", {1.1f, 0.0f}, Carrier::Kinematic, false);  // 0.9 from A, 1.1 from B: meets A only
    s.rt.RunFrames(2);
    EXPECT_EQ(s.journal.Take(), (std::vector<std::string>{"A enter K", "K enter A"}))
        << "two static bodies never meet";

    // A's overlap with K goes on through the change.
    Scene::Body(a).SetType(BodyType::Kinematic);
    s.rt.Tick();
    EXPECT_EQ(s.journal.Take(), (std::vector<std::string>{"A enter B", "B enter A"}));

    // Static again, and moved by code onto C (a jump: static bodies follow their entity at once).
    Scene::Body(a).SetType(BodyType::Static);
    s.rt.Tick();
    EXPECT_EQ(s.journal.Take(), (std::vector<std::string>{"A exit B", "B exit A"}));
    a->SetPosition({5.3f, 0.0f, 0.0f});
    s.rt.RunFrames(2);
    EXPECT_EQ(s.journal.Take(), (std::vector<std::string>{"A exit K", "K exit A"}));

    Scene::Body(a).SetType(BodyType::Kinematic);
    s.rt.Tick();
    EXPECT_EQ(s.journal.Take(), (std::vector<std::string>{"A enter C", "C enter A"}));
    c->Destroy();
    s.rt.Tick();
    EXPECT_EQ(s.journal.Take(), (std::vector<std::string>{"A exit C"}));
}

}  // namespace
