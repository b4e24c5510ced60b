// CustomImageSlider: a progress bar that shows its value by the width of its rectangle, between a start
// and an end width.
#pragma once

#include "engine/core/component.h"
#include "engine/core/ref.h"
#include "engine/ui/ui_rect.h"

namespace game {

class CustomImageSlider : public engine::Component {
public:
    float currentFillValue = 0.0f;  // 0..1 as last set; kept unclamped as given
    float startvalue = 0.0f;        // reference pixels of width at 0
    float endvalue = 100.0f;        // at 1
    // The rectangle whose width shows the value; the entity's own when left empty.
    engine::Ref<engine::UiRect> recttransform;

    void OnCreate() override;

    void setfillamount(float value);
    void ResetFill() { setfillamount(0.0f); }
    void UpdateFillAmount() { setfillamount(currentFillValue); }
};

}  // namespace game
