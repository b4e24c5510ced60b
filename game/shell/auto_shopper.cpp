/*
 * Runs the built-in player's shop visits as a state machine that moves on with each Update call: a
 * running tap or drag goes first, then the last drop is judged, and after that a new act may be
 * chosen. StartPurchase filters and sorts the cards, TargetCellFor picks the cell, and
 * ContinueDrag spreads the moves and the lift over later frames. tapAt_ and dragStep_ tell which
 * gesture holds the finger, so two never overlap. sinceLastAct_ spaces the acts, and the counters
 * of an opening start afresh when the shop is next seen open.
 */
#include "game/shell/auto_shopper.h"

#include "engine/core/runtime.h"
#include "engine/input/input.h"
#include "engine/render/camera.h"
#include "game/board/active_grid.h"
#include "game/board/drag_manager.h"
#include "game/board/gear.h"
#include "game/board/gear_holder.h"
#include "game/core/game_manager.h"
#include "game/economy/no_weapon_popup.h"
#include "game/economy/ui_gear_purchase.h"
#include "game/shell/finger_tap.h"

#include <algorithm>
#include <vector>

namespace game {

namespace {
bool IsFreePlayCell(const GearHolder* cell) {
    return cell && !cell->triggerIfApplicable && !cell->isOptionGearHolder && cell->IsUsable() &&
           !cell->HasGear();
}

bool TouchesMotor(const GearHolder& cell) {
    const auto neighbors = cell.Neighbors();
    return std::any_of(neighbors.begin(), neighbors.end(),
                       [](const GearHolder* n) { return n && n->triggerIfApplicable; });
}

// Next to a motor or to a gear: a gear placed there joins a turning group.
bool TouchesMachine(const GearHolder& cell) {
    const auto neighbors = cell.Neighbors();
    return std::any_of(neighbors.begin(), neighbors.end(),
                       [](const GearHolder* n) { return n && (n->triggerIfApplicable || n->HasGear()); });
}

// A weapon lying in an option holder does not count as being on the board.
bool BoardHasWeapon(const ActiveGrid& grid) {
    return std::any_of(
        grid.gearHolders.begin(), grid.gearHolders.end(), [](const engine::Ref<GearHolder>& r) {
            const GearHolder* cell = r.Get();
            const Gear* g = cell && !cell->isOptionGearHolder ? cell->attachedGear.Get() : nullptr;
            return g && g->gearType == GearType::Weapon;
        });
}

NoWeaponPopup* FindNoWeaponPopup(engine::Runtime& runtime) {
    engine::Entity* e = runtime.FindEntity("NoWeaponPopup");
    return e ? e->GetComponent<NoWeaponPopup>() : nullptr;
}
}  // namespace

AutoShopper& AutoShopper::On(engine::Entity& host) {
    if (AutoShopper* existing = host.GetComponent<AutoShopper>()) return *existing;
    return *host.AddComponent<AutoShopper>();
}

// Returns the first free cell of the highest rank, or null when no cell is free. Beside a motor a
// weapon scores 2, while a number gear scores 1 there, since a motor also counts as part of the
// machine.
GearHolder* AutoShopper::TargetCellFor(const Gear& gear) const {
    const ActiveGridHolder* grids = ActiveGridHolder::Instance();
    const ActiveGrid* grid = grids ? grids->GetCurrentGrid() : nullptr;
    if (!grid) return nullptr;
    GearHolder* best = nullptr;
    // Starting below rank 0 lets a free cell that touches nothing still be chosen.
    int bestRank = -1;
    for (const auto& r : grid->gearHolders) {
        GearHolder* cell = r.Get();
        if (!IsFreePlayCell(cell)) continue;
        // A weapon wants a motor's sweep most; anything else wants to join a group.
        const int rank = gear.gearType == GearType::Weapon && TouchesMotor(*cell) ? 2
                         : TouchesMachine(*cell)                                  ? 1
                                                                                  : 0;
        if (rank > bestRank) {
            best = cell;
            bestRank = rank;
        }
    }
    return best;
}

bool AutoShopper::Update() {
    auto& runtime = GetRuntime();
    // Running gestures are handled before the game-over and screen-change checks below, so a
    // finger that went down is also lifted when the battle ends in between.
    if (tapAt_) {
        // The finger lifts a frame after it went down, where it went down: the button's click.
        runtime.Get<engine::Input>().Inject({engine::PointerPhase::Up, *tapAt_, 0});
        tapAt_.reset();
        return true;
    }
    if (dragStep_ >= 0) {
        ContinueDrag();
        return true;
    }
    // The finger came up on the last frame: the drop has been judged since.
    if (pendingCheck_) {
        pendingCheck_ = false;
        // A drop counts as a purchase when the gear still exists and its draggable item is marked
        // as purchased; otherwise the total stays as it was.
        if (Gear* g = carried_.Get(); g && g->draggableItem.iaPurchased) ++purchases;
        carried_.Reset();
    }
    // Frames spent on a gesture return before this line, so they add nothing to the pause.
    sinceLastAct_ += runtime.UnscaledDeltaTime();
    GameManager* gm = GameManager::Instance();
    if (!gm || gm->gameOver || runtime.ScreenChangePending()) return false;
    if (NoWeaponPopup* popup = FindNoWeaponPopup(runtime); popup && popup->IsShowing()) {
        if (sinceLastAct_ < kPauseSeconds) return true;
        // This player has nothing better to put there: the wave starts as it is.
        if (ButtonView* go = popup->continueButton.Get(); go && StartTap(*go)) {
            sinceLastAct_ = 0.0f;
            return true;
        }
        return false;
    }
    UIGearPurchase* shop = gm->UIgearPurchase.Get();
    // Leaving the shop or the arranging state forgets the opening, so the next one gets a new drag
    // budget and a new reroll.
    if (!shop || !shop->shown || gm->state != GameManager::GameState::GearArrange) {
        shopWasOpen_ = false;
        return false;
    }
    if (!shopWasOpen_) {
        shopWasOpen_ = true;
        rerolledThisOpening_ = false;
        dragsThisOpening_ = 0;
    }
    // The cards are still being filled: what they will offer is not known yet.
    if (shop->spawnRoutine != 0 || shop->IsCallPending(UIGearPurchase::kFillCall)) return true;
    return StartPurchase();
}

// Starts at most one act per call. True means that a gesture began or that the pause before one is
// still running; false leaves the frame to the caller. Update has already checked the game manager
// and the shop, which are used here without another test.
bool AutoShopper::StartPurchase() {
    GameManager* gm = GameManager::Instance();
    UIGearPurchase* shop = gm->UIgearPurchase.Get();
    const DragManager* drags = DragManager::Instance();
    const ActiveGridHolder* grids = ActiveGridHolder::Instance();
    const ActiveGrid* grid = grids ? grids->GetCurrentGrid() : nullptr;
    const engine::Camera* camera = engine::Camera::Main();
    if (!drags || !drags->shouldDrag || drags->isDragging || drags->onlyFixedDragItems || !grid || !camera ||
        dragsThisOpening_ >= kMaxDragsPerOpening) {
        return false;
    }
    // Paid with coins only: this player watches no ads.
    std::vector<UIGearOption*> payable;
    for (const auto& r : shop->optionList) {
        UIGearOption* card = r.Get();
        if (card && card->OfferedGear() && card->interactive && !card->rvOfferVisible &&
            card->CanPlayerAfford())
            payable.push_back(card);
    }
    // While the board has no weapon, one payable weapon card is enough to drop all the other
    // kinds, even cheaper ones. With no such card the list stays whole.
    if (!BoardHasWeapon(*grid)) {
        const bool weaponOffered = std::any_of(payable.begin(), payable.end(), [](const UIGearOption* c) {
            return c->OfferedGear()->gearType == GearType::Weapon;
        });
        if (weaponOffered) {
            std::erase_if(payable, [](const UIGearOption* c) {
                return c->OfferedGear()->gearType != GearType::Weapon;
            });
        }
    }
    // The stable sort keeps the shop's order among equal prices: with prices 30, 10, 10 the second
    // card is tried first, then the third, then the first.
    std::stable_sort(payable.begin(), payable.end(),
                     [](const UIGearOption* a, const UIGearOption* b) { return a->price < b->price; });
    for (UIGearOption* card : payable) {
        Gear* gear = card->OfferedGear();
        GearHolder* target = TargetCellFor(*gear);
        if (!target) continue;
        // The wait comes after a card and a cell are found, so the caller is held back only when
        // there is something to do.
        if (sinceLastAct_ < kPauseSeconds) return true;
        carried_ = gear;
        // Counted when the drag starts, so refused drops use up the budget too.
        ++dragsThisOpening_;
        // Both ends are fixed in screen coordinates here; the drag does not follow a camera or a
        // cell that moves later.
        dragFrom_ = camera->WorldToScreen(gear->GetEntity().Position());
        dragTo_ = camera->WorldToScreen(target->GetEntity().Position());
        GetRuntime().Get<engine::Input>().Inject({engine::PointerPhase::Down, dragFrom_, 0});
        dragStep_ = 0;
        return true;
    }
    // Nothing here to pay for: one free reroll may bring something.
    if (payable.empty() && !rerolledThisOpening_ && shop->RerollPrice == 0 && shop->RerollButton) {
        if (sinceLastAct_ < kPauseSeconds) return true;
        // Set before the tap, so a button that cannot be tapped is not tried again in this
        // opening.
        rerolledThisOpening_ = true;
        if (StartTap(*shop->RerollButton)) {
            ++rerolls;
            sinceLastAct_ = 0.0f;
            return true;
        }
    }
    // Also reached when there are payable cards but no free cell for them: the list is not empty
    // then, so no reroll is tried.
    return false;
}

bool AutoShopper::StartTap(ButtonView& button) {
    const std::optional<glm::vec2> at = TapPointOf(GetRuntime(), button);
    if (!at) return false;
    GetRuntime().Get<engine::Input>().Inject({engine::PointerPhase::Down, *at, 0});
    tapAt_ = *at;
    return true;
}

// With 10 drag steps and 8 settle frames, calls 1 to 10 each move the finger a tenth of the way,
// calls 11 to 18 repeat the target point because t is capped at 1, and call 19 lifts it.
void AutoShopper::ContinueDrag() {
    auto& input = GetRuntime().Get<engine::Input>();
    ++dragStep_;
    if (dragStep_ <= kDragSteps + kSettleFrames) {
        const float t = std::min(1.0f, static_cast<float>(dragStep_) / static_cast<float>(kDragSteps));
        input.Inject({engine::PointerPhase::Move, dragFrom_ + (dragTo_ - dragFrom_) * t, 0});
        return;
    }
    input.Inject({engine::PointerPhase::Up, dragTo_, 0});
    dragStep_ = -1;
    sinceLastAct_ = 0.0f;
    pendingCheck_ = true;
}

}  // namespace game
