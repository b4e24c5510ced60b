// HitPunch: the swell a fighter or a hut gives under a hit: its visual part scales to 1.3 and back in
// two tenths of a second. A new punch replaces a running one.
#pragma once

#include "engine/tween/tween.h"

namespace engine {
class Entity;
}

namespace game {

inline constexpr float kPunchScale = 1.3f;
inline constexpr float kPunchHalfSeconds = 0.1f;

// Kills `running` and starts a punch on `visual` (nothing without one); the punch is stored in `running`.
void HitPunch(engine::Tween& running, engine::Entity* visual);

}  // namespace game
