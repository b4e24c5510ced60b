/*
 * Fills, empties and turns one board cell. A gear, whether already linked at start, spawned from
 * the configuration or dropped in later, goes through AttachGear, which aligns it, links gear and
 * cell both ways and then rebinds the drive train. A motor takes another route: it is linked
 * through triggerIfApplicable and does not occupy attachedGear. RotateGear and
 * TriggerNeighborRotation call each other to pass a turn on depth-first, sharing one visited list
 * so that loops of gears come to an end.
 */
#include "game/board/gear_holder.h"

#include "engine/core/entity.h"
#include "engine/core/log.h"
#include "game/board/gear.h"
#include "game/board/gear_catalogue.h"
#include "game/board/gear_connection_manager.h"
#include "game/board/gear_controller.h"
#include "game/board/gear_trigger.h"
#include "game/core/game_manager.h"
#include "game/core/pool_manager.h"

#include <algorithm>
#include <cmath>

namespace game {

bool GearHolder::IsUsable() const {
    if (!GetEntity().ActiveInHierarchy()) return false;
    const engine::Collider* collider = cellCollider.Get();
    // A cell with no collider linked counts as usable; a linked one has to be enabled.
    return !collider || collider->Enabled();
}

std::array<GearHolder*, 4> GearHolder::Neighbors() const {
    return {topNeighbor.Get(), bottomNeighbor.Get(), leftNeighbor.Get(), rightNeighbor.Get()};
}

// The manager is stored first because AttachGear ends in Rebind, which does nothing while that
// link is empty. A gear already in the cell takes precedence over the spawn configuration.
void GearHolder::InitializeHolder(GearConnectionManager* connectionManager) {
    gearConnectionManager = connectionManager ? connectionManager : GearConnectionManager::Instance();
    if (Gear* gear = attachedGear.Get()) {
        AttachGear(gear);
    } else if (spawnGearOnStart) {
        // Set before spawning: HoldsFixedGear and the screws shown by AttachGear both depend on
        // lockGear together with spawnGearOnStart.
        lockGear = true;
        SpawnConfiguredGear();
    }
}

void GearHolder::SpawnConfiguredGear() {
    PoolManager* pools = PoolManager::Instance();
    // spawnMotorGear is enough by itself to pick a motor, while the Trigger gear type counts only
    // together with spawnGearOnStart.
    if (spawnMotorGear || (spawnGearOnStart && spawnGearType == GearType::Trigger)) {
        if (!pools) {
            engine::Log::Warning("GearHolder: no PoolManager for the motor.");
            return;
        }
        GearTrigger* motor = pools->GetGearTrigger(GetEntity().Position());
        if (!motor) return;
        // Both links are set before the motor is switched on, since its OnStart reads GearHolder
        // and gives up when that is null.
        motor->connectionManager = gearConnectionManager;
        motor->GearHolder = this;
        triggerIfApplicable = motor;
        motor->GetEntity().SetActive(true);
        return;
    }
    const std::optional<GearData> data = GetSpawnGearData();
    if (!data) {
        engine::Log::Warning("GearHolder: Unable to find GearData for spawn configuration.");
        return;
    }
    if (!pools || !pools->GenericGearPool) {
        engine::Log::Warning("GearHolder: no PoolManager for the gear.");
        return;
    }
    const GameManager* gm = GameManager::Instance();
    engine::Entity* parent = gm ? gm->gearParent.Get() : nullptr;
    Gear* gear = pools->GenericGearPool->Get(GetEntity().Position(), 0.0f, parent, true);
    if (!gear) return;
    gear->InitGear(*data);
    gear->draggableItem.iaPurchased = true;
    // A fixed gear is the player's as much as a bought one: it follows the battle's state and shows
    // its output between waves.
    gear->OnPurchased();
    AttachGear(gear);
    // This goes by lockGear alone, so a locked gear shows its screws here even when
    // spawnGearOnStart is off.
    ShowScrews(gear, lockGear);
}

// Returns a copy of the first catalogue record that matches the configured type and subtype. The
// result is empty without a catalogue, without a match, or for a type that has no case here.
std::optional<GearData> GearHolder::GetSpawnGearData() const {
    GearCatalogue* catalogue = GearCatalogue::Instance();
    if (!catalogue) return std::nullopt;
    switch (spawnGearType) {
        case GearType::Weapon:
            for (const GearData& g : catalogue->allGearData) {
                if (g.type == GearType::Weapon && g.WeaponType == spawnWeaponType) return g;
            }
            return std::nullopt;
        case GearType::Perk:
            for (const GearData& g : catalogue->PerkGearData) {
                if (g.type == GearType::Perk && g.PerkType == spawnPerkType) return g;
            }
            return std::nullopt;
        case GearType::Number: {
            if (spawnNumberLevel <= 0) return std::nullopt;
            int index = 0;
            // Halving until 1 counts the powers of two: 8 goes 4, 2, 1 and gives index 3. Level 1
            // gives 0, and a level between powers rounds down, so 6 goes 3, 1 and gives 2, the
            // same as 4.
            for (int v = spawnNumberLevel; v > 1; v >>= 1) ++index;  // floor(log2)
            if (const GearData* g = catalogue->NumberRecord(index)) return *g;
            return std::nullopt;
        }
        default:
            return std::nullopt;
    }
}

void GearHolder::ShowScrews(Gear* gear, bool shown) {
    if (engine::Entity* screws = gear ? gear->lockedScrews.Get() : nullptr) screws->SetActive(shown);
}

// Left is only the starting direction, which alignment replaces when a neighbour dictates another.
// A false result from alignment is logged and the gear is attached all the same, as for a first
// gear with nothing to mesh with.
void GearHolder::AttachGear(Gear* gear) {
    if (!gear) return;
    if (GearController* controller = gear->gearController.Get()) {
        controller->rotationDirection = ERotationDirection::Left;
    }
    if (!AlignGearWithNeighbors(gear))
        engine::Log::Info("No neighbors available for alignment. Gear won't attach.");
    attachedGear = gear;
    gear->InitializeScale();
    if (GearController* controller = gear->gearController.Get()) {
        if (engine::Entity* part = controller->rotatingTransform.Get()) {
            // The controller's routines end before the part is snapped to currentAngle, which
            // alignment may just have changed.
            controller->StopAllRoutines();
            part->SetLocalRotation(controller->currentAngle);
        }
    }
    gear->attachedHolder = this;
    ShowScrews(gear, lockGear && spawnGearOnStart);
    gear->Attached();
    OnGearAttached.Raise(true, this);
    // Comes last, so that the drive train is bound with attachedGear and attachedHolder already
    // pointing at each other.
    Rebind();
}

bool GearHolder::AlignGearWithNeighbors(Gear* gear) {
    if (!gear) return false;
    GearController* mine = gear->gearController.Get();
    const auto neighbours = Neighbors();
    // Motors are looked for before gears, so a motor beside the cell decides the direction even
    // when a gear lies nearer the front of the neighbour order. The gear's angle is left as it
    // was.
    for (GearHolder* n : neighbours) {
        if (!n) continue;
        if (const GearTrigger* motor = n->triggerIfApplicable.Get()) {
            if (mine) {
                mine->rotationDirection =
                    motor->RotationSpeed > 0.0f ? ERotationDirection::Left : ERotationDirection::Right;
            }
            return true;
        }
    }
    for (GearHolder* n : neighbours) {
        if (!n) continue;
        const Gear* other = n->attachedGear.Get();
        const GearController* theirs = other ? other->gearController.Get() : nullptr;
        if (!theirs) continue;
        if (mine) {
            // Teeth mesh when the new gear sits half a tooth off wherever the neighbour's tooth is
            // in the first half of its pitch.
            const float pitch = 360.0f / static_cast<float>(std::max(mine->teeth, 1));
            // With 12 teeth the pitch is 30 degrees: a neighbour at 40 has phase 10, below 15, so
            // this gear is set to 15; a neighbour at 47 has phase 17, so it is set to 0.
            const float phase = std::fmod(theirs->currentAngle, pitch);
            mine->currentAngle = phase < pitch / 2.0f ? pitch / 2.0f : 0.0f;
            // Meshed wheels turn opposite ways. The first neighbour with a controller settles it,
            // and the others are not consulted.
            mine->rotationDirection = theirs->rotationDirection == ERotationDirection::Left
                                          ? ERotationDirection::Right
                                          : ERotationDirection::Left;
        }
        return true;
    }
    return false;
}

// An empty cell or a fixed gear makes this a no-op, so callers cannot take the gear's removal for
// granted.
void GearHolder::DetachGear() {
    Gear* gear = attachedGear.Get();
    if (!gear || HoldsFixedGear()) return;
    if (GearTrigger* motor = triggerIfApplicable.Get()) motor->OnConnectionModified.Raise();
    gear->Deattach();
    gear->attachedHolder.Reset();
    // Raised while attachedGear is still set, so a listener can read from the holder which gear is
    // leaving. Rebind waits until the link is cleared.
    OnGearAttached.Raise(false, this);
    attachedGear.Reset();
    Rebind();
}

// Unlinks the gear, then lets it shrink away. Unlike DetachGear it raises no OnGearAttached and
// does not rebind; Onmerge is the public call for a rebind.
void GearHolder::DestroyGear() {
    Gear* gear = attachedGear.Get();
    if (!gear || HoldsFixedGear()) return;
    gear->Deattach();
    gear->attachedHolder.Reset();
    attachedGear.Reset();
    gear->ScaleAndKill();
}

void GearHolder::Onmerge() {
    Rebind();
}

void GearHolder::Rebind() {
    if (GearConnectionManager* manager = gearConnectionManager.Get()) manager->BindAllGears();
}

// A null `visited` marks the start of a walk; neighbours are called with the list in use. A gear
// without a controller ends the walk at its cell.
void GearHolder::RotateGear(GearHolder* sender, std::vector<GearHolder*>* visited) {
    Gear* gear = attachedGear.Get();
    GearController* controller = gear ? gear->gearController.Get() : nullptr;
    if (!controller) return;
    std::vector<GearHolder*> own;
    if (!visited) {
        // A sweep starts a walk: the drive train's scratch list saves an allocation per sweep.
        if (GearConnectionManager* manager = gearConnectionManager.Get()) {
            // The list belongs to the manager and not to this cell, so a second walk must not
            // start inside a running one: clearing it would make the outer walk forget where it
            // has been.
            manager->rotateVisited.clear();
            visited = &manager->rotateVisited;
        }
    }
    std::vector<GearHolder*>& seen = visited ? *visited : own;
    // In a full 2x2 block the walk from the top left goes bottom left, bottom right, top right and
    // then meets the top left again. Without this check it would circle for ever and turn the
    // gears repeatedly.
    if (std::find(seen.begin(), seen.end(), this) != seen.end()) return;
    seen.push_back(this);
    controller->Rotate();
    TriggerNeighborRotation(sender, seen);
}

void GearHolder::TriggerNeighborRotation(GearHolder* sender, std::vector<GearHolder*>& visited) {
    for (GearHolder* n : Neighbors()) {
        // Skipping the sender saves a call that the visited list would turn away anyway. In a walk
        // started by a motor the sender is null, so no neighbour is skipped for it.
        if (!n || !n->HasGear() || n == sender) continue;
        n->RotateGear(this, &visited);
    }
}

}  // namespace game
