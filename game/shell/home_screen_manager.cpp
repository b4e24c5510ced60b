/*
 * Sets up the home screen on start: level texts, a prompt for a saved battle, coin display, popups
 * and a rewarded coin offer. Popups follow a chain: a pending level-up panel comes first, closing
 * it leads to the packet panel, and closing that refreshes the button locks; a missing packet
 * panel skips straight to the locks. Init's flags carry news to this screen, and each is cleared
 * once handled. Battles start through Init, whose loadingSavedGame flag is set when the player
 * chose to continue.
 */
#include "game/shell/home_screen_manager.h"

#include "engine/core/log.h"
#include "game/core/init.h"
#include "game/core/save_manager.h"
#include "game/economy/balance_math.h"
#include "game/economy/coin_manager_global.h"
#include "game/economy/number_format.h"
#include "game/monetisation/ads_manager.h"
#include "game/progression/skill_manager.h"
#include "game/progression/xp_manager.h"
#include "game/retention/mission_types.h"

#include <fmt/format.h>

#include <algorithm>

namespace game {

void HomeScreenManager::OnStart() {
    UpdateLevelContainer();
    Init* init = Init::instance();
    if (GameSavePopup* popup = savePopup.Get()) {
        // Hidden first, so the popup stays away when there is no save or its record can't be
        // loaded for the selected level.
        SetShown(popup, false);
        const WaveData* level = init ? init->GetCurrentWaveData() : nullptr;
        const int totalWaves = level ? static_cast<int>(level->waves.size()) : 0;
        if (SaveManager::HasSavedGame()) {
            if (auto record = SaveManager::LoadGameForLevel(Init::CurrentLevelSelected(), totalWaves)) {
                popup->Init(record->waveIndex);
                if (popup->continueButton)
                    popup->continueButton->onClick.Subscribe(this, [this] { LoadGame(); });
                if (popup->cancelButton)
                    popup->cancelButton->onClick.Subscribe(this, [this] { RejectGameLoad(); });
                popup->Show();
            }
        }
    }
    // The bursts themselves are drawn by the screen; the flags are one-shot.
    if (init && init->PlayCoins) {
        // Cleared at once, so the next home screen doesn't play the same burst again.
        init->PlayCoins = false;
        ++coinBurstsPlayed;
    }
    if (init && init->PlayExp) {
        init->PlayExp = false;
        ++experienceBurstsPlayed;
    }
    if (playButton) playButton->onClick.Subscribe(this, [this] { StartBattle(); });
    if (CoinManagerGlobal* global = CoinManagerGlobal::Instance()) {
        global->OnCoinValueChanged.Subscribe(this, [this] { RefreshCoins(); });
    }
    RefreshCoins();
    if (SkillManager* skills = SkillManager::Instance())
        skills->OnSkillUnlocked.Subscribe(this, [this](const SkillNode& node) { HandleSkillUnlocked(node); });
    // The packet panel waits for the level-up panel: HandleLevelUpClosed opens it later, so the
    // two don't show together.
    if (init && init->LevelUpDone && levelUpDisplayer) {
        ShowLevelUp();
    } else {
        ShowPacketDisplayerOrRefreshLocks();
    }
    SetupHomeCoinOffer();
}

void HomeScreenManager::ShowLevelUp() {
    LevelUpDisplayer* panel = levelUpDisplayer.Get();
    const int level = XPManager::Instance() ? XPManager::CurrentLevel() : 0;
    // Displayed levels: the panel pays every level since the last one it paid, so a jump of several
    // levels offers each one's award.
    int from = level;
    // Levels count from 0 and the panel takes displayed ones, one higher. At level 5 with 2 as the
    // last paid, from is 3 and the panel runs from 3 to 6; with nothing unpaid it runs from 5 to
    // 6. The min keeps from below the end level.
    if (XPManager::Instance())
        if (const std::optional<int> unpaid = XPManager::UnpaidLevelUpFrom())
            from = std::min(level, *unpaid + 1);
    panel->Initialize(from, level + 1);
    levelUpClosed_ = panel->OnContinue.Subscribe(this, [this] { HandleLevelUpClosed(); });
}

// LevelUpDone is cleared and the levels are marked paid only here, on closing, so until then the
// level-up still counts as pending.
void HomeScreenManager::HandleLevelUpClosed() {
    if (LevelUpDisplayer* panel = levelUpDisplayer.Get()) panel->OnContinue.Unsubscribe(levelUpClosed_);
    if (Init* init = Init::instance()) init->LevelUpDone = false;
    if (XPManager::Instance()) XPManager::MarkLevelUpsPaid();
    ShowPacketDisplayerOrRefreshLocks();
}

void HomeScreenManager::HandleSkillUnlocked(const SkillNode& node) {
    // The popup itself ignores nodes that unlock neither a weapon nor a perk.
    if (WeaponUnlockDisplayer* popup = weaponUnlockDisplayer.Get()) popup->Initialize(node);
}

void HomeScreenManager::ShowPacketDisplayerOrRefreshLocks() {
    PacketDisplayer* packet = packetDisplayer.Get();
    if (!packet) {
        if (buttonSelectionManager) buttonSelectionManager->RefreshLocks();
        return;
    }
    // Dropping this screen's earlier subscription first keeps one close from running the handler
    // twice.
    packet->OnContinue.UnsubscribeAll(this);
    packet->OnContinue.Subscribe(this, [this] { HandlePacketClosed(); });
    packet->Show();
}

void HomeScreenManager::HandlePacketClosed() {
    if (PacketDisplayer* packet = packetDisplayer.Get()) packet->OnContinue.UnsubscribeAll(this);
    if (buttonSelectionManager) buttonSelectionManager->RefreshLocks();
}

void HomeScreenManager::UpdateLevelContainer() {
    const Init* init = Init::instance();
    const int level = Init::CurrentLevelSelected();
    const int mapId = Init::CurrentMapId();
    if (levelText) levelText->SetText(fmt::format("Level {}", level + 1));
    const WaveData* waves = init ? init->GetCurrentWaveData() : nullptr;
    if (wavesText && waves) wavesText->SetText(fmt::format("{} waves", waves->waves.size()));
    // Only the map name depends on this check; the level and wave texts are already set by now.
    if (!init || !init->map || mapId < 0 || mapId >= static_cast<int>(init->map->mapArray.size())) {
        engine::Log::Warning("Selected map data is not available.");
        return;
    }
    if (mapNameText) mapNameText->SetText(init->map->mapArray[static_cast<std::size_t>(mapId)].mapName);
}

void HomeScreenManager::StartBattle() {
    if (Init* init = Init::instance()) init->LoadGame();
}

// The flag must be set before StartBattle, which goes straight on to Init's LoadGame.
void HomeScreenManager::LoadGame() {
    if (Init* init = Init::instance()) init->loadingSavedGame = true;
    if (savePopup) savePopup->Hide();
    StartBattle();
}

// Deletes the save for good and stays on the home screen; the player still has to press play.
void HomeScreenManager::RejectGameLoad() {
    if (Init* init = Init::instance()) init->loadingSavedGame = false;
    SaveManager::ClearSavedGame();
    if (savePopup) savePopup->Hide();
}

void HomeScreenManager::SetupHomeCoinOffer() {
    engine::Entity* root = homeCoinOfferRoot.Get();
    if (!root) return;
    AdsManager* ads = AdsManager::Instance();
    // No ads manager counts as an offer of 0, which hides the whole offer.
    pendingHomeCoinOffer = ads ? ads->ConsumeHomeCoinOffer() : 0;
    root->SetActive(pendingHomeCoinOffer > 0);
    if (coinsFromLvlLabel) coinsFromLvlLabel->SetText(fmt::format("+{}", ToKMB(pendingHomeCoinOffer)));
    if (ButtonView* offer = homeCoinOfferButton.Get()) {
        // Clearing old handlers means one press asks for one ad, even if the offer is set up
        // again.
        offer->onClick.Clear();
        offer->interactable = true;
        offer->onClick.Subscribe(this, [this] {
            // Disabled while the ad runs, so a second press can't request another; the callback
            // enables it again whether or not the ad succeeded.
            if (homeCoinOfferButton) homeCoinOfferButton->interactable = false;
            // The ad may finish after this screen is gone, so the callback goes through a
            // reference and gives up if it is empty.
            engine::Ref<HomeScreenManager> self(this);
            RewardedAdHandler::ShowRewarded(RewardedType::X3HomeCoins, [self](bool success) {
                HomeScreenManager* home = self.Get();
                if (!home) return;
                if (home->homeCoinOfferButton) home->homeCoinOfferButton->interactable = true;
                // Cancelling sets the offer to 0, so an ad that finishes afterwards pays nothing.
                if (!success || home->pendingHomeCoinOffer <= 0) return;
                // Adds twice the offer: 1,200 coins and an offer of 500 make 2,200. The 2LL keeps
                // the doubling in 64 bits.
                CoinManagerGlobal::SetCoins(
                    SaturatingAdd(CoinManagerGlobal::Coins(), 2LL * home->pendingHomeCoinOffer));
                // RefreshCoins listens to this event, so raising it updates the coin text.
                if (CoinManagerGlobal* global = CoinManagerGlobal::Instance())
                    global->OnCoinValueChanged.Raise();
                if (home->homeCoinOfferRoot) home->homeCoinOfferRoot->SetActive(false);
                home->pendingHomeCoinOffer = 0;
                ++home->coinBurstsPlayed;
                MissionTypes::Invoke(MissionTypesEnum::WatchRewardedVideos, 1);
            });
        });
    }
    if (ButtonView* cancel = homeCoinCancelButton.Get()) {
        cancel->onClick.Clear();
        cancel->onClick.Subscribe(this, [this] {
            if (homeCoinOfferRoot) homeCoinOfferRoot->SetActive(false);
            pendingHomeCoinOffer = 0;
        });
    }
}

void HomeScreenManager::RefreshCoins() {
    if (coinsText) coinsText->SetText(ToKMB(CoinManagerGlobal::Coins()));
}

}  // namespace game
