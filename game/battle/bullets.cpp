/*
 * Carries a shot from launch to its return to the pool. InitThis stores the shooter, damage and
 * effect, then the flight moves the shot along an arc or by its body's velocity. A contact first
 * applies the effect to whatever was hit, and AfterContact then decides whether the shot ends,
 * bounces, bursts or flies on. The base class holds effects and area damage, while the trajectory
 * class adds aiming, motion, the boomerang's return and the blast at the end. isKilled lets a
 * flight end only once, and OnPooled clears its state before reuse. Two builders at the end
 * assemble the projectile and explosion objects.
 */
#include "game/battle/bullets.h"

#include "engine/anim/particle_effect.h"
#include "engine/anim/trail_renderer.h"
#include "engine/core/runtime.h"
#include "engine/physics/collider.h"
#include "engine/physics/physics_world.h"
#include "engine/physics/rigid_body_2d.h"
#include "engine/render/camera.h"
#include "engine/render/world_drawable.h"
#include "engine/tween/tweens.h"
#include "game/art/palette.h"
#include "game/battle/battle_layers.h"
#include "game/battle/character_handler.h"
#include "game/battle/fire_area.h"
#include "game/battle/guns_handler.h"
#include "game/battle/ux_manager.h"
#include "game/core/numbers.h"
#include "game/core/pool_manager.h"
#include "game/retention/mission_types.h"
#include "game/shell/audio_manager.h"
#include "game/shell/camera_controller.h"

#include <glm/geometric.hpp>
#include <glm/gtc/constants.hpp>
#include <glm/trigonometric.hpp>

#include <algorithm>
#include <cmath>
#include <limits>

namespace game {

// One buffer shared by all shots. DamageInCircle copies its victims out before hurting them, so a
// blast set off by a death may overwrite it without harm to the first.
std::array<engine::Collider*, BulletBaseClass::kExplosionBufferSize> BulletBaseClass::explosionBuffer{};

namespace {

// Below this length a vector counts as having no direction, which keeps UnitOrZero from dividing
// by zero.
constexpr float kTinyLength = 0.00001f;

glm::vec2 PositionOf(const engine::Entity& e) {
    return glm::vec2(e.Position());
}
glm::vec2 PositionOf(IDamagable* d) {
    return PositionOf(d->Transform());
}

// The unit vector along `v`, or zero when it is too short to have a direction.
glm::vec2 UnitOrZero(glm::vec2 v) {
    const float length = glm::length(v);
    return length < kTinyLength ? glm::vec2(0.0f) : v / length;
}

void Play(SoundType sound) {
    if (AudioManager* audio = AudioManager::Instance()) audio->PlaySound(sound, 1.0f);
}

// A blast's picture where it goes off, back in its pool after two seconds.
void PlayExplosionParticle(glm::vec2 at) {
    PoolManager* pools = PoolManager::Instance();
    if (!pools || !pools->ExplosionParticlePool) return;
    pools->ExplosionParticlePool->Get(glm::vec3(at, 0.0f), std::nullopt,
                                      BulletBaseClass::kExplosionParticleSeconds, nullptr);
}

// Looks for a body on the target's own entity first, then falls back to the one a fighter refers
// to. PredictTarget treats a null result as a target standing still.
engine::RigidBody2D* BodyOf(IDamagable* d) {
    if (auto* body = d->Transform().GetComponent<engine::RigidBody2D>()) return body;
    if (auto* fighter = dynamic_cast<CharacterHandler*>(d)) return fighter->rb.Get();
    return nullptr;
}

}  // namespace

// ------------------------------------------------------------------------------------------ base

void BulletBaseClass::OnCreate() {
    // A body or collider assigned beforehand is kept; only empty references are looked up.
    if (!rb) rb = GetEntity().GetComponent<engine::RigidBody2D>();
    if (!bulletCollider) bulletCollider = GetEntity().GetComponent<engine::Collider>();
    // Room for the usual few contacts without allocating in mid-flight; it is not a limit.
    ignoredColliders.reserve(8);
    ricochetHitTargets.reserve(8);
}

void BulletBaseClass::InitThis(IDamagable* targetPoint, GunsHandler* gun, CharacterHandler* refhandler,
                               float damageAssigned, float /*disableTime*/, bool iscritical,
                               WeaponType weaponType, float extra, float knockback, BulletEffectType eType,
                               bool rotate) {
    // OnPooled leaves isKilled set, so a shot taken from the pool ignores contacts and updates
    // until this line runs.
    isKilled = false;
    exploded_ = false;
    DamageAssigned = damageAssigned;
    gunsHandler = gun;
    ExtraStat = extra;
    Knockback = knockback;
    target = targetPoint;
    refHandler = refhandler;
    critical = iscritical;
    effectType = eType;
    rotateSprite = rotate;
    ricochetCount = 0;
    // For a ricochet, extra is the number of bounces, rounded and held between 0 and 3: 2.6 gives
    // 3 and 7 also gives 3. Every other effect gets none.
    maxRicochets = eType == BulletEffectType::Ricochet ? std::clamp(RoundToEven(extra), 0, 3) : 0;
    type = weaponType;
    if (UXmanager* ux = uxManager.Get()) {
        if (type == WeaponType::IceBall && ux->FreezeTrail) ux->FreezeTrail->Play();
        if (type == WeaponType::Rocket && ux->RocketTrail) ux->RocketTrail->Play();
    }
    // For a piercing shot ExtraStat counts the hits it has left, so a missing or negative value
    // still allows one.
    if (effectType == BulletEffectType::Pierce && ExtraStat <= 0.0f) ExtraStat = 1.0f;
    // The gun's lifetime is the flight's business; this one only makes sure nothing flies for ever.
    CancelCall(kSafetyCall);
    // The old call is cancelled first, so a shot initialised twice has one pending timer, counted
    // from the latest launch.
    CallLater(kSafetyCall, kSafetySeconds, [this] { DisableBulletAfterTime(); });
}

void BulletBaseClass::OnKill() {
    if (isKilled) return;
    // Set before anything else, so a call that comes back here during the shutdown returns at
    // once.
    isKilled = true;
    if (engine::RigidBody2D* body = rb.Get()) {
        body->SetVelocity(glm::vec2(0.0f));
        body->SetAngularVelocity(0.0f);
    }
    GetEntity().SetActive(false);
    CancelAllCalls();
    StopTrails();
    // Comes last, once calls and trails have stopped, because the pool may hand the shot out
    // again. A shot without a pool simply stays inactive.
    if (poolableref) poolableref.Return(this);
}

void BulletBaseClass::OnPooled() {
    // Restores the physics pairs switched off in the last flight; otherwise the reused shot would
    // pass through those same colliders.
    ResetIgnoredCollisions();
    currentRicochetTarget.Reset();
    ResetRicochetHits();
    critical = false;
    effectType = BulletEffectType::None;
    ExtraStat = 0.0f;
    rotateSprite = false;
    if (engine::RigidBody2D* body = rb.Get()) {
        body->SetVelocity(glm::vec2(0.0f));
        body->SetAngularVelocity(0.0f);
    }
    // Both angles are cleared because RotateToVelocity turns the root while SpinStep turns the
    // visual.
    GetEntity().SetRotation(0.0f);
    if (engine::Entity* visual = bulletVisual.Get()) visual->SetLocalRotation(0.0f);
    StopTrails();
    // Nothing of this flight reaches the next one.
    target.Reset();
    nextEnemy.Reset();
    refHandler.Reset();
    gunsHandler.Reset();
    DamageAssigned = 0.0f;
    Knockback = 0.0f;
    ricochetCount = 0;
    maxRicochets = 0;
    exploded_ = false;
    CancelAllCalls();
}

void BulletBaseClass::ResetIgnoredCollisions() {
    engine::Collider* own = bulletCollider.Get();
    auto* physics = GetRuntime().Find<engine::PhysicsWorld>();
    for (const engine::Ref<engine::Collider>& other : ignoredColliders) {
        // Entries whose collider is gone are skipped, and the list is emptied even when there is
        // no physics world to restore.
        if (own && physics && other) physics->IgnoreCollision(*own, *other, false);
    }
    ignoredColliders.clear();
}

void BulletBaseClass::ResetRicochetHits() {
    ricochetHitTargets.clear();
}

void BulletBaseClass::IgnoreForFlight(engine::Collider& other) {
    engine::Collider* own = bulletCollider.Get();
    if (!own) return;
    for (const engine::Ref<engine::Collider>& known : ignoredColliders) {
        // Each collider is listed once, however often it is touched.
        if (known.Get() == &other) return;
    }
    // Recorded along with the switch-off below, since this list is how ResetIgnoredCollisions
    // knows which pairs to restore.
    ignoredColliders.emplace_back(&other);
    GetRuntime().Get<engine::PhysicsWorld>().IgnoreCollision(*own, other, true);
}

void BulletBaseClass::StopTrails() {
    if (UXmanager* ux = uxManager.Get()) {
        UXmanager::StopAndClear(ux->RocketTrail);
        UXmanager::StopAndClear(ux->FreezeTrail);
    }
}

CharacterHandler* BulletBaseClass::SightOwner() const {
    // The gun's fighter comes first and the shooter given at launch is the fallback; the result is
    // null when neither is left.
    if (GunsHandler* gun = gunsHandler.Get()) {
        if (CharacterHandler* fighter = gun->characterHandler.Get()) return fighter;
    }
    return refHandler.Get();
}

const std::vector<DamagableRef>& BulletBaseClass::SnapshotSight() {
    // Works on a copy because damage can kill, and a death may change opponentsInSight while a
    // loop walks it. The scratch list is reused, so the next call overwrites the previous
    // snapshot.
    sightScratch_.clear();
    if (CharacterHandler* owner = SightOwner()) {
        sightScratch_.insert(sightScratch_.end(), owner->opponentsInSight.begin(),
                             owner->opponentsInSight.end());
    }
    return sightScratch_;
}

void BulletBaseClass::SpinStep(float dt) {
    if (!rotateSprite) return;
    if (engine::Entity* visual = bulletVisual.Get()) {
        // Turns only the child picture, leaving the root's angle to follow the direction of
        // flight.
        visual->SetLocalRotation(visual->LocalRotation() + kSpinDegreesPerSecond * dt);
    }
}

void BulletBaseClass::OnUpdate() {
    SpinStep(GetRuntime().DeltaTime());
}

// ------------------------------------------------------------------------------------------ effect step

void BulletBaseClass::ApplyBulletEffect(IDamagable* hit) {
    if (!hit) return;
    auto* fighter = dynamic_cast<CharacterHandler*>(hit);
    if (Knockback > 0.0f && fighter) {
        // Pushes away from the shot's position. When both are at the same point the direction is
        // zero.
        fighter->ApplyKnockback(UnitOrZero(PositionOf(hit) - PositionOf(GetEntity())), Knockback);
    }
    auto damage = [&](IDamagable* d) { d->TakeDamage(DamageAssigned, refHandler.Get(), critical, type); };
    switch (effectType) {
        // These three deal the same plain hit and differ only in what AfterContact does next.
        case BulletEffectType::None:
        case BulletEffectType::Boomerang:
        case BulletEffectType::Ricochet:
            damage(hit);
            break;
        case BulletEffectType::Burst:
            Play(SoundType::HutDestruction);
            damage(hit);
            break;
        case BulletEffectType::Freeze:
            // A target that is not a fighter cannot be frozen but still takes the damage below.
            if (fighter) {
                fighter->FreezeForSeconds(ExtraStat);
                if (UXmanager* ux = fighter->Uxeffects.Get(); ux && ux->FreezeBlast) ux->FreezeBlast->Play();
            }
            Play(SoundType::FreezeBlast);
            damage(hit);
            break;
        case BulletEffectType::Poison:
            // The poison's share comes on top of the full hit that follows, and ExtraStat is how
            // long it lasts.
            if (fighter) fighter->PoisonForSeconds(ExtraStat, DamageAssigned * kPoisonShare);
            damage(hit);
            break;
        case BulletEffectType::FreezeBurst:
            if (refHandler) {
                for (const DamagableRef& seen : SnapshotSight()) {
                    // Only fighters in the snapshot are frozen; other targets and references that
                    // have gone empty fail the cast.
                    if (auto* f = dynamic_cast<CharacterHandler*>(seen.Get())) f->FreezeForSeconds(ExtraStat);
                }
            }
            Play(SoundType::FreezeBlast);
            damage(hit);
            break;
        case BulletEffectType::Lightning:
            // The strike reaches everyone in sight; the touched one is not struck separately.
            if (refHandler) {
                for (const DamagableRef& seen : SnapshotSight()) {
                    if (IDamagable* d = seen.Get()) damage(d);
                }
            }
            break;
        case BulletEffectType::Pierce:
            damage(hit);
            if (ExtraStat > 0.0f) {
                // With ExtraStat 2 the first hit leaves 1 and the shot flies on; the second leaves
                // 0 and ends it.
                ExtraStat -= 1.0f;
                if (ExtraStat <= 0.0f) OnKill();
            }
            break;
    }
}

// ------------------------------------------------------------------------------------------ contacts

void BulletBaseClass::OnTriggerEnter(engine::Collider& other) {
    if (isKilled) return;
    IDamagable* hit = DamagableOn(other.GetEntity());
    // Something that cannot be damaged gets no effect but still reaches AfterContact, so a plain
    // shot ends on it.
    if (hit) {
        ApplyBulletEffect(hit);
        // A piercing shot may have used its last hit and gone back to the pool, so it must not be
        // handled further.
        if (isKilled) return;
    }
    AfterContact(other, hit);
}

void BulletBaseClass::AfterContact(engine::Collider& other, IDamagable* hit) {
    switch (effectType) {
        case BulletEffectType::Burst:
            ExplodeRocket();
            break;
        case BulletEffectType::Pierce:
        case BulletEffectType::Boomerang:
            // Switches off this pair for the rest of the flight, so the shot passes through
            // without striking the same collider again.
            IgnoreForFlight(other);
            break;
        case BulletEffectType::Ricochet:
            // Checked before counting: with maxRicochets 2 the shot bounces off two contacts and
            // ends on the third; with 0 it ends on the first.
            if (ricochetCount >= maxRicochets) {
                OnKill();
                break;
            }
            // Must be noted before the search for the next target, so that later bounces do not
            // come back to this one.
            if (hit) ricochetHitTargets.emplace_back(hit);
            IgnoreForFlight(other);
            ++ricochetCount;
            nextEnemy = FindNextEnemy(hit);
            Ricochet();
            break;
        case BulletEffectType::FreezeBurst:
            FreezeBurst();
            break;
        case BulletEffectType::Lightning:
            LightningStrike();
            break;
        case BulletEffectType::Poison:
            break;  // a poisoned blade flies on through the crowd
        case BulletEffectType::None:
        case BulletEffectType::Freeze:
            OnKill();
            break;
    }
}

// ------------------------------------------------------------------------------------------ bounces

IDamagable* BulletBaseClass::FindNextEnemy(IDamagable* hit) const {
    const CharacterHandler* owner = SightOwner();
    if (!owner) return nullptr;
    const glm::vec2 here = PositionOf(GetEntity());
    IDamagable* best = nullptr;
    float bestDistance = std::numeric_limits<float>::infinity();
    // Walks the live list without a copy, since nothing in this loop deals damage or changes who
    // is in sight.
    for (const DamagableRef& seen : owner->opponentsInSight) {
        IDamagable* d = seen.Get();
        // A dead one has lost its body: the shot would fly through it.
        if (!d || d == hit || !d->isAlive()) continue;
        const bool alreadyHit = std::any_of(ricochetHitTargets.begin(), ricochetHitTargets.end(),
                                            [d](const DamagableRef& r) { return r == d; });
        if (alreadyHit) continue;
        const glm::vec2 to = PositionOf(d) - here;
        // The squared distance is enough to find the nearest and saves a square root per
        // candidate.
        const float distance = glm::dot(to, to);
        if (distance < bestDistance) {
            bestDistance = distance;
            best = d;
        }
    }
    return best;
}

void BulletBaseClass::Ricochet() {
    IDamagable* next = nextEnemy.Get();
    // With nobody left to bounce to, the shot ends here.
    if (!next) {
        OnKill();
        return;
    }
    // Heads in a straight line for where the target stands now; nothing steers the shot
    // afterwards, so a moving target can be missed.
    const glm::vec2 heading = UnitOrZero(PositionOf(next) - PositionOf(GetEntity()));
    if (engine::RigidBody2D* body = rb.Get()) {
        body->SetVelocity(glm::vec2(0.0f));
        body->SetAngularVelocity(0.0f);
        body->SetVelocity(heading * kRicochetSpeed);
    }
    currentRicochetTarget = next;
    nextEnemy.Reset();
    // Lowered after the current hit has been dealt, so it affects only later ones. A factor of 0.5
    // would take 20 to 10, then to 5.
    DamageAssigned *= damageReductionFactor;
}

// ------------------------------------------------------------------------------------------ area steps

int BulletBaseClass::DamageInCircle(glm::vec2 centre, float radius, engine::LayerMask mask, bool isCritical,
                                    std::optional<WeaponType> weapon, bool countRocketHits) {
    auto* physics = GetRuntime().Find<engine::PhysicsWorld>();
    // Written as a negated comparison so that a radius that is not a number is refused along with
    // zero and negative ones.
    if (!physics || !(radius > 0.0f)) return 0;
    const int found = physics->OverlapCircle(centre, radius, explosionBuffer, mask);
    // Damage can kill, and a death can take colliders out: the victims are read off first.
    std::array<IDamagable*, kExplosionBufferSize> victims{};
    int count = 0;
    const IDamagable* shooter = refHandler.Get();
    for (int i = 0; i < found; ++i) {
        engine::Collider* c = explosionBuffer[static_cast<std::size_t>(i)];
        // The found count never matters beyond filled places, so empty entries are passed over
        // before their entity is read.
        if (!c) continue;
        IDamagable* d = DamagableOn(c->GetEntity());
        // The shooter is spared by its own blast.
        if (!d || d == shooter) continue;
        // Someone with several colliders in the circle is found several times but must be hurt
        // once.
        if (std::find(victims.begin(), victims.begin() + count, d) != victims.begin() + count) continue;
        victims[static_cast<std::size_t>(count++)] = d;
    }
    // The buffer outlives this call, so it is emptied to leave no pointers to colliders that may
    // soon be destroyed.
    explosionBuffer.fill(nullptr);
    for (int i = 0; i < count; ++i) {
        victims[static_cast<std::size_t>(i)]->TakeDamage(DamageAssigned, refHandler.Get(), isCritical,
                                                         weapon);
        // Progress counts once per victim, so a blast that reaches three adds 3.
        if (countRocketHits) MissionTypes::Invoke(MissionTypesEnum::HitEnemiesWithRockets, 1);
    }
    return count;
}

void BulletBaseClass::ExplodeRocket() {
    const glm::vec2 p = PositionOf(GetEntity());
    if (type == WeaponType::Moltovo) {
        // The bottle only sets the ground alight; the fire does the damage.
        PoolManager* pools = PoolManager::Instance();
        engine::Entity* fire =
            pools && pools->FireEffectPool
                ? pools->FireEffectPool->Get(glm::vec3(p, 0.0f), std::nullopt, nullptr, true)
                : nullptr;
        // Without a pool or a FireArea on the pooled object no fire is started, yet the shot still
        // ends below.
        if (FireArea* area = fire ? fire->GetComponent<FireArea>() : nullptr) {
            area->Init(ExtraStat, DamageAssigned, kFireAreaSeconds, refHandler.Get());
        }
    } else {
        PlayExplosionParticle(p);
        // The camera's own cooldown keeps a salvo of rockets from piling shakes on each other.
        if (CameraController* camera = CameraController::Instance(); camera && type == WeaponType::Rocket)
            camera->ShakeCamera();
        // Shots and their fire patches cannot be hurt: leaving their layer out keeps the 32 places for
        // what can.
        const engine::LayerMask mask = engine::kAllLayers & ~engine::LayerBit(GetEntity().Layer());
        // Here ExtraStat is the blast's radius, and the hits keep the shot's own critical flag and
        // weapon type.
        DamageInCircle(p, ExtraStat, mask, critical, type, false);
    }
    // Must be set before OnKill, which in the trajectory class would otherwise set off a second
    // blast for an explosive shot.
    exploded_ = true;
    OnKill();
}

void BulletBaseClass::FreezeBurst() {
    if (!SightOwner()) return;
    for (const DamagableRef& seen : SnapshotSight()) {
        // Freezes for ExtraStat seconds and deals no damage here; the contact's hit was dealt in
        // ApplyBulletEffect.
        if (auto* f = dynamic_cast<CharacterHandler*>(seen.Get())) f->FreezeForSeconds(ExtraStat);
    }
    OnKill();
}

void BulletBaseClass::LightningStrike() {
    if (!SightOwner()) return;
    for (const DamagableRef& seen : SnapshotSight()) {
        if (IDamagable* d = seen.Get()) d->TakeDamage(DamageAssigned, refHandler.Get(), critical, type);
    }
    OnKill();
}

// ------------------------------------------------------------------------------------------ trajectory

float TrajectoryBullet2D::Now() const {
    return static_cast<float>(GetRuntime().GetTime().time);
}

void TrajectoryBullet2D::ShowVisuals(bool shown) {
    if (engine::WorldDrawable* sprite = bulletSprite.Get()) sprite->SetEnabled(shown);
    if (engine::TrailRenderer* trail = bulletTrail.Get()) trail->SetEnabled(shown);
}

void TrajectoryBullet2D::ClearTrail() {
    if (engine::TrailRenderer* trail = bulletTrail.Get()) trail->Clear();
}

void TrajectoryBullet2D::InitThis(IDamagable* targetPoint, GunsHandler* gun, CharacterHandler* refhandler,
                                  float damageAssigned, float disableTime, bool iscritical,
                                  WeaponType weaponType, float extra, float knockback, BulletEffectType eType,
                                  bool rotate) {
    ShowVisuals(true);
    // Remembers whether the gun gave a lifetime; if not, Launch works one out from the path.
    lifetimeSupplied = disableTime > 0.0f;
    disableTimer = disableTime;
    isBoomerang = eType == BulletEffectType::Boomerang;
    trajectoryRicochetCount = 0;
    returning = false;
    // The base setup clears isKilled and stores the shooter and damage, all of which must be in
    // place before Launch starts the flight.
    BulletBaseClass::InitThis(targetPoint, gun, refhandler, damageAssigned, disableTime, iscritical,
                              weaponType, extra, knockback, eType, rotate);
    // Gives the first arc step a true starting point, so its heading is not measured from the zero
    // left by OnPooled.
    prevPos = PositionOf(GetEntity());
    if (isBoomerang && refhandler) {
        // Out along the fighter's facing, whoever it was aimed at.
        const engine::Entity& fighter = refhandler->GetEntity();
        // A fighter facing left is mirrored through a negative x scale, so the sign gives the
        // throwing direction.
        const float facing = fighter.LossyScale().x < 0.0f ? -1.0f : 1.0f;
        Launch(PositionOf(fighter) + glm::vec2(facing * kBoomerangReach, 0.0f), nullptr, false);
        return;
    }
    // With no target the path has zero length, and an arc then ends on its first step.
    const glm::vec2 point = targetPoint ? PositionOf(targetPoint) : PositionOf(GetEntity());
    Launch(point, targetPoint, !isBoomerang);
}

void TrajectoryBullet2D::Launch(glm::vec2 point, IDamagable* aimed, bool predict) {
    startPos = PositionOf(GetEntity());
    // Leading applies only with a target to follow; a boomerang heads for its fixed point.
    targetPos = predict && aimed ? PredictTarget(aimed) : point;
    const glm::vec2 delta = targetPos - startPos;
    const float d = glm::length(delta);
    dir = UnitOrZero(delta);
    startTime = Now();
    travelTime = bulletSpeed > 0.0f ? d / bulletSpeed : 0.0f;
    // A path of 10 units at speed 5 takes 2 seconds; a boomerang that pauses for 0.5 needs 2 + 2 +
    // 0.5 = 4.5 in all.
    const float total =
        travelTime + (isBoomerang ? travelTime + boomerangReturnDelay : kStraightExtraSeconds);
    // A supplied lifetime is stretched when too short for the path, so the timer cannot stop a
    // shot before it arrives. A longer one is kept.
    if (!lifetimeSupplied || disableTimer < total) disableTimer = total;
    if (engine::RigidBody2D* body = rb.Get()) {
        body->SetGravityScale(0.0f);
        // ArcStep places an arcing shot itself, so its body must stand still or both would move
        // it.
        body->SetVelocity(isTrajectoryBullet ? glm::vec2(0.0f) : dir * bulletSpeed);
    }
    if (isTrajectoryBullet) {
        std::optional<engine::Random> seeded;
        // A non-zero seed makes a fresh generator at each launch, so the arc's variation repeats
        // exactly; zero draws from the shared combat stream.
        if (randomSeed != 0) seeded.emplace(static_cast<std::uint64_t>(randomSeed));
        engine::Random& rng = seeded ? *seeded : GetRuntime().Rng("combat");
        // Short throws fly flatter: a distance of 4 against a reference of 8 gives 0.5, so heights
        // from 1 to 3 yield 2. Beyond the reference the height stops growing.
        const float reach = referenceDistance > 0.0f ? std::clamp(d / referenceDistance, 0.0f, 1.0f) : 1.0f;
        arcHeight = minArcHeight + (maxArcHeight - minArcHeight) * reach;
        if (arcHeightVariation > 0.0f) arcHeight += rng.Range(-arcHeightVariation, arcHeightVariation);
    }
    RotateToVelocity(dir);
}

glm::vec2 TrajectoryBullet2D::PredictTarget(IDamagable* aimed) const {
    if (!aimed) return PositionOf(GetEntity());
    const glm::vec2 p = PositionOf(aimed);
    const engine::RigidBody2D* body = BodyOf(aimed);
    const glm::vec2 v = body ? body->Velocity() : glm::vec2(0.0f);
    // A single estimate, using the time to reach where the target is now. At distance 6 and speed
    // 12 that is 0.5 seconds, so a target moving at 2 units a second is led by 1 unit.
    const float t = bulletSpeed > 0.0f ? glm::length(p - PositionOf(GetEntity())) / bulletSpeed : 0.0f;
    return p + v * t;
}

void TrajectoryBullet2D::StartReturn() {
    // The way back is straight even after an arc, and clearing this hands the shot from ArcStep to
    // the ReturnedHome check.
    isTrajectoryBullet = false;
    // Kept so that ReturnedHome can tell when the shot has flown past its starting point.
    returnHeading_ = UnitOrZero(startPos - PositionOf(GetEntity()));
    const glm::vec2 v = returnHeading_ * bulletSpeed;
    if (engine::RigidBody2D* body = rb.Get()) body->SetVelocity(v);
    RotateToVelocity(v);
}

void TrajectoryBullet2D::RotateToVelocity(glm::vec2 v) {
    // Compares a squared length, so anything shorter than about 0.032 keeps the last angle instead
    // of jittering or snapping to zero.
    if (glm::dot(v, v) <= 0.001f) return;
    // Angles are measured from +x, so a shot flying straight up is turned to 90 degrees.
    GetEntity().SetRotation(glm::degrees(std::atan2(v.y, v.x)));
}

void TrajectoryBullet2D::OnUpdate() {
    SpinStep(GetRuntime().DeltaTime());
    if (isKilled) return;
    FlightStep();
}

void TrajectoryBullet2D::FlightStep() {
    const float now = Now();
    // The lifetime is checked before any movement, so an expired shot does not take another step.
    if (disableTimer > 0.0f && now - startTime >= disableTimer) {
        OnKill();
        return;
    }
    if (isTrajectoryBullet) {
        ArcStep(now);
        return;
    }
    if (isBoomerang) {
        if (returning) {
            // Arriving has already killed the shot and perhaps returned it to the pool, so nothing
            // more may touch it.
            if (ReturnedHome()) return;
        } else if (travelTime <= 0.0f || now - startTime > travelTime) {
            // A straight boomerang turns at the far end just as an arc does.
            returning = true;
            if (engine::RigidBody2D* body = rb.Get()) body->SetVelocity(glm::vec2(0.0f));
            // ReturnedHome watches this same call to know that the pause is still running.
            CallLater(kReturnCall, boomerangReturnDelay, [this] { StartReturn(); });
            return;
        }
    }
    // Straight shots and returning boomerangs face along their velocity; during the pause the
    // velocity is zero and the angle holds.
    if (const engine::RigidBody2D* body = rb.Get()) RotateToVelocity(body->Velocity());
}

void TrajectoryBullet2D::ArcStep(float now) {
    // Without any travel time the value 2 counts as already past the end, which also avoids a
    // division by zero.
    const float t = travelTime > 0.0f ? (now - startTime) / travelTime : 2.0f;
    bool landed = false;
    if (t > 1.0f && !returning) {
        if (isBoomerang) {
            // Set at once so the return is scheduled a single time. Until it starts, later steps
            // hold the shot at the far end.
            returning = true;
            CallLater(kReturnCall, boomerangReturnDelay, [this] { StartReturn(); });
        } else {
            landed = true;  // put down where the arc ends, so that a blast goes off there
        }
    }
    // Holds a late frame to the end of the path, so the shot stops at targetPos instead of
    // overshooting.
    const float u = std::clamp(t, 0.0f, 1.0f);
    glm::vec2 normal(0.0f);
    // Picks the perpendicular that does not point down, so throws both ways bulge upwards: (1, 0)
    // and (-1, 0) both give (0, 1).
    if (dir != glm::vec2(0.0f)) normal = dir.x >= 0.0f ? glm::vec2(-dir.y, dir.x) : glm::vec2(dir.y, -dir.x);
    // The sine is 0 at both ends and 1 halfway, where the shot stands exactly arcHeight off the
    // straight line.
    const glm::vec2 p =
        startPos + (targetPos - startPos) * u + normal * arcHeight * std::sin(glm::pi<float>() * u);
    GetEntity().SetPosition(glm::vec3(p, 0.0f));
    RotateToVelocity(p - prevPos);
    prevPos = p;
    if (landed) {
        OnKill();
        return;
    }
    // Ends a boomerang whose far end already lies within arrival distance of its start, without
    // waiting for the return.
    if (returning && glm::length(p - startPos) <= kReturnArrival) OnKill();
}

bool TrajectoryBullet2D::ReturnedHome() {
    if (IsCallPending(kReturnCall)) return false;  // still pausing at the far end
    const glm::vec2 here = PositionOf(GetEntity());
    const glm::vec2 to = startPos - here;
    // The second test catches a fast shot that jumps over its start in one frame: heading (-1, 0)
    // and now 1 unit past, the way back is (1, 0) and the product is -1.
    const bool arrived = glm::length(to) <= kReturnArrival || glm::dot(to, returnHeading_) <= 0.0f;
    if (!arrived) return false;
    // Home: it ends where it was thrown from, not somewhere past it.
    if (engine::RigidBody2D* body = rb.Get()) body->SetVelocity(glm::vec2(0.0f));
    GetEntity().SetPosition(glm::vec3(startPos, 0.0f));
    OnKill();
    return true;
}

void TrajectoryBullet2D::AfterContact(engine::Collider& other, IDamagable* hit) {
    switch (effectType) {
        case BulletEffectType::Ricochet:
            // Bounces are counted against this class's own limit, not the base's maxRicochets.
            if (trajectoryRicochetCount >= maxTrajectoryRicochets) {
                OnKill();
                return;
            }
            IgnoreForFlight(other);
            ++trajectoryRicochetCount;
            // Its contact is off now: aimed at again, the shot would fly through it and be wasted.
            if (hit) ricochetHitTargets.emplace_back(hit);
            nextEnemy = FindNextEnemy(hit);
            // Must be off before the next update, or ArcStep would pull the shot back onto its old
            // arc and ignore the new velocity.
            isTrajectoryBullet = false;
            Ricochet();
            return;
        case BulletEffectType::Poison:
            // Here a poisoned shot ends at its first contact, unlike in the base class.
            OnKill();
            return;
        default:
            BulletBaseClass::AfterContact(other, hit);
            return;
    }
}

void TrajectoryBullet2D::OnFixedUpdate(float /*dt*/) {
    if (!isRicochet) return;
    // Keeps the velocity from before the impact, because the solver may have changed the body's
    // own by the time OnCollisionEnter runs.
    if (const engine::RigidBody2D* body = rb.Get()) stepVelocity_ = body->Velocity();
}

void TrajectoryBullet2D::OnCollisionEnter(engine::Collider& other) {
    if (isKilled || !isRicochet) return;
    if ((ricochetLayers & engine::LayerBit(other.Layer())) == 0) return;
    // Counted before the check, so a limit of 3 allows two bounces and ends the shot at the third.
    // Ricochet contacts in AfterContact share this counter.
    ++trajectoryRicochetCount;
    if (trajectoryRicochetCount >= maxTrajectoryRicochets) {
        OnKill();
        return;
    }
    engine::RigidBody2D* body = rb.Get();
    if (!body) return;
    const glm::vec2 n = GetRuntime().Get<engine::PhysicsWorld>().CurrentContact().normal;
    const glm::vec2 v = stepVelocity_;
    // Mirrors the velocity about the surface and restores full speed: (3, -4) against a normal of
    // (0, 1) becomes (3, 4), and at speed 10 that is (6, 8). The sign of the normal makes no
    // difference.
    const glm::vec2 reflected = UnitOrZero(v - 2.0f * glm::dot(v, n) * n) * bulletSpeed;
    body->SetVelocity(reflected);
    RotateToVelocity(reflected);
}

void TrajectoryBullet2D::OnKill() {
    if (isKilled) return;
    // Set before the blast, whose damage could lead back to this shot.
    isKilled = true;
    CancelAllCalls();
    if (engine::RigidBody2D* body = rb.Get()) body->SetVelocity(glm::vec2(0.0f));
    ShowVisuals(false);
    // A shot that already burst on what it touched does not burst a second time where it ends.
    if (isExplosiveBullet && !exploded_) {
        const glm::vec2 p = PositionOf(GetEntity());
        if (engine::ParticleEffect* particle = explosiveParticle.Get()) {
            particle->Play();
        } else {
            PlayExplosionParticle(p);
        }
        // The blast hurts the owner's opponents; once no owner is left, the side the shot was made
        // for decides the layer.
        const CharacterHandler* owner = SightOwner();
        const engine::LayerMask opponents =
            owner ? owner->OpponentLayerMask
                  : engine::LayerBit(isPlayerBullet ? battle_layers::kEnemy : battle_layers::kPlayer);
        // Must run before the return to the pool, since OnPooled clears the shooter and damage it
        // needs. This blast is never critical and names no weapon; only rockets count towards the
        // mission.
        DamageInCircle(p, explosionRadius, opponents, false, std::nullopt, type == WeaponType::Rocket);
        exploded_ = true;
    }
    StopTrails();
    // Back to the pool it came from (the bullet pool for every gun shot); one made by hand just stops.
    if (poolableref) {
        poolableref.Return(this);
    } else {
        GetEntity().SetActive(false);
    }
}

void TrajectoryBullet2D::OnPooled() {
    BulletBaseClass::OnPooled();
    // Returning and bouncing both clear this, so it is restored here. Launch reads it, so a
    // straight shot must change it before InitThis.
    isTrajectoryBullet = true;
    // Off by default after pooling, so whoever fires an explosive shot must set it again for every
    // flight.
    isExplosiveBullet = false;
    isBoomerang = false;
    returning = false;
    lifetimeSupplied = false;
    trajectoryRicochetCount = 0;
    startPos = targetPos = prevPos = dir = returnHeading_ = stepVelocity_ = glm::vec2(0.0f);
    travelTime = startTime = disableTimer = 0.0f;
    // Otherwise the trail could stretch from where the last flight ended to where the next begins.
    ClearTrail();
}

// ------------------------------------------------------------------------------------------ objects

TrajectoryBullet2D* MakeProjectileObject(engine::Runtime& runtime, const char* name) {
    namespace P = art::Palette;
    engine::Entity* root = runtime.CreateEntity(name);
    // ExplodeRocket reads this layer from the entity to keep other shots out of its search.
    root->SetLayer(battle_layers::kPlayerProjectile);
    engine::BodyDef body;
    body.type = engine::BodyType::Dynamic;
    body.gravityScale = 0.0f;
    // The angle is set by RotateToVelocity alone, so physics must not turn the body.
    body.fixedRotation = true;
    root->AddComponent<engine::RigidBody2D>(body);
    // Being a trigger, it reports hits through OnTriggerEnter and is not pushed off what it
    // touches.
    root->AddComponent<engine::Collider>(engine::ColliderDef::Circle(0.15f).Trigger());
    engine::Entity* visual = runtime.CreateEntity("Visual", root);
    auto* trail = root->AddComponent<engine::TrailRenderer>();
    trail->time = 0.2f;
    trail->startWidth = 0.12f;
    trail->startColor = P::Cream.WithAlpha(0.7f);
    trail->endColor = P::Cream.WithAlpha(0.0f);
    trail->capacity = 24;

    auto streak = [&](const char* name, engine::Color colour) {
        engine::Entity* host = runtime.CreateEntity(name, root);
        auto* effect = host->AddComponent<engine::ParticleEffect>();
        effect->maxParticles = 32;
        // At 40 a second and at most 0.3 seconds each, about 12 particles live at once, well under
        // the 32 allowed.
        effect->rate = 40.0f;
        effect->lifetimeMin = 0.15f;
        effect->lifetimeMax = 0.3f;
        effect->speedMin = 0.2f;
        effect->speedMax = 0.6f;
        effect->startSize = 0.18f;
        effect->startColor = colour;
        effect->endColor = colour.WithAlpha(0.0f);
        return effect;
    };
    auto* ux = root->AddComponent<UXmanager>();
    ux->RocketTrail = streak("RocketTrail", P::Tangerine);
    ux->FreezeTrail = streak("FreezeTrail", P::Aqua);

    // Added after the body and collider so that OnCreate can find both on this entity.
    auto* bullet = root->AddComponent<TrajectoryBullet2D>();
    bullet->bulletVisual = visual;
    bullet->uxManager = ux;
    bullet->bulletTrail = trail;
    return bullet;
}

engine::Entity* MakeExplosionParticleObject(engine::Runtime& runtime) {
    namespace P = art::Palette;
    engine::Entity* root = runtime.CreateEntity("ExplosionParticle");
    auto* burst = root->AddComponent<engine::ParticleEffect>();
    burst->maxParticles = 32;
    // One puff per showing: no steady rate, just 24 particles at once, which fit within the 32
    // allowed.
    burst->looping = false;
    burst->duration = 0.3f;
    burst->rate = 0.0f;
    burst->burst = 24;
    // Starts the burst whenever the object is enabled, so a pooled one needs no separate call to
    // play.
    burst->playOnEnable = true;
    burst->lifetimeMin = 0.3f;
    // The longest-lived particle is gone after 0.6 seconds, before the pool takes the object back.
    burst->lifetimeMax = 0.6f;
    burst->speedMin = 2.0f;
    burst->speedMax = 5.0f;
    burst->drag = 2.0f;
    burst->startSize = 0.4f;
    burst->startColor = P::Tangerine;
    burst->endColor = P::Ember.WithAlpha(0.0f);
    burst->softDisc = true;
    return root;
}

}  // namespace game
