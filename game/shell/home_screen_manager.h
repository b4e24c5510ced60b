// HomeScreenManager: the home screen's start sequence (current level, the saved run's question, the
// last battle's effects, the level-up panel, the navigation locks, the home coin offer) and its way
// into the next battle.
#pragma once

#include "engine/core/entity.h"
#include "engine/core/ref.h"
#include "game/core/game_save_popup.h"
#include "game/progression/level_up_displayer.h"
#include "game/progression/packet_displayer.h"
#include "game/progression/weapon_unlock_displayer.h"
#include "game/shell/home_screen_panels.h"
#include "game/shell/views.h"

namespace game {

class HomeScreenManager : public engine::Component {
public:
    engine::Ref<TextView> levelText;  // "Level 3"
    engine::Ref<TextView> mapNameText;
    engine::Ref<TextView> wavesText;  // "10 waves"
    engine::Ref<TextView> coinsText;
    engine::Ref<ButtonView> playButton;
    engine::Ref<GameSavePopup> savePopup;
    engine::Ref<ButtonSelectionManager> buttonSelectionManager;
    engine::Ref<LevelUpDisplayer> levelUpDisplayer;
    engine::Ref<PacketDisplayer> packetDisplayer;
    engine::Ref<WeaponUnlockDisplayer> weaponUnlockDisplayer;
    engine::Ref<engine::Entity> homeCoinOfferRoot;
    engine::Ref<ButtonView> homeCoinOfferButton;
    engine::Ref<ButtonView> homeCoinCancelButton;
    engine::Ref<TextView> coinsFromLvlLabel;
    int pendingHomeCoinOffer = 0;
    int coinBurstsPlayed = 0;
    int experienceBurstsPlayed = 0;

    void OnStart() override;

    void StartBattle();
    void LoadGame();
    void RejectGameLoad();
    void UpdateLevelContainer();
    void SetupHomeCoinOffer();
    void HandleLevelUpClosed();
    // A bought skill node that unlocks a weapon or a perk announces it.
    void HandleSkillUnlocked(const SkillNode& node);
    // After the level-up panel (or at once without one), every entry shows a reward packet when the
    // screen has one; the navigation locks are refreshed once it closes (at once without a packet).
    void ShowPacketDisplayerOrRefreshLocks();
    void HandlePacketClosed();

private:
    void RefreshCoins();
    void ShowLevelUp();
    engine::Subscription levelUpClosed_;
};

}  // namespace game
