#include "engine/render/sprite_renderer.h"

#include "engine/core/entity.h"
#include "engine/render/camera.h"

#include <cmath>

namespace engine {

glm::vec2 SpriteRenderer::WorldSize() const {
    if (!sprite) return glm::vec2(0.0f);
    const glm::vec2 base = (size.x > 0.0f && size.y > 0.0f) ? size : sprite->WorldSize();
    const glm::vec3 scale = GetEntity().LossyScale();
    return {base.x * std::fabs(scale.x), base.y * std::fabs(scale.y)};
}

void SpriteRenderer::Draw(Renderer& renderer, const Camera& camera) {
    if (!sprite || sprite->texture == 0 || color.a <= 0.0f) return;
    const Entity& e = GetEntity();
    const glm::vec3 scale = e.LossyScale();
    const glm::vec2 world = WorldSize();
    const float ppu = camera.PixelsPerUnit();
    const float w = world.x * ppu;
    const float h = world.y * ppu;
    if (w < 0.5f || h < 0.5f) return;

    // A negative scale mirrors like a flip, and so does the pivot.
    const bool fx = flipX != (scale.x < 0.0f);
    const bool fy = flipY != (scale.y < 0.0f);
    glm::vec2 pivot = sprite->pivot;
    if (fx) pivot.x = 1.0f - pivot.x;
    if (fy) pivot.y = 1.0f - pivot.y;
    const glm::vec2 pivotPx{pivot.x * w, (1.0f - pivot.y) * h};

    const glm::vec2 at = camera.WorldToScreen(e.Position());
    // Skip sprites wholly outside the viewport, whatever their rotation.
    const RectF vp = camera.ViewportRect();
    const float reach = std::hypot(std::fmax(pivotPx.x, w - pivotPx.x), std::fmax(pivotPx.y, h - pivotPx.y));
    if (at.x + reach < vp.x || at.y + reach < vp.y || at.x - reach > vp.x + vp.w ||
        at.y - reach > vp.y + vp.h) {
        return;
    }

    const RectF dst{at.x - pivotPx.x, at.y - pivotPx.y, w, h};
    // World rotation is counter-clockwise with y up; on screen (y down) that is clockwise negative.
    renderer.DrawTexture(sprite->texture, sprite->region, dst, -e.Rotation(), pivotPx, color, fx, fy,
                         material);
}

}  // namespace engine
