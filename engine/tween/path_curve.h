// PathCurve: a Catmull-Rom curve through points, sampled by arc length so that a move along it
// keeps an even speed whatever the spacing of its points.
#pragma once

#include <glm/vec3.hpp>

#include <span>
#include <vector>

namespace engine {

class PathCurve {
public:
    // The curve passes through every point; the ends are continued by mirroring their neighbours.
    // Buffers are kept between builds, so rebuilding a path of the same size does not allocate.
    void Build(std::span<const glm::vec3> points, int samplesPerSegment);
    void Clear();

    bool Empty() const { return samples_.empty(); }
    float Length() const { return cumulative_.empty() ? 0.0f : cumulative_.back(); }
    // `fraction` of the length from the first point, clamped to [0, 1].
    glm::vec3 PointAt(float fraction) const;

    // The uniform Catmull-Rom segment from p1 to p2 at t in [0, 1].
    static glm::vec3 CatmullRom(glm::vec3 p0, glm::vec3 p1, glm::vec3 p2, glm::vec3 p3, float t);

private:
    std::vector<glm::vec3> samples_;
    std::vector<float> cumulative_;  // arc length from the first sample to each sample
};

}  // namespace engine
