/*
 * Drives toggles and sliders with simulated taps and drags and checks the value, the change
 * callbacks and the parts shown on screen. Toggles made by one helper write their reported changes
 * into a shared list, so a test can compare the order in which two of them speak. A table of drags
 * covers the four slider directions on a square track; the remaining slider tests build their own
 * slider on the toggle fixture, of which they use only the canvas and runtime. Canvas y grows
 * upwards.
 */
#include "ui_fixture.h"

#include "engine/ui/ui_slider.h"
#include "engine/ui/ui_toggle.h"
#include "engine/ui/ui_touch.h"

namespace {

using namespace uitest;

// ---------------------------------------------------------------------------------------------- toggles

class UiToggleTest : public UiFixture {
protected:
    // The toggles share one row, so x alone keeps them apart: at 200 and 540, with a width of 100,
    // they cover 150..250 and 490..590. The listener is added last, so nothing that joining the
    // group changes gets into the list.
    UiToggle* MakeToggle(const std::string& name, float x, UiToggleGroup* group = nullptr) {
        Entity* e = Box(name, {x, 960}, {100, 100});
        auto* t = e->AddComponent<UiToggle>();
        Entity* mark = Box(name + "Mark", {50, 50}, {60, 60}, e);
        mark->GetComponent<UiImage>()->raycastTarget = false;
        t->SetCheckmark(mark->GetComponent<UiImage>());
        if (group) t->SetGroup(group);
        t->onValueChanged.Subscribe([this, name](bool on) { changes.push_back(name + (on ? "+" : "-")); });
        return t;
    }
    std::vector<std::string> changes;
};

TEST_F(UiToggleTest, TapFlipsAndTheCheckmarkFollows) {
    UiToggle* t = MakeToggle("sound", 300);
    TapUi(runtime, t->GetEntity());
    EXPECT_TRUE(t->IsOn());
    EXPECT_TRUE(t->Checkmark()->Enabled());
    TapUi(runtime, t->GetEntity());
    EXPECT_FALSE(t->IsOn());
    EXPECT_FALSE(t->Checkmark()->Enabled());
    t->SetIsOnWithoutNotify(true);
    EXPECT_TRUE(t->Checkmark()->Enabled());
    EXPECT_EQ(changes, (std::vector<std::string>{"sound+", "sound-"})) << "a stored state is shown silently";
}

TEST_F(UiToggleTest, GroupKeepsOneOnUnlessItMaySwitchOff) {
    auto* group = runtime.CreateEntity("group")->AddComponent<UiToggleGroup>();
    UiToggle* all = MakeToggle("all", 200, group);
    UiToggle* weapons = MakeToggle("weapons", 540, group);
    all->SetIsOn(true);
    // Drops what switching "all" on reported, so the next list holds the tap alone.
    changes.clear();

    TapUi(runtime, weapons->GetEntity());
    // The toggle going off reports before the one coming on.
    EXPECT_EQ(changes, (std::vector<std::string>{"all-", "weapons+"}));
    TapUi(runtime, weapons->GetEntity());
    EXPECT_TRUE(weapons->IsOn()) << "the last one on stays on";
    EXPECT_EQ(group->FirstOn(), weapons);

    group->allowSwitchOff = true;
    TapUi(runtime, weapons->GetEntity());
    EXPECT_FALSE(group->AnyOn());
}

// ---------------------------------------------------------------------------------------------- sliders

struct SliderCase {
    const char* name;
    UiSlider::Direction direction;
    bool wholeNumbers;
    glm::vec2 dragTo;  // canvas point; the track spans x 240..840 and y 660..1260
    float expected;
};

// GoogleTest finds this through the argument's namespace; without it a failing case is printed as
// raw bytes.
void PrintTo(const SliderCase& c, std::ostream* os) {
    *os << c.name;
}

class UiSliderTest : public UiFixture, public ::testing::WithParamInterface<SliderCase> {
protected:
    UiSliderTest() {
        // A square of 600 gives both axes the same track, on which one unit of the 0..10 range is
        // 60 canvas units.
        Entity* e = Box("slider", {540, 960}, {600, 600});
        slider = e->AddComponent<UiSlider>();
        Entity* area = runtime.CreateEntity("fillArea", e);
        area->AddComponent<UiRect>()->Stretch();
        Entity* fill = runtime.CreateEntity("fill", area);
        fill->AddComponent<UiRect>()->Stretch();
        fill->AddComponent<UiImage>()->raycastTarget = false;
        slider->SetFillRect(fill->GetComponent<UiRect>());
        slider->SetMinValue(0);
        slider->SetMaxValue(10);
    }
    UiSlider* slider = nullptr;
};

// The drag starts in the middle of the track, value 5 in any direction, and no case expects 5, so
// a slider that stopped following after the press would fail.
TEST_P(UiSliderTest, DragSetsTheValueAlongTheTrack) {
    const SliderCase& c = GetParam();
    slider->SetDirection(c.direction);
    slider->SetWholeNumbers(c.wholeNumbers);
    std::vector<float> heard;
    slider->onValueChanged.Subscribe([&](float v) { heard.push_back(v); });
    Drag(runtime, Screen({540, 960}), Screen(c.dragTo), 4);
    EXPECT_NEAR(slider->Value(), c.expected, 1e-4f);
    // Ends the test on silence, since back() on an empty vector is undefined.
    ASSERT_FALSE(heard.empty());
    EXPECT_NEAR(heard.back(), c.expected, 1e-4f);
    // The fill covers the value's share of the track from the start.
    const RectF fill = slider->FillRect()->CanvasRect();
    const float share = slider->NormalizedValue();
    const bool horizontal =
        c.direction == UiSlider::Direction::LeftToRight || c.direction == UiSlider::Direction::RightToLeft;
    EXPECT_NEAR(horizontal ? fill.w : fill.h, 600.0f * share, 1e-3f);
}

// From the left, 390 is (390 - 240) / 600 = 0.25, so 2.5; from the right, 690 is (840 - 690) /
// 600, again 2.5. Downwards, 0.33 of the track is 3.3, which whole numbers turn into 3.
INSTANTIATE_TEST_SUITE_P(
    Cases, UiSliderTest,
    ::testing::Values(
        SliderCase{"left to right, a quarter", UiSlider::Direction::LeftToRight, false, {390, 960}, 2.5f},
        SliderCase{"right to left, a quarter from the right",
                   UiSlider::Direction::RightToLeft,
                   false,
                   {690, 960},
                   2.5f},
        SliderCase{
            "bottom to top, clamped at the top", UiSlider::Direction::BottomToTop, false, {540, 1900}, 10.0f},
        SliderCase{"top to bottom, whole numbers round",
                   UiSlider::Direction::TopToBottom,
                   true,
                   {540, 1260 - 0.33f * 600},
                   3.0f},
        SliderCase{"past the start clamps to the minimum",
                   UiSlider::Direction::LeftToRight,
                   false,
                   {0, 960},
                   0.0f}));

TEST_F(UiToggleTest, SliderHandleGrabbedOffCentreDoesNotJump) {
    Entity* e = Box("slider", {540, 960}, {600, 40});
    auto* slider = e->AddComponent<UiSlider>();
    Entity* area = runtime.CreateEntity("handleArea", e);
    area->AddComponent<UiRect>()->Stretch();
    Entity* handle = runtime.CreateEntity("handle", area);
    auto* hr = handle->AddComponent<UiRect>();
    hr->sizeDelta = {60, 0};
    handle->AddComponent<UiImage>();
    slider->SetHandleRect(hr);
    slider->SetValue(0.5f);
    EXPECT_NEAR(hr->CanvasRect().x + 30.0f, 540.0f, 1e-3f);

    // Grab 20 to the right of the handle's centre and move 60 to the right: the value follows the move.
    Drag(runtime, Screen({560, 960}), Screen({620, 960}), 3);
    // 60 of 600 adds 0.1 to the 0.5. Using the finger's own place would give (620 - 240) / 600 =
    // 0.633 instead.
    EXPECT_NEAR(slider->Value(), 0.6f, 1e-4f);

    slider->interactable = false;
    // Starts on the handle's new centre, 240 + 0.6 * 600 = 600, so the drag is one that would
    // otherwise take hold.
    Drag(runtime, Screen({600, 960}), Screen({840, 960}), 3);
    EXPECT_NEAR(slider->Value(), 0.6f, 1e-4f) << "a slider that cannot be used keeps its value";
}

TEST_F(UiToggleTest, SliderRangeChangesClampTheValue) {
    auto* slider = Box("xp", {540, 960}, {600, 40})->AddComponent<UiSlider>();
    slider->SetMaxValue(100);
    slider->SetValue(80);
    slider->SetMaxValue(50);
    EXPECT_EQ(slider->Value(), 50.0f);
    // Minimum and maximum now meet, so the share cannot come from dividing by the range.
    slider->SetMinValue(50);
    EXPECT_EQ(slider->NormalizedValue(), 0.0f) << "an empty range reads as the start";
}

}  // namespace
