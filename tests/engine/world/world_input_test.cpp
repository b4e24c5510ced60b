/*
 * Plays scripted touches through a whole runtime and compares what world objects heard with
 * expected text lines. A test places objects in world units and turns world points into output
 * pixels with the fixture's fixed formula. Playing a script or a tap then advances frames, and the
 * handlers write down what reaches them. Each test starts with its own runtime and camera, but
 * within one test the recorded lines, the mask and the touch radius carry over from one touch to
 * the next.
 */
#include "engine/ui/canvas.h"
#include "engine/ui/ui_image.h"
#include "engine/ui/ui_pointer.h"
#include "engine/ui/ui_rect.h"
#include "world_fixture.h"

#include <string>
#include <vector>

namespace worldtest {
namespace {

using Lines = std::vector<std::string>;

TEST_F(WorldTouchTest, DragHeldByTheObjectItStartedOnUntilRelease) {
    Recorder* gear = Object("gear", {3, 2});
    Recorder* other = Object("other", {6, 2});  // under the finger later: it must hear nothing
    TouchScript()
        .Down(0, ScreenOf({3, 2}))
        .Move(1, ScreenOf({3.5f, 2}))
        .Move(2, ScreenOf({6, 2}))
        .Up(3, ScreenOf({6, 1}))
        .Play(runtime);
    // The first move is 0.5 units from the down, past the 0.15 threshold, so begin and drag arrive
    // together and the delta counts from the down point. The release at (6, 1) differs from the
    // last move, yet a touch already dragging gets no extra drag for it: the new position comes
    // with the up.
    EXPECT_EQ(gear->heard, (Lines{"down 3.0,2.0", "begin 3.5,2.0", "drag 3.5,2.0 d0.5,0.0",
                                  "drag 6.0,2.0 d2.5,0.0", "up 6.0,1.0 dragged"}));
    EXPECT_TRUE(other->heard.empty());
    EXPECT_EQ(world().HeldCount(), 0);
}

TEST_F(WorldTouchTest, HoldAndDragStateWhileTheTouchLasts) {
    Recorder* gear = Object("gear", {3, 2});
    // The script ends without an up, so the finger stays down between the Play calls and the state
    // can be read mid-touch. Frame numbers start again at 0 in each script.
    TouchScript().Down(0, ScreenOf({3, 2})).Play(runtime);
    EXPECT_TRUE(world().IsHeld(*gear));
    EXPECT_FALSE(world().IsDragging(*gear));
    TouchScript().Move(0, ScreenOf({4, 2})).Play(runtime);
    EXPECT_TRUE(world().IsDragging(*gear));
    TouchScript().Up(0, ScreenOf({4, 2})).Play(runtime);
    EXPECT_FALSE(world().IsHeld(*gear));
}

// Threshold 0.15 world units (15 output pixels here), measured from where the touch went down.
struct PressCase {
    const char* name;
    std::vector<glm::vec2> moves;  // world points, one a frame after the down at (3, 2)
    glm::vec2 up;
    // Expected lines in the order they are heard, with coordinates rounded to one decimal.
    Lines heard;
};

// The fixture is already a gtest Test, so the parameter comes in through WithParamInterface;
// TestWithParam would bring in a second Test base.
class PressKinds : public WorldTouchTest, public ::testing::WithParamInterface<PressCase> {};

TEST_P(PressKinds, ShortPressIsATapAndAFarOneADrag) {
    Recorder* gear = Object("gear", {3, 2});
    const PressCase& c = GetParam();
    TouchScript script;
    script.Down(0, ScreenOf({3, 2}));
    // The down has frame 0, so moves start at 1 and the up takes the number after the last: 1 with
    // no moves, 3 with two.
    int frame = 1;
    for (glm::vec2 m : c.moves) script.Move(frame++, ScreenOf(m));
    script.Up(frame, ScreenOf(c.up)).Play(runtime);
    EXPECT_EQ(gear->heard, c.heard);
}

INSTANTIATE_TEST_SUITE_P(
    WorldTouch, PressKinds,
    ::testing::Values(PressCase{"still", {}, {3, 2}, {"down 3.0,2.0", "up 3.0,2.0", "tap 3.0,2.0"}},
                      PressCase{"jitter below the threshold",
                                {{3.1f, 2}, {3, 2.1f}},
                                {3.1f, 2},
                                {"down 3.0,2.0", "up 3.1,2.0", "tap 3.1,2.0"}},
                      // Once past the threshold it stays a drag, even back where it started.
                      PressCase{"out and back",
                                {{3.2f, 2}, {3, 2}},
                                {3, 2},
                                {"down 3.0,2.0", "begin 3.2,2.0", "drag 3.2,2.0 d0.2,0.0",
                                 "drag 3.0,2.0 d-0.2,0.0", "up 3.0,2.0 dragged"}},
                      // No move between the down and the up: the jump itself is the drag.
                      PressCase{
                          "jump",
                          {},
                          {5, 2},
                          {"down 3.0,2.0", "begin 5.0,2.0", "drag 5.0,2.0 d2.0,0.0", "up 5.0,2.0 dragged"}}),
    [](const auto& info) {
        std::string n = info.param.name;
        // gtest takes no spaces in parameterized test names, so "out and back" becomes
        // out_and_back.
        for (char& ch : n) ch = (ch == ' ') ? '_' : ch;
        return n;
    });

TEST_F(WorldTouchTest, TopmostDrawnObjectTakesTheTouchAndTheMaskLetsItThrough) {
    Recorder* cell = Object("cell", {3, 2}, {2, 2}, /*layer*/ 3);
    Recorder* gear = Object("gear", {3, 2}, {1, 1}, /*layer*/ 5);
    auto* cellLook = cell->GetEntity().AddComponent<Layered>();
    gear->GetEntity().AddComponent<Layered>()->orderInLayer = 1;

    Tap(runtime, ScreenOf({3, 2}));
    EXPECT_EQ(gear->heard, (Lines{"down 3.0,2.0", "up 3.0,2.0", "tap 3.0,2.0"}));
    EXPECT_TRUE(cell->heard.empty());

    cellLook->orderInLayer = 2;  // the cell now draws over the gear
    // Recorded lines pile up across taps, so they are cleared before the next expectation.
    gear->heard.clear();
    Tap(runtime, ScreenOf({3, 2}));
    EXPECT_EQ(cell->heard.size(), 3u);
    EXPECT_TRUE(gear->heard.empty());

    // Puts the cell back under the gear, so that when it hears the next tap the mask is the reason
    // and not the drawing order.
    cellLook->orderInLayer = 0;
    cell->heard.clear();
    world().layerMask = ~LayerBit(5);  // gears take no touches now
    Tap(runtime, ScreenOf({3, 2}));
    EXPECT_TRUE(gear->heard.empty());
    EXPECT_EQ(cell->heard, (Lines{"down 3.0,2.0", "up 3.0,2.0", "tap 3.0,2.0"}));

    // Queries narrow the module's mask further; they never widen it.
    EXPECT_EQ(world().FindAt<Recorder>({3, 2}, LayerBit(3)), cell);
    // Layer 5 is asked for here but the module's mask still leaves it out, so nothing remains to
    // search.
    EXPECT_EQ(world().FindAt<Recorder>({3, 2}, LayerBit(5)), nullptr);
    world().layerMask = kAllLayers;
    EXPECT_EQ(world().FindAt<Recorder>({3, 2}, LayerBit(5)), gear);
    EXPECT_EQ(world().HandlerAt({3, 2}), gear);
    EXPECT_EQ(world().FindAt<Recorder>({3, 2}, kAllLayers, &gear->GetEntity()), cell)
        << "the dragged gear itself skipped";
}

TEST_F(WorldTouchTest, UiOverTheWorldTakesTheTouch) {
    Recorder* under = Object("under", {3, 2});     // screen (740, 860): below the panel
    Recorder* beside = Object("beside", {3, -4});  // screen (740, 1460): clear of it
    // Canvas scale 1 on the game area {100, 0, 1080, 1920}: the panel spans screen y 760..1160.
    Entity* canvas = runtime.CreateEntity("canvas");
    canvas->AddComponent<Canvas>();
    Entity* panel = runtime.CreateEntity("panel", canvas);
    panel->AddComponent<UiRect>()->SetCenterSize({0, 0}, {1080, 400});
    panel->AddComponent<UiImage>(Color::White());
    int clicks = 0;
    panel->AddComponent<UiPointerEvents>()->onClick.Subscribe([&](const UiPointer&) { ++clicks; });

    Drag(runtime, ScreenOf({3, 2}), ScreenOf({3, -4}), 4);
    EXPECT_TRUE(under->heard.empty());
    EXPECT_TRUE(beside->heard.empty()) << "a touch the UI took stays the UI's";
    Tap(runtime, ScreenOf({3, 2}));
    // One click in total: the drag that began on the panel and was let go outside it added none.
    EXPECT_EQ(clicks, 1);
    EXPECT_TRUE(under->heard.empty());
    Tap(runtime, ScreenOf({3, -4}));
    EXPECT_EQ(beside->heard, (Lines{"down 3.0,-4.0", "up 3.0,-4.0", "tap 3.0,-4.0"}));
}

TEST_F(WorldTouchTest, TouchRadiusReachesTheNearestObjectBesideTheFinger) {
    Recorder* near = Object("near", {3, 2});  // edge at x 3.5, centre 0.8 from the finger
    Recorder* far = Object("far", {5, 2});    // edge at x 4.5, centre 1.2 from the finger
    const glm::vec2 finger = ScreenOf({3.8f, 2});
    Tap(runtime, finger);
    EXPECT_TRUE(near->heard.empty() && far->heard.empty()) << "no radius: the point only";
    // The finger at x 3.8 is 0.3 from the near edge and 0.7 from the far one, so both qualify and
    // the nearer must win.
    world().touchRadius = 1.0f;  // reaches both edges
    Tap(runtime, finger);
    EXPECT_EQ(near->heard, (Lines{"down 3.8,2.0", "up 3.8,2.0", "tap 3.8,2.0"}));
    EXPECT_TRUE(far->heard.empty());
}

TEST_F(WorldTouchTest, LetterboxBarsShowNoWorld) {
    // Spans screen x 40..140; the game area starts at x 100.
    Recorder* edge = Object("edge", {-3.5f, 1});
    // Pixel 90 is world x -3.5, the middle of the object, but it lies in the left bar. Pixel 120
    // is inside the game area, at 2 + (120 - 640) / 100 = -3.2.
    Tap(runtime, {90, 960});
    EXPECT_TRUE(edge->heard.empty());
    Tap(runtime, {120, 960});
    EXPECT_EQ(edge->heard, (Lines{"down -3.2,1.0", "up -3.2,1.0", "tap -3.2,1.0"}));
}

TEST_F(WorldTouchTest, AScreenOnItsWayOutTakesNoNewTouches) {
    Recorder* gear = Object("gear", {3, 2});
    // Gear and camera must both outlive the screen change, or the last tap would have no object to
    // hit or no view to hit it through.
    gear->GetEntity().KeepAcrossScreens();
    camera->GetEntity().KeepAcrossScreens();
    runtime.AddScreen("next", [](Runtime&) {});
    runtime.LoadScreen(0);
    Tap(runtime, ScreenOf({3, 2}));  // two frames of a 0.3 s fade
    EXPECT_TRUE(gear->heard.empty());
    // Lets the fade run out before the same tap is tried again.
    runtime.RunFrames(60);
    Tap(runtime, ScreenOf({3, 2}));
    EXPECT_EQ(gear->heard, (Lines{"down 3.0,2.0", "up 3.0,2.0", "tap 3.0,2.0"}));
}

TEST_F(WorldTouchTest, CameraMovesAreSeenInWorldPositions) {
    Recorder* gear = Object("gear", {3, 2});
    // Pixels are written out from here on because ScreenOf assumes the camera at (2, 1).
    camera->GetEntity().SetPosition({3, 1, -10});  // one unit right: screen (640, 860) is now (3, 2)
    TouchScript().Down(0, {640, 860}).Play(runtime);
    camera->GetEntity().SetPosition({4, 1, -10});  // the finger stays; the world under it moves
    // The drag threshold is checked in world units: the finger keeps its pixel, but the point
    // under it goes from (3, 2) to (4, 2), which counts as a one-unit drag.
    TouchScript().Move(0, {640, 860}).Up(1, {640, 860}).Play(runtime);
    EXPECT_EQ(gear->heard,
              (Lines{"down 3.0,2.0", "begin 4.0,2.0", "drag 4.0,2.0 d1.0,0.0", "up 4.0,2.0 dragged"}));
}

TEST_F(WorldTouchTest, HandlerTurnedOffHearsTheUpAndOneDestroyedHearsNothing) {
    Lines log;
    Recorder* off = Object("off", {3, 2});
    Recorder* gone = Object("gone", {3, -2});
    // One shared log shows the order across both objects and can still be read after "gone" and
    // its own list are destroyed.
    off->also = gone->also = &log;
    TouchScript()
        .Down(0, ScreenOf({3, 2}), 0)
        .Down(0, ScreenOf({3, -2}), 1)
        .Move(1, ScreenOf({3.5f, 2}), 0)
        .Move(1, ScreenOf({3.5f, -2}), 1)
        .Play(runtime);
    // Both fingers are still down and dragging. The disabled handler misses the move to (4, 2) but
    // still gets its up, marked as dragged, so it can finish what the down began.
    off->SetEnabled(false);
    gone->GetEntity().Destroy();
    TouchScript()
        .Move(0, ScreenOf({4, 2}), 0)
        .Move(0, ScreenOf({4, -2}), 1)
        .Up(1, ScreenOf({4, 2}), 0)
        .Up(1, ScreenOf({4, -2}), 1)
        .Play(runtime);
    EXPECT_EQ(log, (Lines{"off down 3.0,2.0", "gone down 3.0,-2.0", "off begin 3.5,2.0",
                          "off drag 3.5,2.0 d0.5,0.0", "gone begin 3.5,-2.0", "gone drag 3.5,-2.0 d0.5,0.0",
                          "off up 4.0,2.0 dragged"}));
    EXPECT_EQ(world().HeldCount(), 0);

    off->SetEnabled(true);
    Tap(runtime, ScreenOf({3, 2}));
    EXPECT_EQ(off->heard.back(), "tap 3.0,2.0") << "the next touch starts afresh";
}

TEST_F(WorldTouchTest, EmptyWorldAndNoCameraTakeNothing) {
    Tap(runtime, ScreenOf({0, 0}));
    EXPECT_EQ(world().HeldCount(), 0);
    Recorder* gear = Object("gear", {3, 2});
    // The gear is under the finger, but without an enabled camera a pixel has no world point.
    // ScreenToWorld then returns an empty optional, which callers must check before use.
    camera->SetEnabled(false);
    Tap(runtime, ScreenOf({3, 2}));
    EXPECT_TRUE(gear->heard.empty());
    EXPECT_FALSE(world().ScreenToWorld({0, 0}).has_value());
}

// The board's way: a gear follows the finger and, let go, sits in the cell under it, or goes back.
struct Cell : Component {};

struct DraggedGear : WorldPointerHandler {
    glm::vec3 home{0.0f};
    // Taken again at each pick-up, so a failed drop returns the gear to its latest cell and not to
    // where it first stood.
    void OnPointerDown(const WorldPointer&) override { home = GetEntity().Position(); }
    void OnDrag(const WorldPointer& p) override { GetEntity().SetPosition({p.world.x, p.world.y, 0}); }
    void OnPointerUp(const WorldPointer& p) override {
        // Looks under the release point on layer 3, where the test puts its cells, and skips the
        // gear's own entity, which has followed the finger there.
        const Cell* cell = GetRuntime().Get<WorldInput>().FindAt<Cell>(p.world, LayerBit(3), &GetEntity());
        GetEntity().SetPosition(cell ? cell->GetEntity().Position() : home);
    }
};

TEST_F(WorldTouchTest, GearDroppedOnACellSitsInItAndElsewhereGoesBack) {
    for (int i = 0; i < 3; ++i) {
        Entity* cell = runtime.CreateEntity("cell" + std::to_string(i));
        // Centres at x 0, 2 and 4 with 1.8-wide colliders leave gaps of 0.2 between cells.
        cell->SetPosition({static_cast<float>(i) * 2.0f, 0, 0});
        cell->SetLayer(3);
        cell->AddComponent<BoxCollider2D>(glm::vec2{1.8f, 1.8f});
        cell->AddComponent<Cell>();
    }
    Entity* gear = runtime.CreateEntity("gear");
    gear->SetLayer(5);
    gear->AddComponent<CircleCollider2D>(0.4f);
    gear->AddComponent<DraggedGear>();

    // (4.3, 0.5) is inside the last cell, which spans x 3.1 to 4.9 and y -0.9 to 0.9, so the gear
    // snaps to its centre (4, 0). The second drop, at (3, 5), is far above the row.
    Drag(runtime, ScreenOf({0, 0}), ScreenOf({4.3f, 0.5f}), 6);
    EXPECT_EQ(gear->Position(), glm::vec3(4, 0, 0));
    Drag(runtime, ScreenOf({4, 0}), ScreenOf({3, 5}), 6);
    EXPECT_EQ(gear->Position(), glm::vec3(4, 0, 0)) << "no cell there: back where it was picked up";
}

}  // namespace
}  // namespace worldtest
