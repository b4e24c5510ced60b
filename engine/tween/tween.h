// Tween and Sequence: weak handles to running value animations. A handle stays safe to use after its
// tween has completed or been killed: it then reads as inactive and every call on it does nothing.
#pragma once

#include "engine/core/ref.h"
#include "engine/tween/ease.h"
#include "engine/tween/tween_data.h"

#include <cstdint>
#include <functional>
#include <memory>

namespace engine {

class Tween {
public:
    Tween() = default;

    // Not yet completed nor killed.
    bool IsActive() const { return Data() != nullptr; }
    explicit operator bool() const { return IsActive(); }
    bool IsPlaying() const;

    // Settings take effect when given before the tween starts (before its first frame, or before
    // it is added to a sequence). Tweens ease with OutQuad unless told otherwise; shakes, punches,
    // sequences and delayed calls run linearly.
    Tween& SetEase(Ease ease, float overshoot = kDefaultBackOvershoot);
    Tween& SetEase(EaseFunction curve);
    Tween& SetDelay(float seconds);
    // `loops` plays in all (1 once, -1 endless). Yoyo plays every second loop backwards;
    // incremental starts every loop where the previous one ended.
    Tween& SetLoops(int loops, LoopType type = LoopType::Restart);
    // Advances on real time, so the tween runs while the game is paused at time scale 0.
    Tween& SetUnscaled(bool unscaled = true);
    // Ties the tween to an object (an entity or a component): KillTweensOf(target) reaches it, and
    // once the target is destroyed the tween dies quietly without touching anything.
    Tween& SetTarget(const Object* target);
    // The end value is an offset from the value the tween starts from.
    Tween& SetRelative(bool relative = true);

    Tween& OnComplete(std::function<void()> fn);
    Tween& OnUpdate(std::function<void()> fn);        // after every change of the value
    Tween& OnStepComplete(std::function<void()> fn);  // at the end of every loop

    void Pause();
    void Play();
    // Ends the tween. With `complete` it first jumps to its end (an endless loop ends its current
    // loop) and fires OnComplete.
    void Kill(bool complete = false);
    void Complete() { Kill(true); }

    float Duration() const;  // one loop, without the delay
    float Elapsed() const;   // seconds played since the delay ended, loops included
    int CompletedLoops() const;

protected:
    friend class Tweens;
    friend class Sequence;
    Tween(const std::shared_ptr<detail::TweenData>& data) : data_(data), generation_(data->generation) {}
    detail::TweenData* Data() const;

private:
    std::weak_ptr<detail::TweenData> data_;
    std::uint32_t generation_ = 0;
};

// A timeline of tweens and callbacks played as one tween. Tweens added to a sequence are owned by it:
// they no longer run on their own, and the sequence's loops, delay and time mode govern them.
class Sequence : public Tween {
public:
    Sequence() = default;

    Sequence& Append(Tween tween);            // after everything placed so far
    Sequence& Join(Tween tween);              // at the start of the last tween placed
    Sequence& Insert(float at, Tween tween);  // at a time from the sequence's start
    Sequence& AppendInterval(float seconds);
    Sequence& AppendCallback(std::function<void()> fn);
    Sequence& InsertCallback(float at, std::function<void()> fn);

private:
    friend class Tweens;
    using Tween::Tween;
};

}  // namespace engine
