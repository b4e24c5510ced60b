/*
 * Keeps a value inside its bounds, shows it through the anchors of a fill and a handle, and turns
 * presses and drags back into a value. Value, range and whole-number changes all pass through Set,
 * which clamps, stores, updates the visuals and then raises the event. Pointer input runs through
 * DragTo and SetNormalizedValue into the same Set. A drag relies on the grab offset stored by the
 * press before it.
 */
#include "engine/ui/ui_slider.h"

#include "engine/core/entity.h"
#include "engine/ui/canvas.h"
#include "engine/ui/ui_image.h"

#include <algorithm>
#include <cmath>

namespace engine {

namespace {
glm::vec2 Centre(RectF r) {
    return {r.x + r.w * 0.5f, r.y + r.h * 0.5f};
}
}  // namespace

float UiSlider::Clamp(float v) const {
    // The bounds are ordered first because min_ may exceed max_, and std::clamp is undefined when
    // its low bound is above its high one.
    const float lo = std::min(min_, max_), hi = std::max(min_, max_);
    v = std::clamp(v, lo, hi);
    return wholeNumbers_ ? std::round(v) : v;
}

void UiSlider::Set(float value, bool notify) {
    const float v = Clamp(value);
    const bool changed = v != value_;
    value_ = v;
    // Needed even when the value stays the same, as a new range moves it: 5 sits at 0.5 in 0..10
    // but at 0.25 in 0..20.
    UpdateVisuals();
    if (changed && notify) onValueChanged.Raise(value_);
}

float UiSlider::NormalizedValue() const {
    // An empty range would divide by zero. A backward one works: min 10, max 0 and value 2.5 give
    // -7.5 / -10 = 0.75.
    if (max_ == min_) return 0.0f;
    return std::clamp((value_ - min_) / (max_ - min_), 0.0f, 1.0f);
}

void UiSlider::SetNormalizedValue(float n) {
    SetValue(min_ + (max_ - min_) * std::clamp(n, 0.0f, 1.0f));
}

void UiSlider::SetMinValue(float v) {
    min_ = v;
    Set(value_, true);
}

void UiSlider::SetMaxValue(float v) {
    max_ = v;
    Set(value_, true);
}

void UiSlider::SetWholeNumbers(bool whole) {
    wholeNumbers_ = whole;
    Set(value_, true);
}

void UiSlider::SetDirection(Direction d) {
    direction_ = d;
    UpdateVisuals();
}

void UiSlider::SetFillRect(UiRect* fill) {
    fill_ = fill;
    UpdateVisuals();
}

void UiSlider::SetHandleRect(UiRect* handle) {
    handle_ = handle;
    UpdateVisuals();
}

void UiSlider::UpdateVisuals() {
    const float n = NormalizedValue();
    const int axis = Horizontal() ? 0 : 1;
    const float at = Reversed() ? 1.0f - n : n;
    if (UiRect* fill = fill_.Get()) {
        UiImage* image = fill->GetEntity().GetComponent<UiImage>();
        if (image && image->fillMethod != FillMethod::None) {
            // A filled image takes the plain fraction, so its own fill origin decides the side it
            // grows from.
            image->fillAmount = n;
        } else {
            fill->anchorMin = glm::vec2(0.0f);
            fill->anchorMax = glm::vec2(1.0f);
            if (Reversed()) {
                // Reversed at 0.25, the fill spans 0.75 to 1 along the axis and the handle sits at
                // 0.75.
                fill->anchorMin[axis] = at;
            } else {
                fill->anchorMax[axis] = at;
            }
        }
    }
    if (UiRect* handle = handle_.Get()) {
        handle->anchorMin = glm::vec2(0.0f);
        handle->anchorMax = glm::vec2(1.0f);
        handle->anchorMin[axis] = handle->anchorMax[axis] = at;
    }
}

UiRect* UiSlider::Track() const {
    if (const UiRect* h = handle_.Get(); h && h->GetEntity().Parent()) {
        if (UiRect* r = h->GetEntity().Parent()->GetComponent<UiRect>()) return r;
    }
    if (const UiRect* f = fill_.Get(); f && f->GetEntity().Parent()) {
        if (UiRect* r = f->GetEntity().Parent()->GetComponent<UiRect>()) return r;
    }
    return Rect();
}

void UiSlider::OnPointerDown(const UiPointer& p) {
    if (!IsInteractable()) return;
    grabOffset_ = glm::vec2(0.0f);
    // Grabbing the handle off its centre must not make it jump under the finger.
    if (const UiRect* h = handle_.Get();
        h && h->GetEntity().ActiveInHierarchy() && h->ContainsScreenPoint(p.screen)) {
        // With the handle's centre at 100 and the press at 106, the offset is 6, and DragTo works
        // with 106 - 6 = 100, so the value holds still.
        grabOffset_ = h->Mapping().ToCanvas(p.screen) - Centre(h->CanvasRect());
    }
    DragTo(p.screen);
}

void UiSlider::OnDrag(const UiPointer& p) {
    if (IsInteractable()) DragTo(p.screen);
}

void UiSlider::DragTo(glm::vec2 screen) {
    const UiRect* track = Track();
    if (!track) return;
    const RectF r = track->CanvasRect();
    const glm::vec2 point = track->Mapping().ToCanvas(screen) - grabOffset_;
    float n = Horizontal() ? (r.w > 0.0f ? (point.x - r.x) / r.w : 0.0f)
                           : (r.h > 0.0f ? (point.y - r.y) / r.h : 0.0f);
    n = std::clamp(n, 0.0f, 1.0f);
    // Undoes the mirroring in UpdateVisuals, so the handle lands under the pointer in reversed
    // directions too.
    SetNormalizedValue(Reversed() ? 1.0f - n : n);
}

}  // namespace engine
