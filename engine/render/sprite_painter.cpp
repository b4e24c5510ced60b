#include "engine/render/sprite_painter.h"

#include "engine/core/log.h"

#include <cairo.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <string>

namespace engine {

namespace {

constexpr float kPi = 3.14159265358979f;

// Painter angles (0 up, clockwise) to Cairo's (0 along +x, clockwise on screen).
double CairoAngle(float degrees) {
    return (static_cast<double>(degrees) - 90.0) * kPi / 180.0;
}

glm::vec2 OnCircle(glm::vec2 c, float r, double cairoRadians) {
    return {c.x + r * static_cast<float>(std::cos(cairoRadians)),
            c.y + r * static_cast<float>(std::sin(cairoRadians))};
}

void SetColor(cairo_t* cr, Color c) {
    cairo_set_source_rgba(cr, c.r, c.g, c.b, c.a);
}

constexpr std::array<std::string_view, kIconGlyphCount> kIconNames = {
    "coin", "diamond", "heart", "shield", "sword",    "lightning", "star",  "lock",  "gear",
    "play", "pause",   "close", "home",   "settings", "plus",      "arrow", "check", "cross",
};

}  // namespace

std::string_view IconName(IconGlyph glyph) {
    const auto i = static_cast<std::size_t>(glyph);
    return i < kIconNames.size() ? kIconNames[i] : std::string_view{};
}

std::optional<IconGlyph> IconFromName(std::string_view name) {
    for (std::size_t i = 0; i < kIconNames.size(); ++i) {
        if (kIconNames[i] == name) return static_cast<IconGlyph>(i);
    }
    return std::nullopt;
}

// ---------------------------------------------------------------------------------------------- canvas

SpritePainter::SpritePainter(int width, int height)
    : width_(std::max(1, width)), height_(std::max(1, height)) {
    surface_ = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, width_, height_);
    if (cairo_surface_status(surface_) != CAIRO_STATUS_SUCCESS) {
        Log::Error("SpritePainter: cannot make a {}x{} canvas: {}", width_, height_,
                   cairo_status_to_string(cairo_surface_status(surface_)));
        cairo_surface_destroy(surface_);
        surface_ = nullptr;
        return;
    }
    cr_ = cairo_create(surface_);
    cairo_set_antialias(cr_, CAIRO_ANTIALIAS_BEST);
    cairo_set_line_join(cr_, CAIRO_LINE_JOIN_ROUND);
    cairo_set_line_cap(cr_, CAIRO_LINE_CAP_ROUND);
}

SpritePainter::~SpritePainter() {
    if (cr_) cairo_destroy(cr_);
    if (surface_) cairo_surface_destroy(surface_);
}

const std::uint8_t* SpritePainter::Pixels() {
    if (!surface_) return nullptr;
    cairo_surface_flush(surface_);
    return cairo_image_surface_get_data(surface_);
}

int SpritePainter::Stride() const {
    return surface_ ? cairo_image_surface_get_stride(surface_) : 0;
}

std::uint32_t SpritePainter::PixelAt(int x, int y) {
    const std::uint8_t* data = Pixels();
    if (!data || x < 0 || y < 0 || x >= width_ || y >= height_) return 0;
    const auto* row =
        reinterpret_cast<const std::uint32_t*>(data + static_cast<std::ptrdiff_t>(y) * Stride());
    return row[x];
}

void SpritePainter::Clear() {
    if (!cr_) return;
    cairo_save(cr_);
    cairo_set_operator(cr_, CAIRO_OPERATOR_CLEAR);
    cairo_paint(cr_);
    cairo_restore(cr_);
}

// Paints the path that `path()` builds: shadow first, then the fill, then the outline.
template <class PathFn>
void SpritePainter::Paint(const Fill& fill, PathFn path, bool evenOdd) {
    if (!cr_) return;
    cairo_t* cr = cr_;
    cairo_save(cr);
    cairo_set_fill_rule(cr, evenOdd ? CAIRO_FILL_RULE_EVEN_ODD : CAIRO_FILL_RULE_WINDING);
    if (fill.shadow.a > 0.0f) {
        cairo_save(cr);
        cairo_translate(cr, fill.shadowOffset.x, fill.shadowOffset.y);
        cairo_new_path(cr);
        path();
        SetColor(cr, fill.shadow);
        cairo_fill(cr);
        if (fill.outline.a > 0.0f && fill.outlineWidth > 0.0f) {
            cairo_new_path(cr);
            path();
            cairo_set_line_width(cr, fill.outlineWidth);
            cairo_stroke(cr);
        }
        cairo_restore(cr);
    }
    cairo_new_path(cr);
    path();
    double x0, y0, x1, y1;
    cairo_fill_extents(cr, &x0, &y0, &x1, &y1);
    cairo_pattern_t* pattern = nullptr;
    if (fill.gradient == GradientKind::Vertical) {
        pattern = cairo_pattern_create_linear(0, y0, 0, y1);
    } else if (fill.gradient == GradientKind::Radial) {
        // Lit from the top left, as every sprite is.
        const double cx = (x0 + x1) * 0.5, cy = (y0 + y1) * 0.5;
        const double r = std::max(x1 - x0, y1 - y0) * 0.5;
        pattern = cairo_pattern_create_radial(cx - r * 0.3, cy - r * 0.35, 0, cx, cy, r * 1.05);
    }
    if (pattern) {
        cairo_pattern_add_color_stop_rgba(pattern, 0, fill.color.r, fill.color.g, fill.color.b, fill.color.a);
        cairo_pattern_add_color_stop_rgba(pattern, 1, fill.color2.r, fill.color2.g, fill.color2.b,
                                          fill.color2.a);
        cairo_set_source(cr, pattern);
    } else {
        SetColor(cr, fill.color);
    }
    if (fill.outline.a > 0.0f && fill.outlineWidth > 0.0f) {
        cairo_fill_preserve(cr);
        SetColor(cr, fill.outline);
        cairo_set_line_width(cr, fill.outlineWidth);
        cairo_stroke(cr);
    } else {
        cairo_fill(cr);
    }
    if (pattern) cairo_pattern_destroy(pattern);
    cairo_restore(cr);
}

// ---------------------------------------------------------------------------------------------- shapes

void SpritePainter::Circle(glm::vec2 c, float radius, const Fill& fill) {
    Paint(fill, [&] { cairo_arc(cr_, c.x, c.y, std::max(0.0f, radius), 0, 2 * kPi); });
}

void SpritePainter::Ellipse(RectF box, const Fill& fill) {
    if (box.w <= 0.0f || box.h <= 0.0f) return;
    Paint(fill, [&] {
        cairo_save(cr_);
        cairo_translate(cr_, box.x + box.w * 0.5, box.y + box.h * 0.5);
        cairo_scale(cr_, box.w * 0.5, box.h * 0.5);
        cairo_arc(cr_, 0, 0, 1, 0, 2 * kPi);
        cairo_restore(cr_);
    });
}

void SpritePainter::Ring(glm::vec2 c, float outer, float inner, const Fill& fill) {
    Paint(
        fill,
        [&] {
            cairo_arc(cr_, c.x, c.y, std::max(0.0f, outer), 0, 2 * kPi);
            cairo_new_sub_path(cr_);
            cairo_arc_negative(cr_, c.x, c.y, std::max(0.0f, inner), 2 * kPi, 0);
        },
        true);
}

void SpritePainter::Arc(glm::vec2 c, float radius, float width, float fromDegrees, float toDegrees,
                        Color color) {
    if (!cr_) return;
    cairo_save(cr_);
    cairo_new_path(cr_);
    cairo_arc(cr_, c.x, c.y, radius, CairoAngle(fromDegrees), CairoAngle(toDegrees));
    SetColor(cr_, color);
    cairo_set_line_width(cr_, width);
    cairo_stroke(cr_);
    cairo_restore(cr_);
}

void SpritePainter::RoundedRect(RectF b, float radius, const Fill& fill) {
    if (b.w <= 0.0f || b.h <= 0.0f) return;
    const float r = std::clamp(radius, 0.0f, std::min(b.w, b.h) * 0.5f);
    Paint(fill, [&] {
        cairo_new_sub_path(cr_);
        cairo_arc(cr_, b.x + b.w - r, b.y + r, r, -kPi / 2, 0);
        cairo_arc(cr_, b.x + b.w - r, b.y + b.h - r, r, 0, kPi / 2);
        cairo_arc(cr_, b.x + r, b.y + b.h - r, r, kPi / 2, kPi);
        cairo_arc(cr_, b.x + r, b.y + r, r, kPi, 3 * kPi / 2);
        cairo_close_path(cr_);
    });
}

void SpritePainter::Polygon(std::span<const glm::vec2> points, const Fill& fill) {
    if (points.size() < 3) return;
    Paint(fill, [&] {
        cairo_move_to(cr_, points[0].x, points[0].y);
        for (std::size_t i = 1; i < points.size(); ++i) cairo_line_to(cr_, points[i].x, points[i].y);
        cairo_close_path(cr_);
    });
}

void SpritePainter::RegularPolygon(glm::vec2 c, float radius, int sides, float rotationDegrees,
                                   const Fill& fill) {
    if (sides < 3) return;
    Paint(fill, [&] {
        for (int i = 0; i < sides; ++i) {
            const glm::vec2 p = OnCircle(c, radius, CairoAngle(rotationDegrees + 360.0f * i / sides));
            if (i == 0) {
                cairo_move_to(cr_, p.x, p.y);
            } else {
                cairo_line_to(cr_, p.x, p.y);
            }
        }
        cairo_close_path(cr_);
    });
}

void SpritePainter::Star(glm::vec2 c, float outer, float inner, int points, float rotationDegrees,
                         const Fill& fill) {
    if (points < 2) return;
    Paint(fill, [&] {
        for (int i = 0; i < points * 2; ++i) {
            const float r = (i % 2 == 0) ? outer : inner;
            const glm::vec2 p = OnCircle(c, r, CairoAngle(rotationDegrees + 180.0f * i / points));
            if (i == 0) {
                cairo_move_to(cr_, p.x, p.y);
            } else {
                cairo_line_to(cr_, p.x, p.y);
            }
        }
        cairo_close_path(cr_);
    });
}

void SpritePainter::Line(glm::vec2 from, glm::vec2 to, float width, Color color) {
    if (!cr_) return;
    cairo_save(cr_);
    cairo_new_path(cr_);
    cairo_move_to(cr_, from.x, from.y);
    cairo_line_to(cr_, to.x, to.y);
    SetColor(cr_, color);
    cairo_set_line_width(cr_, width);
    cairo_stroke(cr_);
    cairo_restore(cr_);
}

// ---------------------------------------------------------------------------------------------- gears

void SpritePainter::GearPath(glm::vec2 c, const GearShape& g) {
    const int n = std::max(3, g.teeth);
    const float tip = g.radius;
    const float root = g.radius * (1.0f - std::clamp(g.toothDepth, 0.02f, 0.6f));
    const double pitch = 2.0 * kPi / n;
    const double rootHalf = pitch * std::clamp(g.toothWidth, 0.1f, 0.9f) * 0.5;
    const double tipHalf = rootHalf * 0.62;  // tapered teeth mesh and read as gears
    const double a0 = CairoAngle(g.rotation);
    cairo_new_sub_path(cr_);
    for (int k = 0; k < n; ++k) {
        const double a = a0 + pitch * k;
        const glm::vec2 rootIn = OnCircle(c, root, a - rootHalf);
        if (k == 0) {
            cairo_move_to(cr_, rootIn.x, rootIn.y);
        } else {
            cairo_arc(cr_, c.x, c.y, root, a - pitch + rootHalf, a - rootHalf);
        }
        const glm::vec2 tipIn = OnCircle(c, tip, a - tipHalf);
        cairo_line_to(cr_, tipIn.x, tipIn.y);
        cairo_arc(cr_, c.x, c.y, tip, a - tipHalf, a + tipHalf);
        const glm::vec2 rootOut = OnCircle(c, root, a + rootHalf);
        cairo_line_to(cr_, rootOut.x, rootOut.y);
    }
    cairo_arc(cr_, c.x, c.y, root, a0 + pitch * (n - 1) + rootHalf, a0 + pitch * n - rootHalf);
    cairo_close_path(cr_);
}

void SpritePainter::Gear(glm::vec2 c, const GearShape& g) {
    if (!cr_ || g.radius <= 0.0f) return;
    const float R = g.radius;
    const float root = R * (1.0f - std::clamp(g.toothDepth, 0.02f, 0.6f));
    const float hole = R * std::clamp(g.holeRadius, 0.0f, 0.6f);
    const Color body = g.body;
    const Color dark = Palette::Shade(body, -0.55f);
    auto withHole = [&] {
        GearPath(c, g);
        if (hole > 0.0f) {
            cairo_new_sub_path(cr_);
            cairo_arc(cr_, c.x, c.y, hole, 0, 2 * kPi);
        }
    };

    Fill wheel =
        Fill::Radial(Palette::Shade(body, 0.38f), Palette::Shade(body, -0.3f)).WithOutline(dark, R * 0.035f);
    if (g.shadow) wheel.WithShadow(Palette::Shadow, {R * 0.03f, R * 0.08f});
    Paint(wheel, withHole, true);

    // The web between rim and hub sits a little lower than the rim: a darker disc with a lit lower
    // edge and a shaded upper one.
    const float web = root * 0.74f;
    Circle(c, web, Fill::Solid(Palette::Shade(body, -0.1f)));
    Arc(c, web, R * 0.035f, 240.0f, 390.0f, Palette::Shade(body, -0.45f).WithAlpha(0.8f));
    Arc(c, web, R * 0.03f, 60.0f, 210.0f, Palette::Highlight.WithAlpha(0.3f));

    if (g.spokes > 0) {
        const float inner = std::max(hole * 1.9f, R * 0.26f);
        const float outer = web * 0.86f;
        const double step = 2.0 * kPi / g.spokes;
        const double half = step * 0.3;
        const Fill window = Fill::Solid(Palette::Shade(body, -0.62f));
        for (int i = 0; i < g.spokes; ++i) {
            const double a = CairoAngle(g.rotation) + step * (i + 0.5);
            Paint(window, [&] {
                cairo_new_sub_path(cr_);
                cairo_arc(cr_, c.x, c.y, outer, a - half, a + half);
                cairo_arc_negative(cr_, c.x, c.y, inner, a + half * 0.8, a - half * 0.8);
                cairo_close_path(cr_);
            });
        }
    }

    if (g.rimHighlight) {
        // A glint along the upper-left rim, where the light falls, kept on the metal.
        cairo_save(cr_);
        cairo_new_path(cr_);
        GearPath(c, g);
        cairo_clip(cr_);
        Arc(c, (root + R) * 0.5f - R * 0.04f, R * 0.05f, -75.0f, -15.0f, Palette::Highlight);
        Arc(c, root * 0.9f, R * 0.03f, 250.0f, 330.0f, Palette::Highlight.WithAlpha(0.25f));
        cairo_restore(cr_);
    }

    if (hole > 0.0f) {
        Circle(c, hole * 1.75f,
               Fill::Radial(Palette::Shade(body, 0.3f), Palette::Shade(body, -0.2f))
                   .WithOutline(dark, R * 0.03f));
        cairo_save(cr_);
        cairo_set_operator(cr_, CAIRO_OPERATOR_CLEAR);
        cairo_new_path(cr_);
        cairo_arc(cr_, c.x, c.y, hole, 0, 2 * kPi);
        cairo_fill(cr_);
        cairo_restore(cr_);
        Ring(c, hole + R * 0.02f, hole, Fill::Solid(dark));
    }
}

// ---------------------------------------------------------------------------------------------- icons
// Each glyph is drawn in a unit square (0..1, y down) scaled into the box.

namespace {

struct IconStyle {
    Color main;
    Color edge;  // gradient end
    Color line;  // outline
};

bool IsInterfaceGlyph(IconGlyph g) {
    switch (g) {
        case IconGlyph::Play:
        case IconGlyph::Pause:
        case IconGlyph::Home:
        case IconGlyph::Settings:
        case IconGlyph::Plus:
        case IconGlyph::Arrow:
        case IconGlyph::Check:
        case IconGlyph::Cross:
            return true;
        default:
            return false;
    }
}

IconStyle StyleFor(IconGlyph g, std::optional<Color> tint) {
    Color base = Color::White();
    switch (g) {
        case IconGlyph::Coin:
            base = Palette::Gold;
            break;
        case IconGlyph::Diamond:
            base = Palette::Aqua;
            break;
        case IconGlyph::Heart:
            base = Palette::Ember;
            break;
        case IconGlyph::Shield:
            base = Palette::Sky;
            break;
        case IconGlyph::Sword:
            base = Palette::SteelLight;
            break;
        case IconGlyph::Lightning:
            base = Palette::Gold;
            break;
        case IconGlyph::Star:
            base = Palette::Gold;
            break;
        case IconGlyph::Lock:
            base = Palette::Brass;
            break;
        case IconGlyph::Gear:
            base = Palette::Steel;
            break;
        case IconGlyph::Close:
            base = Palette::Ember;
            break;
        default:
            break;
    }
    if (tint) base = *tint;
    if (IsInterfaceGlyph(g)) return {base, base, Color::Clear()};
    return {Palette::Shade(base, 0.3f), Palette::Shade(base, -0.22f), Palette::Shade(base, -0.68f)};
}

}  // namespace

void SpritePainter::Icon(IconGlyph glyph, RectF box, std::optional<Color> tint) {
    if (!cr_ || box.w <= 0.0f || box.h <= 0.0f) return;
    const float side = std::min(box.w, box.h);
    cairo_save(cr_);
    cairo_translate(cr_, box.x + (box.w - side) * 0.5, box.y + (box.h - side) * 0.5);
    cairo_scale(cr_, side, side);

    const IconStyle s = StyleFor(glyph, tint);
    const float lw = 0.055f;  // outline width in the unit square
    const glm::vec2 drop{0.0f, 0.045f};
    Fill body = Fill::Vertical(s.main, s.edge).WithOutline(s.line, lw).WithShadow(Palette::Shadow, drop);
    const Fill plain = Fill::Solid(s.main).WithShadow(Palette::Shadow, drop);
    auto thick = [&](std::initializer_list<glm::vec2> pts, float width) {
        // Stroked glyphs get their shadow as a stroke too.
        for (int pass = 0; pass < 2; ++pass) {
            cairo_save(cr_);
            if (pass == 0) cairo_translate(cr_, drop.x, drop.y);
            cairo_new_path(cr_);
            bool first = true;
            for (glm::vec2 p : pts) {
                if (first) {
                    cairo_move_to(cr_, p.x, p.y);
                } else {
                    cairo_line_to(cr_, p.x, p.y);
                }
                first = false;
            }
            SetColor(cr_, pass == 0 ? Palette::Shadow : s.main);
            cairo_set_line_width(cr_, width);
            cairo_stroke(cr_);
            cairo_restore(cr_);
        }
    };

    switch (glyph) {
        case IconGlyph::Coin: {
            const Color rim = tint ? *tint : Palette::Brass;
            Circle({0.5f, 0.5f}, 0.42f,
                   Fill::Radial(Palette::Shade(s.main, 0.2f), rim)
                       .WithOutline(s.line, lw)
                       .WithShadow(Palette::Shadow, drop));
            Ring({0.5f, 0.5f}, 0.32f, 0.27f, Fill::Solid(Palette::Shade(rim, -0.25f)));
            Star({0.5f, 0.51f}, 0.17f, 0.075f, 5, 0.0f, Fill::Solid(Palette::Shade(s.main, 0.45f)));
            Arc({0.5f, 0.5f}, 0.36f, 0.035f, -80.0f, -20.0f, Palette::Highlight);
            break;
        }
        case IconGlyph::Diamond: {
            const std::array<glm::vec2, 5> gem = {
                {{0.27f, 0.2f}, {0.73f, 0.2f}, {0.93f, 0.4f}, {0.5f, 0.9f}, {0.07f, 0.4f}}};
            Polygon(gem, body);
            const Color facet = Palette::Shade(s.edge, -0.3f).WithAlpha(0.7f);
            Line({0.09f, 0.4f}, {0.91f, 0.4f}, 0.03f, facet);
            Line({0.35f, 0.4f}, {0.5f, 0.86f}, 0.03f, facet);
            Line({0.65f, 0.4f}, {0.5f, 0.86f}, 0.03f, facet);
            const std::array<glm::vec2, 3> shine = {{{0.29f, 0.23f}, {0.48f, 0.23f}, {0.35f, 0.38f}}};
            Polygon(shine, Fill::Solid(Palette::Highlight.WithAlpha(0.6f)));
            break;
        }
        case IconGlyph::Heart: {
            Paint(body, [&] {
                cairo_move_to(cr_, 0.5, 0.88);
                cairo_curve_to(cr_, 0.16, 0.64, 0.05, 0.46, 0.08, 0.32);
                cairo_curve_to(cr_, 0.12, 0.13, 0.38, 0.07, 0.5, 0.27);
                cairo_curve_to(cr_, 0.62, 0.07, 0.88, 0.13, 0.92, 0.32);
                cairo_curve_to(cr_, 0.95, 0.46, 0.84, 0.64, 0.5, 0.88);
                cairo_close_path(cr_);
            });
            Ellipse({0.2f, 0.24f, 0.16f, 0.1f}, Fill::Solid(Palette::Highlight.WithAlpha(0.55f)));
            break;
        }
        case IconGlyph::Shield: {
            auto shield = [&](float k) {
                cairo_save(cr_);
                cairo_translate(cr_, 0.5, 0.5);
                cairo_scale(cr_, k, k);
                cairo_translate(cr_, -0.5, -0.5);
                cairo_move_to(cr_, 0.5, 0.07);
                cairo_curve_to(cr_, 0.64, 0.16, 0.76, 0.18, 0.88, 0.18);
                cairo_curve_to(cr_, 0.9, 0.55, 0.78, 0.78, 0.5, 0.93);
                cairo_curve_to(cr_, 0.22, 0.78, 0.1, 0.55, 0.12, 0.18);
                cairo_curve_to(cr_, 0.24, 0.18, 0.36, 0.16, 0.5, 0.07);
                cairo_close_path(cr_);
                cairo_restore(cr_);
            };
            Paint(body, [&] { shield(1.0f); });
            Paint(Fill::Vertical(Palette::Shade(s.main, 0.25f), s.main), [&] { shield(0.66f); });
            Line({0.5f, 0.28f}, {0.5f, 0.72f}, 0.05f, Palette::Highlight.WithAlpha(0.5f));
            break;
        }
        case IconGlyph::Sword: {
            cairo_translate(cr_, 0.5, 0.5);
            cairo_rotate(cr_, kPi / 4);
            cairo_translate(cr_, -0.5, -0.5);
            const std::array<glm::vec2, 5> blade = {
                {{0.5f, 0.02f}, {0.585f, 0.13f}, {0.585f, 0.64f}, {0.415f, 0.64f}, {0.415f, 0.13f}}};
            Polygon(blade, body);
            Line({0.5f, 0.12f}, {0.5f, 0.6f}, 0.025f, Palette::Highlight);
            const Fill brass = Fill::Vertical(Palette::Shade(Palette::Brass, 0.3f), Palette::Brass)
                                   .WithOutline(Palette::Shade(Palette::Brass, -0.6f), lw * 0.8f);
            RoundedRect({0.27f, 0.63f, 0.46f, 0.08f}, 0.04f, brass);
            RoundedRect(
                {0.45f, 0.71f, 0.1f, 0.16f}, 0.02f,
                Fill::Solid(Palette::Copper).WithOutline(Palette::Shade(Palette::Copper, -0.6f), lw * 0.7f));
            Circle({0.5f, 0.9f}, 0.055f, brass);
            break;
        }
        case IconGlyph::Lightning: {
            const std::array<glm::vec2, 7> bolt = {{{0.6f, 0.04f},
                                                    {0.2f, 0.56f},
                                                    {0.46f, 0.56f},
                                                    {0.36f, 0.96f},
                                                    {0.82f, 0.42f},
                                                    {0.55f, 0.42f},
                                                    {0.7f, 0.04f}}};
            Fill f = Fill::Vertical(Palette::Shade(s.main, 0.35f), tint ? s.edge : Palette::Tangerine)
                         .WithOutline(s.line, lw)
                         .WithShadow(Palette::Shadow, drop);
            Polygon(bolt, f);
            break;
        }
        case IconGlyph::Star: {
            Fill f = Fill::Radial(Palette::Shade(s.main, 0.25f), s.edge)
                         .WithOutline(s.line, lw)
                         .WithShadow(Palette::Shadow, drop);
            Star({0.5f, 0.53f}, 0.46f, 0.2f, 5, 0.0f, f);
            Star({0.45f, 0.45f}, 0.12f, 0.05f, 4, 0.0f, Fill::Solid(Palette::Highlight.WithAlpha(0.65f)));
            break;
        }
        case IconGlyph::Lock: {
            const Color steel = Palette::SteelLight;
            for (int pass = 0; pass < 2; ++pass) {
                cairo_save(cr_);
                cairo_new_path(cr_);
                cairo_move_to(cr_, 0.3, 0.5);
                cairo_line_to(cr_, 0.3, 0.36);
                cairo_arc(cr_, 0.5, 0.36, 0.2, kPi, 2 * kPi);
                cairo_line_to(cr_, 0.7, 0.5);
                SetColor(cr_, pass == 0 ? Palette::Shade(steel, -0.65f) : steel);
                cairo_set_line_width(cr_, pass == 0 ? 0.14 : 0.075);
                cairo_stroke(cr_);
                cairo_restore(cr_);
            }
            RoundedRect({0.17f, 0.44f, 0.66f, 0.48f}, 0.09f, body);
            Circle({0.5f, 0.62f}, 0.065f, Fill::Solid(s.line));
            const std::array<glm::vec2, 3> slot = {{{0.46f, 0.64f}, {0.54f, 0.64f}, {0.5f, 0.8f}}};
            Polygon(slot, Fill::Solid(s.line));
            Line({0.26f, 0.52f}, {0.74f, 0.52f}, 0.03f, Palette::Highlight.WithAlpha(0.5f));
            break;
        }
        case IconGlyph::Gear: {
            GearShape g;
            g.teeth = 8;
            g.radius = 0.46f;
            g.toothDepth = 0.24f;
            g.holeRadius = 0.2f;
            g.body = tint ? *tint : Palette::Steel;
            Gear({0.5f, 0.5f}, g);
            break;
        }
        case IconGlyph::Play: {
            const std::array<glm::vec2, 3> tri = {{{0.3f, 0.16f}, {0.3f, 0.84f}, {0.84f, 0.5f}}};
            Fill f = plain;
            f.outline = s.main;
            f.outlineWidth = 0.08f;  // a stroke of the same colour rounds the corners
            Polygon(tri, f);
            break;
        }
        case IconGlyph::Pause:
            RoundedRect({0.22f, 0.16f, 0.2f, 0.68f}, 0.06f, plain);
            RoundedRect({0.58f, 0.16f, 0.2f, 0.68f}, 0.06f, plain);
            break;
        case IconGlyph::Close: {
            Circle({0.5f, 0.5f}, 0.44f, body);
            const Color cross = Palette::Cream;
            Line({0.33f, 0.33f}, {0.67f, 0.67f}, 0.11f, cross);
            Line({0.67f, 0.33f}, {0.33f, 0.67f}, 0.11f, cross);
            break;
        }
        case IconGlyph::Home: {
            const std::array<glm::vec2, 3> roof = {{{0.5f, 0.1f}, {0.92f, 0.48f}, {0.08f, 0.48f}}};
            Fill f = plain;
            f.outline = s.main;
            f.outlineWidth = 0.06f;
            Polygon(roof, f);
            RoundedRect({0.2f, 0.42f, 0.6f, 0.46f}, 0.05f, plain);
            // The door is cut out so the glyph reads on any ground.
            cairo_save(cr_);
            cairo_set_operator(cr_, CAIRO_OPERATOR_CLEAR);
            cairo_new_path(cr_);
            cairo_rectangle(cr_, 0.42, 0.6, 0.16, 0.3);
            cairo_fill(cr_);
            cairo_restore(cr_);
            break;
        }
        case IconGlyph::Settings: {
            // Flat, single-colour cog: a gear path with its hole, no shading, so a tint colours it all.
            GearShape g;
            g.teeth = 8;
            g.radius = 0.46f;
            g.toothDepth = 0.26f;
            g.toothWidth = 0.55f;
            Paint(
                plain,
                [&] {
                    GearPath({0.5f, 0.5f}, g);
                    cairo_new_sub_path(cr_);
                    cairo_arc(cr_, 0.5, 0.5, 0.14, 0, 2 * kPi);
                },
                true);
            break;
        }
        case IconGlyph::Plus:
            thick({{0.5f, 0.16f}, {0.5f, 0.84f}}, 0.17f);
            thick({{0.16f, 0.5f}, {0.84f, 0.5f}}, 0.17f);
            break;
        case IconGlyph::Arrow:
            thick({{0.14f, 0.5f}, {0.78f, 0.5f}}, 0.15f);
            thick({{0.52f, 0.22f}, {0.82f, 0.5f}, {0.52f, 0.78f}}, 0.15f);
            break;
        case IconGlyph::Check:
            thick({{0.16f, 0.52f}, {0.4f, 0.76f}, {0.86f, 0.26f}}, 0.15f);
            break;
        case IconGlyph::Cross:
            thick({{0.2f, 0.2f}, {0.8f, 0.8f}}, 0.16f);
            thick({{0.8f, 0.2f}, {0.2f, 0.8f}}, 0.16f);
            break;
    }
    cairo_restore(cr_);
}

// ---------------------------------------------------------------------------------------------- labels

void SpritePainter::Label(std::string_view text, glm::vec2 centre, float pixelSize, Color color, bool bold,
                          float outlineWidth, Color outlineColor) {
    if (!cr_ || text.empty() || pixelSize <= 0.0f) return;
    const std::string s(text);
    cairo_save(cr_);
    cairo_select_font_face(cr_, "DejaVu Sans", CAIRO_FONT_SLANT_NORMAL,
                           bold ? CAIRO_FONT_WEIGHT_BOLD : CAIRO_FONT_WEIGHT_NORMAL);
    cairo_set_font_size(cr_, pixelSize);
    cairo_text_extents_t ext;
    cairo_text_extents(cr_, s.c_str(), &ext);
    const double x = centre.x - (ext.x_bearing + ext.width * 0.5);
    const double y = centre.y - (ext.y_bearing + ext.height * 0.5);
    cairo_new_path(cr_);
    cairo_move_to(cr_, x, y);
    cairo_text_path(cr_, s.c_str());
    if (outlineWidth > 0.0f) {
        SetColor(cr_, outlineColor);
        cairo_set_line_width(cr_, outlineWidth * 2.0f);  // half of the stroke lies under the fill
        cairo_stroke_preserve(cr_);
    }
    SetColor(cr_, color);
    cairo_fill(cr_);
    cairo_restore(cr_);
}

}  // namespace engine
