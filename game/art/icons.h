// Icons: the game's glyphs (coin, diamond, heart, play, close...), one painting function each, found
// by name. The sprite library paints them as the "icon/<name>" sprites.
#pragma once

#include "engine/core/color.h"
#include "engine/render/sprite_painter.h"

#include <optional>
#include <span>
#include <string_view>

namespace game::art {

struct GlyphPen;

struct IconGlyph {
    std::string_view name;
    engine::Color base;  // its own colour, replaced by a tint
    // Interface glyphs (play, pause...) are flat, one colour; the others are shaded and outlined.
    bool flat;
    void (*paint)(const GlyphPen& pen);
};

std::span<const IconGlyph> IconGlyphs();
const IconGlyph* FindIconGlyph(std::string_view name);

// Drawn in the largest square centred in `box`, in the glyph's own colours unless a tint is given.
void PaintIcon(engine::SpritePainter& painter, const IconGlyph& glyph, engine::RectF box,
               std::optional<engine::Color> tint = std::nullopt);

}  // namespace game::art
