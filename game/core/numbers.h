// Number conversions the game's formulas share: float to int with halves to the even neighbour.
#pragma once

#include <cmath>
#include <cstdint>
#include <limits>

namespace game {

// Halves go to the even neighbour (12.5 -> 12, 13.5 -> 14). Values beyond the 32-bit range saturate and
// NaN reads as 0, so a broken tuning value can never turn into undefined behaviour.
inline std::int32_t RoundToEven(float value) {
    if (std::isnan(value)) return 0;
    const float rounded = std::nearbyint(value);  // the default rounding mode is to nearest, ties to even
    if (rounded >= 2147483648.0f) return std::numeric_limits<std::int32_t>::max();
    if (rounded < -2147483648.0f) return std::numeric_limits<std::int32_t>::min();
    return static_cast<std::int32_t>(rounded);
}

}  // namespace game
