// A player's daily streak on the real screens, with taps on the drawn controls: the first start marks
// day 1, restarts on later days move the streak on, a streak left for two days ends and its claim is
// tapped, and a day after the claim the streak starts over.
#include "engine/input/input.h"
#include "engine/render/render_system.h"
#include "engine/render/screenshot.h"
#include "engine/services/clock.h"
#include "engine/ui/ui_rect.h"
#include "game/core/game_services.h"
#include "game/economy/coin_manager_global.h"
#include "game/economy/diamond_manager.h"
#include "game/screens/screens.h"
#include "tests/engine/services/time_zone.h"
#include "tests/game/game_test_support.h"
#include "tests/game/home_popups.h"

#include <cstdlib>
#include <set>

namespace game {
namespace {

using engine::DateTime;

const DateTime kT0 = DateTime::FromParts(2026, 1, 1, 12, 0, 0, engine::DateTimeKind::Utc);

class StreakScenario : public testing::GameTest {
protected:
    // The game started `hours` after T0 on the same profile, on its home screen.
    void StartAt(double hours) {
        StartRuntime();
        runtime->Get<GameServices>().SetClock(std::make_unique<engine::SettableClock>(kT0.AddHours(hours)));
        Prefs().SetInt("NewPlayer", 1);
        ASSERT_TRUE(InstallGame(*runtime, GameOptions{testing::SourceData().string()}));
        ASSERT_TRUE(RunUntilScreen(screens::kHomeScreen));
        runtime->RunFrames(2);
        testing::SkipHomePacket(*runtime);
    }
    void Tap(const std::string& name) { TapElement(name); }
    bool Active(const std::string& name) {
        engine::Entity* e = runtime->FindEntity(name);
        return e && e->ActiveInHierarchy();
    }
    std::string Text(const std::string& name) {
        engine::Entity* e = runtime->FindEntity(name);
        return e ? e->GetComponent<TextView>()->Text() : "(none)";
    }
    // Ticks of the seven days, as "1100000".
    std::string Ticks() {
        std::string s;
        for (int d = 1; d <= 7; ++d) s += Active("StreakDay" + std::to_string(d) + "Tick") ? '1' : '0';
        return s;
    }
    void OpenPanel() {
        Tap("StreakButton");
        ASSERT_TRUE(Active("StreakPanel"));
    }
};

TEST_F(StreakScenario, DaysAdvanceAcrossRestartsAndTheEndedStreakIsClaimedWithATap) {
    engine::testing::ScopedTimeZone zone("UTC0");
    StartAt(0);
    EXPECT_FALSE(Active("StreakPanel"));
    OpenPanel();
    EXPECT_EQ(Ticks(), "1000000");
    EXPECT_TRUE(Active("StreakDay1Today"));
    EXPECT_EQ(Text("StreakDay1Label"), "Day 1");
    EXPECT_EQ(Text("StreakDay1Reward"), "100");  // data/streak.json: day 1 pays 100 coins, day 2 5 diamonds
    EXPECT_EQ(Text("StreakDay2Reward"), "5");
    // 12:00 on day 1: seven days from this midnight are 6 d 12 h away.
    EXPECT_EQ(Text("StreakTimer"), "6d 12h : 0m");
    EXPECT_FALSE(Active("StreakClaim"));
    Tap("StreakClose");
    EXPECT_FALSE(Active("StreakPanel"));

    // 30 h on, day 1's window has run out with day 1 done: day 2 is in progress, marked next start.
    StartAt(30);
    OpenPanel();
    EXPECT_EQ(Ticks(), "1000000");
    EXPECT_TRUE(Active("StreakDay2Today"));
    EXPECT_FALSE(Active("StreakDay1Today"));
    StartAt(31);
    OpenPanel();
    EXPECT_EQ(Ticks(), "1100000");

    // Day 2's window began at 30 h; 49 h later two windows are gone and the streak has ended.
    StartAt(30 + 49);
    OpenPanel();
    EXPECT_EQ(Text("StreakTimer"), "Streak expired");
    ASSERT_TRUE(Active("StreakClaim"));
    const int coins = CoinManagerGlobal::Coins();
    const int diamonds = diamondManager::Diamond();
    Tap("StreakClaim");
    EXPECT_EQ(CoinManagerGlobal::Coins(), coins + 100);
    EXPECT_EQ(diamondManager::Diamond(), diamonds + 5);
    EXPECT_FALSE(Active("StreakClaim"));
    // Hidden now: a second press is refused and pays nothing.
    EXPECT_FALSE(runtime->FindEntity("StreakClaim")->GetComponent<ButtonView>()->Press());
    EXPECT_EQ(CoinManagerGlobal::Coins(), coins + 100);
    Tap("StreakClose");

    // A day after the claim the streak starts over and this start marks day 1.
    StartAt(30 + 49 + 24);
    OpenPanel();
    EXPECT_EQ(Ticks(), "1000000");
    EXPECT_TRUE(Active("StreakDay1Today"));
}

TEST_F(StreakScenario, ClosingAnEndedStreakGivesItsRewardsUpAndStartsAtDayOne) {
    StartAt(0);
    StartAt(49);
    OpenPanel();
    ASSERT_TRUE(Active("StreakClaim"));
    const int coins = CoinManagerGlobal::Coins();
    Tap("StreakClose");
    EXPECT_EQ(CoinManagerGlobal::Coins(), coins);
    OpenPanel();
    EXPECT_FALSE(Active("StreakClaim"));
    EXPECT_EQ(Ticks(), "0000000") << "restarted; day 1 is marked at the next start";
    StartAt(50);
    OpenPanel();
    EXPECT_EQ(Ticks(), "1000000");
}

}  // namespace
}  // namespace game

namespace game {
namespace {

// The popup drawn by the software renderer; set COGSTORM_SCREENSHOT_DIR to keep the PNG.
TEST_F(StreakScenario, ThePopupIsDrawn) {
    StartAt(0);
    const char* keep = std::getenv("COGSTORM_SCREENSHOT_DIR");
    const auto dir = (keep && *keep) ? std::filesystem::path(keep) : dataDir.Path();
    ASSERT_TRUE(engine::RunFramesAndSaveScreenshot(*runtime, 5, (dir / "home_streak_button.png").string()));
    OpenPanel();
    ASSERT_TRUE(engine::RunFramesAndSaveScreenshot(*runtime, 5, (dir / "home_streak.png").string()));
    std::vector<std::uint32_t> pixels;
    int w = 0, h = 0;
    ASSERT_TRUE(runtime->Get<engine::RenderSystem>().GetRenderer().ReadPixels(pixels, w, h));
    EXPECT_GT(std::set<std::uint32_t>(pixels.begin(), pixels.end()).size(), 20u);
}

}  // namespace
}  // namespace game
