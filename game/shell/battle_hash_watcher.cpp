/*
 * Checks the current battle every frame and raises its state hash once, when game over is first
 * seen. A different game manager arms it again for the next battle.
 */
#include "game/shell/battle_hash_watcher.h"

#include "game/core/game_manager.h"

namespace game {

void BattleHashWatcher::OnLateUpdate() {
    GameManager* gm = GameManager::Instance();
    if (!gm) return;
    if (watched_.Get() != gm) {
        watched_ = gm;
        endSeen_ = false;
    }
    if (!gm->gameOver || endSeen_) return;
    endSeen_ = true;
    OnBattleHashed.Raise(HashBattleState(GetRuntime()));
}

BattleHashWatcher& InstallBattleHashWatcher(engine::Runtime& runtime) {
    engine::Entity* host = runtime.CreateEntity("BattleHashWatcher");
    host->KeepAcrossScreens();
    return *host->AddComponent<BattleHashWatcher>();
}

}  // namespace game
