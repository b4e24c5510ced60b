#include "game/economy/coin_manager_global.h"

#include "engine/host/profile_store.h"
#include "game/economy/number_format.h"

namespace game {

int CoinManagerGlobal::Coins() {
    return engine::Prefs().GetInt("Coins", 0);
}
void CoinManagerGlobal::SetCoins(int value) {
    engine::Prefs().SetInt("Coins", value);
}

void CoinManagerGlobal::OnCreate() {
    OnCoinValueChanged.Subscribe(this, [this] { UpdateCoinText(); });
}

void CoinManagerGlobal::AddCoins(int value, bool noInvoke) {
    SetCoins(Coins() + value);
    if (!noInvoke) OnCoinValueChanged.Raise();
}

void CoinManagerGlobal::RemoveCoins(int value) {
    if (Coins() < value) return;
    SetCoins(Coins() - value);
    OnCoinValueChanged.Raise();
}

void CoinManagerGlobal::UpdateCoinText() {
    if (coinsText) coinsText->SetText(ToKMB(Coins()));
}

}  // namespace game
