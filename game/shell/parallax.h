// Parallax: a strip of background pieces that scrolls left and wraps the leftmost piece round to the
// right, with speed lines while it moves.
#pragma once

#include "engine/anim/particle_effect.h"
#include "engine/core/component.h"
#include "engine/core/entity.h"
#include "engine/core/ref.h"

#include <vector>

namespace game {

class Parallax : public engine::Component {
public:
    std::vector<engine::Ref<engine::Entity>> backgrounds;
    float scrollSpeed = 2.0f;      // world units per second
    float backgroundWidth = 0.0f;  // from the first piece's sprite at the first frame
    int leftmostIndex = 0;
    int rightmostIndex = 0;
    bool isMoving = false;
    engine::Ref<engine::ParticleEffect> SpeedLine;

    void OnStart() override;
    void OnUpdate() override;
    void SetMovement(bool move);
    void StopMovement();
};

}  // namespace game
