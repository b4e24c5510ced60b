/*
 * Registers each drawable with the RenderSystem on attach and unregisters it on detach, if that
 * module is still found.
 */
#include "engine/render/world_drawable.h"

#include "engine/core/runtime.h"
#include "engine/render/render_system.h"

namespace engine {

void WorldDrawable::AttachInstance() {
    GetRuntime().Get<RenderSystem>().Register(this);
}

void WorldDrawable::DetachInstance() {
    if (auto* system = GetRuntime().Find<RenderSystem>()) system->Unregister(this);
}

}  // namespace engine
