// GameServices: the outside services the game talks to (ads, analytics, haptics, clock, deployment
// settings), chosen once per runtime; tests install recording or scripted ones before the game starts.
#pragma once

#include "engine/core/runtime.h"
#include "engine/services/ads.h"
#include "engine/services/analytics.h"
#include "engine/services/clock.h"
#include "engine/services/haptics.h"
#include "engine/services/settings.h"

#include <memory>

namespace game {

class GameServices : public engine::Module {
public:
    // The shipped backends: the local ad service, JSON-lines analytics in the data folder (none without
    // a data folder), logged haptics, the system clock and the data folder's settings.
    explicit GameServices(engine::Runtime& runtime);
    ~GameServices() override;

    engine::IAdService& Ads() { return *ads_; }
    engine::IAnalytics& Analytics() { return *analytics_; }
    engine::IHaptics& Haptics() { return *haptics_; }
    const engine::IClock& Clock() const {
        if (clock_) return *clock_;
        return systemClock_;
    }
    engine::Settings& Settings() { return settings_; }

    void SetAds(std::unique_ptr<engine::IAdService> ads) { ads_ = std::move(ads); }
    void SetAnalytics(std::unique_ptr<engine::IAnalytics> analytics) { analytics_ = std::move(analytics); }
    void SetHaptics(std::unique_ptr<engine::IHaptics> haptics) { haptics_ = std::move(haptics); }
    void SetClock(std::unique_ptr<engine::IClock> clock) { clock_ = std::move(clock); }

    // The services of the runtime that is alive now.
    static GameServices& Current();

private:
    engine::SystemClock systemClock_;  // the default analytics keep it for their whole life
    std::unique_ptr<engine::IClock> clock_;
    std::unique_ptr<engine::IAdService> ads_;
    std::unique_ptr<engine::IAnalytics> analytics_;
    std::unique_ptr<engine::IHaptics> haptics_;
    engine::Settings settings_;
};

}  // namespace game
