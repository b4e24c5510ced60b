// UiGraphic: base of the UI elements that draw something (images, texts) and may catch touches.
#pragma once

#include "engine/core/color.h"
#include "engine/render/renderer.h"
#include "engine/ui/ui_rect.h"

#include <glm/vec2.hpp>

#include <vector>

namespace engine {

struct CanvasMapping;

// Buffers the canvas walk lends to the elements it draws; reused every frame.
struct UiScratch {
    std::vector<glm::vec2> outline;
    std::vector<glm::vec2> polygon;
    std::vector<Vertex> vertices;
    std::vector<int> indices;
};

struct UiDrawContext {
    Renderer& renderer;
    const CanvasMapping& mapping;
    float alpha;  // the enclosing groups' opacity
    UiScratch& scratch;
};

class UiGraphic : public UiPart {
public:
    Color color = Color::White();
    // Touches on this element's rect stop here (and reach the controls above it in the hierarchy).
    bool raycastTarget = true;
    // Multiplies `color`; the control this graphic shows (a button's pressed or disabled look) sets it.
    Color tint = Color::White();

    // Draws at `layout` (the element's placement this frame).
    virtual void Draw(const UiDrawContext& context, const UiLayout& layout) = 0;

    // The colour to draw with: colour, tint and the groups' opacity.
    Color DrawColor(float alpha) const {
        Color c = color * tint;
        c.a *= alpha;
        return c;
    }

protected:
    void AttachInstance() override;
    void DetachInstance() override;
};

}  // namespace engine
