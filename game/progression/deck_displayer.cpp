/*
 * Builds the deck screen from the weapon and perk catalogues. Rebuild fills deckItems and passes
 * the equipped ones to DeckManager; Initialize then spawns the filtered entries, lays them out in
 * an unlocked and a locked grid, and fills the deck slots. Rebuild must come first, because the
 * later steps read deckItems and the manager's list. The manager's DeckChanged event repeats both
 * steps while the screen is enabled.
 */
#include "game/progression/deck_displayer.h"

#include "game/core/init.h"
#include "game/progression/deck_manager.h"

#include <algorithm>

namespace game {

void DeckDisplayer::OnEnable() {
    if (!deckManager) deckManager = engine::Ref<DeckManager>(DeckManager::Instance());
    DeckManager* manager = deckManager.Get();
    if (!manager || currentDeckEntryUIs.empty()) return;  // not wired yet: the screen is being built
    // The flag keeps a repeated OnEnable from subscribing twice, which would rebuild the screen
    // twice per change.
    if (!subscribed_) {
        deckChanged_ = manager->DeckChanged.Subscribe(this, [this] { Refresh(); });
        subscribed_ = true;
    }
    Rebuild();
    Initialize();
}

void DeckDisplayer::OnDisable() {
    if (subscribed_) {
        if (DeckManager* manager = deckManager.Get()) manager->DeckChanged.Unsubscribe(deckChanged_);
        subscribed_ = false;
    }
    if (weaponDropPopup && weaponDropPopup->IsOpen()) weaponDropPopup->ClosePanel();
    if (weaponDetailsPanel && weaponDetailsPanel->IsOpen()) weaponDetailsPanel->ClosePanel();
}

// Since Initialize selects the All filter, a deck change also drops the filter the player had
// chosen.
void DeckDisplayer::Refresh() {
    if (currentDeckEntryUIs.empty() || !deckManager) return;
    Rebuild();
    Initialize();
}

// Uses the manager without a null check, so callers must test it first, as OnEnable and Refresh
// do.
void DeckDisplayer::Rebuild() {
    DeckManager* manager = deckManager.Get();
    manager->deckGridCount = static_cast<int>(currentDeckEntryUIs.size());
    deckItems.clear();
    const Init* init = Init::instance();
    auto present = [&](const DeckItem& item) {
        return std::any_of(deckItems.begin(), deckItems.end(),
                           [&](const DeckItem& i) { return DeckManager::IsSame(i, item); });
    };
    // Mid and rare weapons come only from the board's shop: the deck is chosen from the normal ones.
    if (init && init->weaponsDataAll) {
        for (const auto& w : init->weaponsDataAll->weapons) {
            if (w && w->weaponTier == WeaponTier::Normal)
                deckItems.push_back(DeckItem::Weapon(w->weaponType));
        }
    }
    if (init && init->perksDataAll) {
        for (const PerkData& p : init->perksDataAll->perks) {
            const DeckItem item = DeckItem::Perk(p.perkType);
            // A perk type listed more than once in the catalogue gets a single entry, at its first
            // position.
            if (!present(item)) deckItems.push_back(item);
        }
    }
    // The manager's list is emptied and refilled in deckItems order, so equipped weapons are added
    // before equipped perks.
    manager->Clear();
    for (const DeckItem& item : deckItems)
        if (DeckManager::IsItemEquipped(item)) manager->Add(item);
}

void DeckDisplayer::Initialize() {
    if (!unlockedContentParent || !lockedContentParent || !entryTemplate || !deckManager) return;
    entrySize = entryTemplateSize.value_or(glm::vec2{284.0f, 416.0f});
    SetupFilterButtons();
    currentFilter = FilterType::All;
    ApplyFilter(FilterType::All);
    InitDeckSlots();
}

void DeckDisplayer::SetupFilterButtons() {
    const std::pair<ButtonView*, FilterType> buttons[] = {{allButton.Get(), FilterType::All},
                                                          {weaponsButton.Get(), FilterType::Weapons},
                                                          {perksButton.Get(), FilterType::Perks}};
    for (const auto& [button, filter] : buttons) {
        if (!button) continue;
        // Initialize runs again on each refresh, so old handlers are dropped or one click would
        // apply the filter several times.
        button->onClick.Clear();
        button->onClick.Subscribe(this, [this, filter = filter] { ApplyFilter(filter); });
    }
}

// Destroys everything under the parent, not just spawned entries, so nothing permanent may be
// placed there.
void DeckDisplayer::ClearParent(engine::Entity* parent) {
    if (!parent) return;
    const auto children = parent->Children();
    for (auto it = children.rbegin(); it != children.rend(); ++it) (*it)->Destroy();
}

// Records the entry twice: its rect in the given section for the layout, and the entry itself in
// allEntryUIs. A template that returns null adds nothing.
void DeckDisplayer::Spawn(engine::Entity* parent, const DeckItem& item,
                          std::vector<engine::Ref<engine::UiRect>>& into) {
    DeckEntryUI* entry = entryTemplate(parent);
    if (!entry) return;
    entry->Initialize(item, deckManager.Get(), this);
    engine::UiRect& rect = engine::UiRect::Ensure(entry->GetEntity());
    rect.sizeDelta = entrySize;
    into.emplace_back(&rect);
    allEntryUIs.emplace_back(entry);
}

void DeckDisplayer::ApplyFilter(FilterType filter) {
    engine::Entity* unlocked = unlockedContentParent.Get();
    engine::Entity* locked = lockedContentParent.Get();
    if (!unlocked || !locked || !entryTemplate || !deckManager) return;
    currentFilter = filter;
    ClearParent(unlocked);
    ClearParent(locked);
    // These lists refer to the entries just destroyed, so they are emptied before new ones are
    // spawned.
    spawnedUnlockedEntries.clear();
    spawnedLockedEntries.clear();
    allEntryUIs.clear();
    std::vector<DeckItem> source;
    for (const DeckItem& item : deckItems) {
        if (filter == FilterType::Weapons && !item.IsWeapon()) continue;
        if (filter == FilterType::Perks && !item.IsPerk()) continue;
        source.push_back(item);
    }
    // Two passes over the same source keep the catalogue order within each section.
    for (const DeckItem& item : source)
        if (DeckManager::IsItemUnlocked(item)) Spawn(unlocked, item, spawnedUnlockedEntries);
    for (const DeckItem& item : source)
        if (!DeckManager::IsItemUnlocked(item)) Spawn(locked, item, spawnedLockedEntries);
    RebuildLayout();
}

// The event is raised after both grids are placed, so listeners can read final sizes and
// positions.
void DeckDisplayer::RebuildLayout() {
    RebuildLayoutForParent(unlockedContentParent.Get(), spawnedUnlockedEntries);
    RebuildLayoutForParent(lockedContentParent.Get(), spawnedLockedEntries);
    OnLayoutRebuilt.Raise();
}

void DeckDisplayer::RebuildLayoutForParent(engine::Entity* parent,
                                           const std::vector<engine::Ref<engine::UiRect>>& entries) {
    if (!parent) return;
    engine::UiRect& container = engine::UiRect::Ensure(*parent);
    // At least one column, since the row count and the positions divide by this value.
    const int perRow = std::max(1, entriesPerRow);
    const int count = static_cast<int>(entries.size());
    // Division rounded up: 5 entries at 3 per row give (5 + 2) / 3 = 2 rows.
    const int rows = (count + perRow - 1) / perRow;
    container.anchorMin = container.anchorMax = {0.5f, 1.0f};
    container.pivot = {0.5f, 1.0f};
    const float w = entrySize.x, h = entrySize.y;
    // Always the width of a full row, even with fewer entries. With 3 columns of 284, padding 10
    // and spacing 20 it is 20 + 852 + 40 = 912.
    const float width = 2 * paddingLeft + perRow * w + (perRow - 1) * entrySpacingX;
    // An empty section collapses to 0 instead of keeping its padding.
    const float height = count == 0 ? 0.0f : 2 * paddingTop + rows * h + (rows - 1) * rowSpacingY;
    container.sizeDelta = {width, height};
    for (int i = 0; i < count; ++i) {
        engine::UiRect* rect = entries[static_cast<std::size_t>(i)].Get();
        if (!rect) continue;
        rect->anchorMin = rect->anchorMax = {0.0f, 1.0f};
        rect->pivot = {0.0f, 1.0f};
        // Index 4 at 3 per row is column 1, row 1. Offsets start at the top left corner, and y is
        // negative because rows run downwards.
        rect->anchoredPosition = {paddingLeft + (w + entrySpacingX) * static_cast<float>(i % perRow),
                                  -paddingTop - (h + rowSpacingY) * static_cast<float>(i / perRow)};
    }
}

void DeckDisplayer::InitDeckSlots() {
    DeckManager* manager = deckManager.Get();
    // The conditional yields its own vector, which the const reference keeps alive for the whole
    // loop, with or without a manager.
    const auto& items = manager ? manager->Items() : std::vector<DeckItem>{};
    for (std::size_t i = 0; i < currentDeckEntryUIs.size(); ++i) {
        CurrentDeckEntryUI* slot = currentDeckEntryUIs[i].Get();
        if (!slot) continue;
        if (!slot->deckDisplayer) slot->deckDisplayer = engine::Ref<DeckDisplayer>(this);
        // Slots are filled by index and the rest cleared: 3 items in 5 slots leave the last two
        // empty. Items beyond the last slot are not shown.
        if (i < items.size()) {
            slot->Initialize(items[i], manager, this);
        } else {
            slot->ClearSlot();
        }
    }
    deckInitialized = true;
}

// Unlocked entries come first, then locked ones, skipping any already gone. The raw pointers
// should not be kept, because the next ApplyFilter destroys these entries.
std::vector<DeckEntryUI*> DeckDisplayer::Entries() const {
    std::vector<DeckEntryUI*> out;
    for (const auto& e : allEntryUIs)
        if (e) out.push_back(e.Get());
    return out;
}

}  // namespace game
