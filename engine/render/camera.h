// Camera: the orthographic view of the world; converts between world points and output pixels.
// It looks down the z axis from its entity's position, unrotated; the view fills the render
// system's viewport, orthographicSize world units above and below the centre.
#pragma once

#include "engine/core/color.h"
#include "engine/core/component.h"
#include "engine/render/renderer.h"

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

namespace engine {

class RenderSystem;

class Camera : public Component {
public:
    float orthographicSize = 5.0f;  // half the visible height in world units
    Color background;  // the viewport's colour under the world; clear: the render system's ground

    Camera();

    // The camera that draws the world in the current runtime: the last created one that is active
    // and enabled; null when there is none.
    static Camera* Main();

    // Output pixels inside the render system's viewport (origin top-left, y down).
    glm::vec2 WorldToScreen(glm::vec3 world) const;
    glm::vec3 ScreenToWorld(glm::vec2 screen) const;  // z = 0
    float PixelsPerUnit() const;
    RectF ViewportRect() const;
    // Half the visible width and height in world units.
    glm::vec2 HalfExtents() const;

protected:
    void AttachInstance() override;
    void DetachInstance() override;

private:
    RenderSystem* system_ = nullptr;  // the module outlives every component
};

}  // namespace engine
