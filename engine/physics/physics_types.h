// Small value types of the 2D physics: layer masks, body types, ray hits and contact points.
#pragma once

#include <glm/vec2.hpp>

#include <cstdint>

namespace engine {

class Collider;

// One bit per entity layer (0..31).
using LayerMask = std::uint32_t;
inline constexpr int kLayerCount = 32;
inline constexpr LayerMask kAllLayers = 0xFFFFFFFFu;

constexpr LayerMask LayerBit(int layer) {
    return (layer >= 0 && layer < kLayerCount) ? (LayerMask{1} << layer) : LayerMask{0};
}

// Dynamic bodies are moved by forces and contacts; kinematic ones by their velocity or by code writing
// the entity; static ones stay where the entity puts them.
enum class BodyType { Dynamic, Kinematic, Static };

// Whether a query sees trigger colliders.
enum class QueryTriggers { Include, Ignore };

struct RaycastHit2D {
    Collider* collider = nullptr;
    glm::vec2 point{0.0f};
    glm::vec2 normal{0.0f};  // surface normal at the hit, facing the ray's origin
    float distance = 0.0f;   // along the ray, world units
    explicit operator bool() const { return collider != nullptr; }
};

// The contact of a collision callback, seen from the component receiving it.
struct ContactPoint2D {
    glm::vec2 point{0.0f};
    glm::vec2 normal{0.0f};  // points from the other collider towards the receiving one
};

}  // namespace engine
