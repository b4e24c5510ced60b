// RecycledBlocks: free lists by size for the runtime's short-lived records (routine frames, delayed-call
// closures), so that a steady frame which starts routines and schedules calls takes nothing from the heap.
//
// Hand-written because the records are made and dropped many times a frame on the main thread, and a
// general allocator (or a memory resource per runtime) would cost a lock or a pointer per record for
// nothing. Blocks go back to their list, never to the system: the lists hold the peak a game reached.
// Main thread only, like the rest of the runtime.
#pragma once

#include <cstddef>

namespace engine::RecycledBlocks {

// Sizes up to this come from the lists; larger ones go straight to the heap.
inline constexpr std::size_t kMaxRecycledSize = 2048;

void* Take(std::size_t size);
void Give(void* block, std::size_t size) noexcept;

// Blocks taken from the heap so far (a steady game keeps it flat).
std::size_t FreshCount();

}  // namespace engine::RecycledBlocks
