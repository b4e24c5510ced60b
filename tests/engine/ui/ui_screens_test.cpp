// Screens built the way the game builds them, driven by taps on their controls.
#include "ui_fixture.h"

#include "engine/core/log.h"
#include "engine/render/camera.h"
#include "engine/ui/ui_selectable.h"
#include "engine/ui/ui_text.h"
#include "engine/ui/ui_toggle.h"
#include "engine/ui/ui_touch.h"

namespace {

using namespace uitest;

Entity* MakeCanvas(Runtime& rt, const std::string& name) {
    Entity* e = rt.CreateEntity(name);
    e->AddComponent<Canvas>();
    return e;
}

// Builds a 400 x 140 button with a label stretched over it. The button component is returned so
// that the caller can subscribe to its clicks.
UiButton* MakeButton(Runtime& rt, Entity* parent, const std::string& name, glm::vec2 offset,
                     const std::string& label) {
    Entity* e = rt.CreateEntity(name, parent);
    e->AddComponent<UiRect>()->Place(UiAnchor::Bottom, offset, {400, 140});
    e->AddComponent<UiImage>(Color::Rgb(0x3a8f4c))->cornerRadius = 24;
    Entity* text = rt.CreateEntity("Label", e);
    text->AddComponent<UiRect>()->Stretch();
    text->AddComponent<UiText>(label, 48);
    return e->AddComponent<UiButton>();
}

// Two screens that lead to each other and a settings canvas kept across them. Screens are numbered
// in the order they are added, so home is 0 and battle is 1, and LoadScreen depends on that order.
// The builders run when a screen is loaded, so the entities of a screen must be looked up by name
// after the change.
class UiScreensTest : public ::testing::Test {
protected:
    UiScreensTest() {
        runtime.AddScreen("home", [this](Runtime& rt) {
            Entity* canvas = MakeCanvas(rt, "HomeCanvas");
            MakeButton(rt, canvas, "PlayButton", {0, 200}, "Play")->onClick.Subscribe([this] {
                ++playPresses;
                runtime.LoadScreen(1);
            });
        });
        runtime.AddScreen("battle", [](Runtime& rt) {
            Entity* canvas = MakeCanvas(rt, "BattleCanvas");
            // The handler runs long after the builder has returned. The capture refers to the
            // Runtime object and not to the builder's parameter, so it still holds then.
            MakeButton(rt, canvas, "HomeButton", {0, 200}, "Home")->onClick.Subscribe([&rt] {
                rt.LoadScreen(0);
            });
        });
        // A settings overlay that outlives the screens, above them.
        Entity* settings = MakeCanvas(runtime, "SettingsCanvas");
        settings->KeepAcrossScreens();
        settings->GetComponent<Canvas>()->SetSortOrder(10);
        Entity* sound = runtime.CreateEntity("SoundToggle", settings);
        sound->AddComponent<UiRect>()->Place(UiAnchor::TopRight, {-40, -40}, {120, 120});
        sound->AddComponent<UiImage>();
        soundToggle = sound->AddComponent<UiToggle>();
        runtime.StartScreen(0);
        runtime.Tick();
    }

    Runtime runtime;
    int playPresses = 0;
    UiToggle* soundToggle = nullptr;
};

TEST_F(UiScreensTest, TappingThroughScreensAndThePersistentOverlay) {
    Entity* play = runtime.FindEntity("PlayButton");
    ASSERT_NE(play, nullptr);
    ASSERT_TRUE(TapUi(runtime, *play));
    EXPECT_EQ(playPresses, 1);
    EXPECT_TRUE(runtime.ScreenChangePending());
    // The change is only pending, so the old button still exists and can be tapped again; a second
    // press would raise the count to 2.
    TapUi(runtime, *play);
    EXPECT_EQ(playPresses, 1) << "a screen fading out takes no taps";

    // Enough frames for the whole change to finish. The button is gone after this, so the pointer
    // taken above must not be used any more.
    runtime.RunFrames(40);
    EXPECT_EQ(runtime.CurrentScreen(), 1);
    EXPECT_EQ(runtime.FindEntity("PlayButton"), nullptr);
    TapUi(runtime, *runtime.FindEntity("SoundToggle"));
    EXPECT_TRUE(soundToggle->IsOn()) << "the overlay survived the change and still takes taps";

    TapUi(runtime, *runtime.FindEntity("HomeButton"));
    runtime.RunFrames(40);
    EXPECT_EQ(runtime.CurrentScreen(), 0);
    // These are the home canvas, built anew, and the settings canvas; the battle canvas must have
    // left the list.
    EXPECT_EQ(runtime.Get<UiSystem>().Canvases().size(), 2u) << "only the live canvases are drawn";
}

TEST_F(UiScreensTest, CanvasPointsFollowWorldPointsThroughTheMainCamera) {
    Canvas* canvas = runtime.FindEntity("HomeCanvas")->GetComponent<Canvas>();
    {
        LogCapture log;
        // Without a camera the world point is taken as a screen point, so only y is flipped. The
        // 1920 assumes the runtime's output has the reference size, as this fixture sets no
        // renderer of its own.
        EXPECT_EQ(canvas->WorldToCanvas({100, 200, 0}), glm::vec2(100, 1920 - 200));
        EXPECT_TRUE(log.Contains(LogLevel::Warning, "Canvas: no main camera to convert a world point"));
    }
    Entity* cam = runtime.CreateEntity("Camera");
    // The orthographic size is half the visible height: 10 units over 1920 pixels.
    cam->AddComponent<Camera>()->orthographicSize = 5.0f;  // 192 pixels a unit on a 1920-pixel viewport
    cam->SetPosition({10, 0, 0});
    // The point is 1 unit right of the camera and 2 above it, hence 192 and 384 pixels from the
    // canvas centre.
    const glm::vec2 at = canvas->WorldToCanvas({11, 2, 0});
    EXPECT_NEAR(at.x, 540 + 192, 1e-3f);
    EXPECT_NEAR(at.y, 960 + 384, 1e-3f);
    const glm::vec3 back = canvas->CanvasToWorld(at);
    EXPECT_NEAR(back.x, 11.0f, 1e-4f);
    EXPECT_NEAR(back.y, 2.0f, 1e-4f);

    // A label that hangs over a world object.
    auto* label = runtime.CreateEntity("HealthLabel", &canvas->GetEntity())->AddComponent<UiRect>();
    // Going through the screen gives the same place with y reversed: 2 units up is 384 less than
    // 960, where the canvas point had 384 more.
    label->SetScreenPosition(Canvas::WorldToScreen({11, 2, 0}));
    EXPECT_NEAR(label->ScreenCenter().x, 540 + 192, 1e-3f);
    EXPECT_NEAR(label->ScreenCenter().y, 960 - 384, 1e-3f);
}

}  // namespace
