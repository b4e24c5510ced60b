#include "engine/ui/ui_image.h"

#include "engine/core/entity.h"
#include "engine/ui/canvas.h"

#include <algorithm>
#include <cmath>

namespace engine {

namespace {

RectF FitAspect(RectF box, float aspect) {
    if (aspect <= 0.0f || box.w <= 0.0f || box.h <= 0.0f) return box;
    if (box.w / box.h > aspect) {
        const float w = box.h * aspect;
        return {box.x + (box.w - w) * 0.5f, box.y, w, box.h};
    }
    const float h = box.w / aspect;
    return {box.x, box.y + (box.h - h) * 0.5f, box.w, h};
}

// Crops a destination and its source region alike for a straight fill.
void CropStraight(FillMethod method, FillOrigin origin, float amount, RectF& dst, RectF& src) {
    if (method == FillMethod::Horizontal) {
        if (origin == FillOrigin::Right) {
            dst.x += dst.w * (1.0f - amount);
            src.x += src.w * (1.0f - amount);
        }
        dst.w *= amount;
        src.w *= amount;
    } else if (method == FillMethod::Vertical) {
        // Screen and texture rows both run downwards, so a fill from the bottom keeps the lower part.
        if (origin != FillOrigin::Top) {
            dst.y += dst.h * (1.0f - amount);
            src.y += src.h * (1.0f - amount);
        }
        dst.h *= amount;
        src.h *= amount;
    }
}

}  // namespace

void UiImage::Draw(const UiDrawContext& context, const UiLayout& layout) {
    const Color c = DrawColor(context.alpha);
    if (c.a <= 0.0f) return;
    const float amount = std::clamp(fillAmount, 0.0f, 1.0f);
    const bool filled = fillMethod != FillMethod::None && amount < 1.0f;
    if (fillMethod != FillMethod::None && amount <= 0.0f) return;

    Renderer& r = context.renderer;
    RectF box = context.mapping.ToScreen(layout.CanvasRect());
    const Sprite* s = sprite && sprite->texture != 0 ? sprite.get() : nullptr;

    // The sprite's region in texture pixels.
    RectF src;
    glm::vec2 texSize{0.0f};
    if (s) {
        texSize = glm::vec2(r.TextureSize(s->texture));
        src = s->region.w > 0.0f ? s->region : RectF{0.0f, 0.0f, texSize.x, texSize.y};
        if (preserveAspect && src.h > 0.0f) box = FitAspect(box, src.w / src.h);
    }
    if (box.w <= 0.0f || box.h <= 0.0f) return;

    const float rotation = GetEntity().Rotation();
    const float scale =
        context.mapping.scale * std::min(std::fabs(layout.scale.x), std::fabs(layout.scale.y));
    const float radius = cornerRadius * scale;

    // Straight rectangles go through the plain calls: exact, and the greyscale material applies.
    if (radius <= 0.0f && rotation == 0.0f && (fillMethod != FillMethod::Radial || !filled)) {
        RectF dst = box;
        RectF part = src;
        if (filled) CropStraight(fillMethod, fillOrigin, amount, dst, part);
        if (!s) {
            r.FillRect(dst, c);
        } else if (!filled && sliced &&
                   (s->border.x > 0 || s->border.y > 0 || s->border.z > 0 || s->border.w > 0)) {
            DrawSliced(r, *s, src, dst, scale, c);
        } else {
            r.DrawTexture(s->texture, part, dst, 0.0f, {0.0f, 0.0f}, c, false, false, material);
        }
        return;
    }
    if (!s && rotation == 0.0f && !filled) {
        // A rounded panel: the renderer draws it from its cached corners, not as a polygon.
        r.FillRoundedRect(box, radius, c);
        return;
    }
    const glm::vec2 pivotPx{box.x + box.w * layout.pivot.x, box.y + box.h * (1.0f - layout.pivot.y)};
    if (s && radius <= 0.0f && !filled) {
        // Rotation on screen is clockwise for the renderer; ours is counter-clockwise.
        r.DrawTexture(s->texture, src, box, -rotation, pivotPx - glm::vec2(box.x, box.y), c, false, false,
                      material);
        return;
    }

    // Rounded sprites, radial fills, rotated fills: polygons. The renderer's geometry has no greyscale
    // material, so such images draw in colour.
    UiScratch& scratch = context.scratch;
    UiShapes::RectOutline(box, radius, scratch.outline);
    UiShapes::Fill(scratch.outline, box, fillMethod, fillOrigin, fillClockwise, amount, scratch.polygon);
    scratch.vertices.clear();
    scratch.indices.clear();
    RectF uv{0.0f, 0.0f, 1.0f, 1.0f};
    if (s && texSize.x > 0.0f && texSize.y > 0.0f) {
        uv = {src.x / texSize.x, src.y / texSize.y, src.w / texSize.x, src.h / texSize.y};
    }
    UiShapes::Triangulate(scratch.polygon, box, uv, c, scratch.vertices, scratch.indices);
    UiShapes::Rotate(scratch.vertices, pivotPx, rotation);
    if (scratch.indices.empty()) return;
    r.DrawGeometry(scratch.vertices.data(), static_cast<int>(scratch.vertices.size()), scratch.indices.data(),
                   static_cast<int>(scratch.indices.size()), s ? s->texture : 0);
}

void UiImage::DrawSliced(Renderer& r, const Sprite& s, RectF src, RectF dst, float scale, Color c) const {
    // Border in texture pixels: left, bottom, right, top. On screen the edges keep their size in
    // reference pixels, shrunk together when the rect is smaller than both edges.
    const float l = s.border.x, b = s.border.y, rt = s.border.z, t = s.border.w;
    float dl = l * scale, db = b * scale, dr = rt * scale, dt = t * scale;
    if (dl + dr > dst.w && dl + dr > 0.0f) {
        const float k = dst.w / (dl + dr);
        dl *= k;
        dr *= k;
    }
    if (dt + db > dst.h && dt + db > 0.0f) {
        const float k = dst.h / (dt + db);
        dt *= k;
        db *= k;
    }
    const float sx[4] = {src.x, src.x + l, src.x + src.w - rt, src.x + src.w};
    const float sy[4] = {src.y, src.y + t, src.y + src.h - b, src.y + src.h};
    const float dx[4] = {dst.x, dst.x + dl, dst.x + dst.w - dr, dst.x + dst.w};
    const float dy[4] = {dst.y, dst.y + dt, dst.y + dst.h - db, dst.y + dst.h};
    for (int row = 0; row < 3; ++row) {
        for (int col = 0; col < 3; ++col) {
            const RectF part{sx[col], sy[row], sx[col + 1] - sx[col], sy[row + 1] - sy[row]};
            const RectF to{dx[col], dy[row], dx[col + 1] - dx[col], dy[row + 1] - dy[row]};
            if (part.w <= 0.0f || part.h <= 0.0f || to.w <= 0.0f || to.h <= 0.0f) continue;
            r.DrawTexture(s.texture, part, to, 0.0f, {0.0f, 0.0f}, c, false, false, material);
        }
    }
}

}  // namespace engine
