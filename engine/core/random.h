// A seeded random generator with the game's draws; one per purpose so that replays stay exact.
#pragma once

#include <glm/vec2.hpp>

#include <cstdint>
#include <random>
#include <string_view>

namespace engine {

class Random {
public:
    explicit Random(std::uint64_t seed = 1) : engine_(seed) {}

    void Seed(std::uint64_t seed) { engine_.seed(seed); }
    // Uniform integer in [minInclusive, maxExclusive); returns minInclusive when the range is empty.
    int Range(int minInclusive, int maxExclusive);
    // Uniform float in [minInclusive, maxInclusive].
    float Range(float minInclusive, float maxInclusive);
    float Value();                 // [0, 1]
    glm::vec2 InsideUnitCircle();  // uniform over the disc of radius 1
    std::uint32_t NextU32() { return static_cast<std::uint32_t>(engine_()); }

    // Seed of a generator for one purpose, derived from a base seed.
    static std::uint64_t DeriveSeed(std::uint64_t baseSeed, std::string_view purpose);

private:
    std::mt19937_64 engine_;
};

}  // namespace engine
