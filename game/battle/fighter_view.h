// FighterView: shows a fighter as its state says: each frame it hands the figure painter the look, the
// pose (from the fighter's animator), the facing, the hit flash and the status overlays, and the panel
// painter the health bar, the armour badge and the boss mark.
#pragma once

#include "engine/core/component.h"
#include "engine/core/ref.h"
#include "game/art/fighter_art.h"

namespace engine {
class Animator;
}

namespace game {

class CharacterHandler;
class FighterPainter;
class HealthBarPainter;

class FighterView : public engine::Component {
public:
    // Seconds the white flash of a hit lasts.
    static constexpr float kHitFlashSeconds = 0.08f;
    // Figures are drawn a little larger than their bodies, so that they read on a phone.
    static constexpr float kDrawScale = 1.3f;

    engine::Ref<CharacterHandler> fighter;
    engine::Ref<FighterPainter> figure;
    engine::Ref<HealthBarPainter> bar;

    void OnLateUpdate() override;

    // The pose an animator state stands for; Idle for any other name.
    static art::FighterPose PoseOf(const engine::Animator* animator);

private:
    art::FighterPose shownPose_ = art::FighterPose::Idle;
    float poseTime_ = 0.0f;
};

// Gives a fighter object its painters and its view: the figure at the feet, the panel above it.
void DressFighter(CharacterHandler& fighter);

}  // namespace game
