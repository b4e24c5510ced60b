// Poolable<T>: a first-in-first-out pool of reusable screen objects (entities or components) with
// hand-out and return callbacks and a timed return; PoolHandle<T>, a pooled object's weak link to it.
#pragma once

#include "engine/core/entity.h"
#include "engine/core/ref.h"
#include "engine/core/routine.h"
#include "game/core/routine_runner.h"

#include <glm/vec3.hpp>

#include <algorithm>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <type_traits>
#include <unordered_map>
#include <utility>
#include <vector>

namespace game {

// The screen object behind a pooled element; anything else has none and is left alone.
template <class T>
engine::Entity* PooledEntityOf(T* obj) {
    if (!obj) return nullptr;
    if constexpr (std::is_base_of_v<engine::Entity, T>) {
        return obj;
    } else if constexpr (std::is_base_of_v<engine::Component, T>) {
        return &obj->GetEntity();
    } else {
        return nullptr;
    }
}

namespace pool_helpers {
template <class T>
void SetPositionAndRotation(T* obj, glm::vec3 position, float rotation) {
    if (engine::Entity* e = PooledEntityOf(obj)) e->SetPositionAndRotation(position, rotation);
}
template <class T>
void SetActive(T* obj, bool active) {
    if (engine::Entity* e = PooledEntityOf(obj)) e->SetActive(active);
}
template <class T>
void SetParent(T* obj, engine::Entity* parent) {
    if (engine::Entity* e = PooledEntityOf(obj)) e->SetParent(parent, true);
}
}  // namespace pool_helpers

// What a pool keeps; shared so that handles and timed returns can tell when the pool is gone.
template <class T>
struct PoolState {
    using CreateFunc = std::function<T*()>;
    using Callback = std::function<void(T*)>;

    // Idle objects, first out at `head`; a vector walked from the front, so that steady hand-outs and
    // returns reuse its storage instead of allocating as a deque's blocks come and go.
    std::vector<engine::Ref<T>> idle;
    std::size_t head = 0;
    CreateFunc createFunc;
    Callback onInit;
    Callback onDeinit;
    // Hand-outs per object: a timed return only takes back the hand-out it was scheduled for.
    std::unordered_map<const void*, std::uint64_t> lease;

    static const void* Key(const T* obj) { return static_cast<const void*>(obj); }

    T* Create() { return createFunc ? createFunc() : nullptr; }
    T* TakeHead() {
        while (head < idle.size()) {
            T* obj = idle[head].Get();
            idle[head].Reset();
            ++head;
            if (obj) {
                Tidy();
                return obj;
            }
        }
        Tidy();
        return nullptr;
    }
    void PushBack(T* obj) { idle.push_back(engine::Ref<T>(obj)); }
    void Tidy() {
        if (head == idle.size()) {
            idle.clear();
            head = 0;
        } else if (head >= 16 && head * 2 >= idle.size()) {
            idle.erase(idle.begin(), idle.begin() + static_cast<std::ptrdiff_t>(head));
            head = 0;
        }
    }
    bool Holds(const T* obj) const {
        return std::any_of(idle.begin() + static_cast<std::ptrdiff_t>(head), idle.end(),
                           [&](const engine::Ref<T>& r) { return r.Get() == obj; });
    }
    std::size_t IdleCount() const {
        return static_cast<std::size_t>(
            std::count_if(idle.begin() + static_cast<std::ptrdiff_t>(head), idle.end(),
                          [](const engine::Ref<T>& r) { return static_cast<bool>(r); }));
    }
    void Return(T* obj) {
        if (!obj || Holds(obj)) return;  // a double return is harmless
        if (onDeinit) onDeinit(obj);
        pool_helpers::SetActive(obj, false);
        pool_helpers::SetParent(obj, static_cast<engine::Entity*>(nullptr));
        PushBack(obj);
    }
};

// A weak link from a pooled object to its pool: once the pool is gone, returning through it does
// nothing (a shot landing after its battle screen closed).
template <class T>
class PoolHandle {
public:
    PoolHandle() = default;
    explicit PoolHandle(std::weak_ptr<PoolState<T>> state) : state_(std::move(state)) {}

    bool Alive() const { return !state_.expired(); }
    explicit operator bool() const { return Alive(); }
    void Return(T* obj) const {
        if (std::shared_ptr<PoolState<T>> state = state_.lock()) state->Return(obj);
    }
    void Reset() { state_.reset(); }
    // The same pool, and it still exists.
    bool operator==(const PoolHandle& other) const {
        std::shared_ptr<PoolState<T>> a = state_.lock();
        return a && a == other.state_.lock();
    }

private:
    std::weak_ptr<PoolState<T>> state_;
};

template <class T>
class Poolable {
public:
    using CreateFunc = typename PoolState<T>::CreateFunc;
    using Callback = typename PoolState<T>::Callback;

    Poolable(int initialSize, CreateFunc createFunc, Callback onInit = {}, Callback onDeinit = {})
        : state_(std::make_shared<State>()) {
        state_->createFunc = std::move(createFunc);
        state_->onInit = std::move(onInit);
        state_->onDeinit = std::move(onDeinit);
        for (int i = 0; i < initialSize; ++i) {
            T* obj = state_->Create();
            if (!obj) continue;
            pool_helpers::SetActive(obj, false);
            state_->PushBack(obj);
        }
    }

    // Placement happens only when a position or a rotation is given; otherwise the object stays where
    // it was last returned.
    T* Get(std::optional<glm::vec3> position = std::nullopt, std::optional<float> rotation = std::nullopt,
           engine::Entity* parent = nullptr, bool active = true) {
        State& s = *state_;
        T* obj = s.TakeHead();
        if (!obj) obj = s.Create();  // not deactivated first: it goes straight to its taker
        if (!obj) return nullptr;
        ++s.lease[State::Key(obj)];
        if (position || rotation) {
            pool_helpers::SetPositionAndRotation(obj, position.value_or(glm::vec3(0.0f)),
                                                 rotation.value_or(0.0f));
        }
        pool_helpers::SetParent(obj, parent);
        if (s.onInit) s.onInit(obj);
        pool_helpers::SetActive(obj, active);
        return obj;
    }

    // A ready, active object that returns itself after `delay` seconds of game time.
    T* Get(std::optional<glm::vec3> position, std::optional<float> rotation, float delay,
           engine::Entity* parent = nullptr) {
        T* obj = Get(position, rotation, parent, true);
        ReturnWithDelay(obj, delay, true);
        return obj;
    }

    void Return(T* obj) { state_->Return(obj); }

    // The timed return runs on the persistent RoutineRunner, so it may fire after this pool is gone
    // (the battle screen closed) or after the object was returned and handed to someone else: both are
    // checked when it fires, and then it does nothing.
    void ReturnWithDelay(T* obj, float delay, bool activeStatus) {
        if (!obj) return;
        pool_helpers::SetActive(obj, activeStatus);
        const std::uint64_t lease = state_->lease[State::Key(obj)];
        RoutineRunner::Instance().Run(DelayedReturn(state_, engine::Ref<T>(obj), lease, delay));
    }

    // What a pooled object keeps to go back by itself.
    PoolHandle<T> Handle() const { return PoolHandle<T>(state_); }

    std::size_t IdleCount() const { return state_->IdleCount(); }
    bool Holds(const T* obj) const { return state_->Holds(obj); }

private:
    using State = PoolState<T>;

    static engine::Routine DelayedReturn(std::weak_ptr<State> weakState, engine::Ref<T> obj,
                                         std::uint64_t lease, float delay) {
        co_await engine::Wait(delay);
        std::shared_ptr<State> state = weakState.lock();
        T* target = obj.Get();
        if (!state || !target) co_return;
        auto it = state->lease.find(State::Key(target));
        if (it == state->lease.end() || it->second != lease) co_return;
        state->Return(target);
    }

    std::shared_ptr<State> state_;
};

}  // namespace game
