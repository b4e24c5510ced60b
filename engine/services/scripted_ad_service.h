// An ad service for tests: the test says which ads are ready and how each show ends; every call is recorded.
#pragma once

#include <array>
#include <deque>
#include <string>
#include <vector>

#include "engine/services/ads.h"

namespace engine {

// Readiness is exactly what the test set: a show does not use it up, and Load makes the type ready on
// the next frame unless the test made its loads fail. Show outcomes are taken from the queue in order;
// an empty queue means Finished. Notifications arrive on the next frame, as from any ad service.
class ScriptedAdService final : public AdServiceBase {
public:
    struct Call {
        std::string operation;  // "Initialize", "SetTestMode", "Load", "ShowInterstitial", "ShowRewarded"
        AdType type = AdType::Interstitial;
        std::string placement;
        bool operator==(const Call&) const = default;
    };
    struct LoggedEvent {
        std::string name;
        EventParams params;
    };

    explicit ScriptedAdService(FrameQueue& frames);

    void SetTestMode(bool enabled) override;
    void Initialize(std::string_view appKey, AdTypeSet types) override;
    bool IsInitialized() const override { return initialized_; }
    void Load(AdType type) override;
    bool IsReady(AdType type) const override;
    void ShowInterstitial(std::string_view placement) override { Show(AdType::Interstitial, placement); }
    void ShowRewarded(std::string_view placement) override { Show(AdType::Rewarded, placement); }
    void LogEvent(std::string_view name, const EventParams& params) override;

    // Script
    void SetReady(AdType type, bool ready) { ready_[Index(type)] = ready; }
    void SetLoadsFail(AdType type, bool fail) { loadsFail_[Index(type)] = fail; }
    void QueueOutcome(AdOutcome outcome) { outcomes_.push_back(outcome); }
    void SetInitializeSucceeds(bool succeeds) { initializeSucceeds_ = succeeds; }

    // Record
    const std::vector<Call>& Calls() const { return calls_; }
    int CountCalls(std::string_view operation) const;
    const std::vector<LoggedEvent>& LoggedEvents() const { return loggedEvents_; }
    // Kept so that tests can check where the key came from; never logged.
    const std::string& ReceivedAppKey() const { return receivedAppKey_; }
    AdTypeSet RequestedTypes() const { return requested_; }
    bool TestMode() const { return testMode_; }

private:
    static std::size_t Index(AdType type) { return static_cast<std::size_t>(type); }
    void Show(AdType type, std::string_view placement);

    std::array<bool, AdTypeCount> ready_{};
    std::array<bool, AdTypeCount> loadsFail_{};
    std::deque<AdOutcome> outcomes_;
    bool initializeSucceeds_ = true;
    bool initialized_ = false;
    bool testMode_ = false;
    AdTypeSet requested_;
    std::string receivedAppKey_;
    std::vector<Call> calls_;
    std::vector<LoggedEvent> loggedEvents_;
};

}  // namespace engine
