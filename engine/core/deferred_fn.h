// DeferredFn: a move-only `void()` callable held in place, or in recycled storage when its captures are
// large, so that scheduling a delayed call allocates nothing in a steady game.
#pragma once

#include "engine/core/recycled_blocks.h"

#include <cstddef>
#include <functional>
#include <new>
#include <type_traits>
#include <utility>

namespace engine {

class DeferredFn {
public:
    // Captures up to this many bytes live inside the object itself.
    static constexpr std::size_t kInlineSize = 48;

    DeferredFn() = default;
    DeferredFn(std::nullptr_t) {}  // NOLINT: reads like a std::function
    template <class F, class D = std::decay_t<F>,
              class = std::enable_if_t<!std::is_same_v<D, DeferredFn> && std::is_invocable_v<D&>>>
    DeferredFn(F&& fn) {  // NOLINT: converts from any callable, as std::function does
        if constexpr (std::is_same_v<D, std::function<void()>> || std::is_pointer_v<D>) {
            if (!fn) return;  // an empty std::function or a null pointer is no call
        }
        if constexpr (kFitsInline<D>) {
            target_ = ::new (static_cast<void*>(buffer_)) D(std::forward<F>(fn));
        } else {
            void* block = RecycledBlocks::Take(sizeof(D));
            target_ = ::new (block) D(std::forward<F>(fn));
        }
        ops_ = &kOps<D>;
    }

    DeferredFn(DeferredFn&& other) noexcept { MoveFrom(other); }
    DeferredFn& operator=(DeferredFn&& other) noexcept {
        if (this != &other) {
            Reset();
            MoveFrom(other);
        }
        return *this;
    }
    DeferredFn(const DeferredFn&) = delete;
    DeferredFn& operator=(const DeferredFn&) = delete;
    ~DeferredFn() { Reset(); }

    explicit operator bool() const { return ops_ != nullptr; }
    void operator()() {
        if (ops_) ops_->invoke(target_);
    }
    void Reset() noexcept {
        if (!ops_) return;
        ops_->destroy(target_, Inline());
        ops_ = nullptr;
        target_ = nullptr;
    }

private:
    struct Ops {
        void (*invoke)(void*);
        void (*destroy)(void*, bool inlined) noexcept;
        void* (*moveInto)(void* from, void* buffer) noexcept;  // inline ones only; returns the new target
    };

    template <class D>
    static constexpr bool kFitsInline =
        sizeof(D) <= kInlineSize &&
        alignof(D) <= alignof(std::max_align_t) && std::is_nothrow_move_constructible_v<D>;

    template <class D>
    static constexpr Ops kOps{[](void* t) { (*static_cast<D*>(t))(); },
                              [](void* t, bool inlined) noexcept {
                                  static_cast<D*>(t)->~D();
                                  if (!inlined) RecycledBlocks::Give(t, sizeof(D));
                              },
                              [](void* from, void* buffer) noexcept -> void* {
                                  if constexpr (kFitsInline<D>) {
                                      D* moved = ::new (buffer) D(std::move(*static_cast<D*>(from)));
                                      static_cast<D*>(from)->~D();
                                      return moved;
                                  } else {
                                      (void)buffer;
                                      return from;
                                  }
                              }};

    bool Inline() const { return target_ == static_cast<const void*>(buffer_); }

    void MoveFrom(DeferredFn& other) noexcept {
        if (!other.ops_) return;
        ops_ = other.ops_;
        target_ = other.Inline() ? ops_->moveInto(other.target_, buffer_) : other.target_;
        other.ops_ = nullptr;
        other.target_ = nullptr;
    }

    alignas(std::max_align_t) unsigned char buffer_[kInlineSize];
    void* target_ = nullptr;
    const Ops* ops_ = nullptr;
};

}  // namespace engine
