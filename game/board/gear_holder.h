// GearHolder: one board cell: at most one gear, four neighbour links, an optional configured gear or
// motor spawned when the battle opens, and the visible turn passed on through the board.
#pragma once

#include "engine/core/component.h"
#include "engine/core/event.h"
#include "engine/core/ref.h"
#include "engine/physics/collider.h"
#include "game/board/gear_data.h"

#include <array>
#include <optional>
#include <vector>

namespace game {

class Gear;
class GearTrigger;
class GearConnectionManager;

class GearHolder : public engine::Component {
public:
    engine::Ref<Gear> attachedGear;
    engine::Ref<GearHolder> topNeighbor, bottomNeighbor, leftNeighbor, rightNeighbor;
    bool isOptionGearHolder = false;
    bool lockGear = false;
    bool spawnGearOnStart = false;
    bool spawnMotorGear = false;
    GearType spawnGearType = GearType::Number;
    WeaponType spawnWeaponType = WeaponType::Bullet;
    PerkType spawnPerkType = PerkType::Health;
    int spawnNumberLevel = 1;
    engine::Ref<GearTrigger> triggerIfApplicable;
    engine::Event<bool, GearHolder*> OnGearAttached;
    bool aligned = false;
    engine::Ref<GearConnectionManager> gearConnectionManager;
    // The cell's touch collider: a disabled one (behind a closed lock) takes no drop.
    engine::Ref<engine::Collider> cellCollider;

    bool HasGear() const { return static_cast<bool>(attachedGear); }
    // A gear placed by the layout itself: it can be neither moved nor sold.
    bool HoldsFixedGear() const { return HasGear() && lockGear && spawnGearOnStart; }
    // Behind a closed lock (its collider off) or switched off: no gear may come here.
    bool IsUsable() const;
    // top, bottom, left, right; missing links are null.
    std::array<GearHolder*, 4> Neighbors() const;

    void InitializeHolder(GearConnectionManager* connectionManager);
    void AttachGear(Gear* gear);
    void DetachGear();
    void DestroyGear();
    void Onmerge();
    void SpawnConfiguredGear();
    std::optional<GearData> GetSpawnGearData() const;
    bool AlignGearWithNeighbors(Gear* gear);
    void RotateGear(GearHolder* sender, std::vector<GearHolder*>* visited);
    void TriggerNeighborRotation(GearHolder* sender, std::vector<GearHolder*>& visited);

private:
    void Rebind();
    void ShowScrews(Gear* gear, bool shown);
};

}  // namespace game
