/*
 * Stores one battle run as JSON text in the engine's preferences and decides whether it may be
 * continued. The record does not name its level: that number is kept through Init, so saving and
 * clearing each deal with both places. LoadGameForLevel builds on LoadGame and checks the level
 * first, then the wave.
 */
#include "game/core/save_manager.h"

#include "engine/core/log.h"
#include "engine/host/profile_store.h"
#include "engine/store/json_record.h"
#include "game/core/init.h"

#include <string>
#include <utility>

namespace game {

namespace {
// The record's members in their declared order (a plain JSON object would sort them by name).
std::string RecordText(const SaveManager::GameSaveData& data) {
    // The member names must match those in the header's NLOHMANN_DEFINE_TYPE lists, and a field
    // added to GameSaveData has to be added here by hand.
    nlohmann::ordered_json position;
    position["x"] = data.playerPosition.x;
    position["y"] = data.playerPosition.y;
    position["z"] = data.playerPosition.z;
    nlohmann::ordered_json record;
    record["waveIndex"] = data.waveIndex;
    record["coins"] = data.coins;
    record["playerPosition"] = std::move(position);
    record["cardStates"] = data.cardStates;
    return record.dump();
}
}  // namespace

void SaveManager::SaveGame(const GameSaveData& data) {
    auto& prefs = engine::Prefs();
    prefs.SetString(SaveKey, RecordText(data));
    prefs.Flush();
    // The level comes from Init's current selection, not from `data`, so save while the run's
    // level is still selected.
    Init::SetGameSaved(Init::CurrentLevelSelected());
}

// Looks at the key alone, so it can be true while LoadGame gives none for an unreadable text.
bool SaveManager::HasSavedGame() {
    return engine::Prefs().HasKey(SaveKey);
}

std::optional<SaveManager::GameSaveData> SaveManager::LoadGame() {
    auto& prefs = engine::Prefs();
    if (!prefs.HasKey(SaveKey)) return std::nullopt;
    const std::string text = prefs.GetString(SaveKey);
    if (text.empty()) return std::nullopt;
    return engine::ReadRecord<GameSaveData>(text, "the saved run");
}

std::optional<SaveManager::GameSaveData> SaveManager::LoadGameForLevel(int levelIndex, int totalWaves) {
    auto record = LoadGame();
    if (!record) return std::nullopt;
    const int savedLevel = Init::GameSaved();
    if (savedLevel != levelIndex) {
        engine::Log::Warning("SaveManager: saved run ignored: it was saved on level index {}, not on {}.",
                             savedLevel, levelIndex);
        return std::nullopt;
    }
    // With 10 waves, indices 0 to 9 pass and 10 is refused. Refusing leaves the record stored.
    if (record->waveIndex < 0 || record->waveIndex >= totalWaves) {
        engine::Log::Warning(
            "SaveManager: saved run ignored: wave index {} is not one of the level's {} waves.",
            record->waveIndex, totalWaves);
        return std::nullopt;
    }
    return record;
}

void SaveManager::DiscardRunOfOtherLevel(int levelIndex) {
    if (!HasSavedGame()) return;
    const int savedLevel = Init::GameSaved();
    if (savedLevel == levelIndex) return;
    engine::Log::Info("SaveManager: saved run of level index {} discarded: level index {} was started.",
                      savedLevel, levelIndex);
    ClearSavedGame();
}

void SaveManager::ClearSavedGame() {
    auto& prefs = engine::Prefs();
    prefs.DeleteKey(SaveKey);
    Init::ResetGameSave();
    // Flushing last also covers any preference that Init's reset changes.
    prefs.Flush();
}

}  // namespace game
