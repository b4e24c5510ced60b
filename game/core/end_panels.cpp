/*
 * Fills the win and fail panels, grants the experience and runs the rewarded offer for extra
 * coins. GameManager has already credited the battle's coins when its end routines call
 * InitializeThis, so only the offer adds coins here. Both panels follow one path: InitializeThis
 * sets the labels and wires the buttons, a press on the offer asks for an ad, and the ad's answer
 * either pays and leaves for home or frees the button again.
 */
#include "game/core/end_panels.h"

#include "game/battle/wave_manager.h"
#include "game/core/game_manager.h"
#include "game/core/init.h"
#include "game/core/numbers.h"
#include "game/economy/balance_math.h"
#include "game/economy/coin_manager_global.h"
#include "game/monetisation/ads_manager.h"
#include "game/progression/xp_manager.h"
#include "game/retention/mission_types.h"

#include <fmt/format.h>

namespace game {

namespace {
void AddExperience(int xp) {
    // Without an XPManager the experience is dropped silently.
    if (XPManager* manager = XPManager::Instance()) manager->AddXP(xp);
}

// The extra coins of a rewarded ad: credited to the profile, labels told.
void CreditExtraCoins(int coins) {
    // The balance is written before the event, so a listener that reads it there finds the new
    // amount.
    GameManager::SetCoinsPref(SaturatingAdd(GameManager::CoinsPref(), coins));
    if (CoinManagerGlobal* global = CoinManagerGlobal::Instance()) global->OnCoinValueChanged.Raise();
    MissionTypes::Invoke(MissionTypesEnum::WatchRewardedVideos, 1);
}

void GoHomeFromWin() {
    if (Init* init = Init::instance()) init->LoadHomeScreen();
}
void GoHomeFromFail() {
    // HomeScreen also tells the ads manager that the battle ended and sets the time scale back to
    // 1 before the home screen loads.
    if (GameManager* gm = GameManager::Instance()) gm->HomeScreen();
}

// Fresh listeners: a panel shown twice must not answer a press twice.
template <class Owner, class F>
void Rewire(ButtonView* button, Owner* owner, F onPress) {
    // A panel may lack a button; Clear drops every listener, including those of other owners.
    if (!button) return;
    button->onClick.Clear();
    button->onClick.Subscribe(owner, std::move(onPress));
}
}  // namespace

int PanelBaseCoins(int coins) {
    const GameManager* gm = GameManager::Instance();
    // Without a session or tuning record the coins stay unscaled; with a rate of 1.5, 40 coins
    // show as 60.
    if (!gm || !gm->gamedata) return coins;
    return RoundToEven(gm->gamedata->coinsMultiplierRate * static_cast<float>(coins));
}

// ------------------------------------------------------------------------------------------ win

void WinPanel::InitializeThis(int coins, int xpEarned) {
    baseCoins = PanelBaseCoins(coins);
    Rewire(Button.Get(), this,
           [] { InterstitialAdHandler::ShowInterstitial(InterstitialReason::ReturnHome, GoHomeFromWin); });
    if (CoinsText) CoinsText->SetText(fmt::format("+{}", baseCoins));
    if (xpText) xpText->SetText(fmt::format("+{}", xpEarned));
    // Granted on each call, so InitializeThis must run once per battle.
    AddExperience(xpEarned);
    if (ButtonView* triple = tripleCoinsButton.Get()) {
        // With no coins there is nothing to pay again, so the offer is hidden. The button is
        // enabled anew because an earlier offer may have left it dead.
        SetShown(triple, baseCoins > 0);
        triple->interactable = true;
        Rewire(triple, this, [this] { OnTripleCoinsPressed(); });
    }
}

void WinPanel::OnTripleCoinsPressed() {
    // Disabled before the ad is requested, so a second press cannot ask for a second reward while
    // the first is pending.
    if (tripleCoinsButton) tripleCoinsButton->interactable = false;
    // The answer may come after the panel is gone, so the callback holds a Ref and not `this`; it
    // then pays nothing.
    engine::Ref<WinPanel> self(this);
    RewardedAdHandler::ShowRewarded(RewardedType::WinCoins, [self](bool success) {
        WinPanel* panel = self.Get();
        if (!panel) return;
        ButtonView* triple = panel->tripleCoinsButton.Get();
        // Once paid, the offer is spent: the button stays dead through the fade to the home screen.
        if (triple) triple->interactable = !success;
        if (!success) return;
        CreditExtraCoins(panel->baseCoins);
        // The panel's amount is credited once more, so a base of 40 now reads "+80".
        if (panel->CoinsText) panel->CoinsText->SetText(fmt::format("+{}", 2 * panel->baseCoins));
        GoHomeFromWin();
    });
}

// ------------------------------------------------------------------------------------------ fail

void FailPanel::InitializeThis(const WaveManager* waveManager, int coins, int xpEarned) {
    baseCoins = PanelBaseCoins(coins);
    if (WaveText && waveManager) {
        WaveText->SetText(
            fmt::format("Wave:{0} / {1}", waveManager->currentWaveIndex + 1, waveManager->GetTotalWaves()));
    }
    if (coinsWon) coinsWon->SetText(std::to_string(baseCoins));
    if (xpWon) xpWon->SetText(fmt::format("+{}", xpEarned));
    AddExperience(xpEarned);
    auto goHome = [] {
        InterstitialAdHandler::ShowInterstitial(InterstitialReason::ReturnHome, GoHomeFromFail);
    };
    Rewire(button.Get(), this, goHome);
    Rewire(noThanksButton.Get(), this, goHome);
    if (ButtonView* triple = tripleCoinsButton.Get()) {
        SetShown(triple, baseCoins > 0);
        triple->interactable = true;
        Rewire(triple, this, [this] { OnTripleCoinsPressed(); });
    }
    // This panel shows itself, while WinPanel leaves Show to its caller.
    Show();
}

void FailPanel::OnTripleCoinsPressed() {
    if (tripleCoinsButton) tripleCoinsButton->interactable = false;
    engine::Ref<FailPanel> self(this);
    RewardedAdHandler::ShowRewarded(RewardedType::FailCoins, [self](bool success) {
        FailPanel* panel = self.Get();
        if (!panel) return;
        ButtonView* triple = panel->tripleCoinsButton.Get();
        if (triple) triple->interactable = !success;
        if (!success) return;
        CreditExtraCoins(panel->baseCoins);
        if (panel->coinsWon) panel->coinsWon->SetText(std::to_string(2 * panel->baseCoins));
        // A paid offer goes straight home, without the interstitial that the home buttons show
        // first.
        GoHomeFromFail();
    });
}

}  // namespace game
