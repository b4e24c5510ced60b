/*
 * Draws UI elements into a renderer that records its calls and checks the kind, box, colour and
 * order of what arrives. Upright plain shapes are expected as fills or textures with a box, while
 * cut, rounded or turned ones can arrive as triangles, which two helpers reduce to an area and a
 * bounding box. A test changes an element, draws again and reads the calls anew, so its counts
 * rely on a frame's record holding that frame alone. Recorded boxes are in screen pixels with y
 * growing downwards, the reverse of the canvas.
 */
#include "ui_fixture.h"

#include "engine/render/null_renderer.h"
#include "engine/ui/ui_group.h"
#include "engine/ui/ui_shapes.h"
#include "engine/ui/ui_text.h"

#include <glm/common.hpp>

#include <cmath>

namespace {

using namespace uitest;
using Kind = RecordingRenderer::Kind;

// Adds up the triangles named by each three indices. Taking absolute values makes the winding
// irrelevant, and triangles that overlap count twice, so a mesh that folds over itself shows up as
// too much area. One or two indices left at the end are ignored.
float TriangleArea(const RecordingRenderer::Call& c) {
    float area = 0.0f;
    for (std::size_t i = 0; i + 2 < c.indices.size(); i += 3) {
        const glm::vec2 a = c.vertices[c.indices[i]].position;
        const glm::vec2 b = c.vertices[c.indices[i + 1]].position;
        const glm::vec2 d = c.vertices[c.indices[i + 2]].position;
        // The cross product of two edges is twice the triangle's area: edges (100, 0) and (0, 50)
        // give 5000 * 0.5 = 2500.
        area += std::fabs((b.x - a.x) * (d.y - a.y) - (d.x - a.x) * (b.y - a.y)) * 0.5f;
    }
    return area;
}

// Takes in every vertex, even one that no index uses. The result is rounded to tenths, so that
// 439.998 reads as 440 and callers can compare rects exactly. Without vertices the start values
// remain and the size comes out negative.
RectF Bounds(const RecordingRenderer::Call& c) {
    glm::vec2 lo(1e9f), hi(-1e9f);
    for (const Vertex& v : c.vertices) {
        lo = glm::min(lo, v.position);
        hi = glm::max(hi, v.position);
    }
    auto r = [](float v) { return std::round(v * 10.0f) / 10.0f; };
    return {r(lo.x), r(lo.y), r(hi.x - lo.x), r(hi.y - lo.y)};
}

// ---------------------------------------------------------------------------------------------- fills

struct FillCase {
    const char* name;
    FillMethod method;
    FillOrigin origin;
    bool clockwise;
    float amount;
    float cornerRadius;
    // Picks the check as well as the calls: a Fill is compared by its box, anything else by its
    // triangles.
    Kind kind;
    RectF bounds;  // screen pixels
    // In square pixels, read only for triangles; the Fill cases leave it at 0.
    float area;
};

void PrintTo(const FillCase& c, std::ostream* os) {
    *os << c.name;
}

class UiFillTest : public UiFixture, public ::testing::WithParamInterface<FillCase> {};

// A 200 x 100 image centred on the canvas: on screen x 440..640, y 910..1010.
TEST_P(UiFillTest, FillAmountDrawsTheShareOfTheImageItsMethodSays) {
    const FillCase& c = GetParam();
    auto* image = Box("bar", {540, 960}, {200, 100})->GetComponent<UiImage>();
    image->fillMethod = c.method;
    image->fillOrigin = c.origin;
    image->fillClockwise = c.clockwise;
    image->fillAmount = c.amount;
    image->cornerRadius = c.cornerRadius;
    DrawFrame();
    const auto calls = renderer->Of(c.kind);
    // Must end the test on a mismatch, because calls[0] is read next.
    ASSERT_EQ(calls.size(), 1u);
    if (c.kind == Kind::Fill) {
        const RectF b = calls[0].box;
        // Rounds to whole pixels, since shares such as 0.3f have no exact binary form and may
        // leave a box a hair off 30.
        EXPECT_EQ((RectF{std::round(b.x), std::round(b.y), std::round(b.w), std::round(b.h)}), c.bounds);
    } else {
        EXPECT_EQ(Bounds(calls[0]), c.bounds);
        // The tolerance leaves room for arcs drawn as straight pieces. It is still tight enough
        // for the nearly full case, whose 19992.1 lies 7.9 below the whole image's 20000.
        EXPECT_NEAR(TriangleArea(calls[0]), c.area, 6.0f);
    }
}

// Straight fills keep the full size across and cut along their axis: 0.25 of 200 is 50, starting
// at 440 from the left or at 640 - 50 = 590 from the right. Radial fills turn about the centre
// (540, 960), so a clockwise quarter from the top is the upper right 100 x 50. The eighth has that
// area less the triangle beyond its ray, 5000 - 50 * 50 / 2 = 3750. A rounded corner loses its 20
// x 20 square less a quarter circle, about 86.
INSTANTIATE_TEST_SUITE_P(
    Methods, UiFillTest,
    ::testing::Values(FillCase{"horizontal from the left",
                               FillMethod::Horizontal,
                               FillOrigin::Left,
                               true,
                               0.25f,
                               0,
                               Kind::Fill,
                               {440, 910, 50, 100},
                               0},
                      FillCase{"horizontal from the right",
                               FillMethod::Horizontal,
                               FillOrigin::Right,
                               true,
                               0.25f,
                               0,
                               Kind::Fill,
                               {590, 910, 50, 100},
                               0},
                      FillCase{"vertical from the bottom",
                               FillMethod::Vertical,
                               FillOrigin::Bottom,
                               true,
                               0.3f,
                               0,
                               Kind::Fill,
                               {440, 980, 200, 30},
                               0},
                      FillCase{"vertical from the top",
                               FillMethod::Vertical,
                               FillOrigin::Top,
                               true,
                               0.3f,
                               0,
                               Kind::Fill,
                               {440, 910, 200, 30},
                               0},
                      FillCase{"radial quarter, clockwise from the top",
                               FillMethod::Radial,
                               FillOrigin::Top,
                               true,
                               0.25f,
                               0,
                               Kind::Geometry,
                               {540, 910, 100, 50},
                               5000},
                      FillCase{"radial half, counter-clockwise from the bottom",
                               FillMethod::Radial,
                               FillOrigin::Bottom,
                               false,
                               0.5f,
                               0,
                               Kind::Geometry,
                               {540, 910, 100, 100},
                               10000},
                      // 45 degrees from the left, clockwise: up to the ray that meets the top edge at x 490.
                      FillCase{"radial eighth, clockwise from the left",
                               FillMethod::Radial,
                               FillOrigin::Left,
                               true,
                               0.125f,
                               0,
                               Kind::Geometry,
                               {440, 910, 100, 50},
                               3750},
                      FillCase{"radial full",
                               FillMethod::Radial,
                               FillOrigin::Bottom,
                               true,
                               1.0f,
                               0,
                               Kind::Fill,
                               {440, 910, 200, 100},
                               0},
                      FillCase{"radial nearly full",
                               FillMethod::Radial,
                               FillOrigin::Bottom,
                               true,
                               0.999f,
                               0,
                               Kind::Geometry,
                               {440, 910, 200, 100},
                               19992.1f},
                      // Half of a rect rounded by 20: two rounded corners of the four.
                      FillCase{"rounded, horizontal half",
                               FillMethod::Horizontal,
                               FillOrigin::Left,
                               true,
                               0.5f,
                               20,
                               Kind::Geometry,
                               {440, 910, 100, 100},
                               10000 - 2 * (400 - 3.14159f * 100)}));

TEST_F(UiFixture, EmptyFillDrawsNothingAndSpriteFillsCropTheSource) {
    auto* image = Box("bar", {540, 960}, {200, 100})->GetComponent<UiImage>();
    image->SetFill(FillMethod::Horizontal, FillOrigin::Left, 0.0f);
    DrawFrame();
    // Looks at all kinds of call, so an empty box of zero width would fail too.
    EXPECT_TRUE(renderer->calls.empty());

    auto sprite = std::make_shared<Sprite>();
    // The texture's size differs from the image's 200 x 100, so source and target boxes cannot be
    // mixed up unnoticed.
    sprite->texture = renderer->CreateTexture(64, 32, nullptr, 0);
    image->sprite = sprite;
    image->material = Material::Greyscale;
    image->SetFill(FillMethod::Vertical, FillOrigin::Bottom, 0.5f);
    DrawFrame();
    const auto drawn = renderer->Of(Kind::Texture);
    ASSERT_EQ(drawn.size(), 1u);
    // Texture rows count from the top: half of 32 is 16, so the lower half starts at row 16. On
    // screen the same cut leaves y 960..1010.
    EXPECT_EQ(drawn[0].src, (RectF{0, 16, 64, 16})) << "the lower half of the texture";
    EXPECT_EQ(drawn[0].box, (RectF{440, 960, 200, 50}));
    EXPECT_EQ(drawn[0].material, Material::Greyscale);
}

TEST_F(UiFixture, PreserveAspectSlicedAndRotatedImages) {
    auto sprite = std::make_shared<Sprite>();
    sprite->texture = renderer->CreateTexture(100, 100, nullptr, 0);
    Entity* e = Box("icon", {540, 960}, {300, 100});
    auto* image = e->GetComponent<UiImage>();
    image->sprite = sprite;
    image->preserveAspect = true;
    DrawFrame();
    ASSERT_EQ(renderer->Of(Kind::Texture).size(), 1u);
    // A square sprite in a 300 x 100 box is held to the shorter side, 100 x 100, and centred: 540
    // - 50 = 490.
    EXPECT_EQ(renderer->Of(Kind::Texture)[0].box, (RectF{490, 910, 100, 100}));

    // Slicing is checked over the whole box, x 390..690, so the aspect fit has to go first.
    image->preserveAspect = false;
    // Changes the sprite the image already holds; the next frame must pick up the border without
    // its being assigned again.
    sprite->border = {10, 10, 10, 10};
    DrawFrame();
    const auto parts = renderer->Of(Kind::Texture);
    // The parts form a three by three grid, with the top left corner at index 0 and the middle at
    // 4. The borders of 10 leave 300 - 20 = 280 by 100 - 20 = 80 for the middle.
    ASSERT_EQ(parts.size(), 9u);
    EXPECT_EQ(parts[0].box, (RectF{390, 910, 10, 10})) << "corners keep their size";
    EXPECT_EQ(parts[4].box, (RectF{400, 920, 280, 80})) << "the middle stretches";

    e->SetLocalRotation(90.0f);
    DrawFrame();
    // The border is still set, yet a turned sprite is expected as a single texture call and not as
    // nine.
    ASSERT_EQ(renderer->Of(Kind::Texture).size(), 1u);
    EXPECT_EQ(renderer->Of(Kind::Texture)[0].angle, -90.0f)
        << "counter-clockwise for us, clockwise for the renderer";
    image->sprite = nullptr;
    DrawFrame();
    ASSERT_EQ(renderer->Of(Kind::Geometry).size(), 1u);
    // Without a sprite the turned box becomes a polygon. A quarter turn swaps 300 x 100 to 100 x
    // 300 about (540, 960), so y starts at 960 - 150 = 810.
    EXPECT_EQ(Bounds(renderer->Of(Kind::Geometry)[0]), (RectF{490, 810, 100, 300}));
}

// ---------------------------------------------------------------------------------------------- order and
// opacity

TEST_F(UiFixture, DrawsDepthFirstInHierarchyOrderSkippingHiddenParts) {
    Entity* a = Box("a", {100, 100}, {10, 10});
    Box("a1", {0, 0}, {10, 10}, a);
    Entity* a2 = Box("a2", {0, 0}, {10, 10}, a);
    Box("a2x", {0, 0}, {10, 10}, a2);
    Entity* b = Box("b", {200, 200}, {10, 10});
    Entity* c = Box("c", {300, 300}, {10, 10});
    // Gives each box its own blue value, which serves as its number when the calls are read back.
    auto colour = [](Entity* e, std::uint32_t hex) { e->GetComponent<UiImage>()->color = Color::Rgb(hex); };
    colour(a, 0x000001);
    colour(a->FindChild("a1"), 0x000002);
    colour(a2, 0x000003);
    // "a2x" is a grandchild of "a", so this needs FindChild to search below the direct children.
    colour(a->FindChild("a2x"), 0x000004);
    colour(b, 0x000005);
    colour(c, 0x000006);
    // Draws a frame and turns each fill's blue, stored as 0..1, back into its number; rounding
    // keeps 3 / 255 from reading as 2.
    auto order = [&] {
        DrawFrame();
        std::vector<int> out;
        for (const auto& call : renderer->Of(Kind::Fill))
            out.push_back(static_cast<int>(std::lround(call.color.b * 255)));
        return out;
    };
    EXPECT_EQ(order(), (std::vector<int>{1, 2, 3, 4, 5, 6}));
    // Three ways to change the list: an inactive entity takes its child 4 along with it, a
    // disabled image drops only 5, and moving "c" to the front of its siblings makes 6 the first
    // drawn.
    a2->SetActive(false);
    b->GetComponent<UiImage>()->SetEnabled(false);
    c->SetSiblingIndex(0);
    EXPECT_EQ(order(), (std::vector<int>{6, 1, 2}));
    canvasEntity->SetActive(false);
    EXPECT_TRUE(order().empty());
}

// An element's opacity is its own alpha times that of the groups above it and on it: the panel has
// 0.5, the card 0.5 * 0.5 = 0.25 and the label 0.8 * 0.25 = 0.2. The badge's group cuts the chain,
// so it draws at 1 even inside the faded card. The fills come in tree order: panel, card, badge.
TEST_F(UiFixture, GroupOpacityMultipliesDownTheTree) {
    Entity* panel = Box("panel", {540, 960}, {400, 400});
    panel->AddComponent<UiGroup>()->alpha = 0.5f;
    Entity* card = Box("card", {0, 0}, {100, 100}, panel);
    card->AddComponent<UiGroup>()->alpha = 0.5f;
    auto* label = Element("label", UiAnchor::Center, {0, 0}, {100, 40}, card)->AddComponent<UiText>("Free");
    label->color = Color::White().WithAlpha(0.8f);
    Entity* badge = Box("badge", {0, 0}, {10, 10}, card);
    auto* badgeGroup = badge->AddComponent<UiGroup>();
    badgeGroup->ignoreParentGroups = true;
    DrawFrame();
    const auto fills = renderer->Of(Kind::Fill);
    ASSERT_EQ(fills.size(), 3u);
    EXPECT_FLOAT_EQ(fills[0].color.a, 0.5f);
    EXPECT_FLOAT_EQ(fills[1].color.a, 0.25f);
    EXPECT_FLOAT_EQ(fills[2].color.a, 1.0f) << "a group that ignores its parents starts afresh";
    ASSERT_EQ(renderer->Of(Kind::Text).size(), 1u);
    EXPECT_FLOAT_EQ(renderer->Of(Kind::Text)[0].style.color.a, 0.2f);

    // Hiding acts through the same chain as alpha, so the badge escapes it as well, unlike with an
    // inactive parent.
    panel->GetComponent<UiGroup>()->SetVisible(false);
    DrawFrame();
    EXPECT_EQ(renderer->Of(Kind::Fill).size(), 1u) << "only the badge that ignores its parents";
}

// ---------------------------------------------------------------------------------------------- text and
// scale

class UiHalfSizeTest : public UiFixture {
protected:
    // Half the size the other tests draw at, so one canvas unit is half a pixel.
    UiHalfSizeTest() : UiFixture({540, 960}) {}
};

TEST_F(UiHalfSizeTest, TextAndBoxesScaleWithTheViewportAndTheirElements) {
    Entity* e = Element("title", UiAnchor::Top, {0, -100}, {600, 100});
    auto* text = e->AddComponent<UiText>("Level 3", 60);
    text->bold = true;
    text->hAlign = HAlign::Left;
    text->wrap = true;
    DrawFrame();
    auto drawn = renderer->Of(Kind::Text);
    ASSERT_EQ(drawn.size(), 1u);
    EXPECT_EQ(drawn[0].text, "Level 3");
    // The top edge lies 100 units below the canvas top, which is 50 pixels, and the 600 x 100 box
    // becomes 300 x 50 about x 270, so it starts at 120.
    EXPECT_EQ(drawn[0].box, (RectF{120, 50, 300, 50}));
    EXPECT_FLOAT_EQ(drawn[0].style.pixelSize, 30.0f);
    EXPECT_TRUE(drawn[0].style.bold);
    EXPECT_EQ(drawn[0].style.hAlign, HAlign::Left);
    EXPECT_TRUE(drawn[0].style.wrap);

    // The element's scale multiplies the viewport's: 0.5 * 2 = 1, so the box is 600 pixels wide
    // and the text would be 60 pixels high before it is shrunk by 600 / 1200.
    e->SetLocalScale(2.0f);
    text->wrap = false;
    text->shrinkToFit = true;
    text->text = std::string(40, 'W');  // 40 x 60 x 0.5 = 1200 pixels wide at this size, in a 600-pixel box
    DrawFrame();
    drawn = renderer->Of(Kind::Text);
    ASSERT_EQ(drawn.size(), 1u);
    EXPECT_EQ(drawn[0].box.w, 600.0f);
    EXPECT_FLOAT_EQ(drawn[0].style.pixelSize, 30.0f) << "60 scaled twice, then halved to fit";
}

TEST_F(UiFixture, CanvasDrawsInTheRenderSystemLayerAfterTheWorld) {
    Box("panel", {540, 960}, {200, 100});
    // Goes through the RenderSystem, so this also shows that the canvas is hooked into its
    // drawing.
    runtime.Get<RenderSystem>().Draw();
    const auto fills = renderer->Of(Kind::Fill);
    ASSERT_EQ(fills.size(), 1u) << "the game area is the frame's clear, not a fill under the canvas";
    EXPECT_EQ(fills.back().box, (RectF{440, 910, 200, 100}));
}

// A rounded panel of plain colour is one rounded fill for the renderer (which draws it from cached
// corners); only rounded sprites and rotated panels still go as polygons.
TEST(UiRoundedPanels, APlainRoundedPanelIsOneRoundedFill) {
    Runtime rt;
    auto null = std::make_unique<NullRenderer>(glm::ivec2{540, 960});
    // Keeps a plain pointer for reading the records, taken before the move empties the unique_ptr.
    // The RenderSystem owns the renderer from then on, so the pointer is good only while that
    // keeps it.
    NullRenderer* r = null.get();
    rt.Get<RenderSystem>().SetRenderer(std::move(null));
    Entity* canvas = rt.CreateEntity("canvas");
    canvas->AddComponent<Canvas>();
    Entity* panel = rt.CreateEntity("panel", canvas);
    panel->AddComponent<UiRect>()->Place(UiAnchor::Center, {0, 0}, {400, 200});
    auto* image = panel->AddComponent<UiImage>(Color::Rgb(0x3a4566));
    image->cornerRadius = 28;
    rt.Tick();
    rt.Get<RenderSystem>().Draw();
    // Half scale: the 400 x 200 panel is 200 x 100 output pixels about the centre, its corners 14.
    ASSERT_EQ(r->RecordCount(), 1u);
    EXPECT_EQ(r->Records()[0].kind, NullRenderer::DrawKind::Fill);
    EXPECT_EQ(r->Records()[0].box, (RectF{170, 430, 200, 100}));
    EXPECT_FLOAT_EQ(r->Records()[0].radius, 14.0f);
    EXPECT_EQ(r->LastFrame().geometry, 0);

    panel->SetLocalRotation(10.0f);
    // No Tick comes in between, so the new rotation has to be seen by the draw itself.
    rt.Get<RenderSystem>().Draw();
    EXPECT_EQ(r->LastFrame().geometry, 1) << "a turned panel is a polygon";
}

// The asked radius of 100 is more than half the shorter side, so the corners meet and the shape is
// a pill with round ends of radius 30.
TEST(UiShapesTest, RoundedOutlineStaysInsideItsBoxAndNearItsArea) {
    std::vector<glm::vec2> outline;
    UiShapes::RectOutline({0, 0, 100, 60}, 100.0f, outline);  // clamped to a radius of 30
    for (const glm::vec2& p : outline) {
        EXPECT_GE(p.x, -1e-3f);
        EXPECT_LE(p.x, 100.0f + 1e-3f);
        EXPECT_GE(p.y, -1e-3f);
        EXPECT_LE(p.y, 60.0f + 1e-3f);
    }
    // Four 30 x 30 corner squares are replaced by one full circle, which takes (4 - 3.14159) *
    // 900, about 773, off the 6000. The outline's straight pieces account for the tolerance. This
    // check also covers what the loop cannot: with no points at all, the loop would pass.
    EXPECT_NEAR(UiShapes::Area(outline), 100 * 60 - (4 - 3.14159f) * 900, 15.0f);
}

}  // namespace
