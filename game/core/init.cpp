#include "game/core/init.h"
#include "game/core/profile_keys.h"

#include "engine/core/log.h"
#include "engine/core/runtime.h"
#include "engine/host/profile_store.h"
#include "game/content/game_content.h"
#include "game/core/game_services.h"
#include "game/progression/deck_manager.h"
#include "game/retention/daily_streak_manager.h"
#include "game/retention/mission_types.h"

#include <algorithm>
#include <numeric>

namespace game {

namespace {
engine::KeyValueStore& Prefs() {
    return engine::Prefs();
}
}  // namespace

// ------------------------------------------------------------------------------------------ profile

namespace {
// The authored levels and maps bound every stored position: a profile from a build with more levels,
// or a damaged one, reads as the nearest authored entry. Without a catalogue nothing is known to bound.
int LevelCount() {
    const Init* init = Init::instance();
    return init && init->map ? static_cast<int>(init->map->waveDatas.size()) : 0;
}
int MapCount() {
    const Init* init = Init::instance();
    return init && init->map ? static_cast<int>(init->map->mapArray.size()) : 0;
}
int ClampToCount(int value, int count) {
    return count > 0 ? std::clamp(value, 0, count - 1) : std::max(value, 0);
}
}  // namespace

int Init::CurrentLevelSelected() {
    return ClampToCount(Prefs().GetInt(keys::CurrentLevelSelected, 0), LevelCount());
}
void Init::SetCurrentLevelSelected(int amount) {
    Prefs().SetInt(keys::CurrentLevelSelected, ClampToCount(amount, LevelCount()));
}
int Init::CurrentMapId() {
    return ClampToCount(Prefs().GetInt(keys::CurrentMapId, 0), MapCount());
}
void Init::SetCurrentMapId(int value) {
    Prefs().SetInt(keys::CurrentMapId, value);
}
int Init::LevelUnlocked() {
    return ClampToCount(LevelsBeaten(), LevelCount());
}
int Init::LevelsBeaten() {
    const int stored = std::max(Prefs().GetInt(keys::LevelUnlocked, 0), 0);
    const int count = LevelCount();
    return count > 0 ? std::min(stored, count) : stored;
}
void Init::SetLevelUnlocked(int value) {
    // One past the last level is kept: it records that the last level was beaten, so a later build
    // with more levels opens the next one.
    const int count = LevelCount();
    Prefs().SetInt(keys::LevelUnlocked, count > 0 ? std::clamp(value, 0, count) : std::max(value, 0));
}
int Init::FailedOnce() {
    return Prefs().GetInt(keys::FailedOnce, 0);
}
void Init::SetFailedOnce(int value) {
    Prefs().SetInt(keys::FailedOnce, value);
}
int Init::GameSaved() {
    return Prefs().GetInt(keys::GameSaved, -1);
}
void Init::SetGameSaved(int value) {
    Prefs().SetInt(keys::GameSaved, value);
}
bool Init::WasGameSaved() {
    return Prefs().GetInt(keys::WasGameSaved, 0) == 1;
}
void Init::SetWasGameSaved(bool value) {
    Prefs().SetInt(keys::WasGameSaved, value ? 1 : 0);
}

void Init::ResetGameSave() {
    SetGameSaved(-1);
    SetWasGameSaved(false);
}

std::pair<bool, bool> Init::IsLevelUnlocked(int index) {
    return {index < LevelsBeaten(), index <= LevelUnlocked()};
}

// ------------------------------------------------------------------------------------------ start-up

void Init::OnCreate() {
    // No debug scenarios exist yet; they would apply here, before anything reads the level.
    LoadMapData();
    if (auto* content = GetRuntime().Find<GameContent>()) {
        weaponsDataAll = &content->Weapons();
        perksDataAll = &content->Perks();
    }
    SetCurrentMapId(DetermineMapId(CurrentLevelSelected()));
}

void Init::LoadMapData() {
    const auto* content = GetRuntime().Find<GameContent>();
    map = content ? content->FindAsset(GameContent::kMapAssetPath) : nullptr;
    if (!map) {
        engine::Log::Error(
            "Map data could not be loaded. Please check if the Map asset is located in Resources/LevelData "
            "and is "
            "named 'Map'.");
        return;
    }
    engine::Log::Info("Map data loaded successfully.");
}

void Init::OnStart() {
    gameStarted = true;
    // The screens stand for levels no longer, so the catalogue's levels bound the selection as well.
    const int levelCount = map ? static_cast<int>(map->waveDatas.size()) : 0;
    maxLevel = std::max(GetRuntime().ScreenCount() - 1, levelCount - 1);
    GameServices::Current().Analytics().Initialize();
    if (Prefs().GetInt(keys::NewPlayer, 0) != 0) {
        LoadHomeScreen();
    } else {
        GetRuntime().LoadScreen(sceneMargin, fadeColor, engine::Runtime::kFadeSeconds);
        engine::Log::Info("New player setup complete.");
    }
    // These run on the start-up screen, before the requested screen replaces it; their writes commit
    // together, once.
    engine::KeyValueStore::Batch startup(Prefs());
    InitializeNewPlayer();
    if (DailyStreakManager* streak = dailyStreakManager.Get()) {
        streak->Initialize();
        streak->MarkLogin();
    }
    if (MissionTypes* missions = missionManager.Get()) missions->InitMissions();
}

void Init::InitializeNewPlayer() {
    if (Prefs().GetInt(keys::NewPlayer, 0) != 0) return;
    // Every unlock and deck mark below flushes; as one batch the whole seeding commits, and waits for
    // the disk, once instead of once a key.
    engine::KeyValueStore::Batch seeding(Prefs());
    // Written first, so that the seeding runs once even if anything below goes wrong.
    Prefs().SetInt(keys::NewPlayer, 1);
    if (weaponsDataAll) weaponsDataAll->InitializeFirst();
    if (perksDataAll) perksDataAll->InitializeFirst();
    AddDefaultItemsToDeck();
    engine::Log::Info("New player setup complete.");
}

void Init::AddDefaultItemsToDeck() {
    const int capacity = deckManager ? deckManager->maxDeckCount : 0;
    int added = 0;
    if (weaponsDataAll && !weaponsDataAll->defaultUnlocked.empty()) {
        for (WeaponType type : weaponsDataAll->defaultUnlocked) {
            if (added >= capacity) break;
            const WeaponData* record = weaponsDataAll->GetWeaponData(type);
            if (!WeaponsDataAll::IsWeaponUnlocked(type) || !record ||
                record->weaponTier != WeaponTier::Normal)
                continue;
            WeaponsDataAll::AddToDeck(type);
            ++added;
        }
    }
    if (perksDataAll) {
        for (PerkType type : perksDataAll->defaultUnlocked) {
            if (added >= capacity) break;
            if (!PerksDataAll::IsPerkUnlocked(type)) continue;
            PerksDataAll::AddToDeck(type);
            ++added;
        }
    }
    engine::Log::Info("Added {} default items to deck (max: {}).", added, capacity);
}

// ------------------------------------------------------------------------------------------ levels and maps

int Init::DetermineMapId(int levelIndex) const {
    const int n = map ? static_cast<int>(map->mapArray.size()) : 0;
    if (n == 0) return 0;
    // An index the game does not pass reads as the first level.
    if (levelIndex < 0) return 0;
    if (levelIndex < n) return levelIndex;
    const int k = levelIndex - n;
    if (k < static_cast<int>(overflowLevelToMapId.size())) {
        return std::clamp(overflowLevelToMapId[static_cast<std::size_t>(k)], 0, n - 1);
    }
    return levelIndex % n;
}

void Init::GenerateRandomOverflowMapping() {
    if (!map || map->mapArray.empty()) {
        engine::Log::Warning("Cannot generate random overflow mapping: Map or Map Array is missing.");
        return;
    }
    const int n = static_cast<int>(map->mapArray.size());
    int total = static_cast<int>(map->waveDatas.size());
    if (total == 0) total = std::max(n + 50, LevelUnlocked() + 1);
    overflowLevelToMapId.clear();
    const int count = total - n;
    if (count <= 0) {
        engine::Log::Info("No overflow needed: total planned levels do not exceed defined maps.");
        return;
    }
    auto& rng = GetRuntime().Rng("levels");
    std::vector<int> order(static_cast<std::size_t>(n));
    auto shuffle = [&] {
        for (int m = static_cast<int>(order.size()); m >= 2; --m) {
            const int j = rng.Range(0, m);
            std::swap(order[static_cast<std::size_t>(m - 1)], order[static_cast<std::size_t>(j)]);
        }
    };
    std::iota(order.begin(), order.end(), 0);
    shuffle();
    std::size_t next = 0;
    for (int i = 0; i < count; ++i) {
        if (next == order.size()) {
            shuffle();
            next = 0;
        }
        overflowLevelToMapId.push_back(order[next++]);
    }
    engine::Log::Info("Generated random overflow mapping of length {}. Base {} levels stay sequential.",
                      count, n);
}

void Init::SelectLevel(int index) {
    if (index < 0 || index > LevelUnlocked() || index > maxLevel) {
        engine::Log::Info("Level is locked and cannot be selected.");
        return;
    }
    SetCurrentLevelSelected(index);
    SetCurrentMapId(DetermineMapId(index));
    LoadGame();
}

void Init::LevelFinished() {
    const int level = CurrentLevelSelected();
    if (level == LevelUnlocked()) {
        SetLevelUnlocked(level + 1);
        // Past the last authored level there are no waves to fight: the selection stays on the last
        // level (the setter bounds it), which is played again.
        SetCurrentLevelSelected(level + 1);
        SetCurrentMapId(DetermineMapId(CurrentLevelSelected()));
    }
    PlayCoins = true;
}

const MapData* Init::GetCurrentMapData(int index) const {
    if (!map || index < 0 || index >= static_cast<int>(map->mapArray.size())) return nullptr;
    return &map->mapArray[static_cast<std::size_t>(index)].mapData;
}

const WaveData* Init::GetCurrentWaveData(int index) const {
    if (!map || index < 0 || index >= static_cast<int>(map->waveDatas.size())) return nullptr;
    return &map->waveDatas[static_cast<std::size_t>(index)];
}

Buff Init::GetCurrentMapBuff() const {
    if (!map) return Buff{};
    return map->mapBuffData.GetBuff(CurrentMapId());
}

void Init::LoadGame() {
    GetRuntime().LoadScreen(sceneMargin, fadeColor, engine::Runtime::kFadeSeconds);
}

void Init::LoadHomeScreen() {
    GetRuntime().SetTimeScale(1.0f);
    GetRuntime().LoadScreen(screens::kHomeScreen, fadeColor, engine::Runtime::kFadeSeconds);
}

}  // namespace game
