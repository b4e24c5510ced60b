// Takes the home screen's entry popups out of the way, for tests about something else on that screen.
#pragma once

#include "engine/core/runtime.h"
#include "game/progression/packet_displayer.h"
#include "game/shell/home_screen_manager.h"

namespace game::testing {

// The reward packet dealt on every entry to the home screen: closed untaken.
inline void SkipHomePacket(engine::Runtime& runtime) {
    auto* home = runtime.FindComponent<HomeScreenManager>();
    if (!home || !home->packetDisplayer || !home->packetDisplayer->IsOpen()) return;
    home->packetDisplayer->HandleClose();
    runtime.RunFrames(2);
}

}  // namespace game::testing
