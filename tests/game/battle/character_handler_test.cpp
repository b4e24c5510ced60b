// Fighters: damage through reduction and armour, misses, status effects in game time, the enemy's walk
// and attack, sight order, live stats from the wave and the map, the coins of a kill, the pooled life
// of an enemy, knockback and revive.
#include "engine/anim/animator.h"
#include "game/battle/dummy_health_visualizer.h"

#include <glm/geometric.hpp>
#include "tests/game/battle/fighter_rig.h"

#include <cmath>

namespace game {
namespace {

using testing::FakeHut;
using testing::FighterTest;

// ------------------------------------------------------------------------------------------ damage

struct DamageCase {
    float armour;
    float reduction;
    float hit;
    float armourAfter;
    float healthAfter;
    bool effects;  // the hit reached health: blood plays
};

class DamageTable : public FighterTest, public ::testing::WithParamInterface<DamageCase> {};

// Health 200 before each hit.
//  10 vs 12 armour: 10 <= 12, armour 12 - 10 = 2, health untouched, no effects.
//  15 vs 12: armour gone, 15 - 12 = 3 reaches health: 197.
//  10.5 vs 20: 10.5 rounds to 10 (halves to even): armour 10.
//  11.5 vs 20: 11.5 rounds to 12: armour 8.
//  reduction 30 on 100, no armour: 100 x (1 - 0.3) = 70: health 130.
//  reduction 30 on 100 against armour 50: 70 > 50, armour 0, 70 - 50 = 20: health 180.
//  reduction 30 on 100 against armour 80: 70 <= 80, armour 10, health untouched.
INSTANTIATE_TEST_SUITE_P(
    Cases, DamageTable,
    ::testing::Values(DamageCase{12, 0, 10, 2, 200, false}, DamageCase{12, 0, 15, 0, 197, true},
                      DamageCase{20, 0, 10.5f, 10, 200, false}, DamageCase{20, 0, 11.5f, 8, 200, false},
                      DamageCase{0, 30, 100, 0, 130, true}, DamageCase{50, 30, 100, 0, 180, true},
                      DamageCase{80, 30, 100, 10, 200, false}));

TEST_P(DamageTable, ReductionThenArmourThenHealth) {
    const DamageCase c = GetParam();
    UnifiedCharacterHandler* player = MakePlayer({0, 0, 0}, false);
    engine::ParticleEffect* blood = GiveBlood(player);
    player->buffsAndParams.Armour = c.armour;
    player->buffsAndParams.DamageReductionPercent = c.reduction;
    player->TakeDamage(c.hit, nullptr, false, WeaponType::Arrow);
    EXPECT_FLOAT_EQ(player->buffsAndParams.Armour, c.armourAfter);
    EXPECT_FLOAT_EQ(player->buffsAndParams.Health, c.healthAfter);
    EXPECT_EQ(blood->IsPlaying(), c.effects);
    EXPECT_EQ(player->lastHitWeapon, std::optional<WeaponType>(WeaponType::Arrow));
    EXPECT_TRUE(player->isAlive());
}

TEST_F(FighterTest, AFullMissChanceMissesEveryHitAndNoneMissesNothing) {
    UnifiedCharacterHandler* player = MakePlayer({0, 0, 0}, false);
    player->buffsAndParams.EnemyMissChancePercent = 100.0f;
    for (int i = 0; i < 50; ++i) player->TakeDamage(1.0f, nullptr, false, std::nullopt);
    EXPECT_FLOAT_EQ(player->buffsAndParams.Health, 200.0f);
    player->buffsAndParams.EnemyMissChancePercent = 0.0f;
    for (int i = 0; i < 50; ++i) player->TakeDamage(1.0f, nullptr, false, std::nullopt);
    EXPECT_FLOAT_EQ(player->buffsAndParams.Health, 150.0f);
}

TEST_F(FighterTest, DamageAfterDeathCannotKillTwice) {
    MakePlayer({0, 0, 0}, false);
    UnifiedCharacterHandler* enemy = Spawn(CharacterType::Melee, {30, 0, 0});
    int deaths = 0;
    enemy->OnDied.Subscribe(enemy, [&](IDamagable*) { ++deaths; });
    enemy->TakeDamage(150.0f, nullptr, false, WeaponType::Bullet);
    enemy->TakeDamage(150.0f, nullptr, false, WeaponType::Bullet);
    EXPECT_EQ(deaths, 1);
    EXPECT_FALSE(enemy->isAlive());
    // One kill paid: Melee's factor 1 at buffs of 100.
    EXPECT_FLOAT_EQ(coins->coins, 1.0f);
    EXPECT_EQ(missions->Progress(MissionTypesEnum::KillZombies), 1);
    EXPECT_EQ(missions->Progress(MissionTypesEnum::KillEnemiesWithWeapon), 1);
}

// ------------------------------------------------------------------------------------------ status effects

TEST_F(FighterTest, ASecondFreezeNeitherRestartsNorExtendsTheFirst) {
    UnifiedCharacterHandler* enemy = Spawn(CharacterType::Melee, {30, 0, 0});
    Frames(1);
    enemy->FreezeForSeconds(1.0f);
    const glm::vec3 frozenAt = enemy->GetEntity().Position();
    GameSeconds(0.5f);
    enemy->FreezeForSeconds(1.0f);
    GameSeconds(0.4f);
    EXPECT_TRUE(enemy->isFrozen);
    EXPECT_EQ(enemy->GetEntity().Position(), frozenAt) << "a frozen enemy holds its place";
    EXPECT_TRUE(enemy->iceSprite->ActiveSelf());
    // The first freeze ends 1 s after it began, although the second asked for 1 s at 0.5 s.
    GameSeconds(0.15f);
    EXPECT_FALSE(enemy->isFrozen);
    EXPECT_FALSE(enemy->iceSprite->ActiveSelf());
    Frames(2);
    EXPECT_LT(enemy->GetEntity().Position().x, frozenAt.x) << "thawed, it walks on";
}

struct OverTimeCase {
    bool poison;
    float timeScale;
};

class DamageOverTime : public FighterTest, public ::testing::WithParamInterface<OverTimeCase> {};

INSTANTIATE_TEST_SUITE_P(Cases, DamageOverTime,
                         ::testing::Values(OverTimeCase{true, 1.0f}, OverTimeCase{true, 2.0f},
                                           OverTimeCase{false, 1.0f}, OverTimeCase{false, 2.0f}));

// 10 damage a second for 2 s of game time is 20 damage whatever the speed: 120 frames of 1/60 s at
// speed 1, 60 frames of 1/30 s at speed 2. A second dose while the first runs changes nothing.
TEST_P(DamageOverTime, TicksInGameTimeToTheSameTotalAtAnySpeed) {
    const OverTimeCase c = GetParam();
    UnifiedCharacterHandler* enemy = Spawn(CharacterType::Melee, {30, 0, 0});
    runtime->SetTimeScale(c.timeScale);
    Frames(1);
    auto dose = [&] {
        if (c.poison) {
            enemy->PoisonForSeconds(2.0f, 10.0f);
        } else {
            enemy->BurnForSeconds(2.0f, 10.0f);
        }
    };
    dose();
    GameSeconds(1.0f);
    // Half-way: 10 damage, give or take a frame's tick.
    EXPECT_NEAR(enemy->buffsAndParams.Health, 90.0f, 2.0f * 10.0f * c.timeScale / 60.0f);
    dose();
    GameSeconds(2.0f);
    EXPECT_NEAR(enemy->buffsAndParams.Health, 80.0f, 1e-3f);
    EXPECT_FALSE(c.poison ? enemy->isPoisoned : enemy->isBurning);
}

TEST_F(FighterTest, StatusEffectsStandStillAtTimeScaleZero) {
    UnifiedCharacterHandler* enemy = Spawn(CharacterType::Melee, {30, 0, 0});
    runtime->SetTimeScale(0.0f);
    Frames(1);
    enemy->PoisonForSeconds(1.0f, 50.0f);
    enemy->FreezeForSeconds(0.5f);
    const glm::vec3 at = enemy->GetEntity().Position();
    Frames(120);
    EXPECT_FLOAT_EQ(enemy->buffsAndParams.Health, 100.0f);
    EXPECT_TRUE(enemy->isFrozen);
    EXPECT_EQ(enemy->GetEntity().Position(), at);
}

// ------------------------------------------------------------------------------------------ the enemy's walk

// Melee: walk 2 a second, sight 4, reach 1.5, 10 damage a second. Bodies are circles of 0.5.
TEST_F(FighterTest, AnEnemyWalksLeftUntilItSeesThePlayerThenWalksToItAndAttacksFromItsReach) {
    UnifiedCharacterHandler* player = MakePlayer({0, 0, 0}, false);
    UnifiedCharacterHandler* enemy = Spawn(CharacterType::Melee, {12, 3, 0});
    Frames(2);
    const glm::vec3 start = enemy->GetEntity().Position();
    Frames(60);
    // Nobody in sight (the player is 12 away): one second left at walking speed, no target.
    const glm::vec3 after = enemy->GetEntity().Position();
    EXPECT_NEAR(after.x, start.x - 2.0f, 1e-3f);
    EXPECT_NEAR(after.y, start.y, 1e-4f);
    EXPECT_EQ(enemy->currentState, CharacterState::Move);
    EXPECT_EQ(enemy->CurrentTarget(), nullptr);
    EXPECT_LT(enemy->GetEntity().LocalScale().x, 0.0f) << "it faces the way it walks";
    EXPECT_TRUE(enemy->animator->GetBool("Walk"));

    ASSERT_TRUE(RunUntil([&] { return enemy->currentState == CharacterState::Attack; }, 600));
    EXPECT_EQ(enemy->CurrentTarget(), player);
    const float reach = glm::length(enemy->GetEntity().Position() - player->GetEntity().Position());
    // It stopped within one step (2/60) of its reach.
    EXPECT_LE(reach, 1.5f);
    EXPECT_GT(reach, 1.5f - 2.0f / 60.0f - 1e-4f);
    // The first blow falls at once, the next one a second later.
    EXPECT_FLOAT_EQ(player->buffsAndParams.Health, 190.0f);
    GameSeconds(1.05f);
    EXPECT_FLOAT_EQ(player->buffsAndParams.Health, 180.0f);
    const glm::vec3 standing = enemy->GetEntity().Position();
    Frames(10);
    EXPECT_EQ(enemy->GetEntity().Position(), standing) << "an attacking enemy holds its place";
    EXPECT_FALSE(enemy->animator->GetBool("Walk"));
}

TEST_F(FighterTest, AnEnemyWithNobodyInSightChasesALiveTargetAndOtherwiseWalksOn) {
    UnifiedCharacterHandler* player = MakePlayer({0, 0, 0}, false);
    UnifiedCharacterHandler* enemy = Spawn(CharacterType::Melee, {10, 0, 0});
    Frames(2);
    // Shot from afar: the attacker becomes its target, out of sight as it is.
    enemy->TakeDamage(1.0f, player, false, WeaponType::Bullet);
    EXPECT_EQ(enemy->CurrentTarget(), player);
    player->rb->Teleport({20.0f, 0.0f});
    const float x = enemy->GetEntity().Position().x;
    Frames(30);
    EXPECT_GT(enemy->GetEntity().Position().x, x) << "it turns towards the player behind it";
    EXPECT_EQ(enemy->CurrentTarget(), player);
    // Its target dead, it walks left again with no target.
    player->Die();
    Frames(1);
    EXPECT_EQ(enemy->CurrentTarget(), nullptr);
    EXPECT_EQ(enemy->currentState, CharacterState::Move);
    const float turned = enemy->GetEntity().Position().x;
    Frames(10);
    EXPECT_LT(enemy->GetEntity().Position().x, turned);
}

TEST_F(FighterTest, AMeleeEnemyThatBumpsIntoThePlayerTakesItAsItsTarget) {
    UnifiedCharacterHandler* player = MakePlayer({0, 0, 0}, false);
    UnifiedCharacterHandler* enemy = Spawn(CharacterType::Melee, {3, 0, 0});
    enemy->detectionSensor->SwitchCollider(false);  // blind: only the touch can tell it
    // Walking left at 2 a second, its body (radius 0.5) meets the player's after about a second.
    GameSeconds(0.5f);
    EXPECT_EQ(enemy->CurrentTarget(), nullptr);
    GameSeconds(1.0f);
    EXPECT_EQ(enemy->CurrentTarget(), player);
    EXPECT_EQ(player->GetEntity().Position(), glm::vec3(0.0f)) << "walking enemies do not push the player";
}

// ------------------------------------------------------------------------------------------ sight

TEST_F(FighterTest, HutsStayLastInSightAndThePlayersNearestChoiceIgnoresThemWhileAZombieIsSeen) {
    UnifiedCharacterHandler* player = MakePlayer({0, 0, 0}, false);
    FakeHut* hut = MakeHut({2, 0, 0});
    UnifiedCharacterHandler* zombie = Spawn(CharacterType::Melee, {6, 0, 0});
    UnifiedCharacterHandler* second = Spawn(CharacterType::Melee, {5, 0, 0});
    player->OpponentEnteredInSight(hut);
    player->OpponentEnteredInSight(zombie);
    player->OpponentEnteredInSight(zombie);  // known already
    ASSERT_EQ(player->opponentsInSight.size(), 2u);
    EXPECT_EQ(player->opponentsInSight[0].Get(), zombie);
    EXPECT_EQ(player->opponentsInSight[1].Get(), hut);
    EXPECT_EQ(player->closestEnemy(), zombie) << "the hut is nearer, but a zombie is in sight";
    player->OpponentEnteredInSight(second);
    EXPECT_EQ(player->opponentsInSight[1].Get(), second);
    EXPECT_EQ(player->opponentsInSight[2].Get(), hut);
    EXPECT_EQ(player->closestEnemy(), second) << "5 is nearer than 6";

    player->SetCurrentTarget(zombie);
    player->OpponentRemovedFromSight(zombie);
    EXPECT_EQ(player->CurrentTarget(), nullptr);
    player->OpponentRemovedFromSight(second);
    EXPECT_EQ(player->closestEnemy(), hut) << "with only huts in sight, the nearest hut";
}

TEST_F(FighterTest, TheSightSensorFillsTheListFromThePhysicsWorld) {
    UnifiedCharacterHandler* player = MakePlayer({0, 0, 0}, true);
    UnifiedCharacterHandler* near = Spawn(CharacterType::Melee, {10, 0, 0});
    Spawn(CharacterType::Melee, {40, 0, 0});
    Frames(3);
    // Sight 20 reaches the enemy at 10, not the one at 40.
    ASSERT_EQ(player->opponentsInSight.size(), 1u);
    EXPECT_EQ(player->opponentsInSight[0].Get(), near);
    EXPECT_EQ(player->currentState, CharacterState::Attack) << "10 is within the player's reach of 12";
    // A dead enemy leaves sight: its body is switched off.
    near->Die();
    Frames(1);
    EXPECT_TRUE(player->opponentsInSight.empty());
}

// ------------------------------------------------------------------------------------------ live stats

TEST_F(FighterTest, EnemyStatsTakeTheWaveAndMapBuffsAndThePlayersTakeItsUpgradesAndSkills) {
    CurrentWave().HealthBuff = 120;
    CurrentWave().AttackBuff = 150;
    CurrentWave().WalkSpeedBuff = 50;
    // The map buff of the current map: health 150 %, attack 200 %.
    Map map = *content->FindAsset(GameContent::kMapAssetPath);
    map.mapBuffData.buffs = {Buff{150.0f, 200.0f}};
    init->map = &map;
    UnifiedCharacterHandler* enemy = Spawn(CharacterType::Melee, {30, 0, 0});
    const BuffsAndParams& e = enemy->buffsAndParams;
    // 100 x 120/100 x 150/100 = 180; 200/100 x (10 x 150/100) = 30; 2 x 50/100 = 1.
    EXPECT_FLOAT_EQ(e.TotalHealth, 180.0f);
    EXPECT_FLOAT_EQ(e.Health, 180.0f);
    EXPECT_FLOAT_EQ(e.AttacksDamage, 30.0f);
    EXPECT_FLOAT_EQ(e.WalkSpeed, 1.0f);
    EXPECT_FLOAT_EQ(e.Armour, 0.0f) << "enemies wear no armour, whatever the record says";
    EXPECT_FLOAT_EQ(e.SightRadius, 4.0f);
    EXPECT_FLOAT_EQ(e.DetectionRadius, 1.5f);

    // Player: health 200 + stored upgrade 20 + skill 30 = 250; attack 10 + 5 = 15; armour 0 + 3 + 2.
    Prefs().SetFloat("HealthUpgrade_0", 20.0f);
    Prefs().SetFloat("DamageUpgrade_0", 5.0f);
    Prefs().SetFloat("ArmorUpgrade_0", 3.0f);
    Prefs().SetInt("PREFSHEALTH", 30);
    Prefs().SetInt("PREFSARMOR", 2);
    UnifiedCharacterHandler* player = MakePlayer({0, 0, 0}, false);
    const BuffsAndParams& p = player->buffsAndParams;
    EXPECT_FLOAT_EQ(p.TotalHealth, 250.0f);
    EXPECT_FLOAT_EQ(p.Health, 250.0f);
    EXPECT_FLOAT_EQ(p.AttacksDamage, 15.0f);
    EXPECT_FLOAT_EQ(p.Armour, 5.0f);
    EXPECT_FLOAT_EQ(p.WalkSpeed, 0.0f);
    EXPECT_FLOAT_EQ(p.CriticalDamage, 40.0f);
    EXPECT_EQ(player->currentState, CharacterState::Idle);
    init->map = content->FindAsset(GameContent::kMapAssetPath);
}

// ------------------------------------------------------------------------------------------ coins

struct CoinCase {
    CharacterType type;
    int level;
    float coins;
};

class KillCoins : public FighterTest, public ::testing::WithParamInterface<CoinCase> {};

// Map CoinBuff 100, wave CoinBuff 150, 1 coin a kill; GlobalCoinBuff 2 above level 5.
//  BossArcher, factor 5, level 0: 100/100 x 150/100 x (1 x 5) = 7.5.
//  the same above level 5: 7.5 x 2 = 15.
//  Melee, factor 1: 1.5. FlyingTroop, the table's last entry (5): 7.5.
//  SpawnerHut, past the table's nine entries: neutral factor 1: 1.5.
INSTANTIATE_TEST_SUITE_P(Cases, KillCoins,
                         ::testing::Values(CoinCase{CharacterType::BossArcher, 0, 7.5f},
                                           CoinCase{CharacterType::BossArcher, 6, 15.0f},
                                           CoinCase{CharacterType::Melee, 0, 1.5f},
                                           CoinCase{CharacterType::FlyingTroop, 0, 7.5f},
                                           CoinCase{CharacterType::SpawnerHut, 0, 1.5f}));

TEST_P(KillCoins, AKillPaysTheMapTimesTheWaveTimesTheTypesShare) {
    const CoinCase c = GetParam();
    CurrentWave().CoinBuff = 150;
    Init::SetCurrentLevelSelected(c.level);
    int raised = 0;
    gm->OnZombiesDied.Subscribe(gm, [&](CharacterHandler*) { ++raised; });
    UnifiedCharacterHandler* enemy = Spawn(c.type, {30, 0, 0});
    ASSERT_NE(enemy, nullptr);
    enemy->Die();
    EXPECT_FLOAT_EQ(coins->coins, c.coins);
    EXPECT_EQ(raised, 1);
}

TEST_F(FighterTest, ADeadPooledEnemyLiesFiveSecondsThenGoesBackToItsPool) {
    UnifiedCharacterHandler* enemy = Spawn(CharacterType::Melee, {30, 0, 0});
    const std::size_t idle = enemies->enemyPool->IdleCount();
    enemy->FreezeForSeconds(10.0f);
    enemy->Die();
    EXPECT_EQ(missions->Progress(MissionTypesEnum::KillIceZombies), 1);
    EXPECT_EQ(enemy->animator->CurrentState(), "Idle");
    Frames(1);
    EXPECT_EQ(enemy->animator->CurrentState(), "Death");
    GameSeconds(4.9f);
    EXPECT_TRUE(enemy->GetEntity().ActiveSelf()) << "it stays where it fell";
    EXPECT_EQ(enemies->enemyPool->IdleCount(), idle);
    GameSeconds(0.2f);
    EXPECT_FALSE(enemy->GetEntity().ActiveSelf());
    EXPECT_EQ(enemies->enemyPool->IdleCount(), idle + 1);
    EXPECT_FALSE(enemy->isFrozen) << "nothing of its life comes back with it";
}

TEST_F(FighterTest, AnEnemyTypeWithoutARecordIsNotProducedAndItsObjectGoesBack) {
    ContentRecords noFighters;
    noFighters.map = OneMap();
    noFighters.weaponsDataAll = Weapons();
    content->Set(std::move(noFighters));
    init->LoadMapData();
    enemies->InitPool();
    const std::size_t idle = enemies->enemyPool->IdleCount();
    EXPECT_EQ(enemies->GetOrInstantiateEnemy(CharacterType::BossArcher), nullptr);
    EXPECT_EQ(enemies->enemyPool->IdleCount(), idle);
}

TEST_F(FighterTest, ASilentDespawnAndAMergePayNothingAndOnlyTheMergeReportsAFall) {
    UnifiedCharacterHandler* gone = Spawn(CharacterType::Melee, {30, 0, 0});
    UnifiedCharacterHandler* kept = Spawn(CharacterType::Melee, {35, 0, 0});
    UnifiedCharacterHandler* merged = Spawn(CharacterType::Melee, {40, 0, 0});
    int falls = 0;
    int kills = 0;
    for (UnifiedCharacterHandler* e : {gone, kept, merged})
        e->OnDied.Subscribe(e, [&](IDamagable*) { ++falls; });
    gm->OnZombiesDied.Subscribe(gm, [&](CharacterHandler*) { ++kills; });
    gone->DespawnSilently();
    EXPECT_FALSE(gone->GetEntity().ActiveSelf());
    EXPECT_FALSE(gone->isAlive());
    EXPECT_EQ(falls, 0);
    // The merge: the other one goes at once; health gains 70 % and attack 50 % of the base (100, 10)
    // as bonuses, which no rule of the fight reads.
    EXPECT_TRUE(kept->isSameType(*merged));
    kept->UpgradeCharacter(merged);
    EXPECT_FALSE(merged->GetEntity().ActiveSelf());
    EXPECT_EQ(falls, 1);
    EXPECT_FLOAT_EQ(kept->buffsAndParams.TotalHealthFlatBonus, 70.0f);
    EXPECT_FLOAT_EQ(kept->buffsAndParams.AttackFlatBonus, 5.0f);
    EXPECT_FLOAT_EQ(kept->buffsAndParams.TotalHealth, 100.0f);
    EXPECT_EQ(kills, 0);
    EXPECT_FLOAT_EQ(coins->coins, 0.0f);
    // Powerup operations on the live stats.
    kept->AddMaxHealth(20.0f);  // 120 of 120
    kept->TakeDamage(60.0f, nullptr, false, std::nullopt);
    kept->HealAndReset();  // + 200 % of the base 100, clamped to 120
    EXPECT_FLOAT_EQ(kept->buffsAndParams.Health, 120.0f);
    kept->MultiplySpeedPercent(50.0f);  // half the base walk of 2
    EXPECT_FLOAT_EQ(kept->buffsAndParams.MoveSpeedFlatBonus, 1.0f);
}

// ------------------------------------------------------------------------------------------ the panel

TEST_F(FighterTest, APooledEnemyUsedAsABossAndThenAsAZombieShowsItsBarOnlyWhileDamaged) {
    // The pool has four ready; the boss takes the first, three more are out, so the boss's object is
    // the only one to come back for the plain zombie.
    UnifiedCharacterHandler* boss = Spawn(CharacterType::BossMelee, {30, 0, 0});
    for (int i = 0; i < 3; ++i) Spawn(CharacterType::Melee, {40.0f + 5.0f * static_cast<float>(i), 0, 0});
    CharacterCanvas* canvas = boss->characterCanvas.Get();
    EXPECT_TRUE(canvas->bossIconShown);
    EXPECT_TRUE(canvas->HealthBarShown()) << "a boss shows its bar at full health";
    boss->Die();
    GameSeconds(5.1f);
    UnifiedCharacterHandler* zombie = Spawn(CharacterType::Melee, {30, 0, 0});
    ASSERT_EQ(zombie, boss);
    EXPECT_FALSE(canvas->bossIconShown);
    EXPECT_FALSE(canvas->forceEnable);
    EXPECT_FALSE(canvas->HealthBarShown()) << "a plain zombie at full health shows no bar";
    zombie->TakeDamage(10.0f, nullptr, false, std::nullopt);
    EXPECT_TRUE(canvas->HealthBarShown());
    EXPECT_FLOAT_EQ(canvas->fillBarImage, 0.9f);  // 90 of 100
    EXPECT_EQ(canvas->HealthText, "90");
    zombie->Heal(50.0f);
    EXPECT_FALSE(canvas->HealthBarShown()) << "healed full, clamped at 100";
    EXPECT_FLOAT_EQ(zombie->buffsAndParams.Health, 100.0f);
}

TEST_F(FighterTest, ThePlayersArmourPanelAndTheInterfaceMirrorFollowItsValues) {
    UnifiedCharacterHandler* player = MakePlayer({0, 0, 0}, false);
    auto* mirror = runtime->CreateEntity("Mirror")->AddComponent<DummyHealthVisualizer>();
    CharacterCanvas* canvas = player->characterCanvas.Get();
    EXPECT_FALSE(canvas->armourPanelShown);
    player->AddArmor(1500);
    EXPECT_TRUE(canvas->armourPanelShown);
    EXPECT_EQ(canvas->ArmourText, "1.5K");
    player->TakeDamage(1550.0f, nullptr, false, std::nullopt);  // 1500 absorbed, 50 reaches health
    EXPECT_FALSE(canvas->armourPanelShown);
    EXPECT_EQ(mirror->healthText, "150 / 200");
    EXPECT_FLOAT_EQ(mirror->healthFillImage, 0.75f);
}

// ------------------------------------------------------------------------------------------ knockback,
// revive

TEST_F(FighterTest, KnockbackPushesByItsAmountInATenthOfASecondAndHoldsTheWalk) {
    UnifiedCharacterHandler* enemy = Spawn(CharacterType::Melee, {30, 0, 0});
    Frames(20);  // the turn to face left is over: scale factor 1
    const glm::vec3 at = enemy->GetEntity().Position();
    enemy->ApplyKnockback({3.0f, 0.0f}, 2.0f);
    EXPECT_TRUE(enemy->isKnockedBack);
    GameSeconds(0.1f);
    Frames(1);
    EXPECT_FALSE(enemy->isKnockedBack);
    EXPECT_NEAR(enemy->GetEntity().Position().x, at.x + 2.0f, 2.0f / 60.0f + 1e-3f);
    const glm::vec3 pushed = enemy->GetEntity().Position();
    enemy->ApplyKnockback({1.0f, 0.0f}, 0.0f);
    EXPECT_FALSE(enemy->isKnockedBack) << "no push without an amount";
    Frames(1);
    EXPECT_LT(enemy->GetEntity().Position().x, pushed.x) << "it walks on";
}

TEST_F(FighterTest, AReviveRestoresHealthNotArmourAndSeesWhoIsThereAgain) {
    UnifiedCharacterHandler* player = MakePlayer({0, 0, 0}, true);
    UnifiedCharacterHandler* enemy = Spawn(CharacterType::Melee, {10, 0, 0});
    Frames(3);
    ASSERT_EQ(player->opponentsInSight.size(), 1u);
    player->AddArmor(5);
    player->TakeDamage(300.0f, nullptr, false, std::nullopt);
    EXPECT_FALSE(player->isAlive());
    EXPECT_FALSE(player->characterCanvas->visible);
    Frames(2);
    EXPECT_TRUE(player->opponentsInSight.empty());
    player->Revive();
    EXPECT_TRUE(player->isAlive());
    EXPECT_EQ(player->currentState, CharacterState::Idle);
    EXPECT_FLOAT_EQ(player->buffsAndParams.Health, 200.0f);
    EXPECT_FLOAT_EQ(player->buffsAndParams.Armour, 0.0f);
    EXPECT_TRUE(player->characterCanvas->visible);
    Frames(2);
    ASSERT_EQ(player->opponentsInSight.size(), 1u);
    EXPECT_EQ(player->opponentsInSight[0].Get(), enemy);
}

}  // namespace
}  // namespace game
