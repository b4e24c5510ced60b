/*
 * Turns a pose and the seconds it has run into one figure stamp per frame, with a white flash and
 * status overlays stamped on top. Trigger and SetWalking change the pose through Begin, OnUpdate
 * moves the clock and ends a strike or flinch, and Draw picks the picture through FrameFor. Draw
 * leaves the pose and its clock alone and changes only the sprite caches, which are keyed by pose
 * and frame and dropped when the look changes.
 */
#include "game/battle/fighter_painter.h"

#include "engine/core/entity.h"
#include "engine/core/runtime.h"
#include "game/art/battle_art.h"

#include <algorithm>
#include <cmath>

namespace game {

// Cuts out the text between the prefix and the next slash: "fighter/valley.Melee/body" gives
// "valley.Melee". What follows that slash is not checked. Without the prefix or the slash the
// result is empty, which Draw takes as nothing to draw.
std::string FighterLook(const SkinData& skin) {
    constexpr std::string_view kPrefix = "fighter/";
    std::string_view body = skin.body;
    if (!body.starts_with(kPrefix)) return {};
    body.remove_prefix(kPrefix.size());
    const auto slash = body.find('/');
    if (slash == std::string_view::npos) return {};
    return std::string(body.substr(0, slash));
}

// Idle and Walk loop, while Attack and Death stop on their last frame. With 4 walk frames, 0.66 s
// is 5.5 frames, which wraps to 1.5 and shows frame 1.
int FighterPainter::FrameFor(FighterPose pose, float poseTime) {
    const int frames = art::FighterFrames(pose);
    // A NaN, infinite or negative time counts as 0, because converting such a quotient to an int
    // could be undefined or give a negative index.
    const float t = std::isfinite(poseTime) ? std::max(0.0f, poseTime) : 0.0f;
    switch (pose) {
        case FighterPose::Idle:
            // The wrap comes before the cast, so a fighter that idles for very long cannot
            // overflow the int.
            return static_cast<int>(std::fmod(t / kIdleFrame, static_cast<float>(frames)));
        case FighterPose::Walk:
            return static_cast<int>(std::fmod(t / kWalkFrame, static_cast<float>(frames)));
        case FighterPose::Attack:
            return std::min(frames - 1, static_cast<int>(t / kAttackFrame));
        case FighterPose::Hit:
            return 0;
        case FighterPose::Death:
            return std::min(frames - 1, static_cast<int>(t / kDeathFrame));
    }
    return 0;
}

// The clock restarts even when the pose stays the same, so a second strike trigger during a strike
// plays it from frame 0 again.
void FighterPainter::Begin(FighterPose next) {
    pose = next;
    poseTime = 0.0f;
}

void FighterPainter::Trigger(std::string_view name) {
    // Tested before the Death guard below, since this trigger has to lift a fallen fighter out of
    // Death.
    if (name == "Exit") {
        Begin(walking ? FighterPose::Walk : FighterPose::Idle);
        return;
    }
    if (pose == FighterPose::Death) return;
    if (name == "Attack" || name == "Arrow" || name == "Throw" || name == "Fire") {
        Begin(FighterPose::Attack);
    } else if (name == "Hit") {
        // A flinch does not cut a strike short: the blow still lands on screen.
        if (pose != FighterPose::Attack) Begin(FighterPose::Hit);
    } else if (name == "Death") {
        Begin(FighterPose::Death);
    }
}

// During a strike, flinch or fall only the flag is stored, and OnUpdate or "Exit" uses it later.
// Repeating the same value does not restart the walk, because Begin runs only when the base pose
// differs.
void FighterPainter::SetWalking(bool isWalking) {
    walking = isWalking;
    const FighterPose base = walking ? FighterPose::Walk : FighterPose::Idle;
    if ((pose == FighterPose::Idle || pose == FighterPose::Walk) && pose != base) Begin(base);
}

void FighterPainter::OnUpdate() {
    if (!autoAdvance) return;
    const float dt = GetRuntime().DeltaTime();
    poseTime += dt;
    // The fade is linear: with kFlashSeconds at 0.06, a step of 0.015 s takes off 0.25.
    if (hitFlash > 0.0f) hitFlash = std::max(0.0f, hitFlash - dt / kFlashSeconds);
    const bool struck = pose == FighterPose::Attack && poseTime >= kAttackHold;
    const bool flinched = pose == FighterPose::Hit && poseTime >= kHitHold;
    if (struck || flinched) Begin(walking ? FighterPose::Walk : FighterPose::Idle);
}

void FighterPainter::Draw(engine::Renderer& r, const engine::Camera& camera) {
    if (!visible || look.empty() || opacity <= 0.0f) return;
    // The parse result is kept with the look, so an unusable look is parsed once and not on every
    // frame. Both sprite caches must be dropped here, or the old look's pictures would stay in
    // their slots.
    if (look != shownLook_) {
        shownLook_ = look;
        lookOk_ = art::ParseFighterLook(look).has_value();
        for (auto& s : frames_) s.Reset();
        for (auto& s : flashes_) s.Reset();
    }
    if (!lookOk_) return;
    // The pose is a public field, so it is clamped before it is used to work out an array slot.
    const int p = std::clamp(static_cast<int>(pose), 0, static_cast<int>(art::kFighterPoseNames.size()) - 1);
    const auto shownPose = static_cast<FighterPose>(p);
    const int frame = FrameFor(shownPose, poseTime);
    const auto slot = static_cast<std::size_t>(art::FighterFrameSlot(shownPose, frame));
    auto& library = GetRuntime().Get<engine::SpriteLibrary>();
    const engine::Sprite* figure =
        frames_[slot].Get(library, [&] { return art::sprites::Fighter(look, shownPose, frame); });

    const glm::vec3 at = GetEntity().Position() + glm::vec3(offset, 0.0f);
    const double clock = GetRuntime().GetTime().time;
    SpriteStamp s;
    s.screen = camera.WorldToScreen(at);
    s.scale = scale;
    s.flipX = facingLeft;
    engine::Color tint = engine::Color::White();
    // Poison sets the base tint, then fire and ice multiply it, so states combine: poisoned and
    // frozen gives red 0.72 * 0.7 = 0.504, green 0.88 and blue 0.55.
    if (poisoned) tint = engine::Color{0.72f, 1.0f, 0.55f, 1.0f};
    if (burning) {
        // The flicker of the flames on the body.
        const float f = 0.85f + 0.15f * static_cast<float>(std::sin(clock * 23.0));
        tint = engine::Color{tint.r, tint.g * 0.78f * f, tint.b * 0.6f * f, 1.0f};
    }
    if (frozen) tint = engine::Color{tint.r * 0.7f, tint.g * 0.88f, tint.b, 1.0f};
    // Opacity goes in last because the status tints above write an alpha of 1.
    tint.a = opacity;
    s.tint = tint;
    DrawStamp(r, camera, figure, s);

    // The flash reuses the figure's stamp and slot, so it has the same frame, place, size and
    // facing; only the picture and the tint differ.
    if (hitFlash > 0.0f) {
        const engine::Sprite* flash =
            flashes_[slot].Get(library, [&] { return art::sprites::Fighter(look, shownPose, frame, true); });
        s.tint = engine::Color{1.0f, 1.0f, 1.0f, std::min(1.0f, hitFlash) * opacity};
        DrawStamp(r, camera, flash, s);
    }
    s.tint = engine::Color{1.0f, 1.0f, 1.0f, opacity};
    s.flipX = false;
    // The overlays are sized to the figure: a plain fighter is about one unit tall.
    s.worldHeight = 0.0f;
    s.scale = scale * 0.8f;
    if (poisoned) {
        // Overlay frames follow the game clock, not poseTime, so a new pose does not restart them.
        // Four bubbles of 0.15 s loop every 0.6 s: at 0.5 s, 3.33 gives picture 3.
        const int k = static_cast<int>(std::fmod(clock / 0.15, static_cast<double>(bubbles_.size())));
        DrawStamp(r, camera,
                  bubbles_[static_cast<std::size_t>(k)].Get(
                      library, [k] { return art::sprites::Effect("poison", k); }),
                  s);
    }
    if (burning) {
        const int k = static_cast<int>(std::fmod(clock / 0.09, static_cast<double>(flames_.size())));
        DrawStamp(r, camera,
                  flames_[static_cast<std::size_t>(k)].Get(library,
                                                           [k] { return art::sprites::Effect("flames", k); }),
                  s);
    }
    if (frozen) {
        s.scale = scale * 0.75f;
        DrawStamp(r, camera, ice_.Get(library, [] { return std::string("fx/ice"); }), s);
    }
}

}  // namespace game
