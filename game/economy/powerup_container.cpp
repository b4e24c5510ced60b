/*
 * Runs the panel that sells powerup cards. Opening it picks powerups against the balance, fills
 * the cards and drops them in; a paid shuffle picks again at a rising price. Buying takes the
 * coins, claims the powerup and hands over to the panel, which locks its controls and plays a
 * closing routine; the close button leads to the same routine without a purchase. The closing flag
 * is shared by these paths and turns away further clicks until the routine has hidden the panel
 * and restored its cards.
 */
#include "game/economy/powerup_container.h"

#include "engine/core/log.h"
#include "engine/core/runtime.h"
#include "engine/tween/tweens.h"
#include "engine/ui/ui_group.h"
#include "engine/ui/ui_rect.h"
#include "game/battle/gear_info_popup.h"
#include "game/core/game_manager.h"
#include "game/economy/coins_manager.h"
#include "game/economy/parameters_manager.h"
#include "game/economy/powerups_manager.h"
#include "game/shell/haptic_feedback_controller.h"

#include <fmt/format.h>

namespace game {

namespace {
// Canvas pixels above its place that a card drops in from, and the timings of the panel's motion.
constexpr float kDropHeight = 500.0f;
constexpr float kCardStagger = 0.2f;
constexpr float kCardInSeconds = 0.2f;
constexpr float kSelectedScale = 1.01f;
constexpr float kSelectSeconds = 0.2f;
constexpr float kFadeOutSeconds = 0.3f;
constexpr float kAfterCloseSeconds = 0.5f;
constexpr int kGreyUpTo = 100;
constexpr int kSilverUpTo = 299;

// Null for a missing manager or an index outside its array, which lets Fill leave the card
// untouched.
const PowerupUpDefinations* Definition(const PowerupsManager* manager, int index) {
    if (!manager || index < 0 || index >= static_cast<int>(manager->powerupDataArray.size())) return nullptr;
    return &manager->powerupDataArray[static_cast<std::size_t>(index)];
}
}  // namespace

float BattleCoins() {
    // Without a coins manager the balance counts as 0, so only free cards are affordable.
    const CoinsManager* coins = CoinsManager::Instance();
    return coins ? coins->coins : 0.0f;
}

// ------------------------------------------------------------------------------------------ card

void PowerupCard::OnStart() {
    // The panel calls this directly besides the component's own start, so the flag keeps one press
    // from buying twice. A card without a button stays unwired and can be tried again.
    if (wired_ || !buyButton) return;
    wired_ = true;
    buyButton->onClick.Subscribe(this, [this] { Buy(); });
}

PowerupCard::Background PowerupCard::BackgroundForPrice(int price) {
    // Both limits are inclusive: 100 is grey, 101 and 299 are silver, 300 is golden.
    if (price <= kGreyUpTo) return Background::Grey;
    if (price <= kSilverUpTo) return Background::Silver;
    return Background::Golden;
}

// With refresh set, the redraw after a purchase, the buy button keeps its disabled state;
// otherwise the balance decides it.
void PowerupCard::Fill(int index, bool refresh) {
    const PowerUpContainer* panel = powerUpContainer.Get();
    const PowerupUpDefinations* d = Definition(panel ? panel->powerupManager.Get() : nullptr, index);
    if (!d) return;
    upgradeData = index;
    if (TitleText) TitleText->SetText(d->name);
    ParametersManager* params = ParametersManager::Instance();
    const PowerupParameter* parameter = params ? params->GetParameterByType(d->upgradeType) : nullptr;
    if (IconImage) {
        if (!parameter && refresh)
            engine::Log::Warning("Parameter for type {0} not found.", kUpgradeTypeNames.Name(d->upgradeType));
        IconImage->SetSprite(parameter ? parameter->icon : SpriteName{});
    }
    if (!refresh && buyButton) buyButton->interactable = true;

    using PT = PowerupUpDefinations::PowerupType;
    switch (d->powertype) {
        case PT::PercentIncrement:
            percentIncrease = d->percentIncrease;
            if (PercentIncreaseText) PercentIncreaseText->SetText(fmt::format("+{0}%", percentIncrease));
            break;
        case PT::ValueIncrement:
            // The same field holds a flat amount here and a percentage in the case above; only the
            // label's percent sign tells them apart.
            percentIncrease = d->valueIncrease;
            if (PercentIncreaseText) PercentIncreaseText->SetText(fmt::format("+{0}", percentIncrease));
            break;
        case PT::Temproary:
            percentIncrease = d->valueIncrease;
            break;
    }
    // The value line stays hidden: the title says what the card gives.
    SetShown(PercentIncreaseText.Get(), false);

    price = d->price;
    if (PriceText) PriceText->SetText(price == 0 ? "Free" : fmt::format("{0}", price));
    // A balance equal to the price is enough, and a price of 0 passes with no coins.
    const bool affordable = BattleCoins() >= static_cast<float>(price);
    if (canvasdata) canvasdata->interactable = affordable;
    if (buyButton && !refresh) buyButton->interactable = affordable;
    cardBG = BackgroundForPrice(price);

    const bool stars = d->maxLevel > 1;
    if (StarsData) StarsData->SetActive(stars);
    starLit.assign(inactiveStars.size(), false);
    for (std::size_t i = 0; i < inactiveStars.size(); ++i) {
        // With a maximum level of 3, a level of 1 and five star objects, the first three are shown
        // and only the first is lit.
        const bool shown = static_cast<int>(i) < d->maxLevel;
        starLit[i] = shown && static_cast<int>(i) < d->level;
        if (engine::Entity* star = inactiveStars[i].Get()) star->SetActive(shown);
    }
    // Raised last, so listeners read the finished price, background and stars.
    OnLookChanged.Raise();
}

bool PowerupCard::IsBuyable() const {
    const PowerUpContainer* panel = powerUpContainer.Get();
    return buyButton && buyButton->interactable && IsShown(this) &&
           (!canvasdata || canvasdata->interactable) && panel && !panel->IsClosing();
}

void PowerupCard::Buy() {
    PowerUpContainer* panel = powerUpContainer.Get();
    PowerupsManager* manager = panel ? panel->powerupManager.Get() : nullptr;
    // Once a card is chosen the others only fade away.
    if (!panel || !manager || panel->IsClosing() || !panel->IsOpen()) return;
    HapticFeedbackController::Trigger(engine::HapticKind::LightImpact);
    CoinsManager* coins = CoinsManager::Instance();
    // A payment the balance refuses buys nothing.
    if (!coins || !coins->RemoveCoins(static_cast<float>(price))) {
        engine::Log::Warning("PowerupCard: {} coins cannot be paid for this card.", price);
        // Filling again without refresh sets the buttons by the actual balance.
        Fill(upgradeData, false);
        return;
    }
    // The button goes off before the claim, and the refresh below leaves it off. Filling after the
    // claim lets the card show the definition as the claim left it.
    if (buyButton) buyButton->interactable = false;
    manager->Claim(upgradeData);
    Fill(upgradeData, true);
    panel->OnCardBought(this);
}

// ------------------------------------------------------------------------------------------ panel

void PowerUpContainer::OnStart() {
    Wire();
}

void PowerUpContainer::Wire() {
    // Reached from both the first frame and Init, whichever comes first; the flag prevents double
    // subscriptions.
    if (wired_) return;
    wired_ = true;
    if (ShuffleButton) ShuffleButton->onClick.Subscribe(this, [this] { OnShuffleClicked(); });
    if (closeButton) closeButton->onClick.Subscribe(this, [this] { CloseAndStartWave(); });
    for (const auto& card : powerupCards) {
        if (PowerupCard* c = card.Get()) {
            // The card finds its definitions and its manager through this link, so it must be set
            // before the card is filled or pressed.
            c->powerUpContainer = this;
            c->OnStart();
        }
    }
}

bool PowerUpContainer::IsOpen() const {
    const engine::Entity* root = panelRoot.Get();
    return root && root->ActiveSelf();
}

void PowerUpContainer::Init() {
    Wire();
    if (engine::Entity* root = panelRoot.Get()) root->SetActive(true);
    RefreshShuffleButton();
    // The first selection is free; only the shuffle button's handler charges.
    Shuffle();
    if (GameManager* gm = GameManager::Instance()) gm->OnPowerupsMenuOpened();
    AnimateCards();
}

void PowerUpContainer::RefreshShuffleButton() {
    if (ShuffleButton)
        ShuffleButton->interactable = !closing_ && BattleCoins() >= static_cast<float>(initialPrice);
    if (ShufflePriceText) ShufflePriceText->SetText(fmt::format("{0}", initialPrice));
    RefreshCloseControl();
}

void PowerUpContainer::Shuffle() {
    PowerupsManager* manager = powerupManager.Get();
    if (!manager) return;
    // The selection depends on the balance at this moment, so a paid shuffle has to take its coins
    // before coming here.
    selectedIndices = manager->GetAffordablePowerups(BattleCoins());
    FillCards();
    AnimateCards();
}

void PowerUpContainer::OnShuffleClicked() {
    if (closing_ || !IsOpen()) return;
    CoinsManager* coins = CoinsManager::Instance();
    if (!coins || !coins->RemoveCoins(static_cast<float>(initialPrice))) {
        // A refused payment leaves the price and the cards as they were and only updates the
        // button.
        RefreshShuffleButton();
        return;
    }
    shuffleCount += 1;
    initialPrice += kShufflePriceStep;
    RefreshShuffleButton();
    Shuffle();
}

void PowerUpContainer::FillCards() {
    for (std::size_t k = 0; k < powerupCards.size() && k < selectedIndices.size(); ++k) {
        if (PowerupCard* card = powerupCards[k].Get()) card->Fill(selectedIndices[k], false);
    }
    // Whether closing is offered depends on the card prices, so it is decided again once the new
    // ones are in.
    RefreshCloseControl();
}

void PowerUpContainer::AnimateCards() {
    auto& tweens = GetRuntime().Get<engine::Tweens>();
    for (std::size_t k = 0; k < powerupCards.size(); ++k) {
        PowerupCard* card = powerupCards[k].Get();
        if (!card) continue;
        // The third card starts 0.4 seconds after the first and lands at 0.6.
        const float delay = kCardStagger * static_cast<float>(k);
        if (engine::UiRect* rect = card->rect.Get()) {
            // A shuffle can arrive while cards are still dropping; without this two tweens would
            // write the same position.
            tweens.KillTweensOf(rect);
            rect->anchoredPosition = card->restPosition + glm::vec2(0.0f, kDropHeight);
            tweens.To(rect, &rect->anchoredPosition, card->restPosition, kCardInSeconds)
                .SetDelay(delay)
                .SetEase(engine::Ease::OutBack)
                .SetUnscaled();
        }
        if (engine::UiGroup* group = card->canvasdata.Get()) {
            tweens.KillTweensOf(group);
            // Set at once, not after the delay, so a waiting card stays invisible above its place.
            group->alpha = 0.0f;
            tweens.To(group, &group->alpha, 1.0f, kCardInSeconds).SetDelay(delay).SetUnscaled();
        }
    }
}

bool PowerUpContainer::AnythingAffordable() const {
    const float balance = BattleCoins();
    // The shuffle counts as something to buy: with 50 coins, a shuffle at 60 and cards at 80 and
    // 40, the answer is yes because of the last card.
    if (balance >= static_cast<float>(initialPrice)) return true;
    for (std::size_t k = 0; k < powerupCards.size() && k < selectedIndices.size(); ++k) {
        const PowerupCard* card = powerupCards[k].Get();
        if (card && balance >= static_cast<float>(card->price)) return true;
    }
    return false;
}

void PowerUpContainer::RefreshCloseControl() {
    if (ButtonView* close = closeButton.Get()) {
        // The way out without buying appears only when neither a shuffle nor a filled card can be
        // paid for.
        SetShown(close, !AnythingAffordable());
        close->interactable = !closing_;
    }
}

void PowerUpContainer::SetControlsLocked(bool locked) {
    // Unlocking clears the flag alone; the buttons come back when the cards and the shuffle button
    // are next refreshed.
    closing_ = locked;
    for (const auto& card : powerupCards) {
        if (PowerupCard* c = card.Get(); c && c->buyButton && locked) c->buyButton->interactable = false;
    }
    if (ShuffleButton && locked) ShuffleButton->interactable = false;
    if (closeButton && locked) closeButton->interactable = false;
}

void PowerUpContainer::OnCardBought(PowerupCard* card) {
    // Stored before the routine starts, because the routine reads it to tell the chosen card from
    // the rest.
    selectedPowerupCard = card;
    if (closing_) return;
    SetControlsLocked(true);
    StartRoutine(ClosingSequence(true));
}

void PowerUpContainer::CloseAndStartWave() {
    if (closing_ || !IsOpen()) return;
    // With no chosen card, the routine fades them all.
    selectedPowerupCard = nullptr;
    SetControlsLocked(true);
    StartRoutine(ClosingSequence(false));
}

engine::Routine PowerUpContainer::ClosingSequence(bool purchased) {
    GameManager* gm = GameManager::Instance();
    if (gm && purchased) gm->OnItemPurchased();
    // Told of the end of the offer whether or not a card was bought.
    if (PowerupsManager* manager = powerupManager.Get()) manager->OnClaimed();
    // The raised shuffle price lasts for one opening; the next starts from the base price again.
    initialPrice = kShuffleStartPrice;
    shuffleCount = 1;

    auto& tweens = GetRuntime().Get<engine::Tweens>();
    PowerupCard* selected = selectedPowerupCard.Get();
    for (const auto& ref : powerupCards) {
        PowerupCard* card = ref.Get();
        if (!card) continue;
        if (card == selected) {
            tweens.Scale(&card->GetEntity(), kSelectedScale, kSelectSeconds)
                .SetEase(engine::Ease::OutBack)
                .SetUnscaled();
        } else if (engine::UiGroup* group = card->canvasdata.Get()) {
            tweens.KillTweensOf(group);
            tweens.To(group, &group->alpha, 0.0f, kFadeOutSeconds)
                .SetEase(engine::Ease::InQuad)
                .SetUnscaled();
        }
    }
    // Normal speed is restored before the waits because the second one, unlike the first, is not
    // in real time.
    GetRuntime().SetTimeScale(1.0f);
    co_await engine::WaitRealtime(kFadeOutSeconds);
    co_await engine::Wait(kAfterCloseSeconds);

    // The panel is hidden before scales and opacity are restored, so faded cards do not flash back
    // into view.
    if (engine::Entity* root = panelRoot.Get()) root->SetActive(false);
    for (const auto& ref : powerupCards) {
        // Looked up again because a card may have gone during the waits.
        PowerupCard* card = ref.Get();
        if (!card) continue;
        card->GetEntity().SetLocalScale(1.0f);
        if (engine::UiGroup* group = card->canvasdata.Get()) {
            // A fade still running would overwrite the restored opacity.
            tweens.KillTweensOf(group);
            group->alpha = 1.0f;
        }
    }
    selectedPowerupCard = nullptr;
    closing_ = false;
}

}  // namespace game
