/*
 * Fills the details card for one deck item and carries out its three buttons: toggle in the deck,
 * upgrade and close. Initialize does the whole fill, from item and manager to stats, listeners and
 * button states, and only then shows the entity. The button handlers work on the stored
 * currentItem and deckManager, so they depend on an earlier Initialize. After a purchase the panel
 * runs Initialize again on the same item, which brings level, stats and price up to date together.
 */
#include "game/progression/wepon_details_panel.h"

#include "engine/core/log.h"
#include "game/progression/deck_manager.h"
#include "game/progression/deck_upgrades.h"
#include "game/shell/audio_manager.h"

#include <fmt/format.h>

namespace game {

namespace {
void SetTextOf(const engine::Ref<TextView>& view, const std::string& text) {
    if (TextView* v = view.Get()) v->SetText(text);
}
void Show(const engine::Ref<engine::Entity>& e, bool shown) {
    if (e) e->SetActive(shown);
}
}  // namespace

// A manager passed in replaces the kept one. With none passed the kept one stays, and the
// singleton is asked only when that is empty too. When all three fail, `error` is logged and the
// caller must stop.
bool WeponDetailsPanel::TakeManager(DeckManager* manager, const char* error) {
    if (manager) deckManager = engine::Ref<DeckManager>(manager);
    if (!deckManager) deckManager = engine::Ref<DeckManager>(DeckManager::Instance());
    if (deckManager) return true;
    engine::Log::Error("{}", error);
    return false;
}

void WeponDetailsPanel::Initialize(const DeckItem& item, DeckManager* manager) {
    if (!TakeManager(manager, "DeckManager instance not found!")) return;
    currentItem = item;
    SetTextOf(titleText, item.IsWeapon() ? "Weapon" : "Perk");
    SetTextOf(itemNameText, DeckManager::GetName(item));
    const SpriteName sprite = DeckManager::GetSprite(item);
    // An item without a sprite leaves the image as it is.
    if (itemIcon && !sprite.empty()) ShowSprite(itemIcon.Get(), sprite);
    if (item.IsWeapon()) {
        DisplayWeaponStats(item);
    } else {
        DisplayPerkStats(item);
    }
    SetTextOf(lvlText, LevelLabel(UpgradeOf(item).level));
    AddListeners();
    UpdateToggleButtonState();
    UpdateUpgradeButton();
    GetEntity().SetActive(true);
}

void WeponDetailsPanel::RefreshPanelUI() {
    if (!TakeManager(nullptr, "DeckManager instance not found while refreshing details panel!")) return;
    Initialize(currentItem, deckManager.Get());
}

// Switches the two stat groups first, so only the weapon's group is visible even when no record is
// found.
void WeponDetailsPanel::DisplayWeaponStats(const DeckItem& item) {
    Show(weaponStatsGroup, true);
    Show(perkStatsGroup, false);
    const WeaponData* w = DeckManager::WeaponRecord(item);
    if (!w) {
        engine::Log::Warning("WeaponData not found for {}", DeckManager::GetName(item));
        return;
    }
    SetTextOf(damageText, fmt::format("{}", w->damageAmount));
    // One decimal: a cooldown of 1.25 or more but below 1.35 reads about 1.3. ReloadCount is shown
    // instead when the cooldown is zero or less.
    SetTextOf(speedText, fmt::format("{:.1f}", w->cooldownTime > 0.0f ? w->cooldownTime : w->ReloadCount));
    SetTextOf(extraStatText, fmt::format("{}", w->ExtraStat));
}

void WeponDetailsPanel::DisplayPerkStats(const DeckItem& item) {
    Show(weaponStatsGroup, false);
    Show(perkStatsGroup, true);
    const PerkData* p = DeckManager::PerkRecord(item);
    if (!p) {
        engine::Log::Warning("PerkData not found for {}", DeckManager::GetName(item));
        return;
    }
    SetTextOf(amountText, fmt::format("{}", p->Amount));
    SetTextOf(reloadText, fmt::format("{}", p->ReloadAmount));
    SetTextOf(cooldownText, fmt::format("{:.1f}s", p->CoolDownTime));
}

void WeponDetailsPanel::AddListeners() {
    // Initialize runs again on each refresh, so old handlers go first; otherwise one press on
    // upgrade could buy twice. The clear removes every handler on these buttons, not just the
    // panel's.
    RemoveListeners();
    if (toggleButton) toggleButton->onClick.Subscribe(this, [this] { OnToggleButtonClicked(); });
    if (closeButton) closeButton->onClick.Subscribe(this, [this] { ClosePanel(); });
    if (upgradeButton) upgradeButton->onClick.Subscribe(this, [this] { OnUpgradeButtonClicked(); });
}

void WeponDetailsPanel::RemoveListeners() {
    for (ButtonView* b : {toggleButton.Get(), closeButton.Get(), upgradeButton.Get()})
        if (b) b->onClick.Clear();
}

void WeponDetailsPanel::UpdateToggleButtonState() {
    ButtonView* button = toggleButton.Get();
    DeckManager* manager = deckManager.Get();
    if (!button || !manager) return;
    const bool inDeck = manager->IsInDeck(currentItem);
    button->label = inDeck ? "Remove" : "Add";
    // The label field and the caption text are set together so they agree; passing true widens the
    // search for the caption.
    if (TextView* caption = button->GetEntity().GetComponentInChildren<TextView>(true))
        caption->SetText(button->label);
    // An item in the deck can be removed even when the deck is full; one outside it needs a free
    // place. A locked item can do neither.
    button->interactable = DeckManager::IsItemUnlocked(currentItem) && (inDeck || !manager->isDeckFull());
}

void WeponDetailsPanel::OnToggleButtonClicked() {
    // Item and manager are read before closing, and the panel is closed before Toggle, so its
    // listeners are gone when the deck changes.
    const DeckItem item = currentItem;
    DeckManager* manager = deckManager.Get();
    ClosePanel();
    if (AudioManager* audio = AudioManager::Instance()) audio->PlaySound(SoundType::TileTick);
    if (manager) manager->Toggle(item);
}

void WeponDetailsPanel::UpdateUpgradeButton() {
    const ItemUpgrade u = UpgradeOf(currentItem);
    const WeaponData* w = DeckManager::WeaponRecord(currentItem);
    const PerkData* p = DeckManager::PerkRecord(currentItem);
    // The weapon record is tried first, then the perk's; with neither, the part picture is left
    // alone.
    const SpriteName part = w ? w->upgradePartIcon : p ? p->upgradePartIcon : SpriteName{};
    if (partIcon && !part.empty()) ShowSprite(partIcon.Get(), part);
    SetTextOf(requiredMoneyText, std::to_string(u.price));
    // Parts held over parts needed: 3 held of 10 reads "3/10".
    SetTextOf(requiredPartsText, std::to_string(u.parts) + "/" + std::to_string(u.partsRequired));
    if (upgradeButton)
        upgradeButton->interactable = DeckManager::IsItemUnlocked(currentItem) && u.Affordable();
}

void WeponDetailsPanel::OnUpgradeButtonClicked() {
    // Only a purchase sounds: a refused press just shows the button's state again.
    if (!DeckManager::IsItemUnlocked(currentItem) || !UpgradeOf(currentItem).Affordable() ||
        !BuyUpgrade(currentItem)) {
        UpdateUpgradeButton();
        return;
    }
    if (AudioManager* audio = AudioManager::Instance()) audio->PlaySound(SoundType::Upgrade);
    if (DeckManager* manager = deckManager.Get()) manager->InvokeDeckChange();
    // Runs after the purchase, so the level, stats and price shown are those after it.
    RefreshPanelUI();
}

void WeponDetailsPanel::ClosePanel() {
    RemoveListeners();
    GetEntity().SetActive(false);
}

}  // namespace game
