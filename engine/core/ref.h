// Object: the base of entities and components; Ref<T>: a weak reference that reads as empty once its
// target has been destroyed ("when it exists" is a test of a Ref).
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <type_traits>

namespace engine {

class Object : public std::enable_shared_from_this<Object> {
public:
    Object() = default;
    Object(const Object&) = delete;
    Object& operator=(const Object&) = delete;
    virtual ~Object() = default;

    // True from the Destroy request on; the object itself goes at the end of the frame.
    bool IsDestroying() const { return destroying_; }

protected:
    bool destroying_ = false;
};

template <class T>
class Ref {
public:
    Ref() = default;
    Ref(std::nullptr_t) {}  // NOLINT: reads like a pointer
    Ref(T* target) {        // NOLINT: reads like a pointer
        Assign(target);
    }
    template <class U, class = std::enable_if_t<std::is_convertible_v<U*, T*>>>
    Ref(const Ref<U>& other) {  // NOLINT
        Assign(other.Get());
    }

    Ref& operator=(T* target) {
        Assign(target);
        return *this;
    }

    T* Get() const { return weak_.expired() ? nullptr : ptr_; }
    T* operator->() const { return Get(); }
    T& operator*() const { return *Get(); }
    explicit operator bool() const { return Get() != nullptr; }
    bool operator==(const Ref& other) const { return Get() == other.Get(); }
    bool operator==(const T* other) const { return Get() == other; }
    void Reset() {
        weak_.reset();
        ptr_ = nullptr;
    }

private:
    void Assign(T* target) {
        ptr_ = target;
        if (target) {
            weak_ = static_cast<const Object*>(target)->weak_from_this();
        } else {
            weak_.reset();
        }
    }

    std::weak_ptr<const Object> weak_;
    T* ptr_ = nullptr;
};

}  // namespace engine
