// DailyStreakManager: the daily login streak, as far as start-up drives it (load, mark today's login).
#pragma once

#include "engine/core/component.h"

namespace game {

class DailyStreakManager : public engine::Component {
public:
    bool initialized = false;
    int loginsMarked = 0;

    void Initialize() { initialized = true; }
    void MarkLogin() { ++loginsMarked; }
};

}  // namespace game
