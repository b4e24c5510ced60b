// CharacterHandler: a fighter of the battle (the player's or an enemy): its live stats, its four-state
// machine, its sight list, its damage intake with armour, its status effects, knockback, death and
// revive. UnifiedCharacterHandler adds the look per fighter type and level; CharacterHandlerPool hands
// out and takes back enemies.
#pragma once

#include "engine/core/component.h"
#include "engine/core/entity.h"
#include "engine/core/event.h"
#include "engine/core/ref.h"
#include "engine/tween/tween.h"
#include "game/battle/catalogue_fighters.h"
#include "game/battle/character_types.h"
#include "game/battle/damagable.h"
#include "game/core/poolable.h"

#include <glm/vec2.hpp>

#include <array>
#include <functional>
#include <memory>
#include <optional>
#include <string_view>
#include <vector>

namespace engine {
class Animator;
class Collider;
class Runtime;
class RigidBody2D;
}  // namespace engine

namespace game {

class GunsHandler;
class CharacterCanvas;
class DetectionSensor;
class UXmanager;
class SkinManager;
class PerksVisualizer;

class CharacterHandler : public engine::Component, public IDamagable {
public:
    PoolHandle<CharacterHandler> poolableRef;  // empty for the player
    const ItemData* characterData = nullptr;
    CharacterType characterType = CharacterType::Melee;
    CharacterTeam characterTeam = CharacterTeam::EnemyTeam;
    bool doubleDamageOnHealth50 = false;
    bool healthSteal = false;
    std::uint32_t OpponentLayerMask = 0;
    engine::Ref<UXmanager> Uxeffects;
    engine::Ref<engine::Animator> animator;
    engine::Ref<engine::Collider> characterCollider;
    engine::Ref<DetectionSensor> detectionSensor;
    engine::Ref<CharacterCanvas> characterCanvas;
    engine::Ref<GunsHandler> gunHandler;
    engine::Ref<engine::RigidBody2D> rb;
    CombatType combatType = CombatType::Melee;
    WeaponType shootableType = WeaponType::Melee;
    float scaleFactor = 1.0f;
    bool detectionInactiveAtStart = false;
    glm::vec2 constantMovementDirection{-1.0f, 0.0f};
    BuffsAndParams buffsAndParams;
    bool IsCharacterAlive = false;
    CharacterState currentState = CharacterState::Idle;
    float attackTimer = 0.0f;
    DamagableRef currentTarget;
    engine::Event<IDamagable*> OnDied;
    engine::Ref<engine::Entity> iceSprite;
    engine::Ref<engine::Entity> VisualTransform;
    bool isFrozen = false;
    bool isPoisoned = false;
    bool isBurning = false;
    bool isKnockedBack = false;
    engine::Tween knockbackTween;
    engine::Tween punchTween;
    glm::vec2 lastPosition{0.0f};
    std::optional<WeaponType> lastHitWeapon;
    std::vector<DamagableRef> opponentsInSight;  // huts last; a destroyed one reads as empty
    std::array<int, 9> coinsFactor{1, 2, 3, 5, 5, 5, 5, 5, 5};

    // --- IDamagable
    engine::Entity& Transform() override { return GetEntity(); }
    engine::Event<IDamagable*>& DiedEvent() override { return OnDied; }
    bool isAlive() const override { return currentState != CharacterState::Dead; }
    void TakeDamage(float damageValue, CharacterHandler* attacker, bool critical,
                    std::optional<WeaponType> weaponType) override;

    // --- pool hooks
    virtual void InitPoolObj(PoolHandle<CharacterHandler> pool);
    virtual void OnPooled();

    // --- lifecycle
    void OnCreate() override;
    void OnStart() override;
    void OnUpdate() override;

    virtual void RefreshStats();
    virtual void InitCharacter(int level);
    virtual void CheckTransitions();
    virtual void ExecuteState();
    virtual void HandleIdleState();
    virtual void HandleMoveState();
    virtual void HandleAttackState();
    virtual void HandleDeathState();
    virtual void AttackTarget();
    virtual std::string_view GetTriggerNameForShootableType() const;
    virtual void FlipCharacter();
    virtual void OpponentEnteredInSight(IDamagable* opponent);
    virtual void OpponentRemovedFromSight(IDamagable* opponent);
    virtual void CharacterDied();
    virtual void Heal(float amt);
    virtual void UpgradeCharacter(CharacterHandler* mergingChar);
    virtual void InstantDisableCharacter();
    virtual void RecoverPlayerHealth();
    virtual void IncreaseDamage(float percent);
    virtual void IncreaseFireRate(float percent);
    virtual void ApplyKnockback(glm::vec2 direction, float amount);

    bool isPlayerTeam() const { return characterTeam == CharacterTeam::PlayerTeam; }
    bool IsShooter() const { return combatType == CombatType::Shooter; }
    float AttackDamage() const { return buffsAndParams.AttacksDamage; }
    IDamagable* CurrentTarget() const { return currentTarget.Get(); }
    void SetCurrentTarget(IDamagable* target) { currentTarget = target; }
    IDamagable* closestEnemy() const;

    void FreezeForSeconds(float secs);
    void PoisonForSeconds(float secs, float damagePerSecond);
    void BurnForSeconds(float secs, float damagePerSecond);
    void AddArmor(int amount);
    void DrainHealth(float amount);
    virtual void Revive();
    void HealAndReset();
    void AddMaxHealth(float amount);
    void HealAmount(float amount) { Heal(amount); }
    void AddAttackDamage(float amount);
    void MultiplySpeedPercent(float percent);
    bool isSameType(const CharacterHandler& other) const;
    void DespawnSilently();

    // Kills the fighter at once, as a death from damage would (scripted deaths and tests).
    void Die() { CharacterDied(); }

    // Melee contact: a melee fighter's body touching an opponent's makes it the target.
    void OnCollisionEnter(engine::Collider& other) override;

    // Coins an enemy of `type` pays on this battle's map and wave.
    float KillCoins(CharacterType type) const;
    // The type's coin multiplier; neutral (1) for a type the table does not cover.
    int CoinsFactor(CharacterType type) const;

    // Seconds from an attack's start to the release of a shooter's shot.
    static constexpr float kShotReleaseSeconds = 0.2f;
    // Seconds a dead pooled enemy stays on the field before it goes back to its pool.
    static constexpr float kPooledReturnSeconds = 5.0f;

protected:
    // Sets an animation trigger, only when the animator has a trigger of that exact name.
    void SetAnimTrigger(std::string_view name);
    void ResetAnimator();
    void HoldPosition();
    void EnableBody();
    void DisableBody();
    // Tweens, status flags, the ice and the status particles back to rest.
    void ResetEffects();
    void ClearSight();
    void Punch();
    void HitEffects(bool critical);
    PerksVisualizer* Labels() const;
    void EnemyPayout();
    glm::vec2 Position2D() const;

private:
    engine::Routine FreezeRoutine(float secs);
    engine::Routine DamageOverTime(float secs, float damagePerSecond, bool poison);
    void PruneSight();
};

class UnifiedCharacterHandler : public CharacterHandler {
public:
    engine::Ref<SkinManager> SkinsManager;
    SkinData skin;  // the look shown now (painters read it)

    void RefreshStats() override {}
    void InitCharacter(int level) override;
    void UpgradeCharacter(CharacterHandler* mergingChar) override;
    // Prepares a pooled enemy as a fighter of `type`; false (and logged) without a skin for it.
    bool InitializeState(CharacterType type);
    void InitializeSkin(const SkinData& look);

    // The enemy record of `type` in the loaded fighter catalogue; none without one.
    static const ItemData* EnemyRecord(CharacterType type);
};

// Adds a fighter's parts to the object `handler` sits on and wires them: a body (an enemy's dynamic,
// the player's kinematic; no gravity, no turning) with its collider on the team's body layer and tag, a sight
// sensor on the team's sight layer, a gun, a panel, the pose animator, the particle set, the visual part and
// the ice sprite.
void AddFighterParts(CharacterHandler& handler, CharacterTeam team);
// A complete bare enemy object, inactive parts included; the pool's default template.
UnifiedCharacterHandler* MakeBareEnemy(engine::Runtime& runtime);

class MeleeHandler : public UnifiedCharacterHandler {};

// Hands out and takes back enemies.
class CharacterHandlerPool : public engine::Component {
public:
    // Makes one enemy object (body, sensor, canvas, gun, look); the battle screen supplies a drawn one.
    std::function<UnifiedCharacterHandler*()> UnifiedCH;
    std::unique_ptr<Poolable<CharacterHandler>> enemyPool;
    bool poolInitialized = false;

    void InitPool();
    // None when the type cannot be prepared (the enemy goes straight back).
    UnifiedCharacterHandler* GetOrInstantiateEnemy(CharacterType enemyTypeId);
    void ReturnEnemy(CharacterHandler* enemy);
};

}  // namespace game
