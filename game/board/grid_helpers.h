// GearGridContainer: row and column arithmetic over a row-major list of cells; SelectionGrid: finds a
// free cell of the current layout and puts a new gear there.
#pragma once

#include "engine/core/component.h"
#include "engine/core/ref.h"

#include <functional>
#include <utility>
#include <vector>

namespace game {

class Gear;
class GearHolder;

class GearGridContainer : public engine::Component {
public:
    std::vector<engine::Ref<GearHolder>> activeGearHolders;  // row-major
    int rows = 8;
    int columns = 5;
    bool isRow0AtBottom = false;
    int currentRotation = 0;

    std::vector<GearHolder*> GetNeighbors(const GearHolder* holder) const;
    GearHolder* GetNeighbor(int neighborRow, int neighborCol) const;
    int GetRow(int index) const;
    int GetColumn(int index) const;
    std::pair<int, int> GetGearHolderPosition(const GearHolder* holder) const;
    bool IsIndirectlyConnectedToZeroZero(const Gear* gear) const;
    // Kept for the authoring tools; the links come from the layout itself.
    void AssignParents() {}
    void AssignNeighborReferences() {}
    void PrintGridStatus() {}
    void ValidateNeighborAssignments() {}

private:
    GearHolder* At(int index) const;
};

class SelectionGrid : public engine::Component {
public:
    // The gear template: makes a fresh gear.
    std::function<Gear*()> gearTemplate;

    std::vector<GearHolder*> allGearHolders() const;
    void SpwanGear();
    GearHolder* GetAvailableHolder() const;
    bool IfGearOnSelectionPanel(const Gear* a_gear, int a_gearLevel) const;
};

}  // namespace game
