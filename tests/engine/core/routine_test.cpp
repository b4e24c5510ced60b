/*
 * Checks routines, coroutines owned by a component, and delayed calls, both moved on by the
 * runtime's frames. The host's routines write words to its log; a test starts some, advances the
 * runtime and compares the log, so the order and the frame of each resumption show as plain
 * strings. StartRoutine runs a body at once up to its first wait, and ticks carry it on from
 * there. A frame is 1/60 s, so a wait of 0.5 s is 30 frames.
 */
#include "engine/core/runtime.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using namespace engine;

struct Host : Component {
    std::vector<std::string> log;
    int frames = 0;
    bool flag = false;

    Routine Scaled(float seconds) {
        co_await Wait(seconds);
        log.push_back("scaled");
    }
    Routine Real(float seconds) {
        co_await WaitRealtime(seconds);
        log.push_back("real");
    }
    Routine Frames() {
        log.push_back("begin");
        co_await NextFrame();
        log.push_back("frame1");
        co_await NextFrame();
        log.push_back("frame2");
    }
    Routine WaitFlag() {
        co_await Until([this] { return flag; });
        log.push_back("flag");
    }
    Routine Child() {
        log.push_back("child-start");
        co_await NextFrame();
        log.push_back("child-end");
    }
    Routine Parent() {
        // The parent resumes in the same frame in which the child ends, with no extra frame in
        // between.
        co_await Child();
        log.push_back("parent-after-child");
    }
    // A local of the coroutine, so its destructor runs when the routine's frame is destroyed,
    // whether the body ended or was stopped at a wait. It writes to the owner's log, so the frame
    // must go while the owner still lives.
    struct Guard {
        std::vector<std::string>* out;
        ~Guard() { out->push_back("frame-destroyed"); }
    };
    Routine Guarded() {
        Guard g{&log};
        // Far longer than the tests run, so the line after it is reached only if a stopped routine
        // is wrongly resumed.
        co_await Wait(100.0f);
        log.push_back("never");
    }
    // Starts a routine of another host that, on its first run, stops every routine of this one,
    // this one included while it is still inside StartRoutine.
    Host* other = nullptr;
    Routine StopsOwnersRoutines(Host* target) {
        target->StopAllRoutines();
        log.push_back("stopped-starter");
        co_return;
    }
    Routine StartsItsStopper() {
        Guard g{&log};
        co_await NextFrame();
        other->StartRoutine(other->StopsOwnersRoutines(this));
        log.push_back("starter-resumed");  // runs: the starter goes at its next wait
        co_await NextFrame();
        log.push_back("never");
    }
    Routine StopsItself() {
        co_await NextFrame();
        StopAllRoutines();
        log.push_back("after-stop");  // runs: the routine is destroyed at its next wait
        co_await NextFrame();
        log.push_back("never");
    }
};

struct RoutineTest : ::testing::Test {
    // Declared before host, whose initializer already needs a live runtime to create the entity.
    Runtime rt;
    Host* host = rt.CreateEntity("host")->AddComponent<Host>();
    int FramesUntil(const std::string& what, int limit = 600) {
        for (int i = 1; i <= limit; ++i) {
            rt.Tick();
            if (std::find(host->log.begin(), host->log.end(), what) != host->log.end()) return i;
        }
        return -1;
    }
};

// One second of game time at 60 frames a second, at several time scales.
struct ScaleCase {
    float scale;
    int scaledFrames;  // -1: never within the limit
    int realFrames;
};

class RoutineScaleTest : public RoutineTest, public ::testing::WithParamInterface<ScaleCase> {};

TEST_P(RoutineScaleTest, ScaledWaitFollowsTheTimeScaleAndRealtimeDoesNot) {
    rt.SetTimeScale(GetParam().scale);
    host->StartRoutine(host->Scaled(1.0f));
    host->StartRoutine(host->Real(1.0f));
    int scaledAt = -1, realAt = -1;
    for (int i = 1; i <= 200; ++i) {
        rt.Tick();
        auto has = [&](const char* s) { return std::count(host->log.begin(), host->log.end(), s) > 0; };
        // Log entries stay, so only the first frame that shows one is recorded; -1 remains if it
        // does not appear.
        if (scaledAt < 0 && has("scaled")) scaledAt = i;
        if (realAt < 0 && has("real")) realAt = i;
    }
    EXPECT_EQ(scaledAt, GetParam().scaledFrames);
    EXPECT_EQ(realAt, GetParam().realFrames);
}

// 60 frames are one real second. At scale 2 each frame adds 2/60 s of game time, so a 1 s wait
// ends after 30; at scale 0 game time stands still and the scaled wait outlasts the 200 frames.
INSTANTIATE_TEST_SUITE_P(TimeScales, RoutineScaleTest,
                         ::testing::Values(ScaleCase{0.0f, -1, 60}, ScaleCase{1.0f, 60, 60},
                                           ScaleCase{2.0f, 30, 60}));

TEST_F(RoutineTest, RunsAtOnceToTheFirstWaitThenOncePerFrame) {
    host->StartRoutine(host->Frames());
    EXPECT_EQ(host->log, (std::vector<std::string>{"begin"}));
    rt.Tick();
    rt.Tick();
    // A third tick, one more than the routine has waits, shows that a finished routine is not
    // resumed.
    rt.Tick();
    EXPECT_EQ(host->log, (std::vector<std::string>{"begin", "frame1", "frame2"}));
}

TEST_F(RoutineTest, UntilIsCheckedEveryFrame) {
    host->StartRoutine(host->WaitFlag());
    rt.RunFrames(5);
    EXPECT_TRUE(host->log.empty());
    host->flag = true;
    rt.Tick();
    EXPECT_EQ(host->log, (std::vector<std::string>{"flag"}));
}

TEST_F(RoutineTest, AwaitingAChildRunsItToItsEnd) {
    host->StartRoutine(host->Parent());
    EXPECT_EQ(host->log, (std::vector<std::string>{"child-start"}));
    rt.Tick();
    EXPECT_EQ(host->log, (std::vector<std::string>{"child-start", "child-end", "parent-after-child"}));
}

TEST_F(RoutineTest, StopAllDestroysTheFrames) {
    host->StartRoutine(host->Guarded());
    host->StartRoutine(host->Scaled(0.1f));
    EXPECT_EQ(rt.Routines().Count(host), 2u);
    host->StopAllRoutines();
    // Only the guarded routine has something to log on destruction; the 0.1 s one would have
    // logged "scaled" after about 6 frames, well inside the 30 that follow.
    EXPECT_EQ(host->log, (std::vector<std::string>{"frame-destroyed"}));
    rt.RunFrames(30);
    EXPECT_EQ(host->log, (std::vector<std::string>{"frame-destroyed"}));
    EXPECT_EQ(rt.Routines().Count(host), 0u);
}

TEST_F(RoutineTest, StopOneLeavesTheOthers) {
    const RoutineId a = host->StartRoutine(host->Scaled(0.5f));
    host->StartRoutine(host->Real(0.5f));
    host->StopRoutine(a);
    rt.RunFrames(40);
    EXPECT_EQ(host->log, (std::vector<std::string>{"real"}));
}

TEST_F(RoutineTest, DestroyingTheOwnerDestroysItsRoutines) {
    host->StartRoutine(host->Guarded());
    host->GetEntity().Destroy();
    rt.Tick();
    // The count is read after the tick, and over all owners, since host itself must not be used
    // once its entity is gone.
    EXPECT_EQ(rt.Routines().Count(), 0u);
}

TEST_F(RoutineTest, ARoutineMayStopItself) {
    host->StartRoutine(host->StopsItself());
    rt.RunFrames(5);
    EXPECT_EQ(host->log, (std::vector<std::string>{"after-stop"}));
    EXPECT_EQ(rt.Routines().Count(), 0u);
}

TEST_F(RoutineTest, ARoutineStoppedByOneItStartedFinishesItsStepFirst) {
    host->other = rt.CreateEntity("other")->AddComponent<Host>();
    host->StartRoutine(host->StartsItsStopper());
    rt.RunFrames(3);
    // The stop arrives while the starter is still on the call stack, so its frame cannot be freed
    // there: it finishes the step, logs, and goes at its next wait, which is when the guard writes
    // its line.
    EXPECT_EQ(host->other->log, (std::vector<std::string>{"stopped-starter"}));
    EXPECT_EQ(host->log, (std::vector<std::string>{"starter-resumed", "frame-destroyed"}));
    EXPECT_EQ(rt.Routines().Count(), 0u);
}

TEST_F(RoutineTest, DelayedCallsByName) {
    int fired = 0;
    host->CallLater("boom", 0.5f, [&] { ++fired; });
    host->CallLater("other", 0.5f, [&] { fired += 10; });
    EXPECT_TRUE(host->IsCallPending("boom"));
    host->CancelCall("other");
    EXPECT_FALSE(host->IsCallPending("other"));
    // 0.5 s falls due at frame 30: nothing by 29, and the check at 31 leaves one frame for
    // rounding.
    rt.RunFrames(29);
    EXPECT_EQ(fired, 0);
    rt.RunFrames(2);
    EXPECT_EQ(fired, 1);
    EXPECT_FALSE(host->IsCallPending("boom"));
    host->CallLater("late", 1.0f, [&] { fired += 100; });
    host->Destroy();
    rt.RunFrames(120);
    EXPECT_EQ(fired, 1) << "a destroyed owner's calls never run";
}

TEST_F(RoutineTest, CallNamesNeedNotOutliveTheCall) {
    int fired = 0;
    {
        std::string name = "Explode";
        host->CallLater(name, 0.5f, [&] { ++fired; });
        // Same length as the old text, so a stored view would most likely now read "Garbage",
        // which the pending checks would expose.
        name = "Garbage";  // the scheduler kept no view into it
    }
    EXPECT_TRUE(host->IsCallPending(std::string("Explode")));
    EXPECT_FALSE(host->IsCallPending("Garbage"));
    EXPECT_FALSE(host->IsCallPending("NeverScheduled"));
    host->CancelCall("NeverScheduled");  // harmless
    rt.RunFrames(31);
    EXPECT_EQ(fired, 1);
}

// Shaped like a battle: shots start routines that end, schedule delayed calls with captures larger
// than a few pointers, and cancel some. Once the first frames have filled the lists, later ones take
// no fresh storage for routine frames or closures.
struct Shot : Component {
    int hits = 0;
    Routine Fly(float seconds) {
        co_await Wait(seconds);
        ++hits;
    }
};

TEST_F(RoutineTest, SteadyFramesReuseRoutineFramesAndClosures) {
    std::vector<Shot*> shots;
    for (int i = 0; i < 20; ++i) shots.push_back(rt.CreateEntity("shot")->AddComponent<Shot>());
    struct Payload {
        double numbers[12];  // far beyond what a closure keeps inline
    };
    auto frame = [&](int f) {
        for (std::size_t i = 0; i < shots.size(); ++i) {
            Shot* s = shots[i];
            // Staggered by shot index: of 20 shots, exactly 4 start a flight in each frame. A
            // flight lasts about 3 frames, less than the 5 between starts, so flights of one shot
            // do not overlap.
            if ((f + static_cast<int>(i)) % 5 == 0) s->StartRoutine(s->Fly(0.05f));
            if ((f + static_cast<int>(i)) % 7 == 0) {
                Payload p{};
                p.numbers[0] = 1.0;
                // s and p are captured by value, since p dies at the end of this block while the
                // call runs about 6 frames later.
                s->CallLater("Burn", 0.1f, [s, p] { s->hits += static_cast<int>(p.numbers[0]); });
            }
            if ((f + static_cast<int>(i)) % 11 == 0) s->CancelCall("Burn");
        }
        rt.Tick();
    };
    for (int f = 0; f < 120; ++f) frame(f);
    const std::size_t fresh = RecycledBlocks::FreshCount();
    for (int f = 120; f < 600; ++f) frame(f);
    EXPECT_EQ(RecycledBlocks::FreshCount(), fresh);
    int hits = 0;
    for (Shot* s : shots) hits += s->hits;
    // Without this the test could pass with no routine or call ever having run.
    EXPECT_GT(hits, 0);
}

}  // namespace
