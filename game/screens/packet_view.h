// The reward packet on the home screen: a popup with the face-down cards, the pack's cover, and its
// open, extras and continue buttons.
#pragma once

#include "engine/core/entity.h"

namespace game {
class PacketDisplayer;
}

namespace game::screens {

// Builds the popup (hidden) on the home canvas with the content's number of cards.
PacketDisplayer* BuildPacketView(engine::Entity* canvas);

}  // namespace game::screens
