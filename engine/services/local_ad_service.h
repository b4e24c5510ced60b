// The ad service the game ships with: no network, it simulates loading, readiness, showing and failures.
#pragma once

#include <array>
#include <functional>
#include <string>

#include "engine/services/ads.h"

namespace engine {

// What the window's overlay needs to show one ad.
struct AdPresentation {
    AdType type = AdType::Interstitial;
    std::string placement;
    bool testMode = false;
};
// Shows an ad and calls `done` once when it is closed (any time later, from the main thread).
using AdPresenter = std::function<void(const AdPresentation& ad, std::function<void(AdOutcome)> done)>;

// Timeline, one frame per step: Initialize -> Initialized on the next frame; Load -> Loaded on the
// next frame; Show -> with no presenter (headless) the ad ends at once and its notifications arrive
// on the next frame; with a presenter (window mode) they arrive on the frame after the overlay closes.
// Like a real mediation service, it starts loading the next ad of a type as soon as one was shown.
// Without an application key it logs a warning and stays off; the key itself is neither kept nor
// logged.
class LocalAdService final : public AdServiceBase {
public:
    explicit LocalAdService(FrameQueue& frames);

    void SetTestMode(bool enabled) override;
    void Initialize(std::string_view appKey, AdTypeSet types) override;
    bool IsInitialized() const override { return initialized_; }
    void Load(AdType type) override;
    bool IsReady(AdType type) const override;
    void ShowInterstitial(std::string_view placement) override { Show(AdType::Interstitial, placement); }
    void ShowRewarded(std::string_view placement) override { Show(AdType::Rewarded, placement); }
    void LogEvent(std::string_view name, const EventParams& params) override;

    void SetPresenter(AdPresenter presenter) { presenter_ = std::move(presenter); }
    // Where the logged events go: the service's analytics back-end (the game's analytics file).
    using EventSink = std::function<void(std::string_view name, const EventParams& params)>;
    void SetEventSink(EventSink sink) { eventSink_ = std::move(sink); }
    // Simulated faults: every load fails ("no fill"), every show fails.
    void SetLoadsFail(bool fail) { loadsFail_ = fail; }
    void SetShowsFail(bool fail) { showsFail_ = fail; }
    bool IsTestMode() const { return testMode_; }
    bool IsShowing() const { return showing_; }
    bool LoadsFail() const { return loadsFail_; }

private:
    struct Slot {
        bool ready = false;
        bool loading = false;
    };
    void Show(AdType type, std::string_view placement);
    void Finish(AdType type, const std::string& placement, AdOutcome outcome);
    void FailShow(AdType type, std::string_view placement, std::string reason,
                  std::function<void()> apply = {});
    Slot& SlotOf(AdType type) { return slots_[static_cast<std::size_t>(type)]; }

    std::array<Slot, AdTypeCount> slots_{};
    AdTypeSet requested_;
    AdPresenter presenter_;
    EventSink eventSink_;
    bool initializing_ = false;
    bool initialized_ = false;
    bool testMode_ = false;
    bool showing_ = false;
    bool loadsFail_ = false;
    bool showsFail_ = false;
};

}  // namespace engine
