/*
 * Maps between output pixels and canvas points, and registers each canvas with the UI system. The
 * mapping is worked out anew from the viewport on every call, so a resize needs no update here.
 * Attaching marks the rect, takes a serial and then joins the system's list; detaching clears the
 * mark and leaves the list.
 */
#include "engine/ui/canvas.h"

#include "engine/core/entity.h"
#include "engine/core/log.h"
#include "engine/render/camera.h"
#include "engine/ui/ui_system.h"

namespace engine {

CanvasMapping CanvasMapping::For(RectF viewport, glm::vec2 reference) {
    CanvasMapping m;
    // Falls back to scale 1, since a zero height would end in a division by zero below.
    if (viewport.w <= 0.0f || viewport.h <= 0.0f || reference.y <= 0.0f) {
        m.size = reference.y > 0.0f ? reference : kReference;
        m.viewport = RectF{0.0f, 0.0f, m.size.x, m.size.y};
        return m;
    }
    m.viewport = viewport;
    // With the default reference, a 720 x 960 viewport gives scale 0.5 and a canvas of 1440 x
    // 1920.
    m.scale = viewport.h / reference.y;
    m.size = {viewport.w / m.scale, reference.y};
    return m;
}

CanvasMapping Canvas::Mapping() const {
    const UiSystem* ui = GetRuntime().Find<UiSystem>();
    return CanvasMapping::For(ui ? ui->Viewport() : CanvasMapping{}.viewport, referenceResolution);
}

void Canvas::SetSortOrder(int order) {
    if (order == sortOrder_) return;
    sortOrder_ = order;
    if (auto* ui = GetRuntime().Find<UiSystem>()) ui->SortCanvases();
}

glm::vec2 Canvas::WorldToScreen(glm::vec3 world) {
    if (const Camera* camera = Camera::Main()) return camera->WorldToScreen(world);
    Log::Warning("Canvas: no main camera to convert a world point");
    return {world.x, world.y};
}

glm::vec3 Canvas::ScreenToWorld(glm::vec2 screen) {
    if (const Camera* camera = Camera::Main()) return camera->ScreenToWorld(screen);
    Log::Warning("Canvas: no main camera to convert a screen point");
    return {screen.x, screen.y, 0.0f};
}

void Canvas::AttachInstance() {
    UiPart::AttachInstance();
    rect_->SetCanvasHere(this);
    UiSystem& ui = GetRuntime().Get<UiSystem>();
    serial_ = ui.NextCanvasSerial();
    ui.AddCanvas(this);
}

void Canvas::DetachInstance() {
    // The rect may be gone or carry another canvas by now, so only this canvas's own mark is
    // cleared.
    if (UiRect* r = rect_.Get(); r && r->CanvasHere() == this) r->SetCanvasHere(nullptr);
    if (auto* ui = GetRuntime().Find<UiSystem>()) ui->RemoveCanvas(this);
}

}  // namespace engine
