// Frame cost of the component runtime and its heap allocations in a steady-state frame.
#include "engine/core/runtime.h"

#include <benchmark/benchmark.h>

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
        if (p.x > 10.0f) p.x = -10.0f;
        e.SetLocalPosition(p);
    }
};

struct Counter : engine::Component {
    int frames = 0;
    void OnUpdate() override { ++frames; }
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
        const long long before = bench::Allocations();
        rt.Tick();
        allocations += bench::Allocations() - before;
        ++frames;
    }
    state.counters["allocs_per_frame"] = static_cast<double>(allocations) / static_cast<double>(frames);
    state.counters["objects"] = 1000;
}
BENCHMARK(BM_Frame1000Objects3Components)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
