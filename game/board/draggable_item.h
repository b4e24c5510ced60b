// DraggableItem: the part of a gear that a finger moves: lifted out of its cell once the finger has
// moved, released onto a free cell, onto an equal gear to merge, bought from a shop slot, snapped
// back, or tapped. RaycastPointers: its probe that finds the cell under it.
#pragma once

#include "engine/core/event.h"
#include "engine/core/ref.h"
#include "engine/physics/physics_types.h"
#include "engine/world/world_pointer_handler.h"

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

#include <utility>
#include <vector>

namespace game {

class Gear;
class GearHolder;
class DraggableItem;

class RaycastPointers {
public:
    engine::Ref<GearHolder> CurrentGrid;
    engine::Ref<GearHolder> AssumedGrid;
    DraggableItem* draggableItem = nullptr;  // the item that owns this probe
    bool upgradable = false;
    bool GotHit = false;

    void InitThisPoint(DraggableItem* k) { draggableItem = k; }
    void OnStartDrag();
    std::pair<bool, bool> CheckHit();
    void SwitchGrid();
    void OnEndDrag(bool allhit);
};

class DraggableItem : public engine::WorldPointerHandler {
public:
    static constexpr float CLICK_THRESHOLD = 0.05f;  // world units
    static constexpr float kSmoothTime = 0.03f;      // seconds
    static constexpr float kSnapBackSeconds = 0.25f;
    static constexpr float kPlaceSeconds = 0.4f;

    // --- DraggableEntity
    bool isBeingDragged = false;
    glm::vec3 dragOffset{0.0f};
    engine::LayerMask GridLayers = 0;
    engine::Event<> OnStartDragAction, OnDragAction, OnEndDragAction, OnPlaced;

    engine::Ref<Gear> gear;
    std::vector<RaycastPointers> RaycastPoints;
    bool allHit = false;
    bool upgradable = false;
    engine::Ref<GearHolder> assumedGridData;

    bool iaPurchased() const;
    void OnCreate() override;

    void OnStartDrag(glm::vec2 p);
    void OnDrag(glm::vec2 p);
    void OnEndDrag();
    bool EvaluatePlacement();
    // Pays for the offered gear (nothing when `free`: a rewarded offer) and hooks it to the battle.
    void Purchase(bool free = false);
    void SnapBack();
    void FinalizeRaycasters(bool success);
    glm::vec3 GridCenter() const;
    // Back in the pool: no drag is running and no cell is remembered.
    void ResetDrag();

    // The world touch reaches the drag manager through the item it went down on.
    void OnPointerDown(const engine::WorldPointer& p) override;
    void OnBeginDrag(const engine::WorldPointer& p) override;
    void OnDrag(const engine::WorldPointer& p) override;
    void OnPointerUp(const engine::WorldPointer& p) override;

private:
    void PlaceOrMerge();

    bool _dragInitiated = false;
    glm::vec3 _preDragWorldPos{0.0f};
    glm::vec2 _startPointerPos{0.0f};
    glm::vec3 dragVelocity{0.0f};
};

}  // namespace game
