// HapticFeedbackController: short haptic patterns through the haptics service.
#pragma once

#include "engine/services/haptics.h"

namespace game {

// The haptics setting and the 0.1 s spacing come with the settings panel; today every trigger plays.
struct HapticFeedbackController {
    static void Trigger(engine::HapticKind type, bool force = false);
};

}  // namespace game
