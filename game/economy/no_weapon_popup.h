// NoWeaponPopup: the warning shown when the player starts a wave with no weapon gear on the board;
// it closes, or starts the wave anyway.
#pragma once

#include "engine/core/component.h"
#include "engine/core/ref.h"
#include "game/shell/views.h"

namespace game {

class WaveManager;

class NoWeaponPopup : public engine::Component {
public:
    engine::Ref<engine::Entity> root;
    engine::Ref<ButtonView> closeButton;
    engine::Ref<ButtonView> continueButton;
    engine::Ref<WaveManager> waveManager;  // the session's when unset

    // The screen wires the buttons after the popup is made: they take their presses from the first frame.
    void OnStart() override;
    void Show();
    void Hide();
    bool IsShowing() const;
    void ForceStartWithoutWeapons();
};

}  // namespace game
