/*
 * Mirrors the shared balance on another label by subscribing to its owner's event on enable and
 * dropping that subscription on disable.
 */
#include "game/economy/coin_manager_global_displayer.h"

#include "game/economy/number_format.h"

namespace game {

void CoinManagerGlobalDisplayer::OnEnable() {
    if (!coinsText) coinsText = GetEntity().GetComponent<TextView>();
    CoinManagerGlobal* global = CoinManagerGlobal::Instance();
    if (!global) return;
    source_ = global;
    subscription_ = global->OnCoinValueChanged.Subscribe(this, [this] { Refresh(); });
    // The event reports only later changes, so the present balance is drawn here.
    Refresh();
}

void CoinManagerGlobalDisplayer::OnDisable() {
    if (CoinManagerGlobal* global = source_.Get()) global->OnCoinValueChanged.Unsubscribe(subscription_);
    source_ = nullptr;
    subscription_ = {};
}

void CoinManagerGlobalDisplayer::Refresh() {
    if (coinsText) coinsText->SetText(ToKMB(CoinManagerGlobal::Coins()));
}

}  // namespace game
