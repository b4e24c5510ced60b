// WorldText: a text placed in the world at its entity: size in world units, colour, alignment about
// the entity's position (left/centre/right, top/middle/bottom), optional wrapping width. It follows
// the entity's position and scale but stays upright, as labels and floating numbers should.
#pragma once

#include "engine/core/color.h"
#include "engine/render/world_drawable.h"

#include <string>

namespace engine {

class WorldText : public WorldDrawable {
public:
    std::string text;
    float size = 0.5f;  // line height in world units, before the entity's scale
    Color color = Color::White();
    bool bold = false;
    HAlign hAlign = HAlign::Center;
    VAlign vAlign = VAlign::Middle;
    float wrapWidth = 0.0f;     // world units; zero: one line
    float outlineWidth = 0.0f;  // world units; zero: none
    Color outlineColor = Color::Black();

    WorldText() = default;
    explicit WorldText(std::string t, float s = 0.5f) : text(std::move(t)), size(s) {}

    void Draw(Renderer& renderer, const Camera& camera) override;
};

}  // namespace engine
