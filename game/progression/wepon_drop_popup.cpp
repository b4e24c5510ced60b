/*
 * Runs the small popup of one deck item: places it over the card it came from, keeps it inside the
 * canvas, and handles choose, upgrade, details and close. Initialize stores the item and the
 * source rect, positions the popup, wires the buttons, fills the contents through ShowItem and
 * then activates the entity. The handlers work from that stored state. Choosing and opening
 * details close the popup first, while a purchase keeps it open and refreshes it.
 */
#include "game/progression/wepon_drop_popup.h"

#include "engine/core/log.h"
#include "engine/ui/canvas.h"
#include "game/progression/deck_displayer.h"
#include "game/progression/deck_manager.h"
#include "game/progression/deck_upgrades.h"
#include "game/shell/audio_manager.h"

#include <algorithm>

namespace game {

namespace {
void Play(SoundType sound) {
    if (AudioManager* audio = AudioManager::Instance()) audio->PlaySound(sound);
}
}  // namespace

// Keeps a manager already held and asks the singleton only when there is none; false means the
// caller must stop.
bool WeponDropPopup::TakeManager(const char* error) {
    if (!deckManager) deckManager = engine::Ref<DeckManager>(DeckManager::Instance());
    if (deckManager) return true;
    engine::Log::Error("{}", error);
    return false;
}

// The pivot decides how much of the popup lies on each side of its position. On a 1000 by 600
// canvas at the origin, a 200 by 100 popup with pivot 0.5 may stand from 100 to 900 in x and 50 to
// 550 in y, so a wish for 950 gives 900.
glm::vec2 WeponDropPopup::ClampToCanvas(glm::vec2 desired, glm::vec2 popupSize, glm::vec2 pivot,
                                        engine::RectF canvasRect) {
    const float minX = canvasRect.x + popupSize.x * pivot.x;
    const float maxX = canvasRect.x + canvasRect.w - popupSize.x * (1.0f - pivot.x);
    const float minY = canvasRect.y + popupSize.y * pivot.y;
    const float maxY = canvasRect.y + canvasRect.h - popupSize.y * (1.0f - pivot.y);
    // A popup larger than the canvas keeps its low edge on the canvas's low edge.
    return {std::max(minX, std::min(desired.x, maxX)), std::max(minY, std::min(desired.y, maxY))};
}

// Without a popup rect, a target or a canvas the popup keeps its old position, and Initialize
// still goes on to show it.
void WeponDropPopup::Position(engine::UiRect* target) {
    engine::UiRect* rect = popupRect.Get();
    if (!rect || !target) return;
    engine::Canvas* canvas = rect->RootCanvas();
    if (!canvas) {
        engine::Log::Warning("No Canvas found in parents of popupRect. Positioning skipped.");
        return;
    }
    const engine::RectF from = target->CanvasRect();
    // The wished position is the centre of the source card, in canvas units.
    const glm::vec2 centre{from.x + from.w * 0.5f, from.y + from.h * 0.5f};
    const glm::vec2 size = canvas->Size();
    rect->SetCanvasPosition(ClampToCanvas(centre, rect->Size(), rect->pivot, {0.0f, 0.0f, size.x, size.y}));
}

void WeponDropPopup::Initialize(const DeckItem& item, engine::UiRect* target) {
    if (!TakeManager("DeckManager instance not found!")) return;
    // Kept so RefreshPopupUI can place the popup over the same card again.
    sourceRect = engine::Ref<engine::UiRect>(target);
    currentItem = item;
    Position(target);
    AddListeners();
    ShowItem();
    GetEntity().SetActive(true);
}

// Fills the contents only, touching neither position nor listeners, so it also serves a refresh
// whose source card is gone.
void WeponDropPopup::ShowItem() {
    if (nameText) nameText->SetText(DeckManager::GetName(currentItem));
    if (icon) ShowSprite(icon.Get(), DeckManager::GetSprite(currentItem));
    UpdateChooseButtonState();
    UpdateUpgradeButton();
    const bool unlocked = DeckManager::IsItemUnlocked(currentItem);
    // Details are offered for unlocked items only.
    if (detailsBtn) detailsBtn->GetEntity().SetActive(unlocked);
    if (lvlText) lvlText->SetText(LevelLabel(UpgradeOf(currentItem).level));
}

void WeponDropPopup::AddListeners() {
    // Initialize runs again on refresh, so old handlers are cleared first to keep one press to one
    // action.
    RemoveListeners();
    if (detailsBtn) detailsBtn->onClick.Subscribe(this, [this] { OnDetailsButtonClicked(); });
    if (chooseButton) chooseButton->onClick.Subscribe(this, [this] { OnChooseButtonClicked(); });
    if (closeButton) closeButton->onClick.Subscribe(this, [this] { ClosePanel(); });
    if (upgradeButton) upgradeButton->onClick.Subscribe(this, [this] { OnUpgradeButtonClicked(); });
}

void WeponDropPopup::RemoveListeners() {
    for (ButtonView* b : {detailsBtn.Get(), chooseButton.Get(), closeButton.Get(), upgradeButton.Get()})
        if (b) b->onClick.Clear();
}

void WeponDropPopup::UpdateChooseButtonState() {
    ButtonView* button = chooseButton.Get();
    DeckManager* manager = deckManager.Get();
    if (!button || !manager) return;
    const bool inDeck = manager->IsInDeck(currentItem);
    button->label = inDeck ? "Remove" : "Choose";
    if (TextView* caption = button->GetEntity().GetComponentInChildren<TextView>(true))
        caption->SetText(button->label);
    if (chooseButtonImage)
        ShowSprite(chooseButtonImage.Get(), inDeck ? manager->notAddedSprite : manager->addedSprite);
    // Removing works with a full deck, while choosing needs a free place; a locked item allows
    // neither.
    button->interactable = DeckManager::IsItemUnlocked(currentItem) && (inDeck || !manager->isDeckFull());
}

void WeponDropPopup::OnChooseButtonClicked() {
    // Closed first: the toggle rebuilds the deck screen, which may destroy the card this opened from.
    const DeckItem item = currentItem;
    DeckManager* manager = deckManager.Get();
    ClosePanel();
    Play(SoundType::TileTick);
    if (manager) manager->Toggle(item);
}

void WeponDropPopup::UpdateUpgradeButton() {
    const ItemUpgrade u = UpgradeOf(currentItem);
    if (requiredCoinsText) requiredCoinsText->SetText(std::to_string(u.price));
    if (partsText) partsText->SetText(std::to_string(u.parts) + "/" + std::to_string(u.partsRequired));
    // The button and the notification mark share one condition, so the mark shows exactly when an
    // upgrade can be bought.
    const bool ready = u.Affordable() && DeckManager::IsItemUnlocked(currentItem);
    if (upgradeButton) upgradeButton->interactable = ready;
    if (upgradeNotification) upgradeNotification->SetActive(ready);
}

void WeponDropPopup::OnUpgradeButtonClicked() {
    // Prices, parts or the lock may have changed since the button was last updated; a press that
    // no longer holds only refreshes its state.
    if (!DeckManager::IsItemUnlocked(currentItem) || !UpgradeOf(currentItem).Affordable()) {
        UpdateUpgradeButton();
        return;
    }
    // The catalogue checks the payment once more and charges it; a refusal buys nothing.
    if (!BuyUpgrade(currentItem)) {
        UpdateUpgradeButton();
        return;
    }
    Play(SoundType::Upgrade);
    // The deck change goes out before the popup's refresh, so the refresh sees whether the source
    // card survived the rebuild.
    if (DeckManager* manager = deckManager.Get()) manager->InvokeDeckChange();
    RefreshPopupUI();
}

void WeponDropPopup::OnDetailsButtonClicked() {
    // Copied before closing and handed to the details panel, which then works without this popup.
    const DeckItem item = currentItem;
    DeckManager* manager = deckManager.Get();
    DeckDisplayer* displayer = deckDisplayer.Get();
    ClosePanel();
    if (displayer && displayer->weaponDetailsPanel) displayer->weaponDetailsPanel->Initialize(item, manager);
}

void WeponDropPopup::ClosePanel() {
    RemoveListeners();
    GetEntity().SetActive(false);
}

void WeponDropPopup::RefreshPopupUI() {
    if (!TakeManager("DeckManager instance not found while refreshing popup!")) return;
    // The rebuild after an upgrade destroys the grid's cards; a slot's rect survives it.
    engine::UiRect* source = sourceRect.Get();
    // A card may still be reachable while it is being destroyed, so both conditions are tested
    // before positioning by it.
    if (source && !source->GetEntity().IsDestroying()) {
        Initialize(currentItem, source);
        return;
    }
    // With the card gone the popup stays where it is, its handlers stay wired, and only its
    // contents are renewed.
    ShowItem();
}

}  // namespace game
