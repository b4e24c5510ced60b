/*
 * Words the continue question and, on closing, hides it before telling listeners.
 */
#include "game/core/game_save_popup.h"

#include <fmt/format.h>

namespace game {

void GameSavePopup::Init(int waveIndex) {
    // Index 0 reads as wave 1.
    if (infoText) infoText->SetText(fmt::format("Continue from wave {0}?", waveIndex + 1));
}

void GameSavePopup::Hide() {
    SetShown(this, false);
    OnClosed.Raise();
}

}  // namespace game
