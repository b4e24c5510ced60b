// lookAtCamera: keeps a label facing the player: unmirrored under a mirrored parent and upright.
#pragma once

#include "engine/core/component.h"

namespace game {

class lookAtCamera : public engine::Component {
public:
    // The tilt towards the camera; a flat world has no axis to tilt about, so upright is what holds.
    static constexpr float kTiltDegrees = 30.0f;
    bool IgnoreRot = false;

    void OnStart() override;
    void OnUpdate() override;
    void Rot();

private:
    void Unmirror();
    void Upright();
};

}  // namespace game
