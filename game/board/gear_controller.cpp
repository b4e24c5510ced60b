/*
 * Turns a gear's part on to its next tooth and plays the tick. Rotate moves the stored end angle,
 * and RotateToTargetAngle starts a routine that eases the part there over the following frames.
 * OnCreate must run first, because it takes the start angle and works out the tooth step.
 */
#include "game/board/gear_controller.h"

#include "engine/core/log.h"
#include "engine/core/runtime.h"
#include "engine/tween/tweens.h"
#include "game/board/board_sound.h"

namespace game {

void GearController::OnCreate() {
    if (!rotatingTransform) engine::Log::Error("GearController is missing a reference to rotatingTransform!");
    // Keeps the division below defined; 10 teeth give a step of 36 degrees.
    if (teeth <= 0) {
        engine::Log::Error("Number of teeth must be greater than 0!");
        teeth = 1;
    }
    currentAngle = rotatingTransform ? rotatingTransform->LocalRotation() : 0.0f;
    deltaAngle = 360.0f / static_cast<float>(teeth);
}

void GearController::Rotate() {
    if (engine::Entity* part = rotatingTransform.Get()) GetRuntime().Get<engine::Tweens>().KillTweensOf(part);
    // Counting from the stored end angle, not the part's present one, lets a new sweep cut a step
    // short without losing part of a tooth.
    currentAngle += rotationDirection == ERotationDirection::Left ? -deltaAngle : deltaAngle;
    RotateToTargetAngle(currentAngle);
    PlayBoardSound(SoundType::TileTick);
}

void GearController::RotateToTargetAngle(float targetAngle) {
    StopAllRoutines();
    engine::Entity* part = rotatingTransform.Get();
    if (!part) return;
    if (rotationDuration <= 0.0f || !GetEntity().ActiveInHierarchy()) {
        part->SetLocalRotation(targetAngle);
        return;
    }
    StartRoutine(StepTo(part->LocalRotation(), targetAngle, rotationDuration));
}

engine::Routine GearController::StepTo(float from, float to, float duration) {
    float elapsed = 0.0f;
    while (elapsed < duration) {
        co_await engine::NextFrame();
        elapsed += GetRuntime().DeltaTime();
        const float p = std::min(elapsed / duration, 1.0f);
        // An ease-out: fast at the start of the tooth, settling into place.
        const float eased = p * (2.0f - p);
        // The part is looked up again each frame, since it may be gone by the time the routine
        // resumes.
        if (engine::Entity* part = rotatingTransform.Get())
            part->SetLocalRotation(from + (to - from) * eased);
    }
    if (engine::Entity* part = rotatingTransform.Get()) part->SetLocalRotation(to);
}

}  // namespace game
