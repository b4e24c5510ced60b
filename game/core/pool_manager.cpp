/*
 * Builds the battle's object pools from a set of factories and lends their objects out. The
 * constructor only stores the factories; OnCreate turns them into pools, so it has to run before
 * the Get and Return methods, which go straight through the pool pointers. A shot leaves through
 * GetWeaponBullet, which sets its flight values anew, and goes back through ReturnWeaponBullet or
 * through the pool handle it received on hand-out.
 */
#include "game/core/pool_manager.h"

#include "engine/core/runtime.h"
#include "game/battle/fire_area.h"
#include "game/board/board_builder.h"
#include "game/board/gear_token.h"
#include "game/board/gear_trigger.h"
#include "game/core/game_manager.h"
#include "game/core/init.h"

namespace game {

namespace {
template <class T>
std::function<T*()> BareComponent(std::string name) {
    return [name = std::move(name)]() -> T* {
        return engine::Runtime::Current()->CreateEntity(name)->AddComponent<T>();
    };
}
// The name is moved into the lambda because the pool keeps the factory and calls it again whenever
// no idle object is left, long after this call has returned.
std::function<engine::Entity*()> BareEntity(std::string name) {
    return [name = std::move(name)]() { return engine::Runtime::Current()->CreateEntity(name); };
}
}  // namespace

PoolManager::Templates PoolManager::DefaultTemplates() {
    Templates t;
    t.deathParticle = BareEntity("DeathParticle");
    // The runtime is looked up when an object is made, not when the template is built, so here and
    // below no template is tied to the runtime that was current at construction.
    t.fireEffect = [] { return MakeFireAreaObject(*engine::Runtime::Current()); };
    t.ExplosionParticle = [] { return MakeExplosionParticleObject(*engine::Runtime::Current()); };
    t.bowGear = [] { return MakeGearObject(*engine::Runtime::Current()); };
    t.gearTrigger = [] { return MakeMotorObject(*engine::Runtime::Current()); };
    t.dynamicBullet = [] { return MakeGearTokenObject(*engine::Runtime::Current()); };
    // Every gun shoots trajectory projectiles; the other two pools keep the same kind of object.
    auto projectile = [](const char* name) {
        // The lambda keeps the bare pointer, so `name` must outlive the pool; the string literals
        // passed below do.
        return
            [name]() -> BulletBaseClass* { return MakeProjectileObject(*engine::Runtime::Current(), name); };
    };
    t.Bullet = projectile("Bullet");
    t.ParabolicBullet = projectile("ParabolicBullet");
    t.ExplosiveBullet = projectile("ExplosiveBullet");
    t.spawnerHut = [] { return MakeSpawnerHutObject(*engine::Runtime::Current()); };
    return t;
}

void PoolManager::OnCreate() {
    // The 5 is the number made up front, not a limit: a sixth Get with none returned calls the
    // template again.
    DeathParticlePool = std::make_unique<Poolable<engine::Entity>>(5, templates_.deathParticle);
    FireEffectPool = std::make_unique<Poolable<engine::Entity>>(5, templates_.fireEffect);
    ExplosionParticlePool = std::make_unique<Poolable<engine::Entity>>(5, templates_.ExplosionParticle);
    // Counting happens on hand-out only, before Get applies the active flag. A gear lent, returned
    // and lent again goes from 1 to 2, so a holder that noted 1 sees that its gear has changed
    // hands.
    GenericGearPool = std::make_unique<Poolable<Gear>>(
        5, templates_.bowGear, [this](Gear* g) { ++gearHandOuts_[g]; }, [](Gear* g) { g->OnPooled(); });
    GearTriggerPool = std::make_unique<Poolable<GearTrigger>>(
        2, templates_.gearTrigger, [](GearTrigger* t) { t->InitializeScale(); },
        [](GearTrigger* t) { t->OnPooled(); });
    DynamicBulletPool = std::make_unique<Poolable<DynamicBullet>>(3, templates_.dynamicBullet, nullptr,
                                                                  [](DynamicBullet* b) { b->OnPooled(); });
    // Each shot learns its own pool on every hand-out, so that it can go back by itself.
    // The slot is a member of this component, so the callback may hold on to it.
    auto bulletPool = [](std::function<BulletBaseClass*()> make,
                         std::unique_ptr<Poolable<BulletBaseClass>>& slot) {
        // Prefilling does not run the hand-out callback, so `slot` is first read after this
        // assignment has set it. The handle is weak, so shots do not keep a closed pool alive.
        slot = std::make_unique<Poolable<BulletBaseClass>>(
            5, std::move(make), [&slot](BulletBaseClass* b) { b->InitializePool(slot->Handle()); },
            [](BulletBaseClass* b) { b->OnPooled(); });
    };
    bulletPool(templates_.Bullet, BulletPool);
    bulletPool(templates_.ParabolicBullet, ParabolicBulletPool);
    bulletPool(templates_.ExplosiveBullet, ExplosiveBulletPool);
    HutPool = std::make_unique<Poolable<EnemySpawnerHut>>(1, templates_.spawnerHut);
}

// Null only when no idle shot is left and the template makes none. Without data for the weapon the
// shot is still handed out, with its sprite and trajectory flag left untouched here.
BulletBaseClass* PoolManager::GetWeaponBullet(WeaponType weaponType, std::optional<glm::vec3> position,
                                              std::optional<float> rotation, engine::Entity* parent,
                                              bool active) {
    // Every weapon shoots from the one pool; the weapon only dresses the shot.
    BulletBaseClass* bullet = BulletPool->Get(position, rotation, parent, active);
    if (!bullet) return nullptr;
    const Init* init = Init::instance();
    const WeaponData* weapon =
        init && init->weaponsDataAll ? init->weaponsDataAll->GetWeaponData(weaponType) : nullptr;
    if (weapon) bullet->Sprite = weapon->BulletSprite(1);
    auto& rng = GetRuntime().Rng("combat");
    // Arc height is drawn before speed from the shared "combat" stream; adding, removing or
    // swapping draws changes the values that later draws receive.
    bullet->arcHeight = static_cast<float>(rng.Range(1, 8));
    // Has to follow Get, which moves the shot: cleared earlier, the trail could still span the
    // jump from the old place to the new one.
    bullet->ClearTrail();
    bullet->bulletSpeed = static_cast<float>(rng.Range(17, 25));
    bullet->arcHeightVariation = 5.0f;
    if (weapon) bullet->isTrajectoryBullet = weapon->isTrajectoryBullet;
    // Only the weapons whose hit is a blast blow up where their flight ends.
    if (auto* shot = dynamic_cast<TrajectoryBullet2D*>(bullet)) {
        // Written in both cases, so a reused shot that was explosive on its last flight does not
        // stay so for another weapon.
        shot->isExplosiveBullet = weapon && weapon->bulletEffectType == BulletEffectType::Burst;
    }
    return bullet;
}

std::uint64_t PoolManager::GearHandOuts(const Gear* gear) const {
    const auto it = gearHandOuts_.find(gear);
    return it == gearHandOuts_.end() ? 0 : it->second;
}

// Pass only shots taken from BulletPool, since the pool does not check where an object came from.
// Null or an already idle shot is ignored.
void PoolManager::ReturnWeaponBullet(WeaponType /*weaponType*/, BulletBaseClass* bullet) {
    BulletPool->Return(bullet);
}

// A position without a rotation makes the pool set the rotation to 0. With no GameManager, or no
// gearParent, the motor is handed out without a parent.
GearTrigger* PoolManager::GetGearTrigger(glm::vec3 position) {
    GameManager* gm = GameManager::Instance();
    engine::Entity* parent = gm ? gm->gearParent.Get() : nullptr;
    return GearTriggerPool->Get(position, std::nullopt, parent, true);
}

void PoolManager::ReturnGearTrigger(GearTrigger* trigger) {
    GearTriggerPool->Return(trigger);
}

EnemySpawnerHut* PoolManager::GetSpawnerHut(glm::vec3 position) {
    return HutPool->Get(position, std::nullopt, nullptr, true);
}

void PoolManager::ReturnSpawnerHut(EnemySpawnerHut* hut) {
    HutPool->Return(hut);
}

}  // namespace game
