/*
 * Scans the open panel for the highest-priced card that can be bought and falls back to the close
 * button.
 */
#include "game/shell/auto_powerups.h"

#include "game/economy/powerup_container.h"

namespace game {

ButtonView* ChoosePowerupButton(PowerUpContainer& panel) {
    if (!panel.IsOpen() || panel.IsClosing()) return nullptr;
    PowerupCard* best = nullptr;
    for (const auto& ref : panel.powerupCards) {
        PowerupCard* card = ref.Get();
        // The strict comparison keeps the first of equally priced cards.
        if (card && card->IsBuyable() && (!best || card->price > best->price)) best = card;
    }
    if (best) return best->buyButton.Get();
    return panel.closeButton.Get();
}

}  // namespace game
