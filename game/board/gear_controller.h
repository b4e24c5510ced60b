// GearController: steps a gear's turning part by one tooth per sweep, easing out over a short time.
#pragma once

#include "engine/core/component.h"
#include "engine/core/entity.h"
#include "engine/core/ref.h"
#include "game/board/gear_data.h"

namespace game {

class Gear;

class GearController : public engine::Component {
public:
    engine::Ref<engine::Entity> rotatingTransform;
    int teeth = 10;
    float rotationDuration = 0.5f;
    ERotationDirection rotationDirection = ERotationDirection::Right;
    float currentAngle = 0.0f;  // degrees: the angle the current step ends at
    float deltaAngle = 0.0f;    // one tooth
    engine::Ref<Gear> gear;

    GearController() = default;
    GearController(engine::Entity* rotating, int teethCount)
        : rotatingTransform(rotating), teeth(teethCount) {}

    void OnCreate() override;
    void Rotate();
    void RotateToTargetAngle(float targetAngle);

private:
    engine::Routine StepTo(float from, float to, float duration);
};

}  // namespace game
