// BattleHashWatcher: takes the battle's state hash once, in the frame the battle ends, for sessions
// that are not played by the autoplayer (which takes its own): a replay, a recorded monkey run.
#pragma once

#include "engine/core/component.h"
#include "engine/core/event.h"
#include "engine/core/ref.h"
#include "engine/core/runtime.h"
#include "game/core/battle_state_hash.h"

namespace game {

class GameManager;

class BattleHashWatcher : public engine::Component {
public:
    engine::Event<const BattleStateHash&> OnBattleHashed;

    // After everything else of the frame, so the hash sees the frame in which the battle ended.
    void OnLateUpdate() override;

private:
    engine::Ref<GameManager> watched_;
    bool endSeen_ = false;
};

// Adds a BattleHashWatcher that lives across screen changes. Call after InstallGame.
BattleHashWatcher& InstallBattleHashWatcher(engine::Runtime& runtime);

}  // namespace game
