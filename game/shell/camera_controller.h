// CameraController: the battle camera, as far as the session waits for it to be placed.
#pragma once

#include "engine/core/event.h"
#include "game/core/singleton.h"

namespace game {

// The framing per game state and its animation come with the battle camera; today the camera counts as
// placed on its first frame and after every state change, which is when it raises CameraSetupCompleted.
class CameraController : public Singleton<CameraController> {
public:
    engine::Event<> CameraSetupCompleted;

    void OnStart() override;
};

}  // namespace game
