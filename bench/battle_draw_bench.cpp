// Drawing a heavy battle through its painters: the map's scenery, 60 fighters in changing poses with
// their bars and status overlays, 200 shots with trails, 20 effects, the pipe with its tokens and a hut,
// in software at the full canvas and headless. Reports the heap allocations of a warm frame.
#include "engine/core/entity.h"
#include "engine/core/log.h"
#include "engine/core/runtime.h"
#include "engine/render/camera.h"
#include "engine/render/null_renderer.h"
#include "engine/render/render_system.h"
#include "engine/render/sdl_renderer.h"
#include "engine/render/sprite_library.h"
#include "game/art/art.h"
#include "game/art/fighter_art.h"
#include "game/battle/effect_painter.h"
#include "game/battle/fighter_painter.h"
#include "game/battle/health_bar_painter.h"
#include "game/battle/hut_painter.h"
#include "game/battle/pipe_painter.h"
#include "game/battle/projectile_painter.h"
#include "game/battle/scenery_painter.h"

#include <benchmark/benchmark.h>

#include "bench/alloc_counter.h"

#include <cmath>
#include <vector>

namespace {

using namespace engine;
using namespace game;

// Borrowed pointers to the pieces that change each frame; they are made through the Runtime and
// must not be used after it is gone. fighters[i] and bars[i] belong together, and Advance relies
// on the two lists being equally long.
struct Scene {
    std::vector<FighterPainter*> fighters;
    std::vector<HealthBarPainter*> bars;
    std::vector<ProjectilePainter*> shots;
    std::vector<EffectPainter*> effects;
    int frame = 0;
};

template <class T>
T* Put(Runtime& rt, float x, float y, int layer) {
    Entity* e = rt.CreateEntity("piece");
    e->SetPosition({x, y, 0.0f});
    T* t = e->AddComponent<T>();
    t->sortingLayer = layer;
    return t;
}

Scene Build(Runtime& rt) {
    Scene s;
    art::RegisterSprites(rt.Get<SpriteLibrary>());
    rt.CreateEntity("camera")->AddComponent<Camera>()->orthographicSize = 9.6f;
    auto* scenery = Put<SceneryPainter>(rt, 0, 0, 0);
    scenery->sky = "sky.day";
    scenery->background = "bg.valley";
    scenery->ground = "ground.grass";
    scenery->path = "path.dirt";
    auto* pipe = Put<PipePainter>(rt, 0, 0, 3);
    pipe->waypoints = {{-3.4f, 1.0f, 0}, {-3.4f, 2.75f, 0}, {-4.85f, 2.75f, 0}, {-4.85f, 3.9f, 0}};
    // The ten tokens sit at heights 1.0 to 2.53, inside the pipe's first upright leg, which ends
    // at 2.75.
    for (int i = 0; i < 10; ++i) Put<TokenPainter>(rt, -3.4f, 1.0f + 0.17f * i, 4)->sprite = "bullet.Arrow";
    auto* hut = Put<HutPainter>(rt, 4.4f, 3.75f, 2);
    hut->sprite = "hut.wood";
    const std::vector<std::string> looks = art::AllFighterLooks();
    for (int i = 0; i < 60; ++i) {
        const float x = -4.0f + 8.5f * static_cast<float>(i) / 60.0f;
        auto* f = Put<FighterPainter>(rt, x, 3.5f, 6);
        // The index is unchecked, so there must be at least nine looks. Those at 4 to 7 are drawn
        // larger here and get boss bars below.
        f->look = looks[static_cast<std::size_t>(i % 9)];
        f->facingLeft = true;
        f->autoAdvance = false;  // the frame sets the poses, as a fighter would
        f->scale = i % 9 >= 4 && i % 9 <= 7 ? 1.5f : 1.0f;
        // The periods 11, 13 and 7 share no multiple below 60 except 0, so only the first fighter
        // carries more than one status, and it carries all three.
        f->frozen = i % 11 == 0;
        f->poisoned = i % 13 == 0;
        f->burning = i % 7 == 0;
        s.fighters.push_back(f);
        auto* bar = Put<HealthBarPainter>(rt, x, 3.5f, 8);
        bar->value = 100.0f;
        bar->armour = i % 5 == 0 ? 20.0f : 0.0f;
        bar->boss = i % 9 >= 4 && i % 9 <= 7;
        s.bars.push_back(bar);
    }
    for (int i = 0; i < 200; ++i) {
        auto* p = Put<ProjectilePainter>(rt, -4.0f + 0.04f * i, 4.0f + 0.01f * (i % 50), 7);
        p->sprite = art::sprites::Projectile(static_cast<WeaponType>(i % 30));
        // Since 30 is a multiple of 5, a given weapon type has the same trail wherever it recurs:
        // type 7 gets trail 2.
        p->trail = static_cast<TrailKind>(i % 5);
        s.shots.push_back(p);
    }
    for (int i = 0; i < 20; ++i) {
        auto* e = Put<EffectPainter>(rt, -4.0f + 0.4f * i, 3.8f, 8);
        e->kind = static_cast<EffectKind>(i % 9);
        e->autoAdvance = false;
        e->playing = true;
        s.effects.push_back(e);
    }
    return s;
}

// One frame's worth of what the fighters, shots and waves would set: poses run, shots move, bars drop.
void Advance(Scene& s) {
    ++s.frame;
    const float t = static_cast<float>(s.frame) / 60.0f;
    for (std::size_t i = 0; i < s.fighters.size(); ++i) {
        FighterPainter* f = s.fighters[i];
        // A pose lasts 40 frames and neighbours are one pose apart: at frame 80 fighter 4 shows (2
        // + 4) % 5 = 1. All five come round in 200 frames.
        f->pose = static_cast<FighterPose>((s.frame / 40 + static_cast<int>(i)) % 5);
        f->poseTime = std::fmod(t, 0.6f);
        f->hitFlash = i % 4 == 0 ? std::fmod(t, 1.0f) : 0.0f;
        s.bars[i]->fill = 0.5f + 0.5f * std::sin(t + static_cast<float>(i));
        // Whole numbers keep the set of figures small enough to be met while warming up; the value
        // moves by less than one a frame, at most about 50 / 60.
        s.bars[i]->value = std::floor(100.0f * s.bars[i]->fill);
    }
    for (std::size_t i = 0; i < s.shots.size(); ++i) {
        Entity& e = s.shots[i]->GetEntity();
        const glm::vec3 p = e.Position();
        // A shot past the right edge starts again at the left at its own height, so the number of
        // shots stays at 200.
        e.SetPosition({p.x > 5.0f ? -5.0f : p.x + 0.08f, p.y, 0.0f});
    }
    for (std::size_t i = 0; i < s.effects.size(); ++i) s.effects[i]->time = std::fmod(t + 0.1f * i, 0.5f);
}

// Shared body of both benchmarks; takes over the renderer. Building and warming happen before the
// timed loop, and again each time the library calls the benchmark with another iteration count.
// The Runtime has to outlive the scene's pointers.
void Run(benchmark::State& state, std::unique_ptr<Renderer> renderer) {
    Log::SetConsoleEnabled(false);
    Runtime rt;
    auto& system = rt.Get<RenderSystem>();
    system.SetRenderer(std::move(renderer));
    Scene scene = Build(rt);
    // Warm: every pose, frame, overlay and number has been shown once.
    for (int i = 0; i < 1200; ++i) {
        Advance(scene);
        rt.Tick();
        system.Draw();
    }
    // Taken after the warm-up, so first-time allocations stay out of the figures. The total covers
    // Advance, Tick and Draw; drawAllocs is the part of it made inside Draw.
    const long long before = bench::Allocations();
    long long drawAllocs = 0;
    for (auto _ : state) {
        Advance(scene);
        rt.Tick();
        const long long beforeDraw = bench::Allocations();
        system.Draw();
        drawAllocs += bench::Allocations() - beforeDraw;
    }
    const auto n = static_cast<double>(state.iterations());
    state.counters["allocs/frame"] = static_cast<double>(bench::Allocations() - before) / n;
    state.counters["draw allocs/frame"] = static_cast<double>(drawAllocs) / n;
}

void BM_BattlePaintersSoftware(benchmark::State& state) {
    Run(state, SdlRenderer::Software(1080, 1920));
}
BENCHMARK(BM_BattlePaintersSoftware)->Unit(benchmark::kMillisecond);

// Same scene and same steps as the software run with only the renderer exchanged, so the two can
// be compared; note that this one reports microseconds, the other milliseconds.
void BM_BattlePaintersHeadless(benchmark::State& state) {
    Run(state, std::make_unique<NullRenderer>());
}
BENCHMARK(BM_BattlePaintersHeadless)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
