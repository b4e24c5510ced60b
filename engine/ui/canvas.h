// Canvas: the screen-space root of a UI tree; a reference resolution of 1080 x 1920 scaled to fill the
// render system's 9:16 viewport, and the conversions between world, screen and canvas points.
#pragma once

#include "engine/render/renderer.h"
#include "engine/ui/ui_rect.h"

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

namespace engine {

// How one canvas maps onto output pixels. Canvas points have their origin at the canvas's bottom-left
// and y up; screen points are output pixels with the origin at the top-left and y down.
struct CanvasMapping {
    static constexpr glm::vec2 kReference{1080.0f, 1920.0f};

    RectF viewport{0.0f, 0.0f, kReference.x, kReference.y};
    float scale = 1.0f;           // output pixels per reference pixel
    glm::vec2 size = kReference;  // canvas size in reference pixels

    // Scaled by the viewport's height, so a viewport wider than 9:16 shows a wider canvas.
    static CanvasMapping For(RectF viewport, glm::vec2 reference = kReference);

    glm::vec2 ToCanvas(glm::vec2 screen) const {
        return {(screen.x - viewport.x) / scale, size.y - (screen.y - viewport.y) / scale};
    }
    glm::vec2 ToScreen(glm::vec2 canvas) const {
        return {viewport.x + canvas.x * scale, viewport.y + (size.y - canvas.y) * scale};
    }
    RectF ToScreen(RectF canvasRect) const {
        return {viewport.x + canvasRect.x * scale,
                viewport.y + (size.y - canvasRect.y - canvasRect.h) * scale, canvasRect.w * scale,
                canvasRect.h * scale};
    }
    // The canvas's own placement: its whole area, pivot in the middle.
    UiLayout RootLayout() const { return UiLayout{size * 0.5f, glm::vec2(1.0f), size, glm::vec2(0.5f)}; }
};

class Canvas : public UiPart {
public:
    glm::vec2 referenceResolution = CanvasMapping::kReference;

    // Canvases draw in ascending order (later ones on top) and take touches top first.
    int SortOrder() const { return sortOrder_; }
    void SetSortOrder(int order);
    int Serial() const { return serial_; }  // creation order, the tie-break

    CanvasMapping Mapping() const;
    float Scale() const { return Mapping().scale; }
    glm::vec2 Size() const { return Mapping().size; }

    glm::vec2 ScreenToCanvas(glm::vec2 screen) const { return Mapping().ToCanvas(screen); }
    glm::vec2 CanvasToScreen(glm::vec2 canvas) const { return Mapping().ToScreen(canvas); }
    // Through the main camera; without one the world point is taken as a screen point, with a warning.
    glm::vec2 WorldToCanvas(glm::vec3 world) const { return ScreenToCanvas(WorldToScreen(world)); }
    glm::vec3 CanvasToWorld(glm::vec2 canvas) const { return ScreenToWorld(CanvasToScreen(canvas)); }
    static glm::vec2 WorldToScreen(glm::vec3 world);
    static glm::vec3 ScreenToWorld(glm::vec2 screen);

protected:
    void AttachInstance() override;
    void DetachInstance() override;

private:
    int sortOrder_ = 0;
    int serial_ = 0;
};

}  // namespace engine
