// Board layouts reader: data/boards.json into the layouts and the level table, refusing any layout the
// battle could not build into a board that turns.
#pragma once

#include "game/battle/catalogue.h"
#include "game/battle/map.h"
#include "game/board/board_layout_data.h"
#include "game/content/record_reader.h"

#include <string>

namespace game {

// The largest number gear with a record: a configured number gear above it would spawn nothing.
inline constexpr int kMaxConfiguredNumberLevel = 16;
// A board wider or taller than this no longer fits a phone's board area with gears a thumb can grab.
inline constexpr int kMaxBoardSide = 8;

// Reads the whole file: cells with their links resolved to indices (from the grid where a cell gives
// none), configured gears and motors, locks, and the level table resolved to layout indices.
void ReadBoardLayouts(RecordReader& r, BoardLayoutsData& boards);

// What boards.json names in other files: a layout for every level of the level catalogue (when there is
// one), and a record for every configured weapon and perk gear. `field` and `why` name the first fault.
bool CheckBoardReferences(const BoardLayoutsData& boards, const Map* map, const WeaponsDataAll& weapons,
                          const PerksDataAll& perks, std::string& field, std::string& why);

}  // namespace game
