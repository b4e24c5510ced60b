// CameraController: the battle camera: frames each game state, follows state changes with a timed move,
// and shakes on hits and blasts.
#pragma once

#include "engine/core/entity.h"
#include "engine/core/event.h"
#include "engine/core/ref.h"
#include "engine/render/camera.h"
#include "engine/render/render_system.h"
#include "engine/tween/tween.h"
#include "game/core/game_manager.h"
#include "game/core/singleton.h"

#include <glm/vec2.hpp>

#include <limits>
#include <string_view>
#include <vector>

namespace game {

// Where the camera sits (its local x and y) for one game state.
struct CameraData {
    glm::vec2 position{0.0f};
};

class CameraController : public Singleton<CameraController> {
public:
    // The profile switch that turns shakes off for players who want less motion.
    static constexpr std::string_view kReduceMotionKey = "ReduceMotion";
    static bool ReduceMotion();
    static void SetReduceMotion(bool on);

    // The battle is laid out on a 9:16 canvas of 1080x1920 pixels at 100 pixels a world unit, so at
    // that aspect the camera shows 9.6 units above and below its centre: the whole canvas.
    float referenceAspect = engine::RenderSystem::kAspect;
    float baseOrthoSizeAtReferenceAspect = 9.6f;
    // One framing per GameState, in the enumeration's order: Combat, GearArrange, Powerups,
    // Transitioning. The battle shows its board and battlefield together, so every state frames the
    // same spot unless the screen gives others.
    std::vector<CameraData> cameraDatas = std::vector<CameraData>(4);
    float transitionTime = 1.0f;  // seconds of a move between two framings
    float shakeDuration = 0.15f;  // seconds
    float shakeStrength = 0.1f;   // world units: ten canvas pixels
    float shakeCooldown = 0.15f;  // seconds of game time between two shakes at least
    float lastShakeTime = -std::numeric_limits<float>::infinity();
    // Taken from the camera's own entity (or the main camera) at the first frame when left empty. The
    // framings move cameraTransform within its parent; one without a parent is given a rig then.
    engine::Ref<engine::Camera> cam;
    engine::Ref<engine::Entity> cameraTransform;
    engine::Event<> CameraSetupCompleted;

    // The camera's half-height for the game area's aspect.
    float CalcOrthoSize() const;
    void ApplyCameraDataInstant(const CameraData& data);
    void SetCameraMode(GameManager::GameState mode);
    void ShakeCamera();

    void OnStart() override;
    void OnDestroy() override;

private:
    void FindCamera();
    void EnsureRig();
    void RefreshSwipeTutorial();

    engine::Tween moveTween_;
    engine::Tween sizeTween_;
    engine::Subscription stateSubscription_;
    engine::Ref<GameManager> session_;
};

}  // namespace game
