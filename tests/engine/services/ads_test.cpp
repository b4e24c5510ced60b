/*
 * Drives a scripted and a local ad backend by hand and checks which notifications arrive, in what
 * order and in which frame. Load and show requests give their answers through a FrameQueue, so a
 * test makes a call, may check that nothing has arrived yet, and then runs a frame. Seen listens
 * to a service and records the events for comparison. The last test follows the application key
 * from the environment into both backends and searches the captured log for it.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/frame_queue.h"
#include "engine/core/log.h"
#include "engine/services/local_ad_service.h"
#include "engine/services/scripted_ad_service.h"
#include "engine/services/settings.h"
#include "tests/engine/store/temp_dir.h"

namespace {

using engine::AdEvent;
using engine::AdEventKind;
using engine::AdOutcome;
using engine::AdType;
using engine::AdTypeSet;
using engine::FrameQueue;
using engine::LocalAdService;
using engine::LogCapture;
using engine::LogLevel;
using engine::ScriptedAdService;

// The key test searches the log for this text, so it has to be something no ordinary message would
// contain.
constexpr const char* kKey = "5f2b9c0e7a1d4e8f9b3c6a2d0e7f1a4b8c5d2e9f0a3b6c7d";
// The local service refuses to load a type left out of its requested set, so the fixtures ask for
// all three.
const AdTypeSet kRequested{AdType::Interstitial, AdType::Rewarded, AdType::Banner};

// What the listeners saw, frame by frame.
struct Seen {
    // The listener holds this object's address and is never removed, so a Seen must not be copied
    // or moved, and must live through every later delivery.
    explicit Seen(engine::IAdService& ads) {
        ads.AddListener([this](const AdEvent& e) { events.push_back(e); });
    }
    std::vector<AdEventKind> Kinds() const {
        std::vector<AdEventKind> kinds;
        for (const AdEvent& e : events) kinds.push_back(e.kind);
        return kinds;
    }
    // The kinds delivered by the next frame, cleared afterwards.
    std::vector<AdEventKind> NextFrame(FrameQueue& frames) {
        // Clearing comes first, so events of earlier frames are dropped while the new ones stay in
        // the list for checks on placement, reason or finished.
        events.clear();
        frames.RunPending();
        return Kinds();
    }
    std::vector<AdEvent> events;
};

using Kinds = std::vector<AdEventKind>;

// ---------------------------------------------------------------------------------------------------
// Scripted backend

class ScriptedAdServiceTest : public ::testing::Test {
protected:
    // Completes initialisation before each test; a failed assertion here makes GoogleTest skip the
    // test body. Events from this frame may still be in the recorder, so a test that expects an
    // empty list clears it first.
    void SetUp() override {
        ads.Initialize(kKey, kRequested);
        frames.RunPending();
        ASSERT_TRUE(ads.IsInitialized());
    }
    // The order of these members matters: the service is built on the queue and the recorder on
    // the service, and they are destroyed in reverse.
    FrameQueue frames;
    ScriptedAdService ads{frames};
    Seen seen{ads};
};

TEST_F(ScriptedAdServiceTest, NotificationsArriveOnTheNextFrameNotInsideShow) {
    ads.SetReady(AdType::Rewarded, true);
    // Each close starts another show, so this chain never ends by itself. Work queued during
    // delivery has to wait for the next RunPending; if it ran in the same call, the first
    // NextFrame would not return.
    ads.AddListener([&](const AdEvent& e) {
        // Delivered by the frame queue, so a listener may show the next ad right away.
        if (e.kind == AdEventKind::RewardedClosed) ads.ShowRewarded("again");
    });
    seen.events.clear();
    ads.ShowRewarded("Revive");
    EXPECT_TRUE(seen.events.empty());
    EXPECT_EQ(seen.NextFrame(frames), (Kinds{AdEventKind::RewardedFinished, AdEventKind::RewardedClosed}));
    EXPECT_EQ(seen.events[0].placement, "Revive");
    EXPECT_TRUE(seen.events[1].finished);
    // Readiness is still on after the first show, so the listener's own request succeeds without
    // another SetReady.
    EXPECT_EQ(seen.NextFrame(frames), (Kinds{AdEventKind::RewardedFinished, AdEventKind::RewardedClosed}));
    EXPECT_EQ(seen.events[0].placement, "again");
}

struct OutcomeCase {
    // Becomes part of the generated test name, so it must be unique and hold only letters, digits
    // or underscores.
    const char* name;
    AdType type;
    bool ready;
    AdOutcome outcome;
    // The whole content of the one frame after the show, in delivery order.
    Kinds expected;
    bool finished;  // of the rewarded closed notification
};

class ScriptedOutcomeTest : public ScriptedAdServiceTest,
                            public ::testing::WithParamInterface<OutcomeCase> {};

TEST_P(ScriptedOutcomeTest, EachOutcomeGivesItsNotifications) {
    const OutcomeCase& c = GetParam();
    ads.SetReady(c.type, c.ready);
    // When the type is not ready this outcome goes unused, which is why those cases queue Finished
    // and still expect a failed show.
    ads.QueueOutcome(c.outcome);
    if (c.type == AdType::Rewarded) {
        ads.ShowRewarded("WinCoins");
    } else {
        ads.ShowInterstitial("PreBoss");
    }
    EXPECT_EQ(seen.NextFrame(frames), c.expected);
    // Failed shows and interstitials have no rewarded close, so the case's finished flag is not
    // looked at for them.
    if (!seen.events.empty() && seen.events.back().kind == AdEventKind::RewardedClosed) {
        EXPECT_EQ(seen.events.back().finished, c.finished);
    }
    EXPECT_EQ(ads.IsReady(c.type), c.ready);  // readiness is what the test set
}

// Both ad types go through finished, skipped, failed and not ready. A skipped rewarded ad still
// closes but loses its RewardedFinished event, while an interstitial closes the same way whether
// finished or skipped.
INSTANTIATE_TEST_SUITE_P(Cases, ScriptedOutcomeTest,
                         ::testing::Values(OutcomeCase{"RewardedFinished",
                                                       AdType::Rewarded,
                                                       true,
                                                       AdOutcome::Finished,
                                                       {AdEventKind::RewardedFinished,
                                                        AdEventKind::RewardedClosed},
                                                       true},
                                           OutcomeCase{"RewardedSkipped",
                                                       AdType::Rewarded,
                                                       true,
                                                       AdOutcome::Skipped,
                                                       {AdEventKind::RewardedClosed},
                                                       false},
                                           OutcomeCase{"RewardedFailed",
                                                       AdType::Rewarded,
                                                       true,
                                                       AdOutcome::Failed,
                                                       {AdEventKind::RewardedShowFailed},
                                                       false},
                                           OutcomeCase{"RewardedNotReady",
                                                       AdType::Rewarded,
                                                       false,
                                                       AdOutcome::Finished,
                                                       {AdEventKind::RewardedShowFailed},
                                                       false},
                                           OutcomeCase{"InterstitialFinished",
                                                       AdType::Interstitial,
                                                       true,
                                                       AdOutcome::Finished,
                                                       {AdEventKind::InterstitialClosed},
                                                       false},
                                           OutcomeCase{"InterstitialSkipped",
                                                       AdType::Interstitial,
                                                       true,
                                                       AdOutcome::Skipped,
                                                       {AdEventKind::InterstitialClosed},
                                                       false},
                                           OutcomeCase{"InterstitialFailed",
                                                       AdType::Interstitial,
                                                       true,
                                                       AdOutcome::Failed,
                                                       {AdEventKind::InterstitialShowFailed},
                                                       false},
                                           OutcomeCase{"InterstitialNotReady",
                                                       AdType::Interstitial,
                                                       false,
                                                       AdOutcome::Finished,
                                                       {AdEventKind::InterstitialShowFailed},
                                                       false}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(ScriptedAdServiceTest, OutcomesAreUsedInOrderOnlyByShowsThatHappen) {
    ads.QueueOutcome(AdOutcome::Skipped);
    ads.QueueOutcome(AdOutcome::Failed);
    ads.ShowRewarded("notReady");  // fails without taking an outcome
    EXPECT_EQ(seen.NextFrame(frames), (Kinds{AdEventKind::RewardedShowFailed}));
    EXPECT_EQ(seen.events[0].reason, "no ad loaded");
    ads.SetReady(AdType::Rewarded, true);
    ads.ShowRewarded("a");
    ads.ShowRewarded("b");
    ads.ShowRewarded("c");  // the queue is empty: finished
    // "a" takes Skipped and only closes, "b" takes Failed, and "c" falls back to finished with two
    // events. All three answers share one frame, in call order.
    EXPECT_EQ(seen.NextFrame(frames), (Kinds{AdEventKind::RewardedClosed, AdEventKind::RewardedShowFailed,
                                             AdEventKind::RewardedFinished, AdEventKind::RewardedClosed}));
}

TEST_F(ScriptedAdServiceTest, RecordsCallsEventsAndWhatItWasGiven) {
    ads.SetTestMode(true);
    // Failure is set per type, so the rewarded load below still succeeds.
    ads.SetLoadsFail(AdType::Interstitial, true);
    ads.Load(AdType::Rewarded);
    ads.Load(AdType::Interstitial);
    // Load does not make the ad ready; that happens when the frame delivers the result.
    EXPECT_FALSE(ads.IsReady(AdType::Rewarded));
    EXPECT_EQ(seen.NextFrame(frames), (Kinds{AdEventKind::Loaded, AdEventKind::LoadFailed}));
    EXPECT_TRUE(ads.IsReady(AdType::Rewarded));
    EXPECT_FALSE(ads.IsReady(AdType::Interstitial));
    ads.ShowRewarded("Revive");
    ads.LogEvent("ad_watched", {{"level", 1}, {"placement", "Revive"}});

    using Call = ScriptedAdService::Call;
    // The first entry comes from SetUp. Calls without an ad type are recorded as Interstitial, and
    // the last field holds the placement or the switch state. SetLoadsFail and LogEvent leave no
    // entry here.
    EXPECT_EQ(ads.Calls(), (std::vector<Call>{{"Initialize", AdType::Interstitial, ""},
                                              {"SetTestMode", AdType::Interstitial, "on"},
                                              {"Load", AdType::Rewarded, ""},
                                              {"Load", AdType::Interstitial, ""},
                                              {"ShowRewarded", AdType::Rewarded, "Revive"}}));
    EXPECT_EQ(ads.CountCalls("Load"), 2);
    ASSERT_EQ(ads.LoggedEvents().size(), 1u);
    EXPECT_EQ(ads.LoggedEvents()[0].name, "ad_watched");
    // The int literal is stored as a 64-bit integer; std::get throws if the parameter holds
    // another type.
    EXPECT_EQ(std::get<std::int64_t>(ads.LoggedEvents()[0].params.at("level")), 1);
    EXPECT_EQ(ads.ReceivedAppKey(), kKey);
    EXPECT_EQ(ads.RequestedTypes(), kRequested);
    EXPECT_TRUE(ads.TestMode());
}

TEST(ScriptedAdServiceSetupTest, AnInitialisationThatNeverCompletes) {
    FrameQueue frames;
    ScriptedAdService ads(frames);
    Seen seen(ads);
    ads.SetInitializeSucceeds(false);
    ads.Initialize(kKey, kRequested);
    // A second frame gives a late completion the chance to show up. No failure event is expected
    // either.
    frames.RunPending();
    frames.RunPending();
    EXPECT_FALSE(ads.IsInitialized());
    EXPECT_TRUE(seen.events.empty());
}

// ---------------------------------------------------------------------------------------------------
// Local backend

class LocalAdServiceTest : public ::testing::Test {
protected:
    // Called by the tests themselves and not from SetUp, because some of them check requests made
    // before initialisation or without a key. It expects Initialized to be the only event of its
    // frame.
    void Start() {
        ads.Initialize(kKey, kRequested);
        EXPECT_FALSE(ads.IsInitialized());
        EXPECT_EQ(seen.NextFrame(frames), (Kinds{AdEventKind::Initialized}));
        ASSERT_TRUE(ads.IsInitialized());
    }
    // Leaves the Loaded event in the recorder, so a caller that next expects silence must clear
    // it.
    void StartAndLoad(AdType type) {
        Start();
        ads.Load(type);
        EXPECT_FALSE(ads.IsReady(type));
        EXPECT_EQ(seen.NextFrame(frames), (Kinds{AdEventKind::Loaded}));
        ASSERT_TRUE(ads.IsReady(type));
    }
    FrameQueue frames;
    LocalAdService ads{frames};
    Seen seen{ads};
};

TEST_F(LocalAdServiceTest, HeadlessShowEndsOnTheNextFrameAndTheNextAdLoadsAfterIt) {
    StartAndLoad(AdType::Rewarded);
    seen.events.clear();
    // With no presenter set, the ad ends by itself and counts as finished.
    ads.ShowRewarded("Revive");
    EXPECT_TRUE(seen.events.empty());
    // Showing uses up the loaded ad at once, before its events are delivered.
    EXPECT_FALSE(ads.IsReady(AdType::Rewarded));
    EXPECT_TRUE(ads.IsShowing());
    EXPECT_EQ(seen.NextFrame(frames), (Kinds{AdEventKind::RewardedFinished, AdEventKind::RewardedClosed}));
    EXPECT_EQ(seen.events[1].placement, "Revive");
    EXPECT_TRUE(seen.events[1].finished);
    EXPECT_FALSE(ads.IsShowing());
    // The service loads a replacement without being asked. That request is made as the ad ends, so
    // its result comes one frame after the close.
    EXPECT_EQ(seen.NextFrame(frames), (Kinds{AdEventKind::Loaded}));
    EXPECT_TRUE(ads.IsReady(AdType::Rewarded));

    ads.Load(AdType::Interstitial);
    frames.RunPending();
    ads.ShowInterstitial("ReturnHome");
    EXPECT_EQ(seen.NextFrame(frames), (Kinds{AdEventKind::InterstitialClosed}));
}

TEST_F(LocalAdServiceTest, RequestsItCannotServeFailOnTheNextFrame) {
    ads.Load(AdType::Rewarded);  // before initialisation
    EXPECT_EQ(seen.NextFrame(frames), (Kinds{AdEventKind::LoadFailed}));
    EXPECT_EQ(seen.events[0].reason, "not initialised");

    // A queue of its own keeps this service's work apart from the fixture's frames.
    FrameQueue otherFrames;
    LocalAdService narrow(otherFrames);
    Seen narrowSeen(narrow);
    narrow.Initialize(kKey, {AdType::Rewarded});
    otherFrames.RunPending();
    // Initialised, but only for rewarded ads, so an interstitial is refused.
    narrow.Load(AdType::Interstitial);
    EXPECT_EQ(narrowSeen.NextFrame(otherFrames), (Kinds{AdEventKind::LoadFailed}));

    // The early refusal does no lasting harm: the same service still initialises normally.
    Start();
    seen.events.clear();
    ads.ShowInterstitial("PreBoss");  // nothing loaded
    EXPECT_TRUE(seen.events.empty());
    EXPECT_EQ(seen.NextFrame(frames), (Kinds{AdEventKind::InterstitialShowFailed}));

    ads.SetLoadsFail(true);
    ads.Load(AdType::Rewarded);
    EXPECT_EQ(seen.NextFrame(frames), (Kinds{AdEventKind::LoadFailed}));
    EXPECT_FALSE(ads.IsReady(AdType::Rewarded));
    ads.SetLoadsFail(false);
    ads.Load(AdType::Rewarded);
    frames.RunPending();
    ads.SetShowsFail(true);
    ads.ShowRewarded("FreeGear");
    // A failed show also uses up the ad and triggers a reload. Here both events land in one frame,
    // unlike a normal close, where Loaded follows a frame later.
    EXPECT_EQ(seen.NextFrame(frames), (Kinds{AdEventKind::RewardedShowFailed, AdEventKind::Loaded}));
}

TEST_F(LocalAdServiceTest, WithoutAKeyItStaysOffAndSaysWhyWithoutSecrets) {
    LogCapture log;
    ads.Initialize("", kRequested);
    frames.RunPending();
    // The second frame shows that the service stays off and does not repeat its warning.
    frames.RunPending();
    EXPECT_FALSE(ads.IsInitialized());
    EXPECT_TRUE(seen.events.empty());
    EXPECT_EQ(log.Count(LogLevel::Warning), 1u);
    ads.ShowRewarded("Revive");
    // A show request is still answered, so a caller waiting for a result is not left hanging.
    EXPECT_EQ(seen.NextFrame(frames), (Kinds{AdEventKind::RewardedShowFailed}));
}

TEST_F(LocalAdServiceTest, AWindowOverlayClosesTheAdWhenItSays) {
    std::vector<engine::AdPresentation> shown;
    std::function<void(AdOutcome)> close;
    // Stands in for the overlay: it notes what it was asked to present and keeps the callback, so
    // the test decides when the ad ends.
    ads.SetPresenter([&](const engine::AdPresentation& ad, std::function<void(AdOutcome)> done) {
        shown.push_back(ad);
        close = std::move(done);
    });
    ads.SetTestMode(true);
    StartAndLoad(AdType::Rewarded);
    ads.ShowRewarded("X3HomeCoins");
    // The presenter runs inside ShowRewarded, before any frame. The assertion guards the indexing
    // below and the later use of the callback, which is empty until then.
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(shown[0].placement, "X3HomeCoins");
    EXPECT_TRUE(shown[0].testMode);
    EXPECT_EQ(seen.NextFrame(frames), Kinds{});  // the overlay is still open
    // No interstitial was loaded either, yet the reason names the open ad, so that check comes
    // first.
    ads.ShowInterstitial("PreBoss");
    EXPECT_EQ(seen.NextFrame(frames), (Kinds{AdEventKind::InterstitialShowFailed}));  // one at a time
    EXPECT_EQ(seen.events[0].reason, "another ad is showing");

    seen.events.clear();
    // The first answer decides: Skipped gives a close without a RewardedFinished. Neither call
    // notifies listeners directly; the result waits for the frame.
    close(AdOutcome::Skipped);
    close(AdOutcome::Finished);  // a second answer is ignored
    EXPECT_TRUE(seen.events.empty());
    EXPECT_EQ(seen.NextFrame(frames), (Kinds{AdEventKind::RewardedClosed}));
    EXPECT_FALSE(seen.events[0].finished);
    // A skipped ad is replaced just like a finished one.
    EXPECT_EQ(seen.NextFrame(frames), (Kinds{AdEventKind::Loaded}));
}

TEST(LocalAdServiceLifetimeTest, AnswersAfterTheServiceIsGoneAreIgnored) {
    FrameQueue frames;
    std::function<void(AdOutcome)> close;
    // Held by pointer so that it can be destroyed while the queue and the overlay's callback live
    // on.
    auto ads = std::make_unique<LocalAdService>(frames);
    ads->SetPresenter(
        [&](const engine::AdPresentation&, std::function<void(AdOutcome)> done) { close = done; });
    ads->Initialize(kKey, kRequested);
    frames.RunPending();
    ads->Load(AdType::Interstitial);
    frames.RunPending();
    ads->ShowInterstitial("ReturnHome");
    ads->Load(AdType::Rewarded);  // leaves work in the frame queue
    // Two ways back to the service remain at this point: the stored callback and the load still
    // waiting in the queue. Both are used below.
    ads.reset();
    close(AdOutcome::Finished);
    frames.RunPending();  // nothing runs on the destroyed service (ASan would tell)
    SUCCEED();
}

TEST_F(LocalAdServiceTest, ListenersMayLeaveDuringDelivery) {
    std::vector<std::string> calls;
    // The first listener captures both ids by reference and reads them when an event arrives, by
    // which time both are assigned.
    engine::IAdService::ListenerId second = 0;
    engine::IAdService::ListenerId first = ads.AddListener([&](const AdEvent&) {
        calls.push_back("first");
        ads.RemoveListener(first);
        ads.RemoveListener(second);
        ads.AddListener([&](const AdEvent&) { calls.push_back("added"); });
    });
    second = ads.AddListener([&](const AdEvent&) { calls.push_back("second"); });
    Start();
    // The second listener was registered when delivery began, yet its removal takes effect at
    // once. The one added meanwhile does not get the current event.
    EXPECT_EQ(calls, std::vector<std::string>{"first"});
    ads.Load(AdType::Rewarded);
    frames.RunPending();
    // For the next event just the added listener remains, next to the fixture's recorder.
    EXPECT_EQ(calls, (std::vector<std::string>{"first", "added"}));
}

// ---------------------------------------------------------------------------------------------------
// The application key

TEST(AdKeyTest, TheKeyFromTheSettingsReachesTheServiceAndNoLogLine) {
    engine::testing::TempDir dir;
    // The temporary stream closes at the end of this statement, so the file is complete before the
    // settings are read.
    std::ofstream(dir / "settings.json") << R"({"adAppKey": "from-the-file-not-used"})";
    // The last argument overwrites an existing value. The variable belongs to the whole process,
    // so it is unset further down.
    setenv("COGSTORM_AD_APP_KEY", kKey, 1);
    // Started before the settings load, so lines logged while reading the key are searched as
    // well.
    LogCapture log;
    const engine::Settings settings = engine::Settings::Load(dir.Path());

    FrameQueue frames;
    ScriptedAdService scripted(frames);
    scripted.Initialize(settings.AdAppKey(), kRequested);
    // The environment variable wins over the value in the settings file.
    EXPECT_EQ(scripted.ReceivedAppKey(), kKey);

    LocalAdService local(frames);
    local.SetTestMode(true);
    local.Initialize(settings.AdAppKey(), kRequested);
    frames.RunPending();
    ASSERT_TRUE(local.IsInitialized());
    local.Initialize(settings.AdAppKey(), kRequested);  // a second call is refused, also without the key
    // Loading, showing and event logging are all exercised so that whatever they log is among the
    // lines searched.
    for (AdType type : {AdType::Interstitial, AdType::Rewarded, AdType::Banner}) local.Load(type);
    frames.RunPending();
    local.ShowInterstitial("PreBoss");
    local.ShowRewarded("Revive");
    local.LogEvent("level_start", {{"level", 1}});
    frames.RunPending();
    frames.RunPending();
    unsetenv("COGSTORM_AD_APP_KEY");

    // Without this, an empty capture would let the loop below pass without checking anything.
    EXPECT_FALSE(log.Lines().empty());
    for (const engine::LogLine& line : log.Lines()) {
        EXPECT_EQ(line.text.find(kKey), std::string::npos) << line.text;
        // The file's value lost to the environment, but it must stay out of the log too.
        EXPECT_EQ(line.text.find("from-the-file"), std::string::npos) << line.text;
    }
}

}  // namespace
