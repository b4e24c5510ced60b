// TrailRenderer: a ribbon behind a moving entity through its recent positions, each kept for `time`
// seconds, narrowing and fading from the entity to the tail. Points live in a fixed ring buffer.
#pragma once

#include "engine/core/color.h"
#include "engine/render/renderer.h"
#include "engine/render/world_drawable.h"

#include <glm/vec3.hpp>

#include <vector>

namespace engine {

class TrailRenderer : public WorldDrawable {
public:
    float time = 0.5f;        // seconds a point stays
    float startWidth = 0.2f;  // world units at the entity
    float endWidth = 0.0f;    // at the oldest point
    Color startColor = Color::White();
    Color endColor = Color::White().WithAlpha(0.0f);
    float minVertexDistance = 0.05f;  // a point is added once the entity has moved this far
    bool emitting = true;             // false: no new points, the old ones still expire
    int capacity = 64;                // points kept at most; read at the first point
    bool unscaledTime = false;

    // Forgets every point (a pooled object reused elsewhere must not streak across the screen).
    void Clear();
    int PointCount() const { return count_; }
    // 0 is the oldest.
    glm::vec3 PointAt(int index) const;
    float PointAge(int index) const;

    // Ages the points and adds the entity's position; the frame calls it after everything moved.
    void Step(float seconds);

    void OnEnable() override;
    void OnLateUpdate() override;
    void Draw(Renderer& renderer, const Camera& camera) override;

private:
    struct Point {
        glm::vec3 position;
        float born;
    };
    const Point& At(int index) const;

    std::vector<Point> ring_;
    int first_ = 0;
    int count_ = 0;
    float clock_ = 0.0f;
    glm::vec3 last_{0.0f};  // the newest point, kept after it expires
    bool hasLast_ = false;

    std::vector<Vertex> vertices_;
    std::vector<int> indices_;
};

}  // namespace engine
