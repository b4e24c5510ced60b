/*
 * Sells motors: a click pays the price, puts a motor into a randomly chosen free cell and doubles
 * the price. Coin changes, rebinds and game state changes all lead to UpdateUI, which looks for
 * room again and sets the label and the button. free_ is a scratch list, rebuilt by
 * CollectFreeCells before each use, so its contents should not be relied on between calls.
 */
#include "game/board/gear_trigger_added.h"

#include "engine/core/entity.h"
#include "engine/core/runtime.h"
#include "game/board/active_grid.h"
#include "game/board/gear_connection_manager.h"
#include "game/board/gear_holder.h"
#include "game/board/gear_trigger.h"
#include "game/core/pool_manager.h"
#include "game/economy/coins_manager.h"

namespace game {

void GearTriggerAdded::OnStart() {
    if (ButtonView* button = addTriggerButton.Get()) {
        button->onClick.Subscribe(this, [this] { OnButtonPressed(); });
    }
    if (CoinsManager* coins = CoinsManager::Instance()) {
        coins->OnmoneyValueChanged.Subscribe(this, [this] { UpdateUI(); });
    }
    // Every gear placed, lifted or merged rebinds: the room left for a motor may have changed.
    if (GearConnectionManager* manager = GearConnectionManager::Instance()) {
        manager->OnRebound.Subscribe(this, [this] { UpdateUI(); });
    }
    if (GameManager* gm = GameManager::Instance()) {
        gm->onGameStateChanged.Subscribe(this, [this](GameManager::GameState st) { OnGameStateChanged(st); });
        // Applied at once because the subscription reports later changes only; otherwise
        // arranging_ would not reflect the current state until the next one.
        OnGameStateChanged(gm->state);
    } else {
        UpdateUI();
    }
}

void GearTriggerAdded::OnGameStateChanged(GameManager::GameState state) {
    arranging_ = state == GameManager::GameState::GearArrange;
    // When the button sits on this component's own entity it is not switched off, as that would
    // switch off this component too; it is then just made non-interactable.
    if (ButtonView* button = addTriggerButton.Get(); button && &button->GetEntity() != &GetEntity()) {
        button->GetEntity().SetActive(arranging_);
    }
    UpdateUI();
}

void GearTriggerAdded::CollectFreeCells() {
    free_.clear();
    const ActiveGridHolder* holder = ActiveGridHolder::Instance();
    const ActiveGrid* grid = holder ? holder->GetCurrentGrid() : nullptr;
    if (!grid) return;
    for (const auto& r : grid->gearHolders) {
        GearHolder* cell = r.Get();
        // A hidden cell (a motor's own) or one behind a closed lock cannot take a motor either.
        if (!cell || cell->isOptionGearHolder || cell->HasGear() || cell->triggerIfApplicable ||
            !cell->IsUsable()) {
            continue;
        }
        free_.push_back(cell);
    }
}

// Rebuilds free_ although it is const, so do not call it while going through that list.
bool GearTriggerAdded::HasFreeCell() const {
    const_cast<GearTriggerAdded*>(this)->CollectFreeCells();
    return !free_.empty();
}

void GearTriggerAdded::UpdateUI() {
    const CoinsManager* coins = CoinsManager::Instance();
    const bool room = HasFreeCell();
    if (TextView* text = priceText.Get()) text->SetText(room ? std::to_string(price) : "NO ROOM");
    if (ButtonView* button = addTriggerButton.Get()) {
        // Needs the arranging phase, a free cell, a coins manager and enough coins, all at once.
        button->interactable = arranging_ && room && coins && coins->coins >= static_cast<float>(price);
    }
}

void GearTriggerAdded::OnButtonPressed() {
    CoinsManager* coins = CoinsManager::Instance();
    // The click checks the conditions again and does not rely on the button having been refreshed
    // in time.
    if (!arranging_ || !coins || coins->coins < static_cast<float>(price)) return;
    // The cell is found before anything is paid: with no room the coins stay where they are.
    if (!HasFreeCell()) {
        UpdateUI();
        return;
    }
    if (!coins->RemoveCoins(static_cast<float>(price))) return;
    AddRandomTrigger();
    // A price of 50 becomes 100, then 200. The label is refreshed afterwards, since any refresh
    // set off by the payment still used the old price.
    price *= 2;
    UpdateUI();
}

// Collects the cells itself, so it works without a prior HasFreeCell call. It returns false when
// there is no free cell, no pool manager or no motor to be had.
bool GearTriggerAdded::AddRandomTrigger() {
    CollectFreeCells();
    PoolManager* pools = PoolManager::Instance();
    if (free_.empty() || !pools) return false;
    const int pick = GetRuntime().Rng("board").Range(0, static_cast<int>(free_.size()));
    GearHolder* cell = free_[static_cast<std::size_t>(pick)];
    GearTrigger* motor = pools->GetGearTrigger(cell->GetEntity().Position());
    if (!motor) return false;
    motor->connectionManager = GearConnectionManager::Instance();
    motor->GearHolder = cell;
    // From here CollectFreeCells passes over this cell, even before the motor's OnStart hides it.
    // The links are made before activation because OnStart needs them.
    cell->triggerIfApplicable = motor;
    if (ActiveGridHolder* holder = ActiveGridHolder::Instance()) {
        if (ActiveGrid* grid = holder->GetCurrentGrid()) grid->AddTriggerHolder(cell);
    }
    motor->GetEntity().SetActive(true);
    return true;
}

}  // namespace game
