/*
 * Checks who hears an Event when its handlers, or the objects that own them, change around a
 * Raise. The first tests subscribe plain handlers that write to a local list, so one comparison
 * shows both order and omissions. The later ones tie handlers to components or entities of a
 * Runtime and expect them to fall silent once the owner is destroyed.
 */
#include "engine/core/runtime.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using namespace engine;

TEST(EventTest, DeliversInSubscriptionOrder) {
    Event<int> ev;
    std::vector<int> got;
    ev.Subscribe([&](int v) { got.push_back(v * 1); });
    ev.Subscribe([&](int v) { got.push_back(v * 10); });
    ev.Raise(2);
    EXPECT_EQ(got, (std::vector<int>{2, 20}));
}

TEST(EventTest, UnsubscribingDuringDeliverySkipsNoRemainingHandler) {
    Event<> ev;
    std::vector<std::string> got;
    // Declared ahead of the handlers, which capture them by reference and read them only when the
    // event is raised.
    Subscription a, b, c, d;
    a = ev.Subscribe([&] {
        got.push_back("a");
        ev.Unsubscribe(a);  // itself
    });
    b = ev.Subscribe([&] {
        got.push_back("b");
        ev.Unsubscribe(c);  // a later one: not called any more
        ev.Subscribe([&] { got.push_back("new"); });
    });
    c = ev.Subscribe([&] { got.push_back("c"); });
    d = ev.Subscribe([&] { got.push_back("d"); });
    ev.Raise();
    EXPECT_EQ(got, (std::vector<std::string>{"a", "b", "d"}));
    got.clear();
    ev.Raise();
    // "new" joined during the first Raise and is heard from the second on. b adds another one
    // here, which again has to wait, so "new" appears once.
    EXPECT_EQ(got, (std::vector<std::string>{"b", "d", "new"}));
}

TEST(EventTest, ReentrantRaiseIsSafe) {
    Event<int> ev;
    std::vector<int> got;
    ev.Subscribe([&](int v) {
        got.push_back(v);
        if (v > 0) ev.Raise(v - 1);
    });
    ev.Raise(2);
    EXPECT_EQ(got, (std::vector<int>{2, 1, 0}));
}

struct Listener : Component {
    int calls = 0;
};

TEST(EventTest, SubscriptionTiedToAComponentEndsWithIt) {
    Runtime rt;
    auto* l = rt.CreateEntity("l")->AddComponent<Listener>();
    Event<> ev;
    int* counter = &l->calls;
    ev.Subscribe(l, [l] { ++l->calls; });
    ev.Raise();
    EXPECT_EQ(*counter, 1);
    l->GetEntity().Destroy();
    // Destroy only marks the entity; the end of this frame frees it along with the listener.
    rt.Tick();
    EXPECT_EQ(ev.Count(), 0u);
    ev.Raise();  // would touch freed memory if the handler ran (ASan)
}

TEST(EventTest, AnOwnerDestroyedEarlierInTheFrameHearsNothing) {
    Runtime rt;
    Entity* fighter = rt.CreateEntity("fighter");
    auto* gun = rt.CreateEntity("gun", fighter)->AddComponent<Listener>();
    auto* self = rt.CreateEntity("self")->AddComponent<Listener>();
    auto* other = rt.CreateEntity("other")->AddComponent<Listener>();
    Event<> died;
    died.Subscribe(gun, [gun] { ++gun->calls; });  // owned through a destroyed parent
    died.Subscribe(self, [self] { ++self->calls; });
    died.Subscribe(other, [other] { ++other->calls; });
    died.Subscribe(&self->GetEntity(), [self] { self->calls += 10; });  // owned by the entity
    fighter->Destroy();
    self->Destroy();  // the component only: its entity lives on, and so does that subscription
    died.Raise();
    // No Tick has run since the Destroy calls, so the marked components can still be read here.
    EXPECT_EQ(gun->calls, 0);
    EXPECT_EQ(self->calls, 10);
    EXPECT_EQ(other->calls, 1);
    EXPECT_EQ(died.Count(), 2u);
}

}  // namespace
