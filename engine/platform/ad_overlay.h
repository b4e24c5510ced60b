// AdOverlay: the desktop stand-in for a shown advertisement, drawn over the game: a card with a
// countdown and a close control. A rewarded ad pays only when watched to the end of its countdown.
#pragma once

#include "engine/core/component.h"
#include "engine/core/runtime.h"
#include "engine/services/local_ad_service.h"

#include <functional>

namespace engine {

class UiText;
class UiButton;

class AdOverlay : public Component {
public:
    static constexpr float kRewardedSeconds = 3.0f;      // real seconds to earn the reward
    static constexpr float kInterstitialSeconds = 1.5f;  // real seconds before it can be closed
    static constexpr int kSortOrder = 10000;             // above every screen's canvas

    AdOverlay(AdPresentation ad, std::function<void(AdOutcome)> done);

    // The presenter the local ad service calls in a window: one overlay per show.
    static AdPresenter Presenter(Runtime& runtime);

    void OnCreate() override;
    void OnUpdate() override;
    void OnDestroy() override;

    float Remaining() const { return remaining_; }
    // Closes the overlay: finished once the countdown is over, skipped before it.
    void Close();

private:
    void Refresh();

    AdPresentation ad_;
    std::function<void(AdOutcome)> done_;
    float remaining_;
    Ref<UiText> status_;
    Ref<UiButton> close_;
};

}  // namespace engine
