/*
 * Checks how the game area is fitted into an output, how the camera maps between world and screen,
 * and what a frame draws and in which order, all without a window. A NullRenderer takes the place
 * of the real one and keeps counters, the clear colour and a record of draws, which the tests
 * compare with values worked out by hand. RenderSystem owns that renderer, so tests take a raw
 * pointer before moving it in, and the pointer holds until another renderer is set. Drawing tests
 * build entities in a Runtime, call Draw, and then read the records.
 */
#include "engine/render/render_system.h"

#include "engine/core/entity.h"
#include "engine/core/log.h"
#include "engine/render/camera.h"
#include "engine/render/null_renderer.h"
#include "engine/render/sprite_library.h"
#include "engine/render/sprite_renderer.h"
#include "engine/render/world_text.h"

#include "tests/engine/render/test_colours.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace {

using namespace engine;
using namespace testcolours;

// ---------------------------------------------------------------------------------------------- viewport

struct ViewportCase {
    // Size of the renderer's output in pixels; the expected rectangle is x, y, width, height from
    // its top left corner.
    glm::ivec2 output;
    RectF expected;
};

// Empty, but TEST_P needs a class of its own to tie the cases to.
class ViewportTest : public ::testing::TestWithParam<ViewportCase> {};

// The side that limits the size is kept whole and the other is rounded to the nearest pixel: for
// 1920 x 1080 the width is 1080 x 9/16 = 607.5, so 608, and the left bar is (1920 - 608) / 2 =
// 656. An empty output must give an empty rectangle.
TEST_P(ViewportTest, LargestCentredNineBySixteenOnWholePixels) {
    const ViewportCase& c = GetParam();
    EXPECT_EQ(RenderSystem::LetterboxViewport(c.output), c.expected);
}

INSTANTIATE_TEST_SUITE_P(
    Outputs, ViewportTest,
    ::testing::Values(ViewportCase{{540, 960}, {0, 0, 540, 960}},       // exact portrait
                      ViewportCase{{1080, 1920}, {0, 0, 1080, 1920}},   // high DPI of the same
                      ViewportCase{{1920, 1080}, {656, 0, 608, 1080}},  // landscape: bars left and right
                      ViewportCase{{540, 1200}, {0, 120, 540, 960}},    // tall phone: bars above and below
                      ViewportCase{{800, 960}, {130, 0, 540, 960}},     // a widened window
                      ViewportCase{{541, 961}, {0, 0, 541, 961}},       // off by a pixel: nearest whole size
                      ViewportCase{{0, 0}, {0, 0, 0, 0}}));

TEST(Viewport, FollowsTheRendererOutput) {
    Runtime rt;
    auto& system = rt.Get<RenderSystem>();
    auto null = std::make_unique<NullRenderer>(glm::ivec2{1000, 1000});
    // Taken before the move, after which the unique_ptr here is empty.
    NullRenderer* r = null.get();
    system.SetRenderer(std::move(null));
    // 1000 x 9/16 = 562.5 rounds to 563. The bars share 437 pixels, and the odd one goes to the
    // right: x is 218, not 219.
    EXPECT_EQ(system.Viewport(), (RectF{218, 0, 563, 1000}));
    r->SetOutputSize({562, 2000});
    // Nobody tells the system of the new size; it has to ask the renderer. Now the width limits:
    // 562 x 16/9 = 999.1 gives 999, and half of the remaining 1001 is cut to 500.
    EXPECT_EQ(system.Viewport(), (RectF{0, 500, 562, 999}));
}

// ---------------------------------------------------------------------------------------------- camera

TEST(Camera, MapsWorldIntoTheViewportAndBack) {
    Runtime rt;
    rt.Get<RenderSystem>().SetRenderer(std::make_unique<NullRenderer>(glm::ivec2{1920, 1080}));
    Entity* eye = rt.CreateEntity("camera");
    eye->SetPosition({10.0f, -2.0f, -10.0f});
    Camera* cam = eye->AddComponent<Camera>();
    // Half the height of the view in world units, so 10 units fill 1080 pixels.
    cam->orthographicSize = 5.0f;
    ASSERT_EQ(Camera::Main(), cam);
    // Viewport {656, 0, 608, 1080}: 108 pixels per unit, centre at (960, 540).
    EXPECT_FLOAT_EQ(cam->PixelsPerUnit(), 108.0f);
    // The camera's own x and y land in the middle of the viewport, not of the world.
    const glm::vec2 centre = cam->WorldToScreen({10.0f, -2.0f, 0.0f});
    EXPECT_FLOAT_EQ(centre.x, 960.0f);
    EXPECT_FLOAT_EQ(centre.y, 540.0f);
    const glm::vec2 topRight = cam->WorldToScreen({11.0f, 3.0f, 0.0f});  // y up in the world, down on screen
    // One unit right of the camera is 960 + 108; five units above it is 540 - 5 x 108 = 0, the top
    // edge.
    EXPECT_FLOAT_EQ(topRight.x, 1068.0f);
    EXPECT_FLOAT_EQ(topRight.y, 0.0f);
    // The point lies 260 pixels left of the centre and 460 below it, so it is near (7.59, -6.26)
    // in the world. Mapping it back must give the same pixel within float rounding.
    const glm::vec3 back = cam->ScreenToWorld({700.0f, 1000.0f});
    const glm::vec2 again = cam->WorldToScreen(back);
    EXPECT_NEAR(again.x, 700.0f, 1e-3f);
    EXPECT_NEAR(again.y, 1000.0f, 1e-3f);
}

TEST(Camera, MainIsTheLastActiveOne) {
    Runtime rt;
    Camera* a = rt.CreateEntity("a")->AddComponent<Camera>();
    Camera* b = rt.CreateEntity("b")->AddComponent<Camera>();
    EXPECT_EQ(Camera::Main(), b);
    b->SetEnabled(false);
    EXPECT_EQ(Camera::Main(), a);
    // Enabled again first, so that the fall back to a below can be put down to the destroyed
    // entity and not to a disabled camera.
    b->SetEnabled(true);
    b->GetEntity().Destroy();
    rt.Tick();
    EXPECT_EQ(Camera::Main(), a);
    // The component itself is still enabled; an inactive entity is enough to rule it out.
    a->GetEntity().SetActive(false);
    EXPECT_EQ(Camera::Main(), nullptr);
}

// ---------------------------------------------------------------------------------------------- drawing

class DrawTest : public ::testing::Test {
protected:
    // 1080 x 1920 is exactly 9:16, so the viewport is the whole output and no letterbox bars add
    // to the counted fills.
    void SetUp() override {
        auto null = std::make_unique<NullRenderer>(glm::ivec2{1080, 1920});
        renderer = null.get();
        rt.Get<RenderSystem>().SetRenderer(std::move(null));
        library = &rt.Get<SpriteLibrary>();
    }
    RenderSystem& System() { return rt.Get<RenderSystem>(); }
    void AddCamera() { rt.CreateEntity("camera")->AddComponent<Camera>(); }
    // Sprites added here share the library's circle, so they cannot be told apart by texture
    // unless a test gives them their own.
    SpriteRenderer* AddSprite(const char* name, glm::vec2 at, int layer = 0, int order = 0) {
        Entity* e = rt.CreateEntity(name);
        e->SetPosition({at.x, at.y, 0.0f});
        auto* s = e->AddComponent<SpriteRenderer>(library->Get("shape/circle"));
        s->sortingLayer = layer;
        s->orderInLayer = order;
        return s;
    }
    // Textures in the order they were drawn, with fills and other kinds of record left out.
    std::vector<TextureId> DrawnTextures() const {
        std::vector<TextureId> out;
        for (std::size_t i = 0; i < renderer->RecordCount(); ++i) {
            if (renderer->Records()[i].kind == NullRenderer::DrawKind::Texture)
                out.push_back(renderer->Records()[i].texture);
        }
        return out;
    }

    Runtime rt;
    // Not owned: it points into the renderer that RenderSystem holds, and is valid as long as that
    // one stays set.
    NullRenderer* renderer = nullptr;
    SpriteLibrary* library = nullptr;
};

TEST_F(DrawTest, CountsEachFramesCalls) {
    AddCamera();
    AddSprite("a", {0, 0});
    AddSprite("b", {1, 0});
    Entity* t = rt.CreateEntity("text");
    t->AddComponent<WorldText>("hello");
    // Screen layers run after the world, which is why "hello" comes before "ui" in the list of
    // texts below.
    System().AddScreenLayer(100, [](Renderer& r) {
        r.FillRect({0, 0, 10, 10}, kSky);
        r.PushClip({0, 0, 5, 5});
        r.DrawText("ui", {0, 0, 100, 40}, TextStyle{});
        r.PopClip();
    });
    rt.Tick();
    System().Draw();
    NullRenderer::Counters expected;
    expected.textures = 2;
    expected.fills = 1;  // the layer's rectangle: the ground is the frame's clear
    expected.texts = 2;
    expected.clips = 2;  // the viewport and the layer's clip
    expected.maxClipDepth = 2;
    // Compares the whole set of counters, so an extra call of a kind not listed above fails too.
    EXPECT_EQ(renderer->LastFrame(), expected);
    EXPECT_EQ(renderer->FramesDrawn(), 1);
    EXPECT_EQ(renderer->TextsDrawn(), (std::vector<std::string>{"hello", "ui"}));
    EXPECT_EQ(renderer->LastClear(), System().groundColor)
        << "a camera without a background shows the ground";

    // The layer still draws "ui", so one text is left of two.
    t->GetComponent<WorldText>()->SetEnabled(false);
    System().Draw();
    EXPECT_EQ(renderer->LastFrame().texts, 1) << "counters start afresh each frame";
    EXPECT_EQ(renderer->FramesDrawn(), 2);
}

// The game area is cleared once: with the camera's own background where it has one (a see-through one
// mixed onto the ground), else with the ground; only letterbox bars are filled besides.
TEST_F(DrawTest, TheFrameIsClearedOnceWithTheGroundOrTheCameraBackground) {
    System().groundColor = kSlate;
    System().letterboxColor = kNight;
    System().Draw();
    EXPECT_EQ(renderer->LastClear(), kSlate);
    EXPECT_EQ(renderer->LastFrame().fills, 0) << "an output of the game area's shape has no bars";

    rt.CreateEntity("camera")->AddComponent<Camera>()->background = kSky;
    System().Draw();
    EXPECT_EQ(renderer->LastClear(), kSky);
    EXPECT_EQ(renderer->LastFrame().fills, 0);

    // A clear takes one colour for the whole area, so the see-through background is mixed
    // beforehand: three quarters slate and one quarter sky, passed on as opaque.
    Camera::Main()->background = kSky.WithAlpha(0.25f);
    System().Draw();
    const Color mixed = Color::Lerp(kSlate, kSky, 0.25f);
    EXPECT_NEAR(renderer->LastClear().r, mixed.r, 1e-5f);
    EXPECT_NEAR(renderer->LastClear().b, mixed.b, 1e-5f);
    EXPECT_FLOAT_EQ(renderer->LastClear().a, 1.0f);

    // A landscape output: the game area {656, 0, 608, 1080} in the middle and a bar of 1920 - 1264 = 656
    // pixels on either side, filled with the letterbox colour.
    renderer->SetOutputSize({1920, 1080});
    System().Draw();
    // Stops the test here if the bars are missing, before the records are indexed.
    ASSERT_EQ(renderer->LastFrame().fills, 2);
    EXPECT_EQ(renderer->Records()[0].box, (RectF{0, 0, 656, 1080}));
    EXPECT_EQ(renderer->Records()[1].box, (RectF{1264, 0, 656, 1080}));
    EXPECT_EQ(renderer->Records()[0].color, kNight);
}

// The sprites are created out of drawing order on purpose, so that creation order alone could not
// give the expected result.
TEST_F(DrawTest, WorldOrderIsLayerThenOrderThenCreation) {
    AddCamera();
    auto* late = AddSprite("late", {0, 0}, 1, 0);
    auto* front = AddSprite("front", {0, 0}, 0, 5);
    auto* first = AddSprite("first", {0, 0}, 0, 0);
    auto* second = AddSprite("second", {0, 0}, 0, 0);
    auto* back = AddSprite("back", {0, 0}, -1, 9);
    // The layer outweighs the order: back is first through layer -1 in spite of its order 9. first
    // and second tie on both and keep the order of creation.
    const std::vector<SpriteRenderer*> order = {back, first, second, front, late};
    // Distinct textures identify the draws.
    std::vector<TextureId> ids;
    for (std::size_t i = 0; i < order.size(); ++i) {
        // Copied before it is changed: the sprites share one Sprite object, and a texture set on
        // that would show up in all five.
        auto sprite = std::make_shared<Sprite>(*order[i]->sprite);
        sprite->texture = renderer->CreateTexture(8, 8, nullptr, 0);
        ids.push_back(sprite->texture);
        order[i]->sprite = sprite;
    }
    System().Draw();
    EXPECT_EQ(DrawnTextures(), ids);
}

TEST_F(DrawTest, SkipsHiddenAndOffscreenSpritesAndDrawsNoWorldWithoutCamera) {
    AddSprite("shown", {0, 0});
    System().Draw();
    EXPECT_EQ(renderer->LastFrame().textures, 0) << "no camera, no world";
    EXPECT_EQ(renderer->LastClear(), System().groundColor);

    AddCamera();
    AddSprite("inactive", {0, 0})->GetEntity().SetActive(false);
    AddSprite("disabled", {0, 0})->SetEnabled(false);
    // At 192 pixels per unit the view reaches 540 / 192 = 2.8 units to either side, so x = 50 is
    // well outside.
    AddSprite("far", {50, 0});
    AddSprite("clear", {0, 0})->color = Color::Clear();
    // A renderer without a sprite must be passed over, not followed through its null pointer.
    AddSprite("unset", {0, 0})->sprite = nullptr;
    System().Draw();
    // Six sprites exist by now, and five of them are ruled out, each for a different reason.
    EXPECT_EQ(renderer->LastFrame().textures, 1);
}

TEST_F(DrawTest, SpritePlacementFollowsTheTransform) {
    AddCamera();  // orthographic size 5 on 1920 pixels: 192 pixels per unit, centre (540, 960)
    auto* s = AddSprite("s", {1.0f, 1.0f});
    s->size = {1.0f, 0.5f};
    Entity& e = s->GetEntity();
    e.SetRotation(30.0f);
    e.SetLocalScale({-2.0f, 1.0f, 1.0f});
    System().Draw();
    ASSERT_EQ(renderer->LastFrame().textures, 1);
    ASSERT_EQ(renderer->RecordCount(), 1u);
    const auto& rec = renderer->Records()[0];
    // The size of 1 x 0.5 units is 192 x 96 pixels, and the scale of 2 makes it 384 x 96. The
    // centre is one unit right and up, (732, 768), which puts the top left corner at (540, 720).
    // The box is the unturned one with a positive width: the angle and the mirroring are passed
    // separately.
    EXPECT_EQ(rec.box, (RectF{540 + 192 - 192, 960 - 192 - 48, 384, 96}));
    EXPECT_FLOAT_EQ(rec.angle, -30.0f) << "counter-clockwise in the world is clockwise-negative on screen";
    EXPECT_TRUE(rec.flipX) << "a negative scale mirrors";
    EXPECT_FALSE(rec.flipY);
}

TEST_F(DrawTest, LayersDrawInOrderAndMayBeRemovedWhileDrawing) {
    std::vector<int> seen;
    // Captured by reference because the id is known only once AddScreenLayer has returned; the
    // callback reads it later, during Draw.
    int selfId = 0;
    System().AddScreenLayer(200, [&](Renderer&) { seen.push_back(200); });
    selfId = System().AddScreenLayer(100, [&](Renderer&) {
        seen.push_back(100);
        // The callback goes on using its captures after it has removed itself, so the system has
        // to keep the closure alive until the call returns.
        System().RemoveScreenLayer(selfId);
        System().AddScreenLayer(150, [&](Renderer&) { seen.push_back(150); });
    });
    System().AddScreenLayer(100, [&](Renderer&) { seen.push_back(101); });
    System().Draw();
    // Equal orders run as they were added. Layer 150 was added during this frame and waits for the
    // next, although 200 was still to come.
    EXPECT_EQ(seen, (std::vector<int>{100, 101, 200}));
    seen.clear();
    System().Draw();
    EXPECT_EQ(seen, (std::vector<int>{101, 150, 200}));
}

TEST_F(DrawTest, FadeCoversTheViewportLast) {
    // Null builders: the screens stay empty, so just the layer and the fade are recorded.
    rt.AddScreen("a", nullptr);
    rt.AddScreen("b", nullptr);
    rt.StartScreen(0);
    System().AddScreenLayer(100, [](Renderer& r) { r.FillRect({0, 0, 1, 1}, kSky); });
    rt.LoadScreen(1, kNight);
    for (int i = 0; i < 9; ++i) rt.Tick();  // 0.15 s of a 0.3 s fade out
    System().Draw();
    ASSERT_EQ(renderer->RecordCount(), 2u) << "the layer's rectangle, then the fade";
    const auto& fade = renderer->Records()[renderer->RecordCount() - 1];
    EXPECT_EQ(fade.kind, NullRenderer::DrawKind::Fill);
    EXPECT_EQ(fade.box, System().Viewport());
    // One tick is 1/18 (0.056) of the fade, so the tolerance of 0.02 would show a fade that is a
    // single frame off.
    EXPECT_NEAR(fade.color.a, 0.5f, 0.02f);
    EXPECT_EQ(fade.color.WithAlpha(1.0f), kNight);

    // A full second, enough for the rest of the fade out and for the fade in. The one fill left is
    // the layer's, which outlives the change of screen.
    for (int i = 0; i < 60; ++i) rt.Tick();
    System().Draw();
    EXPECT_EQ(renderer->LastFrame().fills, 1) << "no fade once the new screen is in";
}

TEST_F(DrawTest, NullTextureIdsAreReusedAndClipsIntersect) {
    const TextureId a = renderer->CreateTexture(4, 6, nullptr, 0);
    const TextureId b = renderer->CreateTexture(2, 2, nullptr, 0);
    EXPECT_NE(a, b);
    EXPECT_EQ(renderer->TextureSize(a), (glm::ivec2{4, 6}));
    renderer->DestroyTexture(a);
    EXPECT_EQ(renderer->TextureSize(a), (glm::ivec2{0, 0}));
    // A freed id is handed out again, so an id kept after DestroyTexture may come to mean another
    // texture.
    EXPECT_EQ(renderer->CreateTexture(3, 3, nullptr, 0), a);

    renderer->BeginFrame(Color::Black());
    renderer->PushClip({0, 0, 100, 100});
    renderer->PushClip({50, 60, 100, 100});
    renderer->FillRect({0, 0, 1, 1}, Color::White());
    renderer->PopClip();
    renderer->PopClip();
    renderer->EndFrame();
    EXPECT_TRUE(renderer->Records()[0].clipped);
    // x runs from 50 to 100 and y from 60 to 100, the part both clips share. The fill lies outside
    // it and is recorded all the same.
    EXPECT_EQ(renderer->Records()[0].clip, (RectF{50, 60, 50, 40}));
}

}  // namespace
