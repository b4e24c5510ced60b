// SceneryPainter: the map's backdrop over the battlefield strip: sky, hills or cliffs on the horizon,
// the near ground and the path the fighters walk on, each layer tiled left to right so the field
// can scroll; the far layers move slower than the near ones.
#pragma once

#include "engine/render/world_drawable.h"
#include "game/battle/battle_painter.h"
#include "game/battle/map.h"

#include <string>

namespace game {

class SceneryPainter : public engine::WorldDrawable {
public:
    // Where the fighters' feet stand, world y, on the path with the default layout.
    static constexpr float kFootLineY = 3.5f;

    std::string sky, background, ground, path;  // a MapData's sky, Bg, bottomBackground and path
    // The strip in world units, relative to the entity: the layers fill it and are clipped to it.
    float top = 7.5f, bottom = 2.7f;
    float horizon = 4.45f;  // hills stand on it, the ground starts at it
    float pathY = 3.5f;     // the path's centre line
    // The part of the entity's horizontal movement each layer follows, the far ones less; of the
    // camera's movement a layer shows that part as a scroll on the screen.
    float skyParallax = 0.1f, backgroundParallax = 0.4f;
    bool visible = true;

    void SetMap(const MapData& map);

    void Draw(engine::Renderer& renderer, const engine::Camera& camera) override;

private:
    // `height` in world units; 0 keeps the picture's own.
    void Layer(engine::Renderer& r, const engine::Camera& camera, SpriteSlot& slot, const std::string& name,
               float anchorY, float parallax, float height);

    std::string shownSky_, shownBackground_, shownGround_, shownPath_;
    SpriteSlot sky_, background_, ground_, path_;
};

}  // namespace game
