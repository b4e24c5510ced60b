// Where the built-in players put a finger down to tap a button, as a person would: its centre on screen.
#pragma once

#include "engine/core/runtime.h"
#include "game/shell/views.h"

#include <glm/vec2.hpp>

#include <optional>

namespace game {

// The button's centre on screen when it is shown, interactable, allowed by its groups and what the
// finger would land on there; none when a panel covers it or it cannot be pressed.
std::optional<glm::vec2> TapPointOf(engine::Runtime& runtime, ButtonView& button);

}  // namespace game
