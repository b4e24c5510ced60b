// Window: the desktop window the game runs in: a resizable, high-DPI aware portrait window with an
// SDL renderer installed into the runtime's RenderSystem, whose events become touches, focus changes
// and quit requests. RunWindowLoop drives a runtime in it frame by frame.
#pragma once

#include "engine/core/runtime.h"

#include <glm/vec2.hpp>

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <unordered_map>

struct SDL_Window;
union SDL_Event;

namespace engine {

class SdlRenderer;

struct WindowOptions {
    int width = 540;  // window coordinates (points); the output may have more pixels on high DPI
    int height = 960;
    std::string title = "Cogstorm";
    // With frames > 0 the loop runs that many fixed frames of 1/60 s (so a picture after N frames is
    // the same on any machine), writes the screenshot when a path is given, and returns.
    std::string screenshotPath;
    int frames = 0;
    bool hidden = false;  // for tests that need a renderer but no visible window
    // Fixed frames of 1/60 s paced to real time, so that a recorded session replays frame for frame.
    bool fixedStep = false;
    // Touches come from a script (a replay): the window's own touches and focus changes are ignored.
    bool scriptedInput = false;
    // Called before every frame, after the window's events; may ask the runtime to quit.
    std::function<void()> beforeFrame;
};

// True when SDL can open a window here (a display is set and the video system starts).
bool DisplayAvailable();

class Window {
public:
    // Null (with an error line) when no window can be opened, e.g. without a display.
    static std::unique_ptr<Window> Open(Runtime& runtime, const WindowOptions& options);
    // Hands the runtime a null renderer back before the window goes.
    ~Window();
    Window(const Window&) = delete;
    Window& operator=(const Window&) = delete;

    // Turns pending SDL events into input, focus and quit for the runtime. False once a quit was
    // asked for (the window closed).
    bool PumpEvents();
    void HandleEvent(const SDL_Event& event);
    // Follows the runtime's vertical-sync setting; true when the display paces the frames.
    bool ApplyVSync();
    void Present();

    // The renderer drawing into this window, or null once something replaced it in the runtime.
    SdlRenderer* Renderer() const;
    SDL_Window* Raw() const { return window_; }
    glm::ivec2 OutputSize() const;
    // Window coordinates (SDL's mouse positions) to output pixels (the renderer's space).
    glm::vec2 ToOutputPixels(glm::vec2 windowPoint) const;
    bool Focused() const { return focused_; }
    // While set, the window's touches and focus changes do not reach the runtime.
    void SetScriptedInput(bool scripted) { scriptedInput_ = scripted; }

private:
    Window(Runtime& runtime, SDL_Window* window, SdlRenderer* renderer);
    void Focus(bool focused);
    int FingerSlot(std::int64_t touchFinger, bool release);

    Runtime& runtime_;
    SDL_Window* window_ = nullptr;
    SdlRenderer* renderer_ = nullptr;  // owned by the RenderSystem
    std::uint32_t rendererGeneration_ = 0;
    bool focused_ = true;
    bool scriptedInput_ = false;
    bool mouseHeld_ = false;
    int vsyncApplied_ = -1;  // the vSyncCount last applied; -1 none yet
    bool vsyncActive_ = false;
    std::unordered_map<std::int64_t, int> fingers_;  // SDL finger id -> input finger (1..)
};

// Opens the window, runs frames until the window closes or the runtime asks to quit (or for
// options.frames frames), and returns: 0 done, 1 no window, 2 the screenshot was not written. The
// caller flushes the store and exits.
int RunWindowLoop(Runtime& runtime, const WindowOptions& options = {});

}  // namespace engine
