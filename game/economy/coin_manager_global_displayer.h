// CoinManagerGlobalDisplayer: one more label of the profile coins, kept current while it is enabled.
#pragma once

#include "engine/core/event.h"
#include "engine/core/ref.h"
#include "game/economy/coin_manager_global.h"
#include "game/shell/views.h"

namespace game {

class CoinManagerGlobalDisplayer : public engine::Component {
public:
    engine::Ref<TextView> coinsText;  // unset: the label on this object

    // Listens only when the coin owner already exists: a displayer enabled before it shows nothing
    // until it is enabled again.
    void OnEnable() override;
    void OnDisable() override;

private:
    void Refresh();
    engine::Ref<CoinManagerGlobal> source_;
    engine::Subscription subscription_;
};

}  // namespace game
