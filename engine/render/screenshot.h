// Screenshots: the renderer's last finished picture written as a PNG file.
#pragma once

#include "engine/render/renderer.h"

#include <glm/vec2.hpp>

#include <cstdint>
#include <string>
#include <vector>

namespace engine {

class Runtime;

// False (with an error line) when the renderer keeps no picture or the file cannot be written.
bool SaveScreenshot(Renderer& renderer, const std::string& path);
// 0xAARRGGBB pixels, row after row; saved opaque, as the screen shows them.
bool SavePng(const std::vector<std::uint32_t>& argb, int width, int height, const std::string& path);

// A screenshot without a window: installs a software renderer of `size` output pixels (it stays
// installed), runs `frames` fixed frames, draws the last one and writes it to `path`.
bool RunFramesAndSaveScreenshot(Runtime& runtime, int frames, const std::string& path,
                                glm::ivec2 size = {540, 960});

}  // namespace engine
