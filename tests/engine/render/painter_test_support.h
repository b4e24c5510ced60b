// Pixel counting over a painted sprite, shared by the painter's tests and the game's art tests.
#pragma once

#include "engine/render/sprite_painter.h"

#include <cstdint>

namespace engine::testing {

inline std::uint32_t Alpha(std::uint32_t argb) {
    return argb >> 24;
}

// Pixels at least `minAlpha` opaque: a blank picture has none.
inline int CountOpaque(SpritePainter& p, std::uint32_t minAlpha = 128) {
    int n = 0;
    for (int y = 0; y < p.Height(); ++y) {
        for (int x = 0; x < p.Width(); ++x) n += Alpha(p.PixelAt(x, y)) >= minAlpha ? 1 : 0;
    }
    return n;
}

}  // namespace engine::testing
