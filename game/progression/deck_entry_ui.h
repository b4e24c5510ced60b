// The deck screen's item cards: a deck slot at the top (CurrentDeckEntryUI) and an entry of the
// collection grid (DeckEntryUI); both open the item popup when tapped.
#pragma once

#include "engine/core/entity.h"
#include "engine/core/ref.h"
#include "engine/ui/ui_group.h"
#include "engine/ui/ui_image.h"
#include "engine/ui/ui_rect.h"
#include "game/progression/deck_item.h"
#include "game/shell/views.h"

#include <functional>

namespace game {

class DeckManager;
class DeckDisplayer;

// The slots' container; it carries no behaviour of its own.
class CurrentDeckDisplayer : public engine::Component {};

class CurrentDeckEntryUI : public engine::Component {
public:
    engine::Ref<engine::UiImage> icon;
    engine::Ref<engine::UiImage> gearIcon;
    engine::Ref<TextView> nameText;
    engine::Ref<ButtonView> selectButton;
    engine::Ref<engine::Entity> cardObj;
    engine::Ref<engine::UiGroup> cardGroup;
    DeckItem item;
    engine::Ref<DeckManager> manager;
    engine::Ref<engine::UiImage> fillImg;
    engine::Ref<TextView> partsTxt;
    engine::Ref<TextView> lvlText;
    engine::Ref<engine::Entity> upgradeNotification;
    engine::Ref<engine::UiRect> popupRect;  // where the item popup opens; the slot itself when empty
    float gearAnimDuration = 0.3f;
    float removeAnimDuration = 0.5f;
    bool isCurrentlyAdded = false;
    engine::Ref<DeckDisplayer> deckDisplayer;

    void Initialize(const DeckItem& newItem, DeckManager* deckManager, DeckDisplayer* displayer);
    void SetupAsAdded();
    void ResetUI(bool keepIconVisible = false);
    void OnClick();
    void FadeOutIconAndGear(std::function<void()> onComplete);
    bool IsOccupied() const { return isCurrentlyAdded; }
    const DeckItem& GetItem() const { return item; }
    void ClearSlot();
    void UpdatePartsFill(int current, int required);
    void UpdateUpgradeNotification();

private:
    void StopAnimations();
};

class DeckEntryUI : public engine::Component {
public:
    engine::Ref<engine::UiImage> icon;
    engine::Ref<engine::UiImage> gearIcon;
    engine::Ref<TextView> nameText;
    engine::Ref<ButtonView> selectButton;
    engine::Ref<ButtonView> detailsButton;
    engine::Ref<engine::Entity> lockObj;
    engine::Ref<engine::Entity> upgradeNotification;
    DeckItem item;
    engine::Ref<DeckManager> manager;
    engine::Ref<DeckDisplayer> deckDisplayer;
    engine::Ref<engine::UiImage> fillImg;
    engine::Ref<TextView> partsTxt;
    engine::Ref<TextView> lvlText;
    engine::Ref<engine::Entity> addedMark;  // shown while the item is in the deck

    void Initialize(const DeckItem& newItem, DeckManager* deckManager, DeckDisplayer* displayer);
    void Refresh(DeckManager* deckManager);
    void OnClick();
    void OnDetailsButtonClicked();
    void UpdatePartsFill(int current, int required);
    void UpdateUpgradeNotification();

private:
    void WireSelect(bool unlocked);
};

// Shared by both cards: an upgrade can be bought now (unlocked, a record, coins and parts enough).
bool UpgradeReady(const DeckItem& item);

}  // namespace game
