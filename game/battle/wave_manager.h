// WaveManager: the waves of the selected level: starts each wave when the player asks, counts the kills
// of every sub-wave, moves on to the next sub-wave and wave, and declares the battle won after the last.
#pragma once

#include "engine/core/event.h"
#include "engine/core/ref.h"
#include "game/battle/character_handler.h"
#include "game/battle/enemy_spawner_hut.h"
#include "game/battle/wave_data.h"
#include "game/core/game_manager.h"
#include "game/core/profile_keys.h"
#include "game/core/singleton.h"
#include "game/shell/views.h"

#include <functional>
#include <string>
#include <vector>

namespace game {

class MoveableElements;
class WaveUI;

// Enemies come from the fighters' pool and are placed at a spawn point, or at the wave's spawner hut
// while it stands; their deaths and the hut's fall (through GameManager::OnZombiesDied) count the kills.
class WaveManager : public engine::Component {
public:
    static constexpr std::string_view WaveIndexKey = keys::CurrentWaveIndex;

    std::vector<Wave> waves;  // this battle's own copy of the level's wave list
    float subwaveDelay = 2.0f;
    bool startWaveOnStart = false;
    int currentWaveIndex = 0;
    int currentSubwaveIndex = 0;
    int zombiesLeft = 0;   // kills counted in the current sub-wave
    int spawnedEnemy = 0;  // kills needed to clear it
    int netZombiesKilled = 0;
    engine::Event<> OnWaveStartButtonClicked;
    engine::Ref<ButtonView> startWaveButton;
    // The boss warning: shown as the controller moves on to a wave with a boss, hidden when one spawns.
    engine::Ref<engine::Entity> bossIncomingObj;
    engine::Ref<WaveUI> waveUI;
    // Scrolls the battlefield on to the next wave and sub-wave; the spawn points and the hut's place
    // ride on it. Without one the states still pass through Transitioning on time.
    engine::Ref<MoveableElements> moveAbleElememnts;
    // Called when the start button is pressed without a weapon gear on the board: the screen shows the
    // refusal (the shop's popup, once it has one).
    std::function<void()> noWeaponPopup;
    float minSpawnRateModifier = 0.3f;
    float nextSpawnRateModifier = 1.0f;
    bool spawnImmediately = false;
    double lastKillTime = 0.0;
    int mapIndex = 0;
    int enemiesAppeared = 0;  // over the battle

    // Where enemies appear: a random one of `spawnPoints`, else `universalSpawnPoint`.
    std::vector<engine::Ref<engine::Entity>> spawnPoints;
    engine::Ref<engine::Entity> universalSpawnPoint;
    // Where a wave's hut stands; `universalSpawnPoint` without it.
    engine::Ref<engine::Entity> hutSpawnPoint;
    // The current wave's hut while it stands.
    engine::Ref<EnemySpawnerHut> activeHut;
    // False: a sub-wave's enemies are counted as they would appear but none is placed, for tests that
    // drive the kills themselves.
    bool spawnEnemies = true;

    void StartSystem();
    void HandleWaveStartClick();
    void ForceStartWave();
    void OnWaveStart();
    void CheckWaveStatus(CharacterHandler* character);
    void RestartCurrentWaveAfterRevive();

    const Wave* GetCurrentWave() const { return GetWaveAt(currentWaveIndex); }
    const Wave* GetWaveAt(int index) const;
    const Wave* GetPreviousWave() const { return GetWaveAt(currentWaveIndex - 1); }
    int GetCurrentWaveIndex() const { return currentWaveIndex; }
    int GetTotalWaves() const { return static_cast<int>(waves.size()); }
    bool AreAllWavesCompleted() const { return currentWaveIndex >= GetTotalWaves(); }
    std::string GetWaveProgess() const;
    bool IsZombieLeft() const { return zombiesLeft < spawnedEnemy; }
    static bool IsBossInWave(const Wave* wave);
    static float ReductionSpawnRate(CharacterType type);
    int GetRandomSpawnIndex(const std::vector<EnemySpawnEntry>& entries);
    bool HasAnyWeaponPlaced() const;
    // Places the current wave's hut (when it has one), replacing any hut still standing.
    void SpawnHutForWave(float ahead = 0.0f);
    void HandleHutDestroyed(EnemySpawnerHut* hut);
    bool IsHutStanding() const;
    // A wave or sub-wave is being fought, or the battlefield is scrolling on after it.
    bool IsWaveRunning() const { return waveRunning_; }
    // Where a point will stand once the running scroll, and `ahead` more of it, ends, when it rides on
    // the scroller; anything else stays where it is.
    glm::vec3 WhereItWillStand(const engine::Entity& point, float ahead = 0.0f) const;

private:
    void BeginWave();
    void StartNextWave(bool isRestart);
    void ResetWaveState();
    void ContinueWave();
    glm::vec3 SpawnPosition();
    void DespawnAllEnemies();
    engine::Routine SpawnEnemies(int total);
    void RemoveActiveHut();
    engine::Routine MoveOnToWave();
    void OnStateChanged(GameManager::GameState state);
    void ShowBossBanner(bool shown);

    std::vector<EnemySpawnEntry>* CurrentEntries();
    Wave* CurrentWaveMutable();

    std::vector<CharacterHandler*> despawnScratch_;
    engine::RoutineId spawnRoutine_ = 0;
    bool subwaveEnded_ = false;
    bool waveRunning_ = false;
    bool systemStarted_ = false;
    // Between the last sub-wave's clear and the scroll's end: the wave is over, the next not open yet.
    bool movingOn_ = false;
    // The wave whose hut has been placed: each wave places its hut once, however it begins.
    int hutWaveIndex_ = -1;
    engine::Subscription hutDied_;

public:
    // Wave progress of its own, apart from the saved run: the battle flow does not use it.
    int playerHealthOnWaveStart = 0;
    void SaveWaveProgress();
    void LoadWaveProgress();
    void ResetWaveProgress();
};

}  // namespace game
