#include "game/shell/auto_powerups.h"

#include "game/economy/powerup_container.h"

namespace game {

bool PickPowerup(PowerUpContainer& panel) {
    if (!panel.IsOpen() || panel.IsClosing()) return false;
    PowerupCard* best = nullptr;
    for (const auto& ref : panel.powerupCards) {
        PowerupCard* card = ref.Get();
        if (card && card->IsBuyable() && (!best || card->price > best->price)) best = card;
    }
    if (best) return best->buyButton->Press();
    ButtonView* close = panel.closeButton.Get();
    return close && close->Press();
}

}  // namespace game
