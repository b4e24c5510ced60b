#include "game/content/progression_reader.h"

#include <fmt/format.h>

namespace game {

namespace {

constexpr Need Req = Need::Required;
// Far below the 32-bit range, so that every level past the table still has a requirement that fits.
constexpr int kMaxRequirement = 1'000'000'000;
// A player needs only a few levels to see the whole game; fewer than this is a cut-off table.
constexpr std::size_t kMinTableLevels = 50;

void ReadTable(RecordReader& r, ProgressionData& data) {
    r.IntArray("xpToNextLevel", data.xpToNextLevel, Req, 1);
    if (!r.Ok()) return;
    const auto& table = data.xpToNextLevel;
    if (table.size() < kMinTableLevels) {
        r.Fail(r.Path("xpToNextLevel"),
               fmt::format("has {} levels, needs at least {}", table.size(), kMinTableLevels));
        return;
    }
    for (std::size_t i = 0; i < table.size(); ++i) {
        const std::string path = fmt::format("{}[{}]", r.Path("xpToNextLevel"), i);
        if (table[i] > kMaxRequirement) {
            r.Fail(path, fmt::format("{} is above the largest requirement {}", table[i], kMaxRequirement));
            return;
        }
        // Each entry is a running total: a level that costs nothing would be skipped unseen.
        if (i > 0 && table[i] <= table[i - 1]) {
            r.Fail(path, fmt::format("{} does not rise above the level before ({})", table[i], table[i - 1]));
            return;
        }
    }
}

}  // namespace

void ReadProgression(RecordReader& r, ProgressionData& data) {
    ReadTable(r, data);
    // Past the table every level costs baseXPPerWave x wavesPerLevel more than the one before.
    r.Int("baseXPPerWave", data.baseXPPerWave, Req, 1, 1'000'000);
    r.Int("wavesPerLevel", data.wavesPerLevel, Req, 1, 1000);
    r.Object("levelUp", Req, [&](RecordReader& a) {
        a.Float("coinMultiplier", data.levelUp.coinMultiplier, Req, 0.0f, 1e6f);
        a.Int("fixedDiamondReward", data.levelUp.fixedDiamondReward, Req, 0, 1'000'000);
        a.Int("rvMultiplier", data.levelUp.rvMultiplier, Req, 1, 100);
    });
    // One entry per stat, each required, so a stat can neither be missing nor priced twice.
    r.Object("statPrices", Req, [&](RecordReader& s) {
        for (std::size_t i = 0; i < kItemUpgradeTypeNames.names.size() && s.Ok(); ++i) {
            const std::string name(kItemUpgradeTypeNames.names[i]);
            s.Object(name.c_str(), Req, [&](RecordReader& p) {
                p.Int("defaultPrice", data.statPrices[i].defaultPrice, Req, 0, 1'000'000);
                p.Int("priceIncreaseFactor", data.statPrices[i].priceIncreaseFactor, Req, 0, 1'000'000);
            });
        }
    });
}

}  // namespace game
