// Rotate: spins its object at a steady rate.
#pragma once

#include "engine/core/component.h"

#include <glm/vec3.hpp>

namespace game {

class Rotate : public engine::Component {
public:
    float speed = 1.0f;
    // Degrees per second at speed 1 about x, y and the screen axis z; the flat world turns about z only.
    glm::vec3 eulerAngles{0.0f};

    void OnUpdate() override;
};

}  // namespace game
