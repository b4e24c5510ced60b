// CoinManagerGlobal: the profile coins ("Coins"), read and written straight through the store.
#pragma once

#include "engine/core/event.h"
#include "engine/core/ref.h"
#include "game/core/singleton.h"
#include "game/shell/views.h"

namespace game {

class CoinManagerGlobal : public Singleton<CoinManagerGlobal> {
public:
    engine::Ref<TextView> coinsText;
    engine::Event<> OnCoinValueChanged;

    static int Coins();
    static void SetCoins(int value);
    void AddCoins(int value, bool noInvoke = false);
    // Refused when the balance is short: false, and nothing changes. Every caller that buys with it
    // checks the result, so nothing is handed out unpaid.
    [[nodiscard]] bool RemoveCoins(int value);

    void OnCreate() override;

private:
    void UpdateCoinText();
};

}  // namespace game
