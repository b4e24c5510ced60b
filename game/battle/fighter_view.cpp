/*
 * Copies a fighter's state into its two painters once per frame, in the late update. DressFighter
 * adds the painters, the skin manager and the view to the fighter's entity and links them; from
 * then on OnLateUpdate reads the handler, its animator and its canvas and writes plain fields. The
 * view keeps its own pose clock and writes pose, poseTime and hitFlash every time, replacing
 * whatever the painter's own update left in them. It does not set the look.
 */
#include "game/battle/fighter_view.h"

#include "engine/anim/animator.h"
#include "engine/core/entity.h"
#include "engine/core/runtime.h"
#include "game/battle/character_canvas.h"
#include "game/battle/character_handler.h"
#include "game/battle/fighter_animator.h"
#include "game/battle/fighter_painter.h"
#include "game/battle/health_bar_painter.h"
#include "game/battle/skin_manager.h"
#include "game/shell/perks_visualizer.h"

#include <algorithm>
#include <cmath>

namespace game {

namespace {
// Fighters stand in front of the scenery and the pipe, behind shots and effects.
constexpr int kFigureLayer = 20;
constexpr int kBarLayer = 40;
}  // namespace

// A missing animator gives Idle too, so a fighter without one still gets a pose.
art::FighterPose FighterView::PoseOf(const engine::Animator* animator) {
    if (!animator) return art::FighterPose::Idle;
    const std::string& state = animator->CurrentState();
    if (state == fighter_anim::kWalkState) return art::FighterPose::Walk;
    if (state == fighter_anim::kAttackState) return art::FighterPose::Attack;
    if (state == fighter_anim::kHitState) return art::FighterPose::Hit;
    if (state == fighter_anim::kDeathState) return art::FighterPose::Death;
    return art::FighterPose::Idle;
}

void FighterView::OnLateUpdate() {
    CharacterHandler* ch = fighter.Get();
    if (!ch) return;
    const float dt = GetRuntime().DeltaTime();
    const art::FighterPose pose = PoseOf(ch->animator.Get());
    // The clock starts from the frame in which the new pose is first seen, which is why that
    // frame's dt is not added.
    if (pose != shownPose_) {
        shownPose_ = pose;
        poseTime_ = 0.0f;
    } else {
        poseTime_ += dt;
    }
    if (FighterPainter* p = figure.Get()) {
        p->pose = pose;
        p->poseTime = poseTime_;
        // FlipCharacter turns the fighter by the sign of its horizontal scale.
        p->facingLeft = GetEntity().LocalScale().x < 0.0f;
        // The flash is worked out from the pose clock and not counted down: at 0.02 s it is 1 -
        // 0.02 / 0.08 = 0.75, and from 0.08 s on it is 0.
        p->hitFlash = pose == art::FighterPose::Hit
                          ? std::clamp(1.0f - poseTime_ / kHitFlashSeconds, 0.0f, 1.0f)
                          : 0.0f;
        p->frozen = ch->isFrozen;
        p->poisoned = ch->isPoisoned;
        p->burning = ch->isBurning;
        // The pop-in and the punch scale the visual part: the figure follows it.
        const engine::Entity* visual = ch->VisualTransform.Get();
        // Only the y scale is used and its sign is dropped, since facing is passed separately. A
        // visual part at half size with scaleFactor 1 gives 1.3 * 0.5 = 0.65.
        p->scale = kDrawScale * ch->scaleFactor * (visual ? std::abs(visual->LocalScale().y) : 1.0f);
    }
    if (HealthBarPainter* b = bar.Get()) {
        const CharacterCanvas* canvas = ch->characterCanvas.Get();
        const bool shown = canvas && canvas->HealthBarShown() && ch->isAlive();
        b->shown = shown;
        // While the bar is hidden its other fields keep their last values; they are refreshed in
        // the same pass that shows it again.
        if (shown) {
            b->fill = canvas->fillBarImage;
            // Health can drop below zero on a heavy hit, and the bar then shows 0.
            b->value = std::max(0.0f, ch->buffsAndParams.Health);
            b->armour = canvas->armourPanelShown ? ch->buffsAndParams.Armour : 0.0f;
            b->boss = canvas->bossIconShown;
        }
    }
}

// Adds its components without looking for existing ones, so it is meant to run once per fighter.
void DressFighter(CharacterHandler& fighter) {
    engine::Entity& e = fighter.GetEntity();
    auto* figure = e.AddComponent<FighterPainter>();
    figure->sortingLayer = kFigureLayer;
    auto* bar = e.AddComponent<HealthBarPainter>();
    // Raises the bar in step with the enlarged figure. This has to come before the visualizer
    // below, which takes its height from the same offset.
    bar->offset.y *= FighterView::kDrawScale;
    bar->sortingLayer = kBarLayer;
    bar->playerSide = fighter.isPlayerTeam();
    // Stays hidden until the view's first late update has found a canvas that wants it and a
    // living fighter.
    bar->shown = false;
    auto* skins = e.AddComponent<SkinManager>();
    skins->painter = figure;
    if (auto* unified = dynamic_cast<UnifiedCharacterHandler*>(&fighter)) unified->SkinsManager = skins;
    if (CharacterCanvas* canvas = fighter.characterCanvas.Get()) {
        // The numbers rise from just above the health bar.
        canvas->perkVisualizer = AddPerksVisualizer(&e, 4, bar->offset.y + 0.3f);
    }
    auto* view = e.AddComponent<FighterView>();
    view->fighter = &fighter;
    view->figure = figure;
    view->bar = bar;
}

}  // namespace game
