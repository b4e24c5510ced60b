#include "engine/world/ui_world_follower.h"

#include "engine/ui/canvas.h"
#include "engine/ui/ui_image.h"
#include "engine/ui/ui_layout_group.h"
#include "engine/ui/ui_rect.h"
#include "engine/ui/ui_system.h"
#include "world_fixture.h"

namespace worldtest {
namespace {

// Moves its entity in the late update, after most of the frame: the last moment a target can move.
struct LateWalker : Component {
    glm::vec3 to{0.0f};
    void OnLateUpdate() override { GetEntity().SetPosition(to); }
};

class FollowerTest : public WorldTouchTest {
protected:
    FollowerTest() {
        Entity* canvas = runtime.CreateEntity("canvas");
        canvas->AddComponent<Canvas>();
        // A panel placed off the canvas centre: the bar's own parent must not matter,
        Entity* hud = runtime.CreateEntity("hud", canvas);
        hud->AddComponent<UiRect>()->SetCenterSize({200, 300}, {400, 400});
        hud->AddComponent<UiVerticalLayout>();  // nor a layout group that would line its children up
        bar = runtime.CreateEntity("bar", hud);
        bar->AddComponent<UiRect>()->SetCenterSize({0, 0}, {100, 20});
        bar->AddComponent<UiImage>(Color::White());
        follower = bar->AddComponent<UiWorldFollower>();
        fighter = runtime.CreateEntity("fighter");
        fighter->SetPosition({3, 2, 0});
        walker = fighter->AddComponent<LateWalker>();
        walker->to = {3, 2, 0};
        follower->Follow(fighter, {0, 1});  // a unit above the fighter's feet
    }
    glm::vec2 BarCenter() const { return bar->GetComponent<UiRect>()->ScreenCenter(); }

    Entity* bar = nullptr;
    Entity* fighter = nullptr;
    LateWalker* walker = nullptr;
    UiWorldFollower* follower = nullptr;
};

TEST_F(FollowerTest, SitsOverItsTargetAsTheTargetAndTheCameraMove) {
    runtime.Tick();
    runtime.Get<UiSystem>().RebuildLayouts();  // as a touch's hit test does: the layout leaves it be
    EXPECT_EQ(BarCenter(), ScreenOf({3, 3}));  // (740, 760)
    walker->to = {5, 2, 0};
    runtime.Tick();
    EXPECT_EQ(BarCenter(), ScreenOf({5, 3})) << "placed after the late update, in the same frame";
    camera->GetEntity().SetPosition({3, 1, -10});
    runtime.Tick();
    EXPECT_EQ(BarCenter(), glm::vec2(840, 760));  // the camera one unit right: the bar 100 px left
    follower->canvasOffset = {0, 30};             // canvas y is up: 30 px higher on screen
    runtime.Tick();
    EXPECT_EQ(BarCenter(), glm::vec2(840, 730));
    follower->SetEnabled(false);  // switched off: the bar stays put
    walker->to = {0, 0, 0};
    runtime.Tick();
    EXPECT_EQ(BarCenter(), glm::vec2(840, 730));
}

TEST_F(FollowerTest, HiddenWhileTheTargetIsHiddenAndGoneWithIt) {
    runtime.Tick();
    fighter->SetActive(false);
    runtime.Tick();
    EXPECT_FALSE(bar->ActiveSelf());
    EXPECT_TRUE(follower->HiddenForTarget());
    fighter->SetActive(true);
    walker->to = {4, 2, 0};
    runtime.Tick();
    EXPECT_TRUE(bar->ActiveSelf());
    EXPECT_EQ(BarCenter(), ScreenOf({4, 3}));

    // The game's own hiding is left alone, whatever the target does.
    bar->SetActive(false);
    fighter->SetActive(false);
    runtime.Tick();
    fighter->SetActive(true);
    runtime.Tick();
    EXPECT_FALSE(bar->ActiveSelf());

    bar->SetActive(true);
    Ref<Entity> barRef = bar;
    fighter->Destroy();
    runtime.Tick();
    runtime.Tick();
    EXPECT_FALSE(barRef) << "the bar goes with its fighter";
}

TEST_F(FollowerTest, KeptForTheNextTargetWhenAskedTo) {
    follower->destroyWithTarget = false;
    fighter->Destroy();
    runtime.Tick();
    runtime.Tick();
    EXPECT_FALSE(bar->ActiveSelf());
    Entity* next = runtime.CreateEntity("next");
    next->SetPosition({0, 0, 0});
    follower->Follow(next, {0, 1});
    runtime.Tick();
    EXPECT_TRUE(bar->ActiveSelf());
    EXPECT_EQ(BarCenter(), ScreenOf({0, 1}));
}

}  // namespace
}  // namespace worldtest
