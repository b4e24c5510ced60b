// Runs the timed routines and the delayed calls of all components, once a frame.
#pragma once

#include "engine/core/deferred_fn.h"
#include "engine/core/routine.h"

#include <cstdint>
#include <map>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

class Component;
struct Time;
using RoutineId = std::uint64_t;

class RoutineScheduler {
public:
    explicit RoutineScheduler(const Time& time) : time_(time) {}
    ~RoutineScheduler();
    RoutineScheduler(const RoutineScheduler&) = delete;
    RoutineScheduler& operator=(const RoutineScheduler&) = delete;

    // Runs the routine up to its first wait; returns 0 when it finished right away.
    RoutineId Start(Component* owner, Routine routine);
    void Stop(RoutineId id);
    void StopAll(const Component* owner);
    bool IsRunning(RoutineId id) const;
    std::size_t Count(const Component* owner) const;
    std::size_t Count() const;

    // Names are kept once each, for the life of the scheduler, so a call repeated every frame copies
    // nothing; a name made up fresh for every call (a counter in it) grows that table.
    void CallLater(Component* owner, std::string_view name, float seconds, DeferredFn fn);
    void CancelCall(const Component* owner, std::string_view name);
    void CancelAllCalls(const Component* owner);
    bool IsCallPending(const Component* owner, std::string_view name) const;
    std::size_t PendingCallCount() const;

    // Resumes every routine whose wait is over, then runs the delayed calls that are due.
    void Step();

    double ScaledNow() const;
    double RealNow() const;
    std::uint64_t FrameNow() const;

private:
    struct Slot {
        RoutineId id;
        Component* owner;
        Routine::Handle handle;
        bool stopped;
        // Its frame is on the call stack (it is being resumed, or it started the routine being
        // resumed): stopping it then only marks it, and it is destroyed once it has suspended.
        bool resuming;
    };
    using NameId = std::uint32_t;
    static constexpr NameId kNoName = 0;
    struct Call {
        Component* owner;
        NameId name;
        double due;
        std::uint64_t frame;
        DeferredFn fn;
        bool cancelled;
    };

    bool Ready(const WaitState& w) const;
    // Advances one routine as far as it goes this frame; true when it has finished.
    bool Advance(Routine::Handle h);
    static void DestroyChain(Routine::Handle h);
    void Compact();
    NameId Intern(std::string_view name);
    NameId FindName(std::string_view name) const;

    const Time& time_;
    std::vector<Slot> slots_;
    std::vector<Call> calls_;
    std::map<std::string, NameId, std::less<>> names_;
    RoutineId lastId_ = 0;
    int stepping_ = 0;
};

}  // namespace engine
