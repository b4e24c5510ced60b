// GearConnectionManager: the drive train's bookkeeping: after every board change it finds each group
// of gears that touches a motor, its roots and the charge factor its number gears give it.
#pragma once

#include "engine/core/event.h"
#include "engine/core/ref.h"
#include "game/core/singleton.h"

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
    // The same search into a caller's list (cleared first): the rebind runs after every board change
    // and must not allocate once its scratch has grown to the board.
    float BFSAllConnectedGearHolders(GearHolder* start, std::vector<Gear*>& group);
    // What one number gear of value L adds to its group, before weighting and damping.
    static float NumberTerm(int L);

    int rebindCount = 0;
    // The cells one visible turn has reached; reused by every sweep.
    std::vector<GearHolder*> rotateVisited;

private:
    // Flat scratch, cleared and never shrunk. A board has at most 64 cells, so a linear look-up in the
    // visited list costs less than hashing, and the queue is read from a moving head instead of being
    // popped.
    std::vector<GearHolder*> _bfsQueue;
    std::size_t _bfsHead = 0;
    std::vector<GearHolder*> _bfsVisited;
    // (number value, count), in the order the values were met.
    std::vector<std::pair<int, int>> _bfsNumberLevels;
    std::vector<Gear*> _bindGroup;
};

}  // namespace game
