/*
 * Checks how a scroll view moves its content: by normalised position, by dragging, by inertia
 * after a release, and by springing back from an edge. The fixture builds one view with larger
 * content, and the tests change its settings or the content's size before driving it. Input is
 * injected as pointer events and takes effect as the runtime ticks, so the tests run extra frames
 * wherever movement must settle. Results are read from the content's anchored position, which is
 * (0, 0) at the start, goes negative in x when scrolled right and positive in y when scrolled
 * down.
 */
#include "ui_fixture.h"

#include "engine/ui/ui_group.h"
#include "engine/ui/ui_layout_group.h"
#include "engine/ui/ui_scroll_view.h"
#include "engine/ui/ui_selectable.h"
#include "engine/ui/ui_touch.h"

#include <glm/geometric.hpp>

namespace {

using namespace uitest;

// Bounds go through canvas transforms, so positions land within float rounding of the edges.
#define EXPECT_VEC_NEAR(a, b) EXPECT_LT(glm::length((a) - (b)), 1e-3f) << ::testing::PrintToString(a)

// A 500 x 500 view in the middle of the canvas over a 1000 x 1500 content whose top-left starts at
// the view's top-left: all the way left (0) and at the top (1).
class UiScrollViewTest : public UiFixture {
protected:
    UiScrollViewTest() {
        // The view covers x 290 to 790 and y 710 to 1210 on the canvas. This leaves 500 of the
        // content hidden across and 1000 down.
        Entity* e = Box("scroll", {540, 960}, {500, 500});
        view = e->AddComponent<UiScrollView>();
        Entity* c = runtime.CreateEntity("content", e);
        content = c->AddComponent<UiRect>();
        content->Place(UiAnchor::TopLeft, {0, 0}, {1000, 1500});
        view->SetContent(content);
        // Subscribed before the first tick, so the list may already hold reports when a test
        // begins; the tests look at the last one.
        view->onValueChanged.Subscribe([this](glm::vec2 p) { reported.push_back(p); });
        runtime.Tick();
    }
    // Drags from the view's centre by a canvas offset (y up), `frames` moves.
    void DragBy(glm::vec2 by, int frames = 10) {
        Drag(runtime, Screen({540, 960}), Screen(glm::vec2(540, 960) + by), frames);
    }

    UiScrollView* view = nullptr;
    UiRect* content = nullptr;
    std::vector<glm::vec2> reported;
};

TEST_F(UiScrollViewTest, NormalisedPositionReadsAndMovesTheContent) {
    EXPECT_EQ(view->NormalizedPosition(), glm::vec2(0.0f, 1.0f));
    // Across, 0.25 of 500 moves the content 125 left. Down, 1 is the top, so 0.5 moves it up by (1
    // - 0.5) * 1000.
    view->SetNormalizedPosition({0.25f, 0.5f});
    EXPECT_EQ(content->anchoredPosition, glm::vec2(-125.0f, 500.0f)) << "500 hidden across, 1000 hidden down";
    EXPECT_EQ(view->NormalizedPosition(), glm::vec2(0.25f, 0.5f));
    view->SetHorizontalNormalizedPosition(1.0f);
    EXPECT_EQ(content->anchoredPosition.x, -500.0f);
    ASSERT_FALSE(reported.empty());
    // Setting one axis keeps the other: the vertical value is still 0.5.
    EXPECT_EQ(reported.back(), glm::vec2(1.0f, 0.5f));
}

TEST_F(UiScrollViewTest, NormalisedPositionOfAContentJustFilledByItsLayout) {
    auto* column = content->GetEntity().AddComponent<UiVerticalLayout>();
    column->fitContent = true;
    for (int i = 0; i < 10; ++i) {
        runtime.CreateEntity("row", &content->GetEntity())->AddComponent<UiRect>()->sizeDelta = {1000, 100};
    }
    // Ten rows of 100 make the content 1000 high, which leaves 500 hidden. With the old height of
    // 1500 the result would be 1000, so the layout has to be brought up to date before the
    // position is worked out.
    view->SetVerticalNormalizedPosition(0.0f);  // before any frame has arranged the rows
    EXPECT_NEAR(content->anchoredPosition.y, 500.0f, 1e-3f);
}

TEST_F(UiScrollViewTest, ClampedMovementNeverLeavesTheBounds) {
    view->movementType = UiScrollView::Movement::Clamped;
    view->vertical = false;
    // Start at the opposite ends so that the reports can only widen the range. This catches an
    // overshoot in the middle of a movement, which the final position alone would not show.
    float lo = 1.0f, hi = 0.0f;
    view->onValueChanged.Subscribe([&](glm::vec2 p) {
        lo = std::min(lo, p.x);
        hi = std::max(hi, p.x);
    });
    // Far more than the 500 there is to scroll, so the content has to stop at the edge while the
    // finger goes on.
    DragBy({-2000, 0});
    runtime.RunFrames(60);
    EXPECT_NEAR(view->HorizontalNormalizedPosition(), 1.0f, 1e-5f);
    EXPECT_VEC_NEAR(content->anchoredPosition, glm::vec2(-500.0f, 0.0f))
        << "a vertical drag component is ignored too";
    DragBy({3000, 300});
    runtime.RunFrames(60);
    EXPECT_NEAR(view->HorizontalNormalizedPosition(), 0.0f, 1e-5f);
    EXPECT_VEC_NEAR(content->anchoredPosition, glm::vec2(0.0f, 0.0f));
    EXPECT_GE(lo, -1e-5f);
    EXPECT_LE(hi, 1.0f + 1e-5f);
}

TEST_F(UiScrollViewTest, ElasticMovementStretchesPastTheEdgeAndSpringsBack) {
    // Without inertia the movement after the release comes from the spring alone.
    view->inertia = false;
    // The events are injected one by one, not through DragBy, because the stretch has to be
    // measured while the finger is still down.
    runtime.Get<Input>().Inject({PointerPhase::Down, Screen({540, 960})});
    runtime.Tick();
    for (int i = 1; i <= 10; ++i) {
        runtime.Get<Input>().Inject({PointerPhase::Move, Screen({540.0f + 40.0f * i, 960})});
        runtime.Tick();
    }
    const float stretched = content->anchoredPosition.x;
    EXPECT_GT(stretched, 50.0f) << "pulled past the left edge";
    EXPECT_LT(stretched, 360.0f) << "but less than the finger moved";
    // Released where the last move ended, 540 + 400, so letting go adds no movement.
    runtime.Get<Input>().Inject({PointerPhase::Up, Screen({940, 960})});
    runtime.RunFrames(90);
    EXPECT_NEAR(content->anchoredPosition.x, 0.0f, 1e-3f);
    EXPECT_EQ(view->Velocity(), glm::vec2(0.0f));
}

TEST_F(UiScrollViewTest, InertiaGlidesOnInRealTimeAndDies) {
    // Leaves 4500 hidden across, so the glide has room to die out by itself and not at an edge.
    content->sizeDelta = {5000, 500};
    runtime.SetTimeScale(0.0f);  // a paused game still scrolls
    DragBy({-300, 0}, 5);
    const float released = content->anchoredPosition.x;
    // The content moves left, so the velocity is negative.
    EXPECT_LT(view->Velocity().x, -500.0f);
    runtime.RunFrames(240);
    EXPECT_LT(content->anchoredPosition.x, released - 300.0f) << "kept going after the finger left";
    // Exactly zero, not just small: the glide is ended and doesn't fade for ever, so the position
    // below can be compared exactly as well.
    EXPECT_EQ(view->Velocity(), glm::vec2(0.0f));
    const float rest = content->anchoredPosition.x;
    runtime.RunFrames(10);
    EXPECT_EQ(content->anchoredPosition.x, rest);

    // A touch stops the glide at once.
    DragBy({-300, 0}, 5);
    // A press without any move is enough to end the new glide.
    runtime.Get<Input>().Inject({PointerPhase::Down, Screen({540, 960})});
    runtime.Tick();
    EXPECT_EQ(view->Velocity(), glm::vec2(0.0f));
}

TEST_F(UiScrollViewTest, ButtonsInTheContentClickOnTapButNotAtTheEndOfADrag) {
    Entity* item = runtime.CreateEntity("item", &content->GetEntity());
    item->AddComponent<UiRect>()->Place(UiAnchor::TopLeft, {100, -100}, {200, 200});
    item->AddComponent<UiImage>();
    int clicks = 0;
    item->AddComponent<UiButton>()->onClick.Subscribe([&] { ++clicks; });
    runtime.Tick();

    TapUi(runtime, *item);
    EXPECT_EQ(clicks, 1);
    // The content follows the finger, so the button stays under it up to the release. The count
    // remains 1 because the press has turned into a drag.
    DragUi(runtime, *item, {0, -30}, 6);  // screen down: the content moves up
    EXPECT_EQ(clicks, 1);
    EXPECT_GT(content->anchoredPosition.y, 0.0f);
}

TEST_F(UiScrollViewTest, ViewportClipsTouchesAndDrawing) {
    // An item well below the view: drawn clipped, and not touchable where the view does not show it.
    Entity* item = runtime.CreateEntity("item", &content->GetEntity());
    // The item's top is at 1210 - 1000 = 210 on the canvas, well under the view's lower edge at
    // 710.
    item->AddComponent<UiRect>()->Place(UiAnchor::TopLeft, {0, -1000}, {500, 100});
    item->AddComponent<UiImage>();
    int clicks = 0;
    item->AddComponent<UiButton>()->onClick.Subscribe([&] { ++clicks; });
    TapUi(runtime, *item);
    EXPECT_EQ(clicks, 0);
    EXPECT_FALSE(runtime.Get<Input>().PointerOverUI())
        << "outside the view nothing of the scroll view is there";

    // Starting a frame clears the recorded calls, so the clips counted below come from this one
    // draw.
    DrawFrame();
    // Asserted, not just expected, because the next line reads the first element. On screen the
    // view's top is at 1920 - 1210 = 710.
    ASSERT_GE(renderer->Of(RecordingRenderer::Kind::PushClip).size(), 1u);
    EXPECT_EQ(renderer->Of(RecordingRenderer::Kind::PushClip)[0].box, (RectF{290, 710, 500, 500}));
    EXPECT_EQ(renderer->Of(RecordingRenderer::Kind::PopClip).size(), 1u);
}

TEST_F(UiScrollViewTest, ContentSmallerThanTheViewRestsAtItsStart) {
    content->sizeDelta = {300, 200};
    view->movementType = UiScrollView::Movement::Clamped;
    DragBy({-200, -200});
    runtime.RunFrames(30);
    EXPECT_VEC_NEAR(content->anchoredPosition, glm::vec2(0.0f, 0.0f));
    // With nothing hidden there is no range to measure against, and both axes read 0. The vertical
    // value is therefore not 1 here, as it is at the top of a longer content.
    EXPECT_EQ(view->NormalizedPosition(), glm::vec2(0.0f, 0.0f));
}

TEST_F(UiScrollViewTest, NonInteractableGroupStopsDragging) {
    // The group sits on the view itself, so it is the view's own dragging that is blocked. The
    // content must not move at all, hence the exact comparison.
    view->GetEntity().AddComponent<UiGroup>()->interactable = false;
    DragBy({-200, 0});
    EXPECT_EQ(content->anchoredPosition, glm::vec2(0.0f, 0.0f));
}

}  // namespace
