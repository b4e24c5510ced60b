/*
 * Shows and hides a warning panel through its root entity; the continue button closes it first and
 * then tells the wave manager to start regardless.
 */
#include "game/economy/no_weapon_popup.h"

#include "engine/core/entity.h"
#include "game/battle/wave_manager.h"
#include "game/core/game_manager.h"

namespace game {

void NoWeaponPopup::OnStart() {
    if (ButtonView* close = closeButton.Get()) {
        // Dropping this object's earlier subscription first keeps a repeated set-up from running
        // the handler twice per press.
        close->onClick.UnsubscribeAll(this);
        close->onClick.Subscribe(this, [this] { Hide(); });
    }
    if (ButtonView* go = continueButton.Get()) {
        go->onClick.UnsubscribeAll(this);
        go->onClick.Subscribe(this, [this] { ForceStartWithoutWeapons(); });
    }
}

void NoWeaponPopup::Show() {
    if (engine::Entity* e = root.Get()) e->SetActive(true);
}

void NoWeaponPopup::Hide() {
    if (engine::Entity* e = root.Get()) e->SetActive(false);
}

bool NoWeaponPopup::IsShowing() const {
    const engine::Entity* e = root.Get();
    return e && e->ActiveInHierarchy();
}

void NoWeaponPopup::ForceStartWithoutWeapons() {
    Hide();
    WaveManager* waves = waveManager.Get();
    // With no manager from either source, the popup just closes.
    if (!waves) {
        if (GameManager* gm = GameManager::Instance()) waves = gm->waveManager.Get();
    }
    if (waves) waves->ForceStartWave();
}

}  // namespace game
