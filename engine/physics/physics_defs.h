// BodyDef, ColliderDef: the records a RigidBody2D and a Collider are made from, all settings at once.
// Nothing keeps a record after the component is made, so one record can make any number of objects.
#pragma once

#include "engine/physics/physics_types.h"

#include <glm/vec2.hpp>

namespace engine {

struct BodyDef {
    BodyType type = BodyType::Dynamic;
    glm::vec2 velocity{0.0f};      // world units per second
    float angularVelocity = 0.0f;  // degrees per second, counter-clockwise
    // Share of the world's gravity the body feels; a projectile in a world with gravity uses 0.
    float gravityScale = 1.0f;
    float linearDamping = 0.0f;
    float angularDamping = 0.05f;
    bool fixedRotation = false;
    bool bullet = false;  // continuous collision against other dynamic bodies too (fast small projectiles)
    bool simulated = true;
};

enum class ShapeType { Circle, Box };

// The collider follows its entity's layer unless the record gives it one of its own.
inline constexpr int kEntityLayer = -1;

struct ColliderDef {
    ShapeType shape = ShapeType::Circle;
    float radius = 0.5f;         // circles
    glm::vec2 size{1.0f, 1.0f};  // boxes: full width and height, turned with the entity
    glm::vec2 offset{0.0f};      // from the entity, in its frame (scaled with it)
    bool trigger = false;
    int layer = kEntityLayer;
    float density = 1.0f;
    float friction = 0.4f;
    float restitution = 0.0f;

    static ColliderDef Circle(float radius, glm::vec2 offset = {0.0f, 0.0f}) {
        ColliderDef def;
        def.radius = radius;
        def.offset = offset;
        return def;
    }
    static ColliderDef Box(glm::vec2 size, glm::vec2 offset = {0.0f, 0.0f}) {
        ColliderDef def;
        def.shape = ShapeType::Box;
        def.size = size;
        def.offset = offset;
        return def;
    }
    // Chained after Circle or Box: ColliderDef::Circle(4.0f).Trigger().OnLayer(9).
    ColliderDef& Trigger(bool on = true) {
        trigger = on;
        return *this;
    }
    ColliderDef& OnLayer(int l) {
        layer = l;
        return *this;
    }
    ColliderDef& Material(float d, float f, float r) {
        density = d;
        friction = f;
        restitution = r;
        return *this;
    }
};

}  // namespace engine
