// GearConnectionManager: the drive train's bookkeeping: after every board change it finds each group
// of gears that touches a motor, its roots and the charge factor its number gears give it.
#pragma once

#include "engine/core/event.h"
#include "engine/core/ref.h"
#include "game/core/singleton.h"

#include <deque>
#include <unordered_map>
#include <unordered_set>
#include <utility>
#include <vector>

namespace game {

class Gear;
class GearHolder;

class GearConnectionManager : public Singleton<GearConnectionManager> {
public:
    static constexpr float kBaseFactor = 0.5f;
    static constexpr float kNumberWeight = 0.2f;
    static constexpr float kRepeatDamping = 0.9f;

    engine::Event<> OnRebound;

    GearConnectionManager();

    // The current layout's cells and motor cells; empty without a layout.
    std::vector<GearHolder*> allHolders() const;
    std::vector<GearHolder*> centerTriggerHolders() const;

    void BindAllGears();
    std::pair<std::vector<Gear*>, float> BFSAllConnectedGearHolders(GearHolder* start);
    // What one number gear of value L adds to its group, before weighting and damping.
    static float NumberTerm(int L);

    int rebindCount = 0;
    // The cells one visible turn has reached; reused by every sweep.
    std::vector<GearHolder*> rotateVisited;

private:
    std::deque<GearHolder*> _bfsQueue;
    std::unordered_set<GearHolder*> _bfsVisited;
    std::unordered_map<int, int> _bfsNumberLevels;
};

}  // namespace game
