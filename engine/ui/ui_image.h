// UiImage: a rectangle of plain colour or a sprite, optionally with rounded corners, nine-slice
// stretching, a partial fill (horizontal, vertical or radial) and the greyscale material.
#pragma once

#include "engine/render/sprite.h"
#include "engine/ui/ui_graphic.h"
#include "engine/ui/ui_shapes.h"

namespace engine {

class UiImage : public UiGraphic {
public:
    SpriteRef sprite;        // none: the rect in plain colour
    float cornerRadius = 0;  // reference pixels; 0: square corners
    // Sprites with a border keep their edges unstretched (only when not filled, rotated or rounded).
    bool sliced = true;
    bool preserveAspect = false;  // fits the sprite inside the rect, centred
    Material material = Material::Normal;

    FillMethod fillMethod = FillMethod::None;
    FillOrigin fillOrigin = FillOrigin::Left;
    bool fillClockwise = true;  // radial fills
    float fillAmount = 1.0f;    // 0..1

    UiImage() = default;
    explicit UiImage(Color c) { color = c; }
    explicit UiImage(SpriteRef s) : sprite(std::move(s)) {}

    void SetFill(FillMethod method, FillOrigin origin, float amount) {
        fillMethod = method;
        fillOrigin = origin;
        fillAmount = amount;
    }

    void Draw(const UiDrawContext& context, const UiLayout& layout) override;

private:
    void DrawSliced(Renderer& r, const Sprite& s, RectF src, RectF dst, float scale, Color c) const;
};

}  // namespace engine
