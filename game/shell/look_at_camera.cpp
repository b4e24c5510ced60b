#include "game/shell/look_at_camera.h"

#include "engine/core/entity.h"

namespace game {

void lookAtCamera::OnStart() {
    Unmirror();
}

void lookAtCamera::OnUpdate() {
    if (!IgnoreRot) Upright();
}

void lookAtCamera::Rot() {
    Unmirror();
    Upright();
}

// Labels are laid out back to front, as seen from behind the tilt; under an unmirrored parent they turn
// round once so that they read.
void lookAtCamera::Unmirror() {
    engine::Entity& e = GetEntity();
    const float parentScaleX = e.Parent() ? e.Parent()->LossyScale().x : 1.0f;
    glm::vec3 s = e.LocalScale();
    if (parentScaleX > 0.0f && s.x > 0.0f) {
        s.x = -s.x;
        e.SetLocalScale(s);
    }
}

void lookAtCamera::Upright() {
    GetEntity().SetRotation(0.0f);
}

}  // namespace game
