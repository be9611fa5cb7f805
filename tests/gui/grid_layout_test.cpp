// Grids: fill order, the search for a free cell, measuring and placing with
// spacing and alignment, hit tests, removal, reshaping, and widgets that
// find no cell.
#include "block_widget.h"
#include "widget_test_support.h"

#include "gui/ZBCanvas.h"
#include "gui/ZBGrid.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace
{
using GUI::ZBFrame;
using GUI::ZBGrid;
using GUI::ZBPoint;
using GUI::ZBWidget;
using widget_test::Block;
using Cell = std::pair<int, int>;

// Each grid is made as a child of the page, and no test deletes a grid itself: they are left to
// the page, which TearDown deletes. A block taken out of its grid again no longer goes with it, so
// the tests delete such blocks by hand or hold them in a unique_ptr.
class GridLayoutTest : public widget_test::WidgetTest
{
protected:
    // The order of arguments differs from the constructor's: here the orientation comes before the
    // spacings and the horizontal alignment before the vertical one, while ZBGrid takes the
    // spacings first and the vertical alignment before the horizontal.
    ZBGrid* grid(int wide, int high, ZBGrid::Orientation o = ZBGrid::LeftToRight, float sw = 0,
                 float sh = 0, ZBFrame::HAlignment h = ZBFrame::Left,
                 ZBFrame::VAlignment v = ZBFrame::Top)
    {
        return new ZBGrid(page, "grid", wide, high, sw, sh, o, v, h);
    }
    Cell cellOf(ZBGrid const* g, ZBWidget* w)
    {
        // The pair starts as (0, 0), which is a real cell. The (-1, -1) expected for a widget
        // without a cell therefore has to be written by findWidget.
        Cell c;
        g->findWidget(w, c.first, c.second);
        return c;
    }
    void SetUp() override
    {
        WidgetTest::SetUp();
        page = new GUI::ZBCanvas(nullptr, "page");
    }
    void TearDown() override
    {
        // The page goes before the base class tears down, the reverse of SetUp, so its widgets are
        // destroyed while the base fixture is still up.
        delete page;
        WidgetTest::TearDown();
    }
    GUI::ZBCanvas* page = nullptr;
};

TEST_F(GridLayoutTest, ChildrenFillTheCellsInOrder)
{
    struct Case
    {
        ZBGrid::Orientation orientation;
        std::vector<Cell> cells;
    };
    // Both cases put five children into three columns and two rows. Left to right, the fourth
    // child starts the second row at (0, 1); top to bottom, a column is full after two, so the
    // third child goes to (1, 0).
    std::vector<Case> const cases{
        {ZBGrid::LeftToRight, {{0, 0}, {1, 0}, {2, 0}, {0, 1}, {1, 1}}},
        {ZBGrid::TopToBottom, {{0, 0}, {0, 1}, {1, 0}, {1, 1}, {2, 0}}},
    };
    for (Case const& c : cases)
    {
        ZBGrid* const g = grid(3, 2, c.orientation);
        for (int i = 0; i < 5; ++i)
        {
            Block* const b = new Block(g, "b" + std::to_string(i), 0.1f, 0.1f);
            EXPECT_EQ(cellOf(g, b), c.cells[i]) << c.orientation << " " << i;
            EXPECT_EQ(g->widgetAt(c.cells[i].first, c.cells[i].second), b);
        }
    }
}

TEST_F(GridLayoutTest, TheSearchForAFreeCellNeverWraps)
{
    ZBGrid* const g = grid(3, 2);
    for (int i = 0; i < 6; ++i)
        new Block(g, "b" + std::to_string(i));
    Block outsider(nullptr, "outsider");
    // With all six cells taken, a search from the last cell has nowhere left to go. The other two
    // starts lie outside the grid. The count of 6 afterwards shows that a refused widget is not
    // taken in as a child, which matters because this one lives on the stack.
    EXPECT_FALSE(g->add(&outsider, 2, 1));
    EXPECT_FALSE(g->add(&outsider, 3, 0));
    EXPECT_FALSE(g->add(&outsider, 0, -1));
    EXPECT_EQ(g->widgets().size(), 6u);
}

TEST_F(GridLayoutTest, FromALaterStartOnlyLaterCellsAreTried)
{
    ZBGrid* const g = grid(3, 2);
    // The block is held here because remove(0, 0) below takes it out of the grid without deleting
    // it.
    std::unique_ptr<Block> first(new Block(g, "b0"));
    for (int i = 1; i < 5; ++i)
        new Block(g, "b" + std::to_string(i));
    g->remove(0, 0);
    Block* const late = new Block(nullptr, "late");
    // After the removal (0, 0) and (2, 1) are free. The search starts at the taken (2, 0), passes
    // (0, 1) and (1, 1), and ends at (2, 1).
    EXPECT_TRUE(g->add(late, 2, 0));
    EXPECT_EQ(g->widgetAt(2, 1), late);
    Block lost(nullptr, "lost");
    // From (1, 1) on both cells are now taken. The free cell (0, 0) lies before the start, so the
    // add fails.
    EXPECT_FALSE(g->add(&lost, 1, 1));
    EXPECT_EQ(g->widgetAt(0, 0), nullptr);
    // Adding null reports success but leaves the cell empty.
    EXPECT_TRUE(g->add(nullptr, 0, 0));
    EXPECT_EQ(g->widgetAt(0, 0), nullptr);
}

TEST_F(GridLayoutTest, MeasuresNonEmptyColumnsAndPlacesByAlignment)
{
    ZBGrid* const g = grid(2, 1, ZBGrid::LeftToRight, 0.05f, 0, ZBFrame::Right);
    Block* const a = new Block(g, "a", 0.1f, 0.1f);
    Block* const b = new Block(nullptr, "b", 0.2f, 0.1f);
    ASSERT_TRUE(g->add(b, 1, 0));
    // The columns are 0.1 and 0.2 wide with one spacing of 0.05, which makes 0.35. The second
    // column starts at 0.1 + 0.05 = 0.15, and b fills it, so right alignment does not move it.
    EXPECT_FLOAT_EQ(g->width(), 0.35f);
    EXPECT_FLOAT_EQ(b->x(), 0.15f);
    b->resize(0.1f, 0.1f);
    // The column is now 0.1 wide; add a wider one below to widen it again.
    ZBGrid* const h = grid(2, 2, ZBGrid::LeftToRight, 0.05f, 0, ZBFrame::Right);
    new Block(h, "c0", 0.1f, 0.1f);
    new Block(h, "c1", 0.2f, 0.1f);
    new Block(h, "d0", 0.1f, 0.1f);
    Block* const d1 = new Block(h, "d1", 0.1f, 0.1f);
    EXPECT_FLOAT_EQ(h->width(), 0.35f);
    // c1 makes the second column 0.2 wide, starting at 0.15. d1 is 0.1 wide and is pushed right by
    // the 0.1 left over, to 0.25.
    EXPECT_FLOAT_EQ(d1->x(), 0.25f);
    EXPECT_FLOAT_EQ(d1->y(), 0.1f);
    EXPECT_FLOAT_EQ(a->x(), 0);
}

TEST_F(GridLayoutTest, CentredAndMiddleAlignment)
{
    ZBGrid* const g = grid(1, 2, ZBGrid::LeftToRight, 0, 0.1f, ZBFrame::Center, ZBFrame::Middle);
    new Block(g, "wide", 0.4f, 0.2f);
    Block* const small = new Block(g, "small", 0.2f, 0.1f);
    // The rows are 0.2 and 0.1 high with 0.1 between them. The small block is centred by (0.4 -
    // 0.2) / 2 = 0.1. Its row starts at 0.3 and is as high as the block, so the middle alignment
    // adds nothing.
    EXPECT_FLOAT_EQ(g->height(), 0.4f);
    EXPECT_FLOAT_EQ(small->x(), 0.1f);
    EXPECT_FLOAT_EQ(small->y(), 0.3f);
}

TEST_F(GridLayoutTest, AnEmptyGridMeasuresNothing)
{
    ZBGrid* const g = grid(3, 3, ZBGrid::LeftToRight, 0.1f, 0.1f);
    // Spacing counts between columns and rows that hold something, so a grid without widgets has
    // no size even with spacing set.
    EXPECT_EQ(g->width(), 0);
    EXPECT_EQ(g->height(), 0);
}

TEST_F(GridLayoutTest, AnEmptyCellKeepsTheNextWidgetInItsColumn)
{
    ZBGrid* const g = grid(3, 1, ZBGrid::LeftToRight, 0.05f);
    new Block(g, "a", 0.1f, 0.1f);
    Block* const b = new Block(g, "b", 0.1f, 0.1f);
    Block* const c = new Block(g, "c", 0.1f, 0.1f);
    g->remove(b);
    // The empty middle column has no width but keeps its spacing when widgets are placed: 0.1 +
    // 0.05 + 0 + 0.05 = 0.2. The measured width below leaves that column out: 0.1 + 0.05 + 0.1 =
    // 0.25.
    EXPECT_FLOAT_EQ(c->x(), 0.2f);
    // Measured without the empty column, placed with its spacing.
    EXPECT_FLOAT_EQ(g->width(), 0.25f);
    delete b;
}

TEST_F(GridLayoutTest, ReshapingKeepsTheRemainingCells)
{
    ZBGrid* const g = grid(3, 2);
    std::vector<Block*> blocks;
    for (int i = 0; i < 6; ++i)
        blocks.push_back(new Block(g, "b" + std::to_string(i), 0.1f, 0.1f));
    // Cutting the third column takes the cells of blocks 2 and 5. Block 4 keeps (1, 1), although
    // its place in the filling order moves from 4 to 3. The two blocks without a cell stay
    // children but are no longer drawn.
    g->setCellsWide(2);
    EXPECT_EQ(g->cellsWide(), 2);
    EXPECT_EQ(g->widgetAt(1, 1), blocks[4]);
    EXPECT_EQ(g->widgetAt(2, 0), nullptr);
    EXPECT_EQ(g->widgets().size(), 6u);
    EXPECT_FLOAT_EQ(g->width(), 0.2f);
    g->draw();
    EXPECT_EQ(blocks[2]->draws, 0);
    EXPECT_EQ(blocks[0]->draws, 1);
    g->setCellsHigh(3);
    EXPECT_EQ(g->cellsHigh(), 3);
    // A new row starts empty: blocks that lost their cells are not put into it.
    EXPECT_EQ(g->widgetAt(0, 2), nullptr);
    // A negative count is refused and the old one stays, while a huge count is cut to MaxCells.
    g->setCellsWide(-1);
    EXPECT_EQ(g->cellsWide(), 2);
    g->setCellsWide(1 << 30);
    EXPECT_EQ(g->cellsWide(), ZBGrid::MaxCells);
}

TEST_F(GridLayoutTest, RefusedSettingsStillMeasureAgain)
{
    ZBGrid* const g = grid(2, 1);
    new Block(g, "a", 0.1f, 0.1f);
    new Block(g, "b", 0.1f, 0.1f);
    g->setCellSpacingWidth(0.5f);
    EXPECT_EQ(g->cellSpacingWidth(), 0);
    g->setCellSpacingWidth(0.1f);
    // The refused 0.5 left the spacing at 0; the accepted 0.1 makes the width 0.1 + 0.1 + 0.1 =
    // 0.3.
    EXPECT_FLOAT_EQ(g->width(), 0.3f);
    g->setOrientation(static_cast<ZBGrid::Orientation>(7));
    EXPECT_EQ(g->orientation(), ZBGrid::LeftToRight);
    g->setCellSpacingHeight(-1);
    EXPECT_EQ(g->cellSpacingHeight(), 0);
}

TEST_F(GridLayoutTest, RemovingCellsAndFindingWidgets)
{
    ZBGrid* const g = grid(2, 2);
    Block* const a = new Block(g, "a", 0.1f, 0.1f);
    Block* const b = new Block(g, "b", 0.1f, 0.1f);
    // Neither an empty cell nor one outside the grid has anything to remove, so both children
    // stay.
    g->remove(1, 1);
    g->remove(5, 5);
    EXPECT_EQ(g->widgets().size(), 2u);
    g->remove(0, 0);
    EXPECT_EQ(g->widgetAt(0, 0), nullptr);
    EXPECT_EQ(g->widgets().size(), 1u);
    // Removal switches the widget off once, so it does not stay on screen after leaving the grid.
    EXPECT_EQ(a->offs, 1);
    EXPECT_EQ(cellOf(g, a), Cell(-1, -1));
    EXPECT_EQ(cellOf(g, b), Cell(1, 0));
    // With column 0 empty, no spacing set and b alone in column 1, b moves to the left edge
    // although its cell is still (1, 0).
    EXPECT_FLOAT_EQ(b->x(), 0);
    delete a;
}

TEST_F(GridLayoutTest, SwapExchangesCellsAndDrawingOrder)
{
    ZBGrid* const g = grid(2, 1);
    Block* const a = new Block(g, "a", 0.1f, 0.1f);
    Block* const b = new Block(g, "b", 0.2f, 0.1f);
    g->swap(0, 0, 1, 0);
    EXPECT_EQ(g->widgetAt(0, 0), b);
    EXPECT_EQ(g->widgets().front(), b);
    // The column widths go with the widgets: the first column now holds b and is 0.2 wide, so a
    // starts at 0.2.
    EXPECT_FLOAT_EQ(a->x(), 0.2f);
    // Column 2 is outside, so the swap does nothing and b keeps its cell.
    g->swap(0, 0, 2, 0);
    EXPECT_EQ(g->widgetAt(0, 0), b);
}

TEST_F(GridLayoutTest, HitTestsPreferTheLowerRowOnASharedEdge)
{
    ZBGrid* const g = grid(1, 2);
    Block* const top = new Block(g, "top", 0.1f, 0.1f);
    Block* const bottom = new Block(g, "bottom", 0.1f, 0.1f);
    // The height 0.1 is both the lower edge of the top block and the upper edge of the bottom one.
    EXPECT_EQ(g->widgetAt(ZBPoint{0.05f, 0.1f}), bottom);
    EXPECT_EQ(g->widgetAt(ZBPoint{0.05f, 0.05f}), top);
    EXPECT_EQ(g->widgetAt(ZBPoint{0.5f, 0.5f}), nullptr);
}

// A widget with nowhere to go must still belong to the grid, which deletes
// it (checked by the leak checker of the sanitizer build).
TEST_F(GridLayoutTest, AWidgetThatFindsNoCellIsStillAChild)
{
    ZBGrid* const full = grid(1, 1);
    new Block(full, "in", 0.1f, 0.1f);
    Block* const over = new Block(full, "over", 0.1f, 0.1f);
    ZBGrid* const none = grid(0, 0);
    Block* const lone = new Block(none, "lone", 0.1f, 0.1f);
    EXPECT_EQ(full->widgets().back(), over);
    EXPECT_EQ(none->widgets().back(), lone);
    EXPECT_FLOAT_EQ(full->width(), 0.1f);
    // The lone block has a size but no cell, so it does not count when the grid is measured.
    EXPECT_EQ(none->width(), 0);
}

TEST_F(GridLayoutTest, NegativeCountsGiveAGridWithoutCells)
{
    ZBGrid* const g = grid(-3, 2);
    // The negative count becomes 0 by itself; the row count is kept, so widening the grid later
    // gives a usable table of 2 by 2 empty cells.
    EXPECT_EQ(g->cellsWide(), 0);
    EXPECT_EQ(g->cellsHigh(), 2);
    Block outsider(nullptr, "x");
    EXPECT_FALSE(g->add(&outsider, 0, 0));
    g->setCellsWide(2);
    EXPECT_EQ(g->widgetAt(1, 1), nullptr);
}

// The cells one column past the last and one row past the last are outside
// the table for every way in: nothing is placed, found, removed or swapped
// there, and the cells inside keep their widgets.
TEST_F(GridLayoutTest, TheCellsOnePastTheLastColumnAndRowAreOutsideTheTable)
{
    // Were a cell reduced to row * 3 + column, (3, 0) would give 3, the index of the real cell (0,
    // 1). The column therefore needs a check of its own, apart from the size of the table.
    for (Cell const& outside : {Cell{3, 0}, Cell{3, 1}, Cell{0, 2}, Cell{2, 2}})
    {
        SCOPED_TRACE(std::to_string(outside.first) + ", " + std::to_string(outside.second));
        ZBGrid* const g = grid(3, 2);
        Block* const a = new Block(g, "a", 0.1f, 0.1f);
        Block outsider(nullptr, "outsider");
        EXPECT_FALSE(g->add(&outsider, outside.first, outside.second));
        EXPECT_EQ(g->widgetAt(outside.first, outside.second), nullptr);
        g->remove(outside.first, outside.second);
        // Both argument orders are tried because either end of a swap can be the one outside.
        g->swap(0, 0, outside.first, outside.second);
        g->swap(outside.first, outside.second, 0, 0);
        EXPECT_EQ(g->widgetAt(0, 0), a);
        EXPECT_EQ(g->widgets().size(), 1u);
        EXPECT_EQ(cellOf(g, a), Cell(0, 0));
    }
}

} // namespace
