// Window tests need a display: ctest runs them under xvfb-run; elsewhere they skip.
#include "engine/platform/window.h"
#include "tests/engine/platform/require_display.h"

#include "engine/core/log.h"
#include "engine/input/input.h"
#include "engine/platform/sdl_services.h"
#include "engine/render/render_system.h"
#include "engine/render/screenshot.h"
#include "engine/render/sdl_renderer.h"
#include "tests/engine/render/test_screen.h"

#include <SDL.h>
#include <SDL_image.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <set>
#include <vector>

namespace {

using namespace engine;

// Packs the colour as 0xRRGGBB, without alpha, to match a ReadPixels value masked with 0xffffff.
// Channels must lie in 0..1, since a larger one would spill into its neighbour's byte; 0.5 gives
// 127.5 and rounds to 128.
std::uint32_t Rgb(Color c) {
    auto ch = [](float v) { return static_cast<std::uint32_t>(std::lround(v * 255.0f)); };
    return (ch(c.r) << 16) | (ch(c.g) << 8) | ch(c.b);
}

// Keeps focus changes in the order they are told, repeats included, so that a test can tell one
// notice from two.
struct FocusRecorder : Module {
    std::vector<bool> seen;
    void OnFocusChanged(bool focused) override { seen.push_back(focused); }
};

TEST(WindowTest, TestScreenIsDrawnAndTheButtonIsWhereItsRectangleSays) {
    REQUIRE_DISPLAY();
    Runtime rt;
    auto window = Window::Open(rt, WindowOptions{});
    ASSERT_TRUE(window);
    ASSERT_TRUE(window->Renderer());
    window->PumpEvents();
    EXPECT_EQ(window->OutputSize(), (glm::ivec2{540, 960}));
    testscreen::Build(rt);
    rt.Tick();
    auto& system = rt.Get<RenderSystem>();
    system.Draw();

    std::vector<std::uint32_t> px;
    int w = 0, h = 0;
    ASSERT_TRUE(system.GetRenderer().ReadPixels(px, w, h));
    ASSERT_EQ(w, 540);
    ASSERT_EQ(h, 960);
    // One entry per distinct pixel value: a frame that was merely cleared would leave a single
    // one.
    const std::set<std::uint32_t> colours(px.begin(), px.end());
    EXPECT_GT(colours.size(), 500u) << "the picture is not blank";

    const RectF b = testscreen::ButtonRect(system.Viewport());
    // Truncates to the pixel that holds the point and masks off the alpha byte, which Rgb leaves
    // at zero.
    auto at = [&](float x, float y) {
        return px[static_cast<std::size_t>(y) * static_cast<std::size_t>(w) + static_cast<std::size_t>(x)] &
               0xffffffu;
    };
    const std::uint32_t green = Rgb(testscreen::kButtonColor);
    // Its four corners are the button's colour, and a few pixels outside they are not.
    for (auto [x, y] : {std::pair{b.x + 2, b.y + 2},
                        {b.x + b.w - 3, b.y + 2},
                        {b.x + 2, b.y + b.h - 3},
                        {b.x + b.w - 3, b.y + b.h - 3}}) {
        EXPECT_EQ(at(x, y), green) << "inside at " << x << "," << y;
    }
    // b.x + b.w is already the first pixel to the right of the button, so + 2 lands on the third
    // pixel out, just as b.x - 3 does on the left.
    for (auto [x, y] : {std::pair{b.x - 3, b.y + b.h * 0.5f},
                        {b.x + b.w + 2, b.y + b.h * 0.5f},
                        {b.x + b.w * 0.5f, b.y - 3},
                        {b.x + b.w * 0.5f, b.y + b.h + 2}}) {
        EXPECT_NE(at(x, y), green) << "outside at " << x << "," << y;
    }
    int label = 0;  // the label's light pixels in the button's middle
    // Scans the middle 40 % in each direction and looks at the blue byte alone: above 0xc0 (192)
    // counts as text.
    for (float y = b.y + b.h * 0.3f; y < b.y + b.h * 0.7f; ++y) {
        for (float x = b.x + b.w * 0.3f; x < b.x + b.w * 0.7f; ++x) label += (at(x, y) & 0xff) > 0xc0 ? 1 : 0;
    }
    EXPECT_GT(label, 50) << "the button's text is drawn";

    // Kept in the working folder (the build tree under ctest) for people to look at.
    const std::string path = "window_test_screen.png";
    // A picture left by an earlier run would otherwise satisfy the load below.
    std::filesystem::remove(path);
    ASSERT_TRUE(SaveScreenshot(system.GetRenderer(), path));
    // Loading the file again shows that it is a readable image of the right size, which the result
    // of SaveScreenshot alone does not tell.
    SDL_Surface* back = IMG_Load(path.c_str());
    ASSERT_NE(back, nullptr);
    EXPECT_EQ(back->w, 540);
    EXPECT_EQ(back->h, 960);
    SDL_FreeSurface(back);
}

TEST(WindowLoop, RunsTheFramesWritesTheScreenshotAndGivesTheRendererBack) {
    REQUIRE_DISPLAY();
    Runtime rt;
    rt.AddScreen("test", [](Runtime& r) { testscreen::Build(r); });
    rt.StartScreen(0);
    const std::string path =
        (std::filesystem::temp_directory_path() / "cogstorm_loop_screenshot.png").string();
    // Removed first, so that a file found after the loop must come from this run.
    std::filesystem::remove(path);
    WindowOptions options;
    options.frames = 4;
    options.screenshotPath = path;
    EXPECT_EQ(RunWindowLoop(rt, options), 0);
    EXPECT_EQ(rt.GetTime().frameCount, 4u);
    // 4/60 is about 0.0667 s. The tolerance leaves room for rounding but not for real, measured
    // frame times.
    EXPECT_NEAR(rt.GetTime().unscaledTime, 4.0 / 60.0, 1e-6) << "fixed frames in screenshot mode";
    EXPECT_TRUE(std::filesystem::exists(path));
    EXPECT_FALSE(rt.Get<RenderSystem>().GetRenderer().NeedsPixels())
        << "a null renderer once the window is gone";
    std::filesystem::remove(path);
}

// SDL events are queued by hand, PumpEvents turns them into pointer events, and after a Tick they
// are read from FrameEvents. Focus and quit are checked straight after the pump, with no tick
// between.
TEST(WindowEvents, MouseTouchFocusAndQuitReachTheRuntime) {
    REQUIRE_DISPLAY();
    Runtime rt;
    auto window = Window::Open(rt, WindowOptions{});
    ASSERT_TRUE(window);
    window->PumpEvents();  // whatever the display sends on opening
    // Installed after the first pump, so that focus changes from the opening of the window are not
    // recorded.
    auto& focus = rt.Install(std::make_unique<FocusRecorder>());
    auto& input = rt.Get<Input>();
    const Uint32 id = SDL_GetWindowID(window->Raw());

    // SDL copies the event into its queue, so the caller may change e and push it again. A result
    // of 1 means queued; 0 would mean filtered out.
    auto push = [](SDL_Event e) { ASSERT_EQ(SDL_PushEvent(&e), 1); };
    SDL_Event e{};
    e.type = SDL_MOUSEBUTTONDOWN;
    e.button.windowID = id;
    e.button.button = SDL_BUTTON_LEFT;
    e.button.x = 100;
    e.button.y = 200;
    push(e);
    // SDL_Event is a union: without the reset, bytes of the last event would be read as fields of
    // the next kind.
    e = {};
    e.type = SDL_MOUSEBUTTONDOWN;
    e.button.windowID = id;
    e.button.button = SDL_BUTTON_RIGHT;  // not a touch
    push(e);
    e = {};
    e.type = SDL_MOUSEMOTION;
    e.motion.windowID = id;
    e.motion.x = 120;
    e.motion.y = 210;
    push(e);
    e = {};
    e.type = SDL_MOUSEBUTTONUP;
    e.button.windowID = id;
    e.button.button = SDL_BUTTON_LEFT;
    e.button.x = 120;
    e.button.y = 210;
    e.button.which = SDL_TOUCH_MOUSEID;  // a touch's mouse echo: the touch itself counts
    push(e);
    // The same release again, now from a real mouse: this one must arrive.
    e.button.which = 0;
    push(e);
    e = {};
    e.type = SDL_FINGERDOWN;
    // SDL's finger ids may be any number; the engine hands out small ones. The mouse is 0, so 777
    // becomes 1 and 778 becomes 2.
    e.tfinger.fingerId = 777;
    e.tfinger.x = 0.5f;
    e.tfinger.y = 0.25f;
    push(e);
    e.tfinger.fingerId = 778;
    push(e);
    e.type = SDL_FINGERUP;
    e.tfinger.fingerId = 777;
    push(e);
    ASSERT_TRUE(window->PumpEvents());
    rt.Tick();

    // The display may add its own pointer motion (the cursor entering the window) before ours.
    std::vector<PointerEvent> events = input.FrameEvents();
    while (!events.empty() && events.front().phase == PointerPhase::Move) events.erase(events.begin());
    // Eight events were pushed; the right button and the touch's mouse echo are dropped, which
    // leaves six.
    ASSERT_EQ(events.size(), 6u);
    EXPECT_EQ(events[0].phase, PointerPhase::Down);
    EXPECT_EQ(events[0].screen, (glm::vec2{100, 200}));
    EXPECT_EQ(events[0].finger, 0);
    EXPECT_EQ(events[1].phase, PointerPhase::Move);
    EXPECT_EQ(events[2].phase, PointerPhase::Up);
    EXPECT_EQ(events[2].screen, (glm::vec2{120, 210}));
    // 0.5 x 540 = 270 and 0.25 x 960 = 240.
    EXPECT_EQ(events[3].screen, (glm::vec2{270, 240})) << "touches are fractions of the output";
    EXPECT_EQ(events[3].finger, 1);
    EXPECT_EQ(events[4].finger, 2);
    EXPECT_EQ(events[5].phase, PointerPhase::Up);
    EXPECT_EQ(events[5].finger, 1);

    e = {};
    e.type = SDL_WINDOWEVENT;
    e.window.windowID = id;
    e.window.event = SDL_WINDOWEVENT_FOCUS_LOST;
    push(e);
    push(e);  // told once
    e.window.event = SDL_WINDOWEVENT_FOCUS_GAINED;
    push(e);
    ASSERT_TRUE(window->PumpEvents());
    EXPECT_EQ(focus.seen, (std::vector<bool>{false, true}));

    // Closing the window shows in two places: PumpEvents returns false, and the runtime is asked
    // to quit.
    e.window.event = SDL_WINDOWEVENT_CLOSE;
    push(e);
    EXPECT_FALSE(window->PumpEvents());
    EXPECT_TRUE(rt.QuitRequested());
}

TEST(WindowServices, ClipboardRoundTripAndOnlyWebAddressesOpen) {
    REQUIRE_DISPLAY();
    Runtime rt;
    auto window = Window::Open(rt, WindowOptions{});
    ASSERT_TRUE(window);
    SdlClipboard clipboard;
    ASSERT_TRUE(clipboard.SetText("{\"scenario\": 3}"));
    EXPECT_EQ(clipboard.GetText(), "{\"scenario\": 3}");

    // The warnings below are expected, so they are kept off the console; the capture still counts
    // them.
    Log::SetConsoleEnabled(false);
    LogCapture log;
    SdlWebPageOpener opener;
    // A local file, a script, a web address that is not at the start of the text, and a scheme
    // with nothing after it. Each refusal logs one warning, hence the four below.
    for (const char* refused :
         {"file:///etc/passwd", "javascript:alert(1)", "xdg-open http://x", "https://"}) {
        EXPECT_FALSE(opener.Open(refused)) << refused;
    }
    // The switch is static and would otherwise stay off for the tests that follow.
    Log::SetConsoleEnabled(true);
    EXPECT_EQ(log.Count(LogLevel::Warning), 4u);
}

}  // namespace
