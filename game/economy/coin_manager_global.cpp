/*
 * Treats one integer in the profile store as a balance: a change reads the stored amount, writes
 * the new one, then raises the event. The write has to come first, because the listener reads the
 * store again instead of receiving the amount.
 */
#include "game/economy/coin_manager_global.h"

#include "engine/host/profile_store.h"
#include "game/core/profile_keys.h"
#include "game/economy/balance_math.h"
#include "game/economy/number_format.h"

namespace game {

int CoinManagerGlobal::Coins() {
    return engine::Prefs().GetInt(keys::Coins, 0);
}
// Raises no event, so labels keep the old number until something else redraws them.
void CoinManagerGlobal::SetCoins(int value) {
    engine::Prefs().SetInt(keys::Coins, value);
}

void CoinManagerGlobal::OnStart() {
    GetEntity().KeepAcrossScreens();
    OnCoinValueChanged.Subscribe(this, [this] { UpdateCoinText(); });
    UpdateCoinText();
}

void CoinManagerGlobal::AddCoins(int value, bool noInvoke) {
    SetCoins(SaturatingAdd(Coins(), value));
    if (!noInvoke) OnCoinValueChanged.Raise();
}

bool CoinManagerGlobal::RemoveCoins(int value) {
    const int coins = Coins();
    if (coins < value) return false;
    SetCoins(SaturatingAdd(coins, -static_cast<std::int64_t>(value)));
    OnCoinValueChanged.Raise();
    return true;
}

void CoinManagerGlobal::UpdateCoinText() {
    if (coinsText) coinsText->SetText(ToKMB(Coins()));
}

}  // namespace game
