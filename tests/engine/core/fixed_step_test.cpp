// Fixed steps: components step before the modules, on game time, and a frame runs a bounded number.
#include "engine/core/log.h"
#include "engine/core/runtime.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using namespace engine;

std::vector<std::string>* g_order = nullptr;

struct Stepper : Component {
    std::string id;
    explicit Stepper(std::string name) : id(std::move(name)) {}
    void OnFixedUpdate(float dt) override {
        EXPECT_FLOAT_EQ(dt, Time::kFixedStep);
        g_order->push_back(id);
    }
};

struct StepModule : Module {
    explicit StepModule(Runtime&) {}
    int steps = 0;
    void OnFixedStep(float) override {
        ++steps;
        g_order->push_back("world");
    }
};

class FixedStepTest : public ::testing::Test {
protected:
    void SetUp() override { g_order = &order; }
    void TearDown() override { g_order = nullptr; }
    std::vector<std::string> Take() { return std::exchange(order, {}); }
    std::vector<std::string> order;
};

TEST_F(FixedStepTest, ComponentsStepBeforeTheWorldOnEveryStep) {
    Runtime rt;
    rt.Get<StepModule>();
    rt.CreateEntity("a")->AddComponent<Stepper>("a");
    rt.CreateEntity("b")->AddComponent<Stepper>("b");
    rt.Tick();  // the first frame starts them: they step in it, after their OnStart
    EXPECT_EQ(Take(), (std::vector<std::string>{"a", "b", "world"}));
    rt.SetTimeScale(2.0f);
    rt.Tick();
    EXPECT_EQ(Take(), (std::vector<std::string>{"a", "b", "world", "a", "b", "world"}));
    rt.SetTimeScale(0.0f);
    rt.Tick();
    EXPECT_TRUE(Take().empty()) << "a paused game takes no step";
}

TEST_F(FixedStepTest, OnlyActiveEnabledStartedComponentsStep) {
    Runtime rt;
    rt.Get<StepModule>();
    auto* off = rt.CreateEntity("off")->AddComponent<Stepper>("off");
    Entity* parent = rt.CreateEntity("parent");
    rt.CreateEntity("child", parent)->AddComponent<Stepper>("child");
    rt.CreateEntity("on")->AddComponent<Stepper>("on");
    off->SetEnabled(false);
    parent->SetActive(false);
    rt.Tick();
    EXPECT_EQ(Take(), (std::vector<std::string>{"on", "world"}));

    // Made in the middle of a frame: not before its first frame has started it.
    struct Maker : Component {
        void OnUpdate() override {
            if (!made) GetRuntime().CreateEntity("late")->AddComponent<Stepper>("late");
            made = true;
        }
        bool made = false;
    };
    rt.CreateEntity("maker")->AddComponent<Maker>();
    rt.Tick();  // the maker starts and makes "late" in its update, after this frame's step
    EXPECT_EQ(Take(), (std::vector<std::string>{"on", "world"}));
    rt.Tick();
    EXPECT_EQ(Take(), (std::vector<std::string>{"on", "late", "world"}));
}

// Headless frames of 1/60 s: every step of game time up to the cap runs, the rest is dropped.
struct CapCase {
    float scale;
    int stepsPerFrame;
    double droppedPerFrame;  // seconds of game time
};

class FixedStepCapTest : public FixedStepTest, public ::testing::WithParamInterface<CapCase> {};

TEST_P(FixedStepCapTest, StepsPerFrameAreCappedAndTheDropIsLoggedOnce) {
    const CapCase c = GetParam();
    LogCapture log;
    Runtime rt;
    auto& world = rt.Get<StepModule>();
    rt.SetTimeScale(c.scale);
    constexpr int kFrames = 600;
    for (int i = 0; i < kFrames; ++i) {
        rt.Tick();
        ASSERT_EQ(rt.FixedStepsThisFrame(), c.stepsPerFrame) << "frame " << i;
    }
    EXPECT_EQ(world.steps, c.stepsPerFrame * kFrames);
    EXPECT_NEAR(rt.DroppedFixedTime(), c.droppedPerFrame * kFrames, 1e-3);  // float frame times
    EXPECT_EQ(log.Count(LogLevel::Warning), c.droppedPerFrame > 0.0 ? 1u : 0u);
}

INSTANTIATE_TEST_SUITE_P(TimeScales, FixedStepCapTest,
                         ::testing::Values(CapCase{1.0f, 1, 0.0}, CapCase{2.0f, 2, 0.0},
                                           CapCase{8.0f, Runtime::kMaxFixedStepsPerFrame, 0.0},
                                           // 100 steps of game time a frame, 8 run: 92 of 1/60 s dropped.
                                           CapCase{100.0f, Runtime::kMaxFixedStepsPerFrame, 92.0 / 60.0}));

TEST_F(FixedStepTest, ALongWindowFrameRunsItsStepsWithoutDropping) {
    Runtime rt;
    auto& world = rt.Get<StepModule>();
    rt.Tick(0.1f);  // the clamp: six steps of 1/60 s
    EXPECT_EQ(world.steps, 6);
    EXPECT_EQ(rt.DroppedFixedTime(), 0.0);
}

}  // namespace
