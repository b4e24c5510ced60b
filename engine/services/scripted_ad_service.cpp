/*
 * Stands in for a real ad backend by recording the requests it gets and answering from a script
 * set beforehand. Load and Show end by handing an event to Post, and readiness changes in the
 * callback given along with it, so a test sees the result only once the next frame has come. Show
 * looks at the readiness flags first and only then takes an outcome from the queue.
 */
#include "engine/services/scripted_ad_service.h"

#include <algorithm>

#include "engine/core/log.h"

namespace engine {

ScriptedAdService::ScriptedAdService(FrameQueue& frames) : AdServiceBase(frames) {}

void ScriptedAdService::SetTestMode(bool enabled) {
    calls_.push_back({"SetTestMode", AdType::Interstitial, enabled ? "on" : "off"});
    testMode_ = enabled;
}

void ScriptedAdService::Initialize(std::string_view appKey, AdTypeSet types) {
    calls_.push_back({"Initialize", AdType::Interstitial, {}});
    receivedAppKey_ = appKey;
    requested_ = types;
    if (appKey.empty()) {
        Log::Warning("ScriptedAdService: no application key; ads stay off");
        return;
    }
    // With success scripted off nothing is posted, not even a failure event, and IsInitialized
    // keeps its value.
    if (initializeSucceeds_) Post(AdEvent::Of(AdEventKind::Initialized), [this] { initialized_ = true; });
}

void ScriptedAdService::Load(AdType type) {
    calls_.push_back({"Load", type, {}});
    // A failed load leaves ready_ alone, so a type the test had made ready stays ready.
    if (loadsFail_[Index(type)]) {
        Post(AdEvent::Of(AdEventKind::LoadFailed, type).Because("scripted load failure"));
        return;
    }
    Post(AdEvent::Of(AdEventKind::Loaded, type), [this, type] { ready_[Index(type)] = true; });
}

bool ScriptedAdService::IsReady(AdType type) const {
    return ready_[Index(type)];
}

void ScriptedAdService::LogEvent(std::string_view name, const EventParams& params) {
    loggedEvents_.push_back({std::string(name), params});
}

int ScriptedAdService::CountCalls(std::string_view operation) const {
    return static_cast<int>(std::count_if(calls_.begin(), calls_.end(),
                                          [&](const Call& call) { return call.operation == operation; }));
}

void ScriptedAdService::Show(AdType type, std::string_view placement) {
    const bool rewarded = type == AdType::Rewarded;
    // Recorded before the readiness check, so CountCalls also counts shows that fail.
    calls_.push_back({rewarded ? "ShowRewarded" : "ShowInterstitial", type, std::string(placement)});
    AdEvent event = AdEvent::Of(AdEventKind::InterstitialClosed, type, std::string(placement));
    const auto fail = [&](std::string reason) {
        event.kind = rewarded ? AdEventKind::RewardedShowFailed : AdEventKind::InterstitialShowFailed;
        event.reason = std::move(reason);
        Post(std::move(event));
    };
    if (!IsReady(type)) return fail("no ad loaded");  // the scripted outcome waits for a real show
    AdOutcome outcome = AdOutcome::Finished;
    if (!outcomes_.empty()) {
        outcome = outcomes_.front();
        outcomes_.pop_front();
    }
    if (outcome == AdOutcome::Failed) return fail("scripted show failure");
    if (!rewarded) {
        event.kind = AdEventKind::InterstitialClosed;
        Post(std::move(event));
        return;
    }
    if (outcome == AdOutcome::Finished) {
        // A copy, because event is sent again below. A rewarded show that finishes posts
        // RewardedFinished and then RewardedClosed with finished true; one that neither finishes
        // nor fails posts only RewardedClosed with finished false.
        AdEvent finished = event;
        finished.kind = AdEventKind::RewardedFinished;
        Post(std::move(finished));
    }
    event.kind = AdEventKind::RewardedClosed;
    event.finished = outcome == AdOutcome::Finished;
    Post(std::move(event));
}

}  // namespace engine
