/*
 * Turns an entity's movement into a ribbon of quads. OnLateUpdate passes the frame time to Step,
 * which advances clock_, drops expired points from the old end of the ring and appends the current
 * position at the new end. Draw walks the ring from oldest to newest and adds the live entity
 * position as one more point, so the ribbon reaches the entity between stored points.
 */
#include "engine/anim/trail_renderer.h"

#include "engine/core/entity.h"
#include "engine/core/runtime.h"
#include "engine/render/camera.h"

#include <glm/geometric.hpp>

#include <algorithm>

namespace engine {

void TrailRenderer::Clear() {
    first_ = 0;
    count_ = 0;
    hasLast_ = false;
}

// Wraps around the ring: with 4 slots and first_ at 3, index 2 is slot 1. The ring must be
// allocated, or the modulo divides by zero, so callers test count_ first.
const TrailRenderer::Point& TrailRenderer::At(int index) const {
    return ring_[static_cast<std::size_t>((first_ + index) % static_cast<int>(ring_.size()))];
}

glm::vec3 TrailRenderer::PointAt(int index) const {
    return index >= 0 && index < count_ ? At(index).position : glm::vec3(0.0f);
}

float TrailRenderer::PointAge(int index) const {
    return index >= 0 && index < count_ ? clock_ - At(index).born : 0.0f;
}

void TrailRenderer::Step(float seconds) {
    clock_ += std::max(0.0f, seconds);
    // Points sit in order of birth, so the loop can end at the first one still young enough.
    while (count_ > 0 && clock_ - At(0).born >= time) {
        first_ = (first_ + 1) % static_cast<int>(ring_.size());
        --count_;
    }
    if (!emitting) return;
    const glm::vec3 here = GetEntity().Position();
    // Standing still adds nothing, also once the last points have expired.
    if (hasLast_ && glm::distance(last_, here) < minVertexDistance) return;
    if (ring_.empty()) {
        ring_.resize(static_cast<std::size_t>(std::max(2, capacity)));
        // One vertex pair more than the ring holds, for the head that Draw adds.
        vertices_.reserve((ring_.size() + 1) * 2);
        indices_.reserve(ring_.size() * 6);
    }
    const int size = static_cast<int>(ring_.size());
    if (count_ == size) {  // full: the oldest point makes room
        first_ = (first_ + 1) % size;
        --count_;
    }
    ring_[static_cast<std::size_t>((first_ + count_) % size)] = Point{here, clock_};
    ++count_;
    last_ = here;
    hasLast_ = true;
}

void TrailRenderer::OnEnable() {
    Clear();
}

void TrailRenderer::OnLateUpdate() {
    Runtime& rt = GetRuntime();
    Step(unscaledTime ? rt.UnscaledDeltaTime() : rt.DeltaTime());
}

void TrailRenderer::Draw(Renderer& renderer, const Camera& camera) {
    // The ribbon runs from the oldest point to where the entity is now.
    const int n = count_ + 1;
    // One stored point plus the head is enough for a quad; a zero time would be a divisor in age.
    if (count_ < 1 || time <= 0.0f) return;
    const float ppu = camera.PixelsPerUnit();
    const glm::vec3 head = GetEntity().Position();
    auto pointPx = [&](int i) { return camera.WorldToScreen(i < count_ ? At(i).position : head); };
    auto age = [&](int i) {
        return i < count_ ? std::clamp((clock_ - At(i).born) / time, 0.0f, 1.0f) : 0.0f;
    };

    vertices_.clear();
    indices_.clear();
    for (int i = 0; i < n; ++i) {
        const glm::vec2 p = pointPx(i);
        // Inner points take their direction from both neighbours, so adjoining quads share one
        // edge; the two ends use their single neighbour.
        glm::vec2 along = pointPx(std::min(n - 1, i + 1)) - pointPx(std::max(0, i - 1));
        const float len = glm::length(along);
        // The head coincides with a point just added, and a zero length cannot be normalized.
        along = len > 1e-4f ? along / len : glm::vec2(1.0f, 0.0f);
        const glm::vec2 normal{-along.y, along.x};
        const float a = age(i);
        // With widths 0.2 to 0 and time 0.5, a point 0.2 s old has a = 0.4 and a full width of
        // 0.12 units.
        const float half = 0.5f * (startWidth + (endWidth - startWidth) * a) * ppu;
        const Color color = Color::Lerp(startColor, endColor, a);
        vertices_.push_back(Vertex{p + normal * half, color, {0.0f, 0.0f}});
        vertices_.push_back(Vertex{p - normal * half, color, {0.0f, 1.0f}});
        if (i > 0) {
            // Joins the previous vertex pair to this one: i = 2 gives triangles 2 3 4 and 3 5 4.
            const int b = 2 * (i - 1);
            const int quad[6] = {b, b + 1, b + 2, b + 1, b + 3, b + 2};
            for (int q : quad) indices_.push_back(q);
        }
    }
    if (!indices_.empty()) {
        renderer.DrawGeometry(vertices_.data(), static_cast<int>(vertices_.size()), indices_.data(),
                              static_cast<int>(indices_.size()), 0);
    }
}

}  // namespace engine
