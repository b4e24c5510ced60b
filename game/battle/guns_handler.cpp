/*
 * Turns a fighter's attack into projectiles: it picks a target, works out damage, takes a bullet
 * from the pool and launches it. PlayerFire sends one projectile for a whole batch, Fire sends a
 * volley of separate ones, and FireEnemy makes the plain attack of a shooter from either side; all
 * three end in FireBulletAtSingleTarget. The two card paths choose targets from the opponents in
 * sight through the shared candidates_ buffer, while bulletTargetIndex carries the turn from one
 * selection to the next. The damage field holds the value of the latest shot.
 */
#include "game/battle/guns_handler.h"

#include "engine/anim/animator.h"
#include "engine/core/runtime.h"
#include "engine/host/profile_store.h"
#include "engine/physics/rigid_body_2d.h"
#include "game/battle/battle_layers.h"
#include "game/battle/bullets.h"
#include "game/battle/character_handler.h"
#include "game/battle/fighter_animator.h"
#include "game/board/gear.h"
#include "game/board/gear_holder.h"
#include "game/core/game_manager.h"
#include "game/core/pool_manager.h"
#include "game/core/profile_keys.h"
#include "game/economy/parameters_manager.h"
#include "game/shell/audio_manager.h"

#include <glm/geometric.hpp>

#include <algorithm>
#include <cmath>
#include <numbers>

namespace game {

namespace {

constexpr float kShortest = 0.00001f;
constexpr float kBoomerangLifetime = 6.0f;
constexpr float kShotLifetime = 2.0f;
constexpr std::size_t kCandidateReserve = 16;

// A vector too short to have a clear direction becomes zero, which avoids dividing by a length
// near 0.
glm::vec3 UnitOrZero(glm::vec3 v) {
    const float length = glm::length(v);
    return length < kShortest ? glm::vec3(0.0f) : v / length;
}

// Counted from the positive x axis: (0, 1) gives 90, (-1, 0) gives 180, and a zero vector gives 0.
float Degrees(glm::vec2 v) {
    return std::atan2(v.y, v.x) * 180.0f / std::numbers::pi_v<float>;
}

// The low-health powerup doubles the player's shots while the fighter is down to half its health.
bool LowHealthDoubles(const CharacterHandler& fighter) {
    const BuffsAndParams& s = fighter.buffsAndParams;
    // Exactly half counts: 50 of 100 health doubles the shot.
    return fighter.doubleDamageOnHealth50 && s.Health <= 0.5f * s.TotalHealth;
}

// The velocity of the body behind a target: its own, or its fighter's.
glm::vec2 TargetVelocity(IDamagable* target) {
    // A body on the target's own entity comes first, then the one its fighter refers to. With
    // neither, the velocity is zero and the shot goes to where the target stands now.
    if (const auto* body = target->Transform().GetComponent<engine::RigidBody2D>()) return body->Velocity();
    if (const auto* fighter = dynamic_cast<CharacterHandler*>(target)) {
        if (const engine::RigidBody2D* body = fighter->rb.Get()) return body->Velocity();
    }
    return glm::vec2(0.0f);
}

// The weapon's bullet picture for a gear level, as WeaponData::BulletSprite picks it, without copying
// the name on every shot.
const SpriteName* BulletSpriteOf(const WeaponData& weapon, int level) {
    // The result points into the weapon record, so it must not outlive that record or a change to
    // its list. With three pictures, level 5 gives min(4, 2) = 2, the last one. No pictures gives
    // null, and the bullet keeps its own.
    const std::vector<SpriteName>& sprites = weapon.BulletSprites;
    if (sprites.empty()) return nullptr;
    const int last = static_cast<int>(sprites.size()) - 1;
    const int index = level <= 1 ? 0 : std::min(level - 1, last);
    return &sprites[static_cast<std::size_t>(index)];
}

// Entries can refer to opponents that are gone, so a list that is not empty proves nothing; one
// live reference is needed.
bool HasOpponentInSight(const CharacterHandler& fighter) {
    for (const DamagableRef& r : fighter.opponentsInSight) {
        if (r) return true;
    }
    return false;
}

}  // namespace

// ------------------------------------------------------------------------------------------ damage

float GunsHandler::PlayerShotDamage(float gearDamage, float attack, float attackSkill, int batchCount) {
    // The attack percentage is applied twice, then the skill percentage and the batch. Gear damage
    // 100, attack 10, skill 20 and a batch of 2 give 110, then 121, then 145.2, then 290.4.
    float b = gearDamage + attack * gearDamage / 100.0f;
    b = (b + attack * b / 100.0f) * (attackSkill / 100.0f + 1.0f) * static_cast<float>(batchCount);
    return b;
}

// Gear and holder must point at each other; a holder that has since taken another gear does not
// count.
bool GunsHandler::IsGearOnBoard(const Gear* gear) {
    if (!gear || !gear->GetEntity().ActiveInHierarchy()) return false;
    const GearHolder* holder = gear->attachedHolder.Get();
    return holder && holder->attachedGear.Get() == gear;
}

// Looks the record up through a temporary GearData that carries only the type and the weapon type.
// Null for a missing gear or one that is not a weapon.
const WeaponData* GunsHandler::WeaponOf(const Gear* gear) {
    if (!gear || gear->gearType != GearType::Weapon) return nullptr;
    GearData probe;
    probe.type = GearType::Weapon;
    probe.WeaponType = gear->weaponType;
    return probe.WeaponData();
}

// A percentage read from the saved profile at each call, 0 when nothing is stored.
float GunsHandler::AttackSkill() {
    return static_cast<float>(engine::Prefs().GetInt(keys::SkillAttack, 0));
}

// Each call rolls anew, so callers ask once per shot and pass the answer on. Enemies use the
// chance in their character data, the player's side uses the powerups. Without a fighter or the
// manager that does the rolling, the shot is not critical.
bool GunsHandler::IsCriticalHitBullet() {
    const CharacterHandler* fighter = characterHandler.Get();
    if (!fighter) return false;
    if (!fighter->isPlayerTeam()) {
        GameManager* gm = GameManager::Instance();
        const float chance =
            fighter->characterData ? fighter->characterData->buffsAndParams.CriticalAttackChance : 0.0f;
        return gm && gm->GetRandomBoolForPercent(chance);
    }
    ParametersManager* params = ParametersManager::Instance();
    return params && params->ShuffleChanceBasedPowerup(UpgradeType::CritChance) > 0;
}

// Enemies take the value from their character data, the player's side from the fighter's current
// buffs. The card shots here do not use it: they double their own damage.
float GunsHandler::GetCriticalDamage() const {
    const CharacterHandler* fighter = characterHandler.Get();
    if (!fighter) return 0.0f;
    if (!fighter->isPlayerTeam()) {
        return fighter->characterData ? fighter->characterData->buffsAndParams.CriticalDamage : 0.0f;
    }
    return fighter->buffsAndParams.CriticalDamage;
}

// ------------------------------------------------------------------------------------------ the player's
// shots

void GunsHandler::PlayerFire(Gear* card, int batchCount) {
    // The batch goes into the damage of a single projectile, whereas Fire launches each shot by
    // itself.
    CharacterHandler* fighter = characterHandler.Get();
    if (!fighter || !IsGearOnBoard(card)) return;
    const WeaponData* weapon = WeaponOf(card);
    if (!weapon || !HasOpponentInSight(*fighter)) return;
    // The target is settled before the critical roll, so no roll is spent when there is nobody to
    // shoot at.
    IDamagable* target = SelectTarget(card);
    if (!target) return;
    const bool critical = IsCriticalHitBullet();
    float b = PlayerShotDamage(static_cast<float>(card->Damage()), fighter->AttackDamage(), AttackSkill(),
                               batchCount);
    if (LowHealthDoubles(*fighter)) b *= 2.0f;
    // Doublings stack: a critical shot at low health deals four times the base damage.
    damage = critical ? 2.0f * b : b;
    FireBulletAtSingleTarget(target, SpawnPosition(), damage, critical,
                             BulletSpriteOf(*weapon, card->gearLevel), card->weaponType, weapon->ExtraStat,
                             weapon->Knockback, weapon->bulletEffectType, weapon->rotateBullet);
    PointHandAt(target);
    if (weapon->targetType == TargetType::CloseRange && HasOpponentInSight(*fighter)) bulletTargetIndex = 0;
}

// Spawner huts are listed only when nothing else is in sight: a fighter and two huts give just the
// fighter, two huts alone give both. The buffer is reused to spare an allocation per shot, so its
// contents hold only until the next call.
void GunsHandler::CollectCandidates(const CharacterHandler& fighter) {
    if (candidates_.capacity() < kCandidateReserve) candidates_.reserve(kCandidateReserve);
    candidates_.clear();
    for (const DamagableRef& r : fighter.opponentsInSight) {
        if (IDamagable* o = r.Get(); o && !o->IsSpawnerHut()) candidates_.push_back(o);
    }
    if (!candidates_.empty()) return;
    for (const DamagableRef& r : fighter.opponentsInSight) {
        if (IDamagable* o = r.Get()) candidates_.push_back(o);
    }
}

IDamagable* GunsHandler::SelectTarget(const Gear* card) {
    CharacterHandler* fighter = characterHandler.Get();
    const WeaponData* weapon = WeaponOf(card);
    if (!fighter || !weapon || !HasOpponentInSight(*fighter)) return nullptr;
    CollectCandidates(*fighter);
    if (candidates_.empty()) return nullptr;
    const int count = static_cast<int>(candidates_.size());
    switch (weapon->targetType) {
        case TargetType::CloseRange:
            // Taken from the fighter's own search and not from candidates_, so the hut filter
            // above does not shape this choice.
            return fighter->closestEnemy();
        case TargetType::Random:
            return candidates_[static_cast<std::size_t>(GetRuntime().Rng("combat").Range(0, count))];
        case TargetType::MostHP: {
            IDamagable* best = candidates_.front();
            float most = GetHealth(best);
            for (IDamagable* c : candidates_) {
                // The strict comparison keeps the first of several equally healthy targets.
                const float health = GetHealth(c);
                if (health > most) {
                    most = health;
                    best = c;
                }
            }
            return best;
        }
    }
    // Rules beyond these take the candidates in turn; the index moves on elsewhere.
    if (bulletTargetIndex < 0 || bulletTargetIndex >= count) bulletTargetIndex = 0;
    // Read without moving the index, which SelectPredictiveTarget advances.
    return candidates_[static_cast<std::size_t>(bulletTargetIndex)];
}

// Anything that is not a CharacterHandler counts as 0. Such a target wins MostHP in SelectTarget
// only when no candidate has health above 0, and in a volley it never qualifies.
float GunsHandler::GetHealth(IDamagable* target) {
    const auto* fighter = dynamic_cast<CharacterHandler*>(target);
    return fighter ? fighter->buffsAndParams.Health : 0.0f;
}

// ------------------------------------------------------------------------------------------ plain attack

void GunsHandler::FireEnemy() {
    // Takes the fighter's current target as it is, with no choice among the opponents in sight.
    CharacterHandler* fighter = characterHandler.Get();
    if (!fighter || !fighter->IsShooter()) return;
    IDamagable* target = fighter->CurrentTarget();
    if (!target) return;
    const bool critical = IsCriticalHitBullet();
    float dmg = fighter->AttackDamage();
    // The critical value replaces the attack and is not added to it: attack 20 with critical
    // damage 50 deals 50. For an enemy only the critical flag is passed on here, and the damage
    // stays the plain attack.
    if (critical && fighter->isPlayerTeam()) {
        // The powerups may leave the critical damage at 0: a critical shot then still deals the attack.
        const float criticalDamage = fighter->buffsAndParams.CriticalDamage;
        if (criticalDamage > 0.0f) dmg = criticalDamage;
    }
    damage = dmg;
    // The null picture leaves the bullet with its own; a plain attack has no extra stat, knockback
    // or effect.
    FireBulletAtSingleTarget(target, SpawnPosition(), dmg, critical, nullptr, fighter->shootableType, 0.0f,
                             0.0f, BulletEffectType::None, false);
}

// ------------------------------------------------------------------------------------------ one projectile

void GunsHandler::FireBulletAtSingleTarget(IDamagable* target, glm::vec3 spawnPos, float finalDamage,
                                           bool isCritical, const SpriteName* weaponSprite,
                                           WeaponType weaponType, float extraStat, float knockback,
                                           BulletEffectType effectType, bool rotateBullet) {
    // The one way out for every shot. Without a pool manager, a target or a free bullet it returns
    // silently, and no animation or sound plays.
    PoolManager* pools = PoolManager::Instance();
    if (!pools || !target) return;
    BulletBaseClass* bullet = pools->GetWeaponBullet(weaponType, spawnPos, 0.0f, nullptr, true);
    if (!bullet) return;
    if (weaponSprite && !weaponSprite->empty()) bullet->Sprite = *weaponSprite;
    CharacterHandler* fighter = characterHandler.Get();
    // A shot without a fighter counts as the enemy's. The layer set below follows from this flag,
    // so the flag must come first.
    bullet->isPlayerBullet = fighter && fighter->isPlayerTeam();
    engine::Entity& shot = bullet->GetEntity();
    shot.SetLayer(bullet->isPlayerBullet ? battle_layers::kPlayerProjectile
                                         : battle_layers::kEnemyProjectile);
    // The lead depends on the bullet's own speed, so the aim can be worked out only after the pool
    // has supplied the bullet.
    const glm::vec3 aim = PredictiveDirection(target, spawnPos, bullet->bulletSpeed);
    shot.SetRotation(Degrees(glm::vec2(aim)));
    shot.SetActive(true);
    // A boomerang also has to come back, so it may live 6 s where other shots get 2 s.
    const float lifetime = effectType == BulletEffectType::Boomerang ? kBoomerangLifetime : kShotLifetime;
    bullet->InitThis(target, this, fighter, finalDamage, lifetime, isCritical, weaponType, extraStat,
                     knockback, effectType, rotateBullet);
    if (engine::Animator* a = anim.Get()) {
        const engine::AnimatorController* controller = a->Controller();
        // The parameter is looked up by name and its kind is checked before it is set, so fighters
        // whose animator has no such trigger simply fire without the throw.
        const int param = controller ? controller->FindParam(fighter_anim::kThrow) : -1;
        if (param >= 0 &&
            controller->Params()[static_cast<std::size_t>(param)].kind == engine::AnimParamKind::Trigger) {
            a->SetTrigger(fighter_anim::kThrow);
        }
    }
    if (AudioManager* audio = AudioManager::Instance()) audio->PlaySound(SoundType::BowSound, 1.0f);
}

// Leads a moving target by the time a bullet needs to reach its present place; the longer or
// shorter way to the new place is not worked in. A target 10 units to the right moving at (0, 1),
// with bullet speed 5, gives 2 s and an aim at (10, 2). The result has length 1, or is zero when
// there is no target or no distance.
glm::vec3 GunsHandler::PredictiveDirection(IDamagable* target, glm::vec3 spawnPos, float speed) {
    if (!target) return glm::vec3(0.0f);
    const glm::vec3 p = target->Transform().Position();
    glm::vec3 aim = p;
    // A speed of 0 would divide by zero, so such a bullet is aimed at the target's present place.
    if (speed > 0.0f) {
        const float t = glm::length(glm::vec2(p) - glm::vec2(spawnPos)) / speed;
        const glm::vec2 v = TargetVelocity(target);
        aim = glm::vec3(glm::vec2(p) + v * t, p.z);
    }
    return UnitOrZero(aim - spawnPos);
}

// Falls back to the fighter's own position when no spawn point is set.
glm::vec3 GunsHandler::SpawnPosition() const {
    if (const engine::Entity* spawn = bulletSpawnPos.Get()) return spawn->Position();
    return GetEntity().Position();
}

// Points at where the target is now, without the lead the bullet gets, so hand and shot may differ
// a little. A target right on the hand turns it to 0 degrees.
void GunsHandler::PointHandAt(IDamagable* target) {
    engine::Entity* hand = handRotatable.Get();
    if (!hand || !target) return;
    const glm::vec3 to = UnitOrZero(target->Transform().Position() - hand->Position());
    hand->SetRotation(glm::length(to) > 0.0f ? Degrees(glm::vec2(to)) : 0.0f);
}

// ------------------------------------------------------------------------------------------ volley

void GunsHandler::Fire(Gear* gear) {
    // Keeps a forecast of each opponent's health so that the volley does not waste shots on one
    // that earlier shots should already have killed. With MostHP, opponents at 50 and 30, and 40
    // damage a shot, the first shot leaves 10 forecast, the second goes to the one at 30, and the
    // third returns to the one at 10.
    CharacterHandler* fighter = characterHandler.Get();
    if (!fighter || !IsGearOnBoard(gear)) return;
    const WeaponData* weapon = WeaponOf(gear);
    if (!weapon || !HasOpponentInSight(*fighter)) return;
    std::unordered_map<IDamagable*, float> predicted;
    for (const DamagableRef& r : fighter->opponentsInSight) {
        if (IDamagable* o = r.Get()) predicted[o] = GetHealth(o);
    }
    // The batch count is 1 because gear->Amount is spent as separate projectiles in the loop
    // below.
    float b = PlayerShotDamage(static_cast<float>(gear->Damage()), fighter->AttackDamage(), AttackSkill(), 1);
    if (LowHealthDoubles(*fighter)) b *= 2.0f;
    const float criticalDamage = 2.0f * b;
    const SpriteName* sprite = BulletSpriteOf(*weapon, gear->gearLevel);
    for (int shot = 0; shot < gear->Amount; ++shot) {
        IDamagable* t = SelectPredictiveTarget(gear, predicted);
        // When no target qualifies, the remaining shots of the volley are not fired.
        if (!t || !t->isAlive()) break;
        // Rolled for each shot, so one volley can mix plain and critical hits.
        const bool critical = IsCriticalHitBullet();
        damage = critical ? criticalDamage : b;
        FireBulletAtSingleTarget(t, SpawnPosition(), damage, critical, sprite, gear->weaponType,
                                 weapon->ExtraStat, weapon->Knockback, weapon->bulletEffectType,
                                 weapon->rotateBullet);
        // Booked at launch, since the next shot is aimed without waiting for this one to land.
        predicted[t] -= damage;
        PointHandAt(t);
    }
    if (weapon->targetType == TargetType::CloseRange && HasOpponentInSight(*fighter)) bulletTargetIndex = 0;
}

// Follows the same targeting rules as SelectTarget, but judges opponents by the forecast. Null
// tells Fire to end the volley.
IDamagable* GunsHandler::SelectPredictiveTarget(const Gear* card,
                                                const std::unordered_map<IDamagable*, float>& predicted) {
    CharacterHandler* fighter = characterHandler.Get();
    const WeaponData* weapon = WeaponOf(card);
    if (!fighter || !weapon || !HasOpponentInSight(*fighter)) return nullptr;
    CollectCandidates(*fighter);
    if (candidates_.empty()) return nullptr;
    // Rejects null, opponents absent from the forecast, and those forecast at 0 or less.
    auto qualifies = [&](IDamagable* o) {
        auto it = o ? predicted.find(o) : predicted.end();
        return it != predicted.end() && it->second > 0.0f;
    };
    const int count = static_cast<int>(candidates_.size());
    switch (weapon->targetType) {
        case TargetType::CloseRange: {
            // There is no second choice: once the closest opponent is forecast dead, the volley
            // ends even if others are in sight.
            IDamagable* closest = fighter->closestEnemy();
            return qualifies(closest) ? closest : nullptr;
        }
        case TargetType::Random: {
            auto& rng = GetRuntime().Rng("combat");
            // Draws may repeat a candidate, and the limit of one draw per candidate keeps the
            // search from running on when few or none qualify.
            for (int draw = 0; draw < count; ++draw) {
                IDamagable* c = candidates_[static_cast<std::size_t>(rng.Range(0, count))];
                if (qualifies(c)) return c;
            }
            return nullptr;
        }
        case TargetType::MostHP: {
            IDamagable* best = nullptr;
            float most = 0.0f;
            for (IDamagable* c : candidates_) {
                auto it = predicted.find(c);
                const float health = it != predicted.end() ? it->second : GetHealth(c);
                // Starting from no choice and asking for health above 0 lets this return null,
                // unlike SelectTarget, which falls back on its first candidate.
                if (health > 0.0f && (!best || health > most)) {
                    best = c;
                    most = health;
                }
            }
            return best;
        }
    }
    // One full round at most. The index moves on after each look, so the next shot starts with the
    // following candidate: with three candidates, index 2 takes the third and leaves 3, which
    // wraps to 0 at the next look.
    for (int look = 0; look < count; ++look) {
        if (bulletTargetIndex < 0 || bulletTargetIndex >= count) bulletTargetIndex = 0;
        IDamagable* c = candidates_[static_cast<std::size_t>(bulletTargetIndex)];
        ++bulletTargetIndex;
        if (qualifies(c)) return c;
    }
    return nullptr;
}

}  // namespace game
