// UiShapes: the polygons behind rounded rectangles and partly filled images (horizontal, vertical and
// radial fills), in screen pixels, and their triangulation into renderer vertices.
#pragma once

#include "engine/core/color.h"
#include "engine/render/renderer.h"

#include <glm/vec2.hpp>

#include <vector>

namespace engine {

enum class FillMethod { None, Horizontal, Vertical, Radial };
// Where a fill starts: Left/Right for horizontal fills, Bottom/Top for vertical ones, and the start
// direction from the centre for radial ones.
enum class FillOrigin { Left, Right, Bottom, Top };

namespace UiShapes {

// The outline of `box`, its corners rounded by `radius` pixels (clamped to half the shorter side),
// counter-clockwise as seen on screen, starting at the top-right corner.
void RectOutline(RectF box, float radius, std::vector<glm::vec2>& out);

// The part of a convex outline shown by a fill of `amount` (0..1) over `box`. The result is a
// polygon to triangulate as a fan from its first point (for radial fills, the centre of `box`).
// Radial fills sweep clockwise on screen when `clockwise`; amounts of 1 or more give the outline.
void Fill(const std::vector<glm::vec2>& outline, RectF box, FillMethod method, FillOrigin origin,
          bool clockwise, float amount, std::vector<glm::vec2>& out);

// Appends the fan of `polygon` (from its first point). Texture coordinates map `box` onto `uv`
// (normalised texture coordinates: x, y, w, h).
void Triangulate(const std::vector<glm::vec2>& polygon, RectF box, RectF uv, Color color,
                 std::vector<Vertex>& vertices, std::vector<int>& indices);

// Turns points about `pivot` by `degrees`, counter-clockwise as seen on screen.
void Rotate(std::vector<Vertex>& vertices, glm::vec2 pivot, float degrees);

// Area of a polygon (absolute), for checks.
float Area(const std::vector<glm::vec2>& polygon);

}  // namespace UiShapes

}  // namespace engine
