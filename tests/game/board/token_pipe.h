// Lays the pipe a battle's tokens travel through: the intake they fall into and the waypoints from it
// to the fighter, as the battle screen wires them.
#pragma once

#include "engine/core/runtime.h"
#include "engine/physics/physics_world.h"
#include "game/board/gear_token.h"
#include "game/core/game_manager.h"

#include <glm/vec2.hpp>

#include <initializer_list>
#include <string>

namespace game::testing {

// Tokens fall under the battle's gravity into the intake; the path starts at the first waypoint.
inline engine::Entity* WirePipe(engine::Runtime& runtime, GameManager& gm, glm::vec2 intakeCentre,
                                glm::vec2 intakeSize, std::initializer_list<glm::vec2> waypoints) {
    runtime.Get<engine::PhysicsWorld>().SetGravity({0.0f, -9.81f});
    engine::Entity* intake = MakePipeIntake(runtime, intakeCentre, intakeSize);
    gm.pathPoints.clear();
    int i = 0;
    for (glm::vec2 p : waypoints) {
        engine::Entity* point = runtime.CreateEntity("Waypoint" + std::to_string(i++));
        point->SetPosition({p.x, p.y, 0.0f});
        gm.pathPoints.emplace_back(point);
    }
    return intake;
}

}  // namespace game::testing
