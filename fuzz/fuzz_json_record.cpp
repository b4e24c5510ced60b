// Arbitrary bytes as a saved-run record: reading must never crash, and whatever reads as a record must
// write back to text that reads as the same record.
#include <cstddef>
#include <cstdint>
#include <string_view>
#include <vector>

#include "engine/core/log.h"
#include "engine/store/json_record.h"

namespace {

struct Position {
    float x = 0;
    float y = 0;
    float z = 0;
    bool operator==(const Position&) const = default;
};
NLOHMANN_DEFINE_TYPE_NON_INTRUSIVE(Position, x, y, z)

struct SavedRun {
    int waveIndex = 0;
    int coins = 0;
    Position playerPosition;
    std::vector<int> cardStates;
    bool operator==(const SavedRun&) const = default;
};
NLOHMANN_DEFINE_TYPE_NON_INTRUSIVE(SavedRun, waveIndex, coins, playerPosition, cardStates)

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
