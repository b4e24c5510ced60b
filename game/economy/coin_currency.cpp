/*
 * Keeps a balance in a plain member and redraws its label through the change event, so a quiet
 * credit leaves the label as it was until the next raise.
 */
#include "game/economy/coin_currency.h"

#include "game/economy/balance_math.h"
#include "game/economy/number_format.h"

namespace game {

void CoinCurrency::OnStart() {
    currentCoins = startCoins;
    OnCoinValueChanged.Subscribe(this, [this] { UpdateText(); });
    UpdateText();
}

void CoinCurrency::AddCoins(int value, bool noinvoke) {
    currentCoins = SaturatingAdd(currentCoins, value);
    if (!noinvoke) OnCoinValueChanged.Raise();
}

bool CoinCurrency::RemoveCoins(int value) {
    if (currentCoins < value) return false;
    // Widened before the sign flips, since the negative of the lowest int does not fit in an int.
    currentCoins = SaturatingAdd(currentCoins, -static_cast<std::int64_t>(value));
    OnCoinValueChanged.Raise();
    return true;
}

void CoinCurrency::UpdateText() {
    if (coinsText) coinsText->SetText(ToKMB(currentCoins));
}

}  // namespace game
