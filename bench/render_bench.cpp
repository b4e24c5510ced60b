// Drawing cost: a full frame through the render system with the software renderer (the window's
// fallback, and the slowest backend), the same frame headless, and painting one gear sprite.
#include "engine/core/entity.h"
#include "engine/core/log.h"
#include "engine/core/runtime.h"
#include "engine/render/camera.h"
#include "engine/render/null_renderer.h"
#include "engine/render/palette.h"
#include "engine/render/render_system.h"
#include "engine/render/sdl_renderer.h"
#include "engine/render/sprite_library.h"
#include "engine/render/sprite_renderer.h"
#include "engine/render/world_text.h"

#include <benchmark/benchmark.h>

#include "bench/alloc_counter.h"

#include <array>
#include <memory>
#include <string>

namespace {

using namespace engine;

constexpr int kSprites = 500;
constexpr int kTexts = 100;

// 500 sprites of mixed kinds, turned and tinted, and 100 distinct texts, all within the view.
void BuildScene(Runtime& rt) {
    auto& library = rt.Get<SpriteLibrary>();
    rt.CreateEntity("camera")->AddComponent<Camera>()->orthographicSize = 5.0f;
    const std::array<const char*, 8> names = {"shape/gear", "icon/coin",  "icon/heart",   "shape/circle",
                                              "icon/sword", "shape/star", "icon/diamond", "shape/panel"};
    Random& rng = rt.Rng("bench");
    for (int i = 0; i < kSprites; ++i) {
        Entity* e = rt.CreateEntity("sprite");
        e->SetPosition({rng.Range(-2.6f, 2.6f), rng.Range(-4.6f, 4.6f), 0.0f});
        e->SetRotation(rng.Range(0.0f, 360.0f));
        auto* s =
            e->AddComponent<SpriteRenderer>(library.Get(names[static_cast<std::size_t>(i) % names.size()]));
        s->size = {0.6f, 0.6f};
        s->orderInLayer = i % 7;
        s->color = i % 3 == 0 ? Palette::Sky : Color::White();
    }
    for (int i = 0; i < kTexts; ++i) {
        Entity* e = rt.CreateEntity("text");
        e->SetPosition({rng.Range(-2.2f, 2.2f), rng.Range(-4.6f, 4.6f), 0.0f});
        auto* t = e->AddComponent<WorldText>(fmt::format("-{}", 100 + i * 37), 0.3f);
        t->bold = true;
        t->outlineWidth = i % 2 == 0 ? 0.02f : 0.0f;
    }
}

void BM_FrameSoftware(benchmark::State& state) {
    Log::SetConsoleEnabled(false);
    Runtime rt;
    auto& system = rt.Get<RenderSystem>();
    system.SetRenderer(
        SdlRenderer::Software(static_cast<int>(state.range(0)), static_cast<int>(state.range(1))));
    BuildScene(rt);
    rt.Tick();
    system.Draw();  // paints the sprites and fills the text cache
    const long long before = bench::Allocations();
    for (auto _ : state) system.Draw();
    state.counters["allocs/frame"] =
        static_cast<double>(bench::Allocations() - before) / static_cast<double>(state.iterations());
    state.counters["sprites"] = kSprites;
    state.counters["texts"] = kTexts;
}
BENCHMARK(BM_FrameSoftware)->Args({540, 960})->Args({1080, 1920})->Unit(benchmark::kMillisecond);

// What a headless frame's drawing costs: culling, sorting and recording, no pixels.
void BM_FrameNull(benchmark::State& state) {
    Log::SetConsoleEnabled(false);
    Runtime rt;
    auto& system = rt.Get<RenderSystem>();
    system.SetRenderer(std::make_unique<NullRenderer>());
    BuildScene(rt);
    rt.Tick();
    system.Draw();
    const long long before = bench::Allocations();
    for (auto _ : state) system.Draw();
    state.counters["allocs/frame"] =
        static_cast<double>(bench::Allocations() - before) / static_cast<double>(state.iterations());
}
BENCHMARK(BM_FrameNull)->Unit(benchmark::kMicrosecond);

void BM_PaintGear(benchmark::State& state) {
    for (auto _ : state) {
        SpritePainter p(160, 160);
        GearShape g;
        g.teeth = 12;
        g.radius = 72.0f;
        g.spokes = 5;
        p.Gear({78.0f, 76.0f}, g);
        p.Label("7", {78.0f, 76.0f}, 40.0f, Palette::Cream, true, 3.0f);
        benchmark::DoNotOptimize(p.Pixels());
    }
}
BENCHMARK(BM_PaintGear)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
