// The moving things that carry a weapon's power: DynamicBullet (a token on its way from a fired gear to
// the fighter), BulletBaseClass and TrajectoryBullet2D (the shot a gun throws, with its hit effects and
// its flight). All are pooled: a returned one carries nothing of its last flight.
#pragma once

#include "engine/core/component.h"
#include "engine/core/entity.h"
#include "engine/core/ref.h"
#include "engine/physics/physics_types.h"
#include "engine/tween/tween.h"
#include "game/battle/catalogue.h"
#include "game/battle/damagable.h"
#include "game/core/poolable.h"

#include <glm/vec2.hpp>

#include <array>
#include <optional>
#include <vector>

namespace engine {
class Collider;
class RigidBody2D;
class Runtime;
class ParticleEffect;
class TrailRenderer;
class WorldDrawable;
}  // namespace engine

namespace game {

class Gear;
class GunsHandler;
class CharacterHandler;
class UXmanager;

class DynamicBullet : public engine::Component {
public:
    engine::Tween moveTween;
    float maxLifetime = 6.0f;
    int batchCount = 1;
    engine::Ref<Gear> owner;
    WeaponType weaponType = WeaponType::Bullet;
    bool Launched = false;

    virtual void OnPooled() {}
};

class BulletBaseClass : public engine::Component {
public:
    static constexpr int kExplosionBufferSize = 32;
    static constexpr float kSafetySeconds = 10.0f;          // no projectile outlives this
    static constexpr float kSpinDegreesPerSecond = 720.0f;  // the picture's turn in flight
    static constexpr float kRicochetSpeed = 20.0f;          // world units per second between targets
    static constexpr float kPoisonShare = 0.2f;             // of the hit's damage, per second
    static constexpr float kExplosionParticleSeconds = 2.0f;
    static constexpr float kFireAreaSeconds = 3.0f;
    static constexpr const char* kSafetyCall = "DisableBulletAfterTime";

    SpriteName Sprite;  // the picture shown (the gun sets the weapon's bullet sprite)
    DamagableRef target;
    engine::Ref<GunsHandler> gunsHandler;  // lower camel case: a member cannot take its type's name
    engine::Ref<engine::RigidBody2D> rb;
    WeaponType type = WeaponType::Bullet;
    float DamageAssigned = 0.0f;
    bool critical = false;
    bool isKilled = false;
    bool isPlayerBullet = false;
    engine::Ref<CharacterHandler> refHandler;
    float bulletSpeed = 10.0f;
    float ExtraStat = 0.0f;
    float Knockback = 0.0f;
    BulletEffectType effectType = BulletEffectType::None;
    bool rotateSprite = false;
    engine::Ref<engine::Entity> bulletVisual;
    PoolHandle<BulletBaseClass> poolableref;
    engine::Ref<UXmanager> uxManager;
    std::vector<engine::Ref<engine::Collider>> ignoredColliders;  // reserved once; cleared on return
    std::vector<DamagableRef> ricochetHitTargets;
    int ricochetCount = 0;
    int maxRicochets = 0;
    engine::Ref<engine::Collider> bulletCollider;
    DamagableRef currentRicochetTarget;
    DamagableRef nextEnemy;
    float damageReductionFactor = 0.6f;

    // Set by the pool on every hand-out: the flight's parameters, read by the gun's aim.
    float arcHeight = 0.0f;
    float arcHeightVariation = 0.5f;
    bool isTrajectoryBullet = true;

    void InitializePool(PoolHandle<BulletBaseClass> pool) { poolableref = std::move(pool); }
    virtual void InitThis(IDamagable* targetPoint, GunsHandler* gun, CharacterHandler* refhandler,
                          float damageAssigned, float disableTime, bool iscritical, WeaponType weaponType,
                          float extra, float knockback, BulletEffectType eType, bool rotate);
    virtual void OnKill();
    virtual void ClearTrail() {}
    virtual void OnPooled();

    void ApplyBulletEffect(IDamagable* hit);
    void ExplodeRocket();
    IDamagable* FindNextEnemy(IDamagable* hit) const;
    void Ricochet();
    void FreezeBurst();
    void LightningStrike();
    void ResetIgnoredCollisions();
    void ResetRicochetHits();
    void DisableBulletAfterTime() { OnKill(); }

    void OnCreate() override;
    void OnUpdate() override;
    void OnTriggerEnter(engine::Collider& other) override;

protected:
    // The shared scratch of explosion queries: no allocation per blast.
    static std::array<engine::Collider*, kExplosionBufferSize> explosionBuffer;

    // The fighter whose sight the area effects and the bounces read: the gun's, else the shooter.
    CharacterHandler* SightOwner() const;
    // What the contact table does after the effect step, for this kind of projectile.
    virtual void AfterContact(engine::Collider& other, IDamagable* hit);
    // Switches contact with `other` off for the rest of the flight; it is switched back on at return.
    void IgnoreForFlight(engine::Collider& other);
    void SpinStep(float dt);
    void StopTrails();
    // The sight list as it is now: damage may kill and so change the list being walked.
    const std::vector<DamagableRef>& SnapshotSight();
    // Circle damage around `centre` into the shared buffer: each IDamagable at most once, never the
    // firing fighter. Returns how many were damaged.
    int DamageInCircle(glm::vec2 centre, float radius, engine::LayerMask mask, bool isCritical,
                       std::optional<WeaponType> weapon, bool countRocketHits);

    bool exploded_ = false;  // this flight already burst on contact

private:
    std::vector<DamagableRef> sightScratch_;
};

class TrajectoryBullet2D : public BulletBaseClass {
public:
    static constexpr float kBoomerangReach = 15.0f;  // world units from the fighter
    static constexpr float kStraightExtraSeconds = 0.2f;
    static constexpr float kReturnArrival = 0.1f;  // world units: a returning shot is home
    static constexpr const char* kReturnCall = "StartReturn";

    engine::Ref<engine::WorldDrawable> bulletSprite;  // the drawn shot: hidden when it ends
    engine::Ref<engine::TrailRenderer> bulletTrail;
    bool isExplosiveBullet = false;  // copied per weapon on every fetch: only explosive weapons blow up
    engine::Ref<engine::ParticleEffect> explosiveParticle;
    float explosionRadius = 1.0f;
    float gravity = -9.81f;
    float minArcHeight = 1.0f;
    float maxArcHeight = 5.0f;
    float referenceDistance = 10.0f;
    int randomSeed = 0;
    bool isBoomerang = false;
    float boomerangReturnDelay = 0.1f;
    bool isRicochet = false;
    int maxTrajectoryRicochets = 3;  // the trajectory rule's own bounce limit
    engine::LayerMask ricochetLayers = engine::kAllLayers;
    glm::vec2 startPos{0.0f}, targetPos{0.0f}, prevPos{0.0f}, dir{0.0f};
    float travelTime = 0.0f, startTime = 0.0f, disableTimer = 0.0f;
    int trajectoryRicochetCount = 0;
    bool returning = false;
    bool lifetimeSupplied = false;

    void InitThis(IDamagable* targetPoint, GunsHandler* gun, CharacterHandler* refhandler,
                  float damageAssigned, float disableTime, bool iscritical, WeaponType weaponType,
                  float extra, float knockback, BulletEffectType eType, bool rotate) override;
    void OnKill() override;
    void ClearTrail() override;
    void OnPooled() override;

    // Towards `point`, or where `aimed` will be when `predict`.
    void Launch(glm::vec2 point, IDamagable* aimed, bool predict);
    glm::vec2 PredictTarget(IDamagable* aimed) const;
    void StartReturn();
    void RotateToVelocity(glm::vec2 v);

    void OnUpdate() override;
    // Before each step: a wall's contact stops the body, so a bounce reflects the velocity it hit with.
    void OnFixedUpdate(float dt) override;
    void OnCollisionEnter(engine::Collider& other) override;

protected:
    void AfterContact(engine::Collider& other, IDamagable* hit) override;

private:
    float Now() const;
    void FlightStep();
    void ArcStep(float now);
    bool ReturnedHome();
    void ShowVisuals(bool shown);

    glm::vec2 returnHeading_{0.0f};  // a boomerang on its way home
    glm::vec2 stepVelocity_{0.0f};   // as the last physics step began
};

// A complete projectile as the bullet pool hands it out: a weightless dynamic body with a small trigger
// (a trigger is never pushed; a dynamic body lets Box2D pair it with walkers of any body type, which
// costs far less than the runtime's own pairing of code-moved bodies), its trail, its rocket and
// freeze trails and the spinning picture's node.
TrajectoryBullet2D* MakeProjectileObject(engine::Runtime& runtime, const char* name = "Bullet");
// The one-shot burst an explosion plays where it goes off.
engine::Entity* MakeExplosionParticleObject(engine::Runtime& runtime);

}  // namespace game
