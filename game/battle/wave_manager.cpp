#include "game/battle/wave_manager.h"

#include "engine/core/log.h"
#include "engine/core/runtime.h"
#include "engine/physics/rigid_body_2d.h"
#include "game/battle/wave_ui.h"
#include "game/board/active_grid.h"
#include "game/board/gear.h"
#include "game/board/gear_holder.h"
#include "game/core/canvas_data.h"
#include "game/core/game_manager.h"
#include "game/core/init.h"
#include "game/core/pool_manager.h"
#include "game/monetisation/ads_manager.h"
#include "game/retention/mission_tutorials.h"
#include "game/retention/mission_types.h"
#include "game/shell/moveable_elements.h"

#include <fmt/format.h>

#include <algorithm>
#include <optional>

namespace game {

namespace {
constexpr float kNextSubwaveDelaySeconds = 0.5f;
constexpr float kMinSpawnPauseSeconds = 0.1f;
}  // namespace

void WaveManager::StartSystem() {
    const Init* init = Init::instance();
    const WaveData* level = init ? init->GetCurrentWaveData() : nullptr;
    // A private copy: the run-time counting never touches the authored record.
    waves = level ? level->waves : std::vector<Wave>{};
    mapIndex = Init::CurrentMapId();
    engine::Log::Info("MapIndex{}", mapIndex);
    if (!systemStarted_) {
        systemStarted_ = true;
        if (GameManager* gm = GameManager::Instance()) {
            gm->OnZombiesDied.Subscribe(this, [this](CharacterHandler* c) { CheckWaveStatus(c); });
            gm->onGameStateChanged.Subscribe(this, [this](GameManager::GameState s) { OnStateChanged(s); });
        }
        if (ButtonView* button = startWaveButton.Get()) {
            button->onClick.Subscribe(this, [this] { HandleWaveStartClick(); });
        }
    }
    if (WaveUI* ui = waveUI.Get()) {
        ui->wavemanager = this;
    }
    if (startWaveOnStart) StartNextWave(false);
    if (WaveUI* ui = waveUI.Get()) {
        const Wave* wave = GetCurrentWave();
        ui->InitializeWave(wave ? wave->NumberOfSubwaves() : 0);
    }
    if (AdsManager* ads = AdsManager::Instance()) ads->NotifyBattleStarted(GetTotalWaves());
}

const Wave* WaveManager::GetWaveAt(int index) const {
    if (index < 0 || index >= GetTotalWaves()) return nullptr;
    return &waves[static_cast<std::size_t>(index)];
}

Wave* WaveManager::CurrentWaveMutable() {
    if (currentWaveIndex < 0 || currentWaveIndex >= GetTotalWaves()) return nullptr;
    return &waves[static_cast<std::size_t>(currentWaveIndex)];
}

std::vector<EnemySpawnEntry>* WaveManager::CurrentEntries() {
    Wave* wave = CurrentWaveMutable();
    if (!wave || currentSubwaveIndex < 0 || currentSubwaveIndex >= wave->NumberOfSubwaves()) return nullptr;
    return &wave->WavesData[static_cast<std::size_t>(currentSubwaveIndex)].EnemyCounts;
}

std::string WaveManager::GetWaveProgess() const {
    return fmt::format("WAVE {}/{}", currentWaveIndex + 1, GetTotalWaves());
}

bool WaveManager::IsBossInWave(const Wave* wave) {
    if (!wave) return false;
    for (const auto& sub : wave->WavesData) {
        for (const auto& e : sub.EnemyCounts) {
            if (IsBoss(e.enemyType)) return true;
        }
    }
    return false;
}

float WaveManager::ReductionSpawnRate(CharacterType type) {
    switch (type) {
        case CharacterType::Melee:
            return 0.5f;
        case CharacterType::Shooter:
            return 0.7f;
        default:
            return 1.0f;
    }
}

int WaveManager::GetRandomSpawnIndex(const std::vector<EnemySpawnEntry>& entries) {
    int valid = 0;
    for (const auto& e : entries) {
        if (e.remaining > 0 && e.enemyType != CharacterType::SpawnerHut) ++valid;
    }
    if (valid == 0) {
        engine::Log::Warning("GetRandomSpawnIndex: no valid entries.");
        return -1;
    }
    int pick = GetRuntime().Rng("waves").Range(0, valid);
    for (std::size_t i = 0; i < entries.size(); ++i) {
        if (entries[i].remaining <= 0 || entries[i].enemyType == CharacterType::SpawnerHut) continue;
        if (pick-- == 0) return static_cast<int>(i);
    }
    return -1;
}

bool WaveManager::HasAnyWeaponPlaced() const {
    const ActiveGridHolder* boards = ActiveGridHolder::Instance();
    const ActiveGrid* grid = boards ? boards->GetCurrentGrid() : nullptr;
    if (!grid) return false;
    for (const auto& cell : grid->gearHolders) {
        const GearHolder* holder = cell.Get();
        const Gear* gear = holder ? holder->attachedGear.Get() : nullptr;
        if (gear && gear->gearType == GearType::Weapon) return true;
    }
    return false;
}

glm::vec3 WaveManager::WhereItWillStand(const engine::Entity& point, float ahead) const {
    glm::vec3 p = point.Position();
    const MoveableElements* scroller = moveAbleElememnts.Get();
    if (scroller && point.GetComponentInParent<MoveableElements>() == scroller) {
        p.x += scroller->PendingDistance() + ahead;
    }
    return p;
}

// ------------------------------------------------------------------------------------------ wave start

void WaveManager::HandleWaveStartClick() {
    if (waveRunning_) return;  // one press starts one wave; none while the field scrolls on
    if (!HasAnyWeaponPlaced()) {
        engine::Log::Warning("No weapons placed!");
        if (noWeaponPopup) noWeaponPopup();
        return;
    }
    AdsManager* ads = AdsManager::Instance();
    std::optional<InterstitialReason> reason;
    if (ads && ads->ShouldShowRareGearInterstitial(currentWaveIndex)) {
        reason = InterstitialReason::AfterRareGear;
    } else if (ads && ads->ShouldShowPreBossInterstitial(currentWaveIndex)) {
        reason = InterstitialReason::PreBoss;
    } else if (ads && IsBossInWave(GetCurrentWave())) {
        reason = InterstitialReason::BossWave;
    }
    if (!reason) {
        BeginWave();
        return;
    }
    engine::Ref<WaveManager> self(this);
    InterstitialAdHandler::ShowInterstitial(*reason, [self] {
        if (WaveManager* wm = self.Get()) wm->BeginWave();
    });
}

void WaveManager::ForceStartWave() {
    engine::Log::Info("Starting wave (forced)");
    BeginWave();
}

void WaveManager::BeginWave() {
    if (waveRunning_) return;  // a forced start during a wave would restart its counting
    if (MissionTutorials* tutorials = MissionTutorials::Instance()) tutorials->DeactivateAnimator();
    OnWaveStartButtonClicked.Raise();
    StartNextWave(false);
    engine::Log::Info("Starting wave");
}

void WaveManager::StartNextWave(bool isRestart) {
    GameManager* gm = GameManager::Instance();
    if (!gm || gm->gameOver) return;
    gm->gameStarted = true;
    ResetWaveState();
    if (!isRestart) {
        if (currentWaveIndex < GetTotalWaves()) {
            gm->OnWaveStart();
        } else {
            gm->OnWin();
        }
        return;
    }
    ++currentWaveIndex;
    if (currentWaveIndex >= GetTotalWaves()) {
        waveRunning_ = false;
        RemoveActiveHut();
        gm->OnWin();
        return;
    }
    // The new wave's hut stands where the scroll is about to take the battlefield, so the fighter walks
    // up to it.
    const MoveableElements* scroller = moveAbleElememnts.Get();
    SpawnHutForWave(scroller ? scroller->DeltaX : 0.0f);
    ShowBossBanner(IsBossInWave(GetCurrentWave()));
    movingOn_ = true;
    StartRoutine(MoveOnToWave());
    if (WaveUI* ui = waveUI.Get()) ui->InitializeWave(GetCurrentWave()->NumberOfSubwaves());
}

// The scroll's end brings the session back to GearArrange (the scroller sets it); the hand-back to
// arranging comes after subwaveDelay, within the scroll.
engine::Routine WaveManager::MoveOnToWave() {
    co_await engine::NextFrame();
    MoveableElements* scroller = moveAbleElememnts.Get();
    if (scroller) {
        scroller->MoveForward();
    } else if (GameManager* gm = GameManager::Instance()) {
        gm->SwitchGameState(GameManager::GameState::Transitioning);
    }
    co_await engine::Wait(subwaveDelay);
    GameManager* gm = GameManager::Instance();
    if (!gm) co_return;
    gm->OnWaveOver(true);
    // Without a scroller nobody else would end the Transitioning state.
    if (!moveAbleElememnts && !gm->gameOver) gm->SwitchGameState(GameManager::GameState::GearArrange);
}

void WaveManager::OnStateChanged(GameManager::GameState state) {
    if (state != GameManager::GameState::GearArrange || !movingOn_) return;
    movingOn_ = false;
    waveRunning_ = false;
}

void WaveManager::ShowBossBanner(bool shown) {
    if (engine::Entity* banner = bossIncomingObj.Get()) banner->SetActive(shown);
}

void WaveManager::ResetWaveState() {
    currentSubwaveIndex = 0;
    zombiesLeft = 0;
    spawnedEnemy = 0;
    nextSpawnRateModifier = 1.0f;
    spawnImmediately = false;
    lastKillTime = GetRuntime().GetTime().time;
    if (Wave* wave = CurrentWaveMutable()) {
        for (auto& sub : wave->WavesData) {
            for (auto& e : sub.EnemyCounts) e.ResetRuntimeState();
        }
    }
    engine::Log::Info("Resetting wave state");
}

// ------------------------------------------------------------------------------------------ spawning and
// kills

void WaveManager::OnWaveStart() {
    waveRunning_ = true;
    subwaveEnded_ = false;
    // The previous sub-wave's routine may still sit in its last pause: it must not spawn into this one.
    StopRoutine(spawnRoutine_);
    // The first wave of a battle and a resumed wave were never moved on to: their hut comes now.
    if (const Wave* wave = GetCurrentWave(); wave && wave->SpawnHut && hutWaveIndex_ != currentWaveIndex) {
        SpawnHutForWave();
    }
    // The target is set here, not on the routine's first step, so that no kill lands between the two
    // against the previous sub-wave's figures.
    int total = 0;
    if (std::vector<EnemySpawnEntry>* entries = CurrentEntries()) {
        for (auto& e : *entries) {
            e.ResetRuntimeState();
            // A hut entry is never spawned as an enemy: counting it would hold the sub-wave open.
            if (e.enemyType != CharacterType::SpawnerHut) total += std::max(0, e.remaining);
        }
    }
    zombiesLeft = 0;
    // The hut counts once, in the sub-waves that begin while it stands.
    spawnedEnemy = total + (IsHutStanding() ? 1 : 0);
    if (WaveUI* ui = waveUI.Get()) ui->SetSubwaveTarget(spawnedEnemy);
    lastKillTime = GetRuntime().GetTime().time;
    spawnRoutine_ = StartRoutine(SpawnEnemies(total));
}

engine::Routine WaveManager::SpawnEnemies(int total) {
    const Wave* wave = GetCurrentWave();
    if (!CurrentEntries() || !wave) co_return;
    const float spawnRate = wave->SpawnRate;
    for (int i = 0; i < total; ++i) {
        std::vector<EnemySpawnEntry>* entries = CurrentEntries();
        if (!entries) co_return;
        const int k = GetRandomSpawnIndex(*entries);
        if (k < 0) {
            engine::Log::Warning("SpawnEnemies aborted - no valid enemy types remaining.");
            // The enemies that will never come are no longer waited for.
            spawnedEnemy -= total - i;
            if (zombiesLeft >= spawnedEnemy) ContinueWave();
            co_return;
        }
        EnemySpawnEntry& entry = (*entries)[static_cast<std::size_t>(k)];
        entry.ConsumeOne();
        const CharacterType type = entry.enemyType;
        GameManager* gm = GameManager::Instance();
        CharacterHandlerPool* pool = gm ? gm->characterHandlerPool.Get() : nullptr;
        UnifiedCharacterHandler* enemy = spawnEnemies && pool ? pool->GetOrInstantiateEnemy(type) : nullptr;
        if (spawnEnemies && !enemy) {
            const auto name = kCharacterTypeNames.Name(type);
            engine::Log::Warning(
                "Skipped spawning enemy of type {} due to initialization failure (likely missing SkinData).",
                name);
            --spawnedEnemy;
            if (zombiesLeft < spawnedEnemy) continue;
            engine::Log::Warning(
                "SpawnEnemies: all remaining enemies skipped (missing skin for {}). Force-advancing wave.",
                name);
            ContinueWave();
            co_return;
        }
        ++enemiesAppeared;
        if (enemy) {
            const glm::vec3 at = SpawnPosition();
            enemy->GetEntity().SetPosition(at);
            if (engine::RigidBody2D* body = enemy->rb.Get()) body->Teleport(glm::vec2(at));
            enemy->lastPosition = glm::vec2(at);
            enemy->IsCharacterAlive = true;
        }
        if (IsBoss(type)) ShowBossBanner(false);
        const float wait =
            std::max(kMinSpawnPauseSeconds, ReductionSpawnRate(type) * spawnRate * nextSpawnRateModifier);
        float elapsed = 0.0f;
        while (elapsed < wait && !spawnImmediately) {
            co_await engine::NextFrame();
            elapsed += GetRuntime().DeltaTime();
        }
        spawnImmediately = false;
        nextSpawnRateModifier = 1.0f;
    }
    // A sub-wave without enemies ends by itself; one whose last kill already ended it must not end twice.
    if (!subwaveEnded_ && zombiesLeft >= spawnedEnemy) {
        engine::Log::Warning("SpawnEnemies: wave ended with no live enemies (all skipped). Force-advancing.");
        ContinueWave();
    }
}

void WaveManager::CheckWaveStatus(CharacterHandler* /*character*/) {
    const Wave* wave = GetCurrentWave();
    const double now = GetRuntime().GetTime().time;
    if (wave && now - lastKillTime < static_cast<double>(wave->SpawnRate)) {
        nextSpawnRateModifier = minSpawnRateModifier;
        spawnImmediately = true;
    } else {
        nextSpawnRateModifier = 1.0f;
    }
    lastKillTime = now;
    ++netZombiesKilled;
    // A kill after its sub-wave has ended (a late hut, a last shot) belongs to no sub-wave: it must not
    // count towards the next one.
    if (subwaveEnded_ || !waveRunning_) return;
    ++zombiesLeft;
    if (WaveUI* ui = waveUI.Get()) ui->OnEnemyKilled();
    if (zombiesLeft >= spawnedEnemy) ContinueWave();
}

void WaveManager::ContinueWave() {
    if (subwaveEnded_) return;  // a sub-wave ends once
    subwaveEnded_ = true;
    // An ended sub-wave brings no one more into the gap before the next (or into the next wave).
    StopRoutine(spawnRoutine_);
    GameManager* gm = GameManager::Instance();
    if (gm) gm->OnWaveOver(false);
    MissionTypes::Invoke(MissionTypesEnum::ClearWaves, 1);
    if (WaveUI* ui = waveUI.Get()) ui->CompleteSubwave(currentSubwaveIndex);
    ++currentSubwaveIndex;
    const Wave* wave = GetCurrentWave();
    if (wave && currentSubwaveIndex < wave->NumberOfSubwaves()) {
        CallLater("NextSubwave", kNextSubwaveDelaySeconds, [] {
            if (GameManager* g = GameManager::Instance()) g->OnWaveStart();
        });
        if (MoveableElements* scroller = moveAbleElememnts.Get()) scroller->SubWaveMove();
    } else {
        StartNextWave(true);
    }
    if (CanvasData* canvas = CanvasData::Instance()) canvas->ShowWaveClear();
}

glm::vec3 WaveManager::SpawnPosition() {
    if (IsHutStanding()) return activeHut->GetEntity().Position();
    // A sub-wave may begin while the scroll still carries its spawn points on: enemies come from where
    // the points are going, past the right edge of the view, not from inside it.
    int live = 0;
    for (const auto& p : spawnPoints) live += p ? 1 : 0;
    if (live > 0) {
        int pick = GetRuntime().Rng("waves").Range(0, live);
        for (const auto& p : spawnPoints) {
            if (p && pick-- == 0) return WhereItWillStand(*p);
        }
    }
    if (universalSpawnPoint) return WhereItWillStand(*universalSpawnPoint);
    return GetEntity().Position();
}

void WaveManager::DespawnAllEnemies() {
    GameManager* gm = GameManager::Instance();
    CharacterHandlerPool* pool = gm ? gm->characterHandlerPool.Get() : nullptr;
    // Revives are rare: a search of the scene is fine here, and its list is kept for the next one.
    despawnScratch_.clear();
    GetRuntime().FindComponents(despawnScratch_);
    for (CharacterHandler* enemy : despawnScratch_) {
        if (enemy->isPlayerTeam() || !enemy->isAlive()) continue;
        enemy->DespawnSilently();
        if (pool) pool->ReturnEnemy(enemy);
    }
    despawnScratch_.clear();
}

void WaveManager::RestartCurrentWaveAfterRevive() {
    if (waves.empty() || currentWaveIndex < 0 || currentWaveIndex >= GetTotalWaves()) return;
    StopAllRoutines();
    CancelAllCalls();
    movingOn_ = false;
    DespawnAllEnemies();
    RemoveActiveHut();
    ResetWaveState();
    // The wave starts over with its hut standing again, even one that had fallen.
    SpawnHutForWave();
    if (WaveUI* ui = waveUI.Get()) ui->RefreshWave();
    if (GameManager* gm = GameManager::Instance()) gm->OnWaveStart();
}

// ------------------------------------------------------------------------------------------ huts

bool WaveManager::IsHutStanding() const {
    const EnemySpawnerHut* hut = activeHut.Get();
    return hut && hut->isAlive();
}

void WaveManager::SpawnHutForWave(float ahead) {
    RemoveActiveHut();
    hutWaveIndex_ = currentWaveIndex;
    const Wave* wave = GetCurrentWave();
    if (!wave || !wave->SpawnHut) return;
    PoolManager* pools = PoolManager::Instance();
    if (!pools) {
        engine::Log::Warning("SpawnHutForWave: no hut pool.");
        return;
    }
    const ItemData* record = UnifiedCharacterHandler::EnemyRecord(CharacterType::SpawnerHut);
    const Init* init = Init::instance();
    const SpriteName sprite = init && init->map ? init->map->GetCurrentHutSprite() : SpriteName();
    glm::vec3 at = GetEntity().Position();
    if (hutSpawnPoint) {
        at = WhereItWillStand(*hutSpawnPoint, ahead);
    } else if (universalSpawnPoint) {
        at = WhereItWillStand(*universalSpawnPoint, ahead);
    }
    EnemySpawnerHut* hut = pools->GetSpawnerHut(at);
    if (!hut) return;
    hut->init(record, sprite);
    activeHut = hut;
    hutDied_ = hut->OnDied.Subscribe(
        this, [this](IDamagable* fallen) { HandleHutDestroyed(dynamic_cast<EnemySpawnerHut*>(fallen)); });
}

void WaveManager::HandleHutDestroyed(EnemySpawnerHut* hut) {
    EnemySpawnerHut* current = activeHut.Get();
    if (!hut || hut != current) return;
    hut->OnDied.Unsubscribe(hutDied_);
    activeHut.Reset();
}

void WaveManager::RemoveActiveHut() {
    EnemySpawnerHut* hut = activeHut.Get();
    activeHut.Reset();
    if (!hut) return;
    hut->OnDied.Unsubscribe(hutDied_);
    hut->ForceDespawn();
}

}  // namespace game

// ------------------------------------------------------------------------------------------ wave progress

#include "engine/host/profile_store.h"

namespace game {

void WaveManager::SaveWaveProgress() {
    auto& prefs = engine::Prefs();
    prefs.SetInt(WaveIndexKey, currentWaveIndex);
    // Both values in one commit: a health saved apart from its wave would belong to no wave.
    prefs.SetInt(keys::PlayerHealth, playerHealthOnWaveStart);
    prefs.Flush();
    engine::Log::Info("PlayerHealth{0}", playerHealthOnWaveStart);
}

void WaveManager::LoadWaveProgress() {
    auto& prefs = engine::Prefs();
    if (!prefs.HasKey(WaveIndexKey)) return;
    currentWaveIndex = prefs.GetInt(WaveIndexKey, 0);
    engine::Log::Info("Wave progress loaded. SavedWaveIndex: {0}", currentWaveIndex);
}

void WaveManager::ResetWaveProgress() {
    auto& prefs = engine::Prefs();
    prefs.DeleteKey(WaveIndexKey);
    prefs.Flush();
    engine::Log::Info("Wave progress reset.");
}

}  // namespace game
