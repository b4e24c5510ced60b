// UiSlider: a value between a minimum and a maximum, shown by a fill rect and a handle and set by
// pressing or dragging along the slider's track.
#pragma once

#include "engine/core/event.h"
#include "engine/ui/ui_selectable.h"

#include <glm/vec2.hpp>

namespace engine {

class UiSlider : public UiSelectable {
public:
    enum class Direction { LeftToRight, RightToLeft, BottomToTop, TopToBottom };

    Event<float> onValueChanged;

    float Value() const { return value_; }
    void SetValue(float value) { Set(value, true); }
    void SetValueWithoutNotify(float value) { Set(value, false); }
    float NormalizedValue() const;
    void SetNormalizedValue(float n);

    float MinValue() const { return min_; }
    float MaxValue() const { return max_; }
    void SetMinValue(float v);
    void SetMaxValue(float v);
    bool WholeNumbers() const { return wholeNumbers_; }
    void SetWholeNumbers(bool whole);
    Direction GetDirection() const { return direction_; }
    void SetDirection(Direction d);

    // The fill stretches from the start to the value (an image with a fill method is filled instead);
    // the handle sits at the value. The track is the handle's parent, else the fill's, else the slider.
    void SetFillRect(UiRect* fill);
    void SetHandleRect(UiRect* handle);
    UiRect* FillRect() const { return fill_.Get(); }
    UiRect* HandleRect() const { return handle_.Get(); }

    bool HandlesDrag() const override { return true; }
    bool DragWithoutThreshold() const override { return true; }
    void OnPointerDown(const UiPointer& p) override;
    void OnDrag(const UiPointer& p) override;

private:
    void Set(float value, bool notify);
    float Clamp(float v) const;
    void UpdateVisuals();
    void DragTo(glm::vec2 screen);
    UiRect* Track() const;
    bool Horizontal() const {
        return direction_ == Direction::LeftToRight || direction_ == Direction::RightToLeft;
    }
    bool Reversed() const {
        return direction_ == Direction::RightToLeft || direction_ == Direction::TopToBottom;
    }

    float value_ = 0.0f;
    float min_ = 0.0f, max_ = 1.0f;
    bool wholeNumbers_ = false;
    Direction direction_ = Direction::LeftToRight;
    Ref<UiRect> fill_;
    Ref<UiRect> handle_;
    glm::vec2 grabOffset_{0.0f};  // canvas units from the handle's centre to where it was grabbed
};

}  // namespace engine
