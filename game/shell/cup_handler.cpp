/*
 * Tips the cup towards its pouring angle while a touch is held and back to its starting rotation
 * after release. Each held frame also moves the cup under the pointer and advances a timer that
 * drops balls parented to the cup; a separate trigger component detaches whatever leaves its area.
 */
#include "game/shell/cup_handler.h"

#include "engine/core/log.h"
#include "engine/core/runtime.h"
#include "engine/input/input.h"
#include "engine/physics/collider.h"
#include "engine/render/camera.h"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>

namespace game {

namespace {
// The shorter way from `from` to `to`, a share `t` of it: rotations blend as turns, never the long way.
float TurnTowards(float from, float to, float t) {
    // From 170 to -170 the raw difference is -340, which becomes 20, so the turn passes through
    // 180 instead of going back through 0. The clamp on t keeps a long frame from overshooting.
    float delta = std::fmod(to - from, 360.0f);
    if (delta > 180.0f) delta -= 360.0f;
    if (delta < -180.0f) delta += 360.0f;
    return from + delta * std::clamp(t, 0.0f, 1.0f);
}
}  // namespace

void CupHandler::OnStart() {
    originalRotation = GetEntity().LocalRotation();
}

void CupHandler::OnUpdate() {
    engine::Runtime& runtime = GetRuntime();
    const auto& input = runtime.Get<engine::Input>();
    const float dt = runtime.DeltaTime();
    isTouching = input.Touching();
    engine::Entity& cup = GetEntity();
    const float target = isTouching ? kPouringAngle : originalRotation;
    cup.SetLocalRotation(TurnTowards(cup.LocalRotation(), target, dt * rotationSpeed));
    // The timer below stands still between touches and keeps its count, so quick taps add up to a
    // ball.
    if (!isTouching) return;

    if (const engine::Camera* camera = engine::Camera::Main()) {
        const float x = camera->ScreenToWorld(input.PointerPosition()).x + xOffset;
        const glm::vec3 p = cup.Position();
        cup.SetPosition({x, p.y, p.z});
    }
    spawnTimer += dt;
    if (spawnTimer >= spawnInterval) {
        spawnTimer = 0.0f;
        SpawnBall();
    }
}

void CupHandler::SpawnBall() {
    // Without a template, or when it returns null, no ball appears, though the timer has already
    // restarted.
    if (!ballTemplate) return;
    engine::Entity* ball = ballTemplate(GetRuntime());
    if (!ball) return;
    const engine::Entity* at = ballSpawnPos.Get();
    // The balls ride in the cup until they fall out of it.
    ball->SetParent(&GetEntity());
    ball->SetPosition(at ? at->Position() : GetEntity().Position());
}

void BallUnparenter::OnTriggerExit(engine::Collider& other) {
    other.GetEntity().SetParent(nullptr, true);
}

int ChildCountDisplay::ChildCount() const {
    return static_cast<int>(GetEntity().Children().size());
}

std::string ChildCountDisplay::DisplayChildCount() const {
    std::string line = fmt::format("Number of Children: {0}", ChildCount());
    engine::Log::Info("{}", line);
    return line;
}

}  // namespace game
