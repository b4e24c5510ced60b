// The simulate command's PNG chart: win rate and mean wave reached per level, for a person to read.
#pragma once

#include "simulate.h"

#include <filesystem>
#include <string>
#include <vector>

namespace app {

// Bars of the win rate and a line of the mean wave reached (as a share of the level's waves) over the
// levels, with axes, labels, a title and a legend. False, with `error`, when the file cannot be written.
bool WriteResultChart(const std::filesystem::path& file, const std::vector<LevelResult>& results,
                      const std::string& title, std::string& error);

}  // namespace app
