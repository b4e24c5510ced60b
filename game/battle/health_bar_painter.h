// HealthBarPainter: a fighter's small panel drawn over it from plain fields: the health fill and
// number, the armour badge with its number, and the boss mark.
#pragma once

#include "engine/core/color.h"
#include "engine/render/world_drawable.h"
#include "game/battle/battle_painter.h"

#include <glm/vec2.hpp>
#include <string>

namespace game {

class HealthBarPainter : public engine::WorldDrawable {
public:
    // Canvas pixels of the numbers: compact, so that a row of enemies keeps their bars apart.
    static constexpr float kTextPx = 30.0f;

    float fill = 1.0f;  // 0..1
    bool shown = true;
    float value = 0.0f;   // health written beside the bar (compact number form); < 0 writes nothing
    float armour = 0.0f;  // the badge shows while above 0
    bool boss = false;
    bool playerSide = false;        // the player's bar is green, the enemies' red
    float width = 0.9f;             // world units
    glm::vec2 offset{0.0f, 1.15f};  // world units from the entity to the bar's centre

    void Draw(engine::Renderer& renderer, const engine::Camera& camera) override;

private:
    float valueShown_ = -2.0f, armourShown_ = -2.0f;
    std::string valueText_, armourText_;
    SpriteSlot badge_, bossMark_;
};

}  // namespace game
