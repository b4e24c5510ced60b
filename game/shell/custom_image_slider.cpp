/*
 * Turns a fill value into the width of a rectangle, leaving its height alone.
 */
#include "game/shell/custom_image_slider.h"

#include "engine/core/entity.h"

#include <algorithm>

namespace game {

void CustomImageSlider::OnCreate() {
    if (!recttransform) recttransform = GetEntity().GetComponent<engine::UiRect>();
}

void CustomImageSlider::setfillamount(float value) {
    currentFillValue = value;
    engine::UiRect* rect = recttransform.Get();
    if (!rect) return;
    // With the default widths, 0.25 gives 25 and 1.5 gives 100.
    const float width = startvalue + std::clamp(value, 0.0f, 1.0f) * (endvalue - startvalue);
    rect->SetSize({width, rect->Size().y});
}

}  // namespace game
