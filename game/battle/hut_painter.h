// HutPainter: draws a spawner hut from plain fields: its map's picture, the hit flash, its size, and
// the rubble and dust once it has fallen.
#pragma once

#include "engine/render/world_drawable.h"
#include "game/battle/battle_painter.h"

#include <array>
#include <string>

namespace game {

class HutPainter : public engine::WorldDrawable {
public:
    std::string sprite;     // the map's HutSprite ("hut.wood"); empty draws nothing
    float hitFlash = 0.0f;  // 0..1
    float scale = 1.0f;
    bool destroyed = false;      // rubble instead of the hut
    float destroyedTime = 0.0f;  // seconds since it fell: the dust rolls out over the first of them
    bool visible = true;
    // destroyedTime runs on scaled time once it has fallen and the flash fades; off: the owner sets them.
    bool autoAdvance = true;
    static constexpr float kFlashSeconds = 0.06f;

    void Flash() { hitFlash = 1.0f; }
    void OnUpdate() override;
    void Draw(engine::Renderer& renderer, const engine::Camera& camera) override;

private:
    std::string shown_;
    SpriteSlot hut_, flash_, rubble_;
    std::array<SpriteSlot, 5> dust_;
};

}  // namespace game
