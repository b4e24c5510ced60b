/*
 * Shows the level-up panel, works out its coins and diamonds, and pays them either plain or
 * multiplied after a rewarded ad. Initialize fills the pending amounts and sets open_; Continue or
 * a successful ad answer then calls Award, which clears it. Whichever comes first is paid, and the
 * other does nothing.
 */
#include "game/progression/level_up_displayer.h"

#include "engine/core/runtime.h"
#include "game/content/game_content.h"
#include "game/core/numbers.h"
#include "game/economy/balance_math.h"
#include "game/economy/coin_manager_global.h"
#include "game/economy/diamond_manager.h"
#include "game/economy/number_format.h"
#include "game/monetisation/ads_manager.h"

#include <algorithm>
#include <cstdint>
#include <limits>

namespace game {

namespace {
int Saturate(std::int64_t value) {
    return static_cast<int>(std::clamp<std::int64_t>(value, 0, std::numeric_limits<int>::max()));
}
}  // namespace

void LevelUpDisplayer::OnCreate() {
    // Content with an empty XP table is passed over, so the reward fields keep the values they
    // already have.
    if (const GameContent* content = GetRuntime().Find<GameContent>();
        content && !content->Progression().xpToNextLevel.empty()) {
        const LevelUpAward& award = content->Progression().levelUp;
        coinMultiplier = award.coinMultiplier;
        fixedDiamondReward = award.fixedDiamondReward;
        rvMultiplier = award.rvMultiplier;
    }
}

void LevelUpDisplayer::OnStart() {
    Wire();
    // Initialize may run before OnStart; a panel it has opened must stay visible.
    if (!open_ && panel) panel->SetActive(false);
}

void LevelUpDisplayer::Wire() {
    // Both OnStart and Initialize call this; without the flag, each button would run its handler
    // twice.
    if (wired_) return;
    wired_ = true;
    if (ButtonView* no = noThanksButton.Get()) no->onClick.Subscribe(this, [this] { Continue(); });
    if (ButtonView* rv = rvButton.Get()) rv->onClick.Subscribe(this, [this] { WatchRewarded(); });
}

void LevelUpDisplayer::Initialize(int previousLevel, int currentLevel) {
    Wire();
    if (previousLevelText) previousLevelText->SetText(std::to_string(previousLevel));
    if (currentLevelText) currentLevelText->SetText(std::to_string(currentLevel));
    // At least one level is paid, even if the two levels are equal. Going from 3 to 5 pays for
    // levels 4 and 5: a coin multiplier of 10 gives 40 + 50 = 90, and the fixed diamonds count
    // twice.
    const int levels = std::max(1, currentLevel - previousLevel);
    std::int64_t coins = 0;
    for (int level = currentLevel - levels + 1; level <= currentLevel; ++level)
        coins += RoundToEven(coinMultiplier * static_cast<float>(level));
    pendingCoins = Saturate(coins);
    pendingDiamonds = Saturate(static_cast<std::int64_t>(fixedDiamondReward) * levels);
    if (rewardCoinsText) rewardCoinsText->SetText(ToKMB(pendingCoins));
    if (rewardDiamondsText) rewardDiamondsText->SetText(ToKMB(pendingDiamonds));
    if (rvButton) rvButton->interactable = true;
    open_ = true;
    if (panel) panel->SetActive(true);
}

void LevelUpDisplayer::Continue() {
    if (open_) Award(pendingCoins, pendingDiamonds);
}

void LevelUpDisplayer::WatchRewarded() {
    if (!open_) return;
    // Stays off while the ad is pending, so a second tap cannot request another; the answer turns
    // it on again, whether it succeeded or not.
    if (rvButton) rvButton->interactable = false;
    engine::Ref<LevelUpDisplayer> self(this);
    RewardedAdHandler::ShowRewarded(RewardedType::LevelUpReward, [self](bool success) {
        LevelUpDisplayer* displayer = self.Get();
        if (!displayer) return;
        if (displayer->rvButton) displayer->rvButton->interactable = true;
        // An answer that comes after the panel was closed another way pays nothing more.
        if (!success || !displayer->open_) return;
        // Multiplying in 64 bits lets Saturate see the true product: twice 1,500,000,000 does not
        // fit an int and is held at its maximum.
        const std::int64_t factor = displayer->rvMultiplier;
        displayer->Award(Saturate(factor * displayer->pendingCoins),
                         Saturate(factor * displayer->pendingDiamonds));
    });
}

void LevelUpDisplayer::Award(int coins, int diamonds) {
    // Cleared before paying, so a call to Continue made while the balances change cannot pay
    // again.
    open_ = false;
    if (CoinManagerGlobal* global = CoinManagerGlobal::Instance()) {
        global->AddCoins(coins);
    } else {
        // Without a manager object, the balance is written through the static functions, with an
        // addition that saturates.
        CoinManagerGlobal::SetCoins(SaturatingAdd(CoinManagerGlobal::Coins(), coins));
    }
    if (diamondManager* gems = diamondManager::Instance()) {
        gems->AddDiamonds(diamonds);
    } else {
        diamondManager::SetDiamond(SaturatingAdd(diamondManager::Diamond(), diamonds));
    }
    pendingCoins = 0;
    pendingDiamonds = 0;
    if (panel) panel->SetActive(false);
    // Raised last, so a listener that calls Initialize for another level-up does not have its new
    // amounts or panel wiped by this call.
    OnContinue.Raise();
}

}  // namespace game
