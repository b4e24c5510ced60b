// A window that plays a script (a replay): fixed frames of 1/60 s until the script asks to stop, the
// script's touches and none of the window's own. Runs under xvfb-run with the other window tests.
#include "engine/platform/window.h"
#include "tests/engine/platform/require_display.h"

#include "engine/input/input.h"
#include "tests/engine/render/test_screen.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <vector>

namespace {

using namespace engine;

// Every touch applied, and every focus change told, while it is installed.
struct Witness : Module {
    explicit Witness(Runtime& rt) : runtime(rt) {}
    void OnEndOfFrame() override {
        const auto& events = runtime.Get<Input>().FrameEvents();
        applied.insert(applied.end(), events.begin(), events.end());
    }
    void OnFocusChanged(bool focused) override { focus.push_back(focused); }
    Runtime& runtime;
    std::vector<PointerEvent> applied;
    std::vector<bool> focus;
};

TEST(WindowScriptedLoop, RunsFixedFramesWithTheScriptsTouchesAndNoneOfTheWindows) {
    REQUIRE_DISPLAY();
    Runtime rt;
    rt.AddScreen("test", [](Runtime& r) { testscreen::Build(r); });
    rt.StartScreen(0);
    auto& witness = rt.Install(std::make_unique<Witness>(rt));

    int calls = 0;
    WindowOptions options;
    options.hidden = true;
    options.fixedStep = true;
    options.scriptedInput = true;
    options.beforeFrame = [&] {
        ++calls;
        if (rt.GetTime().frameCount == 4) {
            rt.RequestQuit();
            return;
        }
        if (calls == 1) {
            // The window's own mouse and focus: pumped before the next frame, and left out.
            SDL_Event e{};
            e.type = SDL_MOUSEBUTTONDOWN;
            e.button.button = SDL_BUTTON_LEFT;
            e.button.x = 5;
            e.button.y = 5;
            SDL_PushEvent(&e);
            e = {};
            e.type = SDL_APP_WILLENTERBACKGROUND;
            SDL_PushEvent(&e);
            rt.Get<Input>().Inject({PointerPhase::Down, {10.0f, 20.0f}, 0});
        }
        if (calls == 3) rt.Get<Input>().Inject({PointerPhase::Up, {10.0f, 20.0f}, 0});
    };
    EXPECT_EQ(RunWindowLoop(rt, options), 0);

    EXPECT_EQ(calls, 5) << "before each of the four frames, and once more to stop";
    EXPECT_EQ(rt.GetTime().frameCount, 4u);
    // Four frames of exactly 1/60 s, however long the machine took for them.
    EXPECT_EQ(rt.GetTime().unscaledTime, 4.0 * static_cast<double>(Time::kFixedStep));
    ASSERT_EQ(witness.applied.size(), 2u);
    EXPECT_EQ(witness.applied[0].phase, PointerPhase::Down);
    EXPECT_EQ(witness.applied[0].screen, (glm::vec2{10.0f, 20.0f}));
    EXPECT_EQ(witness.applied[1].phase, PointerPhase::Up);
    EXPECT_TRUE(witness.focus.empty());
}

}  // namespace
