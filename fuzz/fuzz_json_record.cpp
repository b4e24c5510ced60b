// Arbitrary bytes as a saved-run record: reading must never crash, and whatever reads as a record must
// write back to text that reads as the same record.
#include <cstddef>
#include <cstdint>
#include <string_view>
#include <vector>

#include "engine/core/log.h"
#include "engine/store/json_record.h"
#include "tests/engine/store/saved_run_record.h"

namespace {

using engine::testing::Position;
using engine::testing::SavedRun;

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    engine::Log::SetConsoleEnabled(false);  // every refused input logs a line
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    const auto run = engine::ReadRecord<SavedRun>(text, "saved run");
    if (!run) return 0;
    const auto again = engine::ReadRecord<SavedRun>(engine::WriteRecord(*run), "saved run");
    if (!again || !(*again == *run)) __builtin_trap();
    return 0;
}
