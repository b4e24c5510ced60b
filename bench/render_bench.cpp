// Drawing cost: a full frame through the render system with the software renderer (the window's
// fallback, and the slowest backend), the same frame headless, a battle-screen frame in software, a
// rounded panel, and painting one gear sprite.
#include "engine/core/entity.h"
#include "engine/core/log.h"
#include "engine/core/runtime.h"
#include "engine/host/profile_store.h"
#include "engine/render/camera.h"
#include "engine/render/null_renderer.h"
#include "engine/render/render_system.h"
#include "engine/render/sdl_renderer.h"
#include "engine/render/sprite_library.h"
#include "engine/render/sprite_renderer.h"
#include "engine/render/world_text.h"
#include "engine/ui/canvas.h"
#include "engine/ui/ui_image.h"
#include "engine/ui/ui_rect.h"
#include "engine/ui/ui_selectable.h"
#include "engine/ui/ui_system.h"
#include "engine/ui/ui_text.h"
#include "game/art/art.h"
#include "game/art/gear_art.h"
#include "game/art/palette.h"
#include "game/core/init.h"
#include "game/core/profile_keys.h"
#include "game/game.h"
#include "game/screens/screens.h"

#include <benchmark/benchmark.h>

#include "bench/alloc_counter.h"

#include <unistd.h>
#include <array>
#include <filesystem>
#include <memory>
#include <string>

namespace {

using namespace engine;
namespace Palette = game::art::Palette;

// Times drawing and counts its heap allocations on scenes that grow from synthetic to real. The
// frame benchmarks share one order: set the renderer, build the scene, run some ticks, draw once
// untimed so that caches are full, then read the allocation counter and start the timed loop. The
// counter's growth over the loop, divided by the iterations, becomes allocs/frame. The helpers in
// the battle namespace build a canvas from nested rectangles, and the rounded-panel benchmark
// borrows them to draw panels alone. Painting a gear needs no runtime and measures the sprite
// painter by itself.
constexpr int kSprites = 500;
constexpr int kTexts = 100;

// 500 sprites of mixed kinds, turned and tinted, and 100 distinct texts, all within the view.
void BuildScene(Runtime& rt) {
    auto& library = rt.Get<SpriteLibrary>();
    game::art::RegisterSprites(library);
    // Taking orthographicSize as half the view's height, a 540 by 960 target shows 5 * 540 / 960 =
    // 2.81 units to either side, so centres within 2.6 across and 4.6 up or down stay in view.
    rt.CreateEntity("camera")->AddComponent<Camera>()->orthographicSize = 5.0f;
    const std::array<const char*, 8> names = {"shape/gear", "icon/coin",  "icon/heart",   "shape/circle",
                                              "icon/sword", "shape/star", "icon/diamond", "shape/panel"};
    // Sprites and texts draw from this one stream in loop order, so one more call in the first
    // loop shifts the positions of everything after it.
    Random& rng = rt.Rng("bench");
    for (int i = 0; i < kSprites; ++i) {
        Entity* e = rt.CreateEntity("sprite");
        e->SetPosition({rng.Range(-2.6f, 2.6f), rng.Range(-4.6f, 4.6f), 0.0f});
        e->SetRotation(rng.Range(0.0f, 360.0f));
        auto* s =
            e->AddComponent<SpriteRenderer>(library.Get(names[static_cast<std::size_t>(i) % names.size()]));
        s->size = {0.6f, 0.6f};
        // Eight sprite names against seven orders share no factor, so every kind lands in every
        // order: sprite 0 is a gear in order 0, sprite 8 a gear in order 1. Sorting therefore has
        // to interleave the kinds.
        s->orderInLayer = i % 7;
        s->color = i % 3 == 0 ? Palette::Sky : Color::White();
    }
    for (int i = 0; i < kTexts; ++i) {
        Entity* e = rt.CreateEntity("text");
        e->SetPosition({rng.Range(-2.2f, 2.2f), rng.Range(-4.6f, 4.6f), 0.0f});
        // The step of 37 makes each string different, from "-100" to "-3763", so no text can reuse
        // another's cached result. Every second one is outlined.
        auto* t = e->AddComponent<WorldText>(fmt::format("-{}", 100 + i * 37), 0.3f);
        t->bold = true;
        t->outlineWidth = i % 2 == 0 ? 0.02f : 0.0f;
    }
}

// The two arguments are the target's width and height. The larger size has four times the pixels
// of the smaller with the same scene, so comparing the two separates the cost per pixel from the
// cost per object.
void BM_FrameSoftware(benchmark::State& state) {
    Log::SetConsoleEnabled(false);
    Runtime rt;
    auto& system = rt.Get<RenderSystem>();
    system.SetRenderer(
        SdlRenderer::Software(static_cast<int>(state.range(0)), static_cast<int>(state.range(1))));
    BuildScene(rt);
    rt.Tick();
    system.Draw();  // paints the sprites and fills the text cache
    // Read after the warm-up draw, so what filling the caches allocates is not charged to the
    // timed frames.
    const long long before = bench::Allocations();
    for (auto _ : state) system.Draw();
    // An average, so it can be a fraction: 30 allocations over 20 frames give 1.5.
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

// ---------------------------------------------------------------------------------------------- battle

// The battle screen as the player sees it before a wave: a camera over an empty field, the canvas on
// its ground colour, the top bar with the wave, the coins and a HOME button, the field and board
// cards, a hint and START WAVE; the end panels wait hidden. `panel` 1 shows the win panel over it.
namespace battle {

constexpr Color kNight = Color::Rgb(0x10131F), kInk = Color::Rgb(0x1B2132), kSlate = Color::Rgb(0x283149),
                kSlateLight = Color::Rgb(0x3A4566), kDusk = Color::Rgb(0x56628A), kSky = Color::Rgb(0x3E9FF0),
                kGold = Color::Rgb(0xFFCF4A), kCream = Color::Rgb(0xF6EEDC), kMist = Color::Rgb(0xA7B0C6);
constexpr float kCorner = 28.0f;

// Takes y as the distance down from the parent's top edge and negates it, because the anchored
// position grows upwards: y = 240 is placed at -240. Coordinates are relative to the parent, not
// to the canvas.
Entity* Box(Entity* parent, const char* name, float x, float y, float w, float h) {
    Entity* e = parent->GetRuntime().CreateEntity(name, parent);
    UiRect::Ensure(*e).Place(UiAnchor::TopLeft, {x, -y}, {w, h});
    return e;
}

// Returns the entity so that callers can nest content in it, with positions counted from the
// panel's own top-left corner. A corner of 0 gives a plain rectangle, as the top bar uses.
Entity* Panel(Entity* parent, const char* name, float x, float y, float w, float h, Color c, float corner) {
    Entity* e = Box(parent, name, x, y, w, h);
    e->AddComponent<UiImage>(c)->cornerRadius = corner;
    return e;
}

// The size is an upper bound, since shrinkToFit lets a long string go smaller to stay inside its
// box.
void Text(Entity* parent, const char* name, float x, float y, float w, float h, std::string text, float size,
          Color c, bool bold) {
    auto* t = Box(parent, name, x, y, w, h)->AddComponent<UiText>(std::move(text), size);
    t->color = c;
    t->bold = bold;
    t->shrinkToFit = true;
}

void Button(Entity* parent, const char* name, float x, float y, float w, float h, std::string label,
            Color c) {
    Entity* e = Panel(parent, name, x, y, w, h, c, kCorner);
    e->AddComponent<UiButton>()->pressedScale = 0.94f;
    Entity* caption = parent->GetRuntime().CreateEntity("Label", e);
    // The caption is a child that follows the button's size, less these insets. The 180 by 120
    // HOME button leaves it 148 by 104, where shrinkToFit can reduce the fixed size of 52.
    UiRect::Ensure(*caption).Stretch(16, 8, 16, 8);
    auto* t = caption->AddComponent<UiText>(std::move(label), 52);
    t->color = kCream;
    t->bold = true;
    t->shrinkToFit = true;
}

// Builds a full-canvas root with a card inside and hands back the root, still hidden. The caller's
// panels share this content and differ in name, position and size.
Entity* Modal(Entity* canvas, const char* name, float x, float y, float w, float h) {
    Entity* root = canvas->GetRuntime().CreateEntity(name, canvas);
    UiRect::Ensure(*root).Stretch();
    // This translucent sheet covers the whole canvas, so a shown panel costs a full-screen blend
    // on top of the card itself.
    root->AddComponent<UiImage>(kNight.WithAlpha(0.7f));
    Entity* card = Panel(root, "Card", x, y, w, h, kSlate, kCorner);
    Text(card, "Title", 40, 40, 820, 160, "VICTORY!", 120, kGold, true);
    Text(card, "CoinsLabel", 60, 220, 360, 100, "Coins", 44, kMist, false);
    Text(card, "Coins", 440, 220, 400, 100, "+88", 64, kCream, true);
    Text(card, "XpLabel", 60, 340, 360, 100, "Experience", 44, kMist, false);
    Text(card, "Xp", 440, 340, 400, 100, "+165", 64, kCream, true);
    Button(card, "Double", 150, 500, 600, 140, "DOUBLE COINS (AD)", kGold);
    Button(card, "Continue", 150, 680, 600, 140, "CONTINUE", kSky);
    // Switching off the root is enough to hide the card and everything in it, and switching it on
    // again shows them all.
    root->SetActive(false);
    return root;
}

// Positions assume a canvas 1080 wide: the top bar spans it, and the battlefield leaves 40 on both
// sides of its 1000. Returns the win panel, the one a caller may want to show.
Entity* Build(Runtime& rt) {
    rt.CreateEntity("Camera")->AddComponent<Camera>()->orthographicSize = 5.0f;
    Entity* canvas = rt.CreateEntity("BattleCanvas");
    canvas->AddComponent<Canvas>();
    rt.Get<RenderSystem>().groundColor = kInk;  // the canvas has no background of its own
    Entity* top = Panel(canvas, "TopBar", 0, 0, 1080, 200, kNight.WithAlpha(0.85f), 0.0f);
    Text(top, "Wave", 40, 40, 460, 120, "WAVE 1/10", 64, kCream, true);
    Text(top, "CoinsLabel", 500, 20, 300, 60, "battle coins", 44, kMist, false);
    Text(top, "Coins", 500, 80, 300, 100, "30", 64, kCream, true);
    Button(top, "Home", 860, 40, 180, 120, "HOME", kDusk);
    Text(Panel(canvas, "Battlefield", 40, 240, 1000, 700, kSlateLight, kCorner), "Field", 0, 300, 1000, 100,
         "", 64, kCream, true);
    // The label's y counts from the board: 230 is (560 - 100) / 2, which centres its box, and puts
    // it at 1230 on the canvas.
    Text(Panel(canvas, "Board", 140, 1000, 800, 560, kSlateLight, kCorner), "BoardLabel", 0, 230, 800, 100,
         "gear board", 44, kMist, false);
    Text(canvas, "State", 90, 1570, 900, 100, "Arrange your gears", 44, kMist, false);
    Button(canvas, "StartWave", 240, 1680, 600, 170, "START WAVE", kSky);
    Entity* win = Modal(canvas, "WinPanel", 90, 520, 900, 880);
    Modal(canvas, "FailPanel", 90, 480, 900, 960);
    Modal(canvas, "RevivePanel", 140, 600, 800, 720);
    return win;
}

}  // namespace battle

// Runs twice over the same screen, so the difference between winPanel 0 and 1 is what the modal
// adds.
void BM_BattleFrameSoftware(benchmark::State& state) {
    Log::SetConsoleEnabled(false);
    Runtime rt;
    auto& system = rt.Get<RenderSystem>();
    system.SetRenderer(SdlRenderer::Software(540, 960));
    Entity* win = battle::Build(rt);
    // Shown before the frames and the warm-up draw, so the panel's texts and shapes are cached
    // too. Later, the first timed draw would pay for them.
    if (state.range(0) == 1) win->SetActive(true);
    rt.RunFrames(3);
    system.Draw();  // fills the text and shape caches
    const long long before = bench::Allocations();
    for (auto _ : state) system.Draw();
    state.counters["allocs/frame"] =
        static_cast<double>(bench::Allocations() - before) / static_cast<double>(state.iterations());
}
BENCHMARK(BM_BattleFrameSoftware)->ArgName("winPanel")->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

// The real battle screen, before the first wave, drawn by the software renderer: the game installed on
// a fresh profile in a scratch folder, the home screen's PLAY taken, the frame timed once the fade is over.
void BM_GameBattleScreenSoftware(benchmark::State& state) {
    Log::SetConsoleEnabled(false);
    // The process id keeps runs going on at the same time out of each other's folder.
    const auto dir =
        std::filesystem::temp_directory_path() / ("cogstorm_render_bench_" + std::to_string(getpid()));
    // Ids are reused, so a folder left by an earlier process could otherwise bring an old profile
    // into this run.
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    {
        // The runtime lives in an inner scope so that it is destroyed before its folder is deleted
        // below.
        Runtime rt(RuntimeConfig{true, dir.string(), 7});
        auto& system = rt.Get<RenderSystem>();
        system.SetRenderer(SdlRenderer::Software(540, 960));
        // Stored before the install, so that the game's start-up already finds it.
        rt.Get<ProfileStore>().Store().SetInt(std::string(game::keys::NewPlayer), 1);
        if (!game::InstallGame(rt)) {
            // SkipWithError marks the run as failed but does not leave the function, so the return
            // is what stops the steps below from using a game that did not install.
            state.SkipWithError("the game did not install (content not found)");
            return;
        }
        // Ticks until the screen is current and no change is pending, since a screen can be
        // current while its transition still runs. It gives up after 600 ticks, and does not tick
        // at all if the screen is already settled.
        auto runUntil = [&rt](int screen) {
            for (int i = 0; i < 600 && (rt.CurrentScreen() != screen || rt.ScreenChangePending()); ++i)
                rt.Tick();
            return rt.CurrentScreen() == screen;
        };
        if (!runUntil(game::screens::kHomeScreen)) {
            state.SkipWithError("the home screen did not come up");
            return;
        }
        // Called only once the home screen is up. The ticks in the next runUntil carry out the
        // change to the battle.
        game::Init::instance()->LoadGame();
        if (!runUntil(game::screens::kBattleScreen)) {
            state.SkipWithError("the battle screen did not come up");
            return;
        }
        rt.RunFrames(30);
        system.Draw();
        const long long before = bench::Allocations();
        for (auto _ : state) system.Draw();
        state.counters["allocs/frame"] =
            static_cast<double>(bench::Allocations() - before) / static_cast<double>(state.iterations());
    }
    std::filesystem::remove_all(dir);
}
BENCHMARK(BM_GameBattleScreenSoftware)->Unit(benchmark::kMillisecond);

// Three rounded panels of the battle screen's sizes (1000 x 700, 800 x 560 and 600 x 170 canvas pixels)
// on the software renderer at 540 x 960, and nothing else: what rounded corners cost.
void BM_RoundedPanelsSoftware(benchmark::State& state) {
    Log::SetConsoleEnabled(false);
    Runtime rt;
    auto& system = rt.Get<RenderSystem>();
    system.SetRenderer(SdlRenderer::Software(540, 960));
    Entity* canvas = rt.CreateEntity("Canvas");
    canvas->AddComponent<Canvas>();
    // Positions and sizes repeat those of Battlefield, Board and StartWave in battle::Build;
    // change them together to keep the results comparable.
    battle::Panel(canvas, "Field", 40, 240, 1000, 700, battle::kSlateLight, battle::kCorner);
    battle::Panel(canvas, "Board", 140, 1000, 800, 560, battle::kSlateLight, battle::kCorner);
    battle::Panel(canvas, "Start", 240, 1680, 600, 170, battle::kSky, battle::kCorner);
    rt.RunFrames(3);
    Renderer& r = system.GetRenderer();
    UiSystem& ui = rt.Get<UiSystem>();
    system.Draw();
    // Pausing stops the clock but not this counter, so anything BeginFrame allocates still shows
    // in allocs/frame.
    const long long before = bench::Allocations();
    for (auto _ : state) {
        state.PauseTiming();  // the clear is the frame's, not the panels'
        r.BeginFrame(Color::Black());
        state.ResumeTiming();
        // Calls the UI system directly instead of RenderSystem::Draw, which keeps the rest of a
        // frame's work out of the time.
        ui.Draw(r);
        r.EndFrame();
    }
    state.counters["allocs/frame"] =
        static_cast<double>(bench::Allocations() - before) / static_cast<double>(state.iterations());
}
BENCHMARK(BM_RoundedPanelsSoftware)->Unit(benchmark::kMicrosecond);

void BM_PaintGear(benchmark::State& state) {
    for (auto _ : state) {
        // A new painter each time, so the timing includes setting up the 160 by 160 surface and
        // every pass paints on a fresh one.
        SpritePainter p(160, 160);
        game::art::GearShape g;
        g.teeth = 12;
        g.radius = 72.0f;
        g.spokes = 5;
        // A radius of 72 around this centre spans 6 to 150 across and 4 to 148 down, inside the
        // surface. The label shares the centre.
        game::art::PaintGear(p, {78.0f, 76.0f}, g);
        p.Label("7", {78.0f, 76.0f}, 40.0f, Palette::Cream, true, 3.0f);
        // Nothing else reads the pixels, so without this the compiler could drop the painting as
        // unused work.
        benchmark::DoNotOptimize(p.Pixels());
    }
}
BENCHMARK(BM_PaintGear)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
