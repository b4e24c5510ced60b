#include "engine/render/world_text.h"

#include "engine/core/entity.h"
#include "engine/render/camera.h"

#include <cmath>

namespace engine {

void WorldText::Draw(Renderer& renderer, const Camera& camera) {
    if (text.empty() || color.a <= 0.0f) return;
    const Entity& e = GetEntity();
    const float ppu = camera.PixelsPerUnit();
    const float scale = std::fabs(e.LossyScale().y);
    TextStyle style;
    style.pixelSize = size * scale * ppu;
    if (style.pixelSize < 1.0f) return;
    style.bold = bold;
    style.color = color;
    style.hAlign = hAlign;
    style.vAlign = vAlign;
    style.wrap = wrapWidth > 0.0f;
    style.outlineWidth = outlineWidth * scale * ppu;
    style.outlineColor = outlineColor;

    // A box of no height (and no width unless wrapping) at the anchor: the renderer's alignment in
    // the box then places the text about the anchor.
    const glm::vec2 at = camera.WorldToScreen(e.Position());
    const float w = style.wrap ? wrapWidth * scale * ppu : 0.0f;
    const float left = hAlign == HAlign::Left ? at.x : hAlign == HAlign::Right ? at.x - w : at.x - w * 0.5f;
    renderer.DrawText(text, RectF{left, at.y, w, 0.0f}, style);
}

}  // namespace engine
