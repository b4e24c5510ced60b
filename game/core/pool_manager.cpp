#include "game/core/pool_manager.h"

#include "engine/core/runtime.h"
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
std::function<engine::Entity*()> BareEntity(std::string name) {
    return [name = std::move(name)]() { return engine::Runtime::Current()->CreateEntity(name); };
}
}  // namespace

PoolManager::Templates PoolManager::DefaultTemplates() {
    Templates t;
    t.deathParticle = BareEntity("DeathParticle");
    t.fireEffect = BareEntity("FireEffect");
    t.ExplosionParticle = BareEntity("ExplosionParticle");
    t.bowGear = [] { return MakeGearObject(*engine::Runtime::Current()); };
    t.gearTrigger = [] { return MakeMotorObject(*engine::Runtime::Current()); };
    t.dynamicBullet = [] { return MakeTokenObject(*engine::Runtime::Current()); };
    t.Bullet = BareComponent<BulletBaseClass>("Bullet");
    t.ParabolicBullet = BareComponent<BulletBaseClass>("ParabolicBullet");
    t.ExplosiveBullet = BareComponent<BulletBaseClass>("ExplosiveBullet");
    t.spawnerHut = BareComponent<EnemySpawnerHut>("SpawnerHut");
    return t;
}

void PoolManager::OnCreate() {
    DeathParticlePool = std::make_unique<Poolable<engine::Entity>>(5, templates_.deathParticle);
    FireEffectPool = std::make_unique<Poolable<engine::Entity>>(5, templates_.fireEffect);
    ExplosionParticlePool = std::make_unique<Poolable<engine::Entity>>(5, templates_.ExplosionParticle);
    GenericGearPool =
        std::make_unique<Poolable<Gear>>(5, templates_.bowGear, nullptr, [](Gear* g) { g->OnPooled(); });
    GearTriggerPool = std::make_unique<Poolable<GearTrigger>>(
        2, templates_.gearTrigger, [](GearTrigger* t) { t->InitializeScale(); },
        [](GearTrigger* t) { t->OnPooled(); });
    DynamicBulletPool = std::make_unique<Poolable<DynamicBullet>>(3, templates_.dynamicBullet, nullptr,
                                                                  [](DynamicBullet* b) { b->OnPooled(); });
    // Each shot learns its own pool on every hand-out, so that it can go back by itself.
    // The slot is a member of this component, so the callback may hold on to it.
    auto bulletPool = [](std::function<BulletBaseClass*()> make,
                         std::unique_ptr<Poolable<BulletBaseClass>>& slot) {
        slot = std::make_unique<Poolable<BulletBaseClass>>(
            5, std::move(make), [&slot](BulletBaseClass* b) { b->InitializePool(slot->Handle()); },
            [](BulletBaseClass* b) { b->OnPooled(); });
    };
    bulletPool(templates_.Bullet, BulletPool);
    bulletPool(templates_.ParabolicBullet, ParabolicBulletPool);
    bulletPool(templates_.ExplosiveBullet, ExplosiveBulletPool);
    HutPool = std::make_unique<Poolable<EnemySpawnerHut>>(1, templates_.spawnerHut);
}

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
    bullet->arcHeight = static_cast<float>(rng.Range(1, 8));
    bullet->ClearTrail();
    bullet->bulletSpeed = static_cast<float>(rng.Range(17, 25));
    bullet->arcHeightVariation = 5.0f;
    if (weapon) bullet->isTrajectoryBullet = weapon->isTrajectoryBullet;
    return bullet;
}

void PoolManager::ReturnWeaponBullet(WeaponType /*weaponType*/, BulletBaseClass* bullet) {
    BulletPool->Return(bullet);
}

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
