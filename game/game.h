// The game's entry point for the executable: content, services and the three screens.
#pragma once

#include "engine/core/runtime.h"

#include <string>

namespace game {

struct GameOptions {
    std::string
        contentDir;  // empty: found by ResolveContentDir (environment, beside the executable, source tree)
};

// Loads and validates the authored data (false, with its one error line logged, when it is not valid),
// puts the game's colours, sprites and sounds into the runtime, registers the start-up (0), home (1)
// and battle (2) screens and starts the start-up screen. Services
// installed on the runtime before this call are kept (tests script the ad service that way).
bool InstallGame(engine::Runtime& runtime, const GameOptions& options = {});

}  // namespace game
