// A battlefield without its screen for the shots: the battle's layers, the pools, a player fighter with
// its gun, and targets that record every hit.
#pragma once

#include "engine/anim/particle_effect.h"
#include "engine/physics/collider.h"
#include "engine/physics/physics_world.h"
#include "engine/physics/rigid_body_2d.h"
#include "game/battle/battle_layers.h"
#include "game/battle/bullets.h"
#include "game/battle/character_handler.h"
#include "game/battle/guns_handler.h"
#include "game/battle/ux_manager.h"
#include "game/core/pool_manager.h"
#include "game/retention/mission_types.h"
#include "game/shell/audio_manager.h"
#include "tests/game/game_test_support.h"

#include <glm/vec2.hpp>

#include <numeric>
#include <optional>
#include <string>
#include <vector>

namespace game::testing {

// Anything that can be hit, keeping each hit it takes.
struct Hit {
    float damage = 0.0f;
    CharacterHandler* attacker = nullptr;
    bool critical = false;
    std::optional<WeaponType> weapon;
};

class Dummy : public engine::Component, public IDamagable {
public:
    std::vector<Hit> hits;
    engine::Event<IDamagable*> died;
    bool alive = true;

    engine::Entity& Transform() override { return GetEntity(); }
    engine::Event<IDamagable*>& DiedEvent() override { return died; }
    bool isAlive() const override { return alive; }
    void TakeDamage(float damageCount, CharacterHandler* attacker, bool critical,
                    std::optional<WeaponType> weaponType) override {
        hits.push_back({damageCount, attacker, critical, weaponType});
    }
    float Total() const {
        return std::accumulate(hits.begin(), hits.end(), 0.0f,
                               [](float sum, const Hit& h) { return sum + h.damage; });
    }
};

// A fighter whose state the test sets by hand: it runs none of its own frames, keeps the hits and
// pushes it is given.
class TestFighter : public CharacterHandler {
public:
    std::vector<Hit> hits;
    std::vector<std::pair<glm::vec2, float>> pushes;

    void OnCreate() override {}
    void OnStart() override {}
    void OnUpdate() override {}
    void TakeDamage(float damageValue, CharacterHandler* attacker, bool isCritical,
                    std::optional<WeaponType> weaponType) override {
        hits.push_back({damageValue, attacker, isCritical, weaponType});
    }
    void ApplyKnockback(glm::vec2 direction, float amount) override {
        pushes.emplace_back(direction, amount);
    }
};

class ShotTest : public GameTest {
protected:
    static constexpr float kSpeed = 20.0f;  // world units per second, for every shot of these tests

    void SetUp() override {
        GameTest::SetUp();
        StartRuntime();
        physics = &runtime->Get<engine::PhysicsWorld>();
        battle_layers::ApplyBattleLayerMatrix(*physics);
        engine::Entity* session = runtime->CreateEntity("Session");
        pools = session->AddComponent<PoolManager>();
        missions = session->AddComponent<MissionTypes>();
        audio = session->AddComponent<AudioManager>();
        shooter = Fighter({0.0f, 0.0f}, CharacterTeam::PlayerTeam);
        gun = shooter->GetEntity().AddComponent<GunsHandler>();
        gun->characterHandler = shooter;
        shooter->gunHandler = gun;
    }

    // A target on the enemy layer, seen by the shooter unless told otherwise.
    Dummy* Enemy(glm::vec2 at, float radius = 0.5f, bool inSight = true) {
        engine::Entity* e = runtime->CreateEntity("Enemy" + std::to_string(++made_));
        e->SetLayer(battle_layers::kEnemy);
        e->SetPosition({at.x, at.y, 0.0f});
        e->AddComponent<engine::RigidBody2D>(engine::BodyType::Kinematic);
        e->AddComponent<engine::Collider>(engine::ColliderDef::Circle(radius));
        auto* d = e->AddComponent<Dummy>();
        if (inSight) shooter->opponentsInSight.emplace_back(d);
        return d;
    }
    // A point to aim at that nothing meets: no collider.
    Dummy* Mark(glm::vec2 at) {
        engine::Entity* e = runtime->CreateEntity("Mark" + std::to_string(++made_));
        e->SetPosition({at.x, at.y, 0.0f});
        return e->AddComponent<Dummy>();
    }
    TestFighter* Fighter(glm::vec2 at, CharacterTeam team) {
        const bool player = team == CharacterTeam::PlayerTeam;
        engine::Entity* e = runtime->CreateEntity(player ? "Player" : "Zombie" + std::to_string(++made_));
        e->SetLayer(player ? battle_layers::kPlayer : battle_layers::kEnemy);
        e->SetPosition({at.x, at.y, 0.0f});
        e->AddComponent<engine::RigidBody2D>(engine::BodyType::Kinematic);
        e->AddComponent<engine::Collider>(engine::ColliderDef::Circle(0.5f));
        auto* f = e->AddComponent<TestFighter>();
        f->characterTeam = team;
        f->OpponentLayerMask = engine::LayerBit(player ? battle_layers::kEnemy : battle_layers::kPlayer);
        return f;
    }
    // A shot from the bullet pool at `from`, flying straight or on an arc (flat unless told).
    TrajectoryBullet2D* Shot(glm::vec2 from, bool straight) {
        BulletBaseClass* b =
            pools->GetWeaponBullet(WeaponType::Bullet, glm::vec3(from, 0.0f), std::nullopt, nullptr, true);
        auto* shot = dynamic_cast<TrajectoryBullet2D*>(b);
        EXPECT_NE(shot, nullptr);
        shot->bulletSpeed = kSpeed;
        shot->arcHeightVariation = 0.0f;
        shot->isTrajectoryBullet = !straight;
        return shot;
    }
    void Fire(TrajectoryBullet2D* shot, IDamagable* at, float damage, BulletEffectType effect,
              float extra = 0.0f, WeaponType weapon = WeaponType::Bullet, float disableTime = 2.0f) {
        shot->InitThis(at, gun, shooter, damage, disableTime, false, weapon, extra, 0.0f, effect, false);
    }
    void Frames(int n) {
        for (int i = 0; i < n; ++i) runtime->Tick();
    }
    // Frames until the shot has ended, at most `limit`; false when it still flies.
    bool UntilEnded(const BulletBaseClass* shot, int limit = 300) {
        return RunUntil([&] { return shot->isKilled; }, limit);
    }
    static glm::vec2 At(const engine::Component* c) { return glm::vec2(c->GetEntity().Position()); }

    // The fighters' status effects are theirs to build: where they are not, the checks on them wait.
    bool StatusEffectsBuilt() {
        TestFighter* probe = Fighter({50.0f, 50.0f}, CharacterTeam::EnemyTeam);
        probe->FreezeForSeconds(1.0f);
        const bool built = probe->isFrozen;
        probe->GetEntity().Destroy();
        return built;
    }

    engine::PhysicsWorld* physics = nullptr;
    PoolManager* pools = nullptr;
    MissionTypes* missions = nullptr;
    AudioManager* audio = nullptr;
    TestFighter* shooter = nullptr;
    GunsHandler* gun = nullptr;

private:
    int made_ = 0;
};

}  // namespace game::testing
