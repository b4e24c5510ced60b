/*
 * Carries one item through a drag and lets a sell zone buy it on release. StartDrag stores the
 * item and flags the drag, Drag moves it and has the zone track it, and EndDrag tries a sale
 * before the normal drop, then clears the stored item. The zone opens and closes through the two
 * purchased-gear events that OnStart connects. Its `inside` list, filled while it is open, decides
 * whether a release sells, so the sale has to come before the event that empties the list.
 */
#include "game/board/drag_manager.h"

#include "engine/core/entity.h"
#include "engine/core/runtime.h"
#include "engine/tween/tweens.h"
#include "game/board/board_sound.h"
#include "game/board/draggable_item.h"
#include "game/board/gear.h"
#include "game/board/gear_holder.h"
#include "game/core/init.h"
#include "game/core/numbers.h"
#include "game/economy/coins_manager.h"
#include "game/economy/gear_selector_manager.h"

#include <algorithm>
#include <cmath>

namespace game {

// ------------------------------------------------------------------------------------------ sell zone

void GearSellZone::OnCreate() {
    if (Init::LevelUnlocked() <= 0) GetEntity().SetActive(false);
    if (TextView* label = priceLabel.Get()) label->SetText("");
}

int GearSellZone::SellPrice(const Gear& g) const {
    // While the first shop of a battle is open a gear sells back at what it cost.
    const GearSelectorManager* roll = GearSelectorManager::Instance();
    // With the default multiplier, a gear that cost 10 sells for 8, or for 10 while the first roll
    // is forced.
    const float multiplier = roll && roll->ForceFirstTimeRoll ? 1.0f : sellMultiplier;
    return RoundToEven(multiplier * static_cast<float>(g.gearPrice));
}

void GearSellZone::ShowPrice(DraggableItem* d) {
    // Gears that were not bought leave the zone closed, so they can't be sold.
    if (!d || !d->iaPurchased() || !d->gear) return;
    if (TextView* label = priceLabel.Get()) label->SetText(std::to_string(SellPrice(*d->gear)));
    lastAnimTrigger = "Activate";
    if (engine::Collider* c = triggerColl.Get()) c->SetEnabled(true);
    active = true;
}

// The argument is unused, which lets OnStart pass null to put the zone in its closed state.
void GearSellZone::HidePrice(DraggableItem*) {
    if (TextView* label = priceLabel.Get()) label->SetText("");
    lastAnimTrigger = "Deactivate";
    if (engine::Collider* c = triggerColl.Get()) c->SetEnabled(false);
    active = false;
    // Whatever was over the zone is not any more: a later release must not sell it.
    inside.clear();
}

void GearSellZone::Track(DraggableItem* d) {
    if (!d) return;
    bool over = false;
    const engine::Collider* c = triggerColl.Get();
    // A closed zone counts as not over, so an item still listed is taken out below.
    if (active && c && GetEntity().ActiveInHierarchy()) {
        const glm::vec3 zone = c->GetEntity().Position();
        const glm::vec3 scale = c->GetEntity().LossyScale();
        const glm::vec3 at = d->GetEntity().Position();
        // Tests the item's centre, not its outline, against the collider's scaled box, edges
        // included and depth ignored. A width of 2 at scale 1.5 reaches 1.5 units to either side.
        over = std::fabs(at.x - zone.x) <= c->Size().x * std::fabs(scale.x) * 0.5f &&
               std::fabs(at.y - zone.y) <= c->Size().y * std::fabs(scale.y) * 0.5f;
    }
    auto it = std::find_if(inside.begin(), inside.end(),
                           [d](const engine::Ref<DraggableItem>& r) { return r.Get() == d; });
    // Acts only on a change, so the highlight trigger is set once on entering and once on leaving,
    // and an item is never listed twice.
    if (over && it == inside.end()) {
        inside.emplace_back(d);
        lastAnimTrigger = "Highlight";
    } else if (!over && it != inside.end()) {
        inside.erase(it);
        lastAnimTrigger = "DeHighlight";
    }
}

bool GearSellZone::TrySell(Gear* g) {
    if (!g) return false;
    const auto it = std::find_if(inside.begin(), inside.end(), [g](const engine::Ref<DraggableItem>& r) {
        return r && r->gear.Get() == g;
    });
    if (it == inside.end()) return false;
    // Emptied before paying, so a second call for the same gear finds nothing and returns false.
    inside.clear();
    if (CoinsManager* coins = CoinsManager::Instance()) coins->AddCoins(static_cast<float>(SellPrice(*g)));
    PlayBoardSound(SoundType::CollectSound);
    g->ScaleAndKill();
    return true;
}

// ------------------------------------------------------------------------------------------ drag

void DragManager::OnStart() {
    if (GameManager* gm = GameManager::Instance()) {
        gm->onGameStateChanged.Subscribe(this, [this](GameManager::GameState s) { OnGameStateChanged(s); });
    }
    GearSellZone* zone = gearSellZone.Get();
    if (!zone) return;
    zone->GetEntity().SetActive(Init::LevelUnlocked() > 0);
    OnPurchasedGearDrag.Subscribe(zone, [zone](DraggableItem* d) { zone->ShowPrice(d); });
    OnPurchasedGearDragEnd.Subscribe(zone, [zone](DraggableItem* d) { zone->HidePrice(d); });
    zone->HidePrice(nullptr);
}

void DragManager::OnGameStateChanged(GameManager::GameState state) {
    switch (state) {
        case GameManager::GameState::Combat:
        case GameManager::GameState::Powerups:
            shouldDrag = false;
            break;
        case GameManager::GameState::GearArrange:
            shouldDrag = true;
            break;
        // Keeps whatever the previous state allowed.
        case GameManager::GameState::Transitioning:
            break;
    }
}

// Leaves draggableObject set: Drag no longer moves the item, but EndDrag still finishes its drop,
// as it checks the item and not isDragging.
void DragManager::StopDrag() {
    isDragging = false;
    shouldDrag = false;
}

// With the restriction on and an empty list, nothing can be dragged.
bool DragManager::Allowed(const DraggableItem* item) const {
    if (!onlyFixedDragItems) return true;
    return std::any_of(fixedDragItems.begin(), fixedDragItems.end(),
                       [item](const engine::Ref<DraggableItem>& r) { return r.Get() == item; });
}

void DragManager::StartDrag(DraggableItem* item, glm::vec2 point) {
    if (!shouldDrag) return;
    if (item && Allowed(item) && !isDragging) {
        Gear* g = item->gear.Get();
        const GearHolder* cell = g ? g->attachedHolder.Get() : nullptr;
        // A gear fixed in its cell only buzzes; no drag begins.
        if (cell && cell->HoldsFixedGear()) {
            g->lastAnimTrigger = "Buzz";
        } else {
            draggableObject = item;
            isDragging = true;
            engine::Entity& e = item->GetEntity();
            // A gear still growing in is measured at its full size.
            originalScale = g ? glm::vec3(Gear::kGrownScale) : e.LocalScale();
            auto& tweens = GetRuntime().Get<engine::Tweens>();
            // A running tween, such as the growing in or the scaling back from the last release,
            // would fight the pick-up scale.
            tweens.KillTweensOf(&e);
            tweens.Scale(&e, originalScale * dragScaleMultiplier, 0.1f);
            item->OnStartDrag(point);
            if (item->iaPurchased()) OnPurchasedGearDrag.Raise(item);
        }
    }
    // Raised even when nothing was picked up, for a null, refused or fixed item, so listeners
    // can't take it as proof of a drag.
    OnDragStart.Raise();
}

void DragManager::Drag(glm::vec2 point) {
    DraggableItem* item = draggableObject.Get();
    if (!isDragging || !item) return;
    // Move first, then track: the zone tests the item's new position.
    item->OnDrag(point);
    if (GearSellZone* zone = gearSellZone.Get(); zone && item->iaPurchased()) zone->Track(item);
}

void DragManager::EndDrag() {
    DraggableItem* item = draggableObject.Get();
    if (!item) {
        isDragging = false;
        return;
    }
    auto& tweens = GetRuntime().Get<engine::Tweens>();
    tweens.Scale(&item->GetEntity(), originalScale, 0.1f);
    GearSellZone* zone = gearSellZone.Get();
    // Must run before OnPurchasedGearDragEnd, whose HidePrice empties the list TrySell searches. A
    // sold gear skips OnEndDrag, so it is not placed on the board and its dragged flag is cleared
    // here instead.
    if (item->iaPurchased() && zone && zone->TrySell(item->gear.Get())) {
        item->isBeingDragged = false;
        OnPurchasedGearDragEnd.Raise(item);
        draggableObject.Reset();
        isDragging = false;
        return;
    }
    item->OnEndDrag();
    // StartDrag refuses items outside the list, so this matters when the restriction was switched
    // on during the drag: the item in hand then stays draggable.
    if (onlyFixedDragItems && !Allowed(item)) fixedDragItems.emplace_back(item);
    isDragging = false;
    // Raised for items that were not bought too; closing a closed zone changes nothing that
    // matters to a sale.
    OnPurchasedGearDragEnd.Raise(item);
    draggableObject.Reset();
}

}  // namespace game
