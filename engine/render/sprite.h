// Sprite: a region of a texture with a pivot and a size in world units.
#pragma once

#include "engine/render/renderer.h"

#include <glm/vec2.hpp>
#include <glm/vec4.hpp>

#include <memory>
#include <string>

namespace engine {

struct Sprite {
    std::string name;
    TextureId texture = 0;
    RectF region;                 // texture pixels; w <= 0 for the whole texture
    glm::vec2 pivot{0.5f, 0.5f};  // 0..1 from the bottom-left, as world sprites are placed
    float pixelsPerUnit = 100.0f;
    glm::vec2 pixelSize{0.0f};  // size of the region in texture pixels
    // Edges that keep their size when the sprite is stretched (nine-slice panels), texture pixels:
    // left, bottom, right, top. All zero: stretch the whole sprite.
    glm::vec4 border{0.0f};
    glm::vec2 WorldSize() const { return pixelSize / pixelsPerUnit; }
};

using SpriteRef = std::shared_ptr<const Sprite>;

}  // namespace engine
