/*
 * Plays a small fighter controller over simulated frames and checks which state the animator is
 * in, what its tracks wrote to the entities and which events it raised. Most tests set a flag or
 * trigger, tick the runtime so that a transition can be taken, then run more frames to let the
 * clip advance. The last two tests need no runtime: they check how a controller refuses bad states
 * and transitions, and how a clip orders and samples its keys.
 */
#include "engine/anim/animator.h"

#include "engine/core/log.h"
#include "engine/core/runtime.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

using engine::AnimationClip;
using engine::Animator;
using engine::AnimatorController;
using engine::AnimProperty;
using engine::Entity;
using engine::Runtime;

// The shape of a fighter's controller: an idle loop, a walk while the flag holds, a hit that plays
// out and returns, a death from anywhere.
std::shared_ptr<AnimatorController> FighterController() {
    auto c = std::make_shared<AnimatorController>();
    AnimationClip idle;
    idle.loop = true;
    // A track without a name moves the animator's own entity; the walk's track below names the
    // child "body" instead.
    idle.Track(AnimProperty::LocalScale).Key(0.0f, 1.0f).Key(1.0f, 1.1f).Key(2.0f, 1.0f);
    AnimationClip walk;
    walk.loop = true;
    walk.Track(AnimProperty::LocalPosition, "body")
        .Key(0.0f, glm::vec3(0, 0, 0))
        .Key(0.5f, glm::vec3(0, 1, 0));
    AnimationClip hit;
    hit.Track(AnimProperty::LocalScale)
        .Key(0.0f, 1.0f)
        .Key(0.1f, 1.3f, engine::Ease::OutQuad)
        .Key(0.2f, 1.0f);
    hit.Channel("tint").Key(0.0f, engine::Color::Rgb(0xff0000)).Key(0.2f, engine::Color::White());
    AnimationClip death;
    death.Track(AnimProperty::LocalRotation).Key(0.0f, 0.0f).Key(0.5f, 90.0f);
    // States go in before the transitions, because AddTransition refuses a state it does not know.
    c->AddState("Idle", idle);
    c->AddState("Walk", walk);
    c->AddState("Hit", hit);
    c->AddState("Death", death);
    c->AddTransition(AnimatorController::kAnyState, "Death").OnTrigger("Death");
    c->AddTransition("Idle", "Hit").OnTrigger("Hit");
    c->AddTransition("Walk", "Hit").OnTrigger("Hit");
    // Hit has no transition to Walk, so a fighter hit while walking passes through Idle first, and
    // the flag, if still set, leads from there to Walk.
    c->AddTransition("Hit", "Idle").AfterEnd();
    c->AddTransition("Idle", "Walk").When("Walk", true);
    c->AddTransition("Walk", "Idle").When("Walk", false);
    return c;
}

class AnimatorTest : public ::testing::Test {
protected:
    void SetUp() override {
        body = rt.CreateEntity("body", e);
        animator = e->AddComponent<Animator>(FighterController());
        animator->OnStateEntered.Subscribe([this](const std::string& s) { entered.push_back(s); });
        animator->OnStateFinished.Subscribe([this](const std::string& s) { finished.push_back(s); });
        rt.Tick();
    }
    // Adding 0.5 before the cast rounds to the nearest frame at 60 a second: 0.12 s is 7.2 frames
    // and runs 7. A bare cast could lose a frame when the product falls just below a whole number.
    void Run(float seconds) { rt.RunFrames(static_cast<int>(seconds * 60.0f + 0.5f)); }

    // Declared before the entity, whose initializer uses it.
    Runtime rt;
    Entity* e = rt.CreateEntity("fighter");
    Entity* body = nullptr;
    Animator* animator = nullptr;
    std::vector<std::string> entered, finished;
};

TEST_F(AnimatorTest, StartsInTheDefaultStateAndLoopsItsClip) {
    EXPECT_TRUE(animator->IsInState("Idle"));
    Run(1.0f);
    EXPECT_NEAR(e->LocalScale().x, 1.1f, 0.01f);
    Run(2.0f);  // three seconds: a loop and a half
    EXPECT_NEAR(e->LocalScale().x, 1.1f, 0.01f);
    EXPECT_TRUE(finished.empty()) << "a looping state never finishes";
}

TEST_F(AnimatorTest, TriggerPlaysAStateThatEndsAndReturns) {
    animator->SetTrigger("Hit");
    rt.Tick();
    EXPECT_TRUE(animator->IsInState("Hit"));
    EXPECT_EQ(entered, (std::vector<std::string>{"Hit"}));
    Run(0.1f);
    EXPECT_NEAR(e->LocalScale().x, 1.3f, 0.02f);
    // Six frames and seven more make about 0.217 s, just past the end of the 0.2 s clip.
    Run(0.12f);
    EXPECT_EQ(finished, (std::vector<std::string>{"Hit"}));
    rt.Tick();
    EXPECT_TRUE(animator->IsInState("Idle"));
    EXPECT_EQ(finished.size(), 1u);
    rt.Tick();
    EXPECT_TRUE(animator->IsInState("Idle")) << "the trigger was taken by the first transition";
}

TEST_F(AnimatorTest, FlagsSwitchBothWaysAndTransitionsComeFromTheCurrentStateOnly) {
    animator->SetBool("Walk", true);
    rt.Tick();
    EXPECT_TRUE(animator->IsInState("Walk"));
    // A quarter of a second is half way between the keys at 0 and 0.5 s, so y is about 0.5; one
    // frame moves it by 0.033, within the tolerance.
    Run(0.25f);
    EXPECT_NEAR(body->LocalPosition().y, 0.5f, 0.05f) << "a track on a named child";
    animator->SetBool("Walk", false);
    rt.Tick();
    EXPECT_TRUE(animator->IsInState("Idle"));
    EXPECT_FALSE(animator->GetBool("Walk"));

    animator->SetTrigger("Death");
    rt.Tick();
    EXPECT_TRUE(animator->IsInState("Death"));
    // Either of these would lead out of Idle; Death has only the any-state transition, which waits
    // for its own trigger.
    animator->SetBool("Walk", true);
    animator->SetTrigger("Hit");
    Run(1.0f);
    EXPECT_TRUE(animator->IsInState("Death")) << "nothing leads out of Death";
    EXPECT_FLOAT_EQ(e->LocalRotation(), 90.0f);
}

TEST_F(AnimatorTest, AnyStateTriggerRestartsItsOwnState) {
    animator->SetTrigger("Death");
    Run(0.25f);
    EXPECT_GT(animator->StateTime(), 0.2f);
    animator->SetTrigger("Death");
    rt.Tick();
    // One frame is about 0.017 s, so this holds only if the state's time went back to zero.
    EXPECT_LT(animator->StateTime(), 0.02f);
}

TEST_F(AnimatorTest, ChannelsFeedTheOwnersFieldsAndMissingPartsAreSkipped) {
    engine::Color tint = engine::Color::White();
    animator->BindChannel("tint", [&](const glm::vec4& v) { tint = {v.x, v.y, v.z, v.w}; });
    body->Destroy();  // the walk's target goes; walking must not touch it
    animator->SetTrigger("Hit");
    rt.Tick();
    EXPECT_GT(tint.r, 0.9f);
    // One frame into the 0.2 s fade from red to white, green has reached about 0.08 at most.
    EXPECT_LT(tint.g, 0.2f);
    Run(0.2f);
    EXPECT_EQ(tint, engine::Color::White());
    animator->SetBool("Walk", true);
    Run(0.5f);
    EXPECT_TRUE(animator->IsInState("Walk"));
}

TEST_F(AnimatorTest, UnknownNamesAreIgnoredSilentlyAndRebindStartsOver) {
    engine::LogCapture log;
    animator->SetTrigger("NoSuchTrigger");
    animator->SetBool("NoSuchFlag", true);
    animator->Play("NoSuchState");
    EXPECT_FALSE(animator->GetBool("NoSuchFlag"));
    EXPECT_TRUE(log.Lines().empty());

    // Gives Rebind a state, a flag and a waiting trigger to drop. The checks right after it run
    // without a tick, so the reset has to be immediate.
    animator->Play("Death");
    animator->SetBool("Walk", true);
    animator->SetTrigger("Hit");
    animator->Rebind();
    EXPECT_TRUE(animator->IsInState("Idle"));
    EXPECT_FALSE(animator->GetBool("Walk"));
    EXPECT_FLOAT_EQ(e->LocalScale().x, 1.0f) << "the default state's first frame";
    // A Hit trigger or Walk flag that outlived Rebind would lead out of Idle on this tick.
    rt.Tick();
    EXPECT_TRUE(animator->IsInState("Idle"));
}

TEST_F(AnimatorTest, UnscaledAnimatorsPlayWhileTheGameIsPaused) {
    Entity* menu = rt.CreateEntity("menu");
    auto* menuAnim = menu->AddComponent<Animator>(FighterController());
    menuAnim->unscaledTime = true;
    rt.SetTimeScale(0.0f);
    rt.Tick();
    Run(1.0f);
    EXPECT_NEAR(menu->LocalScale().x, 1.1f, 0.01f);
    // Only the tick in SetUp moved this one, to about 1.002, before time stopped.
    EXPECT_NEAR(e->LocalScale().x, 1.0f, 0.01f);
}

TEST(AnimatorControllerTest, TransitionsBetweenUnknownStatesAreRefused) {
    engine::LogCapture log;
    AnimatorController c;
    c.AddState("A");
    // The refused call still returns something to chain on, but its condition must leave no
    // parameter behind in the controller.
    c.AddTransition("A", "B").OnTrigger("go");
    c.AddTransition("C", "A").When("flag");
    c.AddState("A");
    EXPECT_TRUE(c.Transitions().empty());
    EXPECT_TRUE(c.Params().empty());
    // One warning each for the unknown target B, the unknown source C and the second state named
    // A.
    EXPECT_EQ(log.Count(engine::LogLevel::Warning), 3u);
}

TEST(AnimationClipTest, KeysStayInTimeOrderAndHoldBeyondTheEnds) {
    AnimationClip clip;
    clip.Track(AnimProperty::LocalScale)
        .Key(1.0f, 3.0f)
        .Key(0.0f, 1.0f)
        .Key(0.5f, 2.0f, engine::Ease::InQuad);
    clip.Fit();
    const auto& track = clip.tracks[0];
    EXPECT_FLOAT_EQ(clip.length, 1.0f);
    EXPECT_FLOAT_EQ(track.Evaluate(-1.0f).x, 1.0f);
    // The ease belongs to the key being approached: half way there, InQuad gives 0.5 * 0.5 = 0.25
    // of the step from 1 to 2. The next stretch has no ease and is linear, so its middle is 2.5.
    EXPECT_FLOAT_EQ(track.Evaluate(0.25f).x, 1.25f);  // eased into the middle key
    EXPECT_FLOAT_EQ(track.Evaluate(0.75f).x, 2.5f);
    EXPECT_FLOAT_EQ(track.Evaluate(9.0f).x, 3.0f);
}

}  // namespace
