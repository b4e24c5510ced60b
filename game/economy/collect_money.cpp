/*
 * Holds an amount and pays it into the battle balance when a delayed call fires.
 */
#include "game/economy/collect_money.h"

#include "engine/core/log.h"
#include "game/economy/coins_manager.h"

namespace game {

void CollectMoney::AddMoneyWithDelay(glm::vec3 position, int money) {
    // Whole amounts take the float path, so both overloads share one delay and one stored amount.
    AddMoneyWithDelay(position, static_cast<float>(money));
}

void CollectMoney::AddMoneyWithDelay(glm::vec3 position, float money) {
    (void)position;
    moneyChached = money;
    CallLater("AddMoney", kDelaySeconds, [this] { AddMoney(); });
}

void CollectMoney::AddMoney() {
    CoinsManager* coins = CoinsManager::Instance();
    // Looked up when the delay ends, not when the grant was scheduled.
    if (!coins) {
        engine::Log::Warning("CollectMoney: no CoinsManager on this screen; {} coins dropped.", moneyChached);
        return;
    }
    coins->AddCoins(moneyChached, false);
}

}  // namespace game
