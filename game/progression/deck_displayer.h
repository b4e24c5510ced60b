// DeckDisplayer: the deck screen's panel: the deck slots at the top, the collection grid of unlocked
// and locked items under them with its All / Weapons / Perks filter, and the two item overlays.
#pragma once

#include "engine/core/entity.h"
#include "engine/core/event.h"
#include "engine/core/ref.h"
#include "engine/ui/ui_rect.h"
#include "game/progression/deck_entry_ui.h"
#include "game/progression/deck_item.h"
#include "game/progression/wepon_details_panel.h"
#include "game/progression/wepon_drop_popup.h"
#include "game/shell/home_screen_panels.h"
#include "game/shell/views.h"

#include <glm/vec2.hpp>

#include <functional>
#include <optional>
#include <vector>

namespace game {

class DeckManager;

class DeckDisplayer : public HomeScreenPanels {
public:
    enum class FilterType { All = 0, Weapons = 1, Perks = 2 };

    engine::Ref<DeckManager> deckManager;
    engine::Ref<WeponDropPopup> weaponDropPopup;
    engine::Ref<WeponDetailsPanel> weaponDetailsPanel;
    engine::Ref<engine::Entity> unlockedContentParent;
    engine::Ref<engine::Entity> lockedContentParent;
    // Makes one collection entry under the container; its size, when it has one, is the grid's cell.
    std::function<DeckEntryUI*(engine::Entity* parent)> entryTemplate;
    std::optional<glm::vec2> entryTemplateSize;
    engine::Ref<ButtonView> allButton;
    engine::Ref<ButtonView> weaponsButton;
    engine::Ref<ButtonView> perksButton;
    int entriesPerRow = 3;
    float entrySpacingX = 0;
    float rowSpacingY = 0;
    float paddingTop = 0;
    float paddingLeft = 0;
    std::vector<engine::Ref<engine::UiRect>> spawnedUnlockedEntries;
    std::vector<engine::Ref<engine::UiRect>> spawnedLockedEntries;
    std::vector<engine::Ref<DeckEntryUI>> allEntryUIs;
    glm::vec2 entrySize{284.0f, 416.0f};
    std::vector<DeckItem> deckItems;
    std::vector<engine::Ref<CurrentDeckEntryUI>> currentDeckEntryUIs;
    bool deckInitialized = false;
    FilterType currentFilter = FilterType::All;
    // After every layout of the two grids (the screen stacks them inside its scroll view).
    engine::Event<> OnLayoutRebuilt;

    void OnEnable() override;
    void OnDisable() override;

    void Initialize();
    void Refresh();
    void ApplyFilter(FilterType filter);
    void InitDeckSlots();
    void RebuildLayout();
    void RebuildLayoutForParent(engine::Entity* parent,
                                const std::vector<engine::Ref<engine::UiRect>>& entries);
    void ClearParent(engine::Entity* parent);
    void SetupFilterButtons();
    void OnAllButtonClicked() { ApplyFilter(FilterType::All); }
    void OnWeaponsButtonClicked() { ApplyFilter(FilterType::Weapons); }
    void OnPerksButtonClicked() { ApplyFilter(FilterType::Perks); }

    // The collection entries alive now (the filter's), in grid order: unlocked first.
    std::vector<DeckEntryUI*> Entries() const;

private:
    void Rebuild();
    void Spawn(engine::Entity* parent, const DeckItem& item, std::vector<engine::Ref<engine::UiRect>>& into);
    engine::Subscription deckChanged_;
    bool subscribed_ = false;
};

}  // namespace game
