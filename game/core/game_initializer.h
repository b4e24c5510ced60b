// GameInitializer: dresses the battlefield backdrop with the current map's pictures.
#pragma once

#include "engine/core/component.h"
#include "game/battle/map.h"

#include <vector>

namespace game {

// A backdrop renderer as far as the map sets it: the name of the picture it shows.
class BackdropRenderer : public engine::Component {
public:
    SpriteName sprite;
};

class GameInitializer : public engine::Component {
public:
    std::vector<engine::Ref<BackdropRenderer>> BgRenderers, SkyRenderers, BottomBackgroundRenderers,
        PathRenderers;
    bool initialize = true;

    void InitializeMap(const MapData& map);
    void InitializeMapByLevelIndex(const MapData& mapData) { InitializeMap(mapData); }
    void OnStart() override;
};

}  // namespace game
