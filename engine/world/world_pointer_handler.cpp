/*
 * Attaching a handler asks the runtime for the WorldInput module.
 */
#include "engine/world/world_pointer_handler.h"

#include "engine/world/world_input.h"

namespace engine {

void WorldPointerHandler::AttachInstance() {
    GetRuntime().Get<WorldInput>();
}

}  // namespace engine
