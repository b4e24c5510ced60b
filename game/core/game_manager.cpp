#include "game/core/game_manager.h"
#include "game/core/profile_keys.h"

#include "engine/core/log.h"
#include "engine/core/runtime.h"
#include "engine/host/profile_store.h"
#include "game/battle/character_handler.h"
#include "game/battle/wave_manager.h"
#include "game/board/gear.h"
#include "game/core/canvas_data.h"
#include "game/core/end_panels.h"
#include "game/core/init.h"
#include "game/core/numbers.h"
#include "game/core/save_manager.h"
#include "game/economy/balance_math.h"
#include "game/economy/coin_manager_global.h"
#include "game/economy/coins_manager.h"
#include "game/economy/speed_up_button.h"
#include "game/economy/ui_gear_purchase.h"
#include "game/monetisation/ads_manager.h"
#include "game/monetisation/progression_tracker.h"
#include "game/monetisation/revive_panel.h"
#include "game/retention/mission_tutorials.h"
#include "game/shell/audio_manager.h"
#include "game/shell/camera_controller.h"
#include "game/shell/haptic_feedback_controller.h"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>

namespace game {

namespace {
constexpr float kEndPanelDelaySeconds = 1.0f;  // game time between the end of a battle and its panel
constexpr float kRevivePanelDelaySeconds = 1.0f;
constexpr int kBattleTargetFrameRate = 60;
constexpr float kSpedUpTimeScale = 2.0f;

void JourneyInProgress(bool flag) {
    if (CanvasData* canvas = CanvasData::Instance()) canvas->JourneyInProgress(flag);
}
void PlaySound(SoundType type) {
    if (AudioManager* audio = AudioManager::Instance()) audio->PlaySound(type);
}
}  // namespace

// ------------------------------------------------------------------------------------------ opening

void GameManager::OnCreate() {
    auto& runtime = GetRuntime();
    // The session is the battle screen's first object, so nothing of the battle has drawn yet.
    Init* init = Init::instance();
    battleNumber = init ? ++init->battlesStarted : 1;
    openedFrame = runtime.GetTime().frameCount;
    runtime.ReseedAll(BattleSeed(runtime.Config().seed, Init::CurrentLevelSelected(), battleNumber));
    runtime.SetTargetFrameRate(kBattleTargetFrameRate);
    runtime.SetVSyncCount(0);
    runtime.SetTimeScale(gamedata ? gamedata->defaultTimeScale : 1.0f);
}

void GameManager::OnStart() {
    StartGame();
    if (UnifiedCharacterHandler* player = playerCH.Get()) {
        playerDeathSubscription_ =
            player->OnDied.Subscribe(this, [this](IDamagable*) { OnPlayerDied(playerCH.Get()); });
    }
    if (AudioManager* audio = AudioManager::Instance()) audio->SubscribeGamanager();
    if (ProgressionTracker* tracker = ProgressionTracker::Instance()) tracker->FireStartEvents();
    if (CoinsManager* coins = coinsmanager.Get()) coins->initialize();
    // The first battles wait for the camera to be placed before the tutorials and the shop start.
    // Without a camera nothing would ever start them, so they start at once.
    if (Init::LevelUnlocked() > 1 || !cameraController) {
        StartMissionTutorial();
    } else {
        cameraSubscription_ =
            cameraController->CameraSetupCompleted.Subscribe(this, [this] { StartMissionTutorial(); });
    }
}

void GameManager::OnDestroy() {
    if (cameraController && cameraSubscription_)
        cameraController->CameraSetupCompleted.Unsubscribe(cameraSubscription_);
    if (playerCH && playerDeathSubscription_) playerCH->OnDied.Unsubscribe(playerDeathSubscription_);
}

void GameManager::StartGame() {
    if (CharacterHandlerPool* pool = characterHandlerPool.Get()) pool->InitPool();
    Init* init = Init::instance();
    // A run belongs to the level it was saved on; this battle's level replaces any other's.
    SaveManager::DiscardRunOfOtherLevel(Init::CurrentLevelSelected());
    if (init && init->loadingSavedGame && SaveManager::HasSavedGame()) RestoreGame();
    // The wish to continue belongs to this battle only; left standing it would resume a later save
    // that nobody asked to continue.
    if (init) init->loadingSavedGame = false;
    StartBattle();
    JourneyInProgress(true);
}

void GameManager::StartBattle() {
    gameStarted = true;
    reviveUsed = false;
    if (WaveManager* waves = waveManager.Get()) waves->StartSystem();
    ApplyBattleSpeed();
}

void GameManager::ApplyBattleSpeed() {
    GetRuntime().SetTimeScale(SpeedUpButton::BattleTimeScale(gamedata, kSpedUpTimeScale));
}

void GameManager::StartMissionTutorial() {
    if (Init::LevelUnlocked() > 1) {
        OpenFirstArrange();
        return;
    }
    // Unsubscribed first: entering the arranging phase places the camera again, which must not
    // start the tutorials a second time.
    if (cameraController && cameraSubscription_)
        cameraController->CameraSetupCompleted.Unsubscribe(cameraSubscription_);
    if (MissionTutorials* tutorials = missionTutorials.Get()) tutorials->InitializeGameplay();
    OpenFirstArrange();
}

// The shop opens the first arranging phase; until it exists the session enters it itself, so the
// player can move gears before the first wave (touches move gears only while arranging).
void GameManager::OpenFirstArrange() {
    if (UIGearPurchase* shop = UIgearPurchase.Get()) shop->Initialize();
    if (!gameOver && state == GameState::Combat && !isteamActivated) SwitchGameState(GameState::GearArrange);
}

std::uint64_t GameManager::BattleSeed(std::uint64_t runSeed, int level, int battleNumber) {
    return engine::Random::DeriveSeed(runSeed, fmt::format("battle {} of level {}", battleNumber, level));
}

// ------------------------------------------------------------------------------------------ state

void GameManager::SwitchGameState(GameState newState) {
    state = newState;
    onGameStateChanged.Raise(newState);
}

void GameManager::GearSelectionMode() {
    if (UIGearPurchase* shop = UIgearPurchase.Get()) shop->OnShow(false);
    SwitchGameState(GameState::GearArrange);
}

void GameManager::OnPowerupsMenuOpened() {
    SwitchGameState(GameState::Powerups);
}

void GameManager::OnWaveStart() {
    isteamActivated = true;
    SwitchGameState(GameState::Combat);
    JourneyInProgress(true);
    if (WaveManager* waves = waveManager.Get()) waves->OnWaveStart();
}

void GameManager::OnWaveOver(bool /*refresrStats*/) {
    if (gameOver) return;
    isteamActivated = false;
    // A fighter that fell during the wave still gets its revive offer (or its fail): the wave ending
    // must not leave a dead fighter in a running battle. The revive routine is the only one that can
    // be pending here, since the end-panel routines start only once the battle is over.
    if (!revivePending_) StopAllRoutines();
    JourneyInProgress(false);
}

// ------------------------------------------------------------------------------------------ death and revive

void GameManager::OnPlayerDied(CharacterHandler* /*k*/) {
    if (gameOver || revivePending_) return;
    AdsManager* ads = AdsManager::Instance();
    // Without an ad manager no rewarded revive can ever succeed, so none is offered.
    if (reviveUsed || !ads || !ads->CanOfferReviveRewarded()) {
        OnFail();
        return;
    }
    revivePending_ = true;
    StartRoutine(ReviveRoutine());
}

engine::Routine GameManager::ReviveRoutine() {
    co_await engine::Wait(kRevivePanelDelaySeconds);
    revivePending_ = false;
    CanvasData* canvas = CanvasData::Instance();
    RevivePanel* panel = canvas ? canvas->revivePanel.Get() : nullptr;
    if (!panel) {
        // Nothing could end the battle otherwise.
        OnFail();
        co_return;
    }
    panel->InitializeThis();
}

void GameManager::OnRevive() {
    // A battle ends once: a revive that arrives after the fail (a late ad answer) changes nothing.
    if (gameOver) return;
    gameOver = false;
    gameStarted = true;
    reviveUsed = true;
    revivePending_ = false;
    if (ProgressionTracker* tracker = ProgressionTracker::Instance()) tracker->FireStartEvents();
    SwitchGameState(GameState::Combat);
    JourneyInProgress(true);
    if (CanvasData* canvas = CanvasData::Instance()) {
        if (FailPanel* fail = canvas->failPanel.Get()) fail->Hide();
        if (RevivePanel* revive = canvas->revivePanel.Get()) SetShown(revive, false);
    }
    if (UnifiedCharacterHandler* player = playerCH.Get()) player->Revive();
    if (WaveManager* waves = waveManager.Get()) waves->RestartCurrentWaveAfterRevive();
    ApplyBattleSpeed();
}

// ------------------------------------------------------------------------------------------ end of battle

void GameManager::OnFail() {
    if (gameOver) return;
    const int coins = CalcExpectedCoins(kCoinsPerWave);
    SetCoinsPref(SaturatingAdd(CoinsPref(), coins));
    const int xp = CalcExpForLevel();
    StopAllRoutines();
    revivePending_ = false;
    gameOver = true;
    StartRoutine(FailRoutine(coins, xp));
    if (AdsManager* ads = AdsManager::Instance()) ads->NotifyBattleEnded();
}

engine::Routine GameManager::FailRoutine(int coins, int xp) {
    co_await engine::Wait(kEndPanelDelaySeconds);
    if (CanvasData* canvas = CanvasData::Instance()) {
        if (FailPanel* panel = canvas->failPanel.Get()) panel->InitializeThis(waveManager.Get(), coins, xp);
    }
    if (AdsManager* ads = AdsManager::Instance()) ads->SetHomeCoinOffer(coins);
    if (Init* init = Init::instance()) {
        init->PlayCoins = true;
        init->PlayExp = true;
    }
    Init::SetFailedOnce(1);
    engine::Prefs().SetInt(keys::LevelFailedPref, 1);
    PlaySound(SoundType::LoseSound);
    if (ProgressionTracker* tracker = ProgressionTracker::Instance()) tracker->Lose();
    SaveManager::ClearSavedGame();
}

void GameManager::OnWin() {
    if (gameOver) return;
    HapticFeedbackController::Trigger(engine::HapticKind::Success);
    PlaySound(SoundType::WinSound);
    StopAllRoutines();
    revivePending_ = false;
    gameOver = true;
    const int coins = CalcExpectedCoins(kCoinsPerWave);
    SetCoinsPref(SaturatingAdd(CoinsPref(), coins));
    StartRoutine(WinRoutine(coins, CalcExpForLevel()));
    if (AdsManager* ads = AdsManager::Instance()) ads->NotifyBattleEnded();
}

engine::Routine GameManager::WinRoutine(int coins, int xp) {
    co_await engine::Wait(kEndPanelDelaySeconds);
    if (CanvasData* canvas = CanvasData::Instance()) {
        if (WinPanel* panel = canvas->winPanel.Get()) {
            panel->InitializeThis(coins, xp);
            panel->Show();
        }
    }
    Init* init = Init::instance();
    if (init) init->PlayExp = true;
    // Reported before the profile moves on, so that it carries the level that was played.
    if (ProgressionTracker* tracker = ProgressionTracker::Instance()) tracker->Win();
    if (init) init->LevelFinished();
    SaveManager::ClearSavedGame();
}

// Single precision in the order of the steps, so that the paid amounts match the tuning tables exactly.
int GameManager::CalcExpectedCoins(int coinsPerWave) const {
    const WaveManager* waves = waveManager.Get();
    const int total = waves ? waves->GetTotalWaves() : 0;
    if (total <= 0) return 0;
    const int wave = waves->currentWaveIndex;
    const int level = Init::CurrentLevelSelected();
    float r = static_cast<float>(wave + 1) / static_cast<float>(total);
    r = r * static_cast<float>(total * coinsPerWave);
    r = r * std::pow(static_cast<float>(level + 1), 1.1f);
    return RoundToEven(r);
}

int GameManager::CalcExpForLevel() const {
    const WaveManager* waves = waveManager.Get();
    const int total = waves ? waves->GetTotalWaves() : 0;
    if (total <= 0) return 0;
    const int wave = waves->currentWaveIndex;
    const int level = Init::CurrentLevelSelected();
    const float xpPerWave = static_cast<float>(gamedata ? gamedata->xpPerWave : GameData{}.xpPerWave);
    const float xpMultiplier =
        static_cast<float>(gamedata ? gamedata->xpMultiplier : GameData{}.xpMultiplier);
    float p = std::pow(static_cast<float>(level + 1), 1.1f);
    p = p * static_cast<float>(total);
    p = p * xpPerWave;
    p = p * xpMultiplier;
    const float r = (static_cast<float>(wave + 1) / static_cast<float>(total)) * p;
    return RoundToEven(r);
}

int GameManager::CoinsPref() {
    return CoinManagerGlobal::Coins();
}
void GameManager::SetCoinsPref(int value) {
    CoinManagerGlobal::SetCoins(value);
}
int GameManager::Diamond() {
    return engine::Prefs().GetInt(keys::Diamonds, 0);
}
void GameManager::SetDiamond(int value) {
    engine::Prefs().SetInt(keys::Diamonds, value);
}

void GameManager::HomeScreen(CharacterHandler* /*character*/) {
    if (AdsManager* ads = AdsManager::Instance()) ads->NotifyBattleEnded();
    GetRuntime().SetTimeScale(1.0f);
    if (Init* init = Init::instance()) init->LoadHomeScreen();
}

void GameManager::NextLevel() {
    if (Init* init = Init::instance()) init->LoadGame();
}

void GameManager::OnItemPurchased() {
    PlaySound(SoundType::Upgrade);
}

void GameManager::OpenGearPopup(Gear* gear) {
    if (!gearInfoPopup) {
        engine::Log::Warning("GearInfoPopup ref missing on GameManager!");
        return;
    }
    gearInfoPopup->Init(gear);
}

SpriteName GameManager::GetGearSprite(const Gear* gear) const {
    if (!gear) return {};
    const int index = gear->GetIndex();
    const std::vector<SpriteName>* sprites = &WeaponSprites;
    switch (gear->gearType) {
        case GearType::Weapon: {
            const WeaponsDataAll* catalogue = AllWeaponData;
            if (!catalogue) {
                if (const Init* init = Init::instance()) catalogue = init->weaponsDataAll;
            }
            const WeaponData* record = catalogue ? catalogue->GetWeaponData(gear->weaponType) : nullptr;
            const bool rare = record && record->weaponTier == WeaponTier::Rare;
            sprites = rare && !RareWeaponSprites.empty() ? &RareWeaponSprites : &WeaponSprites;
            break;
        }
        case GearType::Number:
            sprites = &NumberSprites;
            break;
        case GearType::Perk:
            sprites = PerkSprites.empty() ? &NumberSprites : &PerkSprites;
            break;
        default:
            break;
    }
    if (sprites->empty()) return {};
    const int last = static_cast<int>(sprites->size()) - 1;
    return (*sprites)[static_cast<std::size_t>(std::clamp(index, 0, last))];
}

bool GameManager::GetRandomBoolForPercent(float randomPercent) {
    return randomPercent >= static_cast<float>(GetRuntime().Rng("combat").Range(1, 101));
}

// ------------------------------------------------------------------------------------------ saved run

void GameManager::SaveGame() {
    SaveManager::GameSaveData data;
    data.waveIndex = waveManager ? waveManager->currentWaveIndex : 0;
    // The record notes the profile coins, which belong to CoinManagerGlobal, not to the battle coins.
    data.coins = CoinManagerGlobal::Instance() ? CoinsPref() : 0;
    if (UnifiedCharacterHandler* player = playerCH.Get()) {
        const glm::vec3 p = player->GetEntity().Position();
        data.playerPosition = {p.x, p.y, p.z};
    }
    SaveManager::SaveGame(data);
}

void GameManager::RestoreGame() {
    const Init* init = Init::instance();
    const WaveData* level = init ? init->GetCurrentWaveData() : nullptr;
    const int totalWaves = level ? static_cast<int>(level->waves.size()) : 0;
    auto record = SaveManager::LoadGameForLevel(Init::CurrentLevelSelected(), totalWaves);
    if (Init* profile = Init::instance()) profile->loadingSavedGame = false;
    if (!record) return;
    if (WaveManager* waves = waveManager.Get()) waves->currentWaveIndex = record->waveIndex;
    // The record's coin balance is only a note of the moment of saving: writing it back would refund
    // or destroy whatever was earned or spent since. The profile keeps its own balance; its labels
    // still refresh.
    if (CoinManagerGlobal* global = CoinManagerGlobal::Instance()) global->OnCoinValueChanged.Raise();
    if (UnifiedCharacterHandler* player = playerCH.Get()) {
        player->GetEntity().SetPosition(
            {record->playerPosition.x, record->playerPosition.y, record->playerPosition.z});
    }
}

}  // namespace game
