/*
 * Draws vector shapes, strokes and text into one in-memory ARGB32 image through a single Cairo
 * context. Filled shapes pass Paint a callback that builds their path, and Paint replays it for
 * the shadow, the fill and the outline; lines, arcs, erasers and labels drive Cairo directly.
 * Drawing routines save and restore the context, so colours, operators and transforms do not leak
 * into the next call. Cairo does not save the current path, which is why each one starts a new
 * path. If the canvas cannot be made, the context stays null and drawing calls do nothing.
 */
#include "engine/render/sprite_painter.h"

#include "engine/core/log.h"

#include <cairo.h>

#include <algorithm>
#include <cmath>
#include <string>

namespace engine {

namespace {

constexpr float kPi = 3.14159265358979f;

// Painter angles (0 up, clockwise) to Cairo's (0 along +x, clockwise on screen).
double CairoAngle(float degrees) {
    // Painter 0 becomes -pi/2, which points up because y grows downwards, and painter 90 becomes
    // 0, along +x.
    return (static_cast<double>(degrees) - 90.0) * kPi / 180.0;
}

// Adding the sine to y, which grows downwards, makes a rising angle run clockwise on screen: -pi/2
// gives the point r above c.
glm::vec2 OnCircle(glm::vec2 c, float r, double cairoRadians) {
    return {c.x + r * static_cast<float>(std::cos(cairoRadians)),
            c.y + r * static_cast<float>(std::sin(cairoRadians))};
}

void SetColor(cairo_t* cr, Color c) {
    cairo_set_source_rgba(cr, c.r, c.g, c.b, c.a);
}

}  // namespace

double PainterToCairoRadians(float degrees) {
    return CairoAngle(degrees);
}

// ---------------------------------------------------------------------------------------------- canvas

SpritePainter::SpritePainter(int width, int height)
    : width_(std::max(1, width)), height_(std::max(1, height)) {
    surface_ = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, width_, height_);
    // Cairo reports failure through an error surface rather than null, and that object must still
    // be destroyed. Leaving cr_ null is what makes Ok() false and what the drawing guards test.
    if (cairo_surface_status(surface_) != CAIRO_STATUS_SUCCESS) {
        Log::Error("SpritePainter: cannot make a {}x{} canvas: {}", width_, height_,
                   cairo_status_to_string(cairo_surface_status(surface_)));
        cairo_surface_destroy(surface_);
        surface_ = nullptr;
        return;
    }
    cr_ = cairo_create(surface_);
    cairo_set_antialias(cr_, CAIRO_ANTIALIAS_BEST);
    // Set outside any save, so every later restore comes back to round joins and caps.
    cairo_set_line_join(cr_, CAIRO_LINE_JOIN_ROUND);
    cairo_set_line_cap(cr_, CAIRO_LINE_CAP_ROUND);
}

SpritePainter::~SpritePainter() {
    if (cr_) cairo_destroy(cr_);
    if (surface_) cairo_surface_destroy(surface_);
}

const std::uint8_t* SpritePainter::Pixels() {
    if (!surface_) return nullptr;
    // Cairo may still hold pending drawing; without the flush the memory could lack the latest
    // shapes. The pointer belongs to the surface and dies with the painter.
    cairo_surface_flush(surface_);
    return cairo_image_surface_get_data(surface_);
}

int SpritePainter::Stride() const {
    return surface_ ? cairo_image_surface_get_stride(surface_) : 0;
}

std::uint32_t SpritePainter::PixelAt(int x, int y) {
    const std::uint8_t* data = Pixels();
    // Outside the canvas the result is 0, the same as a fully transparent pixel.
    if (!data || x < 0 || y < 0 || x >= width_ || y >= height_) return 0;
    // The stride counts bytes, so the row offset is added before the cast to 32-bit pixels.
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
    // The callback runs once without a shadow, twice with one, and three times when there is an
    // outline too, so it must build the same path each time. This guard also lets callbacks use
    // cr_ unchecked.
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
            // The fill consumed the path, so it is built again. Stroking it widens the shadow to
            // match the outlined shape.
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
    // Measures the filled area without the outline, so gradients span the shape itself: with y
    // from 10 to 50, a vertical gradient has color at 10 and color2 at 50.
    cairo_fill_extents(cr, &x0, &y0, &x1, &y1);
    cairo_pattern_t* pattern = nullptr;
    if (fill.gradient == GradientKind::Vertical) {
        pattern = cairo_pattern_create_linear(0, y0, 0, y1);
    } else if (fill.gradient == GradientKind::Radial) {
        // Lit from the top left, as every sprite is.
        const double cx = (x0 + x1) * 0.5, cy = (y0 + y1) * 0.5;
        const double r = std::max(x1 - x0, y1 - y0) * 0.5;
        // For a 100x100 box at the origin, r is 50, the highlight sits at (35, 32.5) and the outer
        // circle has radius 52.5 about (50, 50). Cairo extends the last stop outwards, so corners
        // beyond that circle take color2.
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
        // Keeps the path for the stroke, which is centred on the edge: an outline of width 4
        // covers 2 pixels of the fill and reaches 2 pixels outside it.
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
    // A zero scale would put the Cairo context into an error state that stops all later drawing.
    if (box.w <= 0.0f || box.h <= 0.0f) return;
    Paint(fill, [&] {
        cairo_save(cr_);
        cairo_translate(cr_, box.x + box.w * 0.5, box.y + box.h * 0.5);
        cairo_scale(cr_, box.w * 0.5, box.h * 0.5);
        cairo_arc(cr_, 0, 0, 1, 0, 2 * kPi);
        // Restores the transform but not the path, so the outline is stroked at an even width
        // instead of being stretched with the ellipse.
        cairo_restore(cr_);
    });
}

void SpritePainter::Ring(glm::vec2 c, float outer, float inner, const Fill& fill) {
    Paint(
        fill,
        [&] {
            cairo_arc(cr_, c.x, c.y, std::max(0.0f, outer), 0, 2 * kPi);
            // Without a new sub-path Cairo would join the two circles with a straight line. The
            // even-odd rule then leaves the inner circle empty.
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
    // Runs clockwise; Cairo raises an end angle below the start by full turns, so 270 to 90 goes
    // from the left over the top to the right.
    cairo_arc(cr_, c.x, c.y, radius, CairoAngle(fromDegrees), CairoAngle(toDegrees));
    SetColor(cr_, color);
    cairo_set_line_width(cr_, width);
    cairo_stroke(cr_);
    cairo_restore(cr_);
}

void SpritePainter::RoundedRect(RectF b, float radius, const Fill& fill) {
    if (b.w <= 0.0f || b.h <= 0.0f) return;
    // Corners may not overlap: a 40x10 box with radius 20 gets 5, which makes its short ends half
    // circles.
    const float r = std::clamp(radius, 0.0f, std::min(b.w, b.h) * 0.5f);
    Paint(fill, [&] {
        cairo_new_sub_path(cr_);
        // The arcs go clockwise from the top right corner, and Cairo adds the straight edge from
        // the end of one to the start of the next.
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
            // The first corner points along the rotation: four sides at 0 degrees give a diamond,
            // at 45 an upright square.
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
            // Outer and inner corners alternate at half the tip spacing: five points make ten
            // corners 36 degrees apart, the first a tip at the rotation angle.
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

void SpritePainter::Stroke(std::span<const glm::vec2> points, float width, Color color) {
    if (!cr_ || points.size() < 2) return;
    cairo_save(cr_);
    cairo_new_path(cr_);
    cairo_move_to(cr_, points[0].x, points[0].y);
    for (std::size_t i = 1; i < points.size(); ++i) cairo_line_to(cr_, points[i].x, points[i].y);
    SetColor(cr_, color);
    cairo_set_line_width(cr_, width);
    cairo_stroke(cr_);
    cairo_restore(cr_);
}

void SpritePainter::Path(const Fill& fill, const std::function<void(cairo_t*)>& path, bool evenOdd) {
    // Calling an empty std::function would throw.
    if (!path) return;
    Paint(
        fill, [&] { path(cr_); }, evenOdd);
}

void SpritePainter::EraseRect(RectF box) {
    if (!cr_ || box.w <= 0.0f || box.h <= 0.0f) return;
    cairo_save(cr_);
    // The clear operator wipes what lies under the shape whatever the source colour; anti-aliased
    // edge pixels are only partly cleared.
    cairo_set_operator(cr_, CAIRO_OPERATOR_CLEAR);
    cairo_new_path(cr_);
    cairo_rectangle(cr_, box.x, box.y, box.w, box.h);
    cairo_fill(cr_);
    cairo_restore(cr_);
}

void SpritePainter::EraseCircle(glm::vec2 c, float radius) {
    if (!cr_ || radius <= 0.0f) return;
    cairo_save(cr_);
    cairo_set_operator(cr_, CAIRO_OPERATOR_CLEAR);
    cairo_new_path(cr_);
    cairo_arc(cr_, c.x, c.y, radius, 0, 2 * kPi);
    cairo_fill(cr_);
    cairo_restore(cr_);
}

// ---------------------------------------------------------------------------------------------- labels

void SpritePainter::Label(std::string_view text, glm::vec2 centre, float pixelSize, Color color, bool bold,
                          float outlineWidth, Color outlineColor) {
    if (!cr_ || text.empty() || pixelSize <= 0.0f) return;
    // Cairo needs a terminated string, which a string_view does not promise.
    const std::string s(text);
    cairo_save(cr_);
    cairo_select_font_face(cr_, "DejaVu Sans", CAIRO_FONT_SLANT_NORMAL,
                           bold ? CAIRO_FONT_WEIGHT_BOLD : CAIRO_FONT_WEIGHT_NORMAL);
    cairo_set_font_size(cr_, pixelSize);
    cairo_text_extents_t ext;
    cairo_text_extents(cr_, s.c_str(), &ext);
    // Centres the visible ink, not the advance or the baseline: with y_bearing -10, height 10 and
    // centre 50, the baseline lands at 55. Text with descenders therefore gets a higher baseline.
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
