// MoveableElements: the battlefield scroller: slides itself, the player's fighter and the camera on to
// the next wave or sub-wave, and moves the scenery tiles that fell behind to the front.
#pragma once

#include "engine/anim/particle_effect.h"
#include "engine/core/component.h"
#include "engine/core/entity.h"
#include "engine/core/ref.h"
#include "engine/render/camera.h"
#include "engine/tween/tween.h"

#include <vector>

namespace game {

class MoveableElements : public engine::Component {
public:
    float DeltaX = 0.0f;  // world units of one wave's scroll
    // The scenery tiles, left to right, BackgroundWidthDifference apart.
    std::vector<engine::Ref<engine::Entity>> Backgrounds;
    float BackgroundWidthDifference = 0.0f;
    engine::Ref<engine::ParticleEffect> particles;  // speed lines while scrolling; optional
    float transitionDuration = 2.4f;                // seconds of a wave's scroll
    engine::Ref<engine::Camera> mainCam;            // the main camera at creation, or at the first scroll
    // What carries the camera across the battlefield. Left empty it is the camera's parent, so that
    // the camera's own local position stays free for the framing of each game state; a camera without
    // a parent is moved itself.
    engine::Ref<engine::Entity> cameraRig;

    void OnCreate() override;

    void MoveForward();
    void SubWaveMove();
    void ShiftAllBackgrounds();
    // How far the scroller itself still travels before its running scroll ends; 0 when none runs.
    // What rides on it (spawn points, the hut's place) is put where it will be once the scroll ends.
    float PendingDistance() const;
    // Carries the scroller and the camera `distance` on at once, with the tiles laid out around the
    // new view: a battle resumed where its fighter already stands further along the field.
    void CatchUp(float distance);
    // Authoring: the tile spacing read off the first two tiles.
    void EvaluateDifference();

    // A tile is visible while it has no sprite to measure or its sprite's right edge (from the sprite's
    // pivot and drawn width) has not passed the left edge of the screen.
    bool IsVisible(const engine::Entity& tile) const;

private:
    engine::Entity* CameraCarrier();
    // Both scrolls: `selfDistance` for the scroller over `selfSeconds`, `followDistance` for the
    // fighter and the camera over `followSeconds`; the end comes when the camera arrives.
    void Scroll(float selfDistance, float selfSeconds, float followDistance, float followSeconds,
                bool wholeWave);
    void FinishRunningScroll();
    void OnScrollEnd(bool wholeWave);

    float selfTargetX_ = 0.0f;
    engine::Tween selfTween_;
    engine::Tween playerTween_;
    engine::Tween cameraTween_;
};

}  // namespace game
