// Missions reader: data/missions.json into the mission table (one entry per kind, in order) and the
// daily group's templates.
#pragma once

#include "game/content/record_reader.h"
#include "game/retention/mission_data.h"

namespace game {

void ReadMissions(RecordReader& r, MissionsData& data);

}  // namespace game
