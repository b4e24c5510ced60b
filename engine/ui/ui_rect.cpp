/*
 * Resolves anchored rectangles into canvas placements by recursing to the top of the entity tree
 * and applying each rect's anchors, offsets and scale on the way back down. This code keeps no
 * cached layout, so every query walks the chain again and sees the latest anchors and transforms.
 * The setters are the same equations solved for sizeDelta or anchoredPosition, which is why they
 * must change together with Resolve. Screen conversions add the outermost canvas's mapping on top.
 * UI parts register themselves on the rect, which only stores pointers to them.
 */
#include "engine/ui/ui_rect.h"

#include "engine/core/entity.h"
#include "engine/core/log.h"
#include "engine/ui/canvas.h"

#include <glm/common.hpp>

#include <algorithm>

namespace engine {

namespace {

// Keeps ToLocal finite for an element scaled to zero: every canvas point then maps to local 0, the
// pivot, instead of infinity or NaN.
float SafeDiv(float a, float b) {
    return b == 0.0f ? 0.0f : a / b;
}

glm::vec2 AnchorPoint(UiAnchor anchor) {
    switch (anchor) {
        case UiAnchor::TopLeft:
            return {0.0f, 1.0f};
        case UiAnchor::Top:
            return {0.5f, 1.0f};
        case UiAnchor::TopRight:
            return {1.0f, 1.0f};
        case UiAnchor::Left:
            return {0.0f, 0.5f};
        case UiAnchor::Center:
            return {0.5f, 0.5f};
        case UiAnchor::Right:
            return {1.0f, 0.5f};
        case UiAnchor::BottomLeft:
            return {0.0f, 0.0f};
        case UiAnchor::Bottom:
            return {0.5f, 0.0f};
        case UiAnchor::BottomRight:
            return {1.0f, 0.0f};
    }
    // Reached only for a value outside the enumerators; it falls back to the centre.
    return {0.5f, 0.5f};
}

}  // namespace

// ---------------------------------------------------------------------------------------------- UiLayout

glm::vec2 UiLayout::ToLocal(glm::vec2 canvas) const {
    return {SafeDiv(canvas.x - origin.x, scale.x), SafeDiv(canvas.y - origin.y, scale.y)};
}

RectF UiLayout::CanvasRect() const {
    const glm::vec2 a = ToCanvas(LocalMin());
    const glm::vec2 b = ToCanvas(LocalMax());
    // A negative scale swaps the corners. With origin 100, scale -1 and local 0..40, a is 100 and
    // b is 60, so the rect starts at 60 and is 40 wide.
    const glm::vec2 lo = glm::min(a, b);
    const glm::vec2 hi = glm::max(a, b);
    return RectF{lo.x, lo.y, std::max(0.0f, hi.x - lo.x), std::max(0.0f, hi.y - lo.y)};
}

// ---------------------------------------------------------------------------------------------- placement

void UiRect::Place(UiAnchor anchor, glm::vec2 offset, glm::vec2 size) {
    const glm::vec2 p = AnchorPoint(anchor);
    // The pivot takes the anchor's point too, so matching corners meet: TopLeft with offset (10,
    // -20) puts the element's top-left corner 10 right of and 20 below the parent's.
    anchorMin = anchorMax = pivot = p;
    anchoredPosition = offset;
    sizeDelta = size;
}

void UiRect::SetCenterSize(glm::vec2 center, glm::vec2 size) {
    anchorMin = anchorMax = pivot = glm::vec2(0.5f);
    anchoredPosition = center;
    sizeDelta = size;
}

void UiRect::Stretch(float left, float top, float right, float bottom) {
    anchorMin = glm::vec2(0.0f);
    anchorMax = glm::vec2(1.0f);
    // Right and top are negated because offsets run right and up from the top-right anchor.
    // Margins of 10 left and 30 right give a sizeDelta.x of -40: 40 narrower than the parent.
    SetOffsets({left, bottom}, {-right, -top});
}

glm::vec2 UiRect::OffsetMin() const {
    return anchoredPosition - sizeDelta * pivot;
}

glm::vec2 UiRect::OffsetMax() const {
    return anchoredPosition + sizeDelta * (glm::vec2(1.0f) - pivot);
}

void UiRect::SetOffsets(glm::vec2 offsetMin, glm::vec2 offsetMax) {
    // Inverts OffsetMin and OffsetMax for the current pivot. The size must be written first, since
    // the position is derived from it; changing the pivot afterwards moves the edges.
    sizeDelta = offsetMax - offsetMin;
    anchoredPosition = offsetMin + sizeDelta * pivot;
}

glm::vec2 UiRect::Size() const {
    const Entity* parent = GetEntity().Parent();
    const glm::vec2 parentSize = LayoutOf(parent).size;
    return parentSize * (anchorMax - anchorMin) + sizeDelta;
}

void UiRect::SetSize(glm::vec2 size) {
    const glm::vec2 parentSize = LayoutOf(GetEntity().Parent()).size;
    // The parent's share is taken off: with anchors 0 to 1 in a parent 200 wide, a width of 150
    // stores -50. With such anchors the size still follows later changes of the parent. The pivot
    // stays in place and the edges move around it.
    sizeDelta = size - parentSize * (anchorMax - anchorMin);
}

// ---------------------------------------------------------------------------------------------- resolution

UiLayout UiRect::Resolve(const UiLayout& parent, bool visual) const {
    const glm::vec2 parentMin = parent.LocalMin();
    const glm::vec2 aMin = parentMin + anchorMin * parent.size;
    const glm::vec2 aMax = parentMin + anchorMax * parent.size;
    UiLayout out;
    // Size stays in unscaled local units. In a parent 200 wide, anchors 0.25 and 0.75 span 100,
    // and a sizeDelta of 20 makes it 120.
    out.size = (aMax - aMin) + sizeDelta;
    out.pivot = pivot;
    const glm::vec3 p = GetEntity().LocalPosition();
    // The offset and the entity's position are in the parent's units, so the parent's scale
    // applies to them, while this element's own scale does not.
    out.origin = parent.ToCanvas(aMin + (aMax - aMin) * pivot + anchoredPosition + glm::vec2(p.x, p.y));
    const glm::vec3 s = GetEntity().LocalScale();
    out.scale = parent.scale * glm::vec2(s.x, s.y) * (visual ? visualScale : 1.0f);
    return out;
}

UiLayout UiRect::LayoutOf(const Entity* entity) {
    bool onCanvas = false;
    return LayoutOf(entity, onCanvas);
}

UiLayout UiRect::LayoutOf(const Entity* entity, bool& onCanvas) {
    // The recursion ends above the topmost entity, where a default mapping supplies the frame for
    // rects on no canvas.
    if (!entity) {
        onCanvas = false;
        return CanvasMapping{}.RootLayout();
    }
    bool parentOnCanvas = false;
    const UiLayout parent = LayoutOf(entity->Parent(), parentOnCanvas);
    const UiRect* rect = entity->GetComponent<UiRect>();
    // Only the outermost canvas takes its root layout from its mapping. A canvas nested below
    // another is resolved like an ordinary rect inside its parent.
    if (rect && rect->canvas_ && !parentOnCanvas) {
        onCanvas = true;
        return rect->canvas_->Mapping().RootLayout();
    }
    onCanvas = parentOnCanvas || (rect && rect->canvas_);
    // Resolve runs without the visual scale here, so every query built on LayoutOf, hit tests
    // included, ignores the pressed look.
    return rect ? rect->Resolve(parent) : parent;
}

UiLayout UiRect::Layout() const {
    return LayoutOf(&GetEntity());
}

Canvas* UiRect::RootCanvas() const {
    Canvas* found = nullptr;
    for (const Entity* e = &GetEntity(); e; e = e->Parent()) {
        // Overwriting on the way up leaves the outermost canvas, the same one LayoutOf starts
        // from. The two must agree, or canvas points would be mapped to the screen by the wrong
        // canvas.
        if (const UiRect* r = e->GetComponent<UiRect>(); r && r->canvas_) found = r->canvas_;
    }
    return found;
}

CanvasMapping UiRect::Mapping() const {
    const Canvas* canvas = RootCanvas();
    return canvas ? canvas->Mapping() : CanvasMapping{};
}

RectF UiRect::ScreenRect() const {
    return Mapping().ToScreen(CanvasRect());
}

glm::vec2 UiRect::ScreenCenter() const {
    const RectF r = ScreenRect();
    return {r.x + r.w * 0.5f, r.y + r.h * 0.5f};
}

bool UiRect::ContainsScreenPoint(glm::vec2 screen) const {
    return ScreenRect().Contains(screen);
}

glm::vec2 UiRect::CanvasPosition() const {
    return Layout().origin;
}

void UiRect::SetCanvasPosition(glm::vec2 canvasPoint) {
    const UiLayout parent = LayoutOf(GetEntity().Parent());
    const glm::vec2 parentMin = parent.LocalMin();
    const glm::vec2 aMin = parentMin + anchorMin * parent.size;
    const glm::vec2 aMax = parentMin + anchorMax * parent.size;
    const glm::vec3 p = GetEntity().LocalPosition();
    // Solves Resolve's origin for anchoredPosition: the anchors' reference point and the entity's
    // own position are subtracted because Resolve adds them back.
    anchoredPosition = parent.ToLocal(canvasPoint) - (aMin + (aMax - aMin) * pivot) - glm::vec2(p.x, p.y);
}

void UiRect::SetScreenPosition(glm::vec2 screen) {
    SetCanvasPosition(Mapping().ToCanvas(screen));
}

glm::vec2 UiRect::ScreenToLocal(glm::vec2 screen) const {
    return Layout().ToLocal(Mapping().ToCanvas(screen));
}

glm::vec2 UiRect::LocalToScreen(glm::vec2 local) const {
    return Mapping().ToScreen(Layout().ToCanvas(local));
}

// ---------------------------------------------------------------------------------------------- parts

void UiRect::AddGraphic(UiGraphic* g) {
    // The list does not own its entries, so a part has to be removed before it is destroyed. Order
    // matters: a selectable without a set target uses the first graphic.
    graphics_.push_back(g);
}
void UiRect::RemoveGraphic(UiGraphic* g) {
    std::erase(graphics_, g);
}
void UiRect::AddHandler(UiPointerHandler* h) {
    handlers_.push_back(h);
}
void UiRect::RemoveHandler(UiPointerHandler* h) {
    std::erase(handlers_, h);
}
void UiRect::AddFilter(UiTouchFilter* f) {
    filters_.push_back(f);
}
void UiRect::RemoveFilter(UiTouchFilter* f) {
    std::erase(filters_, f);
}

void UiRect::AttachInstance() {
    // Lookups go through GetComponent, which returns the other rect, so this one takes no part in
    // layout.
    if (GetEntity().GetComponent<UiRect>() != this) {
        Log::Warning("UiRect: {} already has a rect; the second one is ignored", GetEntity().Name());
    }
}

UiRect& UiRect::Ensure(Entity& entity) {
    if (UiRect* r = entity.GetComponent<UiRect>()) return *r;
    return *entity.AddComponent<UiRect>();
}

void UiPart::AttachInstance() {
    // Rect() has nothing to return until this has run, so an override should call its base before
    // using the rect.
    rect_ = &UiRect::Ensure(GetEntity());
}

}  // namespace engine
