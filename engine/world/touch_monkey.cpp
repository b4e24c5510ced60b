/*
 * Plays random touches into a running game, frame by frame, and counts what it did. Each Step
 * picks a point, presses, drags or holds, releases and then pauses, with every frame ticked
 * through Frame. Points come either from aiming at a control or world object or from anywhere on
 * the output. All choices draw from one seeded stream, so adding, removing or reordering draws
 * changes what a given seed plays. Each screen load also draws from it, for a salt that changes
 * which entities are aimed at.
 */
#include "engine/world/touch_monkey.h"

#include "engine/core/entity.h"
#include "engine/input/input.h"
#include "engine/render/camera.h"
#include "engine/render/render_system.h"
#include "engine/ui/ui_pointer.h"
#include "engine/ui/ui_rect.h"
#include "engine/ui/ui_system.h"
#include "engine/world/world_pointer_handler.h"

#include <algorithm>
#include <vector>

namespace engine {

namespace {
constexpr float kWorldAimSlop = 0.3f;  // world units around an aimed object's position
}  // namespace

TouchMonkey::TouchMonkey(std::uint64_t seed) : TouchMonkey(seed, Settings{}) {}

// Its own stream: the touches must not move the game's draws, nor the game's draws the touches.
TouchMonkey::TouchMonkey(std::uint64_t seed, Settings settings)
    : settings_(settings), rng_(Random::DeriveSeed(seed, "touch-monkey")) {}

TouchMonkey::~TouchMonkey() {
    // watched_ may point to a runtime that is gone, so it is compared with the current one before
    // it is followed. The subscription captures this and must not outlive the monkey.
    if (watched_ && Runtime::Current() == watched_) watched_->OnScreenLoaded.Unsubscribe(screenLoads_);
}

void TouchMonkey::Watch(Runtime& runtime) {
    // Step calls this for every touch; returning here keeps one runtime from being subscribed to
    // twice.
    if (watched_ == &runtime) return;
    if (watched_ && Runtime::Current() == watched_) watched_->OnScreenLoaded.Unsubscribe(screenLoads_);
    watched_ = &runtime;
    screenLoads_ = runtime.OnScreenLoaded.Subscribe([this](int screen) {
        ++stats_.screensLoaded;
        ++stats_.loadsByScreen[screen];
        visitSalt_ = rng_.NextU32();
    });
}

int TouchMonkey::Run(Runtime& runtime, int touches) {
    Watch(runtime);
    int sent = 0;
    // Quitting is checked between touches, so a touch under way is finished and the result may be
    // less than asked for.
    while (sent < touches && !runtime.QuitRequested()) {
        Step(runtime);
        ++sent;
    }
    return sent;
}

void TouchMonkey::Frame(Runtime& runtime) {
    runtime.Tick();
    ++stats_.frames;
}

// ---------------------------------------------------------------------------------------------- points

bool TouchMonkey::PickAimed(Runtime& runtime, glm::vec2& out) {
    // Whatever takes touches now, covered or not: a covered one shows that covers work.
    std::vector<UiPointerHandler*> controls;
    if (runtime.Find<UiSystem>()) runtime.FindComponents(controls);
    std::erase_if(controls, [this](const UiPointerHandler* h) {
        return !h->IsActiveAndEnabled() || !h->Rect() || Shunned(h->GetEntity());
    });
    const RenderSystem* render = runtime.Find<RenderSystem>();
    const Camera* camera = render ? render->MainCamera() : nullptr;
    std::vector<WorldPointerHandler*> objects;
    // Objects are gathered only when there is a camera, which is why camera can be used unchecked
    // once one is picked.
    if (camera) runtime.FindComponents(objects);
    std::erase_if(objects, [this](const WorldPointerHandler* h) { return Shunned(h->GetEntity()); });

    const int count = static_cast<int>(controls.size() + objects.size());
    // Nothing to aim at: out stays unset and PickPoint falls back to a random point.
    if (count == 0) return false;
    // One index covers both lists, giving each entry the same chance. With 3 controls and 2
    // objects, a pick of 4 means objects[1].
    const auto pick = static_cast<std::size_t>(rng_.Range(0, count));
    if (pick < controls.size()) {
        const RectF r = controls[pick]->Rect()->ScreenRect();
        out = {rng_.Range(r.x, r.x + r.w), rng_.Range(r.y, r.y + r.h)};
        return true;
    }
    // A world object is aimed at where it is drawn, give or take a fingertip.
    const glm::vec3 at = objects[pick - controls.size()]->GetEntity().Position();
    // At 100 pixels per unit the aim strays by up to 30 pixels each way.
    const float slop = kWorldAimSlop * camera->PixelsPerUnit();
    out = camera->WorldToScreen(at) + glm::vec2(rng_.Range(-slop, slop), rng_.Range(-slop, slop));
    return true;
}

bool TouchMonkey::Shunned(const Entity& entity) const {
    // The low bit of a value derived from salt and name splits the names roughly in half. The
    // answer holds until the next screen load, and entities sharing a name share it. It limits
    // aiming only; a random point or a drag can still land on a shunned entity.
    return (Random::DeriveSeed(visitSalt_, entity.Name()) & 1u) != 0;
}

glm::vec2 TouchMonkey::PickPoint(Runtime& runtime) {
    glm::vec2 aimed;
    if (rng_.Value() < settings_.aimedShare && PickAimed(runtime, aimed)) return aimed;
    const RenderSystem* render = runtime.Find<RenderSystem>();
    // Without a render system a fixed size stands in, so points can still be picked.
    const glm::ivec2 output = render ? render->GetRenderer().OutputSize() : glm::ivec2(1080, 1920);
    return {rng_.Range(0.0f, static_cast<float>(output.x)), rng_.Range(0.0f, static_cast<float>(output.y))};
}

// ---------------------------------------------------------------------------------------------- touches

void TouchMonkey::Step(Runtime& runtime) {
    Watch(runtime);
    Input& input = runtime.Get<Input>();
    const glm::vec2 from = PickPoint(runtime);
    const bool drag = rng_.Value() < settings_.dragShare;
    const bool focusLoss = rng_.Value() < settings_.focusLossShare;
    ++stats_.touches;

    input.Inject({PointerPhase::Down, from, 0});
    Frame(runtime);
    glm::vec2 last = from;
    if (drag) {
        ++stats_.drags;
        // Picked after the press has had its frame, so the target reflects whatever the press
        // changed on screen.
        const glm::vec2 to = PickPoint(runtime);
        const int moves = rng_.Range(1, settings_.maxDragMoves + 1);
        const bool secondFinger = rng_.Value() < settings_.secondFingerShare;
        // The second finger goes down with move number secondDown, counted from 0, and up with the
        // next one.
        const int secondDown = rng_.Range(0, moves);
        const glm::vec2 secondAt = secondFinger ? PickPoint(runtime) : glm::vec2(0.0f);
        for (int i = 1; i <= moves; ++i) {
            const float t = static_cast<float>(i) / static_cast<float>(moves);
            // From x 100 to 500 in 4 moves, the finger passes 200, 300, 400 and 500. The last
            // position is kept for the release.
            last = from + (to - from) * t;
            input.Inject({PointerPhase::Move, last, 0});
            if (secondFinger && i - 1 == secondDown) input.Inject({PointerPhase::Down, secondAt, 1});
            if (secondFinger && i - 1 == secondDown + 1) input.Inject({PointerPhase::Up, secondAt, 1});
            Frame(runtime);
        }
        // If the second finger went down on the last move, the loop had no move left for its
        // release. With 4 moves and secondDown 3, the release is sent here, so pointer 1 is not
        // left down.
        if (secondFinger && secondDown + 1 >= moves) input.Inject({PointerPhase::Up, secondAt, 1});
    } else {
        ++stats_.taps;
        const int hold = rng_.Range(1, settings_.maxHoldFrames + 1);
        // Starts at 1 because the press already had a frame: a hold of 3 adds two more.
        for (int i = 1; i < hold; ++i) Frame(runtime);
    }
    if (focusLoss) {
        // The window loses focus with the finger down; its up arrives after focus is back.
        runtime.NotifyFocus(false);
        Frame(runtime);
        runtime.NotifyFocus(true);
    }
    input.Inject({PointerPhase::Up, last, 0});
    Frame(runtime);

    const float pauseKind = rng_.Value();
    // Drawn even when a fixed pause replaces it, so each kind of pause uses the same number of
    // draws.
    int pause = rng_.Range(0, settings_.maxPauseFrames + 1);
    if (pauseKind < settings_.idleShare) {
        pause = settings_.idleFrames;
    } else if (pauseKind < settings_.idleShare + settings_.longPauseShare) {
        pause = settings_.longPauseFrames;
    }
    for (int i = 0; i < pause && !runtime.QuitRequested(); ++i) Frame(runtime);
}

}  // namespace engine
