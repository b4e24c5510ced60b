#include "game/core/canvas_data.h"
#include "game/core/profile_keys.h"

#include "engine/host/profile_store.h"

namespace game {

void CanvasData::CheckOnBoarding() {
    auto& prefs = engine::Prefs();
    if (prefs.GetInt(keys::OnBoardingShowed, 0) != 0) return;
    prefs.SetInt(keys::OnBoardingShowed, 1);
    // Hidden again at the next drag start once dragging lands.
    if (engine::Entity* ui = OboardingUI.Get()) ui->SetActive(true);
}

}  // namespace game
