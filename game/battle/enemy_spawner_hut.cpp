/*
 * Carries a hut from the pool through its fall and back. init fills the health and makes the body
 * solid, TakeDamage lowers the health, and at zero DestroyHut announces the death and starts the
 * timed return. ForceDespawn goes back at once and announces nothing. CurrentHealth above zero is
 * what counts as alive, and HutView reads it each frame for the health bar.
 */
#include "game/battle/enemy_spawner_hut.h"

#include "engine/anim/animator.h"
#include "engine/anim/particle_effect.h"
#include "engine/core/log.h"
#include "engine/core/runtime.h"
#include "engine/physics/collider.h"
#include "engine/physics/rigid_body_2d.h"
#include "engine/tween/tweens.h"
#include "game/battle/battle_layers.h"
#include "game/battle/character_canvas.h"
#include "game/battle/health_bar_painter.h"
#include "game/battle/hit_punch.h"
#include "game/battle/hut_painter.h"
#include "game/battle/ux_manager.h"
#include "game/core/game_manager.h"
#include "game/core/pool_manager.h"
#include "game/shell/audio_manager.h"
#include "game/shell/perks_visualizer.h"

#include <algorithm>
#include <cmath>

namespace game {

namespace {
// The timed return is scheduled and cancelled under this one name.
constexpr std::string_view kReturnCall = "DelayReturn";
// The hut stands on the foot line: its box and picture rise from there.
constexpr glm::vec2 kBoxSize{1.4f, 1.6f};
constexpr int kHutLayer = 15;  // behind the fighters, in front of the scenery
constexpr int kBarLayer = 40;
constexpr float kBarHeight = 1.9f;

// Taking a pointer to member lets callers name an effect without first checking that the effect
// set exists.
void PlayIfIdle(const engine::Ref<UXmanager>& ux, engine::Ref<engine::ParticleEffect> UXmanager::*effect) {
    if (UXmanager* set = ux.Get()) UXmanager::PlayIfIdle(set->*effect);
}
void StopAndClear(const engine::Ref<UXmanager>& ux, engine::Ref<engine::ParticleEffect> UXmanager::*effect) {
    if (UXmanager* set = ux.Get()) UXmanager::StopAndClear(set->*effect);
}
}  // namespace

void EnemySpawnerHut::OnCreate() {
    if (!spriteRenderer) spriteRenderer = GetEntity().GetComponentInChildren<HutPainter>(true);
}

float EnemySpawnerHut::TotalHealth() const {
    return hasStats_ ? buffs.TotalHealth : kDefaultHealth;
}

void EnemySpawnerHut::init(const ItemData* data, const SpriteName& hutSprite) {
    // A return still pending from an earlier fall would pull the newly placed hut out of the
    // field.
    CancelCall(kReturnCall);
    itemData = data;
    // Without a record, buffs keeps whatever an earlier use left in it, so this flag decides
    // whether its values count.
    hasStats_ = data != nullptr;
    // Built like an enemy of level 0, so that the wave's and the map's health buffs apply to it.
    if (data) buffs = BuffsAndParams(data, 0);
    // Comes after buffs is filled, because TotalHealth reads it.
    CurrentHealth = TotalHealth();
    if (HutPainter* painter = spriteRenderer.Get()) {
        painter->sprite = hutSprite;
        painter->destroyed = false;
        painter->destroyedTime = 0.0f;
        painter->hitFlash = 0.0f;
        painter->visible = true;
    }
    if (engine::Entity* visual = VisualTransform.Get()) visual->SetLocalScale(1.0f);
    // A static body does not follow its entity by itself: it stands where the pool placed the hut.
    if (engine::RigidBody2D* b = body.Get()) b->Teleport(glm::vec2(GetEntity().Position()));
    // Made solid only after the body has been moved, so the hut does not block anything at its
    // former place.
    SetSolid(true);
    if (CharacterCanvas* canvas = characterCanvas.Get()) {
        canvas->visible = true;
        canvas->InitCanvas(this);
        canvas->SetHutHealth(CurrentHealth, hasStats_ ? buffs.TotalHealth : -1.0f);
    }
}

void EnemySpawnerHut::TakeDamage(float damageCount, CharacterHandler* /*attacker*/, bool /*critical*/,
                                 std::optional<WeaponType> /*weaponType*/) {
    // Hits on a fallen hut end here, so one fall is not counted as several kills.
    if (CurrentHealth <= 0.0f) return;
    // A hut neither dodges nor wears armour: every hit takes its full value.
    CurrentHealth -= damageCount;
    if (CharacterCanvas* canvas = characterCanvas.Get()) {
        // A hit of 50 on 30 health leaves -20 for the moment, while the panel is given 0.
        canvas->hutHealth = std::max(0.0f, CurrentHealth);
        canvas->ChangeHealth();
    }
    PlayIfIdle(Uxeffects, &UXmanager::Blood);
    PlayIfIdle(Uxeffects, &UXmanager::Fire);
    Punch();
    Trigger("Hit");
    if (HutPainter* painter = spriteRenderer.Get()) painter->Flash();
    if (CharacterCanvas* canvas = characterCanvas.Get()) {
        if (PerksVisualizer* labels = canvas->perkVisualizer.Get()) {
            // The label gets the full hit, even when less health than that was left.
            labels->TriggerDamage(damageCount, engine::Color::White(), false);
        }
    }
    if (CurrentHealth <= 0.0f) {
        // Cleared before DestroyHut, so listeners to the death find exactly zero and no negative
        // rest.
        CurrentHealth = 0.0f;
        DestroyHut();
    }
}

void EnemySpawnerHut::DestroyHut() {
    Trigger("Death");
    if (AudioManager* audio = AudioManager::Instance()) audio->PlaySound(SoundType::HutDestruction, 1.0f);
    if (HutPainter* painter = spriteRenderer.Get()) {
        painter->destroyed = true;
        painter->destroyedTime = 0.0f;
    }
    // The rubble stops no shot and draws no fighter's eye.
    SetSolid(false);
    // Listeners run while the hut is still in its place; the return to the pool is scheduled only
    // afterwards.
    OnDied.Raise(this);
    // The hut is one of the wave's kills.
    if (GameManager* gm = GameManager::Instance()) gm->OnZombiesDied.Raise(nullptr);
    if (CharacterCanvas* canvas = characterCanvas.Get()) canvas->visible = false;
    DelayReturn();
    if (engine::ParticleEffect* dust = DustEffect.Get()) dust->Play();
}

void EnemySpawnerHut::DelayReturn() {
    // The rubble stays in view for this long, unless init or ForceDespawn cancels the call first.
    CallLater(kReturnCall, kReturnDelaySeconds, [this] { ReturnToPool(); });
}

void EnemySpawnerHut::ForceDespawn() {
    // The hut goes back below, so a return left pending could take it away again after its next
    // placement.
    CancelCall(kReturnCall);
    punchTween.Kill();
    if (engine::Entity* visual = VisualTransform.Get()) {
        // Tweens are stopped before the scale is reset, or one still running could overwrite it.
        GetRuntime().Get<engine::Tweens>().KillTweensOf(visual);
        visual->SetLocalScale(1.0f);
    }
    if (engine::ParticleEffect* dust = DustEffect.Get()) dust->Stop(true);
    StopAndClear(Uxeffects, &UXmanager::Blood);
    StopAndClear(Uxeffects, &UXmanager::Fire);
    if (CharacterCanvas* canvas = characterCanvas.Get()) canvas->visible = false;
    // Zero health makes isAlive false, so HutView hides the bar and a late hit does nothing.
    CurrentHealth = 0.0f;
    ReturnToPool();
}

// Box and body are switched together, so the hut is either wholly in the physics world or wholly
// out of it.
void EnemySpawnerHut::SetSolid(bool solid) {
    if (engine::Collider* box = hutCollider.Get()) box->SetEnabled(solid);
    if (engine::RigidBody2D* b = body.Get()) b->SetSimulated(solid);
}

// Both ways back end here. After a fall the hut is no longer solid, but ForceDespawn can arrive
// with it still standing.
void EnemySpawnerHut::ReturnToPool() {
    // A pooled hut leaves no body in the world.
    SetSolid(false);
    if (PoolManager* pools = PoolManager::Instance()) {
        pools->ReturnSpawnerHut(this);
    } else {
        // With no pool manager to take the hut, it is at least switched off.
        GetEntity().SetActive(false);
    }
}

void EnemySpawnerHut::Trigger(std::string_view name) {
    if (engine::Animator* anim = animator.Get()) anim->SetTrigger(name);
}

void EnemySpawnerHut::Punch() {
    HitPunch(punchTween, VisualTransform.Get());
}

void HutView::OnLateUpdate() {
    const EnemySpawnerHut* h = hut.Get();
    if (!h) return;
    if (HutPainter* p = painter.Get()) {
        const engine::Entity* visual = h->VisualTransform.Get();
        // Only the vertical scale is used, and its sign is dropped so that the picture's size
        // cannot turn negative. A punch at 1.2 with a base of 1 draws the hut at 1.2.
        p->scale = baseScale * (visual ? std::abs(visual->LocalScale().y) : 1.0f);
    }
    if (HealthBarPainter* b = bar.Get()) {
        const CharacterCanvas* canvas = h->characterCanvas.Get();
        // The bar needs both the panel's consent and a living hut, so it goes as soon as health
        // reaches zero.
        const bool shown = canvas && canvas->HealthBarShown() && h->isAlive();
        b->shown = shown;
        if (shown) {
            b->fill = canvas->fillBarImage;
            b->value = std::max(0.0f, h->CurrentHealth);
            b->armour = 0.0f;
            b->boss = false;
        }
    }
}

EnemySpawnerHut* MakeSpawnerHutObject(engine::Runtime& runtime) {
    engine::Entity* e = runtime.CreateEntity("SpawnerHut");
    e->SetLayer(battle_layers::kEnemy);
    e->SetTag("Enemy");
    engine::BodyDef body;
    body.type = engine::BodyType::Static;
    body.gravityScale = 0.0f;
    body.fixedRotation = true;
    auto* rb = e->AddComponent<engine::RigidBody2D>(body);
    // The box is centred at half its height, 0.8, so it reaches from the foot line at 0 up to 1.6.
    auto* box = e->AddComponent<engine::BoxCollider2D>(kBoxSize, glm::vec2(0.0f, kBoxSize.y * 0.5f));
    auto* hut = e->AddComponent<EnemySpawnerHut>();
    // SetSolid works through these two references, so they are set before it is called.
    hut->hutCollider = box;
    hut->body = rb;
    // Idle in the pool until a wave places it.
    hut->SetSolid(false);
    hut->Uxeffects = e->AddComponent<UXmanager>();
    engine::Entity* visual = runtime.CreateEntity("Visual", e);
    hut->VisualTransform = visual;
    auto* painter = visual->AddComponent<HutPainter>();
    painter->sortingLayer = kHutLayer;
    hut->spriteRenderer = painter;
    auto* bar = e->AddComponent<HealthBarPainter>();
    bar->offset.y = kBarHeight;
    bar->sortingLayer = kBarLayer;
    bar->shown = false;
    engine::Entity* panel = runtime.CreateEntity("Canvas", e);
    panel->SetLocalPosition({0.0f, kBarHeight, 0.0f});
    auto* canvas = panel->AddComponent<CharacterCanvas>();
    // The labels are placed at 2.2, a little above the bar at 1.9.
    canvas->perkVisualizer = AddPerksVisualizer(e, 4, kBarHeight + 0.3f);
    hut->characterCanvas = canvas;
    auto* view = e->AddComponent<HutView>();
    view->hut = hut;
    view->painter = painter;
    view->bar = bar;
    // The animator and the dust effect are left unset here; the code that uses them checks for
    // them first.
    return hut;
}

}  // namespace game
