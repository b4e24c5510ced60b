#include "game/shell/camera_controller.h"

#include "engine/core/log.h"
#include "engine/core/runtime.h"
#include "engine/host/profile_store.h"
#include "engine/tween/tweens.h"

namespace game {

namespace {
constexpr int kShakeVibrato = 10;
constexpr float kShakeRandomness = 90.0f;  // degrees
}  // namespace

bool CameraController::ReduceMotion() {
    engine::Runtime* runtime = engine::Runtime::Current();
    engine::ProfileStore* store = runtime ? runtime->Find<engine::ProfileStore>() : nullptr;
    return store && store->Store().GetInt(kReduceMotionKey, 0) == 1;
}

void CameraController::SetReduceMotion(bool on) {
    engine::Prefs().SetInt(kReduceMotionKey, on ? 1 : 0);
}

float CameraController::CalcOrthoSize() const {
    float aspect = engine::RenderSystem::kAspect;
    if (cam) {
        const engine::RectF viewport = cam->ViewportRect();
        // A minimised window has no game area; the canvas's own shape is the only sensible one then.
        if (viewport.w > 0.0f && viewport.h > 0.0f) aspect = viewport.w / viewport.h;
    }
    return baseOrthoSizeAtReferenceAspect * (referenceAspect / aspect);
}

void CameraController::FindCamera() {
    if (!cam) cam = GetEntity().GetComponent<engine::Camera>();
    if (!cam) cam = engine::Camera::Main();
    if (!cameraTransform && cam) cameraTransform = &cam->GetEntity();
}

// The framings are the camera's local position, and the battlefield scroller carries the camera's
// parent on to the next wave. A camera standing on nothing gets a rig at the origin to stand on;
// otherwise the framing and the scroll would fight over one position, and every framing after a
// scroll would pull the camera back to the first wave.
void CameraController::EnsureRig() {
    engine::Entity* e = cameraTransform.Get();
    if (!e || e->Parent()) return;
    engine::Entity* rig = GetRuntime().CreateEntity("CameraRig");
    e->SetParent(rig, true);
}

void CameraController::OnStart() {
    FindCamera();
    EnsureRig();
    if (GameManager* gm = GameManager::Instance()) {
        session_ = gm;
        stateSubscription_ =
            gm->onGameStateChanged.Subscribe(this, [this](GameManager::GameState s) { SetCameraMode(s); });
    }
    if (cameraDatas.size() > 1) {
        ApplyCameraDataInstant(cameraDatas[1]);
    } else {
        engine::Log::Error("CameraController: no framing for GearArrange; the camera stays where it is");
    }
    RefreshSwipeTutorial();
    CameraSetupCompleted.Raise();
}

void CameraController::OnDestroy() {
    if (session_ && stateSubscription_) session_->onGameStateChanged.Unsubscribe(stateSubscription_);
}

void CameraController::ApplyCameraDataInstant(const CameraData& data) {
    if (engine::Entity* e = cameraTransform.Get()) {
        const glm::vec3 p = e->LocalPosition();
        e->SetLocalPosition({data.position.x, data.position.y, p.z});
    }
    if (cam) cam->orthographicSize = CalcOrthoSize();
}

void CameraController::SetCameraMode(GameManager::GameState mode) {
    const int index = static_cast<int>(mode);
    if (index < 0 || static_cast<std::size_t>(index) >= cameraDatas.size()) {
        engine::Log::Error("CameraController: no camera data for mode {}", index);
        return;
    }
    auto& tweens = GetRuntime().Get<engine::Tweens>();
    moveTween_.Kill();
    sizeTween_.Kill();
    const glm::vec2 target = cameraDatas[static_cast<std::size_t>(index)].position;
    if (engine::Entity* e = cameraTransform.Get()) {
        moveTween_ = tweens.LocalMove(e, {target.x, target.y, e->LocalPosition().z}, transitionTime);
    }
    engine::Camera* camera = cam.Get();
    if (!camera) {
        // Nobody else would ever say the camera is placed.
        RefreshSwipeTutorial();
        CameraSetupCompleted.Raise();
        return;
    }
    engine::Ref<CameraController> self(this);
    sizeTween_ =
        tweens.To(camera, &camera->orthographicSize, CalcOrthoSize(), transitionTime).OnComplete([self] {
            if (CameraController* c = self.Get()) {
                c->RefreshSwipeTutorial();
                c->CameraSetupCompleted.Raise();
            }
        });
}

void CameraController::ShakeCamera() {
    const float now = static_cast<float>(GetRuntime().GetTime().time);
    if (now - lastShakeTime < shakeCooldown || ReduceMotion()) return;
    engine::Camera* camera = cam.Get();
    if (!camera) return;
    lastShakeTime = now;
    GetRuntime().Get<engine::Tweens>().ShakeCamera(camera, shakeDuration, shakeStrength, kShakeVibrato,
                                                   kShakeRandomness, true);
}

// The swipe hint points at board cells on the screen, so it is placed again once the camera has moved.
// The tutorials have no swipe hint yet; this is where it is refreshed when they do.
void CameraController::RefreshSwipeTutorial() {}

}  // namespace game
