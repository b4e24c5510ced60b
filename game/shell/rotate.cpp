/*
 * Turns the object by eulerAngles.z * speed * DeltaTime on each update; x and y are ignored.
 */
#include "game/shell/rotate.h"

#include "engine/core/entity.h"
#include "engine/core/runtime.h"

namespace game {

void Rotate::OnUpdate() {
    engine::Entity& e = GetEntity();
    e.SetLocalRotation(e.LocalRotation() + eulerAngles.z * speed * GetRuntime().DeltaTime());
}

}  // namespace game
