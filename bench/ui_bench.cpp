// Cost of a UI frame (layout, scroll step, looks and drawing through the null renderer) on a screen of
// 120 cards in a scrolling grid, and of a hit test, with the heap allocations of a steady frame.
#include "engine/core/entity.h"
#include "engine/core/runtime.h"
#include "engine/input/input.h"
#include "engine/render/render_system.h"
#include "engine/ui/canvas.h"
#include "engine/ui/ui_image.h"
#include "engine/ui/ui_layout_group.h"
#include "engine/ui/ui_scroll_view.h"
#include "engine/ui/ui_selectable.h"
#include "engine/ui/ui_system.h"
#include "engine/ui/ui_text.h"

#include <benchmark/benchmark.h>

#include "bench/alloc_counter.h"

#include <string>

namespace {

using namespace engine;

constexpr int kCards = 120;

// Nests the cards three levels below the canvas: Canvas, Scroll, Content, then one Card per index.
// Each card carries its own rect, image and button plus two child entities, so 120 cards make 360
// entities under Content.
void BuildScreen(Runtime& rt) {
    Entity* canvas = rt.CreateEntity("Canvas");
    canvas->AddComponent<Canvas>();
    Entity* scroll = rt.CreateEntity("Scroll", canvas);
    scroll->AddComponent<UiRect>()->Stretch(40, 200, 40, 200);
    scroll->AddComponent<UiImage>(Color::Rgb(0x202830));
    auto* view = scroll->AddComponent<UiScrollView>();
    view->horizontal = false;
    Entity* content = rt.CreateEntity("Content", scroll);
    auto* contentRect = content->AddComponent<UiRect>();
    contentRect->Place(UiAnchor::Top, {0, 0}, {1000, 100});
    auto* grid = content->AddComponent<UiGridLayout>();
    // Three cells with two gaps take 3 * 284 + 2 * 30 = 912 of the content's 1000 units of width;
    // a fourth column would need 1226.
    grid->cellSize = {284, 416};
    grid->spacing = {30, 30};
    grid->fitContent = true;
    grid->childAlignment = UiAlignment::UpperCenter;
    view->SetContent(contentRect);
    for (int i = 0; i < kCards; ++i) {
        Entity* card = rt.CreateEntity("Card", content);
        card->AddComponent<UiRect>();
        auto* image = card->AddComponent<UiImage>(Color::Rgb(0x3a6f8f));
        image->cornerRadius = 24;
        card->AddComponent<UiButton>();
        Entity* fill = rt.CreateEntity("Parts", card);
        fill->AddComponent<UiRect>()->Place(UiAnchor::Bottom, {0, 30}, {220, 24});
        fill->AddComponent<UiImage>(Color::Rgb(0xe0b040))
            ->SetFill(FillMethod::Horizontal, FillOrigin::Left, 0.6f);
        Entity* label = rt.CreateEntity("Name", card);
        label->AddComponent<UiRect>()->Place(UiAnchor::Top, {0, -30}, {260, 60});
        label->AddComponent<UiText>("Card " + std::to_string(i), 36);
    }
    // Both benchmarks start from a screen that has already been through three frames, so building
    // it stays out of their measurements.
    rt.RunFrames(3);
}

void BM_UiFrame120Cards(benchmark::State& state) {
    Runtime rt;
    BuildScreen(rt);
    RenderSystem& render = rt.Get<RenderSystem>();
    for (int i = 0; i < 10; ++i) {  // buffers reach their steady sizes
        rt.Tick();
        render.Draw();
    }
    // Totals are kept over the whole run and divided once at the end, so 50 allocations in 200
    // frames report as 0.25 and a rare one still shows.
    long long allocations = 0, frames = 0;
    for (auto _ : state) {
        // The counter is read inside the timed loop, so its small cost is part of the reported
        // time. Only the difference counts, which leaves out what setup and warm-up allocated.
        const long long before = bench::Allocations();
        rt.Tick();
        render.Draw();
        allocations += bench::Allocations() - before;
        ++frames;
    }
    state.counters["allocs_per_frame"] = static_cast<double>(allocations) / static_cast<double>(frames);
}
BENCHMARK(BM_UiFrame120Cards)->Unit(benchmark::kMicrosecond);

void BM_UiRaycast120Cards(benchmark::State& state) {
    Runtime rt;
    BuildScreen(rt);
    // The reference points into the runtime's UI system, so rt has to outlive the loop.
    const UiEventSystem& events = rt.Get<UiSystem>().Events();
    long long allocations = 0, casts = 0;
    for (auto _ : state) {
        const long long before = bench::Allocations();
        // Without DoNotOptimize the compiler could drop a hit test whose result nobody reads.
        benchmark::DoNotOptimize(events.Raycast({540, 1000}));
        allocations += bench::Allocations() - before;
        ++casts;
    }
    state.counters["allocs_per_cast"] = static_cast<double>(allocations) / static_cast<double>(casts);
}
BENCHMARK(BM_UiRaycast120Cards)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
