/*
 * Small view components carry the state of shots, tokens and fire patches over to the painters
 * that draw them. The Dress functions add a painter and a view and link the two; a view whose
 * painter or source is missing does nothing. An explosion starts when its object is enabled, while
 * a fire patch waits for its first update.
 */
#include "game/battle/shot_view.h"

#include "engine/core/entity.h"
#include "engine/physics/collider.h"
#include "game/battle/bullets.h"
#include "game/battle/effect_painter.h"
#include "game/battle/fire_area.h"
#include "game/battle/pipe_painter.h"
#include "game/battle/projectile_painter.h"
#include "game/board/gear_token.h"

namespace game {

namespace {
// Shots and blasts fly in front of the fighters; tokens in front of the board they fall through.
constexpr int kShotLayer = 30;
constexpr int kBlastLayer = 35;
constexpr int kTokenLayer = 12;
constexpr float kExplosionSeconds = 0.5f;
}  // namespace

void ShotView::OnLateUpdate() {
    const BulletBaseClass* s = shot.Get();
    ProjectilePainter* p = painter.Get();
    if (!s || !p) return;
    if (p->sprite != s->Sprite) p->sprite = s->Sprite;  // only on a new weapon: no copy per frame
    // Set on each late update, so a pooled shot shows again as soon as its kill flag is cleared.
    p->visible = !s->isKilled;
}

void TokenView::OnLateUpdate() {
    const GearToken* t = token.Get();
    TokenPainter* p = painter.Get();
    if (!t || !p) return;
    if (p->sprite != t->sprite) p->sprite = t->sprite;
}

void BlastView::OnEnable() {
    // Clearing the flag here lets a reused patch light its flames again; OnUpdate sets it so that
    // they start once per enabling.
    burning_ = false;
    if (fire) return;
    if (EffectPainter* p = painter.Get()) p->Play(EffectKind::Explosion, explosionSize, kExplosionSeconds);
}

void BlastView::OnUpdate() {
    const FireArea* area = fire.Get();
    EffectPainter* p = painter.Get();
    if (!area || !p || burning_) return;
    // The patch is lit by Init right after it is taken out: its first frame shows the flames.
    burning_ = true;
    const engine::Collider* c = area->areaCollider.Get();
    // The effect is sized by its full width, hence twice the radius: a radius of 0.8 gives 1.6,
    // the same as the fallback without a collider.
    const float across = c ? 2.0f * c->Radius() : 1.6f;
    p->Play(EffectKind::Fire, across, area->duration);
}

void DressShot(BulletBaseClass* shot) {
    if (!shot) return;
    // The painter takes position and rotation from the entity it sits on, so it goes on the
    // separate visual when there is one. The view stays on the shot's own entity.
    engine::Entity* host = shot->bulletVisual ? shot->bulletVisual.Get() : &shot->GetEntity();
    auto* painter = host->AddComponent<ProjectilePainter>();
    painter->sortingLayer = kShotLayer;
    auto* view = shot->GetEntity().AddComponent<ShotView>();
    view->shot = shot;
    view->painter = painter;
}

void DressToken(GearToken* token) {
    if (!token) return;
    auto* painter = token->GetEntity().AddComponent<TokenPainter>();
    painter->sortingLayer = kTokenLayer;
    auto* view = token->GetEntity().AddComponent<TokenView>();
    view->token = token;
    view->painter = painter;
}

void DressExplosion(engine::Entity* blast) {
    if (!blast) return;
    auto* painter = blast->AddComponent<EffectPainter>();
    painter->sortingLayer = kBlastLayer;
    blast->AddComponent<BlastView>()->painter = painter;
}

void DressFireArea(engine::Entity* patch) {
    if (!patch) return;
    auto* painter = patch->AddComponent<EffectPainter>();
    // One layer below the explosions, so a blast covers the flames.
    painter->sortingLayer = kBlastLayer - 1;
    auto* view = patch->AddComponent<BlastView>();
    view->painter = painter;
    // The FireArea must already be on the patch: with an empty reference the view would behave as
    // an explosion.
    view->fire = patch->GetComponent<FireArea>();
}

}  // namespace game
