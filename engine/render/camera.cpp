/*
 * Converts between world units and output pixels with a single scale, PixelsPerUnit, taken from
 * the viewport's height. The camera is registered with the RenderSystem while attached; detached,
 * its viewport is empty and the scale is zero.
 */
#include "engine/render/camera.h"

#include "engine/core/entity.h"
#include "engine/core/runtime.h"
#include "engine/render/render_system.h"

namespace engine {

Camera::Camera() : background(Color::Clear()) {}

Camera* Camera::Main() {
    Runtime* runtime = Runtime::Current();
    if (!runtime) return nullptr;
    RenderSystem* system = runtime->Find<RenderSystem>();
    return system ? system->MainCamera() : nullptr;
}

void Camera::AttachInstance() {
    system_ = &GetRuntime().Get<RenderSystem>();
    system_->RegisterCamera(this);
}

void Camera::DetachInstance() {
    if (auto* system = GetRuntime().Find<RenderSystem>()) system->UnregisterCamera(this);
    system_ = nullptr;
}

RectF Camera::ViewportRect() const {
    return system_ ? system_->Viewport() : RectF{};
}

float Camera::PixelsPerUnit() const {
    // A zero or negative size becomes 1e-6, which keeps the division finite. Size 5 in a viewport
    // 1920 pixels high gives 192 pixels per unit.
    const float size = orthographicSize > 1e-6f ? orthographicSize : 1e-6f;
    return ViewportRect().h / (2.0f * size);
}

glm::vec2 Camera::HalfExtents() const {
    const RectF vp = ViewportRect();
    const float ppu = PixelsPerUnit();
    return ppu > 0.0f ? glm::vec2(vp.w * 0.5f / ppu, vp.h * 0.5f / ppu) : glm::vec2(0.0f);
}

glm::vec2 Camera::WorldToScreen(glm::vec3 world) const {
    const RectF vp = ViewportRect();
    const float ppu = PixelsPerUnit();
    const glm::vec3 eye = GetEntity().Position();
    // Screen y grows downwards, so the y offset is subtracted: at 192 pixels per unit, a point one
    // unit above the eye lands 192 pixels above the centre.
    return {vp.x + vp.w * 0.5f + (world.x - eye.x) * ppu, vp.y + vp.h * 0.5f - (world.y - eye.y) * ppu};
}

glm::vec3 Camera::ScreenToWorld(glm::vec2 screen) const {
    const RectF vp = ViewportRect();
    const float ppu = PixelsPerUnit();
    const glm::vec3 eye = GetEntity().Position();
    // An empty viewport (a minimised window) shows nothing: every point is the camera's centre.
    if (!(ppu > 0.0f)) return {eye.x, eye.y, 0.0f};
    return {eye.x + (screen.x - vp.x - vp.w * 0.5f) / ppu, eye.y - (screen.y - vp.y - vp.h * 0.5f) / ppu,
            0.0f};
}

}  // namespace engine
