#include "game/core/canvas_data.h"

#include "engine/host/profile_store.h"

namespace game {

void CanvasData::CheckOnBoarding() {
    auto& prefs = engine::Prefs();
    if (prefs.GetInt("OnBoardingShowed", 0) != 0) return;
    prefs.SetInt("OnBoardingShowed", 1);
    // Hidden again at the next drag start once dragging lands.
    if (engine::Entity* ui = OboardingUI.Get()) ui->SetActive(true);
}

}  // namespace game
