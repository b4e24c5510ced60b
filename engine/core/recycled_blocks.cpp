#include "engine/core/recycled_blocks.h"

#include <array>
#include <new>

#if defined(__SANITIZE_ADDRESS__)
#define COG_ASAN 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define COG_ASAN 1
#endif
#endif

#ifdef COG_ASAN
#include <sanitizer/asan_interface.h>
#endif

namespace engine::RecycledBlocks {

namespace {

constexpr std::size_t kGrain = 16;  // keeps every block aligned for any scalar
constexpr std::size_t kClasses = kMaxRecycledSize / kGrain;

struct FreeBlock {
    FreeBlock* next;
};

// Plain pointers only: nothing to run at exit, so blocks given back during static destruction are safe.
std::array<FreeBlock*, kClasses> g_heads{};
std::size_t g_fresh = 0;

std::size_t ClassOf(std::size_t size) {
    return (size + kGrain - 1) / kGrain - 1;
}

void Poison(void* block, std::size_t size) {
#ifdef COG_ASAN
    ASAN_POISON_MEMORY_REGION(block, size);
#else
    (void)block;
    (void)size;
#endif
}

void Unpoison(void* block, std::size_t size) {
#ifdef COG_ASAN
    ASAN_UNPOISON_MEMORY_REGION(block, size);
#else
    (void)block;
    (void)size;
#endif
}

}  // namespace

void* Take(std::size_t size) {
    if (size == 0) size = 1;
    if (size > kMaxRecycledSize) {
        ++g_fresh;
        return ::operator new(size);
    }
    const std::size_t cls = ClassOf(size);
    const std::size_t rounded = (cls + 1) * kGrain;
    if (FreeBlock* head = g_heads[cls]) {
        Unpoison(head + 1, rounded - sizeof(FreeBlock));
        g_heads[cls] = head->next;
        return head;
    }
    ++g_fresh;
    return ::operator new(rounded);
}

void Give(void* block, std::size_t size) noexcept {
    if (!block) return;
    if (size == 0) size = 1;
    if (size > kMaxRecycledSize) {
        ::operator delete(block);
        return;
    }
    const std::size_t cls = ClassOf(size);
    auto* free = static_cast<FreeBlock*>(block);
    free->next = g_heads[cls];
    g_heads[cls] = free;
    // A routine frame or closure touched after it ended is caught as if it had been freed. The link
    // stays readable, so that the leak checker still sees the chain of idle blocks.
    Poison(free + 1, (cls + 1) * kGrain - sizeof(FreeBlock));
}

std::size_t FreshCount() {
    return g_fresh;
}

}  // namespace engine::RecycledBlocks
