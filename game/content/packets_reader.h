// Packets reader: data/packets.json into the reward packet's composition, refusing weights that could
// roll nothing, ranges the wrong way round and pictures no icon glyph paints.
#pragma once

#include "game/content/record_reader.h"
#include "game/progression/packet_composition.h"

namespace game {

// The most cards a pack lays out on the phone's width in two rows.
inline constexpr int kMaxPacketCards = 6;

void ReadPackets(RecordReader& r, PacketComposition& packets);

}  // namespace game
