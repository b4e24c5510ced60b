// EffectPainter: draws one hit or area effect from plain fields: its kind, its size and how long it
// has run; it counts its own time in scaled seconds while playing and hides itself when done.
#pragma once

#include "engine/render/world_drawable.h"
#include "game/battle/battle_painter.h"

#include <array>

namespace game {

// In the order of art::kEffectNames.
enum class EffectKind { Explosion = 0, Fire, Freeze, Blood, Spark, Dust, Flash, Poison, Flames };

class EffectPainter : public engine::WorldDrawable {
public:
    static constexpr int kMaxFrames = 6;

    EffectKind kind = EffectKind::Explosion;
    float size = 1.0f;      // world units tall
    float time = 0.0f;      // seconds since it began
    float duration = 0.5f;  // seconds; a looping kind (Fire, Poison, Flames) flickers until then
    bool playing = false;   // counts time and shows
    bool autoAdvance = true;

    void Play(EffectKind effect, float worldSize, float seconds);
    void Stop() { playing = false; }
    // The frame shown at `time`.
    int Frame() const;
    static bool Loops(EffectKind kind);

    void OnUpdate() override;
    void Draw(engine::Renderer& renderer, const engine::Camera& camera) override;

private:
    EffectKind shownKind_ = EffectKind::Explosion;
    std::array<SpriteSlot, kMaxFrames> frames_;
};

}  // namespace game
