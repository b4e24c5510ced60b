/*
 * Writes the current map's four picture names into the backdrop renderers, once at start if
 * `initialize` is set. Null renderers are skipped, and without an Init or map data the sprites
 * stay as they are.
 */
#include "game/core/game_initializer.h"

#include "game/core/init.h"

namespace game {

namespace {
void Dress(const std::vector<engine::Ref<BackdropRenderer>>& renderers, const SpriteName& sprite) {
    for (const auto& r : renderers) {
        if (r) r->sprite = sprite;
    }
}
}  // namespace

void GameInitializer::InitializeMap(const MapData& map) {
    Dress(BgRenderers, map.Bg);
    Dress(SkyRenderers, map.sky);
    Dress(BottomBackgroundRenderers, map.bottomBackground);
    Dress(PathRenderers, map.path);
}

void GameInitializer::OnStart() {
    if (!initialize) return;
    const Init* init = Init::instance();
    if (const MapData* data = init ? init->GetCurrentMapData() : nullptr) InitializeMap(*data);
}

}  // namespace game
