#include "engine/core/runtime.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using engine::Component;
using engine::Entity;
using engine::Ref;
using engine::Runtime;

std::vector<std::string>* g_trace = nullptr;

struct Tracer : Component {
    std::string id;
    explicit Tracer(std::string name) : id(std::move(name)) {}
    void Note(const char* what) { g_trace->push_back(id + ":" + what); }
    void OnCreate() override { Note("create"); }
    void OnEnable() override { Note("enable"); }
    void OnStart() override { Note("start"); }
    void OnUpdate() override { Note("update"); }
    void OnLateUpdate() override { Note("late"); }
    void OnDisable() override { Note("disable"); }
    void OnDestroy() override { Note("destroy"); }
};

class LifecycleTest : public ::testing::Test {
protected:
    void SetUp() override { g_trace = &trace; }
    void TearDown() override { g_trace = nullptr; }
    std::vector<std::string> Take() { return std::exchange(trace, {}); }
    std::vector<std::string> trace;
};

TEST_F(LifecycleTest, OrderOfHooksOverAnObjectsLife) {
    Runtime rt;
    Entity* e = rt.CreateEntity("a");
    auto* t = e->AddComponent<Tracer>("a");
    EXPECT_EQ(Take(), (std::vector<std::string>{"a:create", "a:enable"}));
    rt.Tick();
    EXPECT_EQ(Take(), (std::vector<std::string>{"a:start", "a:update", "a:late"}));
    rt.Tick();
    EXPECT_EQ(Take(), (std::vector<std::string>{"a:update", "a:late"}));
    t->SetEnabled(false);
    rt.Tick();
    t->SetEnabled(true);
    EXPECT_EQ(Take(), (std::vector<std::string>{"a:disable", "a:enable"}));
    e->Destroy();
    EXPECT_TRUE(Take().empty()) << "destruction waits for the end of the frame";
    rt.Tick();
    EXPECT_EQ(Take(), (std::vector<std::string>{"a:update", "a:late", "a:disable", "a:destroy"}));
}

struct Spawner : Component {
    bool spawned = false;
    void OnUpdate() override {
        if (spawned) return;
        spawned = true;
        GetEntity().GetRuntime().CreateEntity("child")->AddComponent<Tracer>("late");
    }
};

TEST_F(LifecycleTest, ComponentCreatedDuringAFrameStartsOnTheNextOne) {
    Runtime rt;
    rt.CreateEntity("s")->AddComponent<Spawner>();
    rt.Tick();  // Spawner starts and spawns
    rt.Tick();  // the new one starts here
    rt.Tick();
    EXPECT_EQ(Take(), (std::vector<std::string>{"late:create", "late:enable", "late:start", "late:update",
                                                "late:late", "late:update", "late:late"}));
}

struct Killer : Component {
    std::vector<Entity*> victims;
    void OnUpdate() override {
        for (Entity* v : victims) v->Destroy();
        GetRuntime().CreateEntity("fresh")->AddComponent<Tracer>("fresh");
    }
};

TEST_F(LifecycleTest, DestroyingOthersDuringIterationKeepsTheFrameWhole) {
    Runtime rt;
    auto* killer = rt.CreateEntity("k")->AddComponent<Killer>();
    Entity* b = rt.CreateEntity("b");
    b->AddComponent<Tracer>("b");
    Entity* c = rt.CreateEntity("c", b);
    c->AddComponent<Tracer>("c");
    killer->victims = {b};
    Ref<Entity> refB = b, refC = c;
    rt.Tick();  // first frame: everyone starts; k destroys b (and its child c) at the end
    EXPECT_FALSE(refB);
    EXPECT_FALSE(refC) << "children go with their parent";
    auto t = Take();
    // b and c still got their frame; destruction comes after the late updates.
    EXPECT_NE(std::find(t.begin(), t.end(), "b:late"), t.end());
    EXPECT_NE(std::find(t.begin(), t.end(), "c:destroy"), t.end());
    EXPECT_EQ(std::count(t.begin(), t.end(), "fresh:start"), 0);
    EXPECT_EQ(rt.Entities().size(), 2u);  // k and fresh
}

TEST_F(LifecycleTest, DeactivatingAParentDisablesTheSubtree) {
    Runtime rt;
    Entity* root = rt.CreateEntity("root");
    Entity* child = rt.CreateEntity("child", root);
    child->AddComponent<Tracer>("c");
    rt.Tick();
    Take();
    root->SetActive(false);
    EXPECT_FALSE(child->ActiveInHierarchy());
    rt.Tick();
    EXPECT_EQ(Take(), (std::vector<std::string>{"c:disable"}));
    root->SetActive(true);
    rt.Tick();
    EXPECT_EQ(Take(), (std::vector<std::string>{"c:enable", "c:update", "c:late"}));
}

TEST_F(LifecycleTest, ComponentOnInactiveObjectStartsWhenActivated) {
    Runtime rt;
    Entity* e = rt.CreateEntity("e");
    e->SetActive(false);
    e->AddComponent<Tracer>("x");
    rt.Tick();
    EXPECT_EQ(Take(), (std::vector<std::string>{"x:create"}));
    e->SetActive(true);
    rt.Tick();
    EXPECT_EQ(Take(), (std::vector<std::string>{"x:enable", "x:start", "x:update", "x:late"}));
}

// Whatever makes a component startable again, after frames in which nothing was left to start, is seen
// by the next start pass; an object switched on by an earlier object's OnStart starts in the same pass.
struct Enabler : Component {
    Component* enable = nullptr;
    Entity* activate = nullptr;
    bool onStart = false;
    void Act() {
        if (enable) enable->SetEnabled(true);
        if (activate) activate->SetActive(true);
    }
    void OnStart() override {
        if (onStart) Act();
    }
    void OnUpdate() override {
        if (!onStart && GetRuntime().GetTime().frameCount == 4) Act();
    }
};

TEST_F(LifecycleTest, ComponentsBecomingStartableAfterIdleFramesStillStart) {
    // In list order: enabler, d, s, idle, early, first, next.
    Runtime rt;
    auto* enabler = rt.CreateEntity("enabler")->AddComponent<Enabler>();
    auto* disabled = rt.CreateEntity("d")->AddComponent<Tracer>("d");
    disabled->SetEnabled(false);
    Entity* sleeper = rt.CreateEntity("s");
    sleeper->SetActive(false);
    sleeper->AddComponent<Tracer>("s");
    enabler->enable = disabled;
    enabler->activate = sleeper;
    Entity* idle = rt.CreateEntity("idle");
    idle->SetActive(false);
    idle->AddComponent<Tracer>("i");
    auto* early = rt.CreateEntity("early")->AddComponent<Enabler>();
    early->onStart = true;
    early->activate = idle;  // already passed over when "early" starts: "idle" starts on the next frame
    auto* first = rt.CreateEntity("first")->AddComponent<Enabler>();
    first->onStart = true;
    Entity* next = rt.CreateEntity("next");
    next->SetActive(false);
    next->AddComponent<Tracer>("n");
    first->activate = next;  // still ahead when "first" starts: "next" starts in that very pass
    Take();

    rt.Tick();  // frame 1
    EXPECT_EQ(Take(), (std::vector<std::string>{"i:enable", "n:enable", "n:start", "n:update", "n:late"}));
    rt.Tick();  // frame 2: "idle" starts
    EXPECT_EQ(Take(), (std::vector<std::string>{"i:start", "i:update", "n:update", "i:late", "n:late"}));
    rt.Tick();  // frame 3: nobody left to start
    EXPECT_EQ(Take(), (std::vector<std::string>{"i:update", "n:update", "i:late", "n:late"}));
    rt.Tick();  // frame 4: the enabler's update wakes "d" and "s", which start on the next frame
    EXPECT_EQ(Take(),
              (std::vector<std::string>{"d:enable", "s:enable", "i:update", "n:update", "i:late", "n:late"}));
    rt.Tick();
    EXPECT_EQ(Take(), (std::vector<std::string>{"d:start", "s:start", "d:update", "s:update", "i:update",
                                                "n:update", "d:late", "s:late", "i:late", "n:late"}));
}

// A screen built from inside a frame frees the old screen's objects while the passes are still going:
// those not yet reached get no more hooks, and the new screen's wait for their start.
struct ScreenSwitcher : Component {
    int target = 1;
    void OnUpdate() override {
        if (GetRuntime().GetTime().frameCount == 2) GetRuntime().StartScreen(target);
    }
};

TEST_F(LifecycleTest, ScreenBuiltDuringTheUpdatesLeavesTheRestOfTheFrameSafe) {
    Runtime rt;
    rt.AddScreen("old", [](Runtime& r) {
        r.CreateEntity("before")->AddComponent<Tracer>("before");
        r.CreateEntity("after")->AddComponent<Tracer>("after");
    });
    rt.AddScreen("new", [](Runtime& r) { r.CreateEntity("fresh")->AddComponent<Tracer>("fresh"); });
    // First in the list, so the old screen's objects are still to come when it switches.
    Entity* keeper = rt.CreateEntity("keeper");
    keeper->KeepAcrossScreens();
    keeper->AddComponent<ScreenSwitcher>();
    keeper->AddComponent<Tracer>("keeper");
    rt.StartScreen(0);
    rt.Tick();
    Take();
    rt.Tick();
    EXPECT_EQ(Take(),
              (std::vector<std::string>{"before:disable", "before:destroy", "after:disable", "after:destroy",
                                        "fresh:create", "fresh:enable", "keeper:update", "keeper:late"}));
    rt.Tick();
    EXPECT_EQ(Take(), (std::vector<std::string>{"fresh:start", "keeper:update", "fresh:update", "keeper:late",
                                                "fresh:late"}));
}

struct Collector : Component {
    std::vector<std::string>* log = nullptr;
    void OnDestroy() override { log->push_back("collected"); }
};

// Whatever is hung on an object between its destroy request and the end of the frame goes with it:
// a child left behind would keep a dangling parent, a component would skip its OnDestroy.
TEST_F(LifecycleTest, WhatJoinsADyingObjectGoesWithIt) {
    Runtime rt;
    Entity* dying = rt.CreateEntity("dying");
    Entity* elsewhere = rt.CreateEntity("elsewhere");
    rt.Tick();
    dying->Destroy();
    Ref<Entity> created = rt.CreateEntity("created", dying);
    Ref<Entity> moved = rt.CreateEntity("moved", elsewhere);
    moved->SetParent(dying);
    dying->AddComponent<Tracer>("late");
    rt.Tick();
    EXPECT_FALSE(created) << "made under the dying parent";
    EXPECT_FALSE(moved) << "moved under the dying parent";
    EXPECT_EQ(Take(), (std::vector<std::string>{"late:create", "late:destroy"}));
    EXPECT_EQ(rt.Entities().size(), 1u);
}

struct LateAdder : Component {
    Entity* target = nullptr;
    std::vector<std::string>* log = nullptr;
    void OnDestroy() override { target->AddComponent<Collector>()->log = log; }
};

TEST_F(LifecycleTest, ComponentAddedDuringTheDestroyPassStillGetsItsDestroy) {
    Runtime rt;
    Entity* first = rt.CreateEntity("first");  // passed over before the adder runs
    Entity* second = rt.CreateEntity("second");
    std::vector<std::string> log;
    auto* adder = second->AddComponent<LateAdder>();
    adder->target = first;
    adder->log = &log;
    first->Destroy();
    second->Destroy();
    rt.Tick();
    EXPECT_EQ(log, (std::vector<std::string>{"collected"}));
    EXPECT_TRUE(rt.Entities().empty());
}

TEST(RefTest, ReadsEmptyAfterDestructionAndNotBefore) {
    std::vector<std::string> sink;
    g_trace = &sink;
    Runtime rt;
    Entity* e = rt.CreateEntity("e");
    auto* t = e->AddComponent<Tracer>("t");
    Ref<Tracer> ref = t;
    Ref<Component> base = ref;
    Ref<Entity> entityRef = e;
    t->Destroy();
    EXPECT_TRUE(ref) << "still there until the end of the frame";
    rt.Tick();
    EXPECT_FALSE(ref);
    EXPECT_FALSE(base);
    EXPECT_EQ(ref.Get(), nullptr);
    EXPECT_TRUE(entityRef) << "destroying a component leaves its entity";
    EXPECT_EQ(e->GetComponent<Tracer>(), nullptr);
    g_trace = nullptr;
}

struct Solo : engine::SingleInstance<Solo> {};

TEST(SingleInstanceTest, ClearedOnlyWhenThatVeryInstanceGoes) {
    Runtime rt;
    auto* first = rt.CreateEntity("1")->AddComponent<Solo>();
    EXPECT_EQ(Solo::Instance(), first);
    auto* second = rt.CreateEntity("2")->AddComponent<Solo>();
    EXPECT_EQ(Solo::Instance(), second);
    first->GetEntity().Destroy();
    rt.Tick();
    EXPECT_EQ(Solo::Instance(), second) << "destroying an older one leaves the instance alone";
    second->Destroy();
    rt.Tick();
    EXPECT_EQ(Solo::Instance(), nullptr);
}

TEST(TransformTest, WorldPlacementThroughParents) {
    Runtime rt;
    Entity* parent = rt.CreateEntity("p");
    parent->SetPosition({10, 0, 0});
    parent->SetRotation(90);
    parent->SetLocalScale(2.0f);
    Entity* child = rt.CreateEntity("c", parent);
    child->SetLocalPosition({1, 0, 0});
    EXPECT_NEAR(child->Position().x, 10.0f, 1e-4);
    EXPECT_NEAR(child->Position().y, 2.0f, 1e-4);
    child->SetParent(nullptr);  // keeps its world placement
    EXPECT_NEAR(child->Position().y, 2.0f, 1e-4);
    EXPECT_NEAR(child->Rotation(), 90.0f, 1e-4);
    EXPECT_NEAR(child->LocalScale().x, 2.0f, 1e-4);
    child->SetParent(parent);
    EXPECT_NEAR(child->LocalPosition().x, 1.0f, 1e-4);
    EXPECT_EQ(parent->FindChild("c"), child);
}

// The frame passes skip hooks a class does not override; an override inherited from a middle class, or
// a private one, still runs.
struct Counting : Component {
    int updates = 0;
    void OnUpdate() override { ++updates; }
};
struct InheritsItsUpdate : Counting {};
class KeepsItsHooksPrivate : public Component {
public:
    int calls = 0;

private:
    void OnUpdate() override { ++calls; }
    void OnLateUpdate() override { calls += 10; }
    void OnFixedUpdate(float) override { calls += 100; }
};

TEST(LifecycleHooks, InheritedAndPrivateOverridesAreCalled) {
    Runtime rt;
    auto* inherited = rt.CreateEntity("a")->AddComponent<InheritsItsUpdate>();
    auto* hidden = rt.CreateEntity("b")->AddComponent<KeepsItsHooksPrivate>();
    rt.RunFrames(2);
    EXPECT_EQ(inherited->updates, 2);
    EXPECT_EQ(hidden->calls, 2 * (1 + 10 + 100));
}

}  // namespace
