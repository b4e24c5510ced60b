/*
 * Fills the deck screen's item cards from a DeckItem: name, sprite, frame, parts bar, level label
 * and upgrade badge. In both card classes Initialize does the full set-up, asking DeckManager for
 * the item's state and UpgradeOf for its figures. A slot shows a card only when its item carries
 * the stored deck mark and is emptied otherwise, while a collection entry shows locked items too
 * and turns off their button. Taps lead to the displayer's popup or details panel. Click handlers
 * are cleared before new ones are subscribed, so a card can be set up again.
 */
#include "game/progression/deck_entry_ui.h"

#include "engine/tween/tweens.h"
#include "game/progression/deck_displayer.h"
#include "game/progression/deck_manager.h"
#include "game/progression/deck_upgrades.h"
#include "game/progression/wepon_drop_popup.h"
#include "game/shell/audio_manager.h"

namespace game {

namespace {

// Both pops start at this scale: a slot grows from 0.9 to 1.0, a grid entry shrinks from 0.9 to
// 0.8.
constexpr float kPopScale = 0.9f;
constexpr float kPopSeconds = 0.25f;

void SetShownRef(const engine::Ref<engine::Entity>& e, bool shown) {
    if (e) e->SetActive(shown);
}

// The bar is clamped but the text is not: 12 parts of 10 read "12/10" beside a full bar.
void ShowParts(const engine::Ref<engine::UiImage>& fill, const engine::Ref<TextView>& text, int current,
               int required) {
    if (fill) fill->fillAmount = PartsFill(current, required);
    if (text) text->SetText(std::to_string(current) + "/" + std::to_string(required));
}

// The tick sound comes before the checks, so a tap is heard even when there is no popup to open.
void OpenPopup(DeckDisplayer* displayer, const DeckItem& item, engine::UiRect* at) {
    if (AudioManager* audio = AudioManager::Instance()) audio->PlaySound(SoundType::TileTick);
    if (!displayer || !displayer->weaponDropPopup) return;
    displayer->weaponDropPopup->Initialize(item, at);
}

}  // namespace

// An item without a catalogue record is never ready, because Affordable needs hasRecord.
bool UpgradeReady(const DeckItem& item) {
    return DeckManager::IsItemUnlocked(item) && UpgradeOf(item).Affordable();
}

// ------------------------------------------------------------------------------------------ slot

void CurrentDeckEntryUI::Initialize(const DeckItem& newItem, DeckManager* deckManager,
                                    DeckDisplayer* displayer) {
    // Without a manager the slot keeps its earlier item, look and handlers.
    if (!deckManager) return;
    item = newItem;
    manager = engine::Ref<DeckManager>(deckManager);
    // The first displayer is kept; a later call replaces it only once the reference is empty.
    if (!deckDisplayer) deckDisplayer = engine::Ref<DeckDisplayer>(displayer);
    // The stored mark decides here, not the manager's working list.
    if (DeckManager::IsItemEquipped(item)) {
        isCurrentlyAdded = true;
        SetupAsAdded();
        GetEntity().SetLocalScale(kPopScale);
        GetEntity()
            .GetRuntime()
            .Get<engine::Tweens>()
            .Scale(&GetEntity(), 1.0f, kPopSeconds)
            .SetEase(engine::Ease::OutBack);
    } else {
        // The tweens are stopped as well as the card hidden: a fade-in still running would raise
        // the alpha again after ResetUI has set it to 0. ResetUI leaves the level label alone, so
        // it is hidden separately.
        isCurrentlyAdded = false;
        ResetUI();
        StopAnimations();
        if (lvlText) lvlText->GetEntity().SetActive(false);
    }
}

// Draws the card for the current item. Initialize must have set item, manager and isCurrentlyAdded
// first, since the frame, the fade and the upgrade badge read them.
void CurrentDeckEntryUI::SetupAsAdded() {
    if (icon) {
        SetShownRef(cardObj, true);
        icon->GetEntity().SetActive(true);
        const SpriteName sprite = DeckManager::GetSprite(item);
        ShowSprite(icon.Get(), sprite);
        if (sprite.empty()) icon->GetEntity().SetActive(false);
    }
    if (ButtonView* button = selectButton.Get()) {
        // Without the clear, a slot set up twice would open the popup twice for one tap.
        button->onClick.Clear();
        button->onClick.Subscribe(this, [this] { OnClick(); });
        button->interactable = true;
    }
    if (nameText) nameText->SetText(DeckManager::GetName(item));
    if (manager) ShowFrame(gearIcon.Get(), manager->GetGearSprite(item));
    if (engine::UiGroup* group = cardGroup.Get()) {
        // Only the most recently added item fades in; the others appear at once. The mark is only
        // read here, so the fade repeats at each set-up for as long as the mark lasts.
        if (manager && manager->IsNewItem(item)) {
            group->alpha = 0.0f;
            GetEntity().GetRuntime().Get<engine::Tweens>().To(group, &group->alpha, 1.0f, gearAnimDuration);
        } else {
            group->alpha = 1.0f;
        }
    }
    const ItemUpgrade u = UpgradeOf(item);
    UpdatePartsFill(u.parts, u.partsRequired);
    if (lvlText) {
        lvlText->GetEntity().SetActive(true);
        lvlText->SetText(LevelLabel(u.level));
    }
    UpdateUpgradeNotification();
}

// keepIconVisible spares only cardObj's active state; the group still turns transparent and the
// button still loses its handlers.
void CurrentDeckEntryUI::ResetUI(bool keepIconVisible) {
    if (cardGroup) cardGroup->alpha = 0.0f;
    if (ButtonView* button = selectButton.Get()) {
        button->onClick.Clear();
        button->interactable = false;
    }
    if (!keepIconVisible) SetShownRef(cardObj, false);
    SetShownRef(upgradeNotification, false);
}

// The item field keeps its old value, so check IsOccupied before relying on GetItem.
void CurrentDeckEntryUI::ClearSlot() {
    isCurrentlyAdded = false;
    ResetUI();
    StopAnimations();
}

// The pop runs on the entity and the fade on the group, so both targets are stopped. The scale is
// then set to 1, because a pop cut short would leave the slot at a size in between.
void CurrentDeckEntryUI::StopAnimations() {
    auto& tweens = GetEntity().GetRuntime().Get<engine::Tweens>();
    tweens.KillTweensOf(&GetEntity());
    if (cardGroup) tweens.KillTweensOf(cardGroup.Get());
    GetEntity().SetLocalScale(1.0f);
}

void CurrentDeckEntryUI::OnClick() {
    engine::UiRect* at = popupRect ? popupRect.Get() : GetEntity().GetComponent<engine::UiRect>();
    OpenPopup(deckDisplayer.Get(), item, at);
}

// Fades the card and then calls onComplete, but calls it at once when there is no group. Only the
// alpha changes: the slot still counts as occupied and its button stays live until ClearSlot or
// ResetUI runs.
void CurrentDeckEntryUI::FadeOutIconAndGear(std::function<void()> onComplete) {
    engine::UiGroup* group = cardGroup.Get();
    if (!group) {
        if (onComplete) onComplete();
        return;
    }
    GetEntity()
        .GetRuntime()
        .Get<engine::Tweens>()
        .To(group, &group->alpha, 0.0f, removeAnimDuration)
        .OnComplete(std::move(onComplete));
}

void CurrentDeckEntryUI::UpdatePartsFill(int current, int required) {
    ShowParts(fillImg, partsTxt, current, required);
}

void CurrentDeckEntryUI::UpdateUpgradeNotification() {
    SetShownRef(upgradeNotification, isCurrentlyAdded && UpgradeReady(item));
}

// ------------------------------------------------------------------------------------------ entry

void DeckEntryUI::Initialize(const DeckItem& newItem, DeckManager* deckManager, DeckDisplayer* displayer) {
    item = newItem;
    manager = engine::Ref<DeckManager>(deckManager);
    deckDisplayer = engine::Ref<DeckDisplayer>(displayer);
    SetShownRef(lockObj, false);
    if (selectButton) selectButton->interactable = false;
    if (nameText) nameText->SetText(DeckManager::GetName(item));
    if (icon) {
        const SpriteName sprite = DeckManager::GetSprite(item);
        ShowSprite(icon.Get(), sprite);
        icon->GetEntity().SetActive(!sprite.empty());
    }
    const bool unlocked = DeckManager::IsItemUnlocked(item);
    WireSelect(unlocked);
    if (!unlocked && lvlText) lvlText->GetEntity().SetActive(false);
    // The handler is subscribed for locked items too; it is the hidden entity that keeps them from
    // opening the details.
    if (detailsButton) {
        detailsButton->GetEntity().SetActive(unlocked);
        detailsButton->onClick.Clear();
        detailsButton->onClick.Subscribe(this, [this] { OnDetailsButtonClicked(); });
    }
    if (manager) ShowFrame(gearIcon.Get(), manager->GetGearSprite(item));
    SetShownRef(addedMark, unlocked && manager && manager->IsInDeck(item));
    const ItemUpgrade u = UpgradeOf(item);
    UpdatePartsFill(u.parts, u.partsRequired);
    if (unlocked && lvlText) {
        lvlText->GetEntity().SetActive(true);
        lvlText->SetText(LevelLabel(u.level));
    }
    UpdateUpgradeNotification();
    // The grid's cards settle a little smaller than their slot, which leaves a visible gap between them.
    GetEntity().SetLocalScale(kPopScale);
    GetEntity()
        .GetRuntime()
        .Get<engine::Tweens>()
        .Scale(&GetEntity(), 0.8f, kPopSeconds)
        .SetEase(engine::Ease::OutBack);
}

// Sets the lock picture and the button together, so they cannot disagree. A locked item gets no
// handler at all, and repeated calls do not pile handlers up.
void DeckEntryUI::WireSelect(bool unlocked) {
    SetShownRef(lockObj, !unlocked);
    ButtonView* button = selectButton.Get();
    if (!button) return;
    button->onClick.Clear();
    button->interactable = unlocked;
    if (unlocked) button->onClick.Subscribe(this, [this] { OnClick(); });
}

// A lighter update than Initialize, for an entry that already has its item: it redraws the sprite,
// lock and frame without a pop. The parts, level, added mark, details button and upgrade badge
// stay as they were.
void DeckEntryUI::Refresh(DeckManager* deckManager) {
    manager = engine::Ref<DeckManager>(deckManager);
    if (icon) ShowSprite(icon.Get(), DeckManager::GetSprite(item));
    WireSelect(DeckManager::IsItemUnlocked(item));
    if (manager) ShowFrame(gearIcon.Get(), manager->GetGearSprite(item));
}

void DeckEntryUI::OnClick() {
    OpenPopup(deckDisplayer.Get(), item, GetEntity().GetComponent<engine::UiRect>());
}

void DeckEntryUI::OnDetailsButtonClicked() {
    if (AudioManager* audio = AudioManager::Instance()) audio->PlaySound(SoundType::TileTick);
    DeckDisplayer* displayer = deckDisplayer.Get();
    if (displayer && displayer->weaponDetailsPanel)
        displayer->weaponDetailsPanel->Initialize(item, manager.Get());
}

void DeckEntryUI::UpdatePartsFill(int current, int required) {
    ShowParts(fillImg, partsTxt, current, required);
}

// No separate lock test is needed, as UpgradeReady makes it.
void DeckEntryUI::UpdateUpgradeNotification() {
    SetShownRef(upgradeNotification, UpgradeReady(item));
}

}  // namespace game
