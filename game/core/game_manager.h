// GameManager: the battle screen's session: starts the battle, holds its state machine and flags, ends
// it in a win or a fail that pays the end-of-battle coins and experience, and leads back home.
#pragma once

#include "engine/core/entity.h"
#include "engine/core/event.h"
#include "engine/core/ref.h"
#include "game/battle/catalogue.h"
#include "game/battle/gear_info_popup.h"
#include "game/core/game_data.h"
#include "game/core/singleton.h"

#include <cstdint>
#include <vector>

namespace game {

class CharacterHandler;
class UnifiedCharacterHandler;
class WaveManager;
class CoinsManager;
class CharacterHandlerPool;
class UIGearPurchase;
class MissionTutorials;
class CameraController;
class Gear;

class GameManager : public Singleton<GameManager> {
public:
    enum class GameState { Combat = 0, GearArrange = 1, Powerups = 2, Transitioning = 3 };

    // Every battle pays this many coins per wave of progress.
    static constexpr int kCoinsPerWave = 8;

    // The tuning record is scene data read at creation.
    explicit GameManager(GameData* gamedata = nullptr) : gamedata(gamedata) {}

    std::vector<engine::Ref<CharacterHandler>> AllEnemies;
    engine::Ref<UnifiedCharacterHandler> playerCH;
    const WeaponsDataAll* AllWeaponData = nullptr;
    engine::Ref<WaveManager> waveManager;
    GameData* gamedata = nullptr;
    GameState state = GameState::Combat;
    engine::Event<GameState> onGameStateChanged;
    bool gameStarted = false;
    engine::Event<CharacterHandler*> OnZombiesDied;
    bool reviveUsed = false;
    std::vector<SpriteName> WeaponSprites, NumberSprites, PerkSprites, RareWeaponSprites;
    const PerksDataAll* perksDataAll = nullptr;
    engine::Ref<engine::Entity> gearParent;
    engine::Ref<engine::Entity> DynamicBtransform;
    // The tokens' way from the pipe to the fighter: the first at the pipe, the last at the fighter.
    std::vector<engine::Ref<engine::Entity>> pathPoints;
    engine::Ref<UIGearPurchase> UIgearPurchase;
    engine::Ref<CoinsManager> coinsmanager;
    // The two fields named after their class are spelt in lower camel case: C++ cannot give a member
    // its own type's name.
    engine::Ref<MissionTutorials> missionTutorials;
    engine::Ref<CameraController> cameraController;
    engine::Ref<CharacterHandlerPool> characterHandlerPool;
    bool isteamActivated = false;
    bool gameOver = false;
    engine::Ref<GearInfoPopup> gearInfoPopup;
    // This battle's place among the battles of the program's run, from 1, and the frame it opened on.
    int battleNumber = 0;
    std::uint64_t openedFrame = 0;

    void OnCreate() override;
    void OnStart() override;
    void OnDestroy() override;

    void SwitchGameState(GameState newState);
    void GearSelectionMode();
    void OnWaveStart();
    void OnWaveOver(bool refresrStats);
    void OnPowerupsMenuOpened();
    void OnPlayerDied(CharacterHandler* k);
    void OnRevive();
    void OnFail();
    void OnWin();
    int CalcExpectedCoins(int coinsPerWave) const;
    int CalcExpForLevel() const;
    static int CoinsPref();
    static void SetCoinsPref(int value);
    static int Diamond();
    static void SetDiamond(int value);
    void HomeScreen(CharacterHandler* character = nullptr);
    void NextLevel();
    void OnItemPurchased();
    void OpenGearPopup(Gear* gear);
    SpriteName GetGearSprite(const Gear* gear) const;
    bool GetRandomBoolForPercent(float randomPercent);
    void SaveGame();
    void RestoreGame();

    // The seed every random stream restarts from when a battle opens: the same run seed, level and
    // battle number replay the same battle, whatever was drawn before it.
    static std::uint64_t BattleSeed(std::uint64_t runSeed, int level, int battleNumber);

    // A death whose revive panel has not appeared yet.
    bool IsRevivePending() const { return revivePending_; }

private:
    void StartGame();
    void StartBattle();
    void ApplyBattleSpeed();
    void StartMissionTutorial();
    void OpenFirstArrange();
    engine::Routine ReviveRoutine();
    engine::Routine FailRoutine(int coins, int xp);
    engine::Routine WinRoutine(int coins, int xp);

    engine::Subscription cameraSubscription_;
    engine::Subscription playerDeathSubscription_;
    bool revivePending_ = false;
};

}  // namespace game
