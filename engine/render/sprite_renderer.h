// SpriteRenderer: draws a sprite at its entity, rotated and scaled by the entity's transform, tinted,
// optionally flipped or stretched to a given size.
#pragma once

#include "engine/core/color.h"
#include "engine/render/sprite.h"
#include "engine/render/world_drawable.h"

#include <glm/vec2.hpp>

namespace engine {

class SpriteRenderer : public WorldDrawable {
public:
    SpriteRef sprite;
    Color color = Color::White();
    bool flipX = false;
    bool flipY = false;
    glm::vec2 size{0.0f};  // world units before the entity's scale; zero: the sprite's own size
    Material material = Material::Normal;

    SpriteRenderer() = default;
    explicit SpriteRenderer(SpriteRef s) : sprite(std::move(s)) {}

    // The drawn size in world units, the entity's scale included.
    glm::vec2 WorldSize() const;

    void Draw(Renderer& renderer, const Camera& camera) override;
};

}  // namespace engine
