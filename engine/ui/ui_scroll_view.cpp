/*
 * Scrolls a content rect by writing its anchoredPosition, either from pointer drags or from Step,
 * which glides, springs back and clamps. Both paths measure overshoot with CalculateOffset in the
 * viewport's local frame, write through SetContentPosition and end in NotifyIfMoved, which raises
 * the event only for a real change. OnBeginDrag records the start points that OnDrag works from.
 * Meanwhile Step samples the dragged content's speed into velocity_, so the glide can take over
 * once OnEndDrag clears dragging_.
 */
#include "engine/ui/ui_scroll_view.h"

#include "engine/core/entity.h"
#include "engine/core/log.h"
#include "engine/core/runtime.h"
#include "engine/ui/ui_group.h"
#include "engine/ui/ui_layout_group.h"
#include "engine/ui/ui_system.h"

#include <glm/common.hpp>

#include <cmath>
#include <limits>

namespace engine {

namespace {

// A critically damped spring towards `target` (the classic smooth-damp step).
float SmoothDamp(float current, float target, float& velocity, float smoothTime, float dt) {
    // The lower limit keeps the division below finite when the elasticity is zero.
    smoothTime = std::max(0.0001f, smoothTime);
    const float omega = 2.0f / smoothTime;
    const float x = omega * dt;
    // A polynomial approximation of exp(-x). It stays between 0 and 1 for any positive step, so a
    // long frame cannot make the spring blow up.
    const float e = 1.0f / (1.0f + x + 0.48f * x * x + 0.235f * x * x * x);
    const float change = current - target;
    const float temp = (velocity + omega * change) * dt;
    velocity = (velocity - omega * temp) * e;
    float output = target + (change + temp) * e;
    // True when the step reached or passed the target. It then lands there with zero velocity
    // instead of swinging to the other side.
    if ((target - current > 0.0f) == (output > target)) {
        output = target;
        velocity = dt > 0.0f ? (output - target) / dt : 0.0f;
    }
    return output;
}

// How far an elastic drag beyond the bounds actually moves: less and less the further it goes.
float RubberDelta(float overStretching, float viewSize) {
    if (viewSize <= 0.0f) return 0.0f;
    // The result approaches viewSize but never reaches it. With a view of 1000 and 500 of
    // overstretch, 1 - 1/1.275 gives about 216 units of movement. The sign follows the input.
    return (1.0f - 1.0f / (std::fabs(overStretching) * 0.55f / viewSize + 1.0f)) * viewSize *
           (overStretching < 0.0f ? -1.0f : 1.0f);
}

}  // namespace

void UiScrollView::AttachInstance() {
    // The base goes first because the viewport falls back to Rect().
    UiPointerHandler::AttachInstance();
    GetRuntime().Get<UiSystem>().AddScrollView(this);
    // Null selects the view's own rect and gives it a clip. A viewport set before attaching is
    // replaced here, so choose another one afterwards.
    SetViewport(nullptr);
}

void UiScrollView::DetachInstance() {
    UiPointerHandler::DetachInstance();
    // Find is used with a null check so that detaching also works when the UI system is no longer
    // there.
    if (auto* ui = GetRuntime().Find<UiSystem>()) ui->RemoveScrollView(this);
}

void UiScrollView::SetContent(UiRect* content) {
    content_ = content;
    velocity_ = glm::vec2(0.0f);
    // Forgetting both samples stops the old content's position from counting as a move or as drag
    // speed for the new one.
    havePrev_ = false;
    haveStep_ = false;
    // Only a warning: the content is kept. A viewport must already exist when content is passed,
    // as it is dereferenced here.
    if (content && content->GetEntity().Parent() != &Viewport()->GetEntity()) {
        Log::Warning("UiScrollView {}: the content is not a child of the viewport", GetEntity().Name());
    }
}

void UiScrollView::SetViewport(UiRect* viewport) {
    viewport_ = viewport;
    UiRect* v = Viewport();
    if (v && !v->Clip()) v->GetEntity().AddComponent<UiClip>();
}

UiRect* UiScrollView::Viewport() const {
    if (UiRect* v = viewport_.Get()) return v;
    return Rect();
}

// ---------------------------------------------------------------------------------------------- bounds

void UiScrollView::ComputeBounds(Bounds& view, Bounds& content) const {
    const UiRect* vp = Viewport();
    const UiRect* c = content_.Get();
    if (!vp || !c) {
        view = content = Bounds{};
        return;
    }
    const UiLayout vl = vp->Layout();
    view = Bounds{vl.LocalMin(), vl.LocalMax()};
    const UiLayout cl = c->Layout();
    // Corners go from content local to canvas to viewport local, so the content's scale is
    // included. The min and max below handle a flipped scale.
    const glm::vec2 a = vl.ToLocal(cl.ToCanvas(cl.LocalMin()));
    const glm::vec2 b = vl.ToLocal(cl.ToCanvas(cl.LocalMax()));
    content = Bounds{glm::min(a, b), glm::max(a, b)};
    // A content smaller than the view behaves as if it filled it, sitting where its pivot says.
    glm::vec2 size = content.Size();
    glm::vec2 centre = (content.min + content.max) * 0.5f;
    const glm::vec2 excess = view.Size() - size;
    for (int axis = 0; axis < 2; ++axis) {
        if (excess[axis] > 0.0f) {
            // Shifts the centre so the pivot point keeps its place while the box grows. A content
            // 100 high with pivot y 1 in a view of 400 has an excess of 300: the centre drops by
            // 150 and the top edge stays put.
            centre[axis] -= excess[axis] * (c->pivot[axis] - 0.5f);
            size[axis] = view.Size()[axis];
        }
    }
    content = Bounds{centre - size * 0.5f, centre + size * 0.5f};
}

// Returns the correction that brings the content back to its bounds after a move by `delta`, or
// zero if none is needed. With a view of 0..100, content of 0..300 and a delta of 20, the left
// edge would sit at 20, so the result is -20.
glm::vec2 UiScrollView::CalculateOffset(glm::vec2 delta) const {
    glm::vec2 offset{0.0f};
    if (movementType == Movement::Unrestricted) return offset;
    Bounds view, content;
    ComputeBounds(view, content);
    const glm::vec2 min = content.min + delta;
    const glm::vec2 max = content.max + delta;
    if (horizontal) {
        if (min.x > view.min.x) {
            offset.x = view.min.x - min.x;
        } else if (max.x < view.max.x) {
            offset.x = view.max.x - max.x;
        }
    }
    if (vertical) {
        // The top wins when both ends are off, so a short list rests at its beginning.
        if (max.y < view.max.y) {
            offset.y = view.max.y - max.y;
        } else if (min.y > view.min.y) {
            offset.y = view.min.y - min.y;
        }
    }
    return offset;
}

void UiScrollView::SetContentPosition(glm::vec2 position) {
    UiRect* c = content_.Get();
    if (!c) return;
    // A locked axis keeps its current value, which discards drag and glide along it.
    if (!horizontal) position.x = c->anchoredPosition.x;
    if (!vertical) position.y = c->anchoredPosition.y;
    c->anchoredPosition = position;
}

// ---------------------------------------------------------------------------------------------- normalised

float UiScrollView::GetNormalized(int axis) const {
    Bounds view, content;
    ComputeBounds(view, content);
    const float hidden = content.Size()[axis] - view.Size()[axis];
    // Nothing is hidden, so there is no range to divide by; the answer is one end or the other.
    if (hidden <= 0.0f) return view.min[axis] > content.min[axis] ? 1.0f : 0.0f;
    // With a view of 0..100 and content of -50..250, 200 units are hidden and 50 of them lie
    // before the view, giving 0.25.
    return (view.min[axis] - content.min[axis]) / hidden;
}

void UiScrollView::SetNormalized(float value, int axis) {
    UiRect* c = content_.Get();
    if (!c) return;
    // A content sized by its layout group may not have its size yet (it was just filled).
    if (UiLayoutGroup* g = c->LayoutGroup(); g && g->Enabled()) g->Rebuild();
    Bounds view, content;
    ComputeBounds(view, content);
    const float hidden = content.Size()[axis] - view.Size()[axis];
    // GetNormalized solved for the content's lower edge: 0.25 of 200 hidden units puts it 50
    // before the view's.
    const float contentMin = view.min[axis] - value * hidden;
    const float move = contentMin - content.min[axis];
    if (std::fabs(move) <= 0.01f) return;
    // The move can be added directly because a child's anchoredPosition is measured in its
    // parent's local units, here the viewport's. This is why the content must be a direct child.
    c->anchoredPosition[axis] += move;
    velocity_[axis] = 0.0f;
    NotifyIfMoved();
}

void UiScrollView::NotifyIfMoved() {
    const UiRect* c = content_.Get();
    if (!c) return;
    Bounds view, content;
    ComputeBounds(view, content);
    if (havePrev_ && view == prevView_ && content == prevContent_ && c->anchoredPosition == prevPosition_)
        return;
    // The first call after SetContent only records a baseline and raises nothing.
    const bool first = !havePrev_;
    havePrev_ = true;
    prevView_ = view;
    prevContent_ = content;
    prevPosition_ = c->anchoredPosition;
    // Raised after the new state is stored, so a listener that scrolls again is compared with the
    // current state, not the old one.
    if (!first) onValueChanged.Raise(NormalizedPosition());
}

// ---------------------------------------------------------------------------------------------- dragging

void UiScrollView::OnPotentialDrag(const UiPointer&) {
    // Stops a running glide before any drag has begun.
    velocity_ = glm::vec2(0.0f);
}

void UiScrollView::OnBeginDrag(const UiPointer& p) {
    const UiRect* c = content_.Get();
    const UiRect* vp = Viewport();
    if (!c || !vp) return;
    dragging_ = true;
    // Measured in the viewport's frame, which stays still while the content moves under the
    // pointer.
    pointerStart_ = vp->ScreenToLocal(p.screen);
    contentStart_ = c->anchoredPosition;
}

void UiScrollView::OnDrag(const UiPointer& p) {
    UiRect* c = content_.Get();
    const UiRect* vp = Viewport();
    if (!dragging_ || !c || !vp) return;
    // Always computed from the start points, so rubber-band resistance and rounding do not build
    // up from one event to the next.
    glm::vec2 position = contentStart_ + (vp->ScreenToLocal(p.screen) - pointerStart_);
    const glm::vec2 offset = CalculateOffset(position - c->anchoredPosition);
    // First goes all the way back to the edge; the elastic case then gives part of it back. An
    // overshoot of 500 in a view of 1000 ends about 216 past the edge.
    position += offset;
    if (movementType == Movement::Elastic) {
        Bounds view, content;
        ComputeBounds(view, content);
        if (offset.x != 0.0f) position.x -= RubberDelta(offset.x, view.Size().x);
        if (offset.y != 0.0f) position.y -= RubberDelta(offset.y, view.Size().y);
    }
    SetContentPosition(position);
    NotifyIfMoved();
}

void UiScrollView::OnEndDrag(const UiPointer&) {
    dragging_ = false;
}

void UiScrollView::Step(float dt) {
    UiRect* c = content_.Get();
    if (!c) return;
    // No time has passed, so nothing glides, and the division by dt further down is avoided.
    // Changes made elsewhere are still reported.
    if (dt <= 0.0f) {
        NotifyIfMoved();
        return;
    }
    const glm::vec2 offset = CalculateOffset(glm::vec2(0.0f));
    if (!dragging_ && (offset != glm::vec2(0.0f) || velocity_ != glm::vec2(0.0f))) {
        glm::vec2 position = c->anchoredPosition;
        for (int axis = 0; axis < 2; ++axis) {
            if (movementType == Movement::Elastic && offset[axis] != 0.0f) {
                float speed = velocity_[axis];
                // The spring starts from the current glide speed, so a fast glide runs past the
                // edge before it is pulled back.
                position[axis] =
                    SmoothDamp(position[axis], position[axis] + offset[axis], speed, elasticity, dt);
                if (std::fabs(speed) < 1.0f) speed = 0.0f;
                velocity_[axis] = speed;
                // Close enough to rest: land exactly on the edge rather than creep towards it forever.
                if (speed == 0.0f &&
                    std::fabs(position[axis] - (c->anchoredPosition[axis] + offset[axis])) < 0.5f) {
                    position[axis] = c->anchoredPosition[axis] + offset[axis];
                }
            } else if (inertia) {
                // The power makes the decay independent of frame rate: two steps of dt / 2 slow it
                // as much as one of dt.
                velocity_[axis] *= std::pow(decelerationRate, dt);
                if (std::fabs(velocity_[axis]) < 1.0f) velocity_[axis] = 0.0f;
                position[axis] += velocity_[axis] * dt;
            } else {
                velocity_[axis] = 0.0f;
            }
        }
        // Clamped content is corrected before it is written, so it never shows past its edge.
        if (movementType == Movement::Clamped) position += CalculateOffset(position - c->anchoredPosition);
        SetContentPosition(position);
    }
    if (dragging_ && inertia && haveStep_) {
        const glm::vec2 now = (c->anchoredPosition - stepPosition_) / dt;
        // Blends in a share of the newest speed to smooth out uneven pointer events: at 60 frames
        // per second about a sixth, and all of it from 0.1 seconds up.
        velocity_ = velocity_ + (now - velocity_) * std::min(1.0f, dt * 10.0f);
    }
    // Recorded on steps without a drag too, so the first dragged step measures one frame of
    // movement.
    stepPosition_ = c->anchoredPosition;
    haveStep_ = true;
    NotifyIfMoved();
}

}  // namespace engine
