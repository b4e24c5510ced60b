/*
 * Advances the hut's two timers in OnUpdate and turns them into stamps in Draw. A standing hut is
 * its picture with the flash laid over it; a fallen one is rubble with a short run of dust frames,
 * and no flash.
 */
#include "game/battle/hut_painter.h"

#include "engine/core/entity.h"
#include "engine/core/runtime.h"
#include "game/art/battle_art.h"

#include <algorithm>

namespace game {

void HutPainter::OnUpdate() {
    if (!autoAdvance) return;
    const float dt = GetRuntime().DeltaTime();
    if (destroyed) destroyedTime += dt;
    // A full flash lasts kFlashSeconds: a 0.015 s frame takes off a quarter, and the floor stops
    // it at 0.
    if (hitFlash > 0.0f) hitFlash = std::max(0.0f, hitFlash - dt / kFlashSeconds);
}

void HutPainter::Draw(engine::Renderer& r, const engine::Camera& camera) {
    if (!visible || sprite.empty()) return;
    // The hut and flash slots take their names from sprite, so they must be reset when it changes;
    // rubble and dust names don't depend on it.
    if (sprite != shown_) {
        shown_ = sprite;
        hut_.Reset();
        flash_.Reset();
    }
    auto& library = GetRuntime().Get<engine::SpriteLibrary>();
    SpriteStamp s;
    s.screen = camera.WorldToScreen(GetEntity().Position());
    s.scale = scale;
    if (destroyed) {
        DrawStamp(r, camera, rubble_.Get(library, [] { return std::string("hut.rubble"); }), s);
        // Each dust frame lasts 0.12 s: 0.3 s gives frame 2, and from about 0.6 s the index passes
        // the five slots and only rubble is left.
        const int k = static_cast<int>(destroyedTime / 0.12f);
        if (destroyedTime >= 0.0f && k < static_cast<int>(dust_.size())) {
            DrawStamp(r, camera,
                      dust_[static_cast<std::size_t>(k)].Get(library,
                                                             [k] { return art::sprites::Effect("dust", k); }),
                      s);
        }
        return;
    }
    DrawStamp(r, camera, hut_.Get(library, [this] { return sprite; }), s);
    if (hitFlash > 0.0f) {
        s.tint = engine::Color{1.0f, 1.0f, 1.0f, std::min(1.0f, hitFlash)};
        DrawStamp(r, camera, flash_.Get(library, [this] { return art::sprites::HutFlash(sprite); }), s);
    }
}

}  // namespace game
