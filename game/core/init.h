// Init: the start-up object and owner of the player's place in the level sequence; it lives from the
// start-up screen to the end of the run and is reached through Init::instance().
#pragma once

#include "engine/core/color.h"
#include "engine/core/ref.h"
#include "game/battle/catalogue.h"
#include "game/battle/map.h"
#include "game/core/singleton.h"
#include "game/screens/screens.h"

#include <utility>
#include <vector>

namespace game {

class MissionTypes;
class DailyStreakManager;
class ProgressionTracker;
class DeckManager;

class Init : public Singleton<Init> {
public:
    static Init* instance() { return Instance(); }

    // Scene data that creation itself reads.
    explicit Init(std::vector<int> overflowLevelToMapId = {})
        : overflowLevelToMapId(std::move(overflowLevelToMapId)) {}

    bool gameStarted = false;
    engine::Color fadeColor = engine::Color::Black();
    int maxLevel = 0;
    bool loadingSavedGame = false;
    bool PlayCoins = false;
    bool PlayExp = false;
    bool LevelUpDone = false;
    const Map* map = nullptr;
    const WeaponsDataAll* weaponsDataAll = nullptr;
    const PerksDataAll* perksDataAll = nullptr;
    engine::Ref<MissionTypes> missionManager;
    engine::Ref<DailyStreakManager> dailyStreakManager;
    int sceneMargin = screens::kBattleScreen;  // the screen a battle is played on
    engine::Ref<ProgressionTracker> progressiontracker;
    engine::Ref<DeckManager> deckManager;
    std::vector<int> overflowLevelToMapId;
    // Battles opened since the program started; each one's number seeds its random streams.
    int battlesStarted = 0;

    // --- Profile properties (read with their default; written without a flush). The level and map
    // positions read, and the level is written, bounded by the catalogue's levels and maps.
    static int CurrentLevelSelected();
    static void SetCurrentLevelSelected(int amount);
    static int CurrentMapId();
    static void SetCurrentMapId(int value);
    static int LevelUnlocked();
    static void SetLevelUnlocked(int value);
    // The levels beaten in order: LevelUnlocked, except after the last level is beaten, when it is
    // the number of levels (LevelUnlocked stays on the last one, which can be played again).
    static int LevelsBeaten();
    static int FailedOnce();
    static void SetFailedOnce(int value);
    static int GameSaved();
    static void SetGameSaved(int value);
    static bool WasGameSaved();
    static void SetWasGameSaved(bool value);
    static void ResetGameSave();

    // first: index < LevelUnlocked (beaten); second: index <= LevelUnlocked (playable).
    static std::pair<bool, bool> IsLevelUnlocked(int index);

    void SelectLevel(int index);
    // The current map's, clamped to the list as every look-up of the current map is.
    const MapData* GetCurrentMapData() const {
        return map && !map->mapArray.empty() ? &map->GetCurrentMapArray().mapData : nullptr;
    }
    const MapData* GetCurrentMapData(int index) const;
    // None without a saved run.
    const MapData* GetSavedMapData() const {
        return GameSaved() < 0 ? nullptr : GetCurrentMapData(DetermineMapId(GameSaved()));
    }
    const WaveData* GetCurrentWaveData() const { return GetCurrentWaveData(CurrentLevelSelected()); }
    const WaveData* GetCurrentWaveData(int index) const;
    const WaveData* GetSavedWaveData() const { return GetCurrentWaveData(GameSaved()); }
    Buff GetCurrentMapBuff() const;
    int DetermineMapId(int levelIndex) const;
    void LevelFinished();
    void LoadGame();
    void LoadHomeScreen();

    void InitializeNewPlayer();
    void AddDefaultItemsToDeck();
    void GenerateRandomOverflowMapping();
    void LoadMapData();

    void OnCreate() override;
    void OnStart() override;
};

}  // namespace game
