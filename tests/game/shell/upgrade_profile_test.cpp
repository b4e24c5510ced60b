// Upgrade profiles: what a file may say, and that applying one leaves the profile (and the fighter in
// battle) as a player who bought those upgrades would have them.
#include "game/shell/upgrade_profile.h"
#include "game/core/profile_keys.h"
#include "game/shell/auto_player.h"
#include "game/shell/battle_report.h"
#include "tests/game/game_test_support.h"

#include <fstream>
#include <string>

namespace game {
namespace {

// The first text names every field and the second only the armour level, so the second shows what
// stands in for anything left out: level 1 for the numbers and an empty list for items.
TEST(UpgradeProfileParse, ReadsEveryFieldAndLeavesWhatIsLeftOutAtANewPlayersLevels) {
    std::string error;
    const auto profile = ParseUpgradeProfile(R"({"playerLevel": 5, "stats": {"health": 4, "armor": 2,
        "attack": 3}, "weapons": {"Bullet": 3, "Rocket": 7}, "perks": {"Coins": 2}})",
                                             error);
    // Must stop the test on failure: the lines below dereference the optional, which is undefined
    // when it is empty.
    ASSERT_TRUE(profile) << error;
    EXPECT_EQ(profile->playerLevel, 5);
    EXPECT_EQ(profile->healthLevel, 4);
    EXPECT_EQ(profile->armorLevel, 2);
    EXPECT_EQ(profile->attackLevel, 3);
    // The extra parentheses keep the commas inside the template arguments and braces from
    // splitting the macro's arguments. Comparing vectors also checks order, Bullet before Rocket.
    EXPECT_EQ(profile->weapons,
              (std::vector<std::pair<WeaponType, int>>{{WeaponType::Bullet, 3}, {WeaponType::Rocket, 7}}));
    EXPECT_EQ(profile->perks, (std::vector<std::pair<PerkType, int>>{{PerkType::Coins, 2}}));

    const auto empty = ParseUpgradeProfile(R"({"stats": {"armor": 2}})", error);
    ASSERT_TRUE(empty) << error;
    EXPECT_EQ(empty->playerLevel, 1);
    EXPECT_EQ(empty->healthLevel, 1);
    EXPECT_EQ(empty->attackLevel, 1);
    EXPECT_TRUE(empty->weapons.empty());
}

TEST(UpgradeProfileParse, RefusesWithTheFieldAndWhy) {
    struct Case {
        const char* text;
        const char* error;
    };
    // Each text holds one fault, and a nested field is named by its dotted path, as in
    // 'stats.speed'. The level cases 0 and 101 sit just outside either end of 1..100. A fraction
    // and a quoted number are refused with the same words.
    const Case cases[] = {
        {R"({"playerLevel": 5,)", "not valid JSON"},
        {R"([1, 2])", "field '(top)': not an object"},
        {R"({"coins": 100})", "field 'coins': unknown"},
        {R"({"stats": {"speed": 2}})", "field 'stats.speed': no such stat"},
        {R"({"stats": [4]})", "field 'stats': not an object"},
        {R"({"weapons": {"Laser": 2}})", "field 'weapons.Laser': no weapon of that name"},
        // Names are the stored enumeration names, spelt exactly.
        {R"({"weapons": {"bullet": 2}})", "field 'weapons.bullet': no weapon of that name"},
        {R"({"perks": {"Luck": 2}})", "field 'perks.Luck': no perk of that name"},
        {R"({"playerLevel": 0})", "field 'playerLevel': level 0 is outside 1..100"},
        {R"({"stats": {"health": 101}})", "field 'stats.health': level 101 is outside 1..100"},
        {R"({"weapons": {"Bullet": 2.5}})", "field 'weapons.Bullet': not a whole number"},
        {R"({"perks": {"Health": "3"}})", "field 'perks.Health': not a whole number"},
    };
    for (const Case& c : cases) {
        // Fresh for each case, so a message left by the case before cannot satisfy this one.
        std::string error;
        EXPECT_FALSE(ParseUpgradeProfile(c.text, error)) << c.text;
        // Looks for the expected words anywhere in the message, so text before or after them, such
        // as a parser's own detail, does not fail the case.
        EXPECT_NE(error.find(c.error), std::string::npos) << c.text << " gave: " << error;
    }
}

class UpgradeProfileTest : public testing::GameTest {};

TEST_F(UpgradeProfileTest, FileErrorsNameTheFile) {
    std::string error;
    const auto missing = dataDir.Path() / "missing.json";
    EXPECT_FALSE(LoadUpgradeProfile(missing, error));
    EXPECT_EQ(error, missing.string() + ": cannot be read");

    // A folder exists but has no bytes to read, and on some platforms opening one as a stream
    // succeeds, so it is tried apart from the missing path.
    EXPECT_FALSE(LoadUpgradeProfile(dataDir.Path(), error)) << "a folder";
    EXPECT_EQ(error, dataDir.Path().string() + ": cannot be read");

    const auto bad = dataDir.Path() / "bad.json";
    // The temporary stream is destroyed at the end of this statement, which flushes and closes the
    // file before it is loaded below.
    std::ofstream(bad) << R"({"weapons": {"Laser": 1}})";
    EXPECT_FALSE(LoadUpgradeProfile(bad, error));
    EXPECT_EQ(error, bad.string() + ": field 'weapons.Laser': no weapon of that name");
}

TEST_F(UpgradeProfileTest, WritesStatsThroughTheFighterUpgradeAndItemsAsTheDeckLeavesThem) {
    StartGame();
    const auto& content = runtime->Get<GameContent>();
    const ItemData& player = content.Fighters().player;
    ASSERT_EQ(player.buffsAndParams.Health, 300.0f) << "the figures below are worked out for base health 300";
    const WeaponData* bullet = content.Weapons().GetWeaponData(WeaponType::Bullet);
    ASSERT_TRUE(bullet);
    // Rocket has to start locked, or finding it unlocked after the profile is applied would prove
    // nothing.
    ASSERT_FALSE(WeaponsDataAll::IsWeaponUnlocked(WeaponType::Rocket));

    std::string error;
    const auto profile = ParseUpgradeProfile(R"({"playerLevel": 5, "stats": {"health": 4, "armor": 2,
        "attack": 3}, "weapons": {"Bullet": 3, "Rocket": 2}, "perks": {"Health": 2}})",
                                             error);
    ASSERT_TRUE(profile) << error;
    ASSERT_TRUE(ApplyUpgradeProfile(*profile, player, content.Weapons(), content.Perks(), error)) << error;

    // Health level 4 is three upgrades from level 1, each +20 % of base 300: 300 + 3 x 60 = 480.
    EXPECT_EQ(Prefs().GetInt("HealthLevel_0", 1), 4);
    EXPECT_FLOAT_EQ(player.GetNetHealth(), 480.0f);
    // Armour and attack grow by 20 % of the fixed 25 each time: one upgrade +5, two +10.
    EXPECT_EQ(Prefs().GetInt("ArmorLevel_0", 1), 2);
    EXPECT_FLOAT_EQ(player.GetNetArmor(), player.buffsAndParams.Armour + 5.0f);
    EXPECT_EQ(Prefs().GetInt("DamageLevel_0", 1), 3);
    EXPECT_FLOAT_EQ(player.GetNetAttack(), player.buffsAndParams.AttacksDamage + 10.0f);
    // Player level 5 is stored from 0.
    EXPECT_EQ(Prefs().GetInt("PlayerLevel", 0), 4);

    // Two deck upgrades of the Bullet, each adding its UpgradeStep to the multiplier of 1.
    EXPECT_EQ(bullet->UpgradeLvl(), 3);
    // Level 3 is two steps above level 1. The steps are added one by one in float, since 1 + 2 x
    // step may round differently.
    float multiplier = 1.0f;
    multiplier += bullet->UpgradeStep;
    multiplier += bullet->UpgradeStep;
    EXPECT_FLOAT_EQ(bullet->GetDamageMultiplier(), multiplier);
    // A weapon the player has levels on is one the player owns.
    EXPECT_TRUE(WeaponsDataAll::IsWeaponUnlocked(WeaponType::Rocket));
    const PerkData* health = content.Perks().GetPerkData(PerkType::Health);
    ASSERT_TRUE(health);
    EXPECT_EQ(health->UpgradeLvl(), 2);
    EXPECT_FLOAT_EQ(health->GetAmountMultiplier(), 1.0f + health->UpgradeStep);

    // Applied again, it finds every level reached and buys nothing more.
    ASSERT_TRUE(ApplyUpgradeProfile(*profile, player, content.Weapons(), content.Perks(), error)) << error;
    // The profile gives levels to reach, not levels to add. Adding its three health upgrades again
    // would give level 7 and 300 + 6 x 60 = 660 health.
    EXPECT_EQ(Prefs().GetInt("HealthLevel_0", 1), 4);
    EXPECT_FLOAT_EQ(player.GetNetHealth(), 480.0f);
    EXPECT_FLOAT_EQ(bullet->GetDamageMultiplier(), multiplier);
}

// The profile also asks for player level 3 and health level 2, which could be written without the
// weapon. Finding none of the keys shows that the missing record is noticed before the first
// write, so a refused profile is not left half applied.
TEST_F(UpgradeProfileTest, ANamedItemWithoutARecordWritesNothing) {
    StartRuntime();
    ItemData player;
    player.upgradableStatsParam = UpgradableStatsParam{};
    WeaponsDataAll noWeapons;  // a catalogue without the Bullet's record
    PerksDataAll perks;
    std::string error;
    const auto profile = ParseUpgradeProfile(R"({"playerLevel": 3, "stats": {"health": 2},
        "weapons": {"Bullet": 2}})",
                                             error);
    ASSERT_TRUE(profile) << error;
    EXPECT_FALSE(ApplyUpgradeProfile(*profile, player, noWeapons, perks, error));
    EXPECT_EQ(error, "weapon Bullet has no record in the catalogue");
    // HasKey is asked rather than GetInt, whose default would hide whether a value had been
    // stored.
    EXPECT_FALSE(Prefs().HasKey("PlayerLevel"));
    EXPECT_FALSE(Prefs().HasKey("HealthLevel_0"));
    EXPECT_FALSE(Prefs().HasKey("WeaponUnlocked_Bullet"));
}

TEST_F(UpgradeProfileTest, TheFighterEntersBattleWithTheBoughtHealth) {
    StartGame();
    const auto& content = runtime->Get<GameContent>();
    std::string error;
    const auto profile = ParseUpgradeProfile(R"({"stats": {"health": 4}})", error);
    ASSERT_TRUE(profile) << error;
    ASSERT_TRUE(
        ApplyUpgradeProfile(*profile, content.Fighters().player, content.Weapons(), content.Perks(), error))
        << error;
    BattleReporter& reporter = InstallBattleReporter(*runtime);
    InstallAutoPlayer(*runtime);
    std::vector<WaveReport> waves;
    // Subscribed before any frame of the battle is run, so the first cleared wave cannot be
    // missed. Each report is copied into the vector and outlives the callback.
    reporter.OnWaveCleared.Subscribe([&](const WaveReport& w) { waves.push_back(w); });
    // The limit of 60 x 60 x 3 = 10800 makes a battle that never clears a wave fail here instead
    // of running for ever, and the assertion guards the front() below against an empty vector.
    ASSERT_TRUE(RunUntil([&] { return !waves.empty(); }, 60 * 60 * 3));
    // Base 300 and three health upgrades of 60 (no skill points on a fresh profile): 480.
    EXPECT_FLOAT_EQ(waves.front().playerMaxHealth, 480.0f);
}

}  // namespace
}  // namespace game
