// Timed routines: C++20 coroutines owned by a component and resumed by the runtime once a frame.
//
//   Routine Blink(float seconds) { co_await Wait(seconds); ... co_await NextFrame(); }
//   StartRoutine(Blink(1.0f));
//
// A routine runs at once up to its first wait. Waits always last at least until the next frame.
// Write routines as member functions or free functions taking their arguments by value: a lambda
// coroutine's captures die with the lambda object, before the routine resumes.
#pragma once

#include "engine/core/recycled_blocks.h"

#include <coroutine>
#include <cstddef>
#include <cstdint>
#include <utility>

namespace engine {

class RoutineScheduler;

enum class WaitKind : std::uint8_t { None, NextFrame, Scaled, Realtime, Until };

struct WaitState {
    WaitKind kind = WaitKind::None;
    std::uint64_t frame = 0;         // frame in which the routine suspended
    double until = 0.0;              // for Scaled and Realtime
    bool (*check)(void*) = nullptr;  // for Until; ctx points at the predicate in the coroutine frame
    void* ctx = nullptr;
};

class Routine {
public:
    struct promise_type {
        WaitState wait;
        RoutineScheduler* scheduler = nullptr;
        std::coroutine_handle<promise_type> child;  // a routine this one awaits

        // Frames come from recycled storage: shots and enemies start routines all battle long.
        static void* operator new(std::size_t size) { return RecycledBlocks::Take(size); }
        static void operator delete(void* frame, std::size_t size) noexcept {
            RecycledBlocks::Give(frame, size);
        }

        Routine get_return_object() {
            return Routine(std::coroutine_handle<promise_type>::from_promise(*this));
        }
        std::suspend_always initial_suspend() noexcept { return {}; }
        std::suspend_always final_suspend() noexcept { return {}; }
        void return_void() noexcept {}
        void unhandled_exception() noexcept;
    };
    using Handle = std::coroutine_handle<promise_type>;

    Routine() = default;
    explicit Routine(Handle h) : handle_(h) {}
    Routine(Routine&& other) noexcept : handle_(std::exchange(other.handle_, {})) {}
    Routine& operator=(Routine&& other) noexcept {
        if (this != &other) {
            if (handle_) handle_.destroy();
            handle_ = std::exchange(other.handle_, {});
        }
        return *this;
    }
    Routine(const Routine&) = delete;
    Routine& operator=(const Routine&) = delete;
    ~Routine() {
        if (handle_) handle_.destroy();
    }

    Handle Release() { return std::exchange(handle_, {}); }
    bool Valid() const { return static_cast<bool>(handle_); }

    // `co_await Child()` inside a routine runs the child to its end before continuing.
    bool await_ready() const noexcept { return !handle_; }
    std::coroutine_handle<> await_suspend(Handle parent) noexcept;
    void await_resume() const noexcept {}

private:
    Handle handle_;
};

namespace detail {
double ScaledNow(RoutineScheduler* s);
double RealNow(RoutineScheduler* s);
std::uint64_t FrameNow(RoutineScheduler* s);
}  // namespace detail

struct WaitFrameAwaiter {
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle h) noexcept {
        auto& p = h.promise();
        p.wait = WaitState{WaitKind::NextFrame, detail::FrameNow(p.scheduler), 0.0, nullptr, nullptr};
    }
    void await_resume() const noexcept {}
};

struct WaitSecondsAwaiter {
    float seconds;
    bool realtime;
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle h) noexcept {
        auto& p = h.promise();
        const double now = realtime ? detail::RealNow(p.scheduler) : detail::ScaledNow(p.scheduler);
        p.wait = WaitState{realtime ? WaitKind::Realtime : WaitKind::Scaled, detail::FrameNow(p.scheduler),
                           now + static_cast<double>(seconds), nullptr, nullptr};
    }
    void await_resume() const noexcept {}
};

template <class Pred>
struct WaitUntilAwaiter {
    Pred pred;
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle h) noexcept {
        auto& p = h.promise();
        p.wait = WaitState{WaitKind::Until, detail::FrameNow(p.scheduler), 0.0,
                           [](void* ctx) { return static_cast<bool>((*static_cast<Pred*>(ctx))()); }, &pred};
    }
    void await_resume() const noexcept {}
};

inline WaitFrameAwaiter NextFrame() {
    return {};
}
// Seconds of game time: they stand still at time scale 0 and pass twice as fast at 2.
inline WaitSecondsAwaiter Wait(float seconds) {
    return {seconds, false};
}
// Real seconds, whatever the time scale.
inline WaitSecondsAwaiter WaitRealtime(float seconds) {
    return {seconds, true};
}
// Checked once a frame, first on the next frame.
template <class Pred>
WaitUntilAwaiter<Pred> Until(Pred pred) {
    return {std::move(pred)};
}

}  // namespace engine
