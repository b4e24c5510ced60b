/*
 * Builds the level list from the catalogue held by Init and writes the player's choice back to
 * Init. OnStart fetches the map data, builds one container after another and then wires the
 * buttons; UpdateSelectButton records the level in front, and SelectAndHeadBack stores that level
 * and the map it belongs to.
 */
#include "game/battle/level_selection.h"

#include "engine/core/runtime.h"
#include "engine/render/sprite_library.h"
#include "game/core/init.h"

#include <fmt/format.h>

namespace game {

void LevelSelectionContainer::Initialize(const MapArray& map, int index, int currentlevel) {
    mapIndex = index;
    mapData = map.mapData;
    if (levelNameText) levelNameText->text = map.mapName;
    // Levels count from 0 but are shown from 1, so level 0 reads " Map 1".
    if (mapIdText) mapIdText->text = fmt::format(" Map {0}", currentlevel + 1);
    if (levelIcon) {
        auto* library = GetRuntime().Find<engine::SpriteLibrary>();
        // The name is checked with Has before Get, so an empty or unknown icon clears the image
        // instead of keeping the previous one.
        levelIcon->sprite =
            library && !map.icon.empty() && library->Has(map.icon) ? library->Get(map.icon) : nullptr;
    }
    if (lockIcon) lockIcon->SetActive(false);
    if (MapUI) MapUI->color = engine::Color::White();
}

void LevelSelectionManager::OnStart() {
    const Init* init = Init::instance();
    // Must be set before BuildList, which reads it; without Init it is null and the list stays
    // empty.
    mapData = init ? init->map : nullptr;
    BuildList();
    if (SelectButton) SelectButton->onClick.Subscribe(this, [this] { SelectAndHeadBack(); });
    if (backButton) backButton->onClick.Subscribe(this, [this] { HeadBack(); });
}

void LevelSelectionManager::BuildList() {
    // The old entities go before the list is cleared, since these references are how they are
    // reached; an empty reference is skipped.
    for (const auto& c : containers) {
        if (c) c->GetEntity().Destroy();
    }
    containers.clear();
    if (!mapData || !levelContainerTemplate) return;
    for (std::size_t i = 0; i < mapData->mapArray.size(); ++i) {
        engine::Entity* e = levelContainerTemplate();
        if (!e) continue;
        if (containerParent) e->SetParent(containerParent.Get());
        auto* container = e->GetComponent<LevelSelectionContainer>();
        // A template object that already carries the component keeps it with its wired fields; a
        // bare one gets a fresh component.
        if (!container) container = e->AddComponent<LevelSelectionContainer>();
        containers.emplace_back(container);
    }
}

void LevelSelectionManager::UpdateSelectButton(int index) {
    // LevelUnlocked never reads past the last authored level, so neither can a selectable index.
    if (SelectButton) SelectButton->interactable = index >= 0 && index <= Init::LevelUnlocked();
    // Stored even when the level is locked; only the button is disabled. With 4 as the last
    // unlocked level, 5 is recorded but can't be pressed.
    targetIndexSelected = index;
}

void LevelSelectionManager::SelectAndHeadBack() {
    Init::SetCurrentLevelSelected(targetIndexSelected);
    // The setter keeps the selection on an authored level; the map follows the level it kept.
    const int level = Init::CurrentLevelSelected();
    const Init* init = Init::instance();
    Init::SetCurrentMapId(init ? init->DetermineMapId(level) : 0);
}

}  // namespace game
