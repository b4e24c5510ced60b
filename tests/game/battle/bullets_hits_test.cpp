// What a shot does when it touches something: each hit effect's damage and after-effect, the
// explosions with their 32-entry limit, the bounces and their damage, and the reset in the pool.
#include "game/battle/fire_area.h"
#include "game/core/init.h"
#include "tests/game/battle/shot_rig.h"
#include "tests/game/battle_rig.h"

#include <cmath>

namespace game {
namespace {

using testing::BattleTest;
using testing::Dummy;
using testing::ShotTest;
using testing::TestFighter;

int HitCount(const Dummy* d) {
    return static_cast<int>(d->hits.size());
}

TEST_F(ShotTest, APierceShotDamagesAsManyAsItsStatAndEndsOnTheLast) {
    struct Case {
        float extra;
        int hits;  // of the four in its way
    };
    // ExtraStat 0 counts as 1: one enemy. 3: three, and the shot ends inside the third.
    const Case cases[] = {{0.0f, 1}, {3.0f, 3}};
    for (const Case& c : cases) {
        std::vector<Dummy*> line;
        for (int i = 0; i < 4; ++i)
            line.push_back(Enemy({2.0f + 2.0f * static_cast<float>(i), 10.0f * c.extra}));
        TrajectoryBullet2D* shot = Shot({0.0f, 10.0f * c.extra}, true);
        Fire(shot, line.back(), 50.0f, BulletEffectType::Pierce, c.extra);
        ASSERT_TRUE(UntilEnded(shot, 60)) << c.extra;
        for (int i = 0; i < 4; ++i)
            EXPECT_EQ(HitCount(line[static_cast<std::size_t>(i)]), i < c.hits ? 1 : 0);
        // It ended where it met the last one: short of the next one's edge (1.5 further on).
        EXPECT_LT(At(shot).x, 2.0f * static_cast<float>(c.hits) + 0.5f) << c.extra;
        EXPECT_FLOAT_EQ(line[0]->hits[0].damage, 50.0f);
        EXPECT_EQ(line[0]->hits[0].attacker, shooter);
        EXPECT_EQ(line[0]->hits[0].weapon, WeaponType::Bullet);
    }
}

// A plain (non-trajectory) shot set moving by hand: the base bounce rule.
BulletBaseClass* PlainShot(engine::Runtime& runtime, glm::vec2 at) {
    engine::Entity* e = runtime.CreateEntity("PlainShot");
    e->SetLayer(battle_layers::kPlayerProjectile);
    e->SetPosition({at.x, at.y, 0.0f});
    e->AddComponent<engine::RigidBody2D>(engine::BodyType::Kinematic);
    e->AddComponent<engine::Collider>(engine::ColliderDef::Circle(0.15f).Trigger());
    return e->AddComponent<BulletBaseClass>();
}

TEST_F(ShotTest, ABaseRicochetBouncesByItsStatRoundedAndLosesFourTenthsAPerBounce) {
    struct Case {
        float extra;
        int seen;                    // enemies in the shooter's sight, of the column of four
        std::vector<float> damages;  // per enemy, up the column
    };
    // Bounces: 2.5 rounds to 2 (halves to even), 7 is capped at 3. Each bounce x 0.6:
    // 100, 60, 36, 21.6. With nobody else in sight there is nowhere to bounce: one hit.
    const Case cases[] = {
        {2.5f, 4, {100.0f, 60.0f, 36.0f}},
        {7.0f, 4, {100.0f, 60.0f, 36.0f, 21.6f}},
        {3.0f, 1, {100.0f}},
    };
    float column = 0.0f;
    for (const Case& c : cases) {
        column += 20.0f;
        shooter->opponentsInSight.clear();
        std::vector<Dummy*> enemies;
        // A column above the first, three apart: from each, the next one up is the nearest left.
        for (int i = 0; i < 4; ++i)
            enemies.push_back(Enemy({column + 2.0f, 3.0f * static_cast<float>(i)}, 0.5f, i < c.seen));
        BulletBaseClass* shot = PlainShot(*runtime, {column, 0.0f});
        shot->InitThis(enemies[0], gun, shooter, 100.0f, 2.0f, false, WeaponType::NinjaStar, c.extra, 0.0f,
                       BulletEffectType::Ricochet, false);
        shot->rb->SetVelocity({BulletBaseClass::kRicochetSpeed, 0.0f});
        ASSERT_TRUE(UntilEnded(shot, 120)) << c.extra;
        for (std::size_t i = 0; i < 4; ++i) {
            if (i < c.damages.size()) {
                ASSERT_EQ(HitCount(enemies[i]), 1) << c.extra << " enemy " << i;
                EXPECT_FLOAT_EQ(enemies[i]->hits[0].damage, c.damages[i]) << c.extra << " enemy " << i;
            } else {
                EXPECT_EQ(HitCount(enemies[i]), 0) << c.extra << " enemy " << i;
            }
        }
        EXPECT_FALSE(shot->GetEntity().ActiveSelf());
    }
}

TEST_F(ShotTest, ATrajectoryRicochetBouncesThreeTimesNeverBackAndDoesSoAgainAfterThePool) {
    // The pool is emptied first, so that the one shot of this test is the one handed out again.
    std::vector<BulletBaseClass*> held;
    while (pools->BulletPool->IdleCount() > 0)
        held.push_back(pools->BulletPool->Get(std::nullopt, std::nullopt, nullptr, false));
    std::vector<Dummy*> column;
    for (int i = 0; i < 4; ++i) column.push_back(Enemy({2.0f, 3.0f * static_cast<float>(i)}));
    TrajectoryBullet2D* shot = nullptr;
    for (int flight = 0; flight < 2; ++flight) {
        for (Dummy* d : column) d->hits.clear();
        TrajectoryBullet2D* fetched = Shot({0.0f, 0.0f}, true);
        if (flight == 0) shot = fetched;
        ASSERT_EQ(fetched, shot) << "the same shot, handed out again";
        // ExtraStat plays no part in the trajectory rule: three bounces, 100, 60, 36, 21.6.
        Fire(shot, column[0], 100.0f, BulletEffectType::Ricochet, 0.0f, WeaponType::NinjaStar);
        ASSERT_TRUE(UntilEnded(shot, 120)) << "flight " << flight;
        const float want[] = {100.0f, 60.0f, 36.0f, 21.6f};
        for (std::size_t i = 0; i < 4; ++i) {
            ASSERT_EQ(HitCount(column[i]), 1) << "flight " << flight << " enemy " << i;
            EXPECT_FLOAT_EQ(column[i]->hits[0].damage, want[i]);
        }
        EXPECT_TRUE(pools->BulletPool->Holds(shot));
        if (flight == 0) {
            EXPECT_TRUE(shot->ignoredColliders.empty()) << "every contact is switched back on";
            EXPECT_TRUE(shot->isTrajectoryBullet) << "the bounce's straight flight is not kept";
            for (Dummy* d : column) {
                EXPECT_FALSE(physics->IsCollisionIgnored(*shot->bulletCollider,
                                                         *d->GetEntity().GetComponent<engine::Collider>()));
            }
        }
    }

    // Two in sight: from the second the only one left is the first, whose contact is off; the shot
    // ends there instead of flying through it.
    shooter->opponentsInSight.clear();
    Dummy* a = Enemy({30.0f, 0.0f});
    Dummy* b = Enemy({30.0f, 3.0f});
    TrajectoryBullet2D* pair = Shot({28.0f, 0.0f}, true);
    Fire(pair, a, 100.0f, BulletEffectType::Ricochet, 0.0f, WeaponType::NinjaStar);
    ASSERT_TRUE(UntilEnded(pair, 60));
    EXPECT_EQ(HitCount(a), 1);
    ASSERT_EQ(HitCount(b), 1);
    EXPECT_NEAR(At(pair).y, 3.0f, 0.7f) << "it ended at the second, not on the way back";
}

TEST_F(ShotTest, ABlastHitsTheTouchedOneTwiceItsNeighboursOnceAndNeverTheShooter) {
    // The shooter stands at the origin, 2 from the blast; the radius is 3.
    Dummy* touched = Enemy({2.5f, 0.0f});
    Dummy* above = Enemy({2.5f, 1.2f});
    Dummy* below = Enemy({2.5f, -1.2f});
    Dummy* far = Enemy({2.5f, 6.0f});
    TrajectoryBullet2D* shot = Shot({0.0f, 0.0f}, true);
    shot->isExplosiveBullet = true;  // a blast weapon's shot: it does not burst again as it ends
    Fire(shot, touched, 40.0f, BulletEffectType::Burst, 3.0f, WeaponType::TNT);
    ASSERT_TRUE(UntilEnded(shot, 30));
    EXPECT_EQ(HitCount(touched), 2);
    EXPECT_EQ(HitCount(above), 1);
    EXPECT_EQ(HitCount(below), 1);
    EXPECT_EQ(HitCount(far), 0);
    EXPECT_TRUE(shooter->hits.empty()) << "the thrower is never caught in its own blast";
    EXPECT_FLOAT_EQ(above->Total(), 40.0f);
    EXPECT_EQ(above->hits[0].weapon, WeaponType::TNT);
    EXPECT_EQ(audio->lastPlayed, SoundType::HutDestruction);
    EXPECT_EQ(pools->ExplosionParticlePool->IdleCount(), 4u) << "one blast is showing";
    Frames(121);  // its two seconds
    EXPECT_EQ(pools->ExplosionParticlePool->IdleCount(), 5u);
}

TEST_F(ShotTest, ABlastTakesAtMostThirtyTwoOfTheFortyInItsReach) {
    shooter->GetEntity().SetPosition({-40.0f, 0.0f, 0.0f});  // out of reach: it would take a place
    std::vector<Dummy*> crowd;
    for (int i = 0; i < 40; ++i) {
        crowd.push_back(
            Enemy({4.0f + 0.3f * static_cast<float>(i % 8), -0.6f + 0.3f * static_cast<float>(i / 8)}, 0.1f));
    }
    TrajectoryBullet2D* shot = Shot({0.0f, 0.0f}, true);
    Fire(shot, crowd[16], 10.0f, BulletEffectType::Burst, 10.0f, WeaponType::Rocket);
    ASSERT_TRUE(UntilEnded(shot, 30));
    int hits = 0;
    int damaged = 0;
    for (Dummy* d : crowd) {
        hits += HitCount(d);
        damaged += d->hits.empty() ? 0 : 1;
    }
    // The touched one's own hit, then 32 places for the 40 in reach.
    EXPECT_EQ(hits, 1 + 32);
    EXPECT_GE(damaged, 32);
    EXPECT_LE(damaged, 33);
}

TEST_F(ShotTest, AFireBombHurtsNothingAtOnceThenBurnsItsDamageEachSecondForThreeSeconds) {
    Dummy* touched = Enemy({2.5f, 0.0f});
    Dummy* beside = Enemy({2.5f, 1.2f});
    TestFighter* player = shooter;  // standing 2 from the fire, and in it once it spreads to 2.2
    TrajectoryBullet2D* shot = Shot({0.0f, 0.0f}, true);
    Fire(shot, touched, 10.0f, BulletEffectType::Burst, 2.2f, WeaponType::Moltovo);
    ASSERT_TRUE(UntilEnded(shot, 30));
    EXPECT_EQ(HitCount(touched), 1) << "only the touch itself";
    EXPECT_EQ(HitCount(beside), 0) << "the bottle's burst does no damage";
    ASSERT_EQ(pools->FireEffectPool->IdleCount(), 4u);
    // 3 s: 180 steps of 1/60 s at 10 a second, 30 in all.
    Frames(180);
    EXPECT_NEAR(beside->Total(), 30.0f, 1e-3f);
    EXPECT_NEAR(touched->Total(), 10.0f + 30.0f, 1e-3f);
    EXPECT_FALSE(beside->hits.back().critical);
    EXPECT_FALSE(beside->hits.back().weapon.has_value()) << "fire damage carries no weapon";
    EXPECT_EQ(beside->hits.back().attacker, player);
    EXPECT_TRUE(player->hits.empty()) << "the player's own fire spares the player";
    EXPECT_EQ(pools->FireEffectPool->IdleCount(), 5u) << "the fire is out";
    Frames(60);
    EXPECT_NEAR(beside->Total(), 30.0f, 1e-3f);
}

TEST_F(ShotTest, LightningStrikesEveryoneInSightTwiceAndWithoutAShooterNothing) {
    Dummy* touched = Enemy({2.5f, 0.0f});
    Dummy* up = Enemy({6.0f, 4.0f});
    Dummy* down = Enemy({6.0f, -4.0f});
    Dummy* unseen = Enemy({8.0f, 8.0f}, 0.5f, false);
    TrajectoryBullet2D* shot = Shot({0.0f, 0.0f}, true);
    Fire(shot, touched, 25.0f, BulletEffectType::Lightning, 0.0f, WeaponType::Nuke);
    ASSERT_TRUE(UntilEnded(shot, 30));
    for (Dummy* d : {touched, up, down}) EXPECT_FLOAT_EQ(d->Total(), 50.0f);
    EXPECT_EQ(HitCount(unseen), 0);

    // Nobody fired it: no strike, and it flies on.
    TrajectoryBullet2D* stray = Shot({0.0f, 0.0f}, true);
    stray->InitThis(touched, nullptr, nullptr, 25.0f, 2.0f, false, WeaponType::Nuke, 0.0f, 0.0f,
                    BulletEffectType::Lightning, false);
    Frames(10);
    EXPECT_FLOAT_EQ(touched->Total(), 50.0f);
    EXPECT_FALSE(stray->isKilled);
}

TEST_F(ShotTest, WhatAContactLeavesOfTheShot) {
    struct Case {
        BulletEffectType effect;
        bool ends;
    };
    // Trajectory column: a plain, freezing or poisoning hit ends the shot; a boomerang or a pierce
    // with hits to spare flies on with that contact off.
    const Case cases[] = {{BulletEffectType::None, true},
                          {BulletEffectType::Freeze, true},
                          {BulletEffectType::Poison, true},
                          {BulletEffectType::Pierce, false},
                          {BulletEffectType::Boomerang, false}};
    float row = 0.0f;
    for (const Case& c : cases) {
        row += 5.0f;
        Dummy* d = Enemy({2.5f, row});
        TrajectoryBullet2D* shot = Shot({0.0f, row}, true);
        Fire(shot, d, 10.0f, c.effect, 3.0f, WeaponType::Bullet, 6.0f);
        if (c.effect == BulletEffectType::Boomerang) {
            shot->Launch(At(d), d, false);  // straight at it rather than along the fighter's facing
        }
        Frames(12);
        EXPECT_EQ(HitCount(d), 1) << kBulletEffectTypeNames.Name(c.effect);
        EXPECT_EQ(shot->isKilled, c.ends) << kBulletEffectTypeNames.Name(c.effect);
        if (!c.ends) {
            EXPECT_TRUE(physics->IsCollisionIgnored(*shot->bulletCollider,
                                                    *d->GetEntity().GetComponent<engine::Collider>()));
        }
    }
}

TEST_F(ShotTest, AFreezingHitBlastsTheFighterItTouchesAndAHeavyOnePushesItAway) {
    TestFighter* zombie = Fighter({2.5f, 0.0f}, CharacterTeam::EnemyTeam);
    engine::Entity* fx = runtime->CreateEntity("Fx", &zombie->GetEntity());
    auto* ux = fx->AddComponent<UXmanager>();
    ux->FreezeBlast = fx->AddComponent<engine::ParticleEffect>();
    zombie->Uxeffects = ux;
    TrajectoryBullet2D* shot = Shot({0.0f, 0.0f}, true);
    shot->InitThis(zombie, gun, shooter, 12.0f, 2.0f, true, WeaponType::IceBall, 3.0f, 1.5f,
                   BulletEffectType::Freeze, false);
    ASSERT_TRUE(UntilEnded(shot, 30));
    ASSERT_EQ(zombie->hits.size(), 1u);
    EXPECT_FLOAT_EQ(zombie->hits[0].damage, 12.0f);
    EXPECT_TRUE(zombie->hits[0].critical);
    EXPECT_TRUE(ux->FreezeBlast->IsPlaying());
    EXPECT_EQ(audio->lastPlayed, SoundType::FreezeBlast);
    // Pushed by the knockback along the line from the shot to the fighter: to the right.
    ASSERT_EQ(zombie->pushes.size(), 1u);
    EXPECT_NEAR(zombie->pushes[0].first.x, 1.0f, 1e-4f);
    EXPECT_NEAR(zombie->pushes[0].first.y, 0.0f, 1e-4f);
    EXPECT_FLOAT_EQ(zombie->pushes[0].second, 1.5f);
    if (StatusEffectsBuilt()) {
        EXPECT_TRUE(zombie->isFrozen);
    }
}

TEST_F(ShotTest, AnAreaFreezeReachesEveryFighterInSight) {
    if (!StatusEffectsBuilt()) GTEST_SKIP() << "the fighters' freeze is not built here";
    TestFighter* a = Fighter({2.5f, 0.0f}, CharacterTeam::EnemyTeam);
    TestFighter* b = Fighter({8.0f, 5.0f}, CharacterTeam::EnemyTeam);
    shooter->opponentsInSight = {a, b};
    TrajectoryBullet2D* shot = Shot({0.0f, 0.0f}, true);
    Fire(shot, a, 5.0f, BulletEffectType::FreezeBurst, 2.0f, WeaponType::Potion);
    ASSERT_TRUE(UntilEnded(shot, 30));
    EXPECT_TRUE(a->isFrozen);
    EXPECT_TRUE(b->isFrozen);
    EXPECT_EQ(a->hits.size(), 1u);
    EXPECT_TRUE(b->hits.empty());
}

TEST_F(ShotTest, AReturnedShotCarriesNothingOfItsFlight) {
    Dummy* a = Enemy({2.5f, 0.0f});
    Dummy* b = Enemy({5.0f, 0.0f});
    TrajectoryBullet2D* shot = Shot({0.0f, 0.0f}, true);
    shot->InitThis(b, gun, shooter, 10.0f, 2.0f, true, WeaponType::Harpoon, 5.0f, 0.0f,
                   BulletEffectType::Pierce, true);
    EXPECT_TRUE(shot->IsCallPending(BulletBaseClass::kSafetyCall)) << "the ten-second safety timer";
    Frames(18);  // through both: b's far edge is 5.5 away, 0.28 s at 20
    ASSERT_EQ(HitCount(a), 1);
    ASSERT_EQ(HitCount(b), 1);
    EXPECT_EQ(shot->ignoredColliders.size(), 2u);
    EXPECT_NE(shot->bulletVisual->LocalRotation(), 0.0f) << "the picture spins";
    pools->ReturnWeaponBullet(WeaponType::Harpoon, shot);
    EXPECT_TRUE(shot->ignoredColliders.empty());
    for (Dummy* d : {a, b}) {
        EXPECT_FALSE(physics->IsCollisionIgnored(*shot->bulletCollider,
                                                 *d->GetEntity().GetComponent<engine::Collider>()));
    }
    EXPECT_EQ(shot->effectType, BulletEffectType::None);
    EXPECT_FLOAT_EQ(shot->ExtraStat, 0.0f);
    EXPECT_FALSE(shot->critical);
    EXPECT_FALSE(shot->rotateSprite);
    EXPECT_FALSE(shot->target);
    EXPECT_FLOAT_EQ(shot->GetEntity().Rotation(), 0.0f);
    EXPECT_FLOAT_EQ(shot->bulletVisual->LocalRotation(), 0.0f);
    EXPECT_FALSE(shot->IsCallPending(BulletBaseClass::kSafetyCall));
    EXPECT_TRUE(shot->isTrajectoryBullet);
}

TEST_F(BattleTest, TheBulletPoolArmsTheShotsOfBlastWeaponsOnly) {
    EnterBattle();
    PoolManager* pools = PoolManager::Instance();
    ASSERT_NE(pools, nullptr);
    const WeaponsDataAll* catalogue = Init::instance()->weaponsDataAll;
    // Every weapon in turn, from the same few pooled objects: the flag is the weapon's, each fetch.
    for (const std::optional<WeaponData>& record : catalogue->weapons) {
        if (!record) continue;
        auto* shot = dynamic_cast<TrajectoryBullet2D*>(
            pools->GetWeaponBullet(record->weaponType, glm::vec3(0.0f), std::nullopt, nullptr, true));
        ASSERT_NE(shot, nullptr);
        EXPECT_EQ(shot->isExplosiveBullet, record->bulletEffectType == BulletEffectType::Burst)
            << kWeaponTypeNames.Name(record->weaponType);
        pools->ReturnWeaponBullet(record->weaponType, shot);
    }
}

TEST_F(ShotTest, AnExplosiveShotBlowsUpWhereItLandsAndAPlainOneDoesNot) {
    // Both land short of a zombie that stands within the blast's radius of 1 of the landing point.
    Dummy* near = Enemy({5.6f, 0.0f}, 0.2f);
    Dummy* aim = Mark({5.0f, 0.0f});
    for (bool explosive : {true, false}) {
        TrajectoryBullet2D* shot = Shot({0.0f, 0.0f}, false);
        shot->isExplosiveBullet = explosive;
        shot->minArcHeight = shot->maxArcHeight = 0.0f;  // along the ground: it meets nothing on the way
        const int before = missions->Progress(MissionTypesEnum::HitEnemiesWithRockets);
        near->hits.clear();
        Fire(shot, aim, 30.0f, BulletEffectType::None, 0.0f, WeaponType::Rocket);
        ASSERT_TRUE(UntilEnded(shot, 40));
        EXPECT_NEAR(At(shot).x, 5.0f, 1e-3f) << "it ends on the landing point";
        ASSERT_EQ(HitCount(near), explosive ? 1 : 0) << explosive;
        if (!explosive) continue;
        EXPECT_FLOAT_EQ(near->hits[0].damage, 30.0f);
        EXPECT_FALSE(near->hits[0].critical);
        EXPECT_FALSE(near->hits[0].weapon.has_value());
        EXPECT_EQ(missions->Progress(MissionTypesEnum::HitEnemiesWithRockets), before + 1)
            << "a rocket's hit counts";
    }
}

}  // namespace
}  // namespace game
