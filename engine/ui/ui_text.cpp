/*
 * Turns a label's settings into a renderer text style in screen pixels and draws it, skipping text
 * that would be empty, transparent or without size.
 */
#include "engine/ui/ui_text.h"

#include "engine/ui/canvas.h"

#include <cmath>

namespace engine {

void UiText::Draw(const UiDrawContext& context, const UiLayout& layout) {
    if (text.empty()) return;
    const Color c = DrawColor(context.alpha);
    if (c.a <= 0.0f) return;
    const RectF box = context.mapping.ToScreen(layout.CanvasRect());
    // A font size of 40 with a mapping scale of 0.5 and a layout scale of 1.5 gives 30 pixels. The
    // absolute value keeps a vertically flipped label at a positive size.
    const float scale = context.mapping.scale * std::fabs(layout.scale.y);
    TextStyle style;
    style.pixelSize = fontSize * scale;
    style.bold = bold;
    style.color = c;
    style.hAlign = hAlign;
    style.vAlign = vAlign;
    style.wrap = wrap;
    style.outlineWidth = outlineWidth * scale;
    style.outlineColor = outlineColor.WithAlpha(outlineColor.a * c.a);
    if (style.pixelSize <= 0.0f) return;
    if (shrinkToFit && !wrap && box.w > 0.0f) {
        const float width = context.renderer.MeasureText(text, style).x;
        // Text 300 pixels wide in a 200 pixel box goes from size 30 to 20.
        if (width > box.w) style.pixelSize *= box.w / width;
    }
    context.renderer.DrawText(text, box, style);
}

}  // namespace engine
