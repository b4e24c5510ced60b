/*
 * Turns waypoints into a chain of short chords and finds the point at a given share of their total
 * length. Build fills two parallel buffers, the samples and their running lengths, and PointAt
 * searches the lengths for the chord it needs. Until Build has run, PointAt returns the origin.
 */
#include "engine/tween/path_curve.h"

#include <glm/geometric.hpp>

#include <algorithm>

namespace engine {

// At t = 0 the terms reduce to p1 and at t = 1 to p2, so neighbouring segments meet exactly; p0
// and p3 only shape the tangents.
glm::vec3 PathCurve::CatmullRom(glm::vec3 p0, glm::vec3 p1, glm::vec3 p2, glm::vec3 p3, float t) {
    const float t2 = t * t;
    const float t3 = t2 * t;
    return 0.5f * ((2.0f * p1) + (-p0 + p2) * t + (2.0f * p0 - 5.0f * p1 + 4.0f * p2 - p3) * t2 +
                   (-p0 + 3.0f * p1 - 3.0f * p2 + p3) * t3);
}

void PathCurve::Clear() {
    samples_.clear();
    cumulative_.clear();
}

void PathCurve::Build(std::span<const glm::vec3> points, int samplesPerSegment) {
    Clear();
    if (points.empty()) return;
    samplesPerSegment = std::max(1, samplesPerSegment);
    const std::size_t n = points.size();
    // Only the first point is added here; each segment then adds its samples from s = 1, so shared
    // points are not doubled. Four points at 10 samples give 31.
    samples_.push_back(points[0]);
    for (std::size_t i = 0; i + 1 < n; ++i) {
        const glm::vec3 p1 = points[i];
        const glm::vec3 p2 = points[i + 1];
        const glm::vec3 p0 = i > 0 ? points[i - 1] : 2.0f * p1 - p2;
        const glm::vec3 p3 = i + 2 < n ? points[i + 2] : 2.0f * p2 - p1;
        for (int s = 1; s <= samplesPerSegment; ++s) {
            samples_.push_back(CatmullRom(p0, p1, p2, p3, static_cast<float>(s) / samplesPerSegment));
        }
    }
    cumulative_.push_back(0.0f);
    for (std::size_t i = 1; i < samples_.size(); ++i) {
        cumulative_.push_back(cumulative_.back() + glm::distance(samples_[i - 1], samples_[i]));
    }
}

glm::vec3 PathCurve::PointAt(float fraction) const {
    if (samples_.empty()) return glm::vec3(0.0f);
    const float length = Length();
    if (samples_.size() == 1 || length <= 0.0f) return samples_.front();
    const float distance = std::clamp(fraction, 0.0f, 1.0f) * length;
    // First sample at or beyond the distance; the point lies on the chord before it.
    auto it = std::lower_bound(cumulative_.begin(), cumulative_.end(), distance);
    // With lengths 0, 1, 3 and fraction 0.5 the distance is 1.5, so hi is 2 and t is 0.25.
    std::size_t hi = static_cast<std::size_t>(it - cumulative_.begin());
    if (hi == 0) return samples_.front();
    if (hi >= samples_.size()) return samples_.back();
    const float span = cumulative_[hi] - cumulative_[hi - 1];
    const float t = span > 0.0f ? (distance - cumulative_[hi - 1]) / span : 0.0f;
    return samples_[hi - 1] + (samples_[hi] - samples_[hi - 1]) * t;
}

}  // namespace engine
