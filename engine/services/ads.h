// The ad-mediation service the game asks for interstitial and rewarded ads, and the notification
// plumbing its backends share.
#pragma once

#include <cstdint>
#include <functional>
#include <initializer_list>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/frame_queue.h"
#include "engine/services/event_params.h"

namespace engine {

enum class AdType : std::uint8_t { Interstitial = 0, Rewarded = 1, Banner = 2 };
inline constexpr int AdTypeCount = 3;
std::string_view AdTypeName(AdType type);  // "interstitial", "rewarded", "banner"

class AdTypeSet {
public:
    constexpr AdTypeSet() = default;
    constexpr AdTypeSet(std::initializer_list<AdType> types) {
        for (AdType type : types) Add(type);
    }
    constexpr AdTypeSet& Add(AdType type) {
        bits_ |= Bit(type);
        return *this;
    }
    constexpr bool Has(AdType type) const { return (bits_ & Bit(type)) != 0; }
    constexpr bool Empty() const { return bits_ == 0; }
    constexpr bool operator==(const AdTypeSet&) const = default;
    std::string ToText() const;  // "interstitial, rewarded"

private:
    static constexpr std::uint32_t Bit(AdType type) {
        return std::uint32_t{1} << static_cast<unsigned>(type);
    }
    std::uint32_t bits_ = 0;
};

// How a shown ad ended: watched to the end, closed early, or not shown at all.
enum class AdOutcome { Finished, Skipped, Failed };

enum class AdEventKind {
    Initialized,
    Loaded,
    LoadFailed,
    InterstitialClosed,
    InterstitialShowFailed,
    RewardedFinished,  // the reward is earned; RewardedClosed follows
    RewardedClosed,
    RewardedShowFailed,
};
std::string_view AdEventKindName(AdEventKind kind);

struct AdEvent {
    AdEventKind kind = AdEventKind::Initialized;
    AdType type = AdType::Interstitial;
    std::string placement;
    bool finished = false;  // RewardedClosed: whether the ad ran to its end
    std::string reason;     // the failures: why

    static AdEvent Of(AdEventKind kind, AdType type = AdType::Interstitial, std::string placement = {}) {
        AdEvent event;
        event.kind = kind;
        event.type = type;
        event.placement = std::move(placement);
        return event;
    }
    AdEvent&& Because(std::string why) && {
        reason = std::move(why);
        return std::move(*this);
    }
    AdEvent&& Finished(bool ranToEnd) && {
        finished = ranToEnd;
        return std::move(*this);
    }
};

// Every notification reaches the listeners at the start of a later frame (through the runtime's
// FrameQueue), never inside the call that caused it, so a caller's state is settled before its
// callback runs.
class IAdService {
public:
    using Listener = std::function<void(const AdEvent&)>;
    using ListenerId = int;

    virtual ~IAdService() = default;
    virtual void SetTestMode(bool enabled) = 0;
    // The key comes from the deployment settings. Without one the service stays off.
    virtual void Initialize(std::string_view appKey, AdTypeSet types) = 0;
    virtual bool IsInitialized() const = 0;
    virtual void Load(AdType type) = 0;
    virtual bool IsReady(AdType type) const = 0;
    virtual void ShowInterstitial(std::string_view placement) = 0;
    virtual void ShowRewarded(std::string_view placement) = 0;
    // A named event for the service's analytics back-ends.
    virtual void LogEvent(std::string_view name, const EventParams& params) = 0;

    virtual ListenerId AddListener(Listener listener) = 0;
    virtual void RemoveListener(ListenerId id) = 0;
};

// Listener list and later-frame delivery. Listeners may add or remove listeners while being called.
class AdServiceBase : public IAdService {
public:
    explicit AdServiceBase(FrameQueue& frames);
    ~AdServiceBase() override;
    AdServiceBase(const AdServiceBase&) = delete;
    AdServiceBase& operator=(const AdServiceBase&) = delete;

    ListenerId AddListener(Listener listener) override;
    void RemoveListener(ListenerId id) override;

protected:
    // Runs `apply` and then delivers `event` at the start of the next frame. State that the event
    // announces (an ad becoming ready) changes in `apply`, so that it changes when the event arrives.
    // Nothing runs if the service is gone by then.
    void Post(AdEvent event, std::function<void()> apply = {});
    // Runs `fn` at the start of the next frame while the service lives.
    void PostWork(std::function<void()> fn);
    // Expires with the service, for callbacks handed to code that may outlive it.
    std::weak_ptr<void> Lifetime() const { return self_; }

private:
    void Deliver(const AdEvent& event);

    struct Subscription {
        ListenerId id;
        Listener listener;
    };
    FrameQueue& frames_;
    std::shared_ptr<AdServiceBase*> self_;  // posted work holds it weakly
    std::vector<std::shared_ptr<Subscription>> listeners_;
    ListenerId nextId_ = 1;
};

}  // namespace engine
