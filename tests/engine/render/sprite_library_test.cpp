/*
 * Looks sprites up by name in a SpriteLibrary owned by a Runtime and checks caching, painter
 * choice, error reporting and repainting. Tests that need painters to run install a software SDL
 * renderer before their first lookup; the others keep the runtime's own headless renderer. Each
 * test builds a fresh Runtime, so cached sprites and paint counts start from nothing.
 */
#include "engine/render/sprite_library.h"

#include "engine/core/log.h"
#include "engine/render/null_renderer.h"
#include "engine/render/render_system.h"
#include "engine/render/sdl_renderer.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using namespace engine;

TEST(SpriteLibrary, SameNameGivesTheSameSpriteAndTexture) {
    Runtime rt;
    auto& library = rt.Get<SpriteLibrary>();
    SpriteRef a = library.Get("shape/circle");
    SpriteRef b = library.Get("shape/circle");
    ASSERT_TRUE(a);
    EXPECT_EQ(a, b);
    EXPECT_NE(a->texture, 0u);
    EXPECT_EQ(library.Get("shape/ring")->texture == a->texture, false);
    // Circle was asked for twice but counts once; ring is the second entry.
    EXPECT_EQ(library.CachedCount(), 2u);
    // Headless: textures with sizes, and no painting at all.
    EXPECT_EQ(rt.Get<RenderSystem>().GetRenderer().TextureSize(a->texture), (glm::ivec2{128, 128}));
    EXPECT_EQ(a->pixelSize, (glm::vec2{128, 128}));
    // 128 pixels across make one world unit, so the built-in shapes use 128 pixels per unit.
    EXPECT_EQ(a->WorldSize(), (glm::vec2{1, 1}));
    EXPECT_EQ(library.PaintCount(), 0);
}

TEST(SpriteLibrary, TheRuntimeBringsWhiteShapesAndNoGameArt) {
    // The console switch belongs to Log and not to the Runtime, so it has to be turned on again
    // before the test ends.
    Log::SetConsoleEnabled(false);
    Runtime rt;
    auto& library = rt.Get<SpriteLibrary>();
    const std::vector<std::string> names = {"shape/square",      "shape/circle",       "shape/ring",
                                            "shape/soft_circle", "shape/triangle",     "shape/hexagon",
                                            "shape/star",        "shape/rounded_rect", "shape/panel"};
    for (const auto& n : names) EXPECT_TRUE(library.Get(n)) << n;
    EXPECT_GT(library.Get("shape/panel")->border.x, 0.0f) << "panels stretch as nine slices";
    for (const char* game : {"shape/gear", "icon/coin", "icon/diamond"}) {
        EXPECT_FALSE(library.Has(game)) << game << " is the game's to register";
    }
    Log::SetConsoleEnabled(true);
}

TEST(SpriteLibrary, FamiliesPaintFromTheSuffixAndTheLongestPrefixWins) {
    Runtime rt;
    // The default renderer never calls painters, which would leave the painted list empty.
    rt.Get<RenderSystem>().SetRenderer(SdlRenderer::Software(64, 64));
    auto& library = rt.Get<SpriteLibrary>();
    std::vector<std::string> painted;
    library.RegisterFamily("gear/", {32, 32, {0.5f, 0.5f}, 32.0f, {}},
                           [&](std::string_view suffix, SpritePainter&) { painted.emplace_back(suffix); });
    // Both prefixes match "gear/boss/1". The longer one wins, so its painter gets the suffix "1",
    // where the shorter would have passed "boss/1".
    library.RegisterFamily(
        "gear/boss/", {64, 32, {0.5f, 0.0f}, 32.0f, {}},
        [&](std::string_view suffix, SpritePainter&) { painted.push_back("boss:" + std::string(suffix)); });
    SpriteRef weapon = library.Get("gear/weapon/rare/3");
    SpriteRef boss = library.Get("gear/boss/1");
    // Already cached, so this adds no third entry to the painted list.
    library.Get("gear/weapon/rare/3");
    EXPECT_EQ(painted, (std::vector<std::string>{"weapon/rare/3", "boss:1"}));
    EXPECT_EQ(weapon->pixelSize, (glm::vec2{32, 32}));
    EXPECT_EQ(boss->pixelSize, (glm::vec2{64, 32}));
    EXPECT_EQ(boss->pivot, (glm::vec2{0.5f, 0.0f}));
    EXPECT_FALSE(library.Has("gear/")) << "a family needs a suffix";
}

TEST(SpriteLibrary, UnknownNameIsNullWithOneErrorLine) {
    LogCapture log;
    Log::SetConsoleEnabled(false);
    Runtime rt;
    auto& library = rt.Get<SpriteLibrary>();
    EXPECT_EQ(library.Get("nothing/here"), nullptr);
    EXPECT_EQ(library.Get("nothing/here"), nullptr);
    Log::SetConsoleEnabled(true);
    // Two failed lookups log once. The capture began before the Runtime was built, so starting up
    // must log no errors either.
    EXPECT_EQ(log.Count(LogLevel::Error), 1u);
    EXPECT_TRUE(log.Contains(LogLevel::Error, "SpriteLibrary: no painter for sprite 'nothing/here'"));
}

TEST(SpriteLibrary, ReRegisteringAndANewRendererRepaintInPlace) {
    Runtime rt;
    auto& system = rt.Get<RenderSystem>();
    system.SetRenderer(SdlRenderer::Software(64, 64));
    auto& library = rt.Get<SpriteLibrary>();
    int version = 1;
    library.Register("hut", {16, 16, {0.5f, 0.5f}, 16.0f, {}}, [&](SpritePainter& p) {
        p.Circle(p.Centre(), 6.0f, Fill::Solid(version == 1 ? Color::White() : Color::Black()));
    });
    SpriteRef hut = library.Get("hut");
    ASSERT_TRUE(hut);
    EXPECT_EQ(library.PaintCount(), 1);

    // The painter changes the version itself, so the next check proves that it ran inside
    // Register, without another Get.
    library.Register("hut", {24, 24, {0.5f, 0.5f}, 16.0f, {}}, [&](SpritePainter&) { version = 2; });
    EXPECT_EQ(version, 2) << "a cached sprite is repainted at once";
    EXPECT_EQ(hut->pixelSize, (glm::vec2{24, 24})) << "holders of the old reference see the new sprite";
    EXPECT_EQ(system.GetRenderer().TextureSize(hut->texture), (glm::ivec2{24, 24}));

    // A renderer swap (the window opening) repaints every cached sprite for the new renderer.
    auto null = std::make_unique<NullRenderer>();
    // Ownership moves to the render system on the next line; the raw pointer stays usable while
    // that renderer is installed.
    NullRenderer* r = null.get();
    system.SetRenderer(std::move(null));
    rt.Tick();
    // Equal counts mean one texture per cached sprite in the new renderer, with none missing and
    // none left over.
    EXPECT_EQ(r->LiveTextures(), static_cast<int>(library.CachedCount()));
    EXPECT_EQ(r->TextureSize(hut->texture), (glm::ivec2{24, 24}));
}

}  // namespace
