// SpritePainter: paints one sprite's pixels with Cairo: anti-aliased shapes with gradients, outlines
// and drop shadows, free paths and labels; the game's recipes build its pictures from these. Coordinates
// are pixels of the canvas, origin top-left, y down; angles are degrees, clockwise on screen, 0 up.
#pragma once

#include "engine/core/color.h"
#include "engine/render/renderer.h"
#include "engine/render/shade.h"

#include <glm/vec2.hpp>

#include <cstdint>
#include <functional>
#include <span>
#include <string_view>

using cairo_t = struct _cairo;
using cairo_surface_t = struct _cairo_surface;

namespace engine {

enum class GradientKind { None, Vertical, Radial };

// How a shape is filled: a colour or a gradient, an outline, and a shadow painted underneath.
struct Fill {
    Color color = Color::White();
    GradientKind gradient = GradientKind::None;
    Color color2 = Color::White();  // the bottom of a vertical gradient, the edge of a radial one
    Color outline = Color::Clear();
    float outlineWidth = 0.0f;
    Color shadow = Color::Clear();
    glm::vec2 shadowOffset{0.0f};

    static Fill Solid(Color c) { return Fill{c}; }
    static Fill Vertical(Color top, Color bottom) { return Fill{top, GradientKind::Vertical, bottom}; }
    static Fill Radial(Color centre, Color edge) { return Fill{centre, GradientKind::Radial, edge}; }
    Fill& WithOutline(Color c, float width) {
        outline = c;
        outlineWidth = width;
        return *this;
    }
    Fill& WithShadow(Color c, glm::vec2 offset) {
        shadow = c;
        shadowOffset = offset;
        return *this;
    }
};

// Painter angles (0 up, clockwise on screen) in Cairo's radians (0 along +x, clockwise on screen).
double PainterToCairoRadians(float degrees);

class SpritePainter {
public:
    // A transparent canvas.
    SpritePainter(int width, int height);
    ~SpritePainter();
    SpritePainter(const SpritePainter&) = delete;
    SpritePainter& operator=(const SpritePainter&) = delete;

    bool Ok() const { return cr_ != nullptr; }
    int Width() const { return width_; }
    int Height() const { return height_; }
    glm::vec2 Centre() const { return {width_ * 0.5f, height_ * 0.5f}; }
    // Premultiplied ARGB rows, ready for Renderer::CreateTexture.
    const std::uint8_t* Pixels();
    int Stride() const;
    std::uint32_t PixelAt(int x, int y);  // 0xAARRGGBB, premultiplied
    // Cairo itself, for painters whose shapes the helpers here do not cover.
    cairo_t* Context() { return cr_; }
    void Clear();

    // --- Shapes
    void Circle(glm::vec2 centre, float radius, const Fill& fill);
    void Ellipse(RectF box, const Fill& fill);
    void Ring(glm::vec2 centre, float outer, float inner, const Fill& fill);
    // A stroked arc, e.g. a progress ring.
    void Arc(glm::vec2 centre, float radius, float width, float fromDegrees, float toDegrees, Color color);
    void RoundedRect(RectF box, float radius, const Fill& fill);
    void Polygon(std::span<const glm::vec2> points, const Fill& fill);
    void RegularPolygon(glm::vec2 centre, float radius, int sides, float rotationDegrees, const Fill& fill);
    void Star(glm::vec2 centre, float outer, float inner, int points, float rotationDegrees,
              const Fill& fill);
    void Line(glm::vec2 from, glm::vec2 to, float width, Color color);
    // A stroked polyline with round joints.
    void Stroke(std::span<const glm::vec2> points, float width, Color color);
    // Any path that `path` builds with Cairo, filled (even-odd when asked: holes), outlined and shadowed.
    void Path(const Fill& fill, const std::function<void(cairo_t*)>& path, bool evenOdd = false);
    // Makes the pixels inside the shape transparent again.
    void EraseRect(RectF box);
    void EraseCircle(glm::vec2 centre, float radius);

    // --- Text
    // A line of text centred on `centre`, with an optional outline for legibility on any ground.
    void Label(std::string_view text, glm::vec2 centre, float pixelSize, Color color, bool bold = true,
               float outlineWidth = 0.0f, Color outlineColor = Color::Black());

private:
    template <class PathFn>
    void Paint(const Fill& fill, PathFn path, bool evenOdd = false);

    int width_ = 0, height_ = 0;
    cairo_surface_t* surface_ = nullptr;
    cairo_t* cr_ = nullptr;
};

}  // namespace engine
