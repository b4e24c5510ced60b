// What the picture tests share: where a picture goes, and how many colours the last frame holds.
#pragma once

#include "engine/core/runtime.h"
#include "engine/render/render_system.h"

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <set>
#include <string>
#include <vector>

namespace game::testing {

// In COGSTORM_SCREENSHOT_DIR when it is set (to keep the PNGs), else in the test's own folder.
inline std::string PicturePath(const std::filesystem::path& testDir, const std::string& name) {
    const char* keep = std::getenv("COGSTORM_SCREENSHOT_DIR");
    return ((keep && *keep) ? std::filesystem::path(keep) : testDir) / (name + ".png");
}

// Distinct colours in the last frame drawn: a blank or single-colour frame has one or two.
inline std::size_t DistinctColours(engine::Runtime& runtime) {
    std::vector<std::uint32_t> pixels;
    int w = 0, h = 0;
    if (!runtime.Get<engine::RenderSystem>().GetRenderer().ReadPixels(pixels, w, h)) return 0;
    return std::set<std::uint32_t>(pixels.begin(), pixels.end()).size();
}

}  // namespace game::testing
