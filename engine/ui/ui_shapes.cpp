/*
 * Builds 2D shapes as point lists and turns them into triangles. RectOutline makes a convex
 * outline, Fill cuts it down to the filled share, and Triangulate appends the result to vertex and
 * index buffers, which Rotate can then turn. Coordinates have y down, while angles are
 * counter-clockwise as seen on screen, hence the negated y terms. RadialFill relies on the
 * outline's counter-clockwise order, so a new outline source must keep to it.
 */
#include "engine/ui/ui_shapes.h"

#include <glm/geometric.hpp>

#include <algorithm>
#include <cmath>

namespace engine::UiShapes {

namespace {

constexpr float kPi = 3.14159265358979323846f;

float Cross(glm::vec2 a, glm::vec2 b) {
    return a.x * b.y - a.y * b.x;
}

// Angle of a screen direction as seen on screen: 0 right, 90 up, counter-clockwise, in [0, 360).
float VisualAngle(glm::vec2 d) {
    // Negating y turns the y-down direction into a y-up angle; Direction does the reverse.
    float a = std::atan2(-d.y, d.x) * 180.0f / kPi;
    if (a < 0.0f) a += 360.0f;
    return a;
}

glm::vec2 Direction(float degrees) {
    const float r = degrees * kPi / 180.0f;
    return {std::cos(r), -std::sin(r)};
}

float Wrap360(float a) {
    a = std::fmod(a, 360.0f);
    // fmod keeps the sign of its input, so -90 comes out as -90 and needs the extra turn to become
    // 270.
    return a < 0.0f ? a + 360.0f : a;
}

// Keeps the points p with dot(p - at, keep) >= 0 (Sutherland-Hodgman against one edge).
void ClipHalfPlane(const std::vector<glm::vec2>& in, glm::vec2 at, glm::vec2 keep,
                   std::vector<glm::vec2>& out) {
    out.clear();
    const std::size_t n = in.size();
    for (std::size_t i = 0; i < n; ++i) {
        const glm::vec2 a = in[i];
        const glm::vec2 b = in[(i + 1) % n];
        const float da = glm::dot(a - at, keep);
        const float db = glm::dot(b - at, keep);
        if (da >= 0.0f) out.push_back(a);
        // The edge crosses the line, so a new point is added where the distance reaches zero. With
        // da 3 and db -1 that is 0.75 of the way to b. The signs differ, so the divisor cannot be
        // zero.
        if ((da >= 0.0f) != (db >= 0.0f)) out.push_back(a + (b - a) * (da / (da - db)));
    }
}

// Where a ray from `c` leaves the convex outline.
glm::vec2 RayExit(const std::vector<glm::vec2>& outline, glm::vec2 c, glm::vec2 d) {
    float best = -1.0f;
    const std::size_t n = outline.size();
    for (std::size_t i = 0; i < n; ++i) {
        const glm::vec2 a = outline[i];
        const glm::vec2 e = outline[(i + 1) % n] - a;
        const float denom = Cross(d, e);
        // Skips edges parallel to the ray, and zero-length ones where two outline points coincide.
        if (std::fabs(denom) < 1e-9f) continue;
        const float t = Cross(a - c, e) / denom;
        const float u = Cross(a - c, d) / denom;
        // The small tolerance on u keeps a ray through a shared corner from slipping between two
        // edges. The largest t is the exit; if there is no hit, the centre itself is returned.
        if (t >= 0.0f && u >= -1e-4f && u <= 1.0f + 1e-4f && t > best) best = t;
    }
    return best < 0.0f ? c : c + d * best;
}

void RadialFill(const std::vector<glm::vec2>& outline, glm::vec2 c, float originDeg, bool clockwise,
                float amount, std::vector<glm::vec2>& out) {
    const float sweep = amount * 360.0f;
    // Walk counter-clockwise over the same wedge: a clockwise fill of s degrees from the origin is the
    // counter-clockwise wedge that ends at the origin.
    const float start = Wrap360(clockwise ? originDeg - sweep : originDeg);
    out.clear();
    // The centre comes first because Triangulate fans out from the first point. That keeps wedges
    // over 180 degrees correct although they are not convex.
    out.push_back(c);
    out.push_back(RayExit(outline, c, Direction(start)));
    // The outline runs counter-clockwise, so its angles rise from the vertex nearest after `start`.
    const std::size_t n = outline.size();
    std::size_t first = 0;
    float firstRel = 1e9f;
    for (std::size_t i = 0; i < n; ++i) {
        // Angles are taken relative to `start`, so a wedge crossing 0 degrees needs no special
        // case. A clockwise quarter from the top has origin 90 and sweep 90: it starts at 0 and
        // ends at 90.
        const float rel = Wrap360(VisualAngle(outline[i] - c) - start);
        if (rel < firstRel) {
            firstRel = rel;
            first = i;
        }
    }
    for (std::size_t k = 0; k < n; ++k) {
        const glm::vec2 p = outline[(first + k) % n];
        const float rel = Wrap360(VisualAngle(p - c) - start);
        // A vertex right at the start would repeat the exit point already added.
        if (rel <= 1e-3f) continue;
        // Relative angles rise along the outline, so the first vertex at or past the end finishes
        // the walk.
        if (rel >= sweep - 1e-3f) break;
        out.push_back(p);
    }
    out.push_back(RayExit(outline, c, Direction(start + sweep)));
}

}  // namespace

void RectOutline(RectF box, float radius, std::vector<glm::vec2>& out) {
    out.clear();
    // At most half the shorter side, so that opposite corners cannot overlap.
    radius = std::clamp(radius, 0.0f, std::min(box.w, box.h) * 0.5f);
    const float x0 = box.x, y0 = box.y, x1 = box.x + box.w, y1 = box.y + box.h;
    if (radius <= 0.0f) {
        // Top-right, top-left, bottom-left, bottom-right: the same counter-clockwise order as the
        // rounded corners below.
        out.push_back({x1, y0});
        out.push_back({x0, y0});
        out.push_back({x0, y1});
        out.push_back({x1, y1});
        return;
    }
    const glm::vec2 centres[4] = {{x1 - radius, y0 + radius},
                                  {x0 + radius, y0 + radius},
                                  {x0 + radius, y1 - radius},
                                  {x1 - radius, y1 - radius}};
    // About one segment per 3 pixels of arc radius: smooth at any size without wasting triangles.
    const int segments = std::clamp(static_cast<int>(std::ceil(radius / 3.0f)), 3, 16);
    for (int corner = 0; corner < 4; ++corner) {
        // Both ends of each arc are included; the straight sides come from joining one arc's last
        // point to the next one's first.
        for (int s = 0; s <= segments; ++s) {
            const float a = 90.0f * static_cast<float>(corner) +
                            90.0f * static_cast<float>(s) / static_cast<float>(segments);
            out.push_back(centres[corner] + Direction(a) * radius);
        }
    }
}

void Fill(const std::vector<glm::vec2>& outline, RectF box, FillMethod method, FillOrigin origin,
          bool clockwise, float amount, std::vector<glm::vec2>& out) {
    // `out` is cleared before the outline is read, so the two must be different vectors.
    out.clear();
    if (method == FillMethod::None || amount >= 1.0f) {
        out = outline;
        return;
    }
    if (amount <= 0.0f || outline.size() < 3) return;
    switch (method) {
        case FillMethod::None:
            return;
        case FillMethod::Horizontal:
            if (origin == FillOrigin::Right) {
                // Keeps what lies right of the cut: a quarter of a box 200 wide starting at 0 cuts
                // at 150.
                ClipHalfPlane(outline, {box.x + box.w * (1.0f - amount), 0.0f}, {1.0f, 0.0f}, out);
            } else {
                ClipHalfPlane(outline, {box.x + box.w * amount, 0.0f}, {-1.0f, 0.0f}, out);
            }
            return;
        case FillMethod::Vertical:
            if (origin == FillOrigin::Top) {
                // With y down the top is the smaller y, so a fill from the top keeps the points
                // above the cut.
                ClipHalfPlane(outline, {0.0f, box.y + box.h * amount}, {0.0f, -1.0f}, out);
            } else {
                ClipHalfPlane(outline, {0.0f, box.y + box.h * (1.0f - amount)}, {0.0f, 1.0f}, out);
            }
            return;
        case FillMethod::Radial: {
            float originDeg = 270.0f;
            switch (origin) {
                case FillOrigin::Right:
                    originDeg = 0.0f;
                    break;
                case FillOrigin::Top:
                    originDeg = 90.0f;
                    break;
                case FillOrigin::Left:
                    originDeg = 180.0f;
                    break;
                case FillOrigin::Bottom:
                    originDeg = 270.0f;
                    break;
            }
            RadialFill(outline, {box.x + box.w * 0.5f, box.y + box.h * 0.5f}, originDeg, clockwise, amount,
                       out);
            return;
        }
    }
}

void Triangulate(const std::vector<glm::vec2>& polygon, RectF box, RectF uv, Color color,
                 std::vector<Vertex>& vertices, std::vector<int>& indices) {
    if (polygon.size() < 3) return;
    // Indices are offset by the vertices already present, so several shapes can share the same
    // buffers.
    const int base = static_cast<int>(vertices.size());
    for (const glm::vec2& p : polygon) {
        // Texture coordinates follow a point's place in the whole box, so a partial fill reveals
        // the image rather than squeezing it. A box without width or height uses 0 on that axis.
        const float u = box.w != 0.0f ? (p.x - box.x) / box.w : 0.0f;
        const float v = box.h != 0.0f ? (p.y - box.y) / box.h : 0.0f;
        vertices.push_back(Vertex{p, color, {uv.x + u * uv.w, uv.y + v * uv.h}});
    }
    const int n = static_cast<int>(polygon.size());
    // A fan from the first point: four points give (0, 1, 2) and (0, 2, 3). Every other point must
    // be visible from the first one.
    for (int i = 1; i + 1 < n; ++i) {
        indices.push_back(base);
        indices.push_back(base + i);
        indices.push_back(base + i + 1);
    }
}

void Rotate(std::vector<Vertex>& vertices, glm::vec2 pivot, float degrees) {
    if (degrees == 0.0f) return;
    const float r = degrees * kPi / 180.0f;
    const float c = std::cos(r), s = std::sin(r);
    for (Vertex& v : vertices) {
        const glm::vec2 d = v.position - pivot;
        // Positive degrees turn counter-clockwise on screen: at 90, the offset (1, 0) becomes (0,
        // -1), which points up.
        v.position = pivot + glm::vec2(d.x * c + d.y * s, -d.x * s + d.y * c);
    }
}

float Area(const std::vector<glm::vec2>& polygon) {
    float twice = 0.0f;
    const std::size_t n = polygon.size();
    // The shoelace sum gives twice the signed area; dropping the sign makes the result the same
    // for either winding. Fewer than three points give 0.
    for (std::size_t i = 0; i < n; ++i) twice += Cross(polygon[i], polygon[(i + 1) % n]);
    return std::fabs(twice) * 0.5f;
}

}  // namespace engine::UiShapes
