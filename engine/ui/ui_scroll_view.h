// UiScrollView: a viewport that shows part of a larger content rect, moved by dragging, gliding on
// with inertia after release, held inside its bounds (clamped) or pulled back to them (elastic).
//
// The content must be a child of the viewport (the view's own rect unless another is set); the
// viewport clips what it shows. Normalised positions run 0..1 from the left and from the BOTTOM.
#pragma once

#include "engine/core/event.h"
#include "engine/ui/ui_pointer.h"

#include <glm/vec2.hpp>

namespace engine {

class UiScrollView : public UiPointerHandler {
public:
    enum class Movement { Unrestricted, Elastic, Clamped };

    bool horizontal = true;
    bool vertical = true;
    Movement movementType = Movement::Elastic;
    float elasticity = 0.1f;  // seconds to settle back inside the bounds
    bool inertia = true;
    float decelerationRate = 0.135f;  // share of the speed kept after one second
    Event<glm::vec2> onValueChanged;  // the normalised position, whenever the content moved

    void SetContent(UiRect* content);
    UiRect* Content() const { return content_.Get(); }
    // Adds the clip the viewport needs.
    void SetViewport(UiRect* viewport);
    UiRect* Viewport() const;

    glm::vec2 NormalizedPosition() const {
        return {HorizontalNormalizedPosition(), VerticalNormalizedPosition()};
    }
    void SetNormalizedPosition(glm::vec2 p) {
        SetHorizontalNormalizedPosition(p.x);
        SetVerticalNormalizedPosition(p.y);
    }
    float HorizontalNormalizedPosition() const { return GetNormalized(0); }
    void SetHorizontalNormalizedPosition(float v) { SetNormalized(v, 0); }
    float VerticalNormalizedPosition() const { return GetNormalized(1); }
    void SetVerticalNormalizedPosition(float v) { SetNormalized(v, 1); }

    glm::vec2 Velocity() const { return velocity_; }
    void SetVelocity(glm::vec2 v) { velocity_ = v; }
    void StopMovement() { velocity_ = glm::vec2(0.0f); }
    bool Dragging() const { return dragging_; }

    // Glides and springs back; the UI system calls it each frame with the unscaled frame time, so
    // a paused game still scrolls.
    void Step(float dt);

    bool HandlesPress() const override { return false; }
    bool HandlesDrag() const override { return true; }
    bool CatchesTouchesOnRect() const override { return true; }
    void OnPotentialDrag(const UiPointer& p) override;
    void OnBeginDrag(const UiPointer& p) override;
    void OnDrag(const UiPointer& p) override;
    void OnEndDrag(const UiPointer& p) override;

protected:
    void AttachInstance() override;
    void DetachInstance() override;

private:
    struct Bounds {
        glm::vec2 min{0.0f}, max{0.0f};
        glm::vec2 Size() const { return max - min; }
        bool operator==(const Bounds&) const = default;
    };
    // Both in the viewport's local frame; the content's grown to the view's size where smaller.
    void ComputeBounds(Bounds& view, Bounds& content) const;
    glm::vec2 CalculateOffset(glm::vec2 delta) const;
    void SetContentPosition(glm::vec2 position);
    float GetNormalized(int axis) const;
    void SetNormalized(float value, int axis);
    void NotifyIfMoved();

    Ref<UiRect> content_;
    Ref<UiRect> viewport_;
    glm::vec2 velocity_{0.0f};
    bool dragging_ = false;
    glm::vec2 pointerStart_{0.0f};  // viewport-local
    glm::vec2 contentStart_{0.0f};  // content anchoredPosition
    // What onValueChanged last reported.
    glm::vec2 prevPosition_{0.0f};
    Bounds prevView_, prevContent_;
    bool havePrev_ = false;
    // Where the content was at the last step: a drag's speed, for the glide after it.
    glm::vec2 stepPosition_{0.0f};
    bool haveStep_ = false;
};

}  // namespace engine
