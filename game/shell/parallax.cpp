/*
 * Moves a row of background pieces left by the same step each frame while movement is on, and
 * carries the leftmost piece to the right end once it has gone far enough. Two indices remember
 * the ends of the row, so the list itself is never reordered.
 */
#include "game/shell/parallax.h"

#include "engine/core/runtime.h"
#include "engine/render/sprite_renderer.h"

#include <cmath>

namespace game {

namespace {
// The pieces overlap by this much (world units), so no seam opens between two of them.
constexpr float kSeamOverlap = 0.1f;
}  // namespace

void Parallax::OnStart() {
    const engine::Entity* first = backgrounds.empty() ? nullptr : backgrounds.front().Get();
    const auto* sprite = first ? first->GetComponentInChildren<engine::SpriteRenderer>() : nullptr;
    // A sprite 10 units wide gives a spacing of 9.9. Without a sprite the width already set stays.
    if (sprite) backgroundWidth = std::abs(sprite->WorldSize().x) - kSeamOverlap;
    rightmostIndex = static_cast<int>(backgrounds.size()) - 1;
}

void Parallax::OnUpdate() {
    if (!isMoving || backgrounds.empty()) return;
    const float step = scrollSpeed * GetRuntime().DeltaTime();
    for (const engine::Ref<engine::Entity>& piece : backgrounds) {
        if (!piece) continue;
        glm::vec3 p = piece->Position();
        p.x -= step;
        piece->SetPosition(p);
    }
    const int count = static_cast<int>(backgrounds.size());
    if (leftmostIndex < 0 || leftmostIndex >= count || rightmostIndex < 0 || rightmostIndex >= count) return;
    engine::Entity* leftmost = backgrounds[static_cast<std::size_t>(leftmostIndex)].Get();
    const engine::Entity* rightmost = backgrounds[static_cast<std::size_t>(rightmostIndex)].Get();
    // The limit is measured from world x 0, not from the camera. With three pieces at -9.9, 0 and
    // 9.9, the first goes to 19.8; leftmostIndex becomes 1 and rightmostIndex 0.
    if (!leftmost || !rightmost || leftmost->Position().x > -backgroundWidth) return;
    const glm::vec3 p = leftmost->Position();
    leftmost->SetPosition({rightmost->Position().x + backgroundWidth, p.y, p.z});
    rightmostIndex = leftmostIndex;
    leftmostIndex = (leftmostIndex + 1) % count;
}

void Parallax::SetMovement(bool move) {
    if (engine::ParticleEffect* lines = SpeedLine.Get()) {
        if (move) {
            lines->Play();
        } else {
            lines->Stop();
        }
    }
    isMoving = move;
}

void Parallax::StopMovement() {
    SetMovement(false);
}

}  // namespace game
