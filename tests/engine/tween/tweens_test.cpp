/*
 * Drives tweens, sequences, paths, shakes and punches through a real runtime and compares the
 * outcome with values worked out by hand. A test creates a tween, chains its settings on the
 * returned handle, runs whole frames, then checks positions, callback counts and whether the
 * handle is still active. The fixture's tests share one shape of setup: a runtime, its Tweens
 * object and an entity resting at the origin. Values change as frames run, or at once when a tween
 * is completed by hand. Callbacks capture test locals by reference, so frames have to run while
 * those locals are in scope.
 */
#include "engine/tween/tweens.h"

#include "engine/core/log.h"
#include "engine/core/runtime.h"

#include <gtest/gtest.h>

#include <glm/geometric.hpp>

#include <cmath>
#include <string>
#include <vector>

namespace {

using engine::Component;
using engine::Ease;
using engine::Entity;
using engine::LoopType;
using engine::Runtime;
using engine::Sequence;
using engine::Tween;
using engine::Tweens;

// The step of a plain Tick(); the frame order test at the end also uses it as a distance, since a
// linear move of 1 unit in 1 s covers 1/60 per frame.
constexpr float kFrame = 1.0f / 60.0f;

// GoogleTest builds a new fixture for each test, so active counts, time scale and positions do not
// carry over from one test to the next.
class TweensTest : public ::testing::Test {
protected:
    // Whole frames of 1/60 s.
    void Run(float seconds) { rt.RunFrames(static_cast<int>(std::lround(seconds * 60.0f))); }
    // World position, not local, which matters once an entity has a parent.
    float X() const { return e->Position().x; }

    // Has to stay declared before tw and e: members are initialised in declaration order and both
    // take their value from it.
    Runtime rt;
    Tweens& tw = rt.Get<Tweens>();
    Entity* e = rt.CreateEntity("mover");
};

// ---------------------------------------------------------------------------------------------- basics

TEST_F(TweensTest, MoveFollowsItsEaseAndCompletesOnceAtItsDuration) {
    int completed = 0;
    tw.MoveX(e, 10.0f, 1.0f).SetEase(Ease::Linear).OnComplete([&] { ++completed; });
    Run(0.5f);
    EXPECT_NEAR(X(), 5.0f, 1e-3f);
    // The second half brings the total to 60 frames, exactly the duration, so the end value and
    // the callback are due on this last frame.
    Run(0.5f);
    EXPECT_FLOAT_EQ(X(), 10.0f);
    EXPECT_EQ(completed, 1);
    EXPECT_EQ(tw.ActiveCount(), 0);
    // Frames past the end show that a finished tween does not complete again.
    Run(0.5f);
    EXPECT_EQ(completed, 1);
}

// MoveY ends after 0.5 s while MoveX runs 30 frames more. If MoveX wrote a whole position from its
// start, it would put y back to 3 and the final 7 would be lost.
TEST_F(TweensTest, AxisMovesLeaveTheOtherAxesToOtherCode) {
    e->SetPosition({0, 3, 0});
    tw.MoveX(e, 4.0f, 1.0f).SetEase(Ease::Linear);
    tw.MoveY(e, 7.0f, 0.5f).SetEase(Ease::Linear);
    Run(1.0f);
    EXPECT_EQ(e->Position(), glm::vec3(4, 7, 0));
}

TEST_F(TweensTest, DefaultEaseIsOutQuad) {
    tw.MoveX(e, 1.0f, 1.0f);
    Run(0.5f);
    // No ease is set, so halfway gives 1 - (1 - 0.5)^2 = 0.75; a linear default would give 0.5.
    EXPECT_NEAR(X(), 0.75f, 1e-3f);
}

TEST_F(TweensTest, StartValueIsTakenWhenTheDelayEnds) {
    tw.MoveX(e, 10.0f, 1.0f).SetEase(Ease::Linear).SetDelay(0.5f);
    Run(0.25f);
    e->SetPosition({6, 0, 0});  // moved by someone else while the tween waits
    // Completes the 0.5 s delay. The tween reads its start here and finds 6, not the 0 that was
    // there when it was created.
    Run(0.25f);
    EXPECT_FLOAT_EQ(X(), 6.0f);
    Run(0.5f);
    // Halfway from 6 to 10. A start taken at creation would give 5.
    EXPECT_NEAR(X(), 8.0f, 1e-3f);
}

TEST_F(TweensTest, RelativeEndIsAnOffsetFromTheStart) {
    e->SetPosition({2, 0, 0});
    tw.MoveX(e, 3.0f, 0.5f).SetRelative();
    Run(0.5f);
    // 2 + 3 = 5; taken as an absolute end, the move would stop at 3.
    EXPECT_FLOAT_EQ(X(), 5.0f);
}

// With no duration there is no progress to divide out, so one frame has to write the end value and
// complete.
TEST_F(TweensTest, ZeroDurationLandsOnTheFirstFrame) {
    bool done = false;
    tw.Scale(e, 2.0f, 0.0f).OnComplete([&] { done = true; });
    rt.Tick();
    EXPECT_EQ(e->LocalScale(), glm::vec3(2.0f));
    EXPECT_TRUE(done);
}

TEST_F(TweensTest, RotationAndLocalMoveInsideAParent) {
    Entity* parent = rt.CreateEntity("parent");
    parent->SetPosition({100, 0, 0});
    e->SetParent(parent, false);
    tw.LocalMove(e, {1, 2, 0}, 0.5f);
    tw.LocalRotate(e, 90.0f, 0.5f);
    Run(0.5f);
    EXPECT_EQ(e->LocalPosition(), glm::vec3(1, 2, 0));
    // Local x 1 under a parent at 100. A move that wrote world coordinates would put the entity at
    // world x 1 and local x -99.
    EXPECT_NEAR(e->Position().x, 101.0f, 1e-4f);
    EXPECT_FLOAT_EQ(e->LocalRotation(), 90.0f);
}

TEST_F(TweensTest, ValuesThroughFunctionsAndFields) {
    float volume = 1.0f;
    glm::vec2 anchor{0, 0};
    struct Image : Component {
        float fill = 0.0f;
        engine::Color color = engine::Color::White();
    };
    // These tweens take the component itself along with a pointer to one of its fields, so the
    // field lives as long as the target they are tied to.
    auto* img = e->AddComponent<Image>();
    int updates = 0;
    tw.To([&] { return volume; }, [&](float v) { volume = v; }, 0.0f, 1.0f)
        .SetEase(Ease::Linear)
        .OnUpdate([&] { ++updates; });
    tw.To([&] { return anchor; }, [&](glm::vec2 v) { anchor = v; }, glm::vec2(10, 20), 1.0f);
    tw.To(img, &img->fill, 1.0f, 0.5f);
    // Overshooting eases do not push a colour out of range.
    tw.To(img, &img->color, engine::Color::Black().WithAlpha(0.0f), 1.0f).SetEase(Ease::OutBack, 4.0f);
    Run(0.5f);
    EXPECT_NEAR(volume, 0.5f, 1e-3f);
    EXPECT_FLOAT_EQ(img->fill, 1.0f);
    // With overshoot 4, OutBack is at 1 - 5 * 0.125 + 4 * 0.25 = 1.375 halfway. Red going from 1
    // to 0 would then be -0.375 if it were not clamped.
    EXPECT_GE(img->color.r, 0.0f);
    Run(0.5f);
    EXPECT_EQ(anchor, glm::vec2(10, 20));
    EXPECT_EQ(img->color, engine::Color::Clear());
    // One call per frame for 60 frames, the completing frame included.
    EXPECT_EQ(updates, 60);
}

TEST_F(TweensTest, MissingTargetsGiveAnInactiveHandleAndAWarning) {
    engine::LogCapture log;
    Tween t = tw.Move(nullptr, {1, 1, 0}, 1.0f);
    EXPECT_FALSE(t.IsActive());
    // Kill(true) runs the completion callback of a live tween, so FAIL() would report a dead
    // handle that still stored or called it.
    t.SetEase(Ease::OutBack).OnComplete([] { FAIL(); }).Kill(true);  // harmless on a dead handle
    // An empty getter leaves no way to read a start value, so the tween is refused with the second
    // of the two warnings counted below.
    EXPECT_FALSE(tw.To(
                       std::function<float()>{}, [](float) {}, 1.0f, 1.0f)
                     .IsActive());
    EXPECT_EQ(log.Count(engine::LogLevel::Warning), 2u);
    EXPECT_EQ(tw.ActiveCount(), 0);
}

// ---------------------------------------------------------------------------------------------- time

TEST_F(TweensTest, UnscaledTweensRunAtTimeScaleZeroAndScaledOnesWait) {
    Entity* other = rt.CreateEntity("other");
    rt.SetTimeScale(0.0f);
    tw.MoveX(e, 1.0f, 0.5f).SetUnscaled();
    tw.MoveX(other, 1.0f, 0.5f);
    Run(0.5f);
    EXPECT_FLOAT_EQ(X(), 1.0f);
    EXPECT_FLOAT_EQ(other->Position().x, 0.0f);
    rt.SetTimeScale(2.0f);
    // Game time runs at double speed here: 0.25 s of frames is 0.5 s for the scaled tween, its
    // whole duration, as it gained nothing at scale 0.
    Run(0.25f);
    EXPECT_FLOAT_EQ(other->Position().x, 1.0f);
}

TEST_F(TweensTest, DelayedCallRunsOnceOnGameTime) {
    int calls = 0;
    tw.DelayedCall(0.5f, [&] { ++calls; });
    // Each Run(0.5f) is now 0.25 s of game time, so the call is due at the end of the second one.
    rt.SetTimeScale(0.5f);
    Run(0.5f);
    EXPECT_EQ(calls, 0);
    Run(0.5f);
    EXPECT_EQ(calls, 1);
}

TEST_F(TweensTest, PauseHoldsTheTweenWhereItIs) {
    Tween t = tw.MoveX(e, 1.0f, 1.0f).SetEase(Ease::Linear);
    Run(0.25f);
    t.Pause();
    // Longer than the 0.75 s left to play, so a tween that kept counting time while paused would
    // already be at 1.
    Run(1.0f);
    EXPECT_NEAR(X(), 0.25f, 1e-3f);
    EXPECT_FALSE(t.IsPlaying());
    t.Play();
    // Exactly the time that was left when the tween was paused.
    Run(0.75f);
    EXPECT_FLOAT_EQ(X(), 1.0f);
}

// ---------------------------------------------------------------------------------------------- loops

struct LoopCase {
    // Names the failing case in the test output.
    const char* name;
    LoopType type;
    float atHalfOfLoop2;  // 1.5 s into loops of 1 s from 0 to 10, linear
    // Three loops is an odd count, so yoyo finishes on a forward pass at 10 rather than back at 0.
    float atEnd;          // after three loops
};

TEST_F(TweensTest, LoopTypes) {
    const LoopCase cases[] = {
        {"restart", LoopType::Restart, 5.0f, 10.0f},
        {"yoyo", LoopType::Yoyo, 5.0f, 10.0f},
        {"incremental", LoopType::Incremental, 15.0f, 30.0f},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // A tween reads its start when it begins, so each case must start from 0 and not from
        // where the last one left the entity.
        e->SetPosition({0, 0, 0});
        int steps = 0, completed = 0;
        tw.MoveX(e, 10.0f, 1.0f)
            .SetEase(Ease::Linear)
            .SetLoops(3, c.type)
            .OnStepComplete([&] { ++steps; })
            .OnComplete([&] { ++completed; });
        Run(1.25f);
        EXPECT_EQ(steps, 1);
        // A quarter into loop 2: restart is at 2.5 and incremental at 10 + 2.5 = 12.5, both 2.5
        // short of their half-loop value. Yoyo is coming back from 10, so it is at 7.5.
        EXPECT_NEAR(X(), c.type == LoopType::Yoyo ? 7.5f : c.atHalfOfLoop2 - 2.5f, 1e-3f);
        Run(0.25f);
        EXPECT_NEAR(X(), c.atHalfOfLoop2, 1e-3f);
        Run(1.5f);
        EXPECT_FLOAT_EQ(X(), c.atEnd);
        // The end of the last loop counts as a step too, next to the completion.
        EXPECT_EQ(steps, 3);
        EXPECT_EQ(completed, 1);
    }
}

TEST_F(TweensTest, YoyoPlaysTheEaseBackwards) {
    tw.MoveX(e, 1.0f, 1.0f).SetEase(Ease::InQuad).SetLoops(2, LoopType::Yoyo);
    Run(1.25f);  // a quarter back from the end mirrors a quarter before it
    // The way back runs the same curve at progress 0.75, giving 0.5625. Starting the ease afresh
    // for the return would give 1 - 0.25^2 = 0.9375.
    EXPECT_NEAR(X(), 0.75f * 0.75f, 1e-3f);
}

TEST_F(TweensTest, EndlessLoopNeverCompletesUntilKilledWithComplete) {
    int completed = 0;
    Tween hand =
        tw.MoveX(e, 10.0f, 1.0f).SetEase(Ease::InOutCubic).SetLoops(-1, LoopType::Yoyo).OnComplete([&] {
            ++completed;
        });
    Run(10.5f);
    EXPECT_TRUE(hand.IsActive());
    EXPECT_EQ(hand.CompletedLoops(), 10);
    // Ten loops are done and the eleventh runs forward, as loops 1, 3, 5 and so on do; InOutCubic
    // is at 0.5 halfway. An odd number of finished loops would make Complete() below end at 0.
    EXPECT_NEAR(X(), 5.0f, 1e-2f);
    hand.Complete();  // ends the current (forward) loop
    EXPECT_FLOAT_EQ(X(), 10.0f);
    EXPECT_EQ(completed, 1);
    EXPECT_FALSE(hand.IsActive());
}

// ---------------------------------------------------------------------------------------------- kill

TEST_F(TweensTest, KillStopsInPlaceAndKillCompleteJumpsToTheEnd) {
    int completed = 0;
    Tween a = tw.MoveX(e, 10.0f, 1.0f).SetEase(Ease::Linear).OnComplete([&] { ++completed; });
    Run(0.5f);
    a.Kill();
    // Runs the time the tween had left, to show that nothing moves it after the kill.
    Run(0.5f);
    EXPECT_NEAR(X(), 5.0f, 1e-3f);
    EXPECT_EQ(completed, 0);
    EXPECT_FALSE(a.IsActive());

    Tween b = tw.MoveX(e, 20.0f, 1.0f).SetDelay(5.0f).OnComplete([&] { ++completed; });
    b.Kill(true);  // even before its delay ended
    EXPECT_FLOAT_EQ(X(), 20.0f);
    EXPECT_EQ(completed, 1);
}

TEST_F(TweensTest, KillTweensOfReachesOnlyThatTargetAndANewTweenStartsFromWhereTheOldStopped) {
    Entity* other = rt.CreateEntity("other");
    tw.MoveX(e, 10.0f, 1.0f).SetEase(Ease::Linear);
    tw.Scale(e, 3.0f, 1.0f);
    tw.MoveX(other, 10.0f, 1.0f);
    Run(0.5f);
    EXPECT_TRUE(tw.IsTweening(e));
    // The count covers both tweens on e, the move and the scale, and leaves out the one on other.
    EXPECT_EQ(tw.KillTweensOf(e), 2);
    EXPECT_FALSE(tw.IsTweening(e));
    EXPECT_TRUE(tw.IsTweening(other));

    tw.MoveX(e, 0.0f, 1.0f).SetEase(Ease::Linear);
    Run(0.5f);
    EXPECT_NEAR(X(), 2.5f, 1e-3f);  // from 5, not from the old tween's values
    Run(0.5f);
    EXPECT_FLOAT_EQ(other->Position().x, 10.0f);
}

TEST_F(TweensTest, KillTweensOfWithCompleteFiresOnCompleteAndSparesTweensItStarts) {
    int restarts = 0;
    std::function<void()> again;
    // The lambda names again inside itself, so the variable has to exist before it is given its
    // value.
    again = [&] {
        ++restarts;
        // The limit ends the chain at three. If the kill also reached tweens started by
        // completions, restarts would come out as 3 below instead of the test looping forever.
        if (restarts < 3) tw.MoveX(e, 0.0f, 1.0f).OnComplete(again);
    };
    tw.MoveX(e, 10.0f, 1.0f).OnComplete(again);
    EXPECT_EQ(tw.KillTweensOf(e, true), 1);
    EXPECT_FLOAT_EQ(X(), 10.0f);
    EXPECT_EQ(restarts, 1);
    EXPECT_TRUE(tw.IsTweening(e));  // the tween its completion started
}

TEST_F(TweensTest, ACallbackMayKillItsOwnTweenOrOthers) {
    Entity* other = rt.CreateEntity("other");
    // Declared ahead of the tween because its callback captures the handle by reference; the
    // callback first runs on a later frame, when the handle has been assigned.
    Tween self;
    self = tw.MoveX(e, 10.0f, 1.0f).OnUpdate([&] {
        if (X() > 1.0f) self.Kill();
    });
    Tween victim = tw.MoveX(other, 10.0f, 1.0f);
    // Kills a different tween from inside a callback, while the system is in the middle of
    // stepping its tweens.
    tw.DelayedCall(0.1f, [&] { victim.Kill(); });
    Run(1.0f);
    // With OutQuad, x is 0.975 after 3 frames and about 1.29 after 4, so the tween kills itself on
    // the fourth frame.
    EXPECT_LT(X(), 2.0f);
    EXPECT_LT(other->Position().x, 5.0f);
    EXPECT_EQ(tw.ActiveCount(), 0);
}

TEST_F(TweensTest, AnOldHandleDoesNotReachTheTweenThatReusedItsRecord) {
    Tween old = tw.MoveX(e, 1.0f, 0.1f);
    Run(0.2f);
    EXPECT_FALSE(old.IsActive());
    Tween fresh = tw.MoveX(e, 5.0f, 1.0f);  // takes the pooled record back
    old.Kill();
    // If this reached the new tween it would loop forever, and the last check, that it has ended,
    // would fail.
    old.SetLoops(-1);
    EXPECT_TRUE(fresh.IsActive());
    Run(1.0f);
    EXPECT_FLOAT_EQ(X(), 5.0f);
    EXPECT_FALSE(fresh.IsActive());
}

TEST_F(TweensTest, ASequenceKilledBeforeItsFirstFrameFreesItsTweensOnce) {
    Sequence s = tw.NewSequence();
    s.Append(tw.MoveX(e, 1.0f, 1.0f)).Append(tw.MoveY(e, 1.0f, 1.0f));
    // No frame has run, so the sequence and both children go back to the pool without having
    // started.
    s.Kill();
    // More new tweens than records freed: a record on the free list twice would be handed out twice.
    Entity* other = rt.CreateEntity("other");
    int calls = 0;
    tw.MoveX(other, 4.0f, 0.5f);
    tw.MoveY(other, 6.0f, 0.5f);
    tw.Scale(other, 2.0f, 0.5f);
    tw.Rotate(other, 30.0f, 0.5f);
    tw.DelayedCall(0.5f, [&] { ++calls; });
    // Each of the five needs a record of its own: two sharing one would lose one of the end values
    // checked below.
    EXPECT_EQ(tw.ActiveCount(), 5);
    Run(0.5f);
    EXPECT_EQ(other->Position(), glm::vec3(4, 6, 0));
    EXPECT_EQ(other->LocalScale(), glm::vec3(2.0f));
    EXPECT_FLOAT_EQ(other->Rotation(), 30.0f);
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(e->Position(), glm::vec3(0.0f));
}

// ---------------------------------------------------------------------------------------------- targets

struct Gauge : Component {
    float value = 0.0f;
    int writesAfterDestroy = 0;
    bool destroyed = false;
    void OnDestroy() override { destroyed = true; }
};

TEST_F(TweensTest, ATweenWhoseTargetIsDestroyedDiesQuietly) {
    // The lambdas of the function tween below do not reveal which object they write to, so
    // SetTarget names the gauge and lets the tween end with it.
    auto* gauge = e->AddComponent<Gauge>();
    int completed = 0;
    tw.MoveX(e, 10.0f, 1.0f).OnComplete([&] { ++completed; });
    // The setter would write through a dangling pointer if the tween outlived its target.
    tw.To([gauge] { return gauge->value; }, [gauge](float v) { gauge->value = v; }, 1.0f, 1.0f)
        .SetTarget(gauge)
        .OnComplete([&] { ++completed; });
    Sequence s = tw.NewSequence();
    s.Append(tw.Scale(e, 2.0f, 0.5f)).Append(tw.Scale(e, 1.0f, 0.5f)).OnComplete([&] { ++completed; });
    Run(0.5f);
    // Both plain tweens are halfway and the sequence has only its second scale left, so all three
    // still have work to do when the target goes.
    e->Destroy();
    Run(1.0f);
    // The sequence's own callback counts here too: running out of live children ends it without
    // completing it.
    EXPECT_EQ(completed, 0);
    EXPECT_EQ(tw.ActiveCount(), 0) << "the sequence ends once nothing in it is left to play";
}

TEST_F(TweensTest, ATweenOnAnObjectDestroyedBeforeItsDelayEndsNeverStarts) {
    Entity* doomed = rt.CreateEntity("doomed");
    int completed = 0;
    tw.MoveX(doomed, 10.0f, 1.0f).SetDelay(0.5f).OnComplete([&] { ++completed; });
    // Destroyed while the delay is still pending, so the tween must end without reading a start
    // value from the entity.
    doomed->Destroy();
    Run(2.0f);
    EXPECT_EQ(completed, 0);
    EXPECT_EQ(tw.ActiveCount(), 0);
}

// ---------------------------------------------------------------------------------------------- sequences

TEST_F(TweensTest, SequencePlacesAppendJoinInsertIntervalsAndCallbacksOnOneTimeline) {
    std::vector<std::string> log;
    // The returned callback keeps its own copy of the text, because the parameter is gone by the
    // time a frame runs it; only the log is held by reference.
    auto note = [&](std::string what) { return [&log, what] { log.push_back(what); }; };
    Entity* b = rt.CreateEntity("b");
    Sequence s = tw.NewSequence();
    s.Append(tw.MoveX(e, 1.0f, 0.5f).SetEase(Ease::Linear).OnComplete(note("a done")))  // 0 .. 0.5
        .Join(tw.MoveX(b, 1.0f, 0.25f).OnComplete(note("b done")))                      // 0 .. 0.25
        .AppendInterval(0.25f)                                                          // 0.5 .. 0.75
        .AppendCallback(note("callback 0.75"))
        .Append(tw.MoveX(e, 0.0f, 0.5f).SetEase(Ease::Linear))  // 0.75 .. 1.25
        .InsertCallback(0.1f, note("callback 0.1"));
    s.OnComplete(note("sequence done"));
    // 0.5 + 0.25 + 0.5. The joined move and the inserted callback lie inside that span and add
    // nothing.
    EXPECT_FLOAT_EQ(s.Duration(), 1.25f);
    // Tweens placed in a sequence are not counted on their own, only the sequence is.
    EXPECT_EQ(tw.ActiveCount(), 1);

    Run(0.5f);
    EXPECT_FLOAT_EQ(X(), 1.0f);
    // Ordered by time on the timeline, 0.1, 0.25 and 0.5, although the callback at 0.1 was added
    // last.
    EXPECT_EQ(log, (std::vector<std::string>{"callback 0.1", "b done", "a done"}));
    Run(0.25f);
    EXPECT_FLOAT_EQ(X(), 1.0f);  // the interval
    EXPECT_EQ(log.back(), "callback 0.75");
    Run(0.25f);
    // Halfway from 1 to 0. A start read while the sequence was being built would be 0, and this
    // move would not show at all.
    EXPECT_NEAR(X(), 0.5f, 1e-3f);  // the second move starts from where the first ended
    Run(0.25f);
    EXPECT_FLOAT_EQ(X(), 0.0f);
    EXPECT_EQ(log.back(), "sequence done");
    EXPECT_FALSE(s.IsActive());
}

TEST_F(TweensTest, PunchAsASequenceReturnsToRestAndRestartsCleanly) {
    auto punch = [&] {
        // Reaches the scales inside a running punch as well, so two punches do not write the same
        // scale in one frame.
        tw.KillTweensOf(e);
        Sequence s = tw.NewSequence();
        s.Append(tw.Scale(e, 1.3f, 0.1f).SetEase(Ease::OutQuad))
            .Append(tw.Scale(e, 1.0f, 0.1f).SetEase(Ease::InQuad));
        return s;
    };
    punch();
    Run(0.1f);
    EXPECT_FLOAT_EQ(e->LocalScale().x, 1.3f);
    rt.Tick();
    punch();  // a new hit kills the running punch
    Run(0.05f);
    // The second punch starts near 1.29 and is 3 of 6 frames into its rise. Starting from 1.0 it
    // would only be at 1 + 0.3 * 0.75 = 1.225.
    EXPECT_GT(e->LocalScale().x, 1.25f);
    Run(0.2f);
    EXPECT_FLOAT_EQ(e->LocalScale().x, 1.0f);
    EXPECT_EQ(tw.ActiveCount(), 0);
}

TEST_F(TweensTest, ALongFrameCompletesEveryChildInOrder) {
    std::vector<int> order;
    Sequence s = tw.NewSequence();
    s.Append(tw.MoveX(e, 1.0f, 0.01f).OnComplete([&] { order.push_back(1); }))
        .Append(tw.MoveX(e, 2.0f, 0.01f).OnComplete([&] { order.push_back(2); }))
        .Append(tw.MoveX(e, 3.0f, 0.01f).OnComplete([&] { order.push_back(3); }));
    // One step of 0.1 s covers all three moves, 0.03 s together. Each still has to start, land and
    // complete in turn, with the last one deciding x.
    rt.Tick(0.1f);
    EXPECT_EQ(order, (std::vector<int>{1, 2, 3}));
    EXPECT_FLOAT_EQ(X(), 3.0f);
}

TEST_F(TweensTest, SequenceLoopsRewindChildrenAndReplayCallbacks) {
    int ticks = 0, steps = 0;
    Sequence s = tw.NewSequence();
    s.Append(tw.MoveX(e, 1.0f, 0.5f).SetEase(Ease::Linear)).AppendCallback([&] { ++ticks; });
    s.SetLoops(3).OnStepComplete([&] { ++steps; });
    Run(0.75f);
    // The move has to go back to its stored start of 0; read again at the loop, the start would be
    // 1 and x would stay there.
    EXPECT_NEAR(X(), 0.5f, 1e-3f) << "the second loop starts the move over from 0";
    EXPECT_EQ(ticks, 1);
    Run(0.75f);
    EXPECT_FLOAT_EQ(X(), 1.0f);
    // The callback sits exactly on the end of the 0.5 s loop, so it must fire once per loop,
    // neither skipped at the wrap nor run twice.
    EXPECT_EQ(ticks, 3);
    EXPECT_EQ(steps, 3);
}

TEST_F(TweensTest, ANestedSequencePlaysInsideItsParentEveryLoop) {
    std::vector<std::string> log;
    Sequence inner = tw.NewSequence();
    inner.Append(tw.MoveX(e, 1.0f, 0.25f).SetEase(Ease::Linear)).AppendCallback([&] {
        log.push_back("inner");
    });
    Sequence outer = tw.NewSequence();
    outer.AppendInterval(0.25f).Append(inner).AppendCallback([&] { log.push_back("outer"); });
    outer.SetLoops(2);
    Run(0.4f);
    // The inner sequence begins at 0.25, so at 0.4 its move is 0.15 / 0.25 = 0.6 through.
    EXPECT_NEAR(X(), 0.6f, 1e-3f);
    Run(0.1f);
    // Both callbacks fall at 0.5; the inner one comes first because the nested sequence was placed
    // before the outer callback.
    EXPECT_EQ(log, (std::vector<std::string>{"inner", "outer"}));
    Run(0.5f);
    EXPECT_EQ(log, (std::vector<std::string>{"inner", "outer", "inner", "outer"}));
    EXPECT_FALSE(outer.IsActive());
}

TEST_F(TweensTest, YoyoSequencePlaysBackThroughItsChildren) {
    Sequence s = tw.NewSequence();
    s.Append(tw.MoveX(e, 1.0f, 0.5f).SetEase(Ease::Linear))
        .Append(tw.MoveX(e, 3.0f, 0.5f).SetEase(Ease::Linear));
    s.SetLoops(2, LoopType::Yoyo);
    Run(1.25f);
    // 1.25 s is 0.25 s into the way back, at 0.75 on the timeline: halfway through the second
    // move, from 1 to 3.
    EXPECT_NEAR(X(), 2.0f, 1e-3f);
    Run(0.5f);
    // Now at 0.25 on the timeline, halfway through the first move, so the children are passed in
    // reverse order.
    EXPECT_NEAR(X(), 0.5f, 1e-3f);
    Run(0.25f);
    EXPECT_FLOAT_EQ(X(), 0.0f);
}

TEST_F(TweensTest, KillingATargetInsideASequenceLetsTheRestPlayOn) {
    Entity* card = rt.CreateEntity("card");
    int cardDone = 0;
    Sequence s = tw.NewSequence();
    s.Append(tw.MoveX(e, 1.0f, 1.0f)).Join(tw.MoveX(card, 5.0f, 1.0f).OnComplete([&] { ++cardDone; }));
    Run(0.5f);
    EXPECT_TRUE(tw.IsTweening(card));
    // Completes a child from outside its sequence: the card jumps to 5 and fires its callback,
    // while the move of e keeps its place.
    EXPECT_EQ(tw.KillTweensOf(card, true), 1);
    EXPECT_FLOAT_EQ(card->Position().x, 5.0f);
    EXPECT_EQ(cardDone, 1);
    Run(0.5f);
    EXPECT_FLOAT_EQ(X(), 1.0f);
    EXPECT_FALSE(s.IsActive());
}

TEST_F(TweensTest, SequenceRefusesTweensItCannotOwn) {
    engine::LogCapture log;
    Tween started = tw.MoveX(e, 1.0f, 1.0f);
    // One frame sets the tween running on its own, which is what makes the append below refusable.
    rt.Tick();
    Sequence s = tw.NewSequence();
    s.Append(started);  // already running on its own
    Tween child = tw.MoveX(e, 2.0f, 1.0f);
    s.Append(child);
    Sequence other = tw.NewSequence();
    other.Append(child);  // already owned
    s.Append(s);          // itself
    EXPECT_EQ(log.Count(engine::LogLevel::Warning), 3u);
    // Only child was accepted. Had the running tween been appended as well, the duration would be
    // 2.
    EXPECT_FLOAT_EQ(s.Duration(), 1.0f);
}

// ---------------------------------------------------------------------------------------------- paths

TEST_F(TweensTest, PathPassesThroughItsWaypointsAtAnEvenSpeed) {
    // Uneven spacing on a straight line: a move by parameter would run fast on the long leg.
    const glm::vec3 points[] = {{1, 0, 0}, {10, 0, 0}};
    // The path starts at the entity's own position, so the legs are 0 to 1 and 1 to 10, and half
    // of the length of 10 is x = 5.
    tw.Path(e, points, 1.0f).SetEase(Ease::Linear);
    Run(0.5f);
    EXPECT_NEAR(X(), 5.0f, 0.1f);  // by curve parameter it would be at 1
    Run(0.5f);
    EXPECT_EQ(e->Position(), glm::vec3(10, 0, 0));
}

TEST_F(TweensTest, PathCurvesThroughEveryPointAndFacesAlongIt) {
    const glm::vec3 points[] = {{2, 2, 0}, {4, 0, 0}};
    engine::PathOptions options;
    options.lookAhead = 0.01f;
    float maxY = 0.0f;
    tw.Path(e, points, 1.0f, options).SetEase(Ease::Linear).OnUpdate([&] {
        maxY = std::max(maxY, e->Position().y);
    });
    rt.Tick();
    // The first leg climbs from (0, 0) towards (2, 2), a slope of 45 degrees; the tolerance leaves
    // room for the bend of the curve.
    EXPECT_NEAR(e->Rotation(), 45.0f, 10.0f);  // heading up towards the middle point
    Run(1.0f);
    EXPECT_NEAR(maxY, 2.0f, 0.05f);  // the middle point is on the curve
    EXPECT_EQ(e->Position(), glm::vec3(4, 0, 0));
    // The last leg drops from (2, 2) to (4, 0), hence the opposite sign.
    EXPECT_NEAR(e->Rotation(), -45.0f, 10.0f);
}

TEST(PathCurveTest, CatmullRomPassesThroughItsInnerPoints) {
    const glm::vec3 p0{0, 0, 0}, p1{1, 1, 0}, p2{2, 0, 0}, p3{3, 1, 0};
    // Parameter 0 is the second point and 1 the third; the outer two only shape the curve between
    // them.
    EXPECT_EQ(engine::PathCurve::CatmullRom(p0, p1, p2, p3, 0.0f), p1);
    EXPECT_EQ(engine::PathCurve::CatmullRom(p0, p1, p2, p3, 1.0f), p2);
    engine::PathCurve single;
    const glm::vec3 one[] = {{3, 4, 0}};
    single.Build(one, 10);
    // A single point has zero length, so there is no distance to share out and the point itself is
    // the answer.
    EXPECT_EQ(single.PointAt(0.7f), glm::vec3(3, 4, 0));
    EXPECT_FLOAT_EQ(single.Length(), 0.0f);
}

// ---------------------------------------------------------------------------------------------- shake, punch

TEST_F(TweensTest, ShakeStaysWithinItsStrengthAndEndsWhereItBegan) {
    e->SetPosition({5, 5, 0});
    float farthest = 0.0f;
    tw.ShakePosition(e, 0.5f, 0.2f, 20).OnUpdate([&] {
        farthest = std::max(farthest, glm::distance(e->Position(), glm::vec3(5, 5, 0)));
    });
    Run(0.5f);
    // Rules out a shake that stays within its strength only because it does not move.
    EXPECT_GT(farthest, 0.05f);
    EXPECT_LE(farthest, 0.2f + 1e-4f);
    EXPECT_NEAR(glm::distance(e->Position(), glm::vec3(5, 5, 0)), 0.0f, 1e-5f);
}

TEST_F(TweensTest, ShakeAddsToAMoveRunningAtTheSameTime) {
    Entity* camera = rt.CreateEntity("camera");
    struct Cam : Component {};
    auto* cam = camera->AddComponent<Cam>();
    tw.LocalMoveX(camera, 10.0f, 1.0f).SetEase(Ease::Linear);
    tw.ShakeCamera(cam, 0.4f, 0.5f);
    Run(0.5f);
    // The shake ended at 0.4 s, so x is the move's own value. The shake must take its last offset
    // out again, or a rest of it would remain in x or y.
    EXPECT_NEAR(camera->Position().x, 5.0f, 1e-3f);
    EXPECT_NEAR(camera->Position().y, 0.0f, 1e-4f);
    Run(0.5f);
    EXPECT_FLOAT_EQ(camera->Position().x, 10.0f);
    EXPECT_EQ(tw.KillTweensOf(cam), 0);
}

TEST(TweensShakeTest, TheSameSeedShakesTheSameWay) {
    // Each trace has a runtime of its own, so two runs share nothing but the seed. Ten frames,
    // about 0.17 s, lie within the 0.3 s shake.
    auto trace = [](std::uint64_t seed) {
        engine::RuntimeConfig config;
        config.seed = seed;
        Runtime rt(config);
        Entity* e = rt.CreateEntity("e");
        rt.Get<Tweens>().ShakePosition(e, 0.3f, 1.0f);
        std::vector<float> xs;
        for (int i = 0; i < 10; ++i) {
            rt.Tick();
            xs.push_back(e->Position().x);
        }
        return xs;
    };
    EXPECT_EQ(trace(7), trace(7));
    EXPECT_NE(trace(7), trace(8));
}

TEST_F(TweensTest, PunchSwingsOutAndSettlesBack) {
    float peak = 0.0f, lowest = 1.0f;
    tw.PunchScale(e, glm::vec3(0.5f), 0.5f, 10, 0.5f).OnUpdate([&] {
        peak = std::max(peak, e->LocalScale().x);
        lowest = std::min(lowest, e->LocalScale().x);
    });
    Run(0.5f);
    EXPECT_GT(peak, 1.35f);
    // Rest is 1 and the punch is 0.5, so 1.5 is the limit of the first swing.
    EXPECT_LT(peak, 1.5f + 1e-4f);
    EXPECT_LT(lowest, 1.0f) << "elasticity carries it past rest";
    // Elasticity 0.5 allows a swing back of at most 0.25 below rest, which gives the 0.75.
    EXPECT_GT(lowest, 0.75f) << "but by at most half as far";
    EXPECT_EQ(e->LocalScale(), glm::vec3(1.0f));
}

// ---------------------------------------------------------------------------------------------- frame order

struct Starter : Component {
    // A value the move from 0 to 1 cannot produce, so a missing update would not pass for a
    // position of 0.
    float seenBeforeTween = -1.0f;
    void OnStart() override {
        GetRuntime().Get<Tweens>().MoveX(&GetEntity(), 1.0f, 1.0f).SetEase(Ease::Linear);
    }
    // Records the position as the update pass sees it, before this frame's tween step.
    void OnUpdate() override { seenBeforeTween = GetEntity().Position().x; }
};

TEST_F(TweensTest, TweensAdvanceAfterTheUpdatePassOfTheFrame) {
    auto* s = e->AddComponent<Starter>();
    rt.Tick();  // start, update, then the tween's first step
    EXPECT_FLOAT_EQ(s->seenBeforeTween, 0.0f);
    EXPECT_NEAR(X(), kFrame, 1e-5f);
    rt.Tick();
    // The second update sees what the first frame's tween step wrote: tween results reach
    // component updates one frame later.
    EXPECT_NEAR(s->seenBeforeTween, kFrame, 1e-5f);
}

}  // namespace
