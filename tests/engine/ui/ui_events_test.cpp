/*
 * Sends touches through the input and the UI and checks who receives them: a button, another
 * element that merely stops them, or the world behind. A touch passes the event system's own
 * filter first, then goes to the topmost element that groups, element filters and raycast flags
 * leave open to it. What the UI takes is hidden from the world's touch queries, so many tests
 * check both sides. The later tests follow one button through clicks, listeners and its changing
 * look.
 */
#include "ui_fixture.h"

#include "engine/core/log.h"

#include "engine/ui/ui_group.h"
#include "engine/ui/ui_pointer.h"
#include "engine/ui/ui_selectable.h"
#include "engine/ui/ui_touch.h"

#include <functional>
#include <map>

namespace {

using namespace uitest;

// Two buttons on the same spot: "under" (600 x 600), and "over" (200 x 200) inside a full-screen
// panel drawn after it. Each counts its clicks.
class UiHitTest : public UiFixture {
protected:
    // The panel is created after "under", which puts "over" on top at the shared centre. It has a
    // rect but no image, so it stops no touches itself and only serves to carry groups.
    UiHitTest() {
        under = Box("under", {540, 960}, {600, 600});
        panel = runtime.CreateEntity("panel", canvasEntity);
        panel->AddComponent<UiRect>()->Stretch();
        over = Box("over", {540, 960}, {200, 200}, panel);
        for (Entity* e : {under, over}) {
            // Captures the loop's entity pointer by value, since the loop variable is gone when a
            // click comes.
            e->AddComponent<UiButton>()->onClick.Subscribe([this, e] { ++clicks[e->Name()]; });
        }
    }
    // Taps the shared centre; returns who clicked ("" for nobody) and whether the world saw it.
    std::string TapCentre() {
        clicks.clear();
        Tap(runtime, Screen({540, 960}));
        std::string who;
        // Joins the names of all that clicked, in the map's alphabetical order, so a touch that
        // reached both buttons would read "overunder" and match no case.
        for (auto& [name, n] : clicks) who += name;
        return who;
    }
    Entity* under = nullptr;
    Entity* panel = nullptr;
    Entity* over = nullptr;
    std::map<std::string, int> clicks;
};

struct GroupCase {
    const char* name;
    // Runs on the fixture's fresh entities just before the tap.
    std::function<void(Entity* panel, Entity* over)> setUp;
    const char* clicked;
};

void PrintTo(const GroupCase& c, std::ostream* os) {
    *os << c.name;
}

class UiGroupGatingTest : public UiHitTest, public ::testing::WithParamInterface<GroupCase> {};

TEST_P(UiGroupGatingTest, TopmostElementTakesTheTouchAsGroupsAllow) {
    GetParam().setUp(panel, over);
    EXPECT_EQ(TapCentre(), GetParam().clicked) << GetParam().name;
    // Holds in every case: even where "over" is passed by, "under" lies beneath with no group on
    // it and takes the touch.
    EXPECT_FALSE(runtime.Get<Input>().TouchUp()) << "the world never sees a touch the UI stopped";
}

// Reuses a group that is there already, so two calls on one entity change the same group instead
// of adding a second.
UiGroup* GroupOn(Entity* e) {
    auto* g = e->GetComponent<UiGroup>();
    return g ? g : e->AddComponent<UiGroup>();
}

// Two separate questions are tested. blocksRaycasts decides whether an element is hit at all, so
// turning it off hands the touch to "under"; interactable only decides whether the hit element
// reacts, so turning it off leaves the touch stopped with no click. Both combine down the tree
// until a group ignores its parents.
INSTANTIATE_TEST_SUITE_P(
    Cases, UiGroupGatingTest,
    ::testing::Values(
        GroupCase{"no groups: the top one", [](Entity*, Entity*) {}, "over"},
        GroupCase{"not interactable: nothing clicks, and the top one still stops the touch",
                  [](Entity* p, Entity*) { GroupOn(p)->interactable = false; }, ""},
        GroupCase{"not blocking: the touch reaches the one beneath",
                  [](Entity* p, Entity*) { GroupOn(p)->blocksRaycasts = false; }, "under"},
        GroupCase{"nested: an inner group does not undo an outer one",
                  [](Entity* p, Entity* o) {
                      GroupOn(p)->interactable = false;
                      // Set explicitly to show that a true further in cannot outweigh the panel's
                      // false.
                      GroupOn(o)->interactable = true;
                  },
                  ""},
        GroupCase{"nested: an inner group that ignores its parents restores interaction",
                  [](Entity* p, Entity* o) {
                      GroupOn(p)->interactable = false;
                      // Cuts the chain at "over", whose own group is left at its defaults, so the
                      // panel's setting no longer counts.
                      GroupOn(o)->ignoreParentGroups = true;
                  },
                  "over"},
        GroupCase{"nested: ... and blocking",
                  [](Entity* p, Entity* o) {
                      GroupOn(p)->blocksRaycasts = false;
                      GroupOn(o)->ignoreParentGroups = true;
                  },
                  "over"},
        GroupCase{"nested: an inner group that stops blocking",
                  [](Entity*, Entity* o) { GroupOn(o)->blocksRaycasts = false; }, "under"},
        GroupCase{"a disabled group gates nothing",
                  [](Entity* p, Entity*) {
                      GroupOn(p)->interactable = false;
                      GroupOn(p)->SetEnabled(false);
                  },
                  "over"},
        GroupCase{"a hidden subtree is not hit", [](Entity* p, Entity*) { p->SetActive(false); }, "under"},
        GroupCase{"an image that is no raycast target lets touches through",
                  [](Entity*, Entity* o) { o->GetComponent<UiImage>()->raycastTarget = false; }, "under"},
        GroupCase{"a button turned off still stops the touch",
                  [](Entity*, Entity* o) { o->GetComponent<UiButton>()->interactable = false; }, ""}));

TEST_F(UiHitTest, TouchesOutsideEveryElementGoToTheWorld) {
    // Far from both buttons, whose larger one starts at x 240 and y 660. The stretched panel does
    // cover this point, yet lets the touch pass.
    Tap(runtime, Screen({50, 50}));
    EXPECT_TRUE(clicks.empty());
    Input& input = runtime.Get<Input>();
    EXPECT_TRUE(input.TouchUp());
    EXPECT_FALSE(input.PointerOverUI());

    // Sends a Down without its Up, to show that the world is kept out from the first frame of a
    // touch and not just at the release.
    runtime.Get<Input>().Inject({PointerPhase::Down, Screen({540, 960})});
    runtime.Tick();
    EXPECT_TRUE(input.PointerOverUI());
    EXPECT_FALSE(input.TouchDown());
    EXPECT_FALSE(input.Touching());
}

// Lets touches through its element only inside a hole, as a tutorial's dimmed overlay does.
struct HoleFilter : UiTouchFilter {
    RectF hole;
    // True means the element may be hit here, so inside the hole it answers false and the touch
    // goes on to what lies beneath.
    bool IsRaycastLocationValid(glm::vec2 screen) const override { return !hole.Contains(screen); }
};

TEST_F(UiHitTest, ElementFilterLetsTouchesThroughItsHoleOnly) {
    Entity* overlay = runtime.CreateEntity("overlay", canvasEntity);
    overlay->AddComponent<UiRect>()->Stretch();
    overlay->AddComponent<UiImage>(Color::Black().WithAlpha(0.6f));
    Entity* tip = Box("tip", {540, 1500}, {300, 100}, overlay);  // a child of the overlay is filtered too
    auto* filter = overlay->AddComponent<HoleFilter>();
    // Taken as a screen rect because the filter is asked with screen points.
    filter->hole = over->GetComponent<UiRect>()->ScreenRect();

    EXPECT_EQ(TapCentre(), "over") << "inside the hole";
    // TapCentre clears the counts only when it starts, so its click on "over" is still in them.
    clicks.clear();
    // "under" reaches up to y 1260 and the hole only to 1060, so without the overlay this tap
    // would click.
    Tap(runtime, Screen({540, 1200}));  // on "under", outside the hole
    EXPECT_TRUE(clicks.empty());
    EXPECT_TRUE(runtime.Get<Input>().PointerOverUI()) << "the overlay took it";

    // Inside the hole the overlay's whole subtree is passed over.
    const UiEventSystem& events = runtime.Get<UiSystem>().Events();
    EXPECT_EQ(events.Raycast(Screen({540, 1500})).entity, tip);
    // Moves the hole onto the tip. The filter sits on the parent, yet the tip is skipped with it,
    // and "under" ends well below y 1500, so nothing is left to hit.
    filter->hole = tip->GetComponent<UiRect>()->ScreenRect();
    EXPECT_EQ(events.Raycast(Screen({540, 1500})).entity, nullptr);

    filter->SetEnabled(false);
    // With its filter off the overlay stops touches everywhere, and having no button it clicks
    // nothing.
    EXPECT_EQ(TapCentre(), "");
}

TEST_F(UiHitTest, TouchFilterOfTheEventSystemVetoesTouchesBeforeTheUi) {
    UiEventSystem& events = runtime.Get<UiSystem>().Events();
    std::vector<glm::vec2> asked;
    // Returning false keeps the touch from the UI. The list would hold more than one entry if the
    // release were asked about too.
    events.SetTouchFilter([&](glm::vec2 screen, int) {
        asked.push_back(screen);
        return false;
    });
    EXPECT_EQ(TapCentre(), "");
    EXPECT_EQ(asked.size(), 1u) << "asked once, at the down";
    EXPECT_TRUE(runtime.Get<Input>().TouchUp()) << "a vetoed touch belongs to the world";

    // The centre is at y 960 on screen, so this filter lets it through.
    events.SetTouchFilter([](glm::vec2 screen, int) { return screen.y > 900; });
    EXPECT_EQ(TapCentre(), "over");
    events.ClearTouchFilter();
    EXPECT_EQ(TapCentre(), "over");
}

TEST_F(UiHitTest, HigherCanvasTakesTouchesFirst) {
    Entity* topEntity = runtime.CreateEntity("TopCanvas");
    auto* top = topEntity->AddComponent<Canvas>();
    top->SetSortOrder(5);
    // Lies wholly within "over", so both canvases offer a button at the centre and the sort order
    // alone decides. The popup counts its own clicks, which is why TapCentre returns an empty
    // string when it wins.
    Entity* popup = Box("popup", {540, 960}, {100, 100}, topEntity);
    int popupClicks = 0;
    popup->AddComponent<UiButton>()->onClick.Subscribe([&] { ++popupClicks; });

    EXPECT_EQ(TapCentre(), "");
    EXPECT_EQ(popupClicks, 1);
    top->SetSortOrder(-1);
    EXPECT_EQ(TapCentre(), "over");
    EXPECT_EQ(popupClicks, 1);
}

TEST_F(UiHitTest, ScreenOnItsWayOutTakesNoTouches) {
    runtime.AddScreen("a", nullptr);
    runtime.AddScreen("b", nullptr);
    // Starts the change to "b" without finishing it. During that time the touch is swallowed: no
    // button clicks, and the world does not see it either.
    runtime.LoadScreen(1);
    EXPECT_EQ(TapCentre(), "");
    EXPECT_FALSE(runtime.Get<Input>().TouchUp());
}

// ---------------------------------------------------------------------------------------------- buttons

class UiButtonTest : public UiFixture {
protected:
    UiButtonTest() {
        entity = Box("button", {540, 960}, {300, 120});
        button = entity->AddComponent<UiButton>();
    }
    Entity* entity = nullptr;
    UiButton* button = nullptr;
};

TEST_F(UiButtonTest, TapClicksOnceAndReplacedListenersAreTheOnlyOnesCalled) {
    std::vector<std::string> heard;
    button->onClick.Subscribe([&] { heard.push_back("first"); });
    ASSERT_TRUE(TapUi(runtime, *entity));
    EXPECT_EQ(heard, (std::vector<std::string>{"first"}));

    button->onClick.Clear();
    button->onClick.Subscribe([&] { heard.push_back("second"); });
    TapUi(runtime, *entity);
    EXPECT_EQ(heard, (std::vector<std::string>{"first", "second"}));

    // A listener that rewires the button while the click is delivered.
    button->onClick.Clear();
    // Clears the list while one of its own listeners is running. The click being delivered must
    // survive that and must not reach the listener just added: the first tap yields "rewire"
    // alone, the second "after".
    button->onClick.Subscribe([&] {
        heard.push_back("rewire");
        button->onClick.Clear();
        button->onClick.Subscribe([&] { heard.push_back("after"); });
    });
    TapUi(runtime, *entity);
    TapUi(runtime, *entity);
    EXPECT_EQ(heard, (std::vector<std::string>{"first", "second", "rewire", "after"}));
}

TEST_F(UiButtonTest, ListenerOwnedByAComponentEndsWithIt) {
    int calls = 0;
    auto* owner = runtime.CreateEntity("owner")->AddComponent<UiRect>();
    // Passing a component ties the subscription to its life, so no explicit removal is needed when
    // the owner is destroyed.
    button->onClick.Subscribe(owner, [&] { ++calls; });
    TapUi(runtime, *entity);
    owner->GetEntity().Destroy();
    runtime.Tick();
    TapUi(runtime, *entity);
    EXPECT_EQ(calls, 1);
}

TEST_F(UiButtonTest, ClickNeedsTheReleaseOverTheButton) {
    int clicks = 0;
    button->onClick.Subscribe([&] { ++clicks; });
    // The button spans x 390..690, so 400 to the right of its centre is well outside.
    const glm::vec2 centre = *ScreenCenterOf(*entity);
    TouchScript()
        .Down(0, centre)
        .Move(1, centre + glm::vec2(400, 0))
        .Up(2, centre + glm::vec2(400, 0))
        .Play(runtime);
    EXPECT_EQ(clicks, 0);
    // Sliding off and back on still clicks: the release is over the button.
    TouchScript().Down(0, centre).Move(1, centre + glm::vec2(400, 0)).Up(2, centre).Play(runtime);
    EXPECT_EQ(clicks, 1);
}

TEST_F(UiButtonTest, LookFollowsPressedAndDisabledStates) {
    auto* image = entity->GetComponent<UiImage>();
    button->pressedScale = 0.9f;
    const glm::vec2 centre = *ScreenCenterOf(*entity);
    runtime.Get<Input>().Inject({PointerPhase::Down, centre});
    runtime.Tick();
    EXPECT_TRUE(button->IsPressed());
    EXPECT_EQ(image->tint, button->tints.pressed);
    EXPECT_FLOAT_EQ(entity->GetComponent<UiRect>()->visualScale, 0.9f);
    // Were the hit area to shrink with the look, a press near the edge would slide off the button
    // by itself.
    EXPECT_EQ(entity->GetComponent<UiRect>()->ScreenRect().w, 300.0f) << "hit area keeps its size";
    runtime.Get<Input>().Inject({PointerPhase::Up, centre});
    runtime.Tick();
    EXPECT_EQ(image->tint, button->tints.normal);
    EXPECT_FLOAT_EQ(entity->GetComponent<UiRect>()->visualScale, 1.0f);

    // A group on the button's own entity gates it too, not only a group above it. The Tick lets
    // the look catch up.
    entity->AddComponent<UiGroup>()->interactable = false;
    runtime.Tick();
    EXPECT_FALSE(button->IsInteractable());
    EXPECT_EQ(image->tint, button->tints.disabled);
}

TEST_F(UiButtonTest, PointerEventsReachEveryHandlerOnTheElement) {
    auto* events = entity->AddComponent<UiPointerEvents>();
    std::vector<std::string> seen;
    events->onPointerDown.Subscribe([&](const UiPointer&) { seen.push_back("down"); });
    events->onPointerUp.Subscribe([&](const UiPointer&) { seen.push_back("up"); });
    events->onClick.Subscribe(
        [&](const UiPointer& p) { seen.push_back("click@" + std::to_string(int(p.pressScreen.x))); });
    button->onClick.Subscribe([&] { seen.push_back("button"); });
    TapUi(runtime, *entity);
    // Both components hear the same click; the button, added first in the fixture, comes before
    // the pointer events. The 540 is the x of the press on screen.
    EXPECT_EQ(seen, (std::vector<std::string>{"down", "up", "button", "click@540"}));
}

TEST_F(UiButtonTest, TapUiRefusesHiddenElements) {
    // Has to exist before the tap, so that the warning is caught.
    LogCapture log;
    entity->SetActive(false);
    EXPECT_FALSE(TapUi(runtime, *entity));
    EXPECT_TRUE(log.Contains(LogLevel::Warning, "TapUi: button has no UI rect or is hidden"));
}

}  // namespace
