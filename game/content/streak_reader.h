// Streak reader: data/streak.json into the days of the daily login streak and the length of a day,
// refusing a day that would pay nothing.
#pragma once

#include "game/content/record_reader.h"
#include "game/retention/streak_data.h"

namespace game {

void ReadStreak(RecordReader& r, StreakData& data);

}  // namespace game
