// The gun: a player shot's damage, target choice per rule, aim at where a walking target will be, what a
// shot is launched with, tokens of gears no longer on the board, the enemy shooters' plain attack and
// the volley that spares overkill.
#include "engine/anim/animator.h"
#include "engine/physics/rigid_body_2d.h"
#include "tests/game/battle/fighter_rig.h"

#include <glm/geometric.hpp>

#include <cmath>
#include <set>

namespace game {
namespace {

using testing::FakeHut;
using testing::FighterTest;
using testing::ShotRecord;

// ------------------------------------------------------------------------------------------ damage

struct ShotCase {
    float d, a, s;
    int n;
    float normal, critical;
};

class PlayerShotDamage : public ::testing::TestWithParam<ShotCase> {};

// D x (1 + A/100)^2 x (1 + S/100) x n; a critical shot twice that.
//  26, 10, 0, 1: 26 + 2.6 = 28.6; 28.6 + 2.86 = 31.46; critical 62.92.
//  10, 0, 50, 2: 10 x 1.5 x 2 = 30; critical 60.
//  20, 50, 0, 3: 20 x 1.5 = 30; 30 x 1.5 = 45; x 3 = 135; critical 270.
INSTANTIATE_TEST_SUITE_P(Cases, PlayerShotDamage,
                         ::testing::Values(ShotCase{26, 10, 0, 1, 31.46f, 62.92f},
                                           ShotCase{10, 0, 50, 2, 30.0f, 60.0f},
                                           ShotCase{20, 50, 0, 3, 135.0f, 270.0f}));

TEST_P(PlayerShotDamage, TheAttackCountsTwiceAsAPercentage) {
    const ShotCase c = GetParam();
    const float b = GunsHandler::PlayerShotDamage(c.d, c.a, c.s, c.n);
    EXPECT_NEAR(b, c.normal, 1e-4f);
    EXPECT_NEAR(2.0f * b, c.critical, 1e-4f);
}

// ------------------------------------------------------------------------------------------ targets

class Targeting : public FighterTest {
protected:
    void SetUp() override {
        FighterTest::SetUp();
        player = MakePlayer({0, 0, 0}, false);
        gun = player->gunHandler.Get();
    }
    UnifiedCharacterHandler* Zombie(glm::vec3 at, float health) {
        UnifiedCharacterHandler* z = Spawn(CharacterType::Melee, at);
        z->buffsAndParams.Health = health;
        player->OpponentEnteredInSight(z);
        return z;
    }
    FakeHut* Hut(glm::vec3 at) {
        FakeHut* hut = MakeHut(at);
        player->OpponentEnteredInSight(hut);
        return hut;
    }

    UnifiedCharacterHandler* player = nullptr;
    GunsHandler* gun = nullptr;
};

TEST_F(Targeting, MostHpTakesTheHealthiestZombieAndAHutOnlyWhenNothingElseIsSeen) {
    Gear* spear = GearOnBoard(WeaponType::Spear);
    EXPECT_EQ(gun->SelectTarget(spear), nullptr) << "nothing in sight";
    FakeHut* hut = Hut({3, 0, 0});
    EXPECT_EQ(gun->SelectTarget(spear), hut) << "only a hut in sight";
    Zombie({8, 0, 0}, 50.0f);
    UnifiedCharacterHandler* strong = Zombie({9, 0, 0}, 80.0f);
    EXPECT_EQ(gun->SelectTarget(spear), strong);
    UnifiedCharacterHandler* tie = Zombie({10, 0, 0}, 80.0f);
    EXPECT_NE(gun->SelectTarget(spear), tie) << "the first of equals wins";
}

TEST_F(Targeting, RandomNeverPicksAHutWhileAZombieIsSeen) {
    Gear* bow = GearOnBoard(WeaponType::Arrow);
    Hut({2, 0, 0});
    UnifiedCharacterHandler* a = Zombie({8, 0, 0}, 50.0f);
    UnifiedCharacterHandler* b = Zombie({9, 0, 0}, 50.0f);
    std::set<IDamagable*> picked;
    for (int i = 0; i < 200; ++i) picked.insert(gun->SelectTarget(bow));
    EXPECT_EQ(picked, (std::set<IDamagable*>{a, b}));
}

TEST_F(Targeting, CloseRangeTakesTheNearestZombieAndOtherRulesTakeTheCandidatesInTurn) {
    Gear* gunGear = GearOnBoard(WeaponType::Bullet);
    Gear* kunai = GearOnBoard(WeaponType::Kunai);
    Hut({1, 0, 0});
    UnifiedCharacterHandler* far = Zombie({9, 0, 0}, 50.0f);
    UnifiedCharacterHandler* near = Zombie({6, 0, 0}, 50.0f);
    EXPECT_EQ(gun->SelectTarget(gunGear), near);
    gun->bulletTargetIndex = 1;
    EXPECT_EQ(gun->SelectTarget(kunai), near) << "candidates in sight order: far, near";
    EXPECT_EQ(gun->bulletTargetIndex, 1) << "choosing does not move the index on";
    gun->bulletTargetIndex = 5;
    EXPECT_EQ(gun->SelectTarget(kunai), far) << "past the end starts again at the first";
}

// ------------------------------------------------------------------------------------------ aim

TEST_F(Targeting, TheAimLeadsAWalkingTargetByItsFlightTime) {
    UnifiedCharacterHandler* walker = Spawn(CharacterType::Melee, {8, 0, 0});
    Frames(3);
    // Walking left at 2 a second, as its body reports.
    ASSERT_NEAR(walker->rb->Velocity().x, -2.0f, 1e-3f);
    const glm::vec3 p = walker->GetEntity().Position();
    const glm::vec3 spawn = p + glm::vec3(0.0f, -6.0f, 0.0f) - glm::vec3(8.0f, 0.0f, 0.0f);
    // From 10 away at speed 5 the flight lasts 2 s: the aim is 4 units left of the target, (4, 6)
    // from the muzzle, whose unit vector is (0.5547, 0.83205).
    const glm::vec3 dir = GunsHandler::PredictiveDirection(walker, spawn, 5.0f);
    EXPECT_NEAR(dir.x, 4.0f / std::sqrt(52.0f), 1e-3f);
    EXPECT_NEAR(dir.y, 6.0f / std::sqrt(52.0f), 1e-3f);
    // Without a speed it aims where the target stands: (8, 6) from the muzzle.
    const glm::vec3 still = GunsHandler::PredictiveDirection(walker, spawn, 0.0f);
    EXPECT_NEAR(still.x, 0.8f, 1e-4f);
    EXPECT_NEAR(still.y, 0.6f, 1e-4f);
    EXPECT_EQ(GunsHandler::PredictiveDirection(walker, p, 0.0f), glm::vec3(0.0f))
        << "from the target's own place the aim has no direction";
}

// ------------------------------------------------------------------------------------------ player shots

TEST_F(Targeting, ATokenFiresOneShotWithTheGearsDamageSpriteAndEffect) {
    UnifiedCharacterHandler* target = Zombie({8, 0, 0}, 100.0f);
    Gear* gear = GearOnBoard(WeaponType::Bullet, 2);
    gun->FireDynamic(gear, 1);
    ASSERT_EQ(shots.size(), 1u);
    const ShotRecord& s = shots[0];
    // Bullet: D 26, the player's attack 10, no attack skill, one firing: 31.46.
    EXPECT_NEAR(s.damage, 31.46f, 1e-4f);
    EXPECT_NEAR(gun->damage, 31.46f, 1e-4f);
    EXPECT_FALSE(s.critical) << "no critical chance without the powerups";
    EXPECT_EQ(s.target, target);
    EXPECT_EQ(s.shooter, player);
    EXPECT_EQ(s.gun, gun);
    EXPECT_EQ(s.type, WeaponType::Bullet);
    EXPECT_EQ(s.sprite, "Bullet2") << "the bullet picture of the gear's level";
    EXPECT_FLOAT_EQ(s.extra, 3.0f);
    EXPECT_FLOAT_EQ(s.knockback, 0.5f);
    EXPECT_TRUE(s.rotate);
    EXPECT_EQ(s.effect, BulletEffectType::None);
    EXPECT_FLOAT_EQ(s.disableTime, 2.0f);
    EXPECT_EQ(s.layer, battle_layers::kPlayerProjectile);
    EXPECT_TRUE(s.playerBullet);
    const glm::vec3 aim = GunsHandler::PredictiveDirection(target, gun->SpawnPosition(), 0.0f);
    // The target stands still: the shot faces it.
    EXPECT_NEAR(s.rotation, std::atan2(aim.y, aim.x) * 180.0f / 3.14159265f, 0.05f);

    gun->FireDynamic(GearOnBoard(WeaponType::Boomerang), 1);
    ASSERT_EQ(shots.size(), 2u);
    EXPECT_FLOAT_EQ(shots[1].disableTime, 6.0f) << "a boomerang lives long enough to come back";
    EXPECT_EQ(shots[1].effect, BulletEffectType::Boomerang);
}

TEST_F(Targeting, TheAttackSkillAndTheBatchRaiseTheShot) {
    Zombie({8, 0, 0}, 100.0f);
    player->buffsAndParams.AttacksDamage = 0.0f;
    Prefs().SetInt("PREFSATTACK", 50);
    // Arrow: D 10, A 0, S 50, two firings: 10 x 1.5 x 2 = 30.
    gun->PlayerFire(GearOnBoard(WeaponType::Arrow), 2);
    ASSERT_EQ(shots.size(), 1u);
    EXPECT_NEAR(shots[0].damage, 30.0f, 1e-4f);
}

TEST_F(Targeting, ATokenOfAGearNoLongerOnTheBoardFiresNothing) {
    Zombie({8, 0, 0}, 100.0f);
    Gear* sold = GearOnBoard(WeaponType::Bullet);
    sold->GetEntity().SetActive(false);  // back in the gear pool
    gun->FireDynamic(sold, 1);
    Gear* lifted = GearOnBoard(WeaponType::Bullet);
    lifted->attachedHolder->attachedGear.Reset();
    lifted->attachedHolder.Reset();  // taken out of its cell
    gun->FireDynamic(lifted, 1);
    Gear* merged = GearOnBoard(WeaponType::Bullet);
    merged->attachedHolder->attachedGear = GearOnBoard(WeaponType::Bullet);  // its cell holds the merge now
    gun->FireDynamic(merged, 1);
    gun->FireDynamic(nullptr, 1);
    EXPECT_TRUE(shots.empty());
    gun->FireDynamic(GearOnBoard(WeaponType::Bullet), 1);
    EXPECT_EQ(shots.size(), 1u) << "a gear still in its cell fires";
}

TEST_F(Targeting, NobodyInSightMeansTheFiringIsLost) {
    gun->FireDynamic(GearOnBoard(WeaponType::Bullet), 1);
    EXPECT_TRUE(shots.empty());
}

TEST_F(Targeting, AVolleySpreadsItsShotsSoThatNoneIsWastedOnTheDead) {
    Gear* spear = GearOnBoard(WeaponType::Spear);
    spear->Amount = 4;
    // Spear D 10 with the player's attack 10: 10 x 1.1 x 1.1 = 12.1 a shot. Healths 20 and 15:
    // MostHP takes 20 (left 7.9), then 15 (left 2.9), then 7.9 (left -4.2), then 2.9 (left -9.2).
    UnifiedCharacterHandler* a = Zombie({8, 0, 0}, 20.0f);
    UnifiedCharacterHandler* b = Zombie({9, 0, 0}, 15.0f);
    gun->Fire(spear);
    ASSERT_EQ(shots.size(), 4u);
    EXPECT_EQ(shots[0].target, a);
    EXPECT_EQ(shots[1].target, b);
    EXPECT_EQ(shots[2].target, a);
    EXPECT_EQ(shots[3].target, b);
    EXPECT_NEAR(shots[0].damage, 12.1f, 1e-4f);
    shots.clear();
    spear->Amount = 6;  // two more than the two zombies can take: the volley stops
    gun->Fire(spear);
    EXPECT_EQ(shots.size(), 4u);
}

// ------------------------------------------------------------------------------------------ plain attack

TEST_F(FighterTest, AShootersAttackReleasesItsShotThroughTheGun) {
    UnifiedCharacterHandler* player = MakePlayer({0, 0, 0}, false);
    // Shooter: sight 8, reach 6, 6 damage, an attack a second; it stands 5 away.
    UnifiedCharacterHandler* archer = Spawn(CharacterType::Shooter, {5, 0, 0});
    ASSERT_TRUE(RunUntil([&] { return archer->currentState == CharacterState::Attack; }, 10));
    Frames(1);
    EXPECT_EQ(archer->animator->CurrentState(), "Attack") << "the arrow pose";
    EXPECT_TRUE(shots.empty()) << "the shot leaves when the throw lets go";
    GameSeconds(CharacterHandler::kShotReleaseSeconds);
    ASSERT_EQ(shots.size(), 1u);
    const ShotRecord& s = shots[0];
    EXPECT_EQ(s.shooter, archer);
    EXPECT_EQ(s.target, player);
    EXPECT_FLOAT_EQ(s.damage, 6.0f);
    EXPECT_EQ(s.type, WeaponType::Arrow);
    EXPECT_EQ(s.layer, battle_layers::kEnemyProjectile);
    EXPECT_FALSE(s.playerBullet);
    EXPECT_FLOAT_EQ(s.disableTime, 2.0f);
    EXPECT_EQ(s.effect, BulletEffectType::None);
    EXPECT_FLOAT_EQ(player->buffsAndParams.Health, 200.0f) << "the shooter's blow itself deals nothing";
    GameSeconds(1.05f);
    EXPECT_EQ(shots.size(), 2u) << "one shot an attack";
}

// A gun whose every roll is critical.
struct CriticalGun : GunsHandler {
    bool IsCriticalHitBullet() override { return true; }
};

TEST_F(FighterTest, ACriticalPlainShotOfThePlayerDealsItsCriticalDamageOrItsAttackWhenThatIsNone) {
    UnifiedCharacterHandler* player = MakePlayer({0, 0, 0}, false);
    UnifiedCharacterHandler* enemy = Spawn(CharacterType::Melee, {8, 0, 0});
    auto* gun = runtime->CreateEntity("CriticalGun", &player->GetEntity())->AddComponent<CriticalGun>();
    gun->characterHandler = player;
    player->SetCurrentTarget(enemy);
    gun->FireEnemy();
    // The record's critical damage is 40.
    ASSERT_EQ(shots.size(), 1u);
    EXPECT_FLOAT_EQ(shots[0].damage, 40.0f);
    EXPECT_TRUE(shots[0].critical);
    // The powerups set it to 0 at battle start: the attack's 10 stands in.
    player->buffsAndParams.CriticalDamage = 0.0f;
    gun->FireEnemy();
    ASSERT_EQ(shots.size(), 2u);
    EXPECT_FLOAT_EQ(shots[1].damage, 10.0f);
    // An enemy's critical plain shot still deals its attack.
    auto* enemyGun = runtime->CreateEntity("EnemyGun", &enemy->GetEntity())->AddComponent<CriticalGun>();
    enemyGun->characterHandler = enemy;
    enemy->combatType = CombatType::Shooter;
    enemy->SetCurrentTarget(player);
    enemyGun->FireEnemy();
    ASSERT_EQ(shots.size(), 3u);
    EXPECT_FLOAT_EQ(shots[2].damage, 10.0f);
    // A melee fighter's gun fires nothing.
    enemy->combatType = CombatType::Melee;
    enemyGun->FireEnemy();
    EXPECT_EQ(shots.size(), 3u);
}

}  // namespace
}  // namespace game
