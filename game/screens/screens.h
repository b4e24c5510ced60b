// The game's three screens, built in code: the object trees and their wiring.
#pragma once

#include "engine/core/runtime.h"

namespace game::screens {

inline constexpr int kStartupScreen = 0;
inline constexpr int kHomeScreen = 1;
inline constexpr int kBattleScreen = 2;

void BuildStartupScreen(engine::Runtime& runtime);
void BuildHomeScreen(engine::Runtime& runtime);
void BuildBattleScreen(engine::Runtime& runtime);

}  // namespace game::screens
