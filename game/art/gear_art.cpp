/*
 * Builds a toothed wheel as a cairo path and paints it as a shaded gear in layers. GearOutline
 * only adds path segments and leaves the filling to its caller, so PaintGear can use one outline
 * both for the wheel's fill and as a clip for the glint. The layers go from back to front: wheel,
 * web, spoke windows, glint, hub, and last the hole, cut again because the discs painted after the
 * wheel cover it.
 */
#include "game/art/gear_art.h"

#include <cairo.h>

#include <algorithm>
#include <cmath>

namespace game::art {

namespace {

constexpr double kPi = 3.14159265358979;

using engine::Color;
using engine::Fill;

// Angles run as in cairo_arc, so a point computed here meets the end of an arc drawn with the same
// centre, radius and angle.
glm::vec2 OnCircle(glm::vec2 c, float r, double cairoRadians) {
    return {c.x + r * static_cast<float>(std::cos(cairoRadians)),
            c.y + r * static_cast<float>(std::sin(cairoRadians))};
}

}  // namespace

void GearOutline(cairo_t* cr, glm::vec2 c, const GearShape& g) {
    const int n = std::max(3, g.teeth);
    const float tip = g.radius;
    const float root = g.radius * (1.0f - std::clamp(g.toothDepth, 0.02f, 0.6f));
    const double pitch = 2.0 * kPi / n;
    // Half angles about a tooth's centre line: 10 teeth of width 0.5 have a pitch of 36 degrees
    // and reach 9 degrees to each side at the root, 5.58 at the tip, leaving an 18 degree gap.
    const double rootHalf = pitch * std::clamp(g.toothWidth, 0.1f, 0.9f) * 0.5;
    const double tipHalf = rootHalf * 0.62;  // tapered teeth mesh and read as gears
    const double a0 = engine::PainterToCairoRadians(g.rotation);
    cairo_new_sub_path(cr);
    for (int k = 0; k < n; ++k) {
        const double a = a0 + pitch * k;
        const glm::vec2 rootIn = OnCircle(c, root, a - rootHalf);
        if (k == 0) {
            cairo_move_to(cr, rootIn.x, rootIn.y);
        } else {
            cairo_arc(cr, c.x, c.y, root, a - pitch + rootHalf, a - rootHalf);
        }
        const glm::vec2 tipIn = OnCircle(c, tip, a - tipHalf);
        cairo_line_to(cr, tipIn.x, tipIn.y);
        cairo_arc(cr, c.x, c.y, tip, a - tipHalf, a + tipHalf);
        const glm::vec2 rootOut = OnCircle(c, root, a + rootHalf);
        cairo_line_to(cr, rootOut.x, rootOut.y);
    }
    // Closes the gap between the last tooth and the first, which the loop skips at k == 0.
    cairo_arc(cr, c.x, c.y, root, a0 + pitch * (n - 1) + rootHalf, a0 + pitch * n - rootHalf);
    cairo_close_path(cr);
}

void PaintGear(engine::SpritePainter& p, glm::vec2 c, const GearShape& g) {
    cairo_t* cr = p.Context();
    if (!cr || g.radius <= 0.0f) return;
    const float R = g.radius;
    // Clamped exactly as in GearOutline, so the web and the glint follow the root circle really
    // drawn.
    const float root = R * (1.0f - std::clamp(g.toothDepth, 0.02f, 0.6f));
    const float hole = R * std::clamp(g.holeRadius, 0.0f, 0.6f);
    const Color body = g.body;
    const Color dark = Palette::Shade(body, -0.55f);

    Fill wheel =
        Fill::Radial(Palette::Shade(body, 0.38f), Palette::Shade(body, -0.3f)).WithOutline(dark, R * 0.035f);
    if (g.shadow) wheel.WithShadow(Palette::Shadow, {R * 0.03f, R * 0.08f});
    p.Path(
        wheel,
        [&](cairo_t* path) {
            GearOutline(path, c, g);
            if (hole > 0.0f) {
                // The hole runs the same way round as the rim, so it takes an even-odd fill to
                // leave it open.
                cairo_new_sub_path(path);
                cairo_arc(path, c.x, c.y, hole, 0, 2 * kPi);
            }
        },
        true);

    // The web between rim and hub sits a little lower than the rim: a darker disc with a lit lower
    // edge and a shaded upper one.
    const float web = root * 0.74f;
    p.Circle(c, web, Fill::Solid(Palette::Shade(body, -0.1f)));
    p.Arc(c, web, R * 0.035f, 240.0f, 390.0f, Palette::Shade(body, -0.45f).WithAlpha(0.8f));
    p.Arc(c, web, R * 0.03f, 60.0f, 210.0f, Palette::Highlight.WithAlpha(0.3f));

    if (g.spokes > 0) {
        // Windows start outside the hub disc, whose radius is 1.75 holes; without a hole, 0.26 R
        // still keeps the middle solid.
        const float inner = std::max(hole * 1.9f, R * 0.26f);
        const float outer = web * 0.86f;
        const double step = 2.0 * kPi / g.spokes;
        const double half = step * 0.3;
        const Fill window = Fill::Solid(Palette::Shade(body, -0.62f));
        for (int i = 0; i < g.spokes; ++i) {
            // The half step puts a spoke, not a window, on the rotation angle: 4 spokes give
            // windows 45, 135, 225 and 315 degrees from it.
            const double a = engine::PainterToCairoRadians(g.rotation) + step * (i + 0.5);
            p.Path(window, [&](cairo_t* path) {
                cairo_new_sub_path(path);
                cairo_arc(path, c.x, c.y, outer, a - half, a + half);
                cairo_arc_negative(path, c.x, c.y, inner, a + half * 0.8, a - half * 0.8);
                cairo_close_path(path);
            });
        }
    }

    if (g.rimHighlight) {
        // A glint along the upper-left rim, where the light falls, kept on the metal.
        cairo_save(cr);
        // The clip is made from the whole current path, so leftover segments must go first.
        cairo_new_path(cr);
        GearOutline(cr, c, g);
        cairo_clip(cr);
        p.Arc(c, (root + R) * 0.5f - R * 0.04f, R * 0.05f, -75.0f, -15.0f, Palette::Highlight);
        p.Arc(c, root * 0.9f, R * 0.03f, 250.0f, 330.0f, Palette::Highlight.WithAlpha(0.25f));
        cairo_restore(cr);
    }

    if (hole > 0.0f) {
        p.Circle(c, hole * 1.75f,
                 Fill::Radial(Palette::Shade(body, 0.3f), Palette::Shade(body, -0.2f))
                     .WithOutline(dark, R * 0.03f));
        p.EraseCircle(c, hole);
        p.Ring(c, hole + R * 0.02f, hole, Fill::Solid(dark));
    }
}

}  // namespace game::art
