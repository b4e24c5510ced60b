// PoolManager: the battle screen's pools of effects, gears, motors, tokens, shots and huts, built at
// creation in a fixed order and sizes.
#pragma once

#include "engine/core/entity.h"
#include "game/battle/bullets.h"
#include "game/battle/character_handler.h"
#include "game/battle/enemy_spawner_hut.h"
#include "game/board/gear.h"
#include "game/board/gear_trigger.h"
#include "game/core/poolable.h"
#include "game/core/singleton.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <unordered_map>

namespace game {

class PoolManager : public Singleton<PoolManager> {
public:
    // The object templates: each makes one fresh object. The defaults make objects that work headless
    // (bodies, triggers, trails, particles); the battle's painters dress them.
    struct Templates {
        std::function<engine::Entity*()> deathParticle;
        std::function<engine::Entity*()> fireEffect;
        std::function<engine::Entity*()> ExplosionParticle;
        std::function<Gear*()> bowGear;
        std::function<GearTrigger*()> gearTrigger;
        std::function<DynamicBullet*()> dynamicBullet;
        std::function<BulletBaseClass*()> Bullet;
        std::function<BulletBaseClass*()> ParabolicBullet;
        std::function<BulletBaseClass*()> ExplosiveBullet;
        std::function<EnemySpawnerHut*()> spawnerHut;
    };
    static Templates DefaultTemplates();

    PoolManager() : PoolManager(DefaultTemplates()) {}
    explicit PoolManager(Templates templates) : templates_(std::move(templates)) {}

    std::unique_ptr<Poolable<engine::Entity>> DeathParticlePool;
    std::unique_ptr<Poolable<engine::Entity>> FireEffectPool;
    std::unique_ptr<Poolable<engine::Entity>> ExplosionParticlePool;
    std::unique_ptr<Poolable<Gear>> GenericGearPool;
    std::unique_ptr<Poolable<GearTrigger>> GearTriggerPool;
    std::unique_ptr<Poolable<DynamicBullet>> DynamicBulletPool;
    std::unique_ptr<Poolable<BulletBaseClass>> BulletPool;
    std::unique_ptr<Poolable<BulletBaseClass>> ParabolicBulletPool;
    std::unique_ptr<Poolable<BulletBaseClass>> ExplosiveBulletPool;
    std::unique_ptr<Poolable<EnemySpawnerHut>> HutPool;
    // Declared for the fighters' pools, which live in CharacterHandlerPool; never filled here.
    std::unique_ptr<Poolable<CharacterHandler>> shooterPool, archerPool, rocketLauncherPool, ZombiesPool;

    void OnCreate() override;

    // How many times the gear pool has handed out `gear`: a token tells by it whether the gear that
    // released it is still that gear, or was returned and handed out again as another.
    std::uint64_t GearHandOuts(const Gear* gear) const;

    BulletBaseClass* GetWeaponBullet(WeaponType weaponType, std::optional<glm::vec3> position,
                                     std::optional<float> rotation, engine::Entity* parent, bool active);
    void ReturnWeaponBullet(WeaponType weaponType, BulletBaseClass* bullet);
    GearTrigger* GetGearTrigger(glm::vec3 position);
    void ReturnGearTrigger(GearTrigger* trigger);
    EnemySpawnerHut* GetSpawnerHut(glm::vec3 position);
    void ReturnSpawnerHut(EnemySpawnerHut* hut);

private:
    Templates templates_;
    std::unordered_map<const Gear*, std::uint64_t> gearHandOuts_;
};

}  // namespace game
