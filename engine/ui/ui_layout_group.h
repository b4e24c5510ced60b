// UiLayoutGroup and its kinds (horizontal, vertical, grid): place the active children of an element
// in a row, a column or a grid, with padding, spacing and an alignment of the whole block. Children
// marked ignoreLayout keep their own place. The UI system arranges every group each frame before
// drawing; Rebuild() does it at once when code needs the placements now.
#pragma once

#include "engine/ui/ui_rect.h"

#include <glm/ext/vector_int2.hpp>
#include <glm/vec2.hpp>

namespace engine {

struct UiPadding {
    float left = 0, right = 0, top = 0, bottom = 0;
};

enum class UiAlignment {
    UpperLeft,
    UpperCenter,
    UpperRight,
    MiddleLeft,
    MiddleCenter,
    MiddleRight,
    LowerLeft,
    LowerCenter,
    LowerRight,
};

class UiLayoutGroup : public UiPart {
public:
    UiPadding padding;
    UiAlignment childAlignment = UiAlignment::UpperLeft;
    // Sizes this element to its children plus padding, on each axis its anchors do not stretch.
    bool fitContent = false;

    // Arranges this group and every group below it, inner ones first.
    void Rebuild();
    // Arranges this group's children only.
    void Arrange();

protected:
    void AttachInstance() override;
    void DetachInstance() override;

    // Places the children and returns the size of the block they make (padding excluded).
    virtual glm::vec2 ArrangeChildren(glm::vec2 inner) = 0;

    // Child placement, from the top-left of this element's rect, y measured downwards.
    static void PlaceChild(UiRect& child, glm::vec2 topLeft, glm::vec2 size);
    // 0, 0.5 or 1 along each axis (y: 0 top, 1 bottom).
    glm::vec2 AlignmentFactor() const;
    // Runs `fn(UiRect&)` over the children that take part, in order; returns how many.
    template <class Fn>
    int ForEachChild(Fn fn) const;
    // A row (axis 0) or a column (axis 1) of the children.
    glm::vec2 ArrangeLine(int axis, float spacing, bool stretchCross, bool reverse, glm::vec2 inner);
};

class UiHorizontalLayout : public UiLayoutGroup {
public:
    float spacing = 0;
    bool stretchChildrenHeight = false;  // children take the inner height
    bool reverse = false;                // last child first

protected:
    glm::vec2 ArrangeChildren(glm::vec2 inner) override;
};

class UiVerticalLayout : public UiLayoutGroup {
public:
    float spacing = 0;
    bool stretchChildrenWidth = false;  // children take the inner width
    bool reverse = false;

protected:
    glm::vec2 ArrangeChildren(glm::vec2 inner) override;
};

class UiGridLayout : public UiLayoutGroup {
public:
    enum class Constraint { Flexible, FixedColumnCount, FixedRowCount };

    glm::vec2 cellSize{100.0f, 100.0f};  // every child is sized to a cell
    glm::vec2 spacing{0.0f};
    Constraint constraint = Constraint::Flexible;  // flexible: as many columns as fit the width
    int constraintCount = 2;

    // Columns and rows the grid uses for `count` children in an inner width.
    glm::ivec2 GridSize(int count, float innerWidth) const;

protected:
    glm::vec2 ArrangeChildren(glm::vec2 inner) override;
};

}  // namespace engine
