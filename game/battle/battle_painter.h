// BattlePainter helpers shared by the battlefield's painters: a sprite looked up once by name and
// kept, and stamping a sprite at a world point with its own pivot, size and turn.
#pragma once

#include "engine/core/color.h"
#include "engine/render/camera.h"
#include "engine/render/renderer.h"
#include "engine/render/sprite.h"
#include "engine/render/sprite_library.h"

#include <glm/vec2.hpp>

#include <string>

namespace game {

// One sprite found by name the first time it is asked for and then kept, so a frame builds no names.
struct SpriteSlot {
    engine::SpriteRef sprite;
    bool looked = false;

    void Reset() {
        sprite.reset();
        looked = false;
    }
    // `name()` is called only on the first look-up after a reset; a name nothing paints stays empty.
    template <class NameFn>
    const engine::Sprite* Get(engine::SpriteLibrary& library, NameFn&& name) {
        if (!looked) {
            looked = true;
            const std::string n = name();
            sprite = !n.empty() && library.Has(n) ? library.Get(n) : nullptr;
        }
        return sprite.get();
    }
};

// How a stamp is placed: `worldHeight` > 0 sizes the sprite to that many world units tall, else the
// sprite keeps its own size times `scale`.
struct SpriteStamp {
    glm::vec2 screen{0.0f};  // where the sprite's pivot lands, output pixels
    float scale = 1.0f;
    float worldHeight = 0.0f;
    float degrees = 0.0f;  // anticlockwise in the world
    bool flipX = false;
    engine::Color tint = engine::Color::White();
};

// Draws `sprite` as `stamp` says; nothing for a missing or unpainted sprite.
void DrawStamp(engine::Renderer& renderer, const engine::Camera& camera, const engine::Sprite* sprite,
               const SpriteStamp& stamp);

}  // namespace game
