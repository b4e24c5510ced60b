// Frame cost of the component runtime and its heap allocations in a steady-state frame: a plain scene
// of many objects, and a battle-shaped one that starts and ends routines, schedules and cancels
// delayed calls, raises events and hands out and takes back pooled objects every frame.
#include "engine/core/runtime.h"
#include "game/core/poolable.h"

#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

#include "bench/alloc_counter.h"

namespace {

struct Spinner : engine::Component {
    float speed = 90.0f;
    void OnUpdate() override {
        auto& e = GetEntity();
        e.SetLocalRotation(e.LocalRotation() + speed * GetRuntime().DeltaTime());
    }
};

struct Drifter : engine::Component {
    void OnUpdate() override {
        auto& e = GetEntity();
        auto p = e.LocalPosition();
        p.x += 0.5f * GetRuntime().DeltaTime();
        // Wrapping to the other side keeps the position bounded however many frames the harness
        // runs. At 0.5 units a second the trip from -10 to 10 takes 40 seconds.
        if (p.x > 10.0f) p.x = -10.0f;
        e.SetLocalPosition(p);
    }
};

struct Counter : engine::Component {
    int frames = 0;
    void OnUpdate() override { ++frames; }
    // Adding 0 leaves the count as it was; the override gives each object a late update beside its
    // three normal ones.
    void OnLateUpdate() override { frames += 0; }
};

void BuildScene(engine::Runtime& rt, int objects) {
    for (int i = 0; i < objects; ++i) {
        engine::Entity* e = rt.CreateEntity("object");
        e->AddComponent<Spinner>();
        e->AddComponent<Drifter>();
        e->AddComponent<Counter>();
    }
    rt.RunFrames(3);  // past every first frame
}

void BM_Frame1000Objects3Components(benchmark::State& state) {
    engine::Runtime rt;
    BuildScene(rt, 1000);
    long long allocations = 0;
    long long frames = 0;
    for (auto _ : state) {
        // The allocation count is read right before and after the tick, so whatever the harness or
        // the counters below allocate is left out.
        const long long before = bench::Allocations();
        rt.Tick();
        allocations += bench::Allocations() - before;
        ++frames;
    }
    state.counters["allocs_per_frame"] = static_cast<double>(allocations) / static_cast<double>(frames);
    state.counters["objects"] = 1000;
}
BENCHMARK(BM_Frame1000Objects3Components)->Unit(benchmark::kMicrosecond);

// --- Battle-shaped frame

struct Shot : engine::Component {
    game::PoolHandle<Shot> home;
    // Null until the pool's setup callback in Battle sets it. Fly uses it unchecked, so a shot
    // must be set up before it is launched.
    engine::Event<int>* hits = nullptr;
    float flight = 0.2f;
    // The damage is raised before the shot goes home: Return ends this routine, so work placed
    // after it could not be relied on.
    engine::Routine Fly(float seconds) {
        co_await engine::Wait(seconds);
        hits->Raise(3);
        home.Return(this);  // going home ends this routine and cancels the fizzle
    }
    // Starts two timers that race. The guns give flights of 0.10 to 0.25 seconds, so Fly normally
    // finishes well before the 1 second fizzle, and that call is there to be cancelled. Set flight
    // first, since its value is passed to the routine here.
    void Launch() {
        StartRoutine(Fly(flight));
        CallLater("Fizzle", 1.0f, [this] { home.Return(this); });
    }
};

struct Enemy : engine::Component {
    int health = 100;
    int deaths = 0;
    // All enemies listen to the one event, so a single landing shot damages all 60. At 3 damage a
    // hit, 33 hits leave 1 health and the 34th takes it to -2. Health then goes back to 100, the
    // excess is dropped, and the enemy stays in the scene, so the load doesn't shrink.
    void Listen(engine::Event<int>& hits) {
        hits.Subscribe(this, [this](int damage) {
            health -= damage;
            if (health <= 0) {
                health = 100;
                ++deaths;
            }
        });
    }
    void OnUpdate() override {
        auto& e = GetEntity();
        auto p = e.LocalPosition();
        p.y -= 0.3f * GetRuntime().DeltaTime();
        if (p.y < -8.0f) p.y = 8.0f;
        e.SetLocalPosition(p);
    }
};

struct Gun : engine::Component {
    game::Poolable<Shot>* shots = nullptr;
    game::Poolable<engine::Entity>* flashes = nullptr;
    int frame = 0;
    int reloads = 0;
    int phase = 0;
    void OnUpdate() override {
        ++frame;
        const glm::vec3 at = GetEntity().Position();
        // The phase staggers the guns. Phases 0 to 19 fall evenly into the four remainders, so 5
        // of the 20 guns shoot on each frame instead of all 20 on every fourth. The flash test
        // below spreads them the same way, 2 guns a frame.
        if ((frame + phase) % 4 == 0) {
            Shot* shot = shots->Get(at, 90.0f);
            // Flights are 0.10, 0.15, 0.20 or 0.25 seconds by phase, so shots fired together don't
            // all land together. This must come before Launch, which reads the value.
            shot->flight = 0.1f + 0.05f * static_cast<float>(phase % 4);
            shot->Launch();
        }
        if ((frame + phase) % 10 == 0) flashes->Get(at, std::nullopt, 0.25f);  // a timed return
        // A call is scheduled every frame, and on even frames a cancel by name follows at once, so
        // both paths are part of the measured frame.
        CallLater("Reload", 0.1f, [this] { ++reloads; });
        if (frame % 2 == 0) CancelCall("Reload");
    }
};

// Build it in place and don't copy or move it: the pool callbacks capture this and the shots keep
// the address of hits. The runtime is declared before the pools, so it exists when they are made
// and is destroyed after them.
struct Battle {
    static constexpr int kGuns = 20;
    static constexpr int kEnemies = 60;

    engine::Runtime rt;
    engine::Event<int> hits;
    std::unique_ptr<game::Poolable<Shot>> shots;
    std::unique_ptr<game::Poolable<engine::Entity>> flashes;
    std::vector<Enemy*> enemies;

    Battle() {
        shots = std::make_unique<game::Poolable<Shot>>(
            16, [this] { return rt.CreateEntity("shot")->AddComponent<Shot>(); },
            [this](Shot* s) {
                // This dereferences shots, so it may run only once make_unique has returned and
                // the member is set.
                s->home = shots->Handle();
                s->hits = &hits;
            });
        flashes =
            std::make_unique<game::Poolable<engine::Entity>>(8, [this] { return rt.CreateEntity("flash"); });
        for (int i = 0; i < kEnemies; ++i) {
            engine::Entity* e = rt.CreateEntity("enemy");
            // Rows of ten by integer division: enemy 37 stands at x = 2, y = 3.
            e->SetLocalPosition({static_cast<float>(i % 10) - 5.0f, static_cast<float>(i / 10), 0.0f});
            auto* enemy = e->AddComponent<Enemy>();
            enemy->Listen(hits);
            enemies.push_back(enemy);
        }
        for (int i = 0; i < kGuns; ++i) {
            auto* gun = rt.CreateEntity("gun")->AddComponent<Gun>();
            gun->GetEntity().SetLocalPosition({static_cast<float>(i) * 0.5f - 5.0f, -6.0f, 0.0f});
            // The gun uses both pools unchecked in OnUpdate, so they are wired here, before the
            // first frame runs below.
            gun->shots = shots.get();
            gun->flashes = flashes.get();
            gun->phase = i;
        }
        rt.RunFrames(600);  // pools, lists and name tables reach their steady size
    }
};

void BM_BattleShapedFrame(benchmark::State& state) {
    Battle battle;
    long long allocations = 0;
    long long frames = 0;
    // Sampled after the warm-up and before the timed loop, while the pending calls are read after
    // it.
    const std::size_t routinesBefore = battle.rt.Routines().Count();
    for (auto _ : state) {
        const long long before = bench::Allocations();
        battle.rt.Tick();
        allocations += bench::Allocations() - before;
        ++frames;
    }
    // Includes deaths from the 600 warm-up frames, as nothing resets the counts.
    int deaths = 0;
    for (Enemy* e : battle.enemies) deaths += e->deaths;
    state.counters["allocs_per_frame"] = static_cast<double>(allocations) / static_cast<double>(frames);
    state.counters["routines_live"] = static_cast<double>(routinesBefore);
    state.counters["calls_pending"] = static_cast<double>(battle.rt.Routines().PendingCallCount());
    state.counters["enemy_deaths"] = deaths;
}
BENCHMARK(BM_BattleShapedFrame)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
