/*
 * Checks how an element's anchors, pivot, offset, size and parent scale resolve to a canvas rect,
 * and how points convert between local, canvas and screen frames. Most tests place elements under
 * a parent with a known rect and compare the result with hand-computed numbers. The setters are
 * tested in the other direction: they are given a target place, and the anchored position they
 * store is read back. A parameterised suite covers the mapping of the canvas to other output
 * sizes, and the last test covers searching an entity tree.
 */
#include "ui_fixture.h"

#include "engine/ui/ui_find.h"

namespace {

using namespace uitest;

// Rounds to whole pixels so that rects can be compared exactly; the expected values used with it
// are all whole numbers.
RectF Rounded(RectF r) {
    return {std::round(r.x), std::round(r.y), std::round(r.w), std::round(r.h)};
}

// The canvas is 1080 x 1920 here, so a centred parent sits around (540, 960) in the sums below.
class UiRectTest : public UiFixture {};

// Anchors and pivot are fractions from the bottom-left, of the parent and of the element itself.
// The position is the pivot's offset from the anchors, and sizeDelta is added to the span between
// them, so with both anchors at one point it is the size itself.
struct PlacementCase {
    const char* name;
    glm::vec2 anchorMin, anchorMax, pivot, position, sizeDelta;
    RectF canvasRect;  // bottom-left corner, y up
};

TEST_F(UiRectTest, AnchorsPivotPositionAndSizeResolveInsideTheParent) {
    // The parent: 400 x 200, its bottom-left corner at (100, 300) on the canvas.
    Entity* parent = Element("parent", UiAnchor::BottomLeft, {100, 300}, {400, 200});
    // In the inset case the span is 400 x 200, so -20 leaves 380 x 180 around the parent's centre
    // (300, 400), which puts the corner at (110, 310). In the last case the top edge is 5 below
    // the parent's top at 500, so a height of 40 ends at 455.
    const PlacementCase cases[] = {
        {"centred point", {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {50, 20}, {275, 390, 50, 20}},
        {"top-left corner, moved in", {0, 1}, {0, 1}, {0, 1}, {10, -10}, {50, 20}, {110, 470, 50, 20}},
        {"bottom-right, pivot right", {1, 0}, {1, 0}, {1, 0}, {0, 0}, {50, 20}, {450, 300, 50, 20}},
        {"stretched, inset 10", {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {-20, -20}, {110, 310, 380, 180}},
        {"stretched across, fixed height", {0, 1}, {1, 1}, {0.5f, 1}, {0, -5}, {0, 40}, {100, 455, 400, 40}},
    };
    for (const auto& c : cases) {
        Entity* e = runtime.CreateEntity(c.name, parent);
        auto* r = e->AddComponent<UiRect>();
        r->anchorMin = c.anchorMin;
        r->anchorMax = c.anchorMax;
        r->pivot = c.pivot;
        r->anchoredPosition = c.position;
        r->sizeDelta = c.sizeDelta;
        EXPECT_EQ(Rounded(r->CanvasRect()), c.canvasRect) << c.name;
    }
}

TEST_F(UiRectTest, PlacementHelpersAndSizesWithStretchedAnchors) {
    Entity* parent = Element("parent", UiAnchor::Center, {0, 0}, {600, 400});
    auto* a = Element("a", UiAnchor::TopRight, {-20, -30}, {100, 50}, parent)->GetComponent<UiRect>();
    // The parent spans x 240 to 840 and y 760 to 1160. The offset runs from its top-right corner
    // to the element's own, so the right edge is at 820 and the top at 1130.
    EXPECT_EQ(Rounded(a->CanvasRect()), (RectF{720, 960 + 200 - 30 - 50, 100, 50}));

    auto* b = runtime.CreateEntity("b", parent)->AddComponent<UiRect>();
    b->SetCenterSize({50, -40}, {80, 60});
    EXPECT_EQ(Rounded(b->CanvasRect()), (RectF{540 + 50 - 40, 960 - 40 - 30, 80, 60}));

    auto* c = runtime.CreateEntity("c", parent)->AddComponent<UiRect>();
    // Insets in the order left, top, right, bottom: the rect's lower edge is raised by the last
    // one, 40, not by 20.
    c->Stretch(10, 20, 30, 40);
    EXPECT_EQ(Rounded(c->CanvasRect()), (RectF{240 + 10, 760 + 40, 600 - 40, 400 - 60}));
    EXPECT_EQ(c->Size(), glm::vec2(560, 340));
    // The anchors still span 600 x 400, so sizeDelta has to become (-300, -300) for a size of 300
    // x 100.
    c->SetSize({300, 100});  // keeps the anchors, so sizeDelta absorbs the difference
    EXPECT_EQ(c->Size(), glm::vec2(300, 100));
    EXPECT_EQ(c->anchorMin, glm::vec2(0, 0));
    EXPECT_EQ(c->OffsetMin() + glm::vec2(0.0f), c->anchoredPosition - c->sizeDelta * c->pivot);
}

TEST_F(UiRectTest, ScaleOfAParentScalesItsChildrenAboutItsPivot) {
    Entity* parent = Element("parent", UiAnchor::Center, {0, 0}, {200, 200});
    parent->SetLocalScale(2.0f);
    auto* child = Element("child", UiAnchor::TopLeft, {0, 0}, {50, 50}, parent)->GetComponent<UiRect>();
    // The parent now covers 400 x 400 around the centre; the child's corner is its top-left.
    EXPECT_EQ(Rounded(child->CanvasRect()), (RectF{340, 1160 - 100, 100, 100}));

    child->SetCanvasPosition({540, 960});  // the pivot (its top-left) onto the canvas centre
    EXPECT_EQ(Rounded(child->CanvasRect()), (RectF{540, 860, 100, 100}));
    // The parent's top-left corner is at (340, 1160) on the canvas. The offset from there is (200,
    // -200), which the scale of 2 halves.
    EXPECT_EQ(child->anchoredPosition, glm::vec2(100, -100)) << "in the parent's own units";
}

TEST_F(UiRectTest, ScreenPointsRoundTripThroughLocalFrames) {
    auto* r = Element("r", UiAnchor::BottomLeft, {100, 100}, {200, 100})->GetComponent<UiRect>();
    EXPECT_EQ(r->ScreenRect(), (RectF{100, 1920 - 200, 200, 100})) << "screen y runs down";
    const glm::vec2 screen{150, 1750};
    // The screen point is (150, 170) on the canvas, since 1920 - 1750 = 170, and the pivot is at
    // (100, 100).
    const glm::vec2 local = r->ScreenToLocal(screen);
    EXPECT_EQ(local, glm::vec2(50, 70)) << "local frame: origin at the pivot (bottom-left here), y up";
    EXPECT_EQ(r->LocalToScreen(local), screen);
    r->SetScreenPosition({540, 960});
    // The pivot went to (540, 960). The centre is half the size away, 100 right and 50 up, and up
    // means a smaller y on screen.
    EXPECT_EQ(r->ScreenCenter(), glm::vec2(640, 910));
}

TEST_F(UiRectTest, EntityLocalPositionMovesTheElementFromItsAnchoredPlace) {
    Entity* e = Element("r", UiAnchor::BottomLeft, {100, 100}, {200, 100});
    auto* r = e->GetComponent<UiRect>();
    e->SetLocalPosition({10, 20, 0});  // as a shake or a move tween of the entity does
    EXPECT_EQ(r->CanvasRect(), (RectF{110, 120, 200, 100}));
    // The entity's local offset stays in force, so the anchored position has to make up only the
    // rest: 500 - 10 and 500 - 20.
    r->SetCanvasPosition({500, 500});
    EXPECT_EQ(r->CanvasPosition(), glm::vec2(500, 500));
    EXPECT_EQ(r->anchoredPosition, glm::vec2(490, 480));
}

// The viewport is the largest centred area of the output with the canvas's proportions, and scale
// is output pixels per canvas pixel. For 1000 x 960 the height limits the scale to 960 / 1920 =
// 0.5. The width is then 540, with a bar of (1000 - 540) / 2 = 230 on each side.
struct MappingCase {
    glm::ivec2 output;
    RectF viewport;
    float scale;
    glm::vec2 canvasSize;
};

// Builds its own runtime in the test body because the output size comes from the parameter.
class UiCanvasMappingTest : public ::testing::TestWithParam<MappingCase> {};

TEST_P(UiCanvasMappingTest, ReferenceResolutionScalesToTheLetterboxedViewport) {
    const MappingCase c = GetParam();
    Runtime runtime;
    runtime.Get<RenderSystem>().SetRenderer(std::make_unique<RecordingRenderer>(c.output));
    auto* canvas = runtime.CreateEntity("Canvas")->AddComponent<Canvas>();
    const CanvasMapping m = canvas->Mapping();
    EXPECT_EQ(m.viewport, c.viewport);
    EXPECT_FLOAT_EQ(m.scale, c.scale);
    EXPECT_EQ(m.size, c.canvasSize);
    // The canvas's corners land on the viewport's.
    EXPECT_EQ(canvas->CanvasToScreen({0, 0}), glm::vec2(c.viewport.x, c.viewport.y + c.viewport.h));
    // The viewport's top-right corner on screen is the canvas's far corner, as y is flipped
    // between the two.
    EXPECT_EQ(canvas->ScreenToCanvas({c.viewport.x + c.viewport.w, c.viewport.y}), c.canvasSize);
}

INSTANTIATE_TEST_SUITE_P(Outputs, UiCanvasMappingTest,
                         ::testing::Values(MappingCase{{1080, 1920}, {0, 0, 1080, 1920}, 1.0f, {1080, 1920}},
                                           MappingCase{{540, 960}, {0, 0, 540, 960}, 0.5f, {1080, 1920}},
                                           MappingCase{{1000, 960}, {230, 0, 540, 960}, 0.5f, {1080, 1920}},
                                           MappingCase{{540, 1200}, {0, 120, 540, 960}, 0.5f, {1080, 1920}}));

TEST_F(UiRectTest, FindsHiddenChildrenByNameAndByTest) {
    Entity* panel = Element("Panel", UiAnchor::Center, {0, 0}, {100, 100});
    Entity* row = Element("Row", UiAnchor::Center, {0, 0}, {10, 10}, panel);
    Entity* badge = Element("RvBadge", UiAnchor::Center, {0, 0}, {10, 10}, row);
    badge->AddComponent<UiImage>();
    // Hiding the row also hides the badge below it, so the searches must go through inactive
    // entities to reach it.
    row->SetActive(false);
    EXPECT_EQ(FindChildComponent<UiImage>(*panel, "RvBadge"), badge->GetComponent<UiImage>());
    Entity* found =
        FindChildWhere(*panel, [](const Entity& e) { return e.Name().find("Rv") != std::string::npos; });
    EXPECT_EQ(found, badge);
    // By default the entity searched from is tested too, and first. Passing false leaves it out,
    // and the first match is then the row, even though it is inactive.
    EXPECT_EQ(FindChildWhere(*panel, [](const Entity&) { return true; }), panel);
    EXPECT_EQ(FindChildWhere(
                  *panel, [](const Entity&) { return true; }, false),
              row);
}

}  // namespace
