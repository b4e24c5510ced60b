// PipePainter draws the pipe from the board to the fighter through its waypoints, given once;
// TokenPainter draws one token gliding along it: a glowing capsule carrying its weapon's picture.
#pragma once

#include "engine/render/world_drawable.h"
#include "game/battle/battle_painter.h"

#include <glm/vec3.hpp>
#include <string>
#include <vector>

namespace game {

class PipePainter : public engine::WorldDrawable {
public:
    std::vector<glm::vec3> waypoints;  // from the entity, the first at the board end; set once
    float width = 0.34f;               // world units
    bool visible = true;

    void Draw(engine::Renderer& renderer, const engine::Camera& camera) override;

private:
    SpriteSlot segment_, joint_, mouth_;
};

class TokenPainter : public engine::WorldDrawable {
public:
    std::string sprite;  // the token's picture: a weapon's bullet sprite or a perk gear's picture
    float size = 0.36f;  // world units across the capsule
    bool visible = true;

    void Draw(engine::Renderer& renderer, const engine::Camera& camera) override;

private:
    std::string shown_;
    SpriteSlot capsule_, picture_;
};

}  // namespace game
