// A plain record shaped like the saved run, for the JSON record tests and the fuzz target.
#pragma once

#include <nlohmann/json.hpp>

#include <vector>

namespace engine::testing {

struct Position {
    float x = 0;
    float y = 0;
    float z = 0;
    bool operator==(const Position&) const = default;
};
NLOHMANN_DEFINE_TYPE_NON_INTRUSIVE(Position, x, y, z)

struct SavedRun {
    int waveIndex = 0;
    int coins = 0;
    Position playerPosition;
    std::vector<int> cardStates;
    bool operator==(const SavedRun&) const = default;
};
NLOHMANN_DEFINE_TYPE_NON_INTRUSIVE(SavedRun, waveIndex, coins, playerPosition, cardStates)

}  // namespace engine::testing
