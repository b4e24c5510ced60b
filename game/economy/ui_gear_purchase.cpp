/*
 * Runs the gear shop between waves: it rolls an offer, puts pooled gears on the cards one after
 * another, and decides for each whether coins or a rewarded ad can take it. OnShow rolls at once
 * but fills the cards after a delay, a reroll replaces the offer in the same way without the
 * delay, and OnHide returns whatever was not taken. The shop and its cards share the attached
 * gear, its purchased flag and the coin balance, so a change in any of these must be followed by a
 * refresh of the cards.
 */
#include "game/economy/ui_gear_purchase.h"

#include "engine/core/entity.h"
#include "engine/core/log.h"
#include "engine/core/runtime.h"
#include "engine/tween/tweens.h"
#include "engine/ui/ui_text.h"
#include "game/board/drag_manager.h"
#include "game/board/draggable_item.h"
#include "game/board/gear.h"
#include "game/board/gear_holder.h"
#include "game/core/pool_manager.h"
#include "game/economy/coins_manager.h"
#include "game/economy/gear_selector_manager.h"
#include "game/monetisation/ads_manager.h"
#include "game/retention/mission_types.h"

#include <algorithm>
#include <cctype>

namespace game {

namespace {
// Without a coin manager the balance is 0, so only free gears and free rerolls can be had.
float Balance() {
    const CoinsManager* coins = CoinsManager::Instance();
    return coins ? coins->coins : 0.0f;
}
bool TutorialStepPlaying() {
    const DragManager* drags = DragManager::Instance();
    return drags && drags->tutorialDrop.TutorialPlaying;
}
void ShowEntity(const engine::Ref<engine::Entity>& e, bool shown) {
    if (engine::Entity* entity = e.Get()) entity->SetActive(shown);
}
std::string PriceLabel(int price) {
    return price <= 0 ? "Free" : std::to_string(price);
}
// The selector's offer price goes before the record's own price, so the label and the
// affordability test use the same figure.
int EntryPrice(const GearData& entry) {
    const GearSelectorManager* selector = GearSelectorManager::Instance();
    return selector ? selector->OfferPrice(entry) : entry.CurrentPrice();
}
bool EntryAvailable(const GearData& entry) {
    const GearSelectorManager* selector = GearSelectorManager::Instance();
    return selector ? selector->OfferAvailable(entry) : entry.IsAvl();
}
}  // namespace

// ------------------------------------------------------------------------------------------ ad answers

bool UIGearPurchase::CanOfferRerollRewarded() {
    return RewardedAdHandler::IsReady();
}
bool UIGearPurchase::CanOfferGearRewarded() {
    const AdsManager* ads = AdsManager::Instance();
    return RewardedAdHandler::IsReady() && ads && ads->CanOfferGearRewarded();
}
bool UIGearPurchase::ShouldForceRvForGear(const GearData& gear) {
    const AdsManager* ads = AdsManager::Instance();
    return ads && ads->ShouldForceRvForGear(&gear);
}
// True without an ads manager, but this opens no offer by itself: RvRule has by then required
// CanOfferGearRewarded, which needs that manager.
bool UIGearPurchase::AllowRvWhenTooExpensive() {
    const AdsManager* ads = AdsManager::Instance();
    return !ads || ads->allowRvWhenTooExpensive;
}

// ------------------------------------------------------------------------------------------ card

void UIGearOption::OnEnable() {
    if (GearHolder* cell = gearHolder.Get()) {
        // Clearing first keeps a card that is switched off and on from handling each attachment
        // twice.
        cell->OnGearAttached.UnsubscribeAll(this);
        cell->OnGearAttached.Subscribe(
            this, [this](bool attached, GearHolder* holder) { OnGearAttached(attached, holder); });
    }
    // Renews the coin subscription only for a card that still holds an offer; an empty one gets it
    // from Init. The flag keeps the two places from subscribing twice.
    if (entry && HasGearAttached() && !coinsSubscribed_) {
        if (CoinsManager* coins = CoinsManager::Instance()) {
            coins->OnmoneyValueChanged.Subscribe(this, [this] { RefreshButton(); });
            coinsSubscribed_ = true;
        }
    }
}

void UIGearOption::OnDisable() {
    if (GearHolder* cell = gearHolder.Get()) cell->OnGearAttached.UnsubscribeAll(this);
    if (CoinsManager* coins = CoinsManager::Instance()) coins->OnmoneyValueChanged.UnsubscribeAll(this);
    coinsSubscribed_ = false;
}

Gear* UIGearOption::OfferedGear() const {
    const GearHolder* cell = gearHolder.Get();
    return cell ? cell->attachedGear.Get() : nullptr;
}

bool UIGearOption::HasGearAttached() const {
    return OfferedGear() != nullptr;
}

bool UIGearOption::CanPlayerAfford() const {
    return Balance() >= static_cast<float>(price);
}

void UIGearOption::Init(const GearData& data) {
    // An empty record leaves the card exactly as it was; clearing it is DeInit's work.
    if (data.type == GearType::None) return;
    entry = data;
    price = EntryPrice(data);
    if (TextView* label = gearPrice.Get()) label->SetText(PriceLabel(price));
    UpdatePriceVisuals();
    UpdateTexts(data);
    if (!coinsSubscribed_) {
        if (CoinsManager* coins = CoinsManager::Instance()) {
            coins->OnmoneyValueChanged.Subscribe(this, [this] { RefreshButton(); });
            coinsSubscribed_ = true;
        }
    }
    RefreshButton();
    // RefreshButton does nothing without a gear, so a card filled before its gear arrives has to
    // hide its price and ad badge here.
    if (!HasGearAttached()) {
        ShowEntity(priceContainer, false);
        ShowEntity(rvOffer, false);
        rvOfferVisible = false;
    }
}

// Clears only what the card shows and remembers. The gear is not detached here, so the shop
// returns it to the pool before or apart from this call.
void UIGearOption::DeInit() {
    ShowEntity(priceContainer, false);
    ShowEntity(rvOffer, false);
    rvOfferEligible = false;
    rvOfferForced = false;
    rvOfferVisible = false;
    interactive = false;
    entry.reset();
    if (TextView* t = weaponTypeText.Get()) t->SetText("");
    if (TextView* t = specialSkillText.Get()) t->SetText("");
}

// Eligibility only permits an ad offer; whether it shows is decided in RefreshButton. Withdrawing
// it takes effect at once, on the card and on the gear.
void UIGearOption::ConfigureRvEligibility(bool eligible, bool forceRv) {
    rvOfferEligible = eligible;
    rvOfferForced = eligible && forceRv;
    if (!eligible) {
        rvOfferForced = false;
        rvOfferVisible = false;
        ShowEntity(rvOffer, false);
        if (Gear* g = OfferedGear()) g->SetRvOfferState(false);
    }
}

// Decides whether the gear may be taken for an ad. Number gears, gears already bought and gears
// that cannot be dragged never qualify. A forced card offers the ad even to a player with enough
// coins; otherwise it takes a shortfall, such as a price of 40 with 25 coins, and the setting that
// allows ads for it.
bool UIGearOption::RvRule() const {
    const Gear* g = OfferedGear();
    if (!g || !rvOfferEligible || !UIGearPurchase::CanOfferGearRewarded()) return false;
    if (g->gearType == GearType::Number || g->draggableItem.iaPurchased) return false;
    if (!g->GetEntity().GetComponent<DraggableItem>()) return false;
    if (rvOfferForced) return true;
    if (CanPlayerAfford()) return false;
    return UIGearPurchase::AllowRvWhenTooExpensive();
}

// Brings price, ad offer, visuals and dragging up to date in that order, because each step reads
// the result of the one before. An empty card is left alone, so this can be called on every card.
void UIGearOption::RefreshButton() {
    Gear* g = OfferedGear();
    if (!g) return;
    // The record may have been bought from another card meanwhile: the price shown is the price the
    // drop will charge, and a gear at its purchase cap is not for sale.
    if (entry) {
        price = EntryPrice(*entry);
        if (TextView* label = gearPrice.Get()) label->SetText(PriceLabel(price));
    }
    const bool available = !entry || EntryAvailable(*entry);
    g->RefreshGear();
    const bool affordable = available && CanPlayerAfford();
    // RvRule compares the balance with the price set above, so it must not run before that price
    // is renewed.
    rvOfferVisible = available && rvOffer && RvRule();
    g->SetRvOfferState(rvOfferVisible);
    UpdatePriceVisuals();
    // A gear can be picked up if coins or an ad will pay for it; one at its cap fails both.
    interactive = affordable || rvOfferVisible;
    SetGearPickable(interactive);
}

void UIGearOption::SetGearPickable(bool pickable) {
    if (Gear* g = OfferedGear()) {
        if (DraggableItem* item = g->GetEntity().GetComponent<DraggableItem>()) item->SetEnabled(pickable);
    }
}

// The ad badge takes the place of the price text, while the container around them stays. A passed
// value overrides only the container's visibility.
void UIGearOption::UpdatePriceVisuals(std::optional<bool> priceContainerShown) {
    const bool gearOn = HasGearAttached();
    const bool badge = rvOfferVisible && gearOn;
    ShowEntity(rvOffer, badge);
    ShowEntity(PriceTextSet, gearOn && !badge);
    ShowEntity(priceContainer, priceContainerShown.value_or(gearOn));
}

void UIGearOption::UpdateTexts(const GearData& data) {
    TextView* name = weaponTypeText.Get();
    TextView* effect = specialSkillText.Get();
    // Without a name label the effect label is left untouched too.
    if (!name) return;
    // Number gears carry no texts, so both labels are hidden; the other kinds show them again, as
    // the same card may hold a weapon next.
    if (data.type == GearType::Number) {
        SetShown(name, false);
        if (effect) SetShown(effect, false);
        return;
    }
    SetShown(name, true);
    if (effect) SetShown(effect, true);
    if (data.type == GearType::Perk) {
        name->SetText(data.PerkData() ? PerkLabel(data.PerkType) : "");
        if (effect) effect->SetText("");
        return;
    }
    name->SetText(std::string(kWeaponTypeNames.Name(data.WeaponType)));
    const WeaponData* weapon = data.WeaponData();
    if (effect) effect->SetText(weapon ? EffectLine(*weapon) : "");
    // White is the fallback for a weapon without a matching colour entry, and it also clears the
    // colour left by the card's previous weapon. The first match wins.
    engine::Color colour = engine::Color::White();
    if (weapon) {
        for (const EffectColor& c : effectColors) {
            if (c.effectType == weapon->bulletEffectType) {
                colour = c.color;
                break;
            }
        }
    }
    if (engine::UiText* label = specialSkillLabel.Get()) label->color = colour;
}

void UIGearOption::OnGearAttached(bool attached, GearHolder* holder) {
    if (!attached) {
        // Taken to the board: the card stands empty until the next offer.
        ShowEntity(priceContainer, false);
        ShowEntity(rvOffer, false);
        if (TextView* t = weaponTypeText.Get()) {
            // The labels are emptied but shown again, since a number gear may have hidden them.
            t->SetText("");
            SetShown(t, true);
        }
        if (TextView* t = specialSkillText.Get()) {
            t->SetText("");
            SetShown(t, true);
        }
        return;
    }
    Gear* g = holder ? holder->attachedGear.Get() : nullptr;
    if (!g || !g->gearData) return;
    if (gearScale != 1.0f) {
        // The cell grew the gear in to its board size; on the card it grows in to the card's.
        engine::Entity& e = g->GetEntity();
        auto& tweens = GetRuntime().Get<engine::Tweens>();
        // The cell's own growth tween works on the same scale, so it is stopped before the card's
        // tween starts from zero.
        tweens.KillTweensOf(&e);
        e.SetLocalScale(0.0f);
        tweens.Scale(&e, Gear::kGrownScale * gearScale, Gear::kGrowSeconds).SetEase(engine::Ease::OutBack);
    }
    // Takes the record from the gear itself, so the card describes what really lies in its cell
    // even if it was not filled by the shop.
    entry = *g->gearData;
    price = EntryPrice(*entry);
    if (TextView* label = gearPrice.Get()) label->SetText(PriceLabel(price));
    UpdatePriceVisuals();
    RefreshButton();
    UpdateTexts(*entry);
}

std::string UIGearOption::PerkLabel(PerkType type) {
    switch (type) {
        case PerkType::Speedup:
            return "Speed Boost";
        case PerkType::DamageBoost:
            return "Damage Boost";
        case PerkType::AttackSpeed:
            return "Attack Speed";
        default:
            return std::string(kPerkTypeNames.Name(type));
    }
}

// Shows one trait only, in a fixed order: a weapon with both a bullet effect and knockback shows
// the effect. The area label is for rockets with an extra stat above zero.
std::string UIGearOption::EffectLine(const WeaponData& weapon) {
    if (weapon.bulletEffectType != BulletEffectType::None)
        return std::string(kBulletEffectTypeNames.Name(weapon.bulletEffectType));
    if (weapon.Knockback > 0.0f) return "Knockback";
    if (weapon.weaponType == WeaponType::Rocket && weapon.ExtraStat > 0.0f) return "AOE";
    return "";
}

// ------------------------------------------------------------------------------------------ shop

// The screen wires the reroll button after the shop is made.
void UIGearPurchase::OnStart() {
    FindRerollElements();
    if (ButtonView* button = RerollButton.Get()) {
        // Cleared before subscribing, so one press cannot start two rerolls.
        button->onClick.UnsubscribeAll(this);
        button->onClick.Subscribe(this, [this] { ReRoll(); });
    }
    RefreshRerollInteractability();
}

void UIGearPurchase::OnDestroy() {
    // Uses the manager that was subscribed to, which need not be the current instance any more.
    if (GameManager* gm = stateSource_.Get()) gm->onGameStateChanged.UnsubscribeAll(this);
    if (CoinsManager* coins = CoinsManager::Instance()) coins->OnmoneyValueChanged.UnsubscribeAll(this);
}

// Fills in the price container and the ad badge only where the scene has not set them.
void UIGearPurchase::FindRerollElements() {
    if (!rerollPriceContainer) {
        if (TextView* text = RerollPriceText.Get()) {
            engine::Entity* parent = text->GetEntity().Parent();
            // Hiding the parent also hides whatever stands beside the price; a text without a
            // parent is hidden alone.
            rerollPriceContainer = parent ? parent : &text->GetEntity();
        }
    }
    if (rerollRvOffer || !RerollButton) return;
    std::vector<engine::Entity*> pending{&RerollButton->GetEntity()};
    engine::Entity* named = nullptr;
    engine::Entity* containsRv = nullptr;
    // Walks the button's tree level by level, starting with the button. A direct child named
    // exactly RvOffer wins; failing that, the first name containing rv in any case is used, so the
    // entity nearest the top is preferred.
    while (!pending.empty()) {
        engine::Entity* e = pending.front();
        pending.erase(pending.begin());
        if (e->Parent() == &RerollButton->GetEntity() && e->Name() == "RvOffer") named = e;
        std::string lower = e->Name();
        // The character goes through unsigned char because tolower is undefined for negative
        // values.
        std::transform(lower.begin(), lower.end(), lower.begin(),
                       [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
        if (!containsRv && lower.find("rv") != std::string::npos) containsRv = e;
        pending.insert(pending.end(), e->Children().begin(), e->Children().end());
    }
    if (named) {
        rerollRvOffer = named;
    } else if (containsRv) {
        rerollRvOffer = containsRv;
    }
}

GearSelectorManager* UIGearPurchase::Selector() const {
    if (GearSelectorManager* own = gearSelectorManager.Get()) return own;
    return GearSelectorManager::Instance();
}

void UIGearPurchase::Initialize() {
    ++initializations;
    OnShow(true);
    if (GameManager* gm = GameManager::Instance()) {
        // Initialize may run more than once, so earlier subscriptions of this shop are removed
        // before new ones are made.
        gm->onGameStateChanged.UnsubscribeAll(this);
        gm->onGameStateChanged.Subscribe(this, [this](GameManager::GameState s) { OnGameStateChanged(s); });
        stateSource_ = gm;
    }
    if (CoinsManager* coins = CoinsManager::Instance()) {
        coins->OnmoneyValueChanged.UnsubscribeAll(this);
        coins->OnmoneyValueChanged.Subscribe(this, [this] { RefreshRerollInteractability(); });
    }
    RefreshRerollInteractability();
}

void UIGearPurchase::OnGameStateChanged(GameManager::GameState state) {
    if (state == GameManager::GameState::GearArrange) {
        // The battle's first shop opens before the session enters arranging: that entry finds the
        // shop open with its first offer, and a second roll would only throw that offer away.
        if (!shown) OnShow(false);
    } else if (state == GameManager::GameState::Combat) {
        OnHide();
    }
}

void UIGearPurchase::OnShow(bool firstTimeRoll) {
    shown = true;
    ShowPanels(true);
    // Stays set until OnHide, so later rerolls in this opening still draw from the first offer's
    // rules.
    if (firstTimeRoll) firstTimeActive = true;
    const bool first = firstTimeRoll || firstTimeActive;
    RerollLevel = 0;
    // A second opening while the first shop is still open is the first shop too.
    RerollPrice = first ? 0 : kLaterShopRerollPrice;
    RefreshRerollInteractability();
    if (GearSelectorManager* selector = Selector(); selector && firstTimeRoll)
        selector->ForceFirstTimeRoll = true;
    // The offer exists from here on, though the cards stay as they were until the delayed filling
    // reads it.
    GenerateOffer(first, false);
    // Opening again starts the delays over: one filling and one signal per opening.
    CancelCall(kFillCall);
    CancelCall(kActiveCall);
    CallLater(kFillCall, kFillDelaySeconds, [this] { RestartFilling(); });
    CallLater(kActiveCall, kActiveEventSeconds, [this] { OShopActive.Raise(); });
}

void UIGearPurchase::OnHide() {
    // Must come before the shown flag is cleared, as SetOffersHidden does nothing for a closed
    // shop and the cards would stay switched off.
    SetOffersHidden(false);
    shown = false;
    // Nothing of this opening may fill a card once combat has begun.
    CancelCall(kFillCall);
    CancelCall(kActiveCall);
    // Stopped before the gears are collected, or it could go on to place gears on cards already
    // cleared.
    if (spawnRoutine) StopRoutine(spawnRoutine);
    spawnRoutine = 0;
    firstTimeActive = false;
    if (GearSelectorManager* selector = Selector()) selector->MarkFirstTimeDone();
    // A gear on the board or merged into one is the player's now; only what is still offered goes.
    for (const auto& r : spawnedGearObjects) {
        Gear* gear = r.Get();
        if (!gear) continue;
        const GearHolder* cell = gear->attachedHolder.Get();
        const DragManager* drags = DragManager::Instance();
        // A gear being dragged may have no cell at all, so the drag manager is asked about it
        // separately.
        const bool carried = drags && drags->draggableObject && drags->draggableObject->gear.Get() == gear;
        if ((cell && cell->isOptionGearHolder) || (carried && !gear->draggableItem.iaPurchased))
            ReturnOfferedGear(gear);
    }
    spawnedGearObjects.clear();
    // Cards are cleared after their gears have left, so no price or text survives into the next
    // opening.
    for (const auto& card : optionList) {
        if (UIGearOption* option = card.Get()) option->DeInit();
    }
    offersHidden_ = false;
    ShowPanels(false);
}

void UIGearPurchase::ShowPanels(bool shown) {
    for (const auto& panel : panels) ShowEntity(panel, shown);
    for (const auto& covered : coveredWhileOpen) ShowEntity(covered, !shown);
}

void UIGearPurchase::SetOffersHidden(bool hidden) {
    // A repeated request changes nothing, so callers need not track the present state.
    if (!this->shown || offersHidden_ == hidden) return;
    offersHidden_ = hidden;
    for (const auto& card : optionList) {
        UIGearOption* option = card.Get();
        if (!option) continue;
        // The gear is parented to the session's gear parent, not to the card, so hiding the card
        // alone would leave it on screen.
        if (Gear* g = option->OfferedGear()) g->GetEntity().SetActive(!hidden);
        option->GetEntity().SetActive(!hidden);
    }
    // Whatever showed itself again when the carried gear was let go stays covered by the cards, and
    // the cards catch up with a sale made while they were away.
    if (!hidden) {
        for (const auto& covered : coveredWhileOpen) ShowEntity(covered, false);
        RefreshCards();
    }
}

void UIGearPurchase::GenerateOffer(bool first, bool reroll) {
    // Emptied before the selector is looked up, so without one the filling finds no offer and
    // clears every card.
    selectedGearType.clear();
    GearSelectorManager* selector = Selector();
    if (!selector) {
        engine::Log::Warning("UIGearPurchase: no gear roll in this battle.");
        return;
    }
    selector->ForceFirstTimeRoll = first;
    selectedGearType = selector->GetGearRollForCurrentWave(Balance(), first, reroll);
    ++offersRolled;
}

void UIGearPurchase::RestartFilling() {
    // A filling already under way would go on reading the new offer from the middle, so it is
    // stopped and a new one starts at the first card.
    if (spawnRoutine) StopRoutine(spawnRoutine);
    spawnRoutine = 0;
    // A wave being fought takes no offers, whatever opened the shop.
    if (const GameManager* gm = GameManager::Instance(); gm && gm->isteamActivated) return;
    spawnRoutine = StartRoutine(FillCards());
}

// An offered gear that was not taken leaves with the shop at once, so no offer stands in the
// battlefield during combat; one already on the board is the player's and stays.
void UIGearPurchase::ReturnOfferedGear(Gear* gear) {
    if (!gear || gear->draggableItem.iaPurchased) return;
    GearHolder* cell = gear->attachedHolder.Get();
    // An ordinary cell belongs to the board, so a gear in it is left alone.
    if (cell && !cell->isOptionGearHolder) return;
    if (DragManager* drags = DragManager::Instance(); drags && drags->draggableObject) {
        // Ends a drag of this very gear first, or the drag manager would go on moving an object
        // that is back in the pool.
        if (drags->draggableObject->gear.Get() == gear) {
            drags->draggableObject.Reset();
            drags->isDragging = false;
        }
    }
    // The link between cell and gear is held on both sides, so both are cut. The cell is cleared
    // only if it still points at this gear.
    if (cell && cell->attachedGear.Get() == gear) cell->attachedGear.Reset();
    gear->attachedHolder.Reset();
    // The card may have switched dragging off for want of coins; the pool would otherwise hand out
    // a gear that cannot be moved.
    if (DraggableItem* item = gear->GetEntity().GetComponent<DraggableItem>()) item->SetEnabled(true);
    PoolManager* pools = PoolManager::Instance();
    if (pools && pools->GenericGearPool) {
        pools->GenericGearPool->Return(gear);
    } else {
        // Without a pool the gear does its own pooled clean-up and is merely switched off, not
        // destroyed.
        gear->OnPooled();
        gear->GetEntity().SetActive(false);
    }
}

void UIGearPurchase::FlushCards() {
    for (const auto& card : optionList) {
        UIGearOption* option = card.Get();
        if (!option) continue;
        if (Gear* g = option->OfferedGear()) ReturnOfferedGear(g);
        option->ConfigureRvEligibility(false, false);
    }
    spawnedGearObjects.clear();
}

// Picks the one card that may offer an ad besides the forced ones. The dearest gear beyond the
// balance comes first, otherwise the dearest priced gear: with 60 coins and prices 40, 80 and 120
// it is the third card, with 20 and 50 the second. Free and number gears do not count. The forced
// list must cover every card looked at, which holds as FillCards sizes it by the card list.
int UIGearPurchase::EligibleCard(const std::vector<bool>& forced) const {
    const int count =
        std::min(static_cast<int>(optionList.size()), static_cast<int>(selectedGearType.size()));
    const float balance = Balance();
    int dearestShort = -1, dearestAny = -1;
    int shortPrice = 0, anyPrice = 0;
    for (int i = 0; i < count; ++i) {
        const GearData& e = selectedGearType[static_cast<std::size_t>(i)];
        if (e.type == GearType::None || forced[static_cast<std::size_t>(i)]) continue;
        if (e.type == GearType::Number) continue;
        const int p = EntryPrice(e);
        if (p <= 0) continue;
        // The strict comparison keeps the earlier card when two cost the same.
        if (dearestAny < 0 || p > anyPrice) {
            dearestAny = i;
            anyPrice = p;
        }
        if (static_cast<float>(p) > balance && (dearestShort < 0 || p > shortPrice)) {
            dearestShort = i;
            shortPrice = p;
        }
    }
    // Returns -1 if no card qualifies, which matches no position in FillCards.
    return dearestShort >= 0 ? dearestShort : dearestAny;
}

// A routine that clears all cards and then places one gear at a time, pausing after each. It can
// be stopped at any pause, and the cards not reached by then stay empty.
engine::Routine UIGearPurchase::FillCards() {
    FlushCards();
    std::vector<bool> forced(optionList.size(), false);
    const bool adsPresent = AdsManager::Instance() != nullptr;
    // The forced cards are settled for the whole offer before any gear is placed, because the
    // choice of the extra ad card has to leave them out.
    for (std::size_t i = 0; i < optionList.size(); ++i) {
        forced[i] = adsPresent && i < selectedGearType.size() && selectedGearType[i].type != GearType::None &&
                    ShouldForceRvForGear(selectedGearType[i]);
    }
    const int eligible = EligibleCard(forced);
    for (std::size_t i = 0; i < optionList.size(); ++i) {
        UIGearOption* option = optionList[i].Get();
        if (!option) continue;
        const bool offered = i < selectedGearType.size() && selectedGearType[i].type != GearType::None;
        GearHolder* cell = option->gearHolder.Get();
        PoolManager* pools = PoolManager::Instance();
        // A card with nothing to offer, or with nothing to place it with, is cleared and costs no
        // waiting time.
        if (!offered || !cell || !pools || !pools->GenericGearPool) {
            option->ConfigureRvEligibility(false, false);
            option->DeInit();
            continue;
        }
        const GearData entry = selectedGearType[i];
        // Eligibility is set before the gear is attached, since the refresh that follows reads it
        // to choose between price and ad badge.
        option->ConfigureRvEligibility(forced[i] || static_cast<int>(i) == eligible, forced[i]);
        const GameManager* gm = GameManager::Instance();
        engine::Entity* parent = gm ? gm->gearParent.Get() : nullptr;
        Gear* gear = pools->GenericGearPool->Get(cell->GetEntity().Position(), 0.0f, parent, true);
        if (!gear) continue;
        gear->InitGear(entry);
        option->entry = entry;
        cell->AttachGear(gear);
        if (DraggableItem* item = gear->GetEntity().GetComponent<DraggableItem>()) {
            // The gear's probes start out on the card's cell, so a drag begins from where the gear
            // really lies.
            for (auto& probe : item->RaycastPoints) {
                probe.CurrentGrid = cell;
                probe.AssumedGrid = cell;
            }
        }
        option->Init(entry);
        // Listed so that OnHide can find the gear even after it has been lifted off its card.
        spawnedGearObjects.emplace_back(gear);
        co_await engine::Wait(spawnDelay);
    }
    // Marks the routine as finished, so later calls do not try to stop it.
    spawnRoutine = 0;
}

void UIGearPurchase::OnGearAttached(Gear* gear) {
    // Takes the gear off the list of offers, together with references whose gear no longer exists.
    std::erase_if(spawnedGearObjects, [gear](const engine::Ref<Gear>& r) { return !r || r.Get() == gear; });
    // A purchase may have raised the price of, or capped, what another card offers.
    RefreshCards();
}

void UIGearPurchase::RefreshCards() {
    for (const auto& card : optionList) {
        if (UIGearOption* option = card.Get()) option->RefreshButton();
    }
}

// ------------------------------------------------------------------------------------------ reroll

void UIGearPurchase::ReRoll() {
    if (TutorialStepPlaying()) return;
    // A second finger must not swap the cards under a gear the first one is carrying off a card.
    if (const DragManager* drags = DragManager::Instance(); drags && drags->isDragging) return;
    if (RerollPrice <= 0 || Balance() >= static_cast<float>(RerollPrice)) {
        ExecuteReroll(RerollPrice > 0);
        return;
    }
    if (!CanOfferRerollRewarded()) return;
    // The answer arrives after the ad, when the shop may be gone, so the callback holds a
    // reference it can test instead of this pointer.
    engine::Ref<UIGearPurchase> self(this);
    RewardedAdHandler::ShowRewarded(RewardedType::FreeReroll, [self](bool success) {
        UIGearPurchase* shop = self.Get();
        if (!shop) return;
        if (!success) {
            // The ad may no longer be available after a failed attempt, so the button is judged
            // again.
            shop->RefreshRerollInteractability();
            return;
        }
        shop->ExecuteReroll(false);
        MissionTypes::Invoke(MissionTypesEnum::WatchRewardedVideos, 1);
    });
}

void UIGearPurchase::ExecuteReroll(bool pay) {
    // An ad can end after the shop has closed; a closed shop must not roll or fill.
    if (!shown) return;
    if (pay) {
        CoinsManager* coins = CoinsManager::Instance();
        // Payment comes before any change, so a refused one leaves the offer, level and price as
        // they were.
        if (!coins || !coins->RemoveCoins(static_cast<float>(RerollPrice))) return;
    }
    ++RerollLevel;
    // The price grows by one step per reroll in this opening, so the third reroll leaves it at
    // three steps. Rerolls that were free or paid by an ad count too.
    RerollPrice = kRerollPriceStep * RerollLevel;
    RefreshRerollInteractability();
    GenerateOffer(firstTimeActive, true);
    // If the opening's delayed filling is still waiting, it would later clear the cards and fill
    // them a second time.
    CancelCall(kFillCall);
    RestartFilling();
}

// Puts the count and price back to the start of an opening without touching the offer on the
// cards.
void UIGearPurchase::ResetReroll(bool firstWave) {
    RerollLevel = 0;
    RerollPrice = firstWave ? 0 : kLaterShopRerollPrice;
    RefreshRerollInteractability();
}

// Shows either the price or the ad badge, never both. The ad appears only when the coins fall
// short and an ad is ready; with neither, the price stays visible and the button is locked.
void UIGearPurchase::RefreshRerollInteractability() {
    if (TextView* text = RerollPriceText.Get()) text->SetText(PriceLabel(RerollPrice));
    const bool canPay = RerollPrice <= 0 || Balance() >= static_cast<float>(RerollPrice);
    rerollAdVariant_ = !canPay && CanOfferRerollRewarded();
    ShowEntity(rerollRvOffer, rerollAdVariant_);
    ShowEntity(rerollPriceContainer, !rerollAdVariant_);
    if (ButtonView* button = RerollButton.Get()) button->interactable = canPay || rerollAdVariant_;
}

}  // namespace game
