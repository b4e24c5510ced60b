/*
 * Turns queued pointer events into per-frame state for the primary pointer and into callbacks for
 * every finger. Inject only appends; OnFrameBegin clears the one-frame values, then passes each
 * event to Apply, which leads to Press, Release or the move handling. The finger slot filled at
 * the down records whether the router took the touch, and that decides who hears the rest of it.
 */
#include "engine/input/input.h"

#include "engine/core/log.h"

#include <utility>

namespace engine {

Input::Input(Runtime& /*runtime*/) {
    queued_.reserve(32);
    frameEvents_.reserve(32);
}

void Input::Inject(PointerEvent event) {
    queued_.push_back(event);
}

int Input::HeldCount() const {
    int n = 0;
    for (const Finger& f : fingers_) n += f.id >= 0 ? 1 : 0;
    return n;
}

// Ids must be zero or more: free slots carry -1, so Held(-1) would return one of them.
Input::Finger* Input::Held(int id) {
    for (Finger& f : fingers_) {
        if (f.id == id) return &f;
    }
    return nullptr;
}

void Input::OnFrameBegin() {
    // Swap rather than copy: both buffers keep their capacity, so a steady frame allocates nothing.
    frameEvents_.clear();
    // Events injected by a callback during the loop below land in queued_ and wait for the next
    // frame.
    std::swap(queued_, frameEvents_);

    down_ = false;
    up_ = false;
    delta_ = glm::vec2(0.0f);
    const Finger* primary = primary_ >= 0 ? Held(primary_) : nullptr;
    // Taken before the events are applied, so a UI touch that ends in this frame still reads as
    // over the UI until the next one.
    overUi_ = primary && primary->ui;

    for (const PointerEvent& e : frameEvents_) Apply(e);
}

void Input::OnFocusChanged(bool focused) {
    if (focused) return;
    for (const Finger& f : fingers_) {
        // Only queued here: the slots stay held until the next frame begins.
        if (f.id >= 0) Inject(PointerEvent{PointerPhase::Up, f.position, f.id});
    }
}

void Input::Apply(const PointerEvent& e) {
    rawPosition_ = e.screen;
    switch (e.phase) {
        case PointerPhase::Down: {
            // A second down without an up (a lost event): end the old touch first.
            if (Finger* old = Held(e.finger))
                Release(PointerEvent{PointerPhase::Up, old->position, e.finger}, *old);
            Press(e);
            return;
        }
        case PointerPhase::Move: {
            Finger* f = Held(e.finger);
            if (!f) {
                // Hover: a mouse moving with no button held.
                if (primary_ < 0) position_ = e.screen;
                return;
            }
            f->position = e.screen;
            if (f->ui) {
                if (router_) router_(e);
                return;
            }
            if (e.finger == primary_) {
                // Several moves in one frame add up: from x 10, moves to 14 and 20 give 4 + 6 =
                // 10.
                delta_ += e.screen - position_;
                position_ = e.screen;
            }
            if (worldListener_) worldListener_(e);
            return;
        }
        case PointerPhase::Up: {
            if (Finger* f = Held(e.finger)) Release(e, *f);
            return;
        }
    }
}

void Input::Press(const PointerEvent& e) {
    Finger* slot = nullptr;
    for (Finger& f : fingers_) {
        if (f.id < 0) {
            slot = &f;
            break;
        }
    }
    if (!slot) {
        Log::Warning("Input: more than {} fingers held; touch ignored", kMaxFingers);
        return;
    }
    const bool taken = router_ && router_(e);
    *slot = Finger{e.finger, taken, e.screen};
    // A finger already held is not promoted: if 0 lifts while 1 stays down, the next finger
    // pressed becomes primary.
    if (primary_ < 0) {
        primary_ = e.finger;
        if (taken) {
            overUi_ = true;
        } else {
            down_ = true;
            touching_ = true;
            position_ = e.screen;
        }
    }
    // After the frame state, so that world code hearing the down reads the same state as an update.
    if (!taken && worldListener_) worldListener_(e);
}

void Input::Release(const PointerEvent& e, Finger& f) {
    const bool ui = f.ui;
    // The slot is freed before the callbacks, so HeldCount no longer includes this finger when
    // they run; ui is copied first because this wipes it.
    f = Finger{};
    if (ui && router_) router_(e);
    if (e.finger == primary_) {
        primary_ = -1;
        if (!ui) {
            delta_ += e.screen - position_;
            position_ = e.screen;
            up_ = true;
            touching_ = false;
        }
    }
    if (!ui && worldListener_) worldListener_(e);
}

}  // namespace engine
