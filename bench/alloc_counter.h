// Heap allocations (malloc and operator new alike) counted over the whole benchmark binary, so that a
// benchmark can report how many a steady frame makes (the goal is none).
#pragma once

namespace bench {

long long Allocations();

}  // namespace bench
