/*
 * Turns a finger's press, move and release into a gear being carried, placed, merged, bought,
 * tapped or sent back. Pointer handlers pass world positions to DragManager, whose calls are
 * expected to come back as OnStartDrag, OnDrag and OnEndDrag. While the gear moves, the probes
 * look up the cell beneath it and remember two cells: the one it left and the one it may enter.
 * The release evaluates the probes once more, settles payment if the gear is not yet owned, and
 * then places or merges. Cells are settled before the final move tween starts, because attaching a
 * gear restarts its animations.
 */
#include "game/board/draggable_item.h"

#include "engine/core/entity.h"
#include "engine/core/log.h"
#include "engine/core/runtime.h"
#include "engine/tween/tweens.h"
#include "engine/world/world_input.h"
#include "game/battle/wave_manager.h"
#include "game/board/board_layers.h"
#include "game/board/drag_manager.h"
#include "game/board/gear.h"
#include "game/board/gear_holder.h"
#include "game/core/game_manager.h"
#include "game/economy/coins_manager.h"
#include "game/economy/gear_selector_manager.h"
#include "game/monetisation/ads_manager.h"
#include "game/retention/mission_types.h"

#include <glm/geometric.hpp>

#include <algorithm>
#include <cmath>

namespace game {

namespace {
// One step of a critically damped spring towards `target`: follows closely without overshooting.
glm::vec3 SmoothDamp(glm::vec3 current, glm::vec3 target, glm::vec3& velocity, float smoothTime, float dt) {
    // The floor keeps the division below finite when the smoothing time is zero.
    smoothTime = std::fmax(0.0001f, smoothTime);
    const float omega = 2.0f / smoothTime;
    const float x = omega * dt;
    const float e = 1.0f / (1.0f + x + 0.48f * x * x + 0.235f * x * x * x);
    const glm::vec3 change = current - target;
    const glm::vec3 temp = (velocity + omega * change) * dt;
    velocity = (velocity - omega * temp) * e;
    glm::vec3 out = target + (change + temp) * e;
    // Never past the target.
    if (glm::dot(target - current, out - target) > 0.0f) {
        out = target;
        // Since out was just set to target, this leaves the velocity at zero and the next step
        // starts from rest.
        velocity = (out - target) / std::fmax(dt, 1e-6f);
    }
    return out;
}

// The restriction of the tutorial step that is playing, or none.
const TutorialDropRestriction* ActiveTutorialDrop() {
    const DragManager* drags = DragManager::Instance();
    return drags && drags->tutorialDrop.Active() ? &drags->tutorialDrop : nullptr;
}
}  // namespace

// ------------------------------------------------------------------------------------------ probe

void RaycastPointers::OnStartDrag() {
    // Remembers the cell the gear leaves and empties it, so that the cell counts as free during
    // the drag. A cell that reports a fixed gear keeps its gear attached; SwitchGrid detaches it
    // later if the drop succeeds.
    Gear* g = draggableItem ? draggableItem->gear.Get() : nullptr;
    if (!g) return;
    CurrentGrid = g->attachedHolder;
    GearHolder* cell = CurrentGrid.Get();
    if (cell && !cell->HoldsFixedGear()) cell->DetachGear();
}

// Classifies the cell under the gear's centre. A free cell gives {true, false}, a cell with an
// equal gear gives {false, true}, and anything else gives {false, false}. AssumedGrid is set in
// the first two cases and cleared in the last, so a merge is deliberately not a hit.
std::pair<bool, bool> RaycastPointers::CheckHit() {
    upgradable = false;
    GotHit = true;
    Gear* dragged = draggableItem ? draggableItem->gear.Get() : nullptr;
    GearHolder* cell = nullptr;
    if (dragged) {
        const glm::vec3 at = dragged->GetEntity().Position();
        auto& input = dragged->GetRuntime().Get<engine::WorldInput>();
        // Closed cells have their colliders off and a motor's cell is hidden: neither is found.
        cell = input.FindAt<GearHolder>({at.x, at.y}, draggableItem->GridLayers, &dragged->GetEntity());
    }
    // Shop slots are never drop targets, even when empty.
    if (!cell || cell->isOptionGearHolder) {
        AssumedGrid.Reset();
        GotHit = false;
        return {GotHit, upgradable};
    }
    const bool occupied = cell->HasGear();
    const bool equal = occupied && cell->attachedGear->isSameLevel(dragged);
    if (const TutorialDropRestriction* tutorial = ActiveTutorialDrop()) {
        // Only the slot the step points at, and only in the way the step shows.
        const bool slot = cell == tutorial->RestrictedDropSlot.Get();
        if (slot && tutorial->CurrentSwipeIsMerge && equal) {
            AssumedGrid = cell;
            GotHit = false;
            upgradable = true;
        } else if (slot && !tutorial->CurrentSwipeIsMerge && !occupied) {
            AssumedGrid = cell;
        } else {
            AssumedGrid.Reset();
            GotHit = false;
        }
        return {GotHit, upgradable};
    }
    if (occupied && equal) {
        AssumedGrid = cell;
        GotHit = false;
        upgradable = true;
    } else if (occupied) {
        AssumedGrid.Reset();
        GotHit = false;
    } else {
        AssumedGrid = cell;
    }
    return {GotHit, upgradable};
}

// Moves the gear from CurrentGrid to AssumedGrid. Without a target, or with one that is not the
// tutorial's slot, the gear returns to the cell it came from.
void RaycastPointers::SwitchGrid() {
    Gear* g = draggableItem ? draggableItem->gear.Get() : nullptr;
    if (!g) return;
    GearHolder* target = AssumedGrid.Get();
    const TutorialDropRestriction* tutorial = ActiveTutorialDrop();
    if (!target || (tutorial && target != tutorial->RestrictedDropSlot.Get())) {
        if (GearHolder* back = CurrentGrid.Get()) back->AttachGear(g);
        return;
    }
    // The old cell is released only if it still holds this gear, which is the case when
    // OnStartDrag left a fixed gear in place. Another gear that has taken the cell is not
    // disturbed.
    if (GearHolder* old = CurrentGrid.Get(); old && old->attachedGear.Get() == g) old->DetachGear();
    CurrentGrid = target;
    target->AttachGear(g);
}

void RaycastPointers::OnEndDrag(bool allhit) {
    if (allhit) {
        SwitchGrid();
        return;
    }
    Gear* g = draggableItem ? draggableItem->gear.Get() : nullptr;
    GearHolder* back = CurrentGrid.Get();
    // The cell is refilled only when empty: a fixed gear never left it, so attaching again is not
    // needed.
    if (g && back && !back->HasGear()) back->AttachGear(g);
}

// ------------------------------------------------------------------------------------------ item

void DraggableItem::OnCreate() {
    if (!gear) gear = GetEntity().GetComponent<Gear>();
    // A zero mask counts as not configured and falls back to the cell layer.
    if (GridLayers == 0) GridLayers = engine::LayerBit(board_layers::kCell);
    if (RaycastPoints.empty()) RaycastPoints.emplace_back();
    // The probes keep a raw pointer to this item. One added after this point needs InitThisPoint
    // too, or its CheckHit finds no gear and reports no hit.
    for (auto& probe : RaycastPoints) probe.InitThisPoint(this);
}

// Ownership is stored in the gear's own record, not here, so pooling the gear clears it.
bool DraggableItem::iaPurchased() const {
    const Gear* g = gear.Get();
    return g && g->draggableItem.iaPurchased;
}

// Only records the starting state. The gear stays in its cell until OnDrag sees real movement,
// which lets a short press end as a tap without detaching anything.
void DraggableItem::OnStartDrag(glm::vec2 p) {
    const glm::vec3 at = GetEntity().Position();
    isBeingDragged = true;
    // x and y are the distance from finger to gear, so the gear does not jump to the finger; z is
    // the gear's own depth, kept unchanged through the drag.
    dragOffset = {at.x - p.x, at.y - p.y, at.z};
    OnStartDragAction.Raise();
    _dragInitiated = false;
    _preDragWorldPos = at;
    _startPointerPos = p;
    dragVelocity = glm::vec3(0.0f);
}

void DraggableItem::OnDrag(glm::vec2 p) {
    // The cell is released once per drag, when the finger is more than CLICK_THRESHOLD away from
    // where it went down. Coming back nearer does not turn the drag into a tap again.
    if (!_dragInitiated && glm::length(p - _startPointerPos) > CLICK_THRESHOLD) {
        _dragInitiated = true;
        for (auto& probe : RaycastPoints) probe.OnStartDrag();
    }
    engine::Entity& e = GetEntity();
    const glm::vec3 target{p.x + dragOffset.x, p.y + dragOffset.y, dragOffset.z};
    // The lower bound keeps the spring moving in a frame that reports no elapsed time.
    const float dt = std::fmax(GetRuntime().UnscaledDeltaTime(), 1.0f / 240.0f);
    e.SetPosition(SmoothDamp(e.Position(), target, dragVelocity, kSmoothTime, dt));
    // Runs after the move because the probes read the gear's new position.
    EvaluatePlacement();
    OnDragAction.Raise();
}

// A placement is valid when all probes hit free cells or at least one found an equal gear. The
// first merge found supplies assumedGridData; with no probes the result is false.
bool DraggableItem::EvaluatePlacement() {
    assumedGridData.Reset();
    allHit = !RaycastPoints.empty();
    upgradable = false;
    for (auto& probe : RaycastPoints) {
        probe.CheckHit();
        if (probe.upgradable && !upgradable) {
            upgradable = true;
            assumedGridData = probe.AssumedGrid;
        }
        if (!probe.GotHit) allHit = false;
    }
    return allHit || upgradable;
}

void DraggableItem::OnEndDrag() {
    if (!isBeingDragged) return;
    isBeingDragged = false;
    OnEndDragAction.Raise();
    OnPlaced.Raise();
    Gear* g = gear.Get();
    if (!g) return;
    // The finger never passed the threshold, so the cell was not released and no placement is
    // tried.
    if (!_dragInitiated) {
        g->OnTap();
        return;
    }
    if (!EvaluatePlacement()) {
        // Back into its cell first: attaching restarts the gear's own animations, the move among them.
        FinalizeRaycasters(false);
        SnapBack();
        return;
    }
    const GearData* record = g->GearDataOriginalCopy();
    // A gear without a catalogue record costs nothing.
    const int price = record ? record->CurrentPrice() : 0;
    if (!iaPurchased()) {
        // Two cards may offer the same number gear: the second is refused once the first reached the cap.
        if (record && !record->IsAvl()) {
            FinalizeRaycasters(false);
            SnapBack();
            return;
        }
        if (g->hasActiveRvOffer) {
            // The answer may come after the item is gone, hence the reference instead of a bare
            // this. Payment and placement both wait for the callback.
            engine::Ref<DraggableItem> self(this);
            RewardedAdHandler::ShowRewarded(RewardedType::FreeGear, [self](bool success) {
                DraggableItem* item = self.Get();
                if (!item) return;
                if (success) {
                    MissionTypes::Invoke(MissionTypesEnum::WatchRewardedVideos, 1);
                    // The ad is the price: a rewarded gear costs no coins.
                    item->Purchase(true);
                    item->PlaceOrMerge();
                } else {
                    item->FinalizeRaycasters(false);
                    item->SnapBack();
                }
            });
            return;
        }
        const CoinsManager* coins = CoinsManager::Instance();
        // Affordability is checked before Purchase, so a gear that is too dear goes back with no
        // coins or records touched.
        if (coins && static_cast<float>(price) <= coins->coins) {
            Purchase();
        } else {
            FinalizeRaycasters(false);
            SnapBack();
            return;
        }
    }
    PlaceOrMerge();
}

void DraggableItem::PlaceOrMerge() {
    OnPlaced.Raise();
    Gear* g = gear.Get();
    if (!g) return;
    GearHolder* target = assumedGridData.Get();
    // Merging consumes the dragged gear: UpgradeLevel returns it to its pool, which resets this
    // item, so nothing here may run afterwards.
    if (upgradable && target && target->HasGear()) {
        target->attachedGear->UpgradeLevel(g);
        return;
    }
    // Has to precede the tween, because GridCenter reads the CurrentGrid that SwitchGrid updates.
    FinalizeRaycasters(true);
    GetRuntime().Get<engine::Tweens>().Move(&GetEntity(), GridCenter(), kPlaceSeconds);
}

namespace {
// A rare weapon bought asks for an interstitial, at once or at the start of this wave.
void NotifyIfRareWeapon(WeaponType weapon) {
    AdsManager* ads = AdsManager::Instance();
    const GearSelectorManager* selector = GearSelectorManager::Instance();
    if (!ads || !selector) return;
    const auto& rares = selector->RareWeaponIndices;
    // The list stores weapon types as integers, so the enum is cast before the search.
    if (std::find(rares.begin(), rares.end(), static_cast<int>(weapon)) == rares.end()) return;
    const GameManager* gm = GameManager::Instance();
    const WaveManager* waves = gm ? gm->waveManager.Get() : nullptr;
    // Without a wave manager the wave is passed as -1.
    ads->NotifyRareGearPurchased(waves ? waves->currentWaveIndex : -1);
}
}  // namespace

void DraggableItem::Purchase(bool free) {
    Gear* g = gear.Get();
    // An owned gear is never charged or counted twice.
    if (!g || iaPurchased()) return;
    GearData* record = g->GearDataOriginalCopy();
    const int price = record ? record->CurrentPrice() : 0;
    if (price > 0 && !free) {
        CoinsManager* coins = CoinsManager::Instance();
        if (!coins || !coins->RemoveCoins(static_cast<float>(price))) {
            engine::Log::Warning("DraggableItem: the purchase of {} coins was refused.", price);
        }
    }
    if (record) record->Purchased();
    g->OnPurchased();
    // Comes before the ownership flag is set, because SetRvOfferState redraws the pictures only
    // while the gear is not owned.
    g->SetRvOfferState(false);
    MissionTypes::Invoke(MissionTypesEnum::AttachGearsToGrid, 1);
    if (g->gearType == GearType::Number) MissionTypes::Invoke(MissionTypesEnum::PlaceNumberGears, 1);
    if (g->gearType == GearType::Weapon) MissionTypes::Invoke(MissionTypesEnum::PlaceWeaponGears, 1);
    g->draggableItem.iaPurchased = true;
    MissionTypes::Invoke(MissionTypesEnum::BuyGears, 1);
    if (g->gearType == GearType::Weapon && record) NotifyIfRareWeapon(record->WeaponType);
}

// Clears drag state but leaves the probes' link to this item, so a reused gear needs no new
// InitThisPoint.
void DraggableItem::ResetDrag() {
    isBeingDragged = false;
    _dragInitiated = false;
    allHit = false;
    upgradable = false;
    assumedGridData.Reset();
    dragVelocity = glm::vec3(0.0f);
    for (auto& probe : RaycastPoints) {
        probe.CurrentGrid.Reset();
        probe.AssumedGrid.Reset();
        probe.upgradable = false;
        probe.GotHit = false;
    }
}

void DraggableItem::SnapBack() {
    GetRuntime().Get<engine::Tweens>().Move(&GetEntity(), _preDragWorldPos, kSnapBackSeconds);
}

void DraggableItem::FinalizeRaycasters(bool success) {
    for (auto& probe : RaycastPoints) probe.OnEndDrag(success);
}

// Averages the cells held by the probes: cells at x 1 and 3 give 2. With no cell it returns the
// current position, so the placing tween goes nowhere.
glm::vec3 DraggableItem::GridCenter() const {
    glm::vec2 sum{0.0f};
    int n = 0;
    for (const auto& probe : RaycastPoints) {
        if (const GearHolder* cell = probe.CurrentGrid.Get()) {
            const glm::vec3 p = cell->GetEntity().Position();
            sum += glm::vec2(p.x, p.y);
            ++n;
        }
    }
    if (n == 0) return GetEntity().Position();
    sum /= static_cast<float>(n);
    return {sum.x, sum.y, 0.0f};
}

void DraggableItem::OnPointerDown(const engine::WorldPointer& p) {
    if (DragManager* manager = DragManager::Instance()) manager->StartDrag(this, p.world);
}

void DraggableItem::OnBeginDrag(const engine::WorldPointer& p) {
    DragManager* manager = DragManager::Instance();
    // Only the item the manager is dragging may pass on movement; a touch on another item is
    // ignored.
    if (manager && manager->draggableObject.Get() == this) manager->Drag(p.world);
}

void DraggableItem::OnDrag(const engine::WorldPointer& p) {
    DragManager* manager = DragManager::Instance();
    if (manager && manager->draggableObject.Get() == this) manager->Drag(p.world);
}

void DraggableItem::OnPointerUp(const engine::WorldPointer&) {
    DragManager* manager = DragManager::Instance();
    if (manager && manager->draggableObject.Get() == this) manager->EndDrag();
}

}  // namespace game
