/*
 * Runs a float balance whose changes are reported to the missions first and then, through the
 * change event, to the label.
 */
#include "game/economy/coins_manager.h"

#include "game/content/game_content.h"
#include "game/core/game_manager.h"
#include "game/economy/balance_math.h"
#include "game/economy/number_format.h"
#include "game/retention/mission_types.h"

namespace game {

void CoinsManager::initialize() {
    GameManager* gm = GameManager::Instance();
    // Without a game manager or its data the battle starts with no coins.
    coins = gm && gm->gamedata ? static_cast<float>(gm->gamedata->defaultCoins) : 0.0f;
    // The flag keeps a repeated call from adding a second listener; the balance is still reset
    // each time.
    if (!subscribed_) {
        subscribed_ = true;
        OnmoneyValueChanged.Subscribe(this, [this] { UpdateCoinsText(); });
    }
    UpdateCoinsText();
}

void CoinsManager::AddCoins(float value, bool noinvoke) {
    coins += value;
    MissionTypes::Invoke(MissionTypesEnum::CollectCoins, TruncatedCount(value));
    if (!noinvoke) OnmoneyValueChanged.Raise();
}

bool CoinsManager::RemoveCoins(float value) {
    if (coins < value) return false;
    coins -= value;
    MissionTypes::Invoke(MissionTypesEnum::SpendCoins, TruncatedCount(value));
    OnmoneyValueChanged.Raise();
    return true;
}

void CoinsManager::UpdateCoinsText() {
    if (coinsText) coinsText->SetText(ToKMB(coins));
}

}  // namespace game
