// The powerup parameters on a real fighter: each one changes what the battle rules read (health,
// attack, armour, damage intake, critical shots, lifesteal, the low-health double), and their set-up
// waits until the fighter carries its own stats.
#include "game/economy/parameters_manager.h"
#include "game/economy/powerups_manager.h"
#include "tests/game/battle/fighter_rig.h"

namespace game {
namespace {

using testing::FighterTest;

// The rig's player: 200 health, attack 10, no armour; a level-2 Bullet gear hits for D 26, so a shot
// deals 26 x 1.1 x 1.1 = 31.46 (the attack counts twice as a percentage).
class ParametersTest : public FighterTest {
protected:
    void SetUp() override {
        FighterTest::SetUp();
        player = MakePlayer({0, 0, 0}, false);
        params = runtime->CreateEntity("Params")->AddComponent<ParametersManager>();
        runtime->Tick();
        ASSERT_TRUE(params->IsInitialised());
    }
    float Shot() {
        gun->FireDynamic(GearOnBoard(WeaponType::Bullet, 2), 1);
        return shots.empty() ? -1.0f : shots.back().damage;
    }
    void SightZombie() {
        zombie = Spawn(CharacterType::Melee, {8, 0, 0});
        player->OpponentEnteredInSight(zombie);
        gun = player->gunHandler.Get();
    }

    UnifiedCharacterHandler* player = nullptr;
    UnifiedCharacterHandler* zombie = nullptr;
    GunsHandler* gun = nullptr;
    ParametersManager* params = nullptr;
};

TEST_F(ParametersTest, MaximumHealthGrowsByShareOfTheBaseAndHealsTheSameAmount) {
    const BuffsAndParams& s = player->buffsAndParams;
    EXPECT_FLOAT_EQ(params->GetParameterByType(UpgradeType::MaxHealth)->defaultValue, 200.0f);
    player->DrainHealth(50.0f);
    params->IncreaseByPercent(UpgradeType::MaxHealth, 10.0f);
    // 10 % of the base 200: the maximum 220 and 20 of health back, 150 -> 170.
    EXPECT_FLOAT_EQ(s.TotalHealth, 220.0f);
    EXPECT_FLOAT_EQ(s.Health, 170.0f);
    params->IncreaseByPercent(UpgradeType::MaxHealth, 10.0f);
    EXPECT_FLOAT_EQ(s.TotalHealth, 240.0f) << "percentages are of the base, not of 220";
    EXPECT_FLOAT_EQ(s.Health, 190.0f);
    // A revive fills the raised maximum.
    player->Revive();
    EXPECT_FLOAT_EQ(s.Health, 240.0f);
}

TEST_F(ParametersTest, AttackRaisesTheShotsAndTheLowHealthPowerupDoublesThemAtHalfHealth) {
    SightZombie();
    EXPECT_NEAR(Shot(), 31.46f, 1e-3f);
    params->IncrementParameter(UpgradeType::AttackIncrease, 10.0f);
    EXPECT_FLOAT_EQ(player->AttackDamage(), 20.0f);
    // 26 x 1.2 x 1.2
    EXPECT_NEAR(Shot(), 37.44f, 1e-3f);

    params->IncrementParameter(UpgradeType::DoubleDamageOnLowHealth, 1.0f);
    EXPECT_NEAR(Shot(), 37.44f, 1e-3f) << "full health";
    player->DrainHealth(99.0f);
    EXPECT_NEAR(Shot(), 37.44f, 1e-3f) << "101 of 200 is above half";
    player->DrainHealth(1.0f);
    EXPECT_NEAR(Shot(), 74.88f, 1e-3f) << "at half health";
}

TEST_F(ParametersTest, CriticalChanceDecidesThePlayersCriticalShots) {
    SightZombie();
    params->IncrementParameter(UpgradeType::CritChance, 100.0f);
    for (int i = 0; i < 5; ++i) {
        EXPECT_NEAR(Shot(), 62.92f, 1e-3f) << "every shot beats a draw below 100: 2 x 31.46";
        EXPECT_TRUE(shots.back().critical);
    }
    // The roll: the value rounded when it beats a draw from 0..99; 0.5 never beats the draw 0.
    struct Case {
        float chance;
        int result;
    };
    for (const Case c : {Case{0.0f, 0}, Case{0.5f, 0}, Case{100.0f, 100}, Case{250.0f, 250}}) {
        params->GetParameterByType(UpgradeType::CritChance)->currentValue = c.chance;
        for (int i = 0; i < 20; ++i)
            EXPECT_EQ(params->ShuffleChanceBasedPowerup(UpgradeType::CritChance), c.result);
    }
    EXPECT_EQ(params->GetParameterByType(UpgradeType::DamageMultiplierIncrease), nullptr);
    EXPECT_EQ(params->ShuffleChanceBasedPowerup(UpgradeType::DamageMultiplierIncrease), 0);
}

TEST_F(ParametersTest, LifestealHealsByItsShareOfTheHealthAHitTakes) {
    SightZombie();
    player->DrainHealth(50.0f);
    zombie->TakeDamage(40.0f, player, false, WeaponType::Bullet);
    EXPECT_FLOAT_EQ(player->buffsAndParams.Health, 150.0f) << "no lifesteal yet";
    params->IncrementParameter(UpgradeType::Lifesteal, 10.0f);
    EXPECT_TRUE(player->healthSteal);
    zombie->TakeDamage(40.0f, player, false, WeaponType::Bullet);
    // 10 % of 40.
    EXPECT_FLOAT_EQ(player->buffsAndParams.Health, 154.0f);
}

TEST_F(ParametersTest, ArmourReductionAndMissChanceShieldTheFighter) {
    UnifiedCharacterHandler* hitter = Spawn(CharacterType::Melee, {3, 0, 0});
    const BuffsAndParams& s = player->buffsAndParams;
    params->IncrementParameter(UpgradeType::Armor, 10.0f);
    EXPECT_FLOAT_EQ(s.Armour, 10.0f);
    player->TakeDamage(10.0f, hitter, false, WeaponType::Melee);
    EXPECT_FLOAT_EQ(s.Health, 200.0f) << "the armour takes the whole hit";
    EXPECT_FLOAT_EQ(s.Armour, 0.0f);

    params->IncrementParameter(UpgradeType::DamageReduction, 30.0f);
    player->TakeDamage(100.0f, hitter, false, WeaponType::Melee);
    EXPECT_FLOAT_EQ(s.Health, 130.0f) << "100 x (1 - 30 / 100)";

    params->IncrementParameter(UpgradeType::EnemyMissChance, 100.0f);
    for (int i = 0; i < 10; ++i) player->TakeDamage(50.0f, hitter, false, WeaponType::Melee);
    EXPECT_FLOAT_EQ(s.Health, 130.0f) << "every hit misses";
}

TEST_F(ParametersTest, TheBattleTuningValuesStartFromTheirDefaultsAndMove) {
    data.SetGearSpeedBoost(40.0f);  // left over from a battle before
    auto* again = runtime->CreateEntity("Params2")->AddComponent<ParametersManager>();
    runtime->Tick();
    ASSERT_TRUE(again->IsInitialised());
    EXPECT_FLOAT_EQ(data.gearSpeedPercentBoost, 0.0f) << "the record's default";
    again->IncrementParameter(UpgradeType::MinGearSpeed, 15.0f);
    EXPECT_FLOAT_EQ(data.gearSpeedPercentBoost, 15.0f);
    again->IncrementParameter(UpgradeType::StorePriceDiscount, 5.0f);
    EXPECT_FLOAT_EQ(data.storePriceDiscount, 5.0f);
}

TEST_F(ParametersTest, AClaimRaisesItsParameterByPercentByValueOrByBoth) {
    using PT = PowerupUpDefinations::PowerupType;
    auto* manager = runtime->CreateEntity("Powerups")->AddComponent<PowerupsManager>();
    PowerupUpDefinations percent{"health", UpgradeType::MaxHealth, 0, 0, 0, 10, PT::PercentIncrement, 0, 0};
    PowerupUpDefinations both{"armour", UpgradeType::Armor, 0, 0, 5, 10, PT::Temproary, 0, 0};
    manager->powerupDataArray = {percent, both};
    runtime->Tick();
    ASSERT_TRUE(manager->Claim(0));
    EXPECT_FLOAT_EQ(player->buffsAndParams.TotalHealth, 220.0f) << "10 % of 200";
    ASSERT_TRUE(manager->Claim(1));
    // The value first (5), then the percent, which of a base of 0 counts as plain points (10).
    EXPECT_FLOAT_EQ(player->buffsAndParams.Armour, 15.0f);
}

// The maximum health's base is the fighter's own, which it only carries from its first frame.
TEST_F(FighterTest, ParametersWaitForTheFighterBeforeTakingItsHealth) {
    auto* params = runtime->CreateEntity("Params")->AddComponent<ParametersManager>();
    engine::Entity* e = runtime->CreateEntity("Player");
    auto* player = e->AddComponent<UnifiedCharacterHandler>();
    AddFighterParts(*player, CharacterTeam::PlayerTeam);
    player->characterData = &content->Fighters().player;
    gm->playerCH = player;
    EXPECT_FALSE(params->EnsureInitialised()) << "the fighter has not started";
    EXPECT_EQ(params->GetParameterByType(UpgradeType::MaxHealth), nullptr);
    runtime->Tick();  // the parameters' first frame runs before the fighter's
    runtime->Tick();
    ASSERT_TRUE(params->IsInitialised());
    EXPECT_FLOAT_EQ(params->GetParameterByType(UpgradeType::MaxHealth)->defaultValue, 200.0f)
        << "the record's health, not the stats a fighter has before it starts";
}

}  // namespace
}  // namespace game
