// UiRect: the anchored rectangle of a UI element inside its parent, and the placement (UiLayout) it
// resolves to on its canvas.
//
// Units are the canvas's reference pixels (1080 x 1920 for the whole canvas). UI space has y UP: a
// positive anchoredPosition.y moves an element up, anchors and pivots run from (0, 0) at the bottom-left
// to (1, 1) at the top-right. Screen space (output pixels) has y down; the conversions below cross over.
//
// An element's size is the span between its anchors in the parent plus sizeDelta; its pivot sits at the
// anchors' reference point (anchors lerped by the pivot) plus anchoredPosition. The entity's transform
// adds to that, so the entity tweens, shakes and punches work on UI elements too: its local position
// (x, y) moves the element from its anchored place, in the parent's reference pixels, and its local
// scale (x, y) scales the element and its children about the pivot. Rotation turns only what an image
// draws; it moves no child and no hit area. An element's world position means nothing: ask the rect.
#pragma once

#include "engine/core/component.h"
#include "engine/core/ref.h"
#include "engine/render/renderer.h"

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

#include <vector>

namespace engine {

class Canvas;
struct CanvasMapping;
class UiGraphic;
class UiGroup;
class UiClip;
class UiLayoutGroup;
class UiPointerHandler;
class UiTouchFilter;

// Where an element sits on its canvas: canvas point = origin + scale * local point, the local frame
// having its origin at the element's pivot and y up.
struct UiLayout {
    glm::vec2 origin{0.0f};
    glm::vec2 scale{1.0f};
    glm::vec2 size{0.0f};
    glm::vec2 pivot{0.5f};

    glm::vec2 LocalMin() const { return -pivot * size; }
    glm::vec2 LocalMax() const { return (glm::vec2(1.0f) - pivot) * size; }
    glm::vec2 ToCanvas(glm::vec2 local) const { return origin + scale * local; }
    glm::vec2 ToLocal(glm::vec2 canvas) const;
    // In canvas units, x/y the bottom-left corner (a flipped scale is normalised).
    RectF CanvasRect() const;
};

// The nine anchor points of a parent, for Place().
enum class UiAnchor { TopLeft, Top, TopRight, Left, Center, Right, BottomLeft, Bottom, BottomRight };

class UiRect : public Component {
public:
    glm::vec2 anchorMin{0.5f};
    glm::vec2 anchorMax{0.5f};
    glm::vec2 pivot{0.5f};
    glm::vec2 anchoredPosition{0.0f};
    glm::vec2 sizeDelta{100.0f};
    // Multiplies the entity's scale; pressed buttons use it so that tweens of the entity's scale stay theirs.
    float visualScale = 1.0f;
    // Layout groups of the parent leave this element where it is.
    bool ignoreLayout = false;

    // --- Placement helpers (all in the parent's reference pixels, y up)
    // Anchors and pivot at one of the parent's nine points; `offset` moves the pivot from it.
    void Place(UiAnchor anchor, glm::vec2 offset, glm::vec2 size);
    // Centre at `center` from the parent's centre, with a size; anchors and pivot at the middle.
    void SetCenterSize(glm::vec2 center, glm::vec2 size);
    // Fills the parent, inset by the given margins.
    void Stretch(float left = 0, float top = 0, float right = 0, float bottom = 0);
    // Edges relative to the anchor corners (bottom-left and top-right), as stretched rects describe them.
    glm::vec2 OffsetMin() const;
    glm::vec2 OffsetMax() const;
    void SetOffsets(glm::vec2 offsetMin, glm::vec2 offsetMax);
    // The resolved size; SetSize keeps the anchors and adjusts sizeDelta to reach it.
    glm::vec2 Size() const;
    void SetSize(glm::vec2 size);
    void SetWidth(float width) { SetSize({width, Size().y}); }
    void SetHeight(float height) { SetSize({Size().x, height}); }

    // --- Resolved placement
    UiLayout Layout() const;
    RectF CanvasRect() const { return Layout().CanvasRect(); }
    // Output pixels (origin top-left, y down).
    RectF ScreenRect() const;
    glm::vec2 ScreenCenter() const;
    bool ContainsScreenPoint(glm::vec2 screen) const;
    // The pivot on the canvas; setting it moves anchoredPosition whatever the parent's placement.
    glm::vec2 CanvasPosition() const;
    void SetCanvasPosition(glm::vec2 canvasPoint);
    void SetScreenPosition(glm::vec2 screen);
    // A screen point in this element's local frame (origin at the pivot, y up, this element's units).
    glm::vec2 ScreenToLocal(glm::vec2 screen) const;
    glm::vec2 LocalToScreen(glm::vec2 local) const;

    // The outermost canvas above (or on) this element; nullptr for a rect on no canvas.
    Canvas* RootCanvas() const;
    // How this element's canvas maps onto the screen (a default mapping without a canvas).
    CanvasMapping Mapping() const;
    // The placement this element takes inside a parent placed at `parent`. The visual scale (a pressed
    // look) counts only for drawing, so that a shrinking button cannot lose the touch that pressed it.
    UiLayout Resolve(const UiLayout& parent, bool visual = false) const;
    // The placement of any entity: a canvas root, a rect, or a plain entity (which passes its parent's on).
    static UiLayout LayoutOf(const Entity* entity);

    // --- The UI parts on this entity, kept here so the canvas walks see them without searching.
    // Registered by the parts themselves.
    const std::vector<UiGraphic*>& Graphics() const { return graphics_; }
    const std::vector<UiPointerHandler*>& Handlers() const { return handlers_; }
    const std::vector<UiTouchFilter*>& Filters() const { return filters_; }
    UiGroup* Group() const { return group_; }
    UiClip* Clip() const { return clip_; }
    UiLayoutGroup* LayoutGroup() const { return layoutGroup_; }
    Canvas* CanvasHere() const { return canvas_; }

    void AddGraphic(UiGraphic* g);
    void RemoveGraphic(UiGraphic* g);
    void AddHandler(UiPointerHandler* h);
    void RemoveHandler(UiPointerHandler* h);
    void AddFilter(UiTouchFilter* f);
    void RemoveFilter(UiTouchFilter* f);
    void SetGroup(UiGroup* g) { group_ = g; }
    void SetClip(UiClip* c) { clip_ = c; }
    void SetLayoutGroup(UiLayoutGroup* l) { layoutGroup_ = l; }
    void SetCanvasHere(Canvas* c) { canvas_ = c; }

    // The rect of an entity, added when missing (every UI part needs one).
    static UiRect& Ensure(Entity& entity);

protected:
    void AttachInstance() override;

private:
    static UiLayout LayoutOf(const Entity* entity, bool& onCanvas);

    std::vector<UiGraphic*> graphics_;
    std::vector<UiPointerHandler*> handlers_;
    std::vector<UiTouchFilter*> filters_;
    UiGroup* group_ = nullptr;
    UiClip* clip_ = nullptr;
    UiLayoutGroup* layoutGroup_ = nullptr;
    Canvas* canvas_ = nullptr;
};

// Base of every UI part that lives next to a rect: finds (or adds) it when attached.
class UiPart : public Component {
public:
    UiRect* Rect() const { return rect_.Get(); }

protected:
    void AttachInstance() override;
    Ref<UiRect> rect_;
};

}  // namespace engine
