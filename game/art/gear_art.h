// GearArt: the game's toothed wheels: the outline of a gear and the shaded gear itself, painted with
// the runtime's sprite painter. Lengths other than the radius are fractions of the radius.
#pragma once

#include "engine/render/sprite_painter.h"
#include "game/art/palette.h"

#include <glm/vec2.hpp>

namespace game::art {

struct GearShape {
    int teeth = 10;
    float radius = 48.0f;      // tooth tips, pixels
    float toothDepth = 0.2f;   // tip to root
    float toothWidth = 0.5f;   // share of each tooth's arc at the root (tips are narrower)
    float holeRadius = 0.16f;  // 0: no hole
    int spokes = 0;            // dark windows between hub and rim; 0: a solid web
    engine::Color body = Palette::Brass;
    bool shadow = true;
    bool rimHighlight = true;
    float rotation = 0.0f;  // degrees
};

// Adds the toothed rim of `gear` to the painter's current path, as one closed sub-path.
void GearOutline(cairo_t* cr, glm::vec2 centre, const GearShape& gear);

// The whole gear: rim and teeth lit from the top left, a sunken web, spoke windows, the hub and its hole.
void PaintGear(engine::SpritePainter& painter, glm::vec2 centre, const GearShape& gear);

}  // namespace game::art
