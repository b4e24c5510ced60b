// The daily missions as a player meets them on the real screens, headless: the MISSIONS panel of the
// home screen, a battle whose kills count, a claim by a tap that pays once, and the same state after a
// restart.
#include "engine/input/input.h"
#include "engine/render/screenshot.h"
#include "engine/services/clock.h"
#include "engine/ui/ui_rect.h"
#include "game/battle/catalogue_types.h"
#include "game/battle/character_handler.h"
#include "game/battle/wave_manager.h"
#include "game/core/canvas_data.h"
#include "game/core/end_panels.h"
#include "game/core/game_manager.h"
#include "game/core/game_services.h"
#include "game/economy/coin_manager_global.h"
#include "game/retention/mission_container.h"
#include "game/retention/mission_types.h"
#include "game/screens/screens.h"
#include "game/shell/home_screen_panels.h"
#include "tests/engine/services/time_zone.h"
#include "tests/game/game_test_support.h"
#include "tests/game/home_popups.h"

#include <cstdlib>
#include <filesystem>

namespace game {
namespace {

using engine::DateTime;
using engine::DateTimeKind;
using K = MissionTypesEnum;

// Fixture for one player's profile across two starts of the game. The clock stands still at `now`,
// so the countdown and the set's expiry do not depend on how long the test runs.
class MissionsScenario : public testing::GameTest {
protected:
    // Wednesday 10 June, 12:00 in Berlin (summer time, UTC+2).
    const DateTime now = DateTime::FromParts(2026, 6, 10, 10, 0, 0, DateTimeKind::Utc);

    // A set made earlier today, valid until the coming local midnight.
    void StoreTodaysSet() {
        // The reset time is stored as a local time: midnight on 11 June is 22:00 UTC on 10 June,
        // 12 hours after `now`. It depends on the fixture's time zone already being in force.
        Prefs().SetString("DailyMissionResetTime",
                          DateTime::FromParts(2026, 6, 11, 0, 0, 0, DateTimeKind::Local).ToBinaryText());
        struct Stored {
            K kind;
            int target;
            float reward;
            int weapon;
        };
        // The first two missions both advance on arrow kills but have different targets, 3 and 2,
        // so one battle completes both. The reward of 37.9 tells the rounded label (38) from the
        // truncated payment (37). The other three only fill the set.
        const Stored set[] = {{K::KillZombies, 3, 37.9f, -1},
                              {K::KillEnemiesWithWeapon, 2, 12.0f, static_cast<int>(WeaponType::Arrow)},
                              {K::MergeGears, 5, 8.0f, -1},
                              {K::BuyGears, 4, 9.0f, -1},
                              {K::PlayMatches, 2, 20.0f, -1}};
        // Each slot is spread over several keys ending in its number. A weapon of -1 means the
        // mission has none, and its key is then not written.
        for (int i = 0; i < 5; ++i) {
            const std::string slot = std::to_string(i);
            Prefs().SetInt("ActivatedMissions_Soft_" + slot, static_cast<int>(set[i].kind));
            Prefs().SetInt("Mission_AssignedTarget" + slot, set[i].target);
            Prefs().SetFloat("RewardAmount" + slot, set[i].reward);
            if (set[i].weapon >= 0) Prefs().SetInt("Mission_WeaponType" + slot, set[i].weapon);
        }
    }
    // `firstTime` seeds the profile; without it the stored one is read as the last run left it. A
    // failed ASSERT in this or another helper leaves only the helper, and the test body goes on.
    void StartHome(bool firstTime) {
        StartRuntime();
        // The clock is replaced and the profile seeded before InstallGame, so the game finds both
        // in place when it is set up.
        runtime->Get<GameServices>().SetClock(std::make_unique<engine::SettableClock>(now));
        if (firstTime) {
            Prefs().SetInt("NewPlayer", 1);
            Prefs().SetInt("Coins", 100);
            StoreTodaysSet();
        }
        ASSERT_TRUE(InstallGame(*runtime, GameOptions{testing::SourceData().string()}));
        ASSERT_TRUE(RunUntilScreen(screens::kHomeScreen));
        runtime->RunFrames(2);
        testing::SkipHomePacket(*runtime);
    }
    void Tap(engine::Entity* e) { TapElement(e); }
    void Tap(const std::string& name) { Tap(runtime->FindEntity(name)); }
    // An entity that does not exist counts as inactive, so a false result alone does not prove
    // that the name is right. The test also expects each claim element to be active at some point.
    bool Active(const std::string& name) {
        engine::Entity* e = runtime->FindEntity(name);
        return e && e->ActiveInHierarchy();
    }
    // A missing entity or one without a text gives "(none)", so a comparison fails with a readable
    // value instead of a null access.
    std::string Text(const std::string& name) {
        engine::Entity* e = runtime->FindEntity(name);
        return e && e->GetComponent<TextView>() ? e->GetComponent<TextView>()->Text() : "(none)";
    }
    // An unset or empty variable puts the picture in the test's own data directory.
    std::string PicturePath(const std::string& name) {
        const char* keep = std::getenv("COGSTORM_SCREENSHOT_DIR");
        return (((keep && *keep) ? std::filesystem::path(keep) : dataDir.Path()) / (name + ".png")).string();
    }
    void OpenMissions() {
        engine::Entity* slot = runtime->FindEntity("Nav_MISSIONS");
        ASSERT_NE(slot, nullptr);
        // The navigation slots each have a child called "Button", so it is looked up under its
        // slot and not by name in the whole runtime.
        Tap(slot->FindChild("Button"));
        ASSERT_TRUE(Active("MissionsPanel"));
    }
    // Enemies of the first wave fall to arrows, one at a time as they come on.
    void KillWithArrows(int count) {
        auto* gm = GameManager::Instance();
        ASSERT_TRUE(RunUntil([&] { return gm->waveManager->startWaveButton->Visible(); }));
        ASSERT_TRUE(gm->waveManager->startWaveButton->Press());
        for (int killed = 0; killed < count; ++killed) {
            CharacterHandler* target = nullptr;
            // `target` starts as null for each kill, and fighters already dead are skipped, so
            // every pass waits for a living enemy. If several are on the field, the last one found
            // is taken.
            ASSERT_TRUE(RunUntil([&] {
                std::vector<CharacterHandler*> fighters;
                runtime->FindComponents(fighters);
                for (CharacterHandler* f : fighters)
                    if (!f->isPlayerTeam() && f->isAlive()) target = f;
                return target != nullptr;
            })) << "enemy "
                << killed + 1 << " came on";
            // The damage is meant to kill in one hit, which the next line checks. The weapon
            // passed here is what makes the kill count for the Arrow mission too.
            target->TakeDamage(1e7f, nullptr, false, WeaponType::Arrow);
            ASSERT_FALSE(target->isAlive());
        }
    }
    void WinAndGoHome() {
        GameManager* gm = GameManager::Instance();
        // The remaining waves are not played: the index is moved to the total and the win is
        // called directly.
        gm->waveManager->currentWaveIndex = gm->waveManager->GetTotalWaves();
        gm->OnWin();
        ASSERT_TRUE(RunUntil([&] { return IsShown(CanvasData::Instance()->winPanel.Get()); }, 200));
        Tap("Continue");
        ASSERT_TRUE(RunUntilScreen(screens::kHomeScreen));
        runtime->RunFrames(2);
        // The level-up panel may or may not come up after the win, so it is dismissed only when it
        // is there.
        if (Active("LevelUpPanel")) Tap("NoThanks");
        testing::SkipHomePacket(*runtime);
    }

    // Set while the fixture is being built, before the test body works out any local time.
    engine::testing::ScopedTimeZone zone{engine::testing::kBerlinLike};
};

TEST_F(MissionsScenario, KillsInABattleShowOnThePanelAndAClaimPaysOnceAcrossARestart) {
    StartHome(true);
    OpenMissions();
    EXPECT_EQ(Text("Mission0Text"), "Kill 3 zombies");
    EXPECT_EQ(Text("Mission0Progress"), "0/3");
    EXPECT_EQ(Text("Mission0Reward"), "38") << "37.9 shown rounded";
    EXPECT_EQ(Text("Mission1Text"), "Kill 2 enemies with Arrow");
    EXPECT_FALSE(Active("Mission0Claim"));
    EXPECT_FALSE(Active("Mission0Claimed"));
    // Noon to midnight.
    EXPECT_EQ(Text("MissionsCountdown"), "New missions in 12:0:0");

    Tap(runtime->FindEntity("Nav_BATTLE")->FindChild("Button"));
    Tap("PlayButton");
    ASSERT_TRUE(RunUntilScreen(screens::kBattleScreen));
    runtime->RunFrames(2);
    KillWithArrows(3);
    WinAndGoHome();

    OpenMissions();
    EXPECT_EQ(Text("Mission0Progress"), "3/3");
    EXPECT_EQ(Text("Mission1Progress"), "2/2") << "the third arrow kill finds it complete";
    EXPECT_EQ(Text("Mission2Progress"), "0/5");
    ASSERT_TRUE(Active("Mission0Claim"));
    // Taken after the battle and not assumed to be the 100 coins of the start, so that anything
    // the win paid does not disturb the sums below.
    const int coins = CoinManagerGlobal::Coins();
    Tap("Mission0Claim");
    EXPECT_EQ(CoinManagerGlobal::Coins(), coins + 37) << "the whole part of 37.9";
    EXPECT_FALSE(Active("Mission0Claim"));
    EXPECT_TRUE(Active("Mission0Claimed"));
    // A second press, even one that reaches the container, pays nothing.
    runtime->FindEntity("Mission0")->GetComponent<MissionContainer>()->ClaimReward();
    EXPECT_EQ(CoinManagerGlobal::Coins(), coins + 37);
    EXPECT_EQ(Text("Coins"), std::to_string(coins + 37));
    ASSERT_TRUE(engine::RunFramesAndSaveScreenshot(*runtime, 3, PicturePath("home_missions")));

    // The first game is destroyed before the second is built, so what the second shows has come
    // through the stored profile and not from live objects.
    runtime.reset();
    // Passing true here would set the coins back to 100 and store the set again.
    StartHome(false);
    EXPECT_EQ(CoinManagerGlobal::Coins(), coins + 37);
    OpenMissions();
    EXPECT_EQ(Text("Mission0Progress"), "3/3");
    EXPECT_TRUE(Active("Mission0Claimed"));
    EXPECT_FALSE(Active("Mission0Claim"));
    EXPECT_TRUE(Active("Mission1Claim")) << "still waiting for its claim";
    Tap("Mission1Claim");
    EXPECT_EQ(CoinManagerGlobal::Coins(), coins + 37 + 12);
}

}  // namespace
}  // namespace game
