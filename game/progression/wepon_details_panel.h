// WeponDetailsPanel: the full card of one deck item: its stats, its level, its place in the deck and
// the price of its next upgrade in coins and parts.
#pragma once

#include "engine/core/entity.h"
#include "engine/core/ref.h"
#include "engine/ui/ui_image.h"
#include "game/progression/deck_item.h"
#include "game/shell/views.h"

namespace game {

class DeckManager;

class WeponDetailsPanel : public engine::Component {
public:
    engine::Ref<TextView> titleText;
    engine::Ref<TextView> itemNameText;
    engine::Ref<engine::UiImage> itemIcon;
    engine::Ref<TextView> lvlText;
    // Exactly one of this group and perkStatsGroup is switched on by each fill, according to the
    // item's kind.
    engine::Ref<engine::Entity> weaponStatsGroup;
    engine::Ref<TextView> damageText;
    engine::Ref<TextView> speedText;
    engine::Ref<TextView> extraStatText;
    engine::Ref<engine::Entity> perkStatsGroup;
    engine::Ref<TextView> amountText;
    engine::Ref<TextView> reloadText;
    engine::Ref<TextView> cooldownText;
    engine::Ref<ButtonView> toggleButton;
    engine::Ref<ButtonView> closeButton;
    engine::Ref<ButtonView> upgradeButton;
    engine::Ref<engine::UiImage> partIcon;
    engine::Ref<TextView> requiredMoneyText;
    engine::Ref<TextView> requiredPartsText;
    // The item that the button handlers act on; Initialize sets it before anything is drawn.
    DeckItem currentItem;
    // Kept from the first successful Initialize so refreshes and button presses need no argument.
    engine::Ref<DeckManager> deckManager;

    // Fills and shows the panel. An empty `manager` falls back to the kept one, then to the
    // singleton; with none of them nothing changes but the log.
    void Initialize(const DeckItem& item, DeckManager* manager);
    void RefreshPanelUI();
    void DisplayWeaponStats(const DeckItem& item);
    void DisplayPerkStats(const DeckItem& item);
    // Replaces the handlers of the three buttons, so it may be called repeatedly.
    void AddListeners();
    void RemoveListeners();
    void OnToggleButtonClicked();
    void UpdateToggleButtonState();
    void ClosePanel();
    void UpdateUpgradeButton();
    void OnUpgradeButtonClicked();
    const DeckItem& GetCurrentItem() const { return currentItem; }
    void LoadStatIcons() {}
    bool IsOpen() const { return GetEntity().ActiveSelf(); }

private:
    // Returns false, after logging `error`, when no manager can be had.
    bool TakeManager(DeckManager* manager, const char* error);
};

}  // namespace game
