// Poolable<T>: a first-in-first-out pool of reusable screen objects (entities or components) with
// hand-out and return callbacks and a timed return.
#pragma once

#include "engine/core/entity.h"
#include "engine/core/ref.h"
#include "engine/core/routine.h"
#include "game/core/routine_runner.h"

#include <glm/vec3.hpp>

#include <algorithm>
#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <optional>
#include <type_traits>
#include <unordered_map>
#include <utility>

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

template <class T>
class Poolable {
public:
    using CreateFunc = std::function<T*()>;
    using Callback = std::function<void(T*)>;

    Poolable(int initialSize, CreateFunc createFunc, Callback onInit = {}, Callback onDeinit = {})
        : state_(std::make_shared<State>()) {
        state_->createFunc = std::move(createFunc);
        state_->onInit = std::move(onInit);
        state_->onDeinit = std::move(onDeinit);
        for (int i = 0; i < initialSize; ++i) {
            T* obj = state_->Create();
            if (!obj) continue;
            pool_helpers::SetActive(obj, false);
            state_->pool.push_back(engine::Ref<T>(obj));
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
        ++s.lease[Key(obj)];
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

    void Return(T* obj) { Return(*state_, obj); }

    // The timed return runs on the persistent RoutineRunner, so it may fire after this pool is gone
    // (the battle screen closed) or after the object was returned and handed to someone else: both are
    // checked when it fires, and then it does nothing.
    void ReturnWithDelay(T* obj, float delay, bool activeStatus) {
        if (!obj) return;
        pool_helpers::SetActive(obj, activeStatus);
        const std::uint64_t lease = state_->lease[Key(obj)];
        RoutineRunner::Instance().Run(DelayedReturn(state_, engine::Ref<T>(obj), lease, delay));
    }

    std::size_t IdleCount() const {
        return static_cast<std::size_t>(
            std::count_if(state_->pool.begin(), state_->pool.end(),
                          [](const engine::Ref<T>& r) { return static_cast<bool>(r); }));
    }
    bool Holds(const T* obj) const { return state_->Holds(obj); }

private:
    struct State {
        std::deque<engine::Ref<T>> pool;
        CreateFunc createFunc;
        Callback onInit;
        Callback onDeinit;
        // Hand-outs per object: a timed return only takes back the hand-out it was scheduled for.
        std::unordered_map<const void*, std::uint64_t> lease;

        T* Create() { return createFunc ? createFunc() : nullptr; }
        T* TakeHead() {
            while (!pool.empty()) {
                engine::Ref<T> head = pool.front();
                pool.pop_front();
                if (T* obj = head.Get()) return obj;
            }
            return nullptr;
        }
        bool Holds(const T* obj) const {
            return std::any_of(pool.begin(), pool.end(),
                               [&](const engine::Ref<T>& r) { return r.Get() == obj; });
        }
    };

    static const void* Key(const T* obj) { return static_cast<const void*>(obj); }

    static void Return(State& s, T* obj) {
        if (!obj || s.Holds(obj)) return;  // a double return is harmless
        if (s.onDeinit) s.onDeinit(obj);
        pool_helpers::SetActive(obj, false);
        pool_helpers::SetParent(obj, static_cast<engine::Entity*>(nullptr));
        s.pool.push_back(engine::Ref<T>(obj));
    }

    static engine::Routine DelayedReturn(std::weak_ptr<State> weakState, engine::Ref<T> obj,
                                         std::uint64_t lease, float delay) {
        co_await engine::Wait(delay);
        std::shared_ptr<State> state = weakState.lock();
        T* target = obj.Get();
        if (!state || !target) co_return;
        auto it = state->lease.find(Key(target));
        if (it == state->lease.end() || it->second != lease) co_return;
        Return(*state, target);
    }

    std::shared_ptr<State> state_;
};

}  // namespace game
