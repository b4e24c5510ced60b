// Shade: lighter and darker tones of one colour, the painters' way of lighting a shape from one side.
#pragma once

#include "engine/core/color.h"

namespace engine {

// Moves a colour towards white (amount > 0) or black (amount < 0), keeping its alpha.
constexpr Color Shade(Color c, float amount) {
    const Color target = amount >= 0.0f ? Color::White() : Color::Black();
    const float t = amount >= 0.0f ? amount : -amount;
    return Color::Lerp(c, target.WithAlpha(c.a), t > 1.0f ? 1.0f : t);
}

}  // namespace engine
