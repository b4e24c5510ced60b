// `cogstorm simulate`: plays levels headless with the built-in player over many seeds, each battle in a
// worker process of its own on a fresh profile, and tabulates (and charts) how they went per level.
#pragma once

#include "app_options.h"

#include <cstdint>
#include <string>
#include <vector>

namespace app {

// What one level's battles came to.
struct LevelResult {
    int level = 0;  // from 1
    int runs = 0;   // battles that reported a result
    int wins = 0;
    int unfinished = 0;  // battles that never ended within the frame limit (counted as not won)
    int failed = 0;      // workers that died without a result (not counted in runs)
    int totalWaves = 0;
    double wavesReached = 0.0;  // sums over the runs; the means divide by runs
    double reachedFraction = 0.0;
    double kills = 0.0;
    double coins = 0.0;  // profile coins gained
    double experience = 0.0;
    double seconds = 0.0;  // simulated battle length

    double Mean(double sum) const { return runs > 0 ? sum / runs : 0.0; }
    double WinRate() const { return runs > 0 ? static_cast<double>(wins) / runs : 0.0; }
};

// The seed of run `run` (from 0) of a simulate started with `baseSeed`: every level plays the same seeds.
std::uint64_t RunSeed(std::uint64_t baseSeed, int run);

// "A-B" or "A", both from 1; false when it is not such a range.
bool ParseLevelRange(const std::string& text, int& first, int& last);

// The table printed at the end, and the same figures as CSV.
std::vector<std::string> ResultTable(const std::vector<LevelResult>& results);
std::string ResultCsv(const std::vector<LevelResult>& results);

// Runs the whole simulate command; its exit code (kSimulateBadInput for refused input).
int RunSimulate(const AppOptions& options);

}  // namespace app
