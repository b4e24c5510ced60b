/*
 * Drives a runtime frame by frame to check the switching of screens, the scaling and clamping of
 * time, and seeded random streams. LoadScreen only makes a request: the old screen lives on while
 * a fade runs in real time, then its objects are destroyed, apart from those marked to be kept,
 * and the new screen's objects are made. Frames are 1/60 s, so the 0.3 s fade takes 18 of them.
 */
#include "engine/core/runtime.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

using namespace engine;

struct Marker : Component {
    int* destroyed;
    explicit Marker(int* d) : destroyed(d) {}
    void OnDestroy() override { ++*destroyed; }
};

TEST(ScreenTest, SwitchAfterTheFadeKeepsPersistentObjects) {
    Runtime rt;
    int destroyed = 0;
    rt.AddScreen("a", [&](Runtime& r) { r.CreateEntity("a-object")->AddComponent<Marker>(&destroyed); });
    rt.AddScreen("b", [&](Runtime& r) { r.CreateEntity("b-object"); });
    EXPECT_EQ(rt.ScreenCount(), 2);
    rt.StartScreen(0);
    Entity* keeper = rt.CreateEntity("keeper");
    keeper->KeepAcrossScreens();
    // Not marked itself: it survives the switch because it hangs under a kept parent.
    Entity* keptChild = rt.CreateEntity("kept-child", keeper);

    rt.LoadScreen(1);
    EXPECT_EQ(rt.CurrentScreen(), 0) << "code after the request still runs on the old screen";
    EXPECT_NE(rt.FindEntity("a-object"), nullptr);
    int frames = 0;
    while (rt.CurrentScreen() != 1 && frames < 100) {
        rt.Tick();
        ++frames;
    }
    EXPECT_EQ(frames, 18) << "0.3 s of fade at 60 frames a second";
    EXPECT_EQ(destroyed, 1);
    EXPECT_EQ(rt.FindEntity("a-object"), nullptr);
    EXPECT_NE(rt.FindEntity("b-object"), nullptr);
    EXPECT_EQ(rt.FindEntity("keeper"), keeper);
    EXPECT_EQ(keeper->FindChild("kept-child"), keptChild);
    EXPECT_FLOAT_EQ(rt.FadeAmount(), 1.0f);
    rt.RunFrames(18);
    EXPECT_FLOAT_EQ(rt.FadeAmount(), 0.0f);
}

TEST(ScreenTest, FadeRunsOnRealTimeWhenTheGameIsPaused) {
    Runtime rt;
    rt.AddScreen("a", nullptr);
    rt.AddScreen("b", nullptr);
    rt.StartScreen(0);
    rt.SetTimeScale(0.0f);
    rt.LoadScreen(1);
    rt.RunFrames(18);
    EXPECT_EQ(rt.CurrentScreen(), 1);
}

TEST(ScreenTest, UnknownScreenIsRefused) {
    Runtime rt;
    rt.AddScreen("a", nullptr);
    rt.StartScreen(0);
    rt.LoadScreen(5);
    // Longer than the 18 frames a fade takes, so an accepted request would have switched by now.
    rt.RunFrames(30);
    EXPECT_EQ(rt.CurrentScreen(), 0);
}

struct Counter : Module {
    explicit Counter(Runtime&) {}
    int steps = 0;
    void OnFixedStep(float) override { ++steps; }
};

TEST(TimeTest, FixedStepsFollowTheTimeScale) {
    for (float scale : {0.0f, 0.5f, 1.0f, 2.0f}) {
        Runtime rt;
        // Get makes the module on first use, so it must come before the frames whose steps it
        // counts.
        auto& c = rt.Get<Counter>();
        rt.SetTimeScale(scale);
        rt.RunFrames(60);
        // 60 frames at scale 0.5 are 0.5 s of game time and 30 steps, while unscaled time reaches
        // 1 s at every scale.
        EXPECT_EQ(c.steps, static_cast<int>(60 * scale)) << "scale " << scale;
        EXPECT_NEAR(rt.GetTime().time, scale, 1e-4);
        EXPECT_NEAR(rt.GetTime().unscaledTime, 1.0, 1e-4);
    }
}

TEST(TimeTest, TimeScaleRefusesWhatWouldBreakTheClock) {
    Runtime rt;
    // Pairs of value set and value expected: negative and NaN become 0, infinity becomes the
    // maximum, an ordinary value passes unchanged.
    const float cases[][2] = {
        {-1.0f, 0.0f}, {std::nanf(""), 0.0f}, {INFINITY, Runtime::kMaxTimeScale}, {2.0f, 2.0f}};
    for (const auto& c : cases) {
        rt.SetTimeScale(c[0]);
        EXPECT_FLOAT_EQ(rt.TimeScale(), c[1]) << c[0];
    }
}

TEST(TimeTest, WindowFramesAreClamped) {
    Runtime rt;
    rt.Tick(5.0f);
    EXPECT_FLOAT_EQ(rt.UnscaledDeltaTime(), Time::kMaxFrameTime);
    rt.Tick(-1.0f);
    EXPECT_FLOAT_EQ(rt.UnscaledDeltaTime(), 0.0f);
}

TEST(RandomTest, SeededGeneratorsAreExactAndIndependent) {
    Runtime a(RuntimeConfig{true, "", 42});
    std::vector<int> first;
    for (int i = 0; i < 5; ++i) first.push_back(a.Rng("waves").Range(0, 100));
    Runtime b(RuntimeConfig{true, "", 42});
    b.Rng("other").Range(0, 100);  // another purpose does not disturb this one
    for (int i = 0; i < 5; ++i) EXPECT_EQ(b.Rng("waves").Range(0, 100), first[static_cast<std::size_t>(i)]);

    Random r(7);
    for (int i = 0; i < 1000; ++i) {
        // The upper end is exclusive for ints, giving 3, 4 or 5, but allowed for floats.
        const int v = r.Range(3, 6);
        EXPECT_GE(v, 3);
        EXPECT_LT(v, 6);
        const float f = r.Range(-1.0f, 2.0f);
        EXPECT_GE(f, -1.0f);
        EXPECT_LE(f, 2.0f);
        const glm::vec2 p = r.InsideUnitCircle();
        EXPECT_LE(p.x * p.x + p.y * p.y, 1.0f);
    }
    EXPECT_EQ(r.Range(5, 5), 5) << "empty range";
}

}  // namespace
