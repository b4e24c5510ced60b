// LevelSelectionContainer shows one map of the level carousel; LevelSelectionManager holds the
// carousel's data: one container per map, which level is in front and whether it may be played.
#pragma once

#include "engine/core/component.h"
#include "engine/core/entity.h"
#include "engine/core/ref.h"
#include "engine/ui/ui_image.h"
#include "engine/ui/ui_selectable.h"
#include "engine/ui/ui_text.h"
#include "game/battle/map.h"

#include <functional>
#include <vector>

namespace game {

class LevelSelectionContainer : public engine::Component {
public:
    engine::Ref<engine::UiText> levelNameText;
    engine::Ref<engine::UiText> mapIdText;
    engine::Ref<engine::UiImage> levelIcon;
    engine::Ref<engine::Entity> lockIcon;
    engine::Ref<engine::UiImage> MapUI;
    MapData mapData;
    int mapIndex = 0;

    // Shows the map entry `map` as list position `index`, labelled with level `currentlevel` (0-based).
    void Initialize(const MapArray& map, int index, int currentlevel);
};

class LevelSelectionManager : public engine::Component {
public:
    engine::Ref<engine::Entity> containerParent;
    // Makes one container object; it is put under containerParent.
    std::function<engine::Entity*()> levelContainerTemplate;
    const Map* mapData = nullptr;
    engine::Ref<engine::UiButton> SelectButton;
    int targetIndexSelected = 0;
    engine::Ref<engine::UiButton> backButton;
    // The containers built, one per map entry, in map order.
    std::vector<engine::Ref<LevelSelectionContainer>> containers;

    void OnStart() override;
    // One container per map entry of the catalogue; the list built before is destroyed.
    void BuildList();
    // The carousel settled on `index`.
    void UpdateSelectButton(int index);
    void SelectAndHeadBack();
    void HeadBack() {}
};

}  // namespace game
