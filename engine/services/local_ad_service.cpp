/*
 * Simulates ads as a small state machine whose answers go out through Post, often with a function
 * that changes the state as the notification arrives. A type has to be requested in Initialize and
 * pass through Load before it can be shown. Show uses up the ready ad, and Finish reports how it
 * ended and loads the next one. Each type has its own slot for loading and readiness, while one
 * shared flag keeps a second ad from starting.
 */
#include "engine/services/local_ad_service.h"

#include <memory>

#include "engine/core/log.h"

namespace engine {

LocalAdService::LocalAdService(FrameQueue& frames) : AdServiceBase(frames) {}

void LocalAdService::SetTestMode(bool enabled) {
    testMode_ = enabled;
    Log::Info("LocalAdService: test mode {}", enabled ? "on" : "off");
}

void LocalAdService::Initialize(std::string_view appKey, AdTypeSet types) {
    if (appKey.empty()) {
        Log::Warning("LocalAdService: no application key is set (setting adAppKey); ads stay off");
        return;
    }
    // Never cleared, so it stops a repeated call both before and after Initialized arrives. The
    // empty-key return above leaves it unset, so a later call with a key still works.
    if (initializing_) {
        Log::Warning("LocalAdService: already initialised; the second call is ignored");
        return;
    }
    initializing_ = true;
    requested_ = types;
    Log::Info("LocalAdService: initialising for {}{}", types.ToText(), testMode_ ? " in test mode" : "");
    Post(AdEvent::Of(AdEventKind::Initialized), [this] { initialized_ = true; });
}

void LocalAdService::Load(AdType type) {
    if (!initialized_ || !requested_.Has(type)) {
        Post(AdEvent::Of(AdEventKind::LoadFailed, type)
                 .Because(initialized_ ? "ad type not requested at initialisation" : "not initialised"));
        return;
    }
    Slot& slot = SlotOf(type);
    // A slot holds one ad at most; a request while one is ready or on its way is dropped without a
    // notification.
    if (slot.ready || slot.loading) return;
    slot.loading = true;
    if (loadsFail_) {
        // Nothing retries by itself after this failure; clearing the flag lets a later Load try
        // again.
        Post(AdEvent::Of(AdEventKind::LoadFailed, type).Because("no fill (simulated)"),
             [this, type] { SlotOf(type).loading = false; });
    } else {
        Post(AdEvent::Of(AdEventKind::Loaded, type), [this, type] {
            SlotOf(type).loading = false;
            SlotOf(type).ready = true;
        });
    }
}

bool LocalAdService::IsReady(AdType type) const {
    return initialized_ && slots_[static_cast<std::size_t>(type)].ready;
}

void LocalAdService::LogEvent(std::string_view name, const EventParams& params) {
    Log::Info("LocalAdService: event {} ({})", name, FormatEventParams(params));
    if (eventSink_) eventSink_(name, params);
}

void LocalAdService::Show(AdType type, std::string_view placement) {
    if (showing_) return FailShow(type, placement, "another ad is showing");
    if (!IsReady(type)) return FailShow(type, placement, "no ad loaded");
    // Used up before the outcome is known; otherwise the Load that follows would find the slot
    // ready and return.
    SlotOf(type).ready = false;
    if (showsFail_) {
        FailShow(type, placement, "show failed (simulated)");
        Load(type);
        return;
    }
    showing_ = true;
    Log::Info("LocalAdService: showing {} ad for {}", AdTypeName(type), placement);
    // The callback needs its own copy, since the text behind the view may be gone when the overlay
    // closes.
    std::string where(placement);
    if (!presenter_) {
        Finish(type, where, AdOutcome::Finished);
        return;
    }
    // The overlay may close after the service is gone, or call back twice; both are ignored.
    auto answered = std::make_shared<bool>(false);
    std::weak_ptr<void> alive = Lifetime();
    presenter_({type, where, testMode_}, [this, alive, answered, type, where](AdOutcome outcome) {
        // The flag sits behind a shared pointer so that copies of the callback see the same
        // answer. Both tests come before any member is touched.
        if (*answered || alive.expired()) return;
        *answered = true;
        Finish(type, where, outcome);
    });
}

// Picks the failure notification that fits the ad type. Show passes no apply, because its failed
// attempts never set showing_, and clearing it could end the turn of an ad still on screen.
void LocalAdService::FailShow(AdType type, std::string_view placement, std::string reason,
                              std::function<void()> apply) {
    const AdEventKind kind =
        type == AdType::Rewarded ? AdEventKind::RewardedShowFailed : AdEventKind::InterstitialShowFailed;
    Post(AdEvent::Of(kind, type, std::string(placement)).Because(std::move(reason)), std::move(apply));
}

void LocalAdService::Finish(AdType type, const std::string& placement, AdOutcome outcome) {
    // Applied as the closing notification arrives, so that its listener may show the next ad.
    const auto closed = [this, type] {
        // Until this runs showing_ stays set, so a Show made between the ad's end and its
        // notification is refused.
        showing_ = false;
        Load(type);
    };
    if (outcome == AdOutcome::Failed) {
        FailShow(type, placement, "the ad could not be shown", closed);
        return;
    }
    if (type != AdType::Rewarded) {
        Post(AdEvent::Of(AdEventKind::InterstitialClosed, type, placement), closed);
        return;
    }
    const bool finished = outcome == AdOutcome::Finished;
    // Posted ahead of the closing notification, and only for a rewarded ad that finished. Any
    // other outcome except Failed gives just the closing one, marked as not finished.
    if (finished) Post(AdEvent::Of(AdEventKind::RewardedFinished, type, placement));
    Post(AdEvent::Of(AdEventKind::RewardedClosed, type, placement).Finished(finished), closed);
}

}  // namespace engine
