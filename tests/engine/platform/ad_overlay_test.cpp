/*
 * Plays local ads through the overlay and checks which events each way of closing yields. The
 * fixture loads both ad types; a test then shows one, runs frames to pass the countdown, taps the
 * close control and reads the recorded events a few frames later. Events are cleared between
 * shows, as a check looks at everything recorded so far.
 */
#include "engine/platform/ad_overlay.h"

#include "engine/ui/ui_system.h"
#include "engine/ui/ui_touch.h"

#include "engine/render/screenshot.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include <vector>

namespace {

using namespace engine;

class AdOverlayTest : public ::testing::Test {
protected:
    AdOverlayTest() : ads(rt.Queue()) {
        rt.Get<UiSystem>();
        ads.SetPresenter(AdOverlay::Presenter(rt));
        ads.AddListener([this](const AdEvent& e) { events.push_back(e); });
        ads.Initialize("0a1b2c3d4e5f60718293a4b5c6d7e8f90a1b2c3d4e5f6071",
                       {AdType::Rewarded, AdType::Interstitial});
        rt.Tick();
        ads.Load(AdType::Rewarded);
        ads.Load(AdType::Interstitial);
        // Gives both loads time to finish; clearing afterwards keeps setup events out of the
        // tests.
        rt.RunFrames(2);
        events.clear();
    }
    bool Saw(AdEventKind kind) const {
        for (const auto& e : events) {
            if (e.kind == kind) return true;
        }
        return false;
    }
    // Looked up anew each time, since closing an ad removes the overlay and a kept pointer would
    // go stale.
    Entity* CloseButton() const { return rt.FindEntity("AdClose"); }

    // Declared before ads, which is built on this runtime's queue, and so destroyed after it.
    Runtime rt;
    LocalAdService ads;
    std::vector<AdEvent> events;
};

TEST_F(AdOverlayTest, RewardedPaysOnlyWhenWatchedToTheEnd) {
    ASSERT_TRUE(ads.IsReady(AdType::Rewarded));
    ads.ShowRewarded("revive");
    rt.Tick();
    ASSERT_NE(CloseButton(), nullptr) << "the overlay is up";
    ASSERT_TRUE(TapUi(rt, *CloseButton()));
    rt.RunFrames(3);
    EXPECT_FALSE(Saw(AdEventKind::RewardedFinished)) << "closed early: no reward";
    EXPECT_TRUE(Saw(AdEventKind::RewardedClosed));
    EXPECT_EQ(rt.FindEntity("AdOverlay"), nullptr);

    events.clear();
    rt.RunFrames(2);
    ads.ShowRewarded("revive");
    rt.SetTimeScale(0.0f);  // the countdown runs on real time
    // Sixty frames a second, with two spare to get past the end of the countdown.
    rt.RunFrames(static_cast<int>(AdOverlay::kRewardedSeconds * 60) + 2);
    ASSERT_NE(CloseButton(), nullptr);
    if (const char* dir = std::getenv("COGSTORM_SCREENSHOT_DIR")) {
        EXPECT_TRUE(RunFramesAndSaveScreenshot(rt, 1, std::string(dir) + "/ad_overlay.png"));
    }
    ASSERT_TRUE(TapUi(rt, *CloseButton()));
    rt.RunFrames(3);
    EXPECT_TRUE(Saw(AdEventKind::RewardedFinished));
}

TEST_F(AdOverlayTest, InterstitialClosesOnlyAfterItsCountdown) {
    ads.ShowInterstitial("ReturnHome");
    rt.Tick();
    ASSERT_NE(CloseButton(), nullptr);
    // The tap's result is left unchecked: what matters is that no close event follows.
    TapUi(rt, *CloseButton());
    rt.RunFrames(3);
    EXPECT_FALSE(Saw(AdEventKind::InterstitialClosed)) << "the close control waits";
    rt.RunFrames(static_cast<int>(AdOverlay::kInterstitialSeconds * 60));
    ASSERT_TRUE(TapUi(rt, *CloseButton()));
    rt.RunFrames(3);
    EXPECT_TRUE(Saw(AdEventKind::InterstitialClosed));
}

}  // namespace
