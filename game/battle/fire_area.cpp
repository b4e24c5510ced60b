/*
 * Runs a burning patch that is used again and again from a pool. OnCreate settles which collider
 * is the trigger, Init sizes it, picks its side and starts the countdown, and OnTriggerStay deals
 * damage until BurnOut ends and TakeOut hands the object back. The burning_ flag ties these
 * together: no damage is dealt before Init or after the patch goes out. MakeFireAreaObject builds
 * an object that still needs Init.
 */
#include "game/battle/fire_area.h"

#include "engine/anim/particle_effect.h"
#include "engine/core/entity.h"
#include "engine/core/runtime.h"
#include "engine/physics/collider.h"
#include "engine/physics/rigid_body_2d.h"
#include "game/art/palette.h"
#include "game/battle/battle_layers.h"
#include "game/battle/character_handler.h"
#include "game/battle/damagable.h"
#include "game/core/pool_manager.h"

#include <vector>

namespace game {

void FireArea::OnCreate() {
    // A collider that is already set wins, then the first circle on the entity; one is added only
    // if both are missing.
    if (!areaCollider) {
        std::vector<engine::Collider*> colliders;
        GetEntity().GetComponents(colliders);
        for (engine::Collider* c : colliders) {
            if (c->Shape() == engine::ShapeType::Circle) {
                areaCollider = c;
                break;
            }
        }
    }
    if (!areaCollider) areaCollider = GetEntity().AddComponent<engine::CircleCollider2D>();
    areaCollider->SetTrigger(true);
}

// Has to be called for each use, because it alone sets burning_ and starts the countdown.
void FireArea::Init(float radius, float dps, float seconds, CharacterHandler* areaOwner) {
    if (engine::Collider* c = areaCollider.Get())
        c->Reshape(engine::ColliderDef::Circle(radius, c->Offset()));
    // Keeps the visible flames as wide as the area that hurts.
    if (auto* flames = GetEntity().GetComponent<engine::ParticleEffect>()) flames->emitRadius = radius;
    damagePerSecond = dps;
    duration = seconds;
    owner = areaOwner;
    // The patch burns the thrower's opponents: it sits on the thrower's side's shot layer.
    const bool enemyFire = areaOwner && !areaOwner->isPlayerTeam();
    // A patch without an owner counts as the player's fire.
    GetEntity().SetLayer(enemyFire ? battle_layers::kEnemyProjectile : battle_layers::kPlayerProjectile);
    // A countdown left from an earlier Init would otherwise put the new fire out too soon.
    StopAllRoutines();
    burning_ = true;
    StartRoutine(BurnOut(seconds));
}

void FireArea::OnTriggerStay(engine::Collider& other, float dt) {
    // Contacts may still be reported once the patch is out, and they must not hurt.
    if (!burning_) return;
    IDamagable* d = DamagableOn(other.GetEntity());
    // The thrower never stands in its own fire.
    if (!d || d == static_cast<IDamagable*>(owner.Get())) return;
    // Scaling by the step makes the total independent of the step length: 10 per second over a
    // 0.02 s step is 0.2, and 50 such steps make 10.
    d->TakeDamage(damagePerSecond * dt, owner.Get(), false, std::nullopt);
}

// Covers a patch switched off by something other than its own countdown; it stays harmless until
// the next Init.
void FireArea::OnDisable() {
    burning_ = false;
}

engine::Routine FireArea::BurnOut(float seconds) {
    co_await engine::Wait(seconds);
    TakeOut();
}

// Without a pool the object is only deactivated, not destroyed.
void FireArea::TakeOut() {
    burning_ = false;
    PoolManager* pools = PoolManager::Instance();
    if (pools && pools->FireEffectPool) {
        pools->FireEffectPool->Return(&GetEntity());
    } else {
        GetEntity().SetActive(false);
    }
}

engine::Entity* MakeFireAreaObject(engine::Runtime& runtime) {
    namespace P = art::Palette;
    engine::Entity* root = runtime.CreateEntity("FireEffect");
    root->SetLayer(battle_layers::kPlayerProjectile);
    engine::BodyDef body;
    body.type = engine::BodyType::Kinematic;
    body.gravityScale = 0.0f;
    body.fixedRotation = true;
    root->AddComponent<engine::RigidBody2D>(body);
    root->AddComponent<engine::Collider>(engine::ColliderDef::Circle(1.0f).Trigger());
    auto* flames = root->AddComponent<engine::ParticleEffect>();
    // Leaves headroom: 30 particles a second living at most 0.7 s come to about 21 at once.
    flames->maxParticles = 48;
    flames->playOnEnable = true;
    flames->rate = 30.0f;
    flames->emitRadius = 1.0f;
    flames->lifetimeMin = 0.3f;
    flames->lifetimeMax = 0.7f;
    flames->speedMin = 0.4f;
    flames->speedMax = 1.2f;
    flames->direction = 90.0f;
    flames->spread = 40.0f;
    flames->startSize = 0.3f;
    flames->startColor = P::Tangerine;
    flames->endColor = P::Ember.WithAlpha(0.0f);
    flames->softDisc = true;
    // Comes after the circle collider, so that OnCreate finds that circle and does not add a
    // second one.
    root->AddComponent<FireArea>();
    return root;
}

}  // namespace game
