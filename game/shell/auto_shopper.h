// AutoShopper: the built-in player's shopping between waves: it takes the cheapest card it can pay for
// (a weapon first while the board has none) and drags its gear onto the board with the finger, through
// the real touch path, rerolls a free offer that holds nothing it can pay for, and starts a wave the
// no-weapon warning holds back.
#pragma once

#include "engine/core/component.h"
#include "engine/core/entity.h"
#include "engine/core/ref.h"

#include <glm/vec2.hpp>

#include <optional>

namespace game {

class ButtonView;
class Gear;
class GearHolder;

class AutoShopper : public engine::Component {
public:
    static constexpr float kPauseSeconds = 0.3f;  // real time between two shopping acts
    static constexpr int kDragSteps = 10;         // finger moves of one drag, one a frame
    // The card is far from the board: the finger rests over the cell until the gear has caught up.
    static constexpr int kSettleFrames = 8;
    // Bounds an opening whose drops the board keeps refusing: the wave still starts.
    static constexpr int kMaxDragsPerOpening = 6;

    int purchases = 0;  // gears bought and placed
    int rerolls = 0;

    // The shopper of `host`, made on first use.
    static AutoShopper& On(engine::Entity& host);

    // One frame of shopping. True while the shopper holds the finger, waits for the cards or has just
    // acted: the caller then leaves the frame alone.
    bool Update();

private:
    bool StartPurchase();
    // Puts the finger down on the button where the player would; it lifts on the next frame.
    bool StartTap(ButtonView& button);
    void ContinueDrag();
    GearHolder* TargetCellFor(const Gear& gear) const;

    float sinceLastAct_ = 0.0f;
    int dragStep_ = -1;  // -1: the finger is up
    glm::vec2 dragFrom_{0.0f}, dragTo_{0.0f};
    std::optional<glm::vec2> tapAt_;
    engine::Ref<Gear> carried_;
    bool pendingCheck_ = false;
    bool rerolledThisOpening_ = false;
    int dragsThisOpening_ = 0;
    bool shopWasOpen_ = false;
};

}  // namespace game
