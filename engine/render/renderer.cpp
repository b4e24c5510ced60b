/*
 * Builds the backend-independent rounded rectangle as one triangle fan and hands it to the virtual
 * DrawGeometry, or to FillRect when no corner is left to round.
 */
#include "engine/render/renderer.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace engine {

void Renderer::FillRoundedRect(RectF dst, float radius, Color color) {
    if (dst.w <= 0.0f || dst.h <= 0.0f || color.a <= 0.0f) return;
    // Half the shorter side is the largest radius at which opposite corners do not overlap; a
    // 40x20 box asked for 30 gets 10, two half circles at the ends.
    const float r = std::clamp(radius, 0.0f, std::min(dst.w, dst.h) * 0.5f);
    if (r <= 0.0f) {
        FillRect(dst, color);
        return;
    }
    // A fan around the centre, a few segments per corner.
    constexpr float kPi = 3.14159265358979f;
    // About one segment per 3 pixels of radius: 12 gives 4, 3 is raised to 3 and 100 is held at
    // 16.
    const int segments = std::clamp(static_cast<int>(std::ceil(r / 3.0f)), 3, 16);
    const glm::vec2 centres[4] = {{dst.x + dst.w - r, dst.y + r},
                                  {dst.x + r, dst.y + r},
                                  {dst.x + r, dst.y + dst.h - r},
                                  {dst.x + dst.w - r, dst.y + dst.h - r}};
    std::vector<Vertex> vertices;
    std::vector<int> indices;
    vertices.push_back(Vertex{{dst.x + dst.w * 0.5f, dst.y + dst.h * 0.5f}, color, {0.5f, 0.5f}});
    for (int corner = 0; corner < 4; ++corner) {
        for (int s = 0; s <= segments; ++s) {
            const float a = (90.0f * static_cast<float>(corner) +
                             90.0f * static_cast<float>(s) / static_cast<float>(segments)) *
                            kPi / 180.0f;
            // The sine is negated because y points down; corner 0 is top right and the walk goes
            // on to top left, bottom left and bottom right.
            const glm::vec2 p = centres[corner] + glm::vec2(std::cos(a), -std::sin(a)) * r;
            vertices.push_back(Vertex{p, color, {(p.x - dst.x) / dst.w, (p.y - dst.y) / dst.h}});
        }
    }
    const int rim = static_cast<int>(vertices.size()) - 1;
    for (int i = 0; i < rim; ++i) {
        indices.push_back(0);
        indices.push_back(1 + i);
        // The modulo joins the last rim point to the first and closes the fan.
        indices.push_back(1 + (i + 1) % rim);
    }
    DrawGeometry(vertices.data(), static_cast<int>(vertices.size()), indices.data(),
                 static_cast<int>(indices.size()), 0);
}

}  // namespace engine
