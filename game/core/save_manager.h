// SaveManager: the saved run, one JSON record under "GameSave" with which a battle continues from its wave.
#pragma once

#include "game/core/profile_keys.h"

#include <nlohmann/json.hpp>

#include <optional>
#include <string_view>
#include <vector>

namespace game {

struct SaveManager {
    static constexpr std::string_view SaveKey = keys::GameSave;

    struct Vector3 {
        float x = 0.0f, y = 0.0f, z = 0.0f;
        bool operator==(const Vector3&) const = default;
    };
    struct GameSaveData {
        int waveIndex = 0;
        int coins = 0;
        Vector3 playerPosition;
        std::vector<int> cardStates;
        bool operator==(const GameSaveData&) const = default;
    };

    // Writes the record, flushes, and remembers the level in Init's GameSaved.
    static void SaveGame(const GameSaveData& data);
    static bool HasSavedGame();
    // None without the key, with an empty text, or with a text that is not a whole record (logged).
    static std::optional<GameSaveData> LoadGame();
    // LoadGame, and also none (logged) when the wave index is not one of the level's `totalWaves`
    // waves: such a record cannot be continued and the battle starts from its first wave.
    static std::optional<GameSaveData> LoadGameForLevel(int totalWaves);
    static void ClearSavedGame();
};

NLOHMANN_DEFINE_TYPE_NON_INTRUSIVE(SaveManager::Vector3, x, y, z)
NLOHMANN_DEFINE_TYPE_NON_INTRUSIVE(SaveManager::GameSaveData, waveIndex, coins, playerPosition, cardStates)

}  // namespace game
