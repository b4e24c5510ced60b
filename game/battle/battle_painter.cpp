/*
 * Turns a stamp's world size, pivot and turn into a rectangle in output pixels for the renderer.
 */
#include "game/battle/battle_painter.h"

namespace game {

void DrawStamp(engine::Renderer& renderer, const engine::Camera& camera, const engine::Sprite* sprite,
               const SpriteStamp& stamp) {
    if (!sprite || sprite->texture == 0 || sprite->pixelSize.y <= 0.0f || stamp.tint.a <= 0.0f) return;
    const float unitsTall = stamp.worldHeight > 0.0f
                                ? stamp.worldHeight
                                : sprite->pixelSize.y / sprite->pixelsPerUnit * stamp.scale;
    // Output pixels per sprite pixel: 2 units at 50 pixels each, over a 64-pixel-tall sprite, give
    // 100 / 64 = 1.5625.
    const float k = unitsTall * camera.PixelsPerUnit() / sprite->pixelSize.y;
    const float w = sprite->pixelSize.x * k, h = sprite->pixelSize.y * k;
    if (w < 0.5f || h < 0.5f) return;
    // Mirroring moves the pivot across, so 0.25 becomes 0.75; the y pivot is turned over below
    // because the rectangle is measured from its top.
    const float pivotX = stamp.flipX ? 1.0f - sprite->pivot.x : sprite->pivot.x;
    const glm::vec2 pivot{pivotX * w, (1.0f - sprite->pivot.y) * h};
    const engine::RectF dst{stamp.screen.x - pivot.x, stamp.screen.y - pivot.y, w, h};
    renderer.DrawTexture(sprite->texture, sprite->region, dst, -stamp.degrees, pivot, stamp.tint, stamp.flipX,
                         false);
}

}  // namespace game
