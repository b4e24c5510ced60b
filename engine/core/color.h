// An RGBA colour with float channels in [0, 1].
#pragma once

#include <cstdint>

namespace engine {

// Plain value type, white and opaque by default. Its arithmetic does not clamp, so channels can
// leave [0, 1].
struct Color {
    float r = 1.0f, g = 1.0f, b = 1.0f, a = 1.0f;

    // Reads red, green and blue from the low 24 bits and ignores the top eight: 0xFF8000 gives 1,
    // about 0.502 and 0.
    static constexpr Color Rgb(std::uint32_t hex, float alpha = 1.0f) {
        return Color{static_cast<float>((hex >> 16) & 0xff) / 255.0f,
                     static_cast<float>((hex >> 8) & 0xff) / 255.0f, static_cast<float>(hex & 0xff) / 255.0f,
                     alpha};
    }
    static constexpr Color White() { return {1, 1, 1, 1}; }
    static constexpr Color Black() { return {0, 0, 0, 1}; }
    static constexpr Color Clear() { return {0, 0, 0, 0}; }
    constexpr Color WithAlpha(float alpha) const { return {r, g, b, alpha}; }
    constexpr Color operator*(const Color& o) const { return {r * o.r, g * o.g, b * o.b, a * o.a}; }
    constexpr bool operator==(const Color&) const = default;
    // Blends alpha too; t outside 0..1 extrapolates.
    static constexpr Color Lerp(const Color& x, const Color& y, float t) {
        return {x.r + (y.r - x.r) * t, x.g + (y.g - x.g) * t, x.b + (y.b - x.b) * t, x.a + (y.a - x.a) * t};
    }
};

}  // namespace engine
