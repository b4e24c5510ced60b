// AutoPlayer: plays the game headless the way a player would, by tapping the buttons on top of the
// screen (continue, play, start wave, the end panels' continue, no thanks to offers) and, before a wave,
// dragging gears on the board with the finger, for balance runs and the executable's --autoplay. It
// touches nothing a player could not touch. At the end of every battle
// it takes the battle's state hash, by which a replay of the same seed is checked.
#pragma once

#include "engine/core/component.h"
#include "engine/core/event.h"
#include "engine/core/ref.h"
#include "engine/core/runtime.h"
#include "game/core/battle_state_hash.h"

#include <glm/vec2.hpp>

#include <cstdint>
#include <optional>
#include <string_view>
#include <utility>
#include <vector>

namespace game {

class ButtonView;
class GameManager;

class AutoPlayer : public engine::Component {
public:
    float pressIntervalSeconds = 0.5f;          // real time between two presses, as a patient player
    int presses = 0;                            // taps on buttons
    int boardMoves = 0;                         // drags finished on the board
    std::vector<BattleStateHash> battleHashes;  // one per battle that ended while it played
    engine::Event<const BattleStateHash&> OnBattleHashed;

    void OnUpdate() override;
    // After everything else of the frame has run, so the hash sees the frame in which the battle ended.
    void OnLateUpdate() override;

private:
    // Picks the next arrangement on the board and puts the finger down on its gear; false when the
    // board is as good as this player can make it.
    bool StartBoardMove();
    // One frame of a running drag: the finger moves a step, or lifts after the last one.
    void ContinueBoardMove();
    // Whether a motor bought now would drive more of the board, on the average cell it may land on.
    bool WantsMotor() const;
    // The buttons to try, in order of preference.
    std::vector<std::string_view> ButtonsToPress() const;
    // Puts the finger down on the middle of the button, when it is shown, interactable and on top
    // there; the finger lifts on the next frame.
    bool StartTap(ButtonView& button);

    float sinceLastPress_ = 0.0f;
    int dragStep_ = -1;  // -1: the finger is off the board
    glm::vec2 dragFrom_{0.0f}, dragTo_{0.0f};
    std::optional<glm::vec2> tapAt_;  // a tap's finger is down here
    int movesThisArrangement_ = 0;
    std::vector<std::pair<const void*, const void*>> triedMoves_;  // (gear, target cell), this arrangement
    // The objects named like a preferred button, by preference then in object order, as of this
    // version of the object list: looked up again only when objects come, go or are renamed.
    std::vector<std::pair<std::size_t, engine::Entity*>> buttonObjects_;
    std::vector<std::string_view> buttonObjectNames_;
    std::uint64_t buttonObjectsVersion_ = ~std::uint64_t{0};
    engine::Ref<GameManager> watchedBattle_;
    bool battleEndSeen_ = false;
};

// Adds an AutoPlayer that lives across screen changes. Call after InstallGame.
AutoPlayer& InstallAutoPlayer(engine::Runtime& runtime);

}  // namespace game
