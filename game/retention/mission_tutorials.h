// MissionTutorials: the battle tutorials, as far as the session starts them.
#pragma once

#include "game/core/singleton.h"

namespace game {

class MissionTutorials : public Singleton<MissionTutorials> {
public:
    int gameplayInitializations = 0;
    void InitializeGameplay() { ++gameplayInitializations; }
    void DeactivateAnimator() {}
};

}  // namespace game
