// BoardPainter: draws a board piece (cell, lock, gear, motor) from its state each frame: plates,
// toothed wheels tinted by type, the written level and type glyph, stars, the charge meter and arms.
#pragma once

#include "engine/render/sprite.h"
#include "engine/render/world_drawable.h"

namespace game {

class Gear;
class GearTrigger;
class GearHolder;
struct BuiltBoard;

class BoardPainter : public engine::WorldDrawable {
public:
    enum class Kind { Cell, Lock, Gear, Motor, SellZone };

    explicit BoardPainter(Kind kind) : kind_(kind) {}
    void Draw(engine::Renderer& renderer, const engine::Camera& camera) override;

    // The short mark each weapon and perk shows in its gear's hub.
    static std::string Glyph(const Gear& gear);

private:
    void DrawCell(engine::Renderer& r, const engine::Camera& camera);
    void DrawLock(engine::Renderer& r, const engine::Camera& camera);
    void DrawGear(engine::Renderer& r, const engine::Camera& camera);
    void DrawMotor(engine::Renderer& r, const engine::Camera& camera);
    void DrawSellZone(engine::Renderer& r, const engine::Camera& camera);
    void DrawWheel(engine::Renderer& r, glm::vec2 at, float diameter, float rotation, engine::Color tint);
    engine::SpriteRef Sprite(const char* name);

    Kind kind_;
    engine::SpriteRef wheel_;
    engine::SpriteRef lockIcon_;
};

// Gives the pool's objects and a built layout their painters.
void DressGear(Gear* gear);
void DressMotor(GearTrigger* motor);
void DressBoard(const BuiltBoard& board);

}  // namespace game
