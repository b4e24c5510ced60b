#include "game/economy/coin_manager_global.h"
#include "game/core/profile_keys.h"

#include "engine/host/profile_store.h"
#include "game/economy/number_format.h"

namespace game {

int CoinManagerGlobal::Coins() {
    return engine::Prefs().GetInt(keys::Coins, 0);
}
void CoinManagerGlobal::SetCoins(int value) {
    engine::Prefs().SetInt(keys::Coins, value);
}

void CoinManagerGlobal::OnCreate() {
    OnCoinValueChanged.Subscribe(this, [this] { UpdateCoinText(); });
}

void CoinManagerGlobal::AddCoins(int value, bool noInvoke) {
    SetCoins(Coins() + value);
    if (!noInvoke) OnCoinValueChanged.Raise();
}

bool CoinManagerGlobal::RemoveCoins(int value) {
    if (Coins() < value) return false;
    SetCoins(Coins() - value);
    OnCoinValueChanged.Raise();
    return true;
}

void CoinManagerGlobal::UpdateCoinText() {
    if (coinsText) coinsText->SetText(ToKMB(Coins()));
}

}  // namespace game
