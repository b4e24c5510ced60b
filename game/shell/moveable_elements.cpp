#include "game/shell/moveable_elements.h"

#include "engine/core/log.h"
#include "engine/core/runtime.h"
#include "engine/render/sprite_renderer.h"
#include "engine/tween/tweens.h"
#include "game/battle/character_handler.h"
#include "game/core/game_manager.h"

#include <cmath>

namespace game {

namespace {
void SwitchState(GameManager::GameState state) {
    if (GameManager* gm = GameManager::Instance()) gm->SwitchGameState(state);
}
}  // namespace

void MoveableElements::OnCreate() {
    if (!mainCam) mainCam = engine::Camera::Main();
}

engine::Entity* MoveableElements::CameraCarrier() {
    if (engine::Entity* rig = cameraRig.Get()) return rig;
    if (!mainCam) mainCam = engine::Camera::Main();
    engine::Camera* camera = mainCam.Get();
    if (!camera) return nullptr;
    engine::Entity& e = camera->GetEntity();
    return e.Parent() ? e.Parent() : &e;
}

void MoveableElements::MoveForward() {
    Scroll(DeltaX, transitionDuration, DeltaX, transitionDuration, true);
}

void MoveableElements::SubWaveMove() {
    Scroll(DeltaX * 0.5f, transitionDuration, DeltaX * 0.5f, transitionDuration * 0.5f, false);
}

// A scroll that begins while another runs starts from where that one would have ended, so that the
// fighter and the camera always stop a whole number of steps along.
void MoveableElements::FinishRunningScroll() {
    selfTween_.Complete();
    playerTween_.Complete();
    cameraTween_.Complete();
}

void MoveableElements::Scroll(float selfDistance, float selfSeconds, float followDistance,
                              float followSeconds, bool wholeWave) {
    FinishRunningScroll();
    if (engine::ParticleEffect* lines = particles.Get()) lines->Play();
    SwitchState(GameManager::GameState::Transitioning);

    auto& tweens = GetRuntime().Get<engine::Tweens>();
    engine::Entity& self = GetEntity();
    selfTargetX_ = self.Position().x + selfDistance;
    selfTween_ = tweens.MoveX(&self, selfTargetX_, selfSeconds).SetEase(engine::Ease::Linear);
    GameManager* gm = GameManager::Instance();
    if (CharacterHandler* player = gm ? gm->playerCH.Get() : nullptr) {
        engine::Entity& p = player->GetEntity();
        playerTween_ =
            tweens.MoveX(&p, p.Position().x + followDistance, followSeconds).SetEase(engine::Ease::Linear);
    }
    engine::Ref<MoveableElements> ref(this);
    auto end = [ref, wholeWave] {
        if (MoveableElements* m = ref.Get()) m->OnScrollEnd(wholeWave);
    };
    if (engine::Entity* carrier = CameraCarrier()) {
        cameraTween_ = tweens.MoveX(carrier, carrier->Position().x + followDistance, followSeconds)
                           .SetEase(engine::Ease::Linear)
                           .OnComplete(end);
    } else {
        // Without a camera the scroll still ends, or the battle would wait in Transitioning for ever.
        cameraTween_ = tweens.DelayedCall(followSeconds, end).SetTarget(this);
    }
}

float MoveableElements::PendingDistance() const {
    if (!selfTween_.IsActive()) return 0.0f;
    return selfTargetX_ - GetEntity().Position().x;
}

void MoveableElements::CatchUp(float distance) {
    if (distance == 0.0f) return;
    FinishRunningScroll();
    engine::Entity& self = GetEntity();
    self.SetPosition(self.Position() + glm::vec3(distance, 0.0f, 0.0f));
    if (engine::Entity* carrier = CameraCarrier()) {
        carrier->SetPosition(carrier->Position() + glm::vec3(distance, 0.0f, 0.0f));
    }
    // The tiles keep their order and spacing; the whole row moves by whole tiles so that its first
    // one starts at the new view's left edge.
    const engine::Camera* camera = mainCam.Get();
    const engine::Entity* first = Backgrounds.empty() ? nullptr : Backgrounds.front().Get();
    if (!camera || !first || BackgroundWidthDifference <= 0.0f) return;
    const engine::RectF viewport = camera->ViewportRect();
    const float leftEdge = camera->ScreenToWorld({viewport.x, viewport.y}).x;
    const float halfTile = BackgroundWidthDifference * 0.5f;
    // A hair of slack, so that a row that starts exactly at the edge is not put a whole tile back.
    const float tiles =
        std::floor((leftEdge - (first->Position().x - halfTile)) / BackgroundWidthDifference + 1e-4f);
    const float shift = tiles * BackgroundWidthDifference;
    for (const auto& tile : Backgrounds) {
        if (engine::Entity* t = tile.Get()) t->SetPosition(t->Position() + glm::vec3(shift, 0.0f, 0.0f));
    }
}

void MoveableElements::OnScrollEnd(bool wholeWave) {
    if (engine::ParticleEffect* lines = particles.Get()) lines->Stop();
    ShiftAllBackgrounds();
    // After a sub-wave's scroll the state stays Transitioning until the sub-wave begins. A wave's scroll
    // opens arranging only if nothing took the battle elsewhere meanwhile (a revive restarts combat).
    const GameManager* gm = GameManager::Instance();
    if (wholeWave && gm && gm->state == GameManager::GameState::Transitioning) {
        SwitchState(GameManager::GameState::GearArrange);
    }
}

bool MoveableElements::IsVisible(const engine::Entity& tile) const {
    const auto* sprite = tile.GetComponentInChildren<engine::SpriteRenderer>();
    if (!sprite) return true;
    const engine::Camera* camera = mainCam.Get();
    if (!camera) return true;
    const engine::RectF viewport = camera->ViewportRect();
    const float leftEdge = camera->ScreenToWorld({viewport.x, viewport.y}).x;
    // The sprite hangs from its pivot, which need not be its middle.
    const float width = sprite->WorldSize().x;
    const float pivotX = sprite->sprite ? sprite->sprite->pivot.x : 0.5f;
    const bool mirrored = sprite->flipX != (sprite->GetEntity().LossyScale().x < 0.0f);
    const float rightShare = mirrored ? pivotX : 1.0f - pivotX;
    const float rightEdge = sprite->GetEntity().Position().x + width * rightShare;
    return rightEdge >= leftEdge;
}

void MoveableElements::ShiftAllBackgrounds() {
    if (!mainCam) mainCam = engine::Camera::Main();
    if (!mainCam) {
        engine::Log::Warning("MoveableElements: no camera to tell which tiles left the screen");
        return;
    }
    for (std::size_t i = Backgrounds.size(); i-- > 0;) {
        engine::Entity* tile = Backgrounds[i].Get();
        if (!tile || IsVisible(*tile)) continue;
        const engine::Entity* last = Backgrounds.back().Get();
        // A destroyed last tile leaves no place to line up behind; this tile keeps its place.
        if (!last) continue;
        const glm::vec3 p = tile->Position();
        tile->SetPosition({last->Position().x + BackgroundWidthDifference, p.y, p.z});
        engine::Ref<engine::Entity> moved = Backgrounds[i];
        Backgrounds.erase(Backgrounds.begin() + static_cast<std::ptrdiff_t>(i));
        Backgrounds.push_back(moved);
    }
}

void MoveableElements::EvaluateDifference() {
    if (Backgrounds.size() < 2 || !Backgrounds[0] || !Backgrounds[1]) {
        engine::Log::Warning("MoveableElements: the tile spacing needs two tiles");
        return;
    }
    BackgroundWidthDifference = Backgrounds[1]->Position().x - Backgrounds[0]->Position().x;
}

}  // namespace game
