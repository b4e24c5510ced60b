// BoardPainter: draws a board piece (cell, lock, gear, motor, sell zone) each frame from its state,
// as the stacked board sprites: a gear's turning body, tier ring, hub glyph, meter, level and stars.
#pragma once

#include "engine/render/sprite.h"
#include "engine/render/world_drawable.h"
#include "game/board/board_geometry.h"

#include <climits>
#include <string>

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

    // The cell pitch the piece is drawn for, world units: the board's sprites are scaled to it.
    float cellSize = board_geometry::kCellSize;

private:
    // One layer's sprite, looked up again only when what it shows changes: no names are built per frame.
    struct Layer {
        int key = INT_MIN;
        engine::SpriteRef sprite;
    };
    template <typename NameFn>
    const engine::Sprite* Pick(Layer& layer, int key, NameFn&& name);

    void DrawCell(engine::Renderer& r, const engine::Camera& camera);
    void DrawLock(engine::Renderer& r, const engine::Camera& camera);
    void DrawGear(engine::Renderer& r, const engine::Camera& camera);
    void DrawMotor(engine::Renderer& r, const engine::Camera& camera);
    void DrawSellZone(engine::Renderer& r, const engine::Camera& camera);

    Kind kind_;
    Layer body_, ring_, hub_, track_, meter_, level_, stars_, screws_, rv_, ready_, base_, arm_, plate_;
    std::string priceText_;
    int priceShown_ = INT_MIN;
};

// Gives the pool's objects and a built layout their painters.
void DressGear(Gear* gear);
void DressMotor(GearTrigger* motor);
void DressBoard(const BuiltBoard& board);

}  // namespace game
