// Screenshots: the renderer's last finished picture written as a PNG file.
#pragma once

#include "engine/render/renderer.h"

#include <cstdint>
#include <string>
#include <vector>

namespace engine {

// False (with an error line) when the renderer keeps no picture or the file cannot be written.
bool SaveScreenshot(Renderer& renderer, const std::string& path);
// 0xAARRGGBB pixels, row after row; saved opaque, as the screen shows them.
bool SavePng(const std::vector<std::uint32_t>& argb, int width, int height, const std::string& path);

}  // namespace engine
