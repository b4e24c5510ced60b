/*
 * Opens an SDL window, feeds its events to the runtime and runs the frame loop. Open hands the
 * renderer to the RenderSystem and keeps a plain pointer plus the generation number of that
 * moment; later uses go through Renderer(), which gives null once the generation has moved on.
 * Each turn of RunWindowLoop pumps events, calls the beforeFrame hook, applies vertical sync,
 * ticks, draws and presents, in that order. Pointer positions are converted to output pixels
 * before they are injected into Input.
 */
#include "engine/platform/window.h"

#include "engine/core/log.h"
#include "engine/input/input.h"
#include "engine/render/null_renderer.h"
#include "engine/render/render_system.h"
#include "engine/render/screenshot.h"
#include "engine/render/sdl_renderer.h"

#include <SDL.h>

#include <algorithm>
#include <cstdlib>

namespace engine {

namespace {

// The mouse is input finger 0 and touches are numbered from 1, so the two cannot be confused when
// both are in use.
constexpr int kMouseFinger = 0;
// Without vertical sync the display does not pace us; assume its usual rate rather than spin.
constexpr int kFallbackFrameRate = 60;

bool HasDisplayVariable() {
    const char* x11 = std::getenv("DISPLAY");
    const char* wayland = std::getenv("WAYLAND_DISPLAY");
    return (x11 && *x11) || (wayland && *wayland);
}

// The video system starts once and stays up until the process ends: the display drivers it loads
// (X11, GL) keep small allocations that, once unloaded, the leak checker can no longer attribute.
bool StartVideoOnce() {
    // Only success is remembered: after a failed start the next call tries again.
    static bool up = false;
    if (!up) up = SDL_InitSubSystem(SDL_INIT_VIDEO) == 0;
    return up;
}

}  // namespace

bool DisplayAvailable() {
    return HasDisplayVariable() && StartVideoOnce();
}

// ---------------------------------------------------------------------------------------------- opening

std::unique_ptr<Window> Window::Open(Runtime& runtime, const WindowOptions& options) {
    if (!HasDisplayVariable()) {
        Log::Error("Window: no display (DISPLAY is not set); run with --headless");
        return nullptr;
    }
    // Touches come as touches, the mouse as the mouse: no synthetic events in either direction.
    SDL_SetHint(SDL_HINT_MOUSE_TOUCH_EVENTS, "0");
    // Asks for linear filtering. SDL reads this hint when a texture is created, so it has to be
    // set before the renderer makes any.
    SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "1");
    if (!StartVideoOnce()) {
        Log::Error("Window: the video system did not start: {}", SDL_GetError());
        return nullptr;
    }
    Uint32 flags = SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI;
    flags |= options.hidden ? SDL_WINDOW_HIDDEN : SDL_WINDOW_SHOWN;
    SDL_Window* window =
        SDL_CreateWindow(options.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                         std::max(1, options.width), std::max(1, options.height), flags);
    if (!window) {
        Log::Error("Window: cannot open a {}x{} window: {}", options.width, options.height, SDL_GetError());
        return nullptr;
    }
    SDL_SetWindowMinimumSize(window, 180, 320);
    const bool vsync = runtime.GetTime().vSyncCount > 0;
    auto renderer = SdlRenderer::ForWindow(window, vsync);
    if (!renderer) {
        // No Window object owns the SDL window yet, so it has to be destroyed by hand on this
        // path.
        SDL_DestroyWindow(window);
        return nullptr;
    }
    if (!renderer->FontsAvailable()) {
        Log::Error(
            "Window: the DejaVu fonts are missing ({}); texts will not show. Install fonts-dejavu-core.",
            SdlRenderer::kRegularFontPath);
    }
    // Taken before the move below, which leaves the unique_ptr empty.
    SdlRenderer* raw = renderer.get();
    RenderSystem& system = runtime.Get<RenderSystem>();
    system.SetRenderer(std::move(renderer));
    std::unique_ptr<Window> w(new Window(runtime, window, raw));
    // Read after SetRenderer, which raises the generation. Read earlier, the number would be out
    // of date and Renderer() would return null from the start.
    w->rendererGeneration_ = system.RendererGeneration();
    // Records what ForWindow was given, so ApplyVSync does nothing until the setting changes.
    w->vsyncApplied_ = runtime.GetTime().vSyncCount;
    // A software renderer is not counted as paced by the display, so the loop sleeps between
    // frames itself.
    w->vsyncActive_ = vsync && !raw->IsSoftware();
    return w;
}

Window::Window(Runtime& runtime, SDL_Window* window, SdlRenderer* renderer)
    : runtime_(runtime), window_(window), renderer_(renderer) {}

// The null renderer goes in only while this window's own renderer is still installed; one that was
// set since then stays. The destructor uses the runtime, so the runtime must outlive the window.
Window::~Window() {
    // The renderer dies with the window's SDL renderer: hand the runtime a null one first.
    if (Renderer()) runtime_.Get<RenderSystem>().SetRenderer(std::make_unique<NullRenderer>());
    renderer_ = nullptr;
    if (window_) SDL_DestroyWindow(window_);
}

// The generation decides, not the pointer: after a replacement renderer_ points to a destroyed
// object, and a new renderer could even sit at the same address.
SdlRenderer* Window::Renderer() const {
    RenderSystem* system = runtime_.Find<RenderSystem>();
    if (!system || system->RendererGeneration() != rendererGeneration_) return nullptr;
    return renderer_;
}

glm::ivec2 Window::OutputSize() const {
    if (SdlRenderer* r = Renderer()) return r->OutputSize();
    int w = 0, h = 0;
    SDL_GetWindowSizeInPixels(window_, &w, &h);
    return {w, h};
}

// In a window 540 points wide with 1080 output pixels, x = 100 becomes 200. A window without area
// returns the point unscaled, which avoids a division by zero.
glm::vec2 Window::ToOutputPixels(glm::vec2 p) const {
    int ww = 0, wh = 0;
    SDL_GetWindowSize(window_, &ww, &wh);
    const glm::ivec2 out = OutputSize();
    if (ww <= 0 || wh <= 0) return p;
    return {p.x * static_cast<float>(out.x) / static_cast<float>(ww),
            p.y * static_cast<float>(out.y) / static_cast<float>(wh)};
}

// ---------------------------------------------------------------------------------------------- events

void Window::Focus(bool focused) {
    // Repeats are dropped, so losing focus and then entering the background notifies the runtime
    // once. With scripted input focused_ keeps its old value too.
    if (focused == focused_ || scriptedInput_) return;
    focused_ = focused;
    runtime_.NotifyFocus(focused);
}

// Gives a touch its input finger number, assigning one at first sight. With 1 and 2 held, lifting
// 1 frees it and the next new touch gets 1 again.
int Window::FingerSlot(std::int64_t touchFinger, bool release) {
    auto it = fingers_.find(touchFinger);
    if (it == fingers_.end()) {
        // The smallest input finger number not in use; the mouse keeps 0.
        int slot = 1;
        for (bool taken = true; taken; ++slot) {
            taken = std::any_of(fingers_.begin(), fingers_.end(),
                                [slot](const auto& f) { return f.second == slot; });
            if (!taken) break;
        }
        it = fingers_.emplace(touchFinger, slot).first;
    }
    // Copied out first, because erasing the entry invalidates the iterator.
    const int slot = it->second;
    if (release) fingers_.erase(it);
    return slot;
}

void Window::HandleEvent(const SDL_Event& e) {
    const bool pointer = e.type == SDL_MOUSEBUTTONDOWN || e.type == SDL_MOUSEBUTTONUP ||
                         e.type == SDL_MOUSEMOTION || e.type == SDL_FINGERDOWN || e.type == SDL_FINGERUP ||
                         e.type == SDL_FINGERMOTION;
    // Returning here leaves mouseHeld_ and fingers_ untouched by real input during a replay; quit
    // and close requests still get through.
    if (pointer && scriptedInput_) return;
    Input& input = runtime_.Get<Input>();
    switch (e.type) {
        case SDL_QUIT:
            runtime_.RequestQuit();
            break;
        case SDL_WINDOWEVENT:
            if (e.window.windowID != SDL_GetWindowID(window_)) break;
            switch (e.window.event) {
                case SDL_WINDOWEVENT_CLOSE:
                    runtime_.RequestQuit();
                    break;
                case SDL_WINDOWEVENT_FOCUS_LOST:
                    Focus(false);
                    break;
                case SDL_WINDOWEVENT_FOCUS_GAINED:
                    Focus(true);
                    break;
                default:
                    break;
            }
            break;
        case SDL_APP_WILLENTERBACKGROUND:
            Focus(false);
            break;
        case SDL_APP_DIDENTERFOREGROUND:
            Focus(true);
            break;
        case SDL_MOUSEBUTTONDOWN:
            // Mouse events that SDL makes out of touches carry this id. They are skipped because
            // the same touch also arrives as a finger event.
            if (e.button.which == SDL_TOUCH_MOUSEID || e.button.button != SDL_BUTTON_LEFT) break;
            mouseHeld_ = true;
            input.Inject(PointerEvent{PointerPhase::Down,
                                      ToOutputPixels({float(e.button.x), float(e.button.y)}), kMouseFinger});
            break;
        case SDL_MOUSEMOTION:
            if (e.motion.which == SDL_TOUCH_MOUSEID) break;
            // Moves are passed on whether or not the button is held.
            input.Inject(PointerEvent{PointerPhase::Move,
                                      ToOutputPixels({float(e.motion.x), float(e.motion.y)}), kMouseFinger});
            break;
        case SDL_MOUSEBUTTONUP:
            // A release counts only after a press seen here, so Input gets no Up without its Down,
            // for example when the press fell in a scripted stretch.
            if (e.button.which == SDL_TOUCH_MOUSEID || e.button.button != SDL_BUTTON_LEFT || !mouseHeld_)
                break;
            mouseHeld_ = false;
            input.Inject(PointerEvent{PointerPhase::Up,
                                      ToOutputPixels({float(e.button.x), float(e.button.y)}), kMouseFinger});
            break;
        case SDL_FINGERDOWN:
        case SDL_FINGERMOTION:
        case SDL_FINGERUP: {
            // Touch positions are fractions of the window.
            const glm::ivec2 out = OutputSize();
            // A touch at 0.5 across a 1080-pixel output lands at 540. The result is already in
            // output pixels, so ToOutputPixels must not be applied.
            const glm::vec2 at{e.tfinger.x * static_cast<float>(out.x),
                               e.tfinger.y * static_cast<float>(out.y)};
            const PointerPhase phase = e.type == SDL_FINGERDOWN ? PointerPhase::Down
                                       : e.type == SDL_FINGERUP ? PointerPhase::Up
                                                                : PointerPhase::Move;
            // Only the Up phase releases the number, so a touch keeps the same finger from Down
            // through its moves to Up.
            const int finger =
                FingerSlot(static_cast<std::int64_t>(e.tfinger.fingerId), phase == PointerPhase::Up);
            input.Inject(PointerEvent{phase, at, finger});
            break;
        }
        default:
            break;
    }
}

// Empties the whole queue even after a quit event. The result also turns false when something
// other than the window asked to quit.
bool Window::PumpEvents() {
    SDL_Event e;
    while (SDL_PollEvent(&e)) HandleEvent(e);
    return !runtime_.QuitRequested();
}

// ---------------------------------------------------------------------------------------------- frames

bool Window::ApplyVSync() {
    const int wanted = runtime_.GetTime().vSyncCount;
    if (wanted != vsyncApplied_) {
        // Stored before the attempt, so a setting that the renderer rejects is not tried again
        // every frame.
        vsyncApplied_ = wanted;
        SdlRenderer* r = Renderer();
        const bool ok = r && r->SetVSync(wanted > 0);
        // ok is false when there is no renderer, so r is not dereferenced then. A failed request
        // counts as not paced, and the loop sleeps instead.
        vsyncActive_ = wanted > 0 && ok && !r->IsSoftware();
    }
    return vsyncActive_;
}

void Window::Present() {
    if (SdlRenderer* r = Renderer()) r->Present();
}

int RunWindowLoop(Runtime& runtime, const WindowOptions& options) {
    auto window = Window::Open(runtime, options);
    if (!window) return 1;
    RenderSystem& system = runtime.Get<RenderSystem>();
    const bool fixedFrames = options.frames > 0;
    const double frequency = static_cast<double>(SDL_GetPerformanceFrequency());
    // Starts the clock after the window has opened, so the first step does not include the opening
    // time.
    Uint64 last = SDL_GetPerformanceCounter();
    int framesRun = 0;
    int result = 0;

    window->SetScriptedInput(options.scriptedInput);
    while (window->PumpEvents()) {
        if (options.beforeFrame) {
            options.beforeFrame();
            // Leaves before the tick, so a quit from the hook runs no further frame.
            if (runtime.QuitRequested()) break;
        }
        const Uint64 frameStart = SDL_GetPerformanceCounter();
        const bool vsync = window->ApplyVSync();
        if (fixedFrames || options.fixedStep) {
            // Without an argument the tick is the fixed step, independent of the clock.
            runtime.Tick();
        } else {
            runtime.Tick(static_cast<float>(static_cast<double>(frameStart - last) / frequency));
        }
        // Takes the frame's start rather than a new reading, so time spent drawing and sleeping
        // counts towards the next step.
        last = frameStart;
        if (runtime.QuitRequested()) break;
        system.Draw();
        if (fixedFrames && ++framesRun >= options.frames) {
            // The picture is taken before Present, because SDL does not guarantee the back
            // buffer's contents afterwards. With frames = 3 the third frame is drawn and saved but
            // not presented.
            if (!options.screenshotPath.empty()) {
                if (SaveScreenshot(system.GetRenderer(), options.screenshotPath)) {
                    Log::Info("Window: screenshot written to {} after {} frames", options.screenshotPath,
                              framesRun);
                } else {
                    result = 2;
                }
            }
            break;
        }
        window->Present();
        if (fixedFrames) continue;  // a picture after N frames need not wait for real time

        // Pace the frame: the display does it with vertical sync; otherwise sleep to the target rate.
        if (!vsync) {
            const int target = runtime.GetTime().targetFrameRate > 0 ? runtime.GetTime().targetFrameRate
                                                                     : kFallbackFrameRate;
            const double budget = 1.0 / target;
            const double spent = static_cast<double>(SDL_GetPerformanceCounter() - frameStart) / frequency;
            // At a target of 60 the budget is about 16.67 ms; after 10 ms of work the remaining
            // 6.67 is cut to a delay of 6. The test keeps a late frame from turning a negative
            // number into an unsigned delay.
            if (spent < budget) SDL_Delay(static_cast<Uint32>((budget - spent) * 1000.0));
        }
    }
    return result;
}

}  // namespace engine
