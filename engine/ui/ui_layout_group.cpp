/*
 * Turns the sizes of an element's children into placements along a line or in a grid. Arrange
 * hands the size inside the padding to ArrangeChildren, which places the children through
 * PlaceChild and returns the block's size; fitContent then feeds that size back into the element.
 * Inner groups have to be arranged before outer ones, since an outer group reads sizes that an
 * inner one may change.
 */
#include "engine/ui/ui_layout_group.h"

#include "engine/core/entity.h"

#include <algorithm>
#include <cmath>

namespace engine {

// ---------------------------------------------------------------------------------------------- base

void UiLayoutGroup::AttachInstance() {
    UiPart::AttachInstance();
    rect_->SetLayoutGroup(this);
}

void UiLayoutGroup::DetachInstance() {
    // Clears the slot only while it still holds this group, so another group registered there
    // stays.
    if (UiRect* r = rect_.Get(); r && r->LayoutGroup() == this) r->SetLayoutGroup(nullptr);
}

template <class Fn>
int UiLayoutGroup::ForEachChild(Fn fn) const {
    int n = 0;
    for (Entity* child : GetEntity().Children()) {
        if (!child->ActiveSelf() || child->IsDestroying()) continue;
        UiRect* r = child->GetComponent<UiRect>();
        if (!r || r->ignoreLayout) continue;
        fn(*r);
        ++n;
    }
    return n;
}

namespace {
// Goes down before arranging, so a fitted inner group has its new size when the outer one measures
// it. A disabled group is skipped, but the groups below it are still arranged.
void RebuildBelow(Entity& e) {
    for (Entity* child : e.Children()) {
        if (!child->ActiveSelf() || child->IsDestroying()) continue;
        RebuildBelow(*child);
        const UiRect* r = child->GetComponent<UiRect>();
        if (UiLayoutGroup* g = r ? r->LayoutGroup() : nullptr; g && g->Enabled()) g->Arrange();
    }
}
}  // namespace

void UiLayoutGroup::Rebuild() {
    RebuildBelow(GetEntity());
    Arrange();
}

void UiLayoutGroup::Arrange() {
    UiRect* self = Rect();
    if (!self) return;
    glm::vec2 size = self->Size();
    const glm::vec2 pad{padding.left + padding.right, padding.top + padding.bottom};
    const glm::vec2 block = ArrangeChildren(size - pad);
    if (!fitContent) return;
    bool resized = false;
    for (int axis = 0; axis < 2; ++axis) {
        // Two children 100 wide with spacing 10 and padding 5 on each side want 210 + 10 = 220.
        if (self->anchorMin[axis] != self->anchorMax[axis]) continue;
        const float want = block[axis] + pad[axis];
        if (size[axis] != want) {
            size[axis] = want;
            resized = true;
        }
    }
    if (!resized) return;
    self->SetSize(size);
    // The alignment inside depends on the size just found.
    ArrangeChildren(size - pad);
}

void UiLayoutGroup::PlaceChild(UiRect& child, glm::vec2 topLeft, glm::vec2 size) {
    // With both anchors on one point, sizeDelta is the whole size. A 100 x 40 child with a centred
    // pivot and topLeft (10, 20) gets anchoredPosition (60, -40).
    child.anchorMin = child.anchorMax = glm::vec2(0.0f, 1.0f);
    child.sizeDelta = size;
    child.anchoredPosition = {topLeft.x + child.pivot.x * size.x,
                              -topLeft.y - (1.0f - child.pivot.y) * size.y};
}

glm::vec2 UiLayoutGroup::AlignmentFactor() const {
    // Relies on the enum's order, three to a row: MiddleRight is 5, so 5 % 3 = 2 and 5 / 3 = 1
    // give (1, 0.5).
    const int i = static_cast<int>(childAlignment);
    return {0.5f * static_cast<float>(i % 3), 0.5f * static_cast<float>(i / 3)};
}

// ---------------------------------------------------------------------------------------------- rows and
// columns

glm::vec2 UiLayoutGroup::ArrangeLine(int axis, float spacing, bool stretchCross, bool reverse,
                                     glm::vec2 inner) {
    const int cross = 1 - axis;
    const glm::vec2 align = AlignmentFactor();
    const glm::vec2 start{padding.left, padding.top};
    // Measure first: the line's length decides where it starts.
    float length = 0.0f, thickness = 0.0f;
    const int count = ForEachChild([&](UiRect& r) {
        const glm::vec2 s = r.Size();
        length += s[axis];
        // A stretched line reports the inner size as its thickness, so fitContent leaves that axis
        // unchanged.
        thickness = std::max(thickness, stretchCross ? inner[cross] : s[cross]);
    });
    if (count > 0) length += spacing * static_cast<float>(count - 1);
    // A line of 210 centred in 300 starts 45 past the padding; one longer than the space gets a
    // negative offset and sticks out equally at both ends.
    float at = start[axis] + (inner[axis] - length) * align[axis];
    auto place = [&](Entity* child) {
        // Must match the tests in ForEachChild, or the measured length would not fit the children
        // placed.
        if (!child->ActiveSelf() || child->IsDestroying()) return;
        UiRect* r = child->GetComponent<UiRect>();
        if (!r || r->ignoreLayout) return;
        glm::vec2 s = r->Size();
        if (stretchCross) s[cross] = inner[cross];
        glm::vec2 topLeft;
        topLeft[axis] = at;
        topLeft[cross] = start[cross] + (inner[cross] - s[cross]) * align[cross];
        PlaceChild(*r, topLeft, s);
        at += s[axis] + spacing;
    };
    const auto& children = GetEntity().Children();
    if (reverse) {
        for (auto it = children.rbegin(); it != children.rend(); ++it) place(*it);
    } else {
        for (Entity* child : children) place(child);
    }
    glm::vec2 block;
    block[axis] = length;
    block[cross] = thickness;
    return block;
}

glm::vec2 UiHorizontalLayout::ArrangeChildren(glm::vec2 inner) {
    return ArrangeLine(0, spacing, stretchChildrenHeight, reverse, inner);
}

glm::vec2 UiVerticalLayout::ArrangeChildren(glm::vec2 inner) {
    return ArrangeLine(1, spacing, stretchChildrenWidth, reverse, inner);
}

// ---------------------------------------------------------------------------------------------- grid

glm::ivec2 UiGridLayout::GridSize(int count, float innerWidth) const {
    if (count <= 0) return {0, 0};
    int columns = 1;
    switch (constraint) {
        case Constraint::Flexible: {
            const float step = cellSize.x + spacing.x;
            // n columns have n - 1 gaps, hence the added spacing: width 320, cells of 100 and
            // spacing 10 give 330 / 110 = 3. The small term keeps rounding from losing a column on
            // an exact fit.
            columns = step > 0.0f ? static_cast<int>(std::floor((innerWidth + spacing.x) / step + 1e-4f)) : 1;
            break;
        }
        case Constraint::FixedColumnCount:
            columns = constraintCount;
            break;
        case Constraint::FixedRowCount: {
            const int rows = std::max(1, constraintCount);
            // Rounds up, so fewer rows than asked may result: 4 children in 3 rows make 2 columns
            // and then 2 rows.
            columns = (count + rows - 1) / rows;
            break;
        }
    }
    columns = std::clamp(columns, 1, count);
    return {columns, (count + columns - 1) / columns};
}

glm::vec2 UiGridLayout::ArrangeChildren(glm::vec2 inner) {
    const int count = ForEachChild([](UiRect&) {});
    const glm::ivec2 grid = GridSize(count, inner.x);
    if (count == 0) return glm::vec2(0.0f);
    const glm::vec2 block{
        static_cast<float>(grid.x) * cellSize.x + static_cast<float>(grid.x - 1) * spacing.x,
        static_cast<float>(grid.y) * cellSize.y + static_cast<float>(grid.y - 1) * spacing.y};
    const glm::vec2 align = AlignmentFactor();
    // Aligns the block as a whole; a last row that is not full still starts at its left edge.
    const glm::vec2 start = glm::vec2(padding.left, padding.top) + (inner - block) * align;
    int i = 0;
    ForEachChild([&](UiRect& r) {
        const glm::vec2 cell{static_cast<float>(i % grid.x), static_cast<float>(i / grid.x)};
        PlaceChild(r, start + cell * (cellSize + spacing), cellSize);
        ++i;
    });
    return block;
}

}  // namespace engine
