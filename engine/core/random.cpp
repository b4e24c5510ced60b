#include "engine/core/random.h"

namespace engine {

// Every draw is built here from the engine's 64-bit words (whose sequence the C++ standard fixes):
// the standard distributions are free to differ between library versions, and a seed must give the
// same battle everywhere.

int Random::Range(int minInclusive, int maxExclusive) {
    if (maxExclusive <= minInclusive) return minInclusive;
    // Rejection: words at or above the largest multiple of the span would favour the low values.
    const std::uint64_t span =
        static_cast<std::uint64_t>(static_cast<std::int64_t>(maxExclusive) - minInclusive);
    const std::uint64_t limit = UINT64_MAX - (UINT64_MAX % span);
    std::uint64_t draw;
    do {
        draw = engine_();
    } while (draw >= limit);
    return static_cast<int>(static_cast<std::int64_t>(minInclusive) + static_cast<std::int64_t>(draw % span));
}

float Random::Value() {
    // 24 random bits: every float step in [0, 1] is reachable and 1 is included.
    return static_cast<float>(engine_() >> 40) / static_cast<float>((1u << 24) - 1);
}

// The arithmetic runs in double on float inputs: a product of two floats is exact there, so a compiler
// that fuses the multiply and the add (as on ARM) rounds exactly like one that does not.
float Random::Range(float minInclusive, float maxInclusive) {
    const float span = maxInclusive - minInclusive;
    const double exactStep = static_cast<double>(span) * static_cast<double>(Value());
    return static_cast<float>(static_cast<double>(minInclusive) + exactStep);
}

glm::vec2 Random::InsideUnitCircle() {
    for (;;) {
        const float x = Range(-1.0f, 1.0f);
        const float y = Range(-1.0f, 1.0f);
        const double xx = static_cast<double>(x) * static_cast<double>(x);
        const double yy = static_cast<double>(y) * static_cast<double>(y);
        if (xx + yy <= 1.0) return {x, y};
    }
}

std::uint64_t Random::DeriveSeed(std::uint64_t baseSeed, std::string_view purpose) {
    std::uint64_t hash = 1469598103934665603ull;  // FNV-1a
    for (char c : purpose) {
        hash ^= static_cast<unsigned char>(c);
        hash *= 1099511628211ull;
    }
    // splitmix64 of the mix so that nearby seeds give unrelated streams
    std::uint64_t z = baseSeed ^ hash;
    z += 0x9e3779b97f4a7c15ull;
    z = (z ^ (z >> 30)) * 0xbf58476d1ce4e5b9ull;
    z = (z ^ (z >> 27)) * 0x94d049bb133111ebull;
    return z ^ (z >> 31);
}

}  // namespace engine
