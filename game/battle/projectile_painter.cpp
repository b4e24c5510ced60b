/*
 * Each late update writes the entity's position into a ring, and each draw reads the ring back to
 * stamp the trail dots, then the picture over them. The two share the head index and the count,
 * which says how many positions back from the head are valid. Setting the count to zero is
 * therefore enough to forget a trail.
 */
#include "game/battle/projectile_painter.h"

#include "engine/core/entity.h"
#include "engine/core/runtime.h"
#include "game/art/battle_art.h"

#include <algorithm>

namespace game {

void ProjectilePainter::OnLateUpdate() {
    const int n = std::clamp(trailLength, 0, kMaxTrail);
    if (!visible || trail == TrailKind::None || n == 0) {
        trailCount_ = 0;
        return;
    }
    trailHead_ = (trailHead_ + 1) % kMaxTrail;
    trail_[static_cast<std::size_t>(trailHead_)] = GetEntity().Position();
    // Only the count is held to n; the head still goes round the whole ring. Lowering trailLength
    // shortens the trail at the next update.
    trailCount_ = std::min(trailCount_ + 1, n);
}

void ProjectilePainter::Draw(engine::Renderer& r, const engine::Camera& camera) {
    if (!visible) return;
    auto& library = GetRuntime().Get<engine::SpriteLibrary>();
    if (trail != TrailKind::None && trailCount_ > 1) {
        if (trail != dotKind_) {
            dotKind_ = trail;
            for (auto& d : dots_) d.Reset();
        }
        // None is 0 and was ruled out above, so Smoke becomes index 0 of the names.
        const auto kind = static_cast<std::size_t>(trail) - 1;
        SpriteStamp s;
        // Oldest first, so the newest dots lie on top; each older one smaller and, by its painted
        // step, fainter: the dots are drawn untinted, which keeps the software renderer from
        // re-making its copy of a texture whose tint changed.
        for (int i = trailCount_ - 1; i >= 1; --i) {
            // Adding kMaxTrail keeps the left side from going negative: head 2 with i = 5 gives
            // 13. The loop stops before i = 0, the newest position, where the picture itself goes.
            const int at = (trailHead_ - i + kMaxTrail) % kMaxTrail;
            const float age = static_cast<float>(i) / static_cast<float>(trailCount_);
            const int step = std::min(art::kTrailSteps - 1, static_cast<int>(age * art::kTrailSteps));
            const engine::Sprite* dot = dots_[static_cast<std::size_t>(step)].Get(
                library, [kind, step] { return art::sprites::Trail(art::kTrailNames[kind], step); });
            s.screen = camera.WorldToScreen(trail_[static_cast<std::size_t>(at)]);
            s.worldHeight = size * (0.7f - 0.45f * age);
            DrawStamp(r, camera, dot, s);
        }
    }
    if (sprite.empty()) return;
    if (sprite != shown_) {
        shown_ = sprite;
        picture_.Reset();
    }
    const engine::Sprite* picture = picture_.Get(library, [this] { return sprite; });
    if (!picture) return;
    SpriteStamp s;
    s.screen = camera.WorldToScreen(GetEntity().Position());
    // The longer side gets the full size and the height follows from the proportions: a 200 by 50
    // picture at size 0.45 is 0.1125 high.
    const float longer = std::max(picture->pixelSize.x, picture->pixelSize.y);
    s.worldHeight = longer > 0.0f ? size * picture->pixelSize.y / longer : size;
    s.degrees = rotation + (useEntityRotation ? GetEntity().Rotation() : 0.0f);
    DrawStamp(r, camera, picture, s);
}

}  // namespace game
