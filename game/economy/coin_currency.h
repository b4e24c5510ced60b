// CoinCurrency: a screen's own whole-number coin counter with its label, started from scene data.
#pragma once

#include "engine/core/event.h"
#include "engine/core/ref.h"
#include "game/shell/views.h"

namespace game {

class CoinCurrency : public engine::Component {
public:
    int startCoins = 0;
    int currentCoins = 0;
    engine::Ref<TextView> coinsText;
    engine::Event<> OnCoinValueChanged;

    // A credit stops at the ends of the int range rather than wrapping to the opposite sign.
    void AddCoins(int value, bool noinvoke = false);
    // Refused when the counter is short: false, and nothing changes.
    [[nodiscard]] bool RemoveCoins(int value);

    void OnStart() override;

private:
    void UpdateText();
};

}  // namespace game
