// The battle painters' own rules: which frame a pose shows when, the fixed trail ring, effects that run
// on scaled time and end, and the looks they ask the sprite library for.
#include "engine/render/camera.h"
#include "engine/render/render_system.h"
#include "engine/render/sprite_library.h"
#include "game/art/art.h"
#include "game/art/battle_art.h"
#include "game/battle/effect_painter.h"
#include "game/battle/fighter_painter.h"
#include "game/battle/projectile_painter.h"
#include "tests/game/game_test_support.h"

#include <cmath>
#include <set>

namespace game {
namespace {

using art::FighterPose;
using testing::GameTest;

TEST(FighterFrames, APoseShowsItsFramesInTimeAndTheOneShotsHoldTheirLast) {
    struct Case {
        FighterPose pose;
        float seconds;
        int frame;
    };
    // Idle 0.4 s a frame over 2 frames; walk 0.12 s over 4; attack 0.1 s and death 0.14 s over 3, held.
    const Case cases[] = {
        {FighterPose::Idle, 0.0f, 0},    {FighterPose::Idle, 0.41f, 1},
        {FighterPose::Idle, 0.81f, 0},   {FighterPose::Walk, 0.13f, 1},
        {FighterPose::Walk, 0.37f, 3},   {FighterPose::Walk, 0.49f, 0},
        {FighterPose::Attack, 0.05f, 0}, {FighterPose::Attack, 0.15f, 1},
        {FighterPose::Attack, 9.0f, 2},  {FighterPose::Hit, 3.0f, 0},
        {FighterPose::Death, 0.3f, 2},   {FighterPose::Death, 60.0f, 2},
        {FighterPose::Walk, -1.0f, 0},   {FighterPose::Attack, std::nanf(""), 0},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(FighterPainter::FrameFor(c.pose, c.seconds), c.frame)
            << art::kFighterPoseNames[static_cast<std::size_t>(c.pose)] << " at " << c.seconds;
    }
    // Every (pose, frame) has a slot of its own.
    std::set<int> slots;
    for (int p = 0; p < 5; ++p) {
        for (int f = 0; f < art::kFighterFrames[static_cast<std::size_t>(p)]; ++f)
            slots.insert(art::FighterFrameSlot(static_cast<FighterPose>(p), f));
    }
    EXPECT_EQ(slots.size(), static_cast<std::size_t>(art::kFighterFrameSlots));
    EXPECT_EQ(*slots.rbegin(), art::kFighterFrameSlots - 1);
}

TEST(FighterFrames, ASkinsLookIsItsBodysSecondPart) {
    SkinData skin;
    skin.body = "fighter/ridge.MegaBoss/body";
    EXPECT_EQ(FighterLook(skin), "ridge.MegaBoss");
    skin.body = "fighter.player.0.body";
    EXPECT_EQ(FighterLook(skin), "");
    skin.body = "";
    EXPECT_EQ(FighterLook(skin), "");
}

class PainterTest : public GameTest {
protected:
    void SetUp() override {
        GameTest::SetUp();
        StartRuntime();
        art::RegisterSprites(runtime->Get<engine::SpriteLibrary>());
        runtime->CreateEntity("camera")->AddComponent<engine::Camera>()->orthographicSize = 9.6f;
    }
};

// What the fighter's animation triggers and walk flag show, on scaled time.
TEST_F(PainterTest, TriggersAndTheWalkFlagChooseThePoseAndStrikesEndByThemselves) {
    auto* f = runtime->CreateEntity("fighter")->AddComponent<FighterPainter>();
    f->look = "valley.Shooter";
    f->SetWalking(true);
    EXPECT_EQ(f->pose, FighterPose::Walk);
    for (const char* shot : {"Attack", "Arrow", "Throw", "Fire"}) {
        f->Trigger("Exit");
        f->Trigger(shot);
        EXPECT_EQ(f->pose, FighterPose::Attack) << shot;
        EXPECT_EQ(f->poseTime, 0.0f);
    }
    f->Trigger("Hit");
    EXPECT_EQ(f->pose, FighterPose::Attack) << "a flinch does not cut a strike short";
    // The strike shows 0.45 s, then the fighter walks on: 27 frames of 1/60 s are 0.45 s, 28 are past it.
    runtime->RunFrames(28);
    EXPECT_EQ(f->pose, FighterPose::Walk);
    f->SetWalking(false);
    EXPECT_EQ(f->pose, FighterPose::Idle);
    f->Trigger("Hit");
    f->Flash();
    EXPECT_EQ(f->pose, FighterPose::Hit);
    runtime->RunFrames(2);  // 1/30 s of the 0.06 s flash
    EXPECT_NEAR(f->hitFlash, 1.0f - (2.0f / 60.0f) / 0.06f, 1e-4f);
    runtime->RunFrames(2);
    EXPECT_EQ(f->hitFlash, 0.0f);
    runtime->RunFrames(10);  // the flinch's 0.2 s are over
    EXPECT_EQ(f->pose, FighterPose::Idle);

    f->Trigger("Death");
    runtime->RunFrames(120);
    EXPECT_EQ(f->pose, FighterPose::Death) << "a fallen fighter stays down";
    EXPECT_EQ(FighterPainter::FrameFor(f->pose, f->poseTime), 2);
    f->Trigger("Attack");
    f->Trigger("Hit");
    EXPECT_EQ(f->pose, FighterPose::Death);
    f->Trigger("Exit");
    EXPECT_EQ(f->pose, FighterPose::Idle) << "revived";

    // Paused, nothing moves on.
    f->Trigger("Attack");
    runtime->SetTimeScale(0.0f);
    runtime->RunFrames(60);
    EXPECT_EQ(f->pose, FighterPose::Attack);
    EXPECT_EQ(f->poseTime, 0.0f);
}

TEST_F(PainterTest, TheTrailKeepsItsLastPositionsInAFixedRingAndForgetsThemOnReuse) {
    auto* shot = runtime->CreateEntity("shot")->AddComponent<ProjectilePainter>();
    shot->sprite = "bullet.Rocket";
    shot->trail = TrailKind::Smoke;
    shot->trailLength = 40;  // more than the ring holds
    for (int i = 0; i < 30; ++i) {
        shot->GetEntity().SetPosition({0.1f * i, 0.0f, 0.0f});
        runtime->Tick();
    }
    EXPECT_EQ(shot->TrailCount(), ProjectilePainter::kMaxTrail);
    shot->ClearTrail();
    EXPECT_EQ(shot->TrailCount(), 0);
    shot->trailLength = 5;
    runtime->RunFrames(8);
    EXPECT_EQ(shot->TrailCount(), 5);
    shot->trail = TrailKind::None;
    runtime->Tick();
    EXPECT_EQ(shot->TrailCount(), 0) << "no trail kept for a shot without one";
}

TEST_F(PainterTest, AnEffectRunsOnScaledTimeThroughItsFramesAndEnds) {
    auto* boom = runtime->CreateEntity("boom")->AddComponent<EffectPainter>();
    boom->Play(EffectKind::Explosion, 1.2f, 0.6f);
    EXPECT_EQ(boom->Frame(), 0);
    runtime->RunFrames(19);  // 0.317 s of the 0.6: 0.317 / 0.6 x 6 frames = 3.2, frame 3
    EXPECT_EQ(boom->Frame(), 3);
    runtime->SetTimeScale(0.0f);
    runtime->RunFrames(60);
    EXPECT_TRUE(boom->playing) << "a paused battle holds its effects";
    runtime->SetTimeScale(2.0f);
    runtime->RunFrames(10);  // 0.33 s more: past the end
    EXPECT_FALSE(boom->playing);

    // A fire patch flickers through its frames round and round until its time is up.
    boom->Play(EffectKind::Fire, 1.0f, 3.0f);
    boom->autoAdvance = false;
    std::set<int> seen;
    for (int i = 0; i < 12; ++i) {
        boom->time = 0.05f + 0.09f * i;
        seen.insert(boom->Frame());
    }
    EXPECT_EQ(seen.size(), static_cast<std::size_t>(art::kEffectFrames[1]));
}

}  // namespace
}  // namespace game
