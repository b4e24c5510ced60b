// Camera: the orthographic view of the world; converts between world points and output pixels.
#pragma once

#include "engine/core/component.h"
#include "engine/core/color.h"
#include "engine/render/renderer.h"

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

namespace engine {

class Camera : public Component {
public:
    float orthographicSize = 5.0f;  // half the visible height in world units
    Color background = Color::Black();

    // The camera that draws the world: the last enabled one.
    static Camera* Main();

    // Output pixels inside the render system's viewport (origin top-left, y down).
    glm::vec2 WorldToScreen(glm::vec3 world) const;
    glm::vec3 ScreenToWorld(glm::vec2 screen) const;
    float PixelsPerUnit() const;

    void OnEnable() override;
    void OnDisable() override;
};

}  // namespace engine
