/*
 * Sells access to a group of cells and keeps the purchase in the preferences store under a key
 * built from the lock's own index. isUnlocked drives two opposite switches: the cells' colliders
 * are on while it is true, the lock's entity is active while it is false. The environment loads
 * its locks at start; a tap then pays, opens and saves, in that order.
 */
#include "game/board/grid_locker.h"

#include "engine/core/entity.h"
#include "engine/core/log.h"
#include "engine/host/profile_store.h"
#include "game/core/profile_keys.h"
#include "game/economy/coins_manager.h"

namespace game {

std::string GridLocker::PlayerPrefKey() const {
    return std::string(keys::GridLocker) + lockerIndex;
}

void GridLocker::SetColliders(bool enabled) {
    for (const auto& r : gridColliders) {
        if (engine::Collider* c = r.Get()) c->SetEnabled(enabled);
    }
}

void GridLocker::ShowLock(bool shown) {
    GetEntity().SetActive(shown);
}

void GridLocker::LoadState() {
    // A key never written reads as 0, so a new lock starts closed.
    isUnlocked = engine::Prefs().GetInt(PlayerPrefKey(), 0) == 1;
    SetColliders(isUnlocked);
    ShowLock(!isUnlocked);
}

void GridLocker::Init() {
    if (!isUnlocked) SetColliders(false);
}

void GridLocker::OnClick() {
    if (isUnlocked) return;
    CoinsManager* coins = CoinsManager::Instance();
    if (!coins || coins->coins < static_cast<float>(price)) {
        engine::Log::Info("Not enough coins to unlock this grid locker!");
        return;
    }
    // The balance has the last word: a refused payment opens nothing.
    if (!coins->RemoveCoins(static_cast<float>(price))) {
        engine::Log::Info("Not enough coins to unlock this grid locker!");
        return;
    }
    // Unlock must precede SaveState, which writes isUnlocked: the other way round a paid lock
    // would be stored as closed.
    Unlock();
    SaveState();
}

void GridLocker::Unlock() {
    SetColliders(true);
    isUnlocked = true;
    ShowLock(false);
}

void GridLocker::SaveState() {
    engine::Prefs().SetInt(PlayerPrefKey(), isUnlocked ? 1 : 0);
    engine::Prefs().Flush();
}

void GridLocker::SetUnlocked(bool unlocked) {
    isUnlocked = unlocked;
    if (unlocked) {
        SetColliders(true);
        ShowLock(false);
    } else {
        // Init acts on isUnlocked, already set to false above, and so turns the colliders off.
        Init();
        ShowLock(true);
    }
    SaveState();
}

void GridEnvironment::OnStart() {
    for (const auto& r : gridLockers) {
        GridLocker* lock = r.Get();
        if (!lock) continue;
        lock->LoadState();
        lock->Init();
    }
}

void GridEnvironment::SaveAllLockers() {
    for (const auto& r : gridLockers) {
        if (GridLocker* lock = r.Get()) lock->SaveState();
    }
}

}  // namespace game
