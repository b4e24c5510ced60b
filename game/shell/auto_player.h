// AutoPlayer: plays the game headless the way a player would, by pressing the visible buttons
// (continue, play, start wave, the end panels' continue, no thanks to offers), for balance runs and
// the executable's --autoplay. It presses nothing a player could not press. At the end of every battle
// it takes the battle's state hash, by which a replay of the same seed is checked.
#pragma once

#include "engine/core/component.h"
#include "engine/core/event.h"
#include "engine/core/ref.h"
#include "engine/core/runtime.h"
#include "game/core/battle_state_hash.h"

#include <vector>

namespace game {

class GameManager;

class AutoPlayer : public engine::Component {
public:
    float pressIntervalSeconds = 0.5f;  // real time between two presses, as a patient player
    int presses = 0;
    std::vector<BattleStateHash> battleHashes;  // one per battle that ended while it played
    engine::Event<const BattleStateHash&> OnBattleHashed;

    void OnUpdate() override;
    // After everything else of the frame has run, so the hash sees the frame in which the battle ended.
    void OnLateUpdate() override;

private:
    float sinceLastPress_ = 0.0f;
    engine::Ref<GameManager> watchedBattle_;
    bool battleEndSeen_ = false;
};

// Adds an AutoPlayer that lives across screen changes. Call after InstallGame.
AutoPlayer& InstallAutoPlayer(engine::Runtime& runtime);

}  // namespace game
