/*
 * Checks the rects that the row, column and grid layouts give their children, and the size a group
 * takes from its content. Each test builds a group on the fixture's canvas, adds children in the
 * order they should be arranged, and lays them out with Rebuild, or with runtime ticks in the last
 * test. Positions are then read back relative to the group's top-left corner, so the expected
 * numbers don't depend on where the group sits on the canvas.
 */
#include "ui_fixture.h"

#include "engine/ui/ui_layout_group.h"

namespace {

using namespace uitest;

class UiLayoutTest : public UiFixture {
protected:
    Entity* Group(glm::vec2 size) { return Element("group", UiAnchor::Center, {0, 0}, size); }
    UiRect* Child(Entity* group, const std::string& name, glm::vec2 size) {
        auto* r = Element(name, UiAnchor::Center, {0, 0}, size, group)->GetComponent<UiRect>();
        r->pivot = {0.3f, 0.8f};  // an odd pivot must not change where the child lands
        return r;
    }
    // A child's rect from its group's top-left corner, y measured downwards: {x, y, w, h}.
    static RectF FromTopLeft(const UiRect& child) {
        // Canvas rects keep their bottom-left corner with y up, so the distance down from the top
        // is the group's top edge minus the child's top edge.
        const RectF g = UiRect::LayoutOf(child.GetEntity().Parent()).CanvasRect();
        const RectF c = child.CanvasRect();
        // Rounding to hundredths removes float noise from the transforms, which lets the tests
        // compare whole rects with EXPECT_EQ.
        auto r = [](float v) { return std::round(v * 100.0f) / 100.0f; };
        return {r(c.x - g.x), r((g.y + g.h) - (c.y + c.h)), r(c.w), r(c.h)};
    }
};

// Expected rects of the first two children for one alignment. MiddleCenter: 570 - 320 leaves 250,
// half of it plus the padding of 10 puts the first child at x 135, and its y is 5 + (180 - 50) / 2
// = 70.
struct LineCase {
    UiAlignment alignment;
    RectF first, second;
};

class UiHorizontalLayoutTest : public UiLayoutTest, public ::testing::WithParamInterface<LineCase> {};

TEST_P(UiHorizontalLayoutTest, RowHonoursPaddingSpacingAndAlignment) {
    Entity* g = Group({600, 200});
    auto* row = g->AddComponent<UiHorizontalLayout>();
    // Left, right, top, bottom: 600 - 10 - 20 and 200 - 5 - 15 give the inner area.
    row->padding = {10, 20, 5, 15};
    row->spacing = 10;
    row->childAlignment = GetParam().alignment;
    UiRect* a = Child(g, "a", {100, 50});
    UiRect* b = Child(g, "b", {150, 80});
    // Not checked itself, but it counts towards the row's length: 100 + 150 + 50 and two gaps of
    // 10. Without it the centred and right-aligned cases would shift.
    Child(g, "c", {50, 30});
    row->Rebuild();
    EXPECT_EQ(FromTopLeft(*a), GetParam().first);
    EXPECT_EQ(FromTopLeft(*b), GetParam().second);
}

// Inner area 570 x 180 from (10, 5); the row is 320 long.
INSTANTIATE_TEST_SUITE_P(
    Alignments, UiHorizontalLayoutTest,
    ::testing::Values(LineCase{UiAlignment::UpperLeft, {10, 5, 100, 50}, {120, 5, 150, 80}},
                      LineCase{UiAlignment::MiddleCenter, {135, 70, 100, 50}, {245, 55, 150, 80}},
                      LineCase{UiAlignment::LowerRight, {260, 135, 100, 50}, {370, 105, 150, 80}}));

TEST_F(UiLayoutTest, ColumnStretchesReversesAndSkipsHiddenOrIgnoredChildren) {
    Entity* g = Group({300, 600});
    auto* column = g->AddComponent<UiVerticalLayout>();
    column->spacing = 5;
    column->stretchChildrenWidth = true;
    // Reversed, the last child comes first: b takes the top 40, then a gap of 5, so a starts at
    // 45. The hidden and the ignored child between them add neither height nor a gap.
    column->reverse = true;
    UiRect* a = Child(g, "a", {100, 50});
    UiRect* hidden = Child(g, "hidden", {100, 70});
    hidden->GetEntity().SetActive(false);
    UiRect* free = Child(g, "free", {10, 10});
    free->ignoreLayout = true;
    free->anchoredPosition = {77, 77};
    UiRect* b = Child(g, "b", {100, 40});
    column->Rebuild();
    EXPECT_EQ(FromTopLeft(*b), (RectF{0, 0, 300, 40}));
    EXPECT_EQ(FromTopLeft(*a), (RectF{0, 45, 300, 50}));
    EXPECT_EQ(free->anchoredPosition, glm::vec2(77, 77));
}

TEST_F(UiLayoutTest, GridFillsRowsOfAsManyColumnsAsFit) {
    Entity* g = Group({500, 400});
    auto* grid = g->AddComponent<UiGridLayout>();
    grid->cellSize = {100, 100};
    grid->spacing = {20, 10};
    std::vector<UiRect*> cells;
    for (int i = 0; i < 6; ++i) cells.push_back(Child(g, "cell" + std::to_string(i), {30, 30}));
    grid->Rebuild();
    // Four cells and three gaps take 460 of the 500, while a fifth would need 580. The result is
    // columns first, then rows.
    EXPECT_EQ(grid->GridSize(6, 500), glm::ivec2(4, 2));
    EXPECT_EQ(FromTopLeft(*cells[3]), (RectF{360, 0, 100, 100}));
    // Index 5 is column 1 of row 1: x = 100 + 20, y = 100 + 10.
    EXPECT_EQ(FromTopLeft(*cells[5]), (RectF{120, 110, 100, 100})) << "children are sized to the cell";

    grid->constraint = UiGridLayout::Constraint::FixedColumnCount;
    grid->constraintCount = 3;
    grid->childAlignment = UiAlignment::UpperCenter;
    grid->Rebuild();
    // Three columns make a block 340 wide, centred in 500.
    EXPECT_EQ(FromTopLeft(*cells[0]), (RectF{80, 0, 100, 100}));
    EXPECT_EQ(FromTopLeft(*cells[4]), (RectF{200, 110, 100, 100}));
    // With a fixed column count the width of 0 plays no part: 7 cells in 3 columns round up to 3
    // rows.
    EXPECT_EQ(grid->GridSize(7, 0), glm::ivec2(3, 3));

    grid->constraint = UiGridLayout::Constraint::FixedRowCount;
    grid->constraintCount = 2;
    // Here the columns are derived instead: 5 cells over 2 rows round up to 3.
    EXPECT_EQ(grid->GridSize(5, 0), glm::ivec2(3, 2));
}

TEST_F(UiLayoutTest, FitContentSizesTheGroupAndNestedGroupsAreSizedFirst) {
    Entity* outer = Group({400, 100});
    auto* column = outer->AddComponent<UiVerticalLayout>();
    column->fitContent = true;
    column->padding = {0, 0, 10, 10};
    column->spacing = 4;
    // The 1 x 1 size is a placeholder. If the column measured the row before the row had fitted
    // itself, this stale size would show in the results below.
    Entity* row = Element("row", UiAnchor::Center, {0, 0}, {1, 1}, outer);
    auto* rowLayout = row->AddComponent<UiHorizontalLayout>();
    rowLayout->fitContent = true;
    rowLayout->spacing = 6;
    Child(row, "x", {50, 30});
    Child(row, "y", {70, 40});
    UiRect* below = Child(outer, "below", {80, 20});
    column->Rebuild();
    // 50 + 6 + 70 across, and the taller child's 40 down. That width is also the outer group's, as
    // the widest child sets it.
    EXPECT_EQ(row->GetComponent<UiRect>()->Size(), glm::vec2(126, 40));
    EXPECT_EQ(FromTopLeft(*below), (RectF{0, 54, 80, 20}));
    EXPECT_EQ(outer->GetComponent<UiRect>()->Size(), glm::vec2(126, 10 + 40 + 4 + 20 + 10));
}

TEST_F(UiLayoutTest, GroupsAreArrangedEveryFrameWithoutBeingAsked) {
    Entity* g = Group({600, 100});
    g->AddComponent<UiHorizontalLayout>()->spacing = 10;
    Child(g, "a", {100, 50});
    runtime.Tick();
    // Added after a layout has already run, so the second tick has to pick up the new child: 100 +
    // 10 puts it at 110.
    UiRect* late = Child(g, "late", {100, 50});
    runtime.Tick();
    EXPECT_EQ(FromTopLeft(*late).x, 110.0f);
}

}  // namespace
