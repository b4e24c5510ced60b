// ProgressionTracker: reports battle start, win, loss and watched rewarded ads to the analytics service
// and to the ad service's event log.
#pragma once

#include "game/core/singleton.h"

#include <fmt/format.h>

#include <string>

namespace game {

class ProgressionTracker : public Singleton<ProgressionTracker> {
public:
    static int CurrentLevelNumber();
    static int CurrentMapNumber();
    static std::string CurrentLevelKey() { return fmt::format("Level_{}", CurrentLevelNumber()); }
    static std::string CurrentMapKey() { return fmt::format("Map_{}", CurrentMapNumber()); }

    void FireStartEvents();
    void Win();
    void Lose();
    void TrackAdWatched(const std::string& placement);
    void SendVendraEvent(const std::string& eventName, int level);
};

}  // namespace game
