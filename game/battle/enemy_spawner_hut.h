// EnemySpawnerHut: a destructible building a wave may place; its enemies appear at it while it stands,
// and its fall counts as one kill of the wave.
#pragma once

#include "engine/core/component.h"
#include "engine/core/event.h"
#include "engine/core/ref.h"
#include "engine/tween/tween.h"
#include "game/battle/catalogue.h"
#include "game/battle/catalogue_fighters.h"
#include "game/battle/damagable.h"

namespace engine {
class Animator;
class Collider;
class ParticleEffect;
class RigidBody2D;
}  // namespace engine

namespace game {

class CharacterCanvas;
class HealthBarPainter;
class HutPainter;
class UXmanager;

class EnemySpawnerHut : public engine::Component, public IDamagable {
public:
    static constexpr float kReturnDelaySeconds = 1.5f;
    // Without a stat record a hut takes this much damage.
    static constexpr float kDefaultHealth = 100.0f;

    engine::Ref<HutPainter> spriteRenderer;
    const ItemData* itemData = nullptr;
    BuffsAndParams buffs;
    engine::Ref<CharacterCanvas> characterCanvas;
    engine::Ref<UXmanager> Uxeffects;
    engine::Ref<engine::Entity> VisualTransform;
    engine::Ref<engine::Animator> animator;  // optional; the painter shows hits and the fall by itself
    engine::Tween punchTween;
    float CurrentHealth = 0.0f;
    engine::Event<IDamagable*> OnDied;
    engine::Ref<engine::ParticleEffect> DustEffect;
    engine::Ref<engine::Collider> hutCollider;
    engine::Ref<engine::RigidBody2D> body;

    void OnCreate() override;
    // Readies a hut taken from the pool: `data` may be none (then it stands for kDefaultHealth).
    void init(const ItemData* data, const SpriteName& hutSprite);
    void DestroyHut();
    // Back to the pool at once, whatever it was doing (a revive clears the field).
    void ForceDespawn();
    void DelayReturn();

    engine::Entity& Transform() override { return GetEntity(); }
    engine::Event<IDamagable*>& DiedEvent() override { return OnDied; }
    bool isAlive() const override { return CurrentHealth > 0.0f; }
    void TakeDamage(float damageCount, CharacterHandler* attacker, bool critical,
                    std::optional<WeaponType> weaponType) override;
    bool IsSpawnerHut() const override { return true; }

    // Its body and box in the world (a placed, standing hut) or out of it.
    void SetSolid(bool solid);
    // The stats' total, or kDefaultHealth without a record.
    float TotalHealth() const;

private:
    void Trigger(std::string_view name);
    void Punch();
    void ReturnToPool();

    bool hasStats_ = false;
};

// HutView: hands the hut's painter its punch scale and the bar painter the canvas's health each frame.
class HutView : public engine::Component {
public:
    engine::Ref<EnemySpawnerHut> hut;
    engine::Ref<HutPainter> painter;
    engine::Ref<HealthBarPainter> bar;
    float baseScale = 1.0f;

    void OnLateUpdate() override;
};

// A complete hut as the hut pool hands it out: a static body with a box on the enemies' layer (so the
// player's sight and shots meet it), its picture, its panel and health bar, its effects.
EnemySpawnerHut* MakeSpawnerHutObject(engine::Runtime& runtime);

}  // namespace game
