// GunsHandler: a fighter's gun. The player's gun fires once per weapon token that reaches the fighter:
// it picks a target by the weapon's rule, composes the shot's damage and launches a projectile; enemy
// shooters fire their plain attack through it at their current target.
#pragma once

#include "engine/core/component.h"
#include "engine/core/entity.h"
#include "engine/core/ref.h"
#include "game/battle/catalogue.h"
#include "game/battle/damagable.h"

#include <glm/vec3.hpp>

#include <optional>
#include <unordered_map>
#include <vector>

namespace engine {
class Animator;
}

namespace game {

class CharacterHandler;
class Gear;

class GunsHandler : public engine::Component {
public:
    engine::Ref<engine::Entity> bulletSpawnPos;  // without one, shots start at the gun
    engine::Ref<CharacterHandler> characterHandler;
    engine::Ref<engine::Animator> anim;  // takes "Throw" on every shot
    engine::Ref<engine::Entity> handRotatable;
    int bulletTargetIndex = 0;
    float damage = 0.0f;  // the last shot's

    void FireDynamic(Gear* gear, int batchCount) { PlayerFire(gear, batchCount); }
    void PlayerFire(Gear* card, int batchCount);
    IDamagable* SelectTarget(const Gear* card);
    static float GetHealth(IDamagable* target);
    void FireEnemy();
    void FireBulletAtSingleTarget(IDamagable* target, glm::vec3 spawnPos, float finalDamage, bool isCritical,
                                  const SpriteName* weaponSprite, WeaponType weaponType, float extraStat,
                                  float knockback, BulletEffectType effectType, bool rotateBullet);
    virtual bool IsCriticalHitBullet();
    float GetCriticalDamage() const;
    static glm::vec3 PredictiveDirection(IDamagable* target, glm::vec3 spawnPos, float speed);
    void Fire(Gear* gear);
    IDamagable* SelectPredictiveTarget(const Gear* card,
                                       const std::unordered_map<IDamagable*, float>& predicted);

    // Where shots start: bulletSpawnPos when set, else the gun itself.
    glm::vec3 SpawnPosition() const;

    // A player shot's damage: the gear's damage D raised twice by the fighter's attack A as a
    // percentage, by the attack skill S and times the batch n, in single precision.
    static float PlayerShotDamage(float gearDamage, float attack, float attackSkill, int batchCount);
    // A gear that still stands on the board as itself: active and held by the cell it is attached to.
    // A sold gear (back in its pool) or one merged away is not, and its tokens fire nothing.
    static bool IsGearOnBoard(const Gear* gear);

private:
    // Opponents in sight that are not huts, or the huts when only huts are in sight (into candidates_).
    void CollectCandidates(const CharacterHandler& fighter);
    void PointHandAt(IDamagable* target);
    static const WeaponData* WeaponOf(const Gear* gear);
    static float AttackSkill();

    std::vector<IDamagable*> candidates_;  // reused every shot: no allocation per shot
};

}  // namespace game
