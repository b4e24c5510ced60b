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

    // No cached copy: every reader sees what the last writer stored.
    static int Coins();
    static void SetCoins(int value);
    // A credit stops at the ends of the 32-bit range rather than wrapping to the opposite sign.
    void AddCoins(int value, bool noInvoke = false);
    // Refused when the balance is short: false, and nothing changes. Every caller that buys with it
    // checks the result, so nothing is handed out unpaid.
    [[nodiscard]] bool RemoveCoins(int value);

    void OnStart() override;

private:
    void UpdateCoinText();
};

}  // namespace game
