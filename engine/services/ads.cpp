/*
 * Turns ad types and events into text and carries events to listeners through the frame queue.
 * Post bundles a state change with its event, PostWork drops the bundle if the service has died
 * before it runs, and Deliver walks the listeners.
 */
#include "engine/services/ads.h"

#include <algorithm>

namespace engine {

std::string_view AdTypeName(AdType type) {
    switch (type) {
        case AdType::Interstitial:
            return "interstitial";
        case AdType::Rewarded:
            return "rewarded";
        case AdType::Banner:
            return "banner";
    }
    return "unknown";
}

std::string AdTypeSet::ToText() const {
    std::string text;
    // Walks the enum by value, so a new type must keep the values contiguous and raise
    // AdTypeCount.
    for (int i = 0; i < AdTypeCount; ++i) {
        const auto type = static_cast<AdType>(i);
        if (!Has(type)) continue;
        if (!text.empty()) text += ", ";
        text += AdTypeName(type);
    }
    return text.empty() ? "no ad types" : text;
}

std::string_view AdEventKindName(AdEventKind kind) {
    switch (kind) {
        case AdEventKind::Initialized:
            return "initialized";
        case AdEventKind::Loaded:
            return "loaded";
        case AdEventKind::LoadFailed:
            return "load failed";
        case AdEventKind::InterstitialClosed:
            return "interstitial closed";
        case AdEventKind::InterstitialShowFailed:
            return "interstitial show failed";
        case AdEventKind::RewardedFinished:
            return "rewarded finished";
        case AdEventKind::RewardedClosed:
            return "rewarded closed";
        case AdEventKind::RewardedShowFailed:
            return "rewarded show failed";
    }
    return "unknown";
}

AdServiceBase::AdServiceBase(FrameQueue& frames)
    : frames_(frames), self_(std::make_shared<AdServiceBase*>(this)) {}

AdServiceBase::~AdServiceBase() = default;

IAdService::ListenerId AdServiceBase::AddListener(Listener listener) {
    const ListenerId id = nextId_++;
    listeners_.push_back(std::make_shared<Subscription>(Subscription{id, std::move(listener)}));
    return id;
}

void AdServiceBase::RemoveListener(ListenerId id) {
    // Only the list's share is dropped. A delivery in progress holds its own, so a listener can
    // remove itself without destroying the function being run.
    std::erase_if(listeners_, [id](const auto& subscription) { return subscription->id == id; });
}

void AdServiceBase::PostWork(std::function<void()> fn) {
    // Held weakly, so queued work does not keep the token alive; it is checked before fn touches
    // the service.
    std::weak_ptr<AdServiceBase*> alive = self_;
    frames_.Post([alive, fn = std::move(fn)] {
        if (alive.lock()) fn();
    });
}

void AdServiceBase::Post(AdEvent event, std::function<void()> apply) {
    PostWork([this, event = std::move(event), apply = std::move(apply)] {
        if (apply) apply();
        Deliver(event);
    });
}

void AdServiceBase::Deliver(const AdEvent& event) {
    // A snapshot, so that listeners added or removed during delivery neither invalidate the walk nor
    // get skipped: a listener removed by an earlier one is not called.
    // A listener may also destroy the service itself.
    const std::vector<std::shared_ptr<Subscription>> snapshot = listeners_;
    const std::weak_ptr<AdServiceBase*> alive = self_;
    for (const auto& subscription : snapshot) {
        // Must come before listeners_ is read, since that member is gone once a listener has
        // destroyed the service.
        if (alive.expired()) return;
        // Compares subscription objects against the live list. A listener added during this walk
        // is not in the snapshot and first hears the next event.
        const bool stillListening = std::any_of(listeners_.begin(), listeners_.end(),
                                                [&](const auto& current) { return current == subscription; });
        if (stillListening && subscription->listener) subscription->listener(event);
    }
}

}  // namespace engine
