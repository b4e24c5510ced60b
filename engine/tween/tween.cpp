/*
 * Implements the handle side of tweens and sequences. Each call first resolves the handle through
 * Data and does nothing if the record has ended. Setters write straight into the pooled record,
 * which the owning Tweens reads as it plays, while Kill and the placing of tweens in a sequence
 * are passed on to that owner.
 */
#include "engine/tween/tween.h"

#include "engine/tween/tweens.h"

#include <algorithm>

namespace engine {

// The pool reuses records, so a live pointer is not enough: the generation tells this tween from a
// later one in the same record.
detail::TweenData* Tween::Data() const {
    auto data = data_.lock();
    if (!data || data->generation != generation_ || !data->inUse || data->dead) return nullptr;
    return data.get();  // the owner's pool keeps it alive
}

bool Tween::IsPlaying() const {
    auto* d = Data();
    return d && !d->paused;
}

Tween& Tween::SetEase(Ease ease, float overshoot) {
    if (auto* d = Data()) {
        d->ease = ease;
        d->overshoot = overshoot;
        // Eased prefers a custom curve, so it must go or the named ease would have no effect.
        d->customEase = nullptr;
    }
    return *this;
}

Tween& Tween::SetEase(EaseFunction curve) {
    if (auto* d = Data()) d->customEase = std::move(curve);
    return *this;
}

Tween& Tween::SetDelay(float seconds) {
    // Refused once the tween has a parent, because the sequence's duration was computed from this
    // delay when it was added.
    if (auto* d = Data(); d && !d->started && !d->parent) d->delay = std::max(0.0f, seconds);
    return *this;
}

Tween& Tween::SetLoops(int loops, LoopType type) {
    if (auto* d = Data(); d && !d->started && !d->parent) {
        // Any negative count becomes -1 and 0 becomes 1, so -5 is endless and 0 plays once.
        d->loops = loops < 0 ? -1 : std::max(1, loops);
        d->loopType = type;
    }
    return *this;
}

Tween& Tween::SetUnscaled(bool unscaled) {
    if (auto* d = Data()) d->unscaled = unscaled;
    return *this;
}

Tween& Tween::SetTarget(const Object* target) {
    if (auto* d = Data()) {
        d->target = target;
        // Kept apart from the reference so that a destroyed target can be told from one that was
        // never set.
        d->hasTarget = target != nullptr;
    }
    return *this;
}

Tween& Tween::SetRelative(bool relative) {
    if (auto* d = Data(); d && !d->started) d->relative = relative;
    return *this;
}

Tween& Tween::OnComplete(std::function<void()> fn) {
    if (auto* d = Data()) d->onComplete = std::move(fn);
    return *this;
}

Tween& Tween::OnUpdate(std::function<void()> fn) {
    if (auto* d = Data()) d->onUpdate = std::move(fn);
    return *this;
}

Tween& Tween::OnStepComplete(std::function<void()> fn) {
    if (auto* d = Data()) d->onStepComplete = std::move(fn);
    return *this;
}

void Tween::Pause() {
    if (auto* d = Data()) d->paused = true;
}

void Tween::Play() {
    if (auto* d = Data()) d->paused = false;
}

void Tween::Kill(bool complete) {
    auto* d = Data();
    if (!d) return;
    Tweens* owner = d->owner;
    owner->KillData(*d, complete);
    // During Update the list is being walked, so the record stays until Update compacts at its
    // end.
    if (!owner->updating_) owner->Compact();
}

float Tween::Duration() const {
    auto* d = Data();
    return d ? d->duration : 0.0f;
}

float Tween::Elapsed() const {
    auto* d = Data();
    return d ? std::max(0.0f, static_cast<float>(d->position) - d->delay) : 0.0f;
}

int Tween::CompletedLoops() const {
    auto* d = Data();
    return d ? d->lastLoop : 0;
}

// ---------------------------------------------------------------------------------------------- sequence

Sequence& Sequence::Append(Tween tween) {
    if (auto* s = Data(); s && s->kind == detail::TweenKind::Sequence)
        s->owner->AddToSequence(*s, tween, s->duration);
    return *this;
}

Sequence& Sequence::Join(Tween tween) {
    if (auto* s = Data(); s && s->kind == detail::TweenKind::Sequence) {
        // AddToSequence moves lastInsertAt to each new item, so several joins in a row share one
        // start.
        s->owner->AddToSequence(*s, tween, s->lastInsertAt);
    }
    return *this;
}

Sequence& Sequence::Insert(float at, Tween tween) {
    if (auto* s = Data(); s && s->kind == detail::TweenKind::Sequence) {
        s->owner->AddToSequence(*s, tween, std::max(0.0f, at));
    }
    return *this;
}

Sequence& Sequence::AppendInterval(float seconds) {
    if (auto* s = Data(); s && s->kind == detail::TweenKind::Sequence && !s->started) {
        // With a duration of 2, an interval of 1 makes a following Join start at 2 and a following
        // Append at 3.
        s->lastInsertAt = s->duration;
        s->duration += std::max(0.0f, seconds);
    }
    return *this;
}

Sequence& Sequence::AppendCallback(std::function<void()> fn) {
    if (auto* s = Data()) InsertCallback(s->duration, std::move(fn));
    return *this;
}

Sequence& Sequence::InsertCallback(float at, std::function<void()> fn) {
    if (auto* s = Data(); s && s->kind == detail::TweenKind::Sequence && !s->started) {
        at = std::max(0.0f, at);
        s->items.push_back(detail::SequenceItem{at, nullptr, std::move(fn), false});
        s->lastInsertAt = at;
        // A callback placed past the end lengthens the timeline, otherwise playback would never
        // reach it.
        s->duration = std::max(s->duration, at);
    }
    return *this;
}

}  // namespace engine
