/*
 * Writes a renderer's picture to a PNG through SDL_image, and can first run a Runtime for some
 * frames on a software renderer so that no window is needed. The pixels go from ReadPixels through
 * SavePng, and each step that fails returns false.
 */
#include "engine/render/screenshot.h"

#include "engine/core/log.h"
#include "engine/core/runtime.h"
#include "engine/render/render_system.h"
#include "engine/render/sdl_renderer.h"

#include <SDL.h>
#include <SDL_image.h>

#include <filesystem>

namespace engine {

bool SavePng(const std::vector<std::uint32_t>& argb, int width, int height, const std::string& path) {
    if (width <= 0 || height <= 0 || argb.size() < static_cast<std::size_t>(width) * height) {
        Log::Error("Screenshot: no picture to write to {}", path);
        return false;
    }
    std::vector<std::uint32_t> opaque(argb.begin(),
                                      argb.begin() + static_cast<std::ptrdiff_t>(width) * height);
    // Alpha is forced to full in a copy, so the caller's pixels stay as they were.
    for (auto& p : opaque) p |= 0xff000000u;
    // The surface borrows the memory of `opaque`, which therefore has to outlive it.
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormatFrom(opaque.data(), width, height, 32, width * 4,
                                                              SDL_PIXELFORMAT_ARGB8888);
    if (!surface) {
        Log::Error("Screenshot: cannot wrap the picture: {}", SDL_GetError());
        return false;
    }
    std::error_code ec;
    const auto parent = std::filesystem::path(path).parent_path();
    // A bare file name has no parent to create. An error here is not reported by itself; the save
    // below then fails and logs.
    if (!parent.empty()) std::filesystem::create_directories(parent, ec);
    const bool ok = IMG_SavePNG(surface, path.c_str()) == 0;
    if (!ok) Log::Error("Screenshot: cannot write {}: {}", path, IMG_GetError());
    SDL_FreeSurface(surface);
    return ok;
}

bool SaveScreenshot(Renderer& renderer, const std::string& path) {
    std::vector<std::uint32_t> pixels;
    int width = 0, height = 0;
    if (!renderer.ReadPixels(pixels, width, height)) {
        Log::Error("Screenshot: this renderer keeps no picture; {} not written", path);
        return false;
    }
    return SavePng(pixels, width, height, path);
}

bool RunFramesAndSaveScreenshot(Runtime& runtime, int frames, const std::string& path, glm::ivec2 size) {
    auto software = SdlRenderer::Software(size.x, size.y);
    // Returning before SetRenderer leaves the runtime's current renderer in place.
    if (!software) return false;
    RenderSystem& system = runtime.Get<RenderSystem>();
    system.SetRenderer(std::move(software));
    // A quit request ends the loop early, but the picture is still drawn and saved.
    for (int i = 0; i < frames && !runtime.QuitRequested(); ++i) runtime.Tick();
    system.Draw();
    return SaveScreenshot(system.GetRenderer(), path);
}

}  // namespace engine
