/*
 * Runs coroutines and delayed calls against the frame clock. Start resumes a routine up to its
 * first wait, which the awaiter records in the coroutine's promise; Step later resumes the
 * routines whose wait is over and then runs the calls that are due. A routine awaiting another
 * holds it as its child, so one slot stands for a whole chain. Stopping and cancelling mark
 * entries, and Compact erases them only when no Start or Step is on the stack, which keeps indices
 * valid while user code runs.
 */
#include "engine/core/routine_scheduler.h"

#include "engine/core/component.h"
#include "engine/core/log.h"
#include "engine/core/time.h"

#include <algorithm>

namespace engine {

// The exception is swallowed here and the coroutine goes on to its final suspend point, so the
// scheduler sees it as done. A parent awaiting it continues as if it had ended normally.
void Routine::promise_type::unhandled_exception() noexcept {
    Log::Error("Routine stopped by an exception");
}

// Takes the child's handle out of the awaited Routine, whose destructor would otherwise destroy
// it; from here DestroyChain must free it. The child needs the scheduler before it runs because
// its waits read the clock through it. An empty Routine never gets here, since await_ready returns
// true for it.
std::coroutine_handle<> Routine::await_suspend(Handle parent) noexcept {
    Handle child = Release();
    child.promise().scheduler = parent.promise().scheduler;
    parent.promise().child = child;
    parent.promise().wait = WaitState{};
    return child;  // the child runs at once up to its first wait
}

namespace detail {
double ScaledNow(RoutineScheduler* s) {
    return s ? s->ScaledNow() : 0.0;
}
double RealNow(RoutineScheduler* s) {
    return s ? s->RealNow() : 0.0;
}
std::uint64_t FrameNow(RoutineScheduler* s) {
    return s ? s->FrameNow() : 0;
}
}  // namespace detail

RoutineScheduler::~RoutineScheduler() {
    for (auto& slot : slots_) {
        if (slot.handle) DestroyChain(slot.handle);
    }
}

double RoutineScheduler::ScaledNow() const {
    return time_.time;
}
double RoutineScheduler::RealNow() const {
    return time_.unscaledTime;
}
std::uint64_t RoutineScheduler::FrameNow() const {
    return time_.frameCount;
}

// Destroys the innermost child first, because a child's frame may refer to locals of the parent
// that awaits it. The promise holds a bare handle, so destroying the parent alone would leak the
// child.
void RoutineScheduler::DestroyChain(Routine::Handle h) {
    if (!h) return;
    DestroyChain(h.promise().child);
    h.destroy();
}

RoutineId RoutineScheduler::Start(Component* owner, Routine routine) {
    Routine::Handle h = routine.Release();
    if (!h) return 0;
    h.promise().scheduler = this;
    if (owner) owner->mayHaveScheduled_ = true;
    const RoutineId id = ++lastId_;
    // The slot is added before the first resume so that the routine can already be found, and
    // stopped, by code it runs itself.
    slots_.push_back(Slot{id, owner, h, false, true});
    ++stepping_;
    h.resume();
    // A child may have run to its end during the resume, leaving the parent suspended on it;
    // Advance then carries the parent on within this same call.
    bool done = h.promise().child ? Advance(h) : h.done();
    --stepping_;
    // Looked up again by id, since routines started during the resume may have moved the slots.
    auto it = std::find_if(slots_.begin(), slots_.end(), [&](const Slot& s) { return s.id == id; });
    if (it != slots_.end()) it->resuming = false;
    if (it != slots_.end() && (done || it->stopped)) {
        DestroyChain(it->handle);
        it->handle = {};
        it->stopped = true;
        Compact();
        // 0 means there is nothing left to stop. A routine that stopped itself before finishing
        // still returns its id, though IsRunning is already false for it.
        return done ? 0 : id;
    }
    return id;
}

bool RoutineScheduler::Ready(const WaitState& w) const {
    // Holds even a zero wait back by one frame: suspended in frame 10, it is ready in frame 11 at
    // the earliest. Wait(0.5) begun at time 2.0 gets until = 2.5, so it stays asleep at 2.4 and
    // resumes at 2.6.
    if (time_.frameCount <= w.frame) return false;
    switch (w.kind) {
        case WaitKind::None:
        case WaitKind::NextFrame:
            return true;
        case WaitKind::Scaled:
            return time_.time >= w.until;
        case WaitKind::Realtime:
            return time_.unscaledTime >= w.until;
        case WaitKind::Until:
            return w.check(w.ctx);
    }
    return true;
}

// Returns true once h has run to its end, false while it or a descendant waits. It recurses to the
// innermost child, as only that one's wait counts; when a child ends, its parent resumes in the
// same frame.
bool RoutineScheduler::Advance(Routine::Handle h) {
    for (;;) {
        auto& p = h.promise();
        if (p.child) {
            if (!p.child.done() && !Advance(p.child)) return false;
            DestroyChain(p.child);
            // Cleared before the resume, because the parent may await another child at once and
            // store it in this field.
            p.child = {};
            h.resume();
            if (h.done()) return true;
            if (p.child) continue;  // it awaited another child, which already ran to its first wait
            return false;
        }
        if (h.done()) return true;
        if (!Ready(p.wait)) return false;
        p.wait = WaitState{};
        h.resume();
        if (h.done()) return true;
        if (!p.child) return false;
    }
}

void RoutineScheduler::Step() {
    ++stepping_;
    // Routines started during this pass already ran to their first wait and are not due before the
    // next frame, so a plain index walk is enough.
    for (std::size_t i = 0; i < slots_.size(); ++i) {
        if (slots_[i].stopped || !slots_[i].handle) continue;
        Routine::Handle h = slots_[i].handle;
        // Tells Stop and StopAll to leave the frame alone: destroying a coroutine that is not
        // suspended is undefined behaviour.
        slots_[i].resuming = true;
        const bool done = Advance(h);
        Slot& slot = slots_[i];  // the vector may have grown
        slot.resuming = false;
        if (done || slot.stopped) {
            DestroyChain(slot.handle);
            slot.handle = {};
            slot.stopped = true;
        }
    }
    // Calls run in the order they were added, not by due time. Those added during this pass carry
    // the current frame number and so wait for a later one.
    for (std::size_t i = 0; i < calls_.size(); ++i) {
        if (calls_[i].cancelled) continue;
        if (time_.frameCount <= calls_[i].frame || time_.time < calls_[i].due) continue;
        // Marked before it runs, so inside fn the call no longer counts as pending and the same
        // name can be scheduled again.
        calls_[i].cancelled = true;
        DeferredFn fn = std::move(calls_[i].fn);  // the list may grow while it runs
        fn();
    }
    --stepping_;
    Compact();
}

void RoutineScheduler::Stop(RoutineId id) {
    for (auto& slot : slots_) {
        if (slot.id != id || slot.stopped) continue;
        slot.stopped = true;
        // A routine that stops itself is destroyed once it has suspended again.
        if (!slot.resuming && slot.handle) {
            DestroyChain(slot.handle);
            slot.handle = {};
        }
    }
    Compact();
}

// Matches by pointer only, so a null owner stops the routines that were started without one. A
// routine in the middle of a resume runs on to its next suspension, and the Start or Step that
// resumed it then destroys it.
void RoutineScheduler::StopAll(const Component* owner) {
    for (auto& slot : slots_) {
        if (slot.owner != owner || slot.stopped) continue;
        slot.stopped = true;
        if (!slot.resuming && slot.handle) {
            DestroyChain(slot.handle);
            slot.handle = {};
        }
    }
    Compact();
}

bool RoutineScheduler::IsRunning(RoutineId id) const {
    return std::any_of(slots_.begin(), slots_.end(), [&](const Slot& s) { return s.id == id && !s.stopped; });
}

std::size_t RoutineScheduler::Count(const Component* owner) const {
    return static_cast<std::size_t>(std::count_if(
        slots_.begin(), slots_.end(), [&](const Slot& s) { return s.owner == owner && !s.stopped; }));
}

std::size_t RoutineScheduler::Count() const {
    return static_cast<std::size_t>(
        std::count_if(slots_.begin(), slots_.end(), [](const Slot& s) { return !s.stopped; }));
}

RoutineScheduler::NameId RoutineScheduler::Intern(std::string_view name) {
    auto it = names_.find(name);
    if (it != names_.end()) return it->second;
    // Ids count up from 1, so the third distinct name gets 3. They stay unique only as long as
    // names are never removed from the map.
    const auto id = static_cast<NameId>(names_.size() + 1);
    names_.emplace(std::string(name), id);
    return id;
}

// Lookup without interning: a query for an unknown name does not grow the map, and a name never
// interned cannot have a pending call.
RoutineScheduler::NameId RoutineScheduler::FindName(std::string_view name) const {
    auto it = names_.find(name);
    return it == names_.end() ? kNoName : it->second;
}

// Due in game time: 0.5 seconds from time 3.0 gives 3.5. An equal owner and name does not replace
// an earlier call; both stay pending, and CancelCall cancels both.
void RoutineScheduler::CallLater(Component* owner, std::string_view name, float seconds, DeferredFn fn) {
    if (owner) owner->mayHaveScheduled_ = true;
    calls_.push_back(Call{owner, Intern(name), time_.time + static_cast<double>(seconds), time_.frameCount,
                          std::move(fn), false});
}

void RoutineScheduler::CancelCall(const Component* owner, std::string_view name) {
    const NameId id = FindName(name);
    if (id == kNoName) return;
    for (auto& c : calls_) {
        if (c.owner == owner && c.name == id) c.cancelled = true;
    }
    Compact();
}

void RoutineScheduler::CancelAllCalls(const Component* owner) {
    for (auto& c : calls_) {
        if (c.owner == owner) c.cancelled = true;
    }
    Compact();
}

bool RoutineScheduler::IsCallPending(const Component* owner, std::string_view name) const {
    const NameId id = FindName(name);
    if (id == kNoName) return false;
    return std::any_of(calls_.begin(), calls_.end(),
                       [&](const Call& c) { return c.owner == owner && c.name == id && !c.cancelled; });
}

std::size_t RoutineScheduler::PendingCallCount() const {
    return static_cast<std::size_t>(
        std::count_if(calls_.begin(), calls_.end(), [](const Call& c) { return !c.cancelled; }));
}

// stepping_ is a counter because Start can nest inside Step: the inner one only lowers it from 2
// to 1, and erasing then would shift the slots under the outer loop. A stopped slot that still has
// its handle is kept, since erasing it would lose the frame.
void RoutineScheduler::Compact() {
    if (stepping_ > 0) return;
    std::erase_if(slots_, [](const Slot& s) { return s.stopped && !s.handle; });
    std::erase_if(calls_, [](const Call& c) { return c.cancelled; });
}

}  // namespace engine
