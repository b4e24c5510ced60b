// Progression reader: data/progression.json into the experience table, the level-up award and the
// stat prices, refusing a table that does not rise level by level.
#pragma once

#include "game/content/record_reader.h"
#include "game/progression/progression_data.h"

namespace game {

void ReadProgression(RecordReader& r, ProgressionData& data);

}  // namespace game
