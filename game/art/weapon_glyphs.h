// WeaponGlyphs: the picture of every weapon and perk as it sits in a gear's hub and flies as a
// projectile: one silhouette per weapon, so gears are told apart by shape before colour.
#pragma once

#include "engine/render/sprite_painter.h"
#include "game/battle/catalogue_types.h"

namespace game::art {

// Drawn in the largest square centred in `box`. Long weapons lie on the diagonal, pointing up and
// to the right, so they fill the round hub and read the same way on every gear.
void PaintWeaponGlyph(engine::SpritePainter& painter, WeaponType type, engine::RectF box);
void PaintPerkGlyph(engine::SpritePainter& painter, PerkType type, engine::RectF box);

// A weapon's projectile: its glyph turned to point along +x (the way it flies), in `box`.
void PaintProjectile(engine::SpritePainter& painter, WeaponType type, engine::RectF box);

}  // namespace game::art
