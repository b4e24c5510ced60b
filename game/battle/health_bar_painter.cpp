/*
 * Paints the bar from back to front: outline, dark inset, coloured fill, then the number above it,
 * the armour badge to the left and the boss mark to the right. The bar's width and offset are
 * world units and follow the camera's scale, while text, icons and insets are set in pixels. Both
 * number texts are kept beside the value they were made from, so formatting runs again only when
 * that value changes.
 */
#include "game/battle/health_bar_painter.h"

#include "engine/core/entity.h"
#include "engine/core/runtime.h"
#include "game/art/palette.h"
#include "game/economy/number_format.h"

#include <algorithm>
#include <cmath>

namespace game {

namespace {
engine::TextStyle Number(engine::Color color, engine::HAlign align) {
    engine::TextStyle s;
    s.pixelSize = HealthBarPainter::kTextPx;
    s.bold = true;
    s.color = color;
    s.hAlign = align;
    s.outlineWidth = 3.0f;
    s.outlineColor = art::Palette::Outline;
    return s;
}
}  // namespace

void HealthBarPainter::Draw(engine::Renderer& r, const engine::Camera& camera) {
    if (!shown) return;
    namespace P = art::Palette;
    const float ppu = camera.PixelsPerUnit();
    const glm::vec2 c = camera.WorldToScreen(GetEntity().Position() + glm::vec3(offset, 0.0f));
    // The 12-pixel floor keeps room inside the two 3-pixel insets: at 100 pixels per unit the
    // height is 14, at 50 it would be 7 and becomes 12.
    const float w = width * ppu, h = std::max(12.0f, 0.14f * ppu);
    const engine::RectF frame{c.x - w * 0.5f, c.y - h * 0.5f, w, h};
    r.FillRoundedRect(frame, h * 0.5f, P::Outline);
    const float inset = 3.0f;
    const engine::RectF back{frame.x + inset, frame.y + inset, frame.w - 2 * inset, frame.h - 2 * inset};
    r.FillRoundedRect(back, back.h * 0.5f, P::Night);
    // NaN would slip through the clamp and spoil the widths below, so a fill that is not finite
    // counts as empty.
    const float f = std::isfinite(fill) ? std::clamp(fill, 0.0f, 1.0f) : 0.0f;
    if (f > 0.0f) {
        const engine::Color body = playerSide ? P::Leaf : P::Ember;
        // A lit part is at least as wide as it is high, so its round ends fit: on a back 100 by
        // 10, a fill of 0.02 draws 10 wide, not 2.
        const engine::RectF lit{back.x, back.y, std::max(back.h, back.w * f), back.h};
        r.FillRoundedRect(lit, lit.h * 0.5f, body);
        // The highlight band along the top, as every shape is lit from above.
        r.FillRoundedRect({lit.x + 2, lit.y + 1, lit.w - 4, lit.h * 0.35f}, lit.h * 0.17f,
                          P::Shade(body, 0.35f));
    }
    if (value >= 0.0f) {
        // valueShown_ starts at -2, which can't pass the test above, so the first number drawn is
        // sure to be formatted.
        if (value != valueShown_) {
            valueShown_ = value;
            valueText_ = ToKMB(value);
        }
        r.DrawText(valueText_, {frame.x, frame.y - kTextPx * 1.05f, frame.w, kTextPx},
                   Number(P::Cream, engine::HAlign::Center));
    }
    auto& library = GetRuntime().Get<engine::SpriteLibrary>();
    const float icon = kTextPx * 1.7f;
    if (armour > 0.0f) {
        if (armour != armourShown_) {
            armourShown_ = armour;
            armourText_ = ToKMB(armour);
        }
        // The badge stands at the bar's left end, its number before it.
        const engine::Sprite* badge = badge_.Get(library, [] { return std::string("bar/armour"); });
        SpriteStamp s;
        s.screen = {frame.x - icon * 0.3f, c.y};
        // Dividing by the camera's scale turns the 51-pixel icon into world units, so it is sized
        // to match the fixed text.
        s.worldHeight = icon / ppu;
        DrawStamp(r, camera, badge, s);
        const float textW = kTextPx * 3.0f;
        r.DrawText(armourText_, {s.screen.x - icon * 0.45f - textW, c.y - kTextPx * 0.5f, textW, kTextPx},
                   Number(P::Cream, engine::HAlign::Right));
    }
    if (boss) {
        const engine::Sprite* mark = bossMark_.Get(library, [] { return std::string("bar/boss"); });
        SpriteStamp s;
        s.screen = {frame.x + frame.w + icon * 0.45f, c.y};
        s.worldHeight = icon / ppu;
        DrawStamp(r, camera, mark, s);
    }
}

}  // namespace game
