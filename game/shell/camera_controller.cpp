#include "game/shell/camera_controller.h"

#include "game/core/game_manager.h"

namespace game {

void CameraController::OnStart() {
    if (GameManager* gm = GameManager::Instance()) {
        gm->onGameStateChanged.Subscribe(this,
                                         [this](GameManager::GameState) { CameraSetupCompleted.Raise(); });
    }
    CameraSetupCompleted.Raise();
}

}  // namespace game
