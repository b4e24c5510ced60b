// CoinsManager: the battle coins, a float balance that lives and dies with one battle.
#pragma once

#include "engine/core/event.h"
#include "engine/core/ref.h"
#include "game/core/singleton.h"
#include "game/shell/views.h"

namespace game {

class CoinsManager : public Singleton<CoinsManager> {
public:
    engine::Ref<TextView> coinsText;
    float coins = 0.0f;
    engine::Event<> OnmoneyValueChanged;

    // Once, when the battle starts: the battle's default coins.
    void initialize();
    // Missions count whole coins: the amount truncated towards zero, reported even when `noinvoke`
    // keeps the label quiet.
    void AddCoins(float value, bool noinvoke = false);
    // Refused when the balance is short: false, and nothing changes (missions included).
    [[nodiscard]] bool RemoveCoins(float value);

private:
    void UpdateCoinsText();
    bool subscribed_ = false;
};

}  // namespace game
