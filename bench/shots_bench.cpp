// A battlefield at its busiest for the shots: 60 enemies walking across, 200 shots in flight at
// once (arcs, straight lines, piercing, bouncing, blasts, fire bombs and boomerangs), each one thrown
// again as soon as it ends. Reports the cost of a frame and its heap allocations once the pools have
// grown to what the fight needs.
//
// The frame's time goes almost all to the physics step (Box2D's pairs, the runtime's own pairing of
// code-moved bodies and its contact bookkeeping); the shots' own code is a few percent of it. After a
// minute of play the steady frame allocates about once in twenty frames, all inside the physics
// (the contact tracker's commit, and a collider's list of switched-off pairs growing to a new size).
#include "engine/core/log.h"
#include "engine/core/runtime.h"
#include "engine/physics/collider.h"
#include "engine/physics/physics_world.h"
#include "engine/physics/rigid_body_2d.h"
#include "game/battle/battle_layers.h"
#include "game/battle/bullets.h"
#include "game/battle/character_handler.h"
#include "game/battle/guns_handler.h"
#include "game/core/pool_manager.h"
#include "game/retention/mission_types.h"
#include "game/shell/audio_manager.h"

#include <benchmark/benchmark.h>

#include "bench/alloc_counter.h"

#include <unistd.h>
#include <array>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace {

using namespace engine;
namespace layers = game::battle_layers;

// An enemy that only walks and takes hits.
class Walker : public Component, public game::IDamagable {
public:
    Event<game::IDamagable*> died;
    float taken = 0.0f;
    Entity& Transform() override { return GetEntity(); }
    Event<game::IDamagable*>& DiedEvent() override { return died; }
    bool isAlive() const override { return true; }
    void TakeDamage(float d, game::CharacterHandler*, bool, std::optional<game::WeaponType>) override {
        taken += d;
    }
    // Across the field and round again.
    void OnUpdate() override {
        glm::vec3 p = GetEntity().Position();
        if (p.x < -8.0f) GetEntity().GetComponent<RigidBody2D>()->Teleport({8.0f, p.y});
    }
};

// The thrower: its sight is set by hand and it runs none of a fighter's own frames.
class Thrower : public game::CharacterHandler {
public:
    void OnCreate() override {}
    void OnStart() override {}
    void OnUpdate() override {}
    void TakeDamage(float, game::CharacterHandler*, bool, std::optional<game::WeaponType>) override {}
};

struct Kind {
    game::WeaponType weapon;
    game::BulletEffectType effect;
    float extra;
    bool straight;
};
constexpr std::array<Kind, 8> kKinds{{
    {game::WeaponType::Arrow, game::BulletEffectType::None, 0.0f, false},
    {game::WeaponType::Bullet, game::BulletEffectType::None, 0.0f, true},
    {game::WeaponType::Harpoon, game::BulletEffectType::Pierce, 3.0f, true},
    {game::WeaponType::NinjaStar, game::BulletEffectType::Ricochet, 2.0f, true},
    {game::WeaponType::Rocket, game::BulletEffectType::Burst, 2.0f, true},
    {game::WeaponType::Moltovo, game::BulletEffectType::Burst, 1.5f, false},
    {game::WeaponType::Kunai, game::BulletEffectType::Poison, 2.0f, true},
    {game::WeaponType::Boomerang, game::BulletEffectType::Boomerang, 0.0f, false},
}};

class Field {
public:
    static constexpr int kEnemies = 60;
    static constexpr int kShots = 200;

    Field()
        : dir_(std::filesystem::temp_directory_path() /
               ("cogstorm_shots_bench_" + std::to_string(getpid()))) {
        std::filesystem::create_directories(dir_);
        rt = std::make_unique<Runtime>(RuntimeConfig{true, dir_.string(), 7});
        auto& physics = rt->Get<PhysicsWorld>();
        physics.SetGravity({0.0f, -9.81f});
        layers::ApplyBattleLayerMatrix(physics);
        Entity* session = rt->CreateEntity("Session");
        pools = session->AddComponent<game::PoolManager>();
        session->AddComponent<game::MissionTypes>();
        session->AddComponent<game::AudioManager>();
        Entity* player = rt->CreateEntity("Player");
        player->SetLayer(layers::kPlayer);
        player->SetPosition({-9.0f, 0.0f, 0.0f});
        thrower = player->AddComponent<Thrower>();
        thrower->characterTeam = game::CharacterTeam::PlayerTeam;
        thrower->OpponentLayerMask = LayerBit(layers::kEnemy);
        gun = player->AddComponent<game::GunsHandler>();
        gun->characterHandler = thrower;
        for (int i = 0; i < kEnemies; ++i) {
            Entity* e = rt->CreateEntity("Enemy");
            e->SetLayer(layers::kEnemy);
            e->SetPosition(
                {-6.0f + 0.23f * static_cast<float>(i), -3.0f + 0.1f * static_cast<float>(i), 0.0f});
            BodyDef body;
            body.type = BodyType::Kinematic;
            body.velocity = {-1.0f, 0.0f};
            e->AddComponent<RigidBody2D>(body);
            e->AddComponent<Collider>(ColliderDef::Circle(0.4f));
            walkers.push_back(e->AddComponent<Walker>());
            thrower->opponentsInSight.emplace_back(walkers.back());
        }
        shots.resize(kShots, nullptr);
        for (int i = 0; i < kShots; ++i) Throw(i);
    }
    ~Field() {
        rt.reset();
        std::error_code ignored;
        std::filesystem::remove_all(dir_, ignored);
    }

    // One shot of the mix, from the thrower's spot towards one of the walkers.
    void Throw(int i) {
        const Kind& k = kKinds[static_cast<std::size_t>(i) % kKinds.size()];
        const glm::vec3 from{-9.0f, -4.0f + 0.04f * static_cast<float>(i), 0.0f};
        auto* shot = dynamic_cast<game::TrajectoryBullet2D*>(
            pools->GetWeaponBullet(k.weapon, from, 0.0f, nullptr, true));
        shots[static_cast<std::size_t>(i)] = shot;
        if (!shot) return;
        shot->isTrajectoryBullet = !k.straight;
        shot->isExplosiveBullet = k.effect == game::BulletEffectType::Burst;
        Walker* target = walkers[static_cast<std::size_t>(next_++ % kEnemies)];
        const float lifetime = k.effect == game::BulletEffectType::Boomerang ? 6.0f : 2.0f;
        shot->InitThis(target, gun, thrower, 10.0f, lifetime, false, k.weapon, k.extra, 0.0f, k.effect, true);
    }
    void Frame() {
        rt->Tick();
        for (int i = 0; i < kShots; ++i) {
            const game::BulletBaseClass* s = shots[static_cast<std::size_t>(i)];
            if (!s || s->isKilled) Throw(i);
        }
    }

    std::unique_ptr<Runtime> rt;
    game::PoolManager* pools = nullptr;
    Thrower* thrower = nullptr;
    game::GunsHandler* gun = nullptr;
    std::vector<Walker*> walkers;
    std::vector<game::TrajectoryBullet2D*> shots;

private:
    std::filesystem::path dir_;
    int next_ = 0;
};

void BM_TwoHundredShotsOverSixtyEnemies(benchmark::State& state) {
    Log::SetConsoleEnabled(false);
    Field field;
    // A minute of game time first: every pool, buffer and routine block reaches its working size.
    for (int i = 0; i < 3600; ++i) field.Frame();
    long long allocations = 0;
    long long frames = 0;
    for (auto _ : state) {
        const long long before = bench::Allocations();
        field.Frame();
        allocations += bench::Allocations() - before;
        ++frames;
    }
    state.counters["allocs_per_frame"] = static_cast<double>(allocations) / static_cast<double>(frames);
    int flying = 0;
    for (const game::BulletBaseClass* s : field.shots) flying += s && !s->isKilled ? 1 : 0;
    state.counters["shots_in_flight"] = flying;
    int patches = 0;
    int burning = 0;
    for (const auto& e : field.rt->Entities()) {
        if (e->Name() != "FireEffect") continue;
        ++patches;
        burning += e->ActiveSelf() ? 1 : 0;
    }
    state.counters["fire_patches"] = patches;
    state.counters["fire_burning"] = burning;
}
BENCHMARK(BM_TwoHundredShotsOverSixtyEnemies)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
