// DragManager: drives the one gear being dragged between waves: picks it up under the finger, moves
// it, and on release sells it, places it, merges it or sends it back; GearSellZone buys gears back.
#pragma once

#include "engine/core/component.h"
#include "engine/core/event.h"
#include "engine/core/ref.h"
#include "engine/physics/collider.h"
#include "game/core/game_manager.h"
#include "game/core/singleton.h"
#include "game/shell/views.h"

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

#include <string>
#include <vector>

namespace game {

class DraggableItem;
class Gear;
class GearHolder;

// What a tutorial step lets the player drop: while it plays with a slot set, only that cell takes a
// gear, and during a merge step only an equal gear there. The tutorials drive these fields.
struct TutorialDropRestriction {
    bool TutorialPlaying = false;
    engine::Ref<GearHolder> RestrictedDropSlot;
    bool CurrentSwipeIsMerge = false;

    bool Active() const { return TutorialPlaying && static_cast<bool>(RestrictedDropSlot); }
};

class GearSellZone : public Singleton<GearSellZone> {
public:
    float sellMultiplier = 0.8f;
    engine::Ref<TextView> priceLabel;
    std::vector<engine::Ref<DraggableItem>> inside;
    engine::Ref<engine::Collider> triggerColl;
    std::string lastAnimTrigger;
    bool active = false;  // the zone takes gears: a bought gear is being dragged

    void OnCreate() override;
    int SellPrice(const Gear& g) const;
    void ShowPrice(DraggableItem* d);
    void HidePrice(DraggableItem* d);
    // The dragged item is over the zone now (or not): keeps `inside` and the highlight.
    void Track(DraggableItem* d);
    bool TrySell(Gear* g);
};

class DragManager : public Singleton<DragManager> {
public:
    bool isDragging = false;
    bool shouldDrag = true;  // the first arrangement comes before any state change
    engine::Ref<DraggableItem> draggableObject;
    engine::Event<> OnDragStart;
    engine::Event<DraggableItem*> OnPurchasedGearDrag, OnPurchasedGearDragEnd;
    engine::Ref<GearSellZone> gearSellZone;
    float dragScaleMultiplier = 1.1f;
    glm::vec3 originalScale{1.0f};
    bool onlyFixedDragItems = false;
    std::vector<engine::Ref<DraggableItem>> fixedDragItems;
    TutorialDropRestriction tutorialDrop;

    void OnStart() override;
    void OnGameStateChanged(GameManager::GameState state);
    void StopDrag();
    void EnableFixedDragging(bool enable) { onlyFixedDragItems = enable; }

    // From the touch on an item: down, moves, release.
    void StartDrag(DraggableItem* item, glm::vec2 point);
    void Drag(glm::vec2 point);
    void EndDrag();

private:
    bool Allowed(const DraggableItem* item) const;
};

}  // namespace game
