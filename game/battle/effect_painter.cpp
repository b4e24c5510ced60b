/*
 * Plays a frame-by-frame effect from a kind, a size and a clock. Play resets the clock, OnUpdate
 * advances it and ends the effect at its duration, and Draw picks the picture with Frame and fades
 * it near the end. With autoAdvance off the clock stands still unless it is set from outside.
 */
#include "game/battle/effect_painter.h"

#include "engine/core/entity.h"
#include "engine/core/runtime.h"
#include "game/art/battle_art.h"

#include <algorithm>
#include <cmath>

namespace game {

namespace {
constexpr float kLoopFrame = 0.09f;  // seconds a looping flicker shows each frame

int FrameCount(EffectKind kind) {
    return art::kEffectFrames[static_cast<std::size_t>(kind)];
}
}  // namespace

bool EffectPainter::Loops(EffectKind kind) {
    return kind == EffectKind::Fire || kind == EffectKind::Poison || kind == EffectKind::Flames;
}

void EffectPainter::Play(EffectKind effect, float worldSize, float seconds) {
    kind = effect;
    size = worldSize;
    duration = seconds;
    time = 0.0f;
    playing = true;
}

int EffectPainter::Frame() const {
    const int n = FrameCount(kind);
    // A time that is negative or not finite counts as the start, so the casts below get a usable
    // number.
    const float t = std::isfinite(time) ? std::max(0.0f, time) : 0.0f;
    // With 4 frames, 0.5 seconds is about 5.56 steps, which wraps to 1.56 and shows frame 1.
    if (Loops(kind)) return static_cast<int>(std::fmod(t / kLoopFrame, static_cast<float>(n)));
    if (duration <= 0.0f) return n - 1;
    // With 5 frames over 0.5 seconds, 0.25 gives 2.5 and so frame 2; at 0.5 the product is 5,
    // which the cap brings back to 4.
    return std::min(n - 1, static_cast<int>(t / duration * static_cast<float>(n)));
}

void EffectPainter::OnUpdate() {
    if (!playing || !autoAdvance) return;
    time += GetRuntime().DeltaTime();
    if (time >= duration) playing = false;
}

void EffectPainter::Draw(engine::Renderer& r, const engine::Camera& camera) {
    if (!playing) return;
    const auto k = static_cast<std::size_t>(kind);
    // Has to come before Frame, which looks up the frame count by kind.
    if (k >= art::kEffectNames.size()) return;
    // The slots are indexed by frame alone, so a new kind must empty them or the old kind's
    // pictures would stay.
    if (kind != shownKind_) {
        shownKind_ = kind;
        for (auto& f : frames_) f.Reset();
    }
    const int frame = Frame();
    auto& library = GetRuntime().Get<engine::SpriteLibrary>();
    const engine::Sprite* sprite = frames_[static_cast<std::size_t>(frame)].Get(
        library, [k, frame] { return art::sprites::Effect(art::kEffectNames[k], frame); });
    SpriteStamp s;
    s.screen = camera.WorldToScreen(GetEntity().Position());
    s.worldHeight = size;
    // A flash and a fire patch fade out over their last fifth instead of vanishing.
    const float left = duration > 0.0f ? (duration - time) / (duration * 0.2f) : 1.0f;
    // For a duration of 0.5 the fade begins at 0.4, and at 0.45 the alpha is half.
    s.tint.a = std::clamp(left, 0.0f, 1.0f);
    DrawStamp(r, camera, sprite, s);
}

}  // namespace game
