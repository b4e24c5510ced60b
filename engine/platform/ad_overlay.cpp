/*
 * Builds an advertisement card out of UI entities, counts down in real seconds and reports how the
 * ad ended through a callback. Presenter makes the root entity with its canvas and this component,
 * OnCreate builds the card, and OnUpdate runs the countdown and has Refresh show it. Close and
 * OnDestroy both can report the outcome; whichever comes first empties done_, so the callback runs
 * at most once.
 */
#include "engine/platform/ad_overlay.h"

#include "engine/core/entity.h"
#include "engine/ui/canvas.h"
#include "engine/ui/ui_group.h"
#include "engine/ui/ui_image.h"
#include "engine/ui/ui_rect.h"
#include "engine/ui/ui_selectable.h"
#include "engine/ui/ui_text.h"

#include <spdlog/fmt/fmt.h>

#include <cmath>

namespace engine {

// The stand-in ad's own look: a neutral card, apart from whatever the game looks like.
namespace P {
constexpr Color Night = Color::Rgb(0x10131F);
constexpr Color Slate = Color::Rgb(0x283149);
constexpr Color Cream = Color::Rgb(0xF6EEDC);
constexpr Color Mist = Color::Rgb(0xA7B0C6);
constexpr Color Gold = Color::Rgb(0xFFCF4A);
constexpr Color Dusk = Color::Rgb(0x56628A);
}  // namespace P

// The countdown reads ad_ and not the parameter, which has been moved from by then. This relies on
// ad_ being declared before remaining_ in the class.
AdOverlay::AdOverlay(AdPresentation ad, std::function<void(AdOutcome)> done)
    : ad_(std::move(ad)),
      done_(std::move(done)),
      remaining_(ad_.type == AdType::Rewarded ? kRewardedSeconds : kInterstitialSeconds) {}

AdPresenter AdOverlay::Presenter(Runtime& runtime) {
    // The returned function holds a plain pointer, so the runtime must outlive it.
    Runtime* rt = &runtime;
    return [rt](const AdPresentation& ad, std::function<void(AdOutcome)> done) {
        Entity* root = rt->CreateEntity("AdOverlay");
        root->KeepAcrossScreens();  // a screen change behind it must not cut the ad short
        root->AddComponent<Canvas>()->SetSortOrder(kSortOrder);
        root->AddComponent<AdOverlay>(ad, std::move(done));
    };
}

void AdOverlay::OnCreate() {
    Runtime& rt = GetRuntime();
    Entity& root = GetEntity();

    Entity* dim = rt.CreateEntity("AdDim", &root);
    UiRect::Ensure(*dim).Stretch();
    dim->AddComponent<UiImage>(P::Night.WithAlpha(0.92f));  // takes every touch meant for the game

    Entity* card = rt.CreateEntity("AdCard", &root);
    UiRect::Ensure(*card).Place(UiAnchor::Center, {0, 0}, {860, 1100});
    auto* cardImage = card->AddComponent<UiImage>(P::Slate);
    cardImage->cornerRadius = 36;

    Entity* title = rt.CreateEntity("AdTitle", card);
    UiRect::Ensure(*title).Place(UiAnchor::Top, {0, -120}, {760, 100});
    auto* titleText = title->AddComponent<UiText>(ad_.testMode ? "Test advertisement" : "Advertisement", 64);
    titleText->bold = true;
    titleText->color = P::Cream;

    Entity* kind = rt.CreateEntity("AdKind", card);
    UiRect::Ensure(*kind).Place(UiAnchor::Center, {0, 60}, {760, 200});
    auto* kindText =
        kind->AddComponent<UiText>(ad_.type == AdType::Rewarded ? "Watch to the end to earn your reward"
                                                                : "The game goes on in a moment",
                                   44);
    kindText->color = P::Mist;
    kindText->wrap = true;

    Entity* status = rt.CreateEntity("AdStatus", card);
    UiRect::Ensure(*status).Place(UiAnchor::Center, {0, -120}, {760, 100});
    // Starts empty; the Refresh at the end of OnCreate fills it in. That call needs status_ and
    // close_ set, and it also locks the close button of an ad that is not rewarded before the
    // first update.
    status_ = status->AddComponent<UiText>("", 56);
    status_->bold = true;
    status_->color = P::Gold;

    Entity* close = rt.CreateEntity("AdClose", card);
    UiRect::Ensure(*close).Place(UiAnchor::Bottom, {0, 120}, {420, 130});
    auto* closeImage = close->AddComponent<UiImage>(P::Dusk);
    closeImage->cornerRadius = 28;
    close_ = close->AddComponent<UiButton>();
    close_->onClick.Subscribe(this, [this] { Close(); });
    Entity* closeLabel = rt.CreateEntity("AdCloseLabel", close);
    UiRect::Ensure(*closeLabel).Stretch();
    auto* closeText = closeLabel->AddComponent<UiText>("Close", 48);
    closeText->bold = true;
    closeText->color = P::Cream;
    Refresh();
}

void AdOverlay::OnUpdate() {
    // Clamping to zero lets the last Refresh see exactly 0 and show the final text; after that the
    // updates stop here.
    if (remaining_ <= 0.0f) return;
    // Real time: the game may be paused or sped up behind the ad.
    remaining_ = std::max(0.0f, remaining_ - GetRuntime().UnscaledDeltaTime());
    Refresh();
}

void AdOverlay::Refresh() {
    if (!status_) return;
    // Rounded up, so 2.4 s left reads 3 and 0.2 s reads 1; a running countdown never shows 0.
    const int seconds = static_cast<int>(std::ceil(remaining_));
    // A rewarded ad leaves the close button usable throughout: closing early is allowed and
    // reported as skipped. Other ads unlock the button only when the time is up.
    if (ad_.type == AdType::Rewarded) {
        status_->text = remaining_ > 0.0f ? fmt::format("Reward in {} s", seconds) : "Reward earned!";
    } else {
        status_->text = remaining_ > 0.0f ? fmt::format("Close in {} s", seconds) : "";
        if (close_) close_->interactable = remaining_ <= 0.0f;
    }
}

void AdOverlay::Close() {
    if (!done_) return;
    // Taken out and cleared before the call, so a second click, a Close from inside the callback
    // or the OnDestroy that follows finds nothing left to report.
    auto done = std::move(done_);
    done_ = nullptr;
    done(remaining_ <= 0.0f ? AdOutcome::Finished : AdOutcome::Skipped);
    GetEntity().Destroy();
}

// After a normal Close done_ is already empty and this does nothing.
void AdOverlay::OnDestroy() {
    // Torn down without a close (the game is quitting): the ad was not watched.
    if (done_) {
        auto done = std::move(done_);
        done_ = nullptr;
        done(AdOutcome::Skipped);
    }
}

}  // namespace engine
