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
    // LoadGame for a battle of level `levelIndex` with `totalWaves` waves: none (logged) when the run
    // was saved on another level (a run belongs to one level) or its wave index is not one of the
    // level's waves; such a record is not continued and the battle starts from its first wave.
    static std::optional<GameSaveData> LoadGameForLevel(int levelIndex, int totalWaves);
    // A battle of level `levelIndex` begins: a saved run of another level can no longer be continued
    // and is deleted, with a logged line. A run of this level is kept.
    static void DiscardRunOfOtherLevel(int levelIndex);
    static void ClearSavedGame();
};

NLOHMANN_DEFINE_TYPE_NON_INTRUSIVE(SaveManager::Vector3, x, y, z)
NLOHMANN_DEFINE_TYPE_NON_INTRUSIVE(SaveManager::GameSaveData, waveIndex, coins, playerPosition, cardStates)

}  // namespace game
