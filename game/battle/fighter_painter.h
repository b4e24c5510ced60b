// FighterPainter: draws one fighter each frame from plain fields its owner sets: the look, the pose
// and how long it has run, facing, size, the hit flash and the status overlays (ice, poison, fire).
#pragma once

#include "engine/core/color.h"
#include "engine/render/world_drawable.h"
#include "game/art/fighter_art.h"
#include "game/battle/battle_painter.h"
#include "game/battle/catalogue_fighters.h"

#include <array>
#include <glm/vec2.hpp>
#include <string>
#include <string_view>

namespace game {

using FighterPose = art::FighterPose;

// The look of a skin: the "<theme>.<kind>" of its body picture "fighter/<look>/body"; empty for a
// skin outside that scheme.
std::string FighterLook(const SkinData& skin);

class FighterPainter : public engine::WorldDrawable {
public:
    // Seconds a frame of each pose shows; Attack, Hit and Death run once and hold their last frame.
    static constexpr float kIdleFrame = 0.4f, kWalkFrame = 0.12f, kAttackFrame = 0.1f, kDeathFrame = 0.14f;
    // How long a strike and a flinch show before the fighter stands or walks again; the hit flash.
    static constexpr float kAttackHold = 0.45f, kHitHold = 0.2f, kFlashSeconds = 0.06f;

    std::string look;  // "valley.Melee", "hero.0": see art::FighterArt; empty draws nothing
    FighterPose pose = FighterPose::Idle;
    float poseTime = 0.0f;  // seconds since the pose began
    bool facingLeft = false;
    float scale = 1.0f;     // the skin's scale; the entity's own scale is not applied
    float hitFlash = 0.0f;  // 0..1: white laid over the figure
    bool frozen = false, poisoned = false, burning = false;
    bool visible = true;
    float opacity = 1.0f;
    glm::vec2 offset{0.0f};  // world units from the entity's position to the feet
    // poseTime runs on scaled time, the flash fades, and a finished strike or flinch goes back to
    // walking or standing. Off: the owner sets pose, poseTime and hitFlash itself.
    bool autoAdvance = true;
    bool walking = false;  // where a finished strike or flinch goes back to

    // The fighter's animation triggers: "Attack", "Arrow", "Throw" and "Fire" strike, "Hit" flinches,
    // "Death" falls (and holds), "Exit" stands up again; a fallen fighter takes only "Exit". Others do
    // nothing.
    void Trigger(std::string_view name);
    // The animation flag "Walk".
    void SetWalking(bool isWalking);
    // The white flash of a hit, fading over kFlashSeconds.
    void Flash() { hitFlash = 1.0f; }

    // The frame of `pose` shown `poseTime` seconds after it began.
    static int FrameFor(FighterPose pose, float poseTime);

    void OnUpdate() override;
    void Draw(engine::Renderer& renderer, const engine::Camera& camera) override;

private:
    void Begin(FighterPose next);

    std::string shownLook_;
    bool lookOk_ = false;
    std::array<SpriteSlot, art::kFighterFrameSlots> frames_, flashes_;
    SpriteSlot ice_;
    std::array<SpriteSlot, 4> bubbles_;
    std::array<SpriteSlot, 3> flames_;
};

}  // namespace game
