/*
 * Chains two scale tweens, up and back, and leaves the sequence in the caller's handle so that the
 * next hit can cancel it.
 */
#include "game/battle/hit_punch.h"

#include "engine/core/entity.h"
#include "engine/tween/tweens.h"

namespace game {

void HitPunch(engine::Tween& running, engine::Entity* visual) {
    // Comes before the null check, so a call without a visual still stops the old punch.
    running.Kill();
    if (!visual) return;
    auto& tweens = visual->GetRuntime().Get<engine::Tweens>();
    engine::Sequence punch = tweens.NewSequence();
    punch.Append(tweens.Scale(visual, kPunchScale, kPunchHalfSeconds).SetEase(engine::Ease::OutQuad));
    // The end scale is absolute, so a punch started from a half-swollen visual still ends at 1.
    punch.Append(tweens.Scale(visual, 1.0f, kPunchHalfSeconds).SetEase(engine::Ease::InQuad));
    punch.SetTarget(visual);
    running = punch;
}

}  // namespace game
