// Component: the base of every behaviour on an Entity, with the lifecycle hooks the runtime calls.
#pragma once

#include "engine/core/ref.h"
#include "engine/core/routine.h"
#include "engine/core/routine_scheduler.h"

#include <string_view>
#include <type_traits>

namespace engine {

class Entity;
class Runtime;
class Collider;

class Component : public Object {
public:
    Component() = default;
    ~Component() override = default;

    Entity& GetEntity() const { return *entity_; }
    Runtime& GetRuntime() const;

    bool Enabled() const { return enabled_; }
    void SetEnabled(bool enabled);
    // Enabled and on an entity that is active in the hierarchy: the component receives frames.
    bool IsActiveAndEnabled() const;
    bool Started() const { return started_; }

    // Deferred to the end of the frame.
    void Destroy();

    // Lifecycle hooks.
    virtual void OnCreate() {}
    virtual void OnEnable() {}
    virtual void OnDisable() {}
    virtual void OnStart() {}
    virtual void OnUpdate() {}
    virtual void OnLateUpdate() {}
    // Before each fixed physics step, with the step (game time). Forces, damage over time and anything
    // that must not depend on the time scale go here.
    virtual void OnFixedUpdate(float /*dt*/) {}
    virtual void OnTriggerEnter(Collider&) {}
    virtual void OnTriggerStay(Collider&, float /*dt*/) {}
    virtual void OnTriggerExit(Collider&) {}
    virtual void OnCollisionEnter(Collider&) {}
    virtual void OnCollisionStay(Collider&, float /*dt*/) {}
    virtual void OnCollisionExit(Collider&) {}
    virtual void OnDestroy() {}

    // Timed routines owned by this component; destroying it destroys their frames.
    RoutineId StartRoutine(Routine routine);
    void StopRoutine(RoutineId id);
    void StopAllRoutines();
    bool IsRoutineRunning(RoutineId id) const;

    // Delayed calls by name, in game time. Captures of a few pointers are kept without allocating.
    void CallLater(std::string_view name, float seconds, DeferredFn fn);
    void CancelCall(std::string_view name);
    void CancelAllCalls();
    bool IsCallPending(std::string_view name) const;

protected:
    // Runtime-level hooks for bases such as SingleInstance, so that derived classes need not call up.
    virtual void AttachInstance() {}
    virtual void DetachInstance() {}

private:
    friend class Entity;
    friend class Runtime;
    friend class RoutineScheduler;

    Entity* entity_ = nullptr;
    bool enabled_ = true;
    bool started_ = false;
    bool created_ = false;
    bool enableSent_ = false;        // OnEnable delivered and OnDisable not yet
    bool mayHaveScheduled_ = false;  // a routine or delayed call was started since the last clearing
    // Which per-frame hooks the class overrides (known when it is added): the frame passes skip the rest.
    bool hasUpdate_ = true;
    bool hasLateUpdate_ = true;
    bool hasFixedUpdate_ = true;
    std::uint64_t createdFrame_ = 0;
};

namespace detail {
// Whether T, or a class between it and Component, overrides a hook: naming the member through T gives
// Component's own member otherwise. A hook that cannot be named from here (a private override) counts
// as overridden.
template <class T>
constexpr bool OverridesUpdate() {
    if constexpr (requires { &T::OnUpdate; }) {
        return !std::is_same_v<decltype(&T::OnUpdate), void (Component::*)()>;
    } else {
        return true;
    }
}
template <class T>
constexpr bool OverridesLateUpdate() {
    if constexpr (requires { &T::OnLateUpdate; }) {
        return !std::is_same_v<decltype(&T::OnLateUpdate), void (Component::*)()>;
    } else {
        return true;
    }
}
template <class T>
constexpr bool OverridesFixedUpdate() {
    if constexpr (requires { &T::OnFixedUpdate; }) {
        return !std::is_same_v<decltype(&T::OnFixedUpdate), void (Component::*)(float)>;
    } else {
        return true;
    }
}
}  // namespace detail

// Base of a component of which one instance is reached through Instance(). The instance is the last
// one created, and reads as empty once that very instance is destroyed (not when another one is).
template <class T>
class SingleInstance : public Component {
public:
    static T* Instance() { return instance_; }

protected:
    void AttachInstance() override { instance_ = static_cast<T*>(this); }
    void DetachInstance() override {
        if (instance_ == static_cast<T*>(this)) instance_ = nullptr;
    }

private:
    inline static T* instance_ = nullptr;
};

}  // namespace engine
