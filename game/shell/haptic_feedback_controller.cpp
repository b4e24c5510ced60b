/*
 * Hands every trigger to the current haptics service; the force argument changes nothing.
 */
#include "game/shell/haptic_feedback_controller.h"

#include "game/core/game_services.h"

namespace game {

void HapticFeedbackController::Trigger(engine::HapticKind type, bool /*force*/) {
    GameServices::Current().Haptics().Play(type);
}

}  // namespace game
