// Touching UI elements by entity, for scenario tests of real screens: the touch goes through Input and
// the one hit-test path, so whatever covers the element gets it instead, as it would for a player.
#pragma once

#include <glm/vec2.hpp>

#include <optional>

namespace engine {

class Entity;
class Runtime;

// The screen point at the centre of an entity's UI rect; none when it has no rect or is inactive.
std::optional<glm::vec2> ScreenCenterOf(const Entity& entity);

// Taps the centre of the entity's rect (down, a frame, up, a frame). False, with a warning, when the
// entity has no rect or is inactive; a covered element simply does not get the tap.
bool TapUi(Runtime& runtime, const Entity& entity);

// Drags from the centre of the entity's rect by `screenDelta` over `frames` moves, then lets go.
bool DragUi(Runtime& runtime, const Entity& entity, glm::vec2 screenDelta, int frames = 10);

}  // namespace engine
