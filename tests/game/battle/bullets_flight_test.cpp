// How a thrown shot flies: its lifetime, the height of its arc, the arc itself, a boomerang's way out
// and home, and the aim that leads a walking target.
#include "engine/core/random.h"
#include "tests/game/battle/shot_rig.h"

#include <glm/geometric.hpp>

namespace game {
namespace {

using testing::Dummy;
using testing::ShotTest;
using testing::TestFighter;

TEST_F(ShotTest, AStraightShotThatMissesFliesForTheLongerOfTwoSecondsAndItsTravelPlusAFifth) {
    struct Case {
        float distance;
        int endFrame;  // max(2 s, distance / 20 + 0.2 s), in frames of 1/60 s
    };
    // 8 away: travel 0.4 s, so the gun's 2 s hold: frame 120. 60 away: travel 3 s + 0.2: frame 192.
    const Case cases[] = {{8.0f, 120}, {60.0f, 192}};
    for (const Case& c : cases) {
        TrajectoryBullet2D* shot = Shot({0.0f, 0.0f}, true);
        Fire(shot, Mark({c.distance, 0.0f}), 10.0f, BulletEffectType::None);
        Frames(c.endFrame - 2);
        EXPECT_FALSE(shot->isKilled) << c.distance;
        EXPECT_NEAR(At(shot).x, kSpeed * static_cast<float>(c.endFrame - 2) / 60.0f, 0.05f) << "it flies on";
        Frames(3);
        EXPECT_TRUE(shot->isKilled) << c.distance;
        EXPECT_TRUE(pools->BulletPool->Holds(shot));
    }
}

TEST_F(ShotTest, AnArcIsHigherTheFartherItGoesUpToTheReferenceDistance) {
    struct Case {
        float distance;
        float height;  // min 1 + (max 5 - min 1) x clamp(distance / 10, 0, 1)
    };
    const Case cases[] = {{20.0f, 5.0f}, {10.0f, 5.0f}, {5.0f, 3.0f}, {0.0f, 1.0f}};
    for (const Case& c : cases) {
        TrajectoryBullet2D* shot = Shot({0.0f, 0.0f}, false);
        Fire(shot, Mark({0.0f, c.distance}), 10.0f, BulletEffectType::None);
        EXPECT_FLOAT_EQ(shot->arcHeight, c.height) << c.distance;
    }
    // The pool's spread of 5 is one draw from the combat stream on top of the base height.
    TrajectoryBullet2D* shot = Shot({0.0f, 0.0f}, false);
    shot->arcHeightVariation = 5.0f;
    runtime->SetRng("combat", 99);
    engine::Random copy(99);
    const float spread = copy.Range(-5.0f, 5.0f);
    Fire(shot, Mark({5.0f, 0.0f}), 10.0f, BulletEffectType::None);
    EXPECT_FLOAT_EQ(shot->arcHeight, 3.0f + spread);
}

TEST_F(ShotTest, AnArcOverAStillTargetPeaksHalfWayAndLandsOnItAfterItsTravelTime) {
    // 10 away at 20: 0.5 s, 30 frames. The base height at the reference distance is 5, above the line.
    TrajectoryBullet2D* shot = Shot({0.0f, 0.0f}, false);
    Fire(shot, Mark({10.0f, 0.0f}), 10.0f, BulletEffectType::None);
    EXPECT_FLOAT_EQ(shot->travelTime, 0.5f);
    EXPECT_FLOAT_EQ(shot->disableTimer, 2.0f);
    Frames(15);
    EXPECT_NEAR(At(shot).x, 5.0f, 1e-3f);
    EXPECT_NEAR(At(shot).y, 5.0f, 1e-3f) << "half way: sin(pi / 2) of the height";
    EXPECT_NEAR(shot->GetEntity().Rotation(), 0.0f, 7.0f) << "it faces along its way, level at the top";
    Frames(15);
    EXPECT_NEAR(At(shot).x, 10.0f, 1e-3f);
    EXPECT_NEAR(At(shot).y, 0.0f, 1e-3f);
    Frames(2);
    EXPECT_TRUE(shot->isKilled) << "the arc is over";

    // Thrown to the left the arc still bends upwards.
    TrajectoryBullet2D* left = Shot({0.0f, 0.0f}, false);
    Fire(left, Mark({-10.0f, 0.0f}), 10.0f, BulletEffectType::None);
    Frames(15);
    EXPECT_NEAR(At(left).x, -5.0f, 1e-3f);
    EXPECT_NEAR(At(left).y, 5.0f, 1e-3f);
}

TEST_F(ShotTest, ABoomerangFliesFifteenAlongItsFightersFacingPausesAndComesHomeToStop) {
    struct Case {
        float facing;  // the fighter's horizontal scale
        float farX;
    };
    const Case cases[] = {{1.0f, 15.0f}, {-1.0f, -15.0f}};
    float row = 0.0f;
    for (const Case& c : cases) {
        row += 30.0f;
        shooter->GetEntity().SetPosition({0.0f, row, 0.0f});
        shooter->GetEntity().SetLocalScale(glm::vec3(c.facing, 1.0f, 1.0f));
        TrajectoryBullet2D* shot = Shot({0.0f, row}, false);
        // Aimed at someone above: a boomerang goes along the facing whoever it was aimed at.
        Fire(shot, Mark({0.0f, row + 5.0f}), 10.0f, BulletEffectType::Boomerang, 0.0f, WeaponType::Boomerang,
             6.0f);
        // Out: 15 at 20, 0.75 s, 45 frames. It waits there 0.1 s from the frame it found the arc over
        // (frame 46), so it turns back at frame 52 and is home 0.75 s later, near frame 97.
        Frames(45);
        EXPECT_NEAR(At(shot).x, c.farX, 1e-3f) << c.facing;
        EXPECT_NEAR(At(shot).y, row, 1e-3f);
        Frames(5);
        EXPECT_NEAR(At(shot).x, c.farX, 1e-3f) << "waiting at the far end";
        EXPECT_TRUE(shot->returning);
        Frames(20);
        EXPECT_FALSE(shot->isKilled);
        EXPECT_NEAR(At(shot).y, row, 1e-3f) << "straight back";
        EXPECT_LT(std::abs(At(shot).x), 15.0f - 4.0f) << "on its way home";
        ASSERT_TRUE(UntilEnded(shot, 40));
        EXPECT_LT(runtime->GetTime().frameCount, 1000u);
        EXPECT_FLOAT_EQ(At(shot).x, 0.0f) << "it ends where it was thrown from";
        EXPECT_FLOAT_EQ(At(shot).y, row);
    }
}

TEST_F(ShotTest, AnArcThrownWhereAWalkingTargetWillBeHitsIt) {
    // 10 ahead, walking away at 2 a second. Led by 10 / 20 = 0.5 s: aimed at 11, landing after
    // 11 / 20 = 0.55 s, when the walker is at 11.1: within the two radii (0.5 + 0.15).
    // Thrown at where it stands, the shot lands at 10 after 0.5 s, a whole unit behind it.
    for (bool lead : {true, false}) {
        const float row = lead ? 0.0f : 20.0f;
        Dummy* walker = Enemy({10.0f, row});
        walker->GetEntity().GetComponent<engine::RigidBody2D>()->SetVelocity({2.0f, 0.0f});
        TrajectoryBullet2D* shot = Shot({0.0f, row}, false);
        shot->minArcHeight = shot->maxArcHeight = 1.0f;
        Fire(shot, walker, 10.0f, BulletEffectType::None);
        if (lead) {
            EXPECT_NEAR(shot->targetPos.x, 11.0f, 1e-4f);
            EXPECT_NEAR(shot->travelTime, 0.55f, 1e-5f);
        } else {
            shot->Launch(At(walker), walker, false);
        }
        ASSERT_TRUE(UntilEnded(shot, 60));
        EXPECT_EQ(walker->hits.size(), lead ? 1u : 0u) << (lead ? "led" : "not led");
    }
}

TEST_F(ShotTest, ABouncingShotGlancesOffWallsUntilItsBouncesRunOut) {
    // A shot with a solid body between two walls 3 to either side: off the right one straight back,
    // and with two bounces allowed it ends on the left one.
    auto wall = [&](float x) {
        engine::Entity* w = runtime->CreateEntity("Wall");
        w->SetLayer(battle_layers::kEnemy);
        w->SetPosition({x, 0.0f, 0.0f});
        w->AddComponent<engine::Collider>(engine::ColliderDef::Box({1.0f, 10.0f}));
    };
    wall(3.5f);
    wall(-3.5f);
    engine::Entity* e = runtime->CreateEntity("Bouncer");
    e->SetLayer(battle_layers::kPlayerProjectile);
    engine::BodyDef def;
    def.gravityScale = 0.0f;
    e->AddComponent<engine::RigidBody2D>(def);
    e->AddComponent<engine::Collider>(engine::ColliderDef::Circle(0.15f));
    auto* shot = e->AddComponent<TrajectoryBullet2D>();
    shot->bulletSpeed = kSpeed;
    shot->isTrajectoryBullet = false;
    shot->isRicochet = true;
    shot->maxTrajectoryRicochets = 2;
    shot->ricochetLayers = engine::LayerBit(battle_layers::kEnemy);
    Fire(shot, Mark({10.0f, 0.0f}), 10.0f, BulletEffectType::None);
    // 2.85 to the right wall's face at 20: about 9 frames.
    Frames(12);
    EXPECT_EQ(shot->trajectoryRicochetCount, 1);
    EXPECT_NEAR(shot->rb->Velocity().x, -kSpeed, 1e-3f) << "reflected off the wall at full speed";
    EXPECT_NEAR(shot->GetEntity().Rotation(), 180.0f, 1e-3f);
    ASSERT_TRUE(UntilEnded(shot, 30));
    EXPECT_EQ(shot->trajectoryRicochetCount, 2);
    EXPECT_LT(At(shot).x, -2.0f);
}

}  // namespace
}  // namespace game
