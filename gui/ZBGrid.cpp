/*
 * Lays widgets out in a table of rows and columns whose sizes follow the widgets in them. The
 * table holds plain pointers indexed by row, then column, next to the child list kept by ZBFrame,
 * so adding and removing touch both. Changes to the table end in computeWidth and computeHeight,
 * which derive the total size from the cells, let the parent recompute its own, and then call
 * computePoints to position the widgets. Drawing and look-ups by point walk the same table from
 * the last row to the first.
 */
#include "gui/ZBGrid.h"

#include <algorithm>

namespace GUI
{

namespace
{
// Negative counts become 0 and large ones are cut to MaxCells, so the result can be used as a
// vector size.
int clampCount(int n)
{
    return std::min(std::max(n, 0), ZBGrid::MaxCells);
}

// Both alignments number the same three places: the start, the middle and
// the end of the cell.
static_assert(int{ZBFrame::Left} == int{ZBFrame::Top} &&
                  int{ZBFrame::Center} == int{ZBFrame::Middle} &&
                  int{ZBFrame::Right} == int{ZBFrame::Bottom},
              "horizontal and vertical alignments line up");

// Where a widget of `size` starts along one axis in a cell that starts at
// `start` and is `cell` long.
float PlaceInCell(int alignment, float start, float cell, float size)
{
    // One function serves both axes because the assertion above ties the vertical values to the
    // horizontal ones. With start 20, cell 100 and size 40, the centre gives 20 + 30 = 50 and the
    // end gives 80; the default covers the start of the cell.
    switch (alignment)
    {
    case ZBFrame::Center:
        return start + (cell - size) * 0.5f;
    case ZBFrame::Right:
        return start + cell - size;
    default:
        return start;
    }
}
} // namespace

ZBGrid::ZBGrid(ZBWidget* parent, std::string const& name, int cellsWide, int cellsHigh,
               float cellSpacingWidth, float cellSpacingHeight, Orientation orientation,
               VAlignment vAlignment, HAlignment hAlignment)
    : ZBFrame(parent, name, vAlignment, hAlignment, ZBColor{0, 0, 255}, 0),
      mCellsWide(clampCount(cellsWide)), mCellsHigh(clampCount(cellsHigh)),
      mCellSpacingWidth(cellSpacingWidth), mCellSpacingHeight(cellSpacingHeight),
      mOrientation(orientation)
{
    // The table must stay rectangular, mCellsHigh rows of mCellsWide entries, since later loops
    // index it by these counts without a check.
    mCells.assign(static_cast<std::size_t>(mCellsHigh),
                  std::vector<ZBWidget*>(static_cast<std::size_t>(mCellsWide), nullptr));
    computeWidth();
    computeHeight();
}

ZBGrid::~ZBGrid()
{
    // Drops the pointers only; no widget is deleted here.
    mCells.clear();
}

bool ZBGrid::inTable(int column, int row) const
{
    return column >= 0 && row >= 0 && column < mCellsWide && row < mCellsHigh;
}

// Takes column first although the table is indexed by row first. An index outside the table throws
// std::out_of_range, so callers test inTable beforehand.
ZBWidget*& ZBGrid::cell(int column, int row)
{
    return mCells.at(static_cast<std::size_t>(row)).at(static_cast<std::size_t>(column));
}

ZBWidget* ZBGrid::cell(int column, int row) const
{
    return mCells.at(static_cast<std::size_t>(row)).at(static_cast<std::size_t>(column));
}

void ZBGrid::draw()
{
    ZBFrame::draw();
    for (auto row = mCells.rbegin(); row != mCells.rend(); ++row)
        for (ZBWidget* widget : *row)
            if (widget)
                widget->draw();
}

void ZBGrid::drawOff()
{
    ZBFrame::drawOff();
    for (auto row = mCells.rbegin(); row != mCells.rend(); ++row)
        for (ZBWidget* widget : *row)
            if (widget)
                widget->drawOff();
}

// Puts the widget in the first free cell at or after the given one, searching in the grid's
// orientation. Cells before the start are not tried, and false means that the start is outside the
// table or that no free cell follows. A null widget changes no cell but still returns true when a
// free one is found.
bool ZBGrid::add(ZBWidget* widget, int column, int row)
{
    if (!inTable(column, row))
        return false;
    // Captures column and row by reference, so each call tests the position the loops have
    // reached.
    auto taken = [&] { return cell(column, row) != nullptr; };
    int const lastColumn = mCellsWide - 1;
    int const lastRow = mCellsHigh - 1;
    if (mOrientation == LeftToRight)
    {
        while (taken())
        {
            // At the end of a row the search goes on at column 0 of the next. In a grid 3 wide and
            // 2 high, a start at (1, 0) with columns 1 and 2 of that row taken ends at (0, 1).
            if (column == lastColumn)
            {
                if (row == lastRow)
                    return false;
                column = 0;
                ++row;
            }
            else
                ++column;
        }
    }
    else if (mOrientation == TopToBottom)
    {
        while (taken())
        {
            if (row == lastRow)
            {
                if (column == lastColumn)
                    return false;
                row = 0;
                ++column;
            }
            else
                ++row;
        }
    }
    if (widget)
    {
        cell(column, row) = widget;
        ZBFrame::add(widget);
    }
    computeWidth();
    computeHeight();
    return true;
}

// Searches the whole table from the first cell. When it is full, the widget still becomes a child
// of the frame, without a cell, unless it is one already.
void ZBGrid::add(ZBWidget* widget)
{
    if (!add(widget, 0, 0) && widget &&
        std::find(mChildren.begin(), mChildren.end(), widget) == mChildren.end())
        ZBFrame::add(widget);
}

void ZBGrid::remove(ZBWidget* widget)
{
    if (!widget)
        return;
    std::string const name = widget->name();
    // Cells are matched by name, not by pointer, so every cell whose widget bears this name is
    // emptied.
    for (auto& row : mCells)
        for (ZBWidget*& cell : row)
            if (cell && cell->name() == name)
                cell = nullptr;
    ZBFrame::remove(widget);
    computeWidth();
    computeHeight();
}

void ZBGrid::remove(int column, int row)
{
    if (!inTable(column, row))
        return;
    if (ZBWidget* const widget = cell(column, row))
    {
        cell(column, row) = nullptr;
        ZBFrame::remove(widget);
    }
    computeWidth();
    computeHeight();
}

ZBWidget* ZBGrid::widgetAt(int column, int row) const
{
    return inTable(column, row) ? cell(column, row) : nullptr;
}

// Compares names and scans row by row, so the first match in that order wins. Both results stay -1
// for a null widget or when nothing matches.
void ZBGrid::findWidget(ZBWidget* widget, int& column, int& row) const
{
    column = -1;
    row = -1;
    if (!widget)
        return;
    for (int r = 0; r < mCellsHigh; ++r)
        for (int c = 0; c < mCellsWide; ++c)
            if (mCells[r][c] && mCells[r][c]->name() == widget->name())
            {
                column = c;
                row = r;
                return;
            }
}

void ZBGrid::swap(int column1, int row1, int column2, int row2)
{
    if (!inTable(column1, row1) || !inTable(column2, row2))
        return;
    ZBWidget*& a = cell(column1, row1);
    ZBWidget*& b = cell(column2, row2);
    std::swap(a, b);
    // The frame's children are swapped only when both cells are filled; with one empty cell the
    // widget just moves within the table.
    if (a && b)
        ZBFrame::swap(a, b);
    computeWidth();
    computeHeight();
}

void ZBGrid::setCellsWide(int n)
{
    if (n < 0)
        return;
    n = clampCount(n);
    // Columns beyond the new count lose their pointers, but ZBFrame::remove is not called for
    // their widgets. Added columns start empty.
    for (auto& row : mCells)
        row.resize(static_cast<std::size_t>(n), nullptr);
    mCellsWide = n;
    computeWidth();
    computeHeight();
}

void ZBGrid::setCellsHigh(int n)
{
    if (n < 0)
        return;
    n = clampCount(n);
    // New rows get the current column count, which keeps the table rectangular.
    mCells.resize(static_cast<std::size_t>(n),
                  std::vector<ZBWidget*>(static_cast<std::size_t>(mCellsWide), nullptr));
    mCellsHigh = n;
    computeWidth();
    computeHeight();
}

// Affects only where later add calls search; widgets already placed keep their cells.
void ZBGrid::setOrientation(Orientation orientation)
{
    if (orientation == LeftToRight || orientation == TopToBottom)
        mOrientation = orientation;
    computeWidth();
    computeHeight();
}

void ZBGrid::setCellSpacingWidth(float s)
{
    // The limit is the grid's current total width, so the accepted range changes with the
    // contents.
    if (s >= 0 && s <= width())
        mCellSpacingWidth = s;
    computeWidth();
}

void ZBGrid::setCellSpacingHeight(float s)
{
    if (s >= 0 && s <= height())
        mCellSpacingHeight = s;
    computeHeight();
}

// The widest widget sets the column's width; an empty column or one outside the table gives 0.
float ZBGrid::columnWidth(unsigned column) const
{
    float w = 0;
    if (column >= static_cast<unsigned>(mCellsWide))
        return w;
    for (auto const& row : mCells)
        if (ZBWidget const* const widget = row[column])
            w = std::max(w, widget->width());
    return w;
}

float ZBGrid::rowHeight(unsigned row) const
{
    float h = 0;
    if (row >= static_cast<unsigned>(mCellsHigh))
        return h;
    for (ZBWidget const* widget : mCells[row])
        if (widget)
            h = std::max(h, widget->height());
    return h;
}

void ZBGrid::computeWidth()
{
    // Starting one spacing below zero cancels the spacing added after the last column. Widths 30
    // and 20 with spacing 5 give -5 + 35 + 25 = 55.
    float w = -mCellSpacingWidth;
    bool any = false;
    for (int c = 0; c < mCellsWide; ++c)
    {
        float const column = columnWidth(static_cast<unsigned>(c));
        w += column;
        if (column > 0)
            w += mCellSpacingWidth;
        for (auto const& row : mCells)
            any = any || row[c];
    }
    // Without any widget the sum would be left at minus one spacing, so an empty grid is set to 0.
    setWidth(any ? w : 0);
    if (parent)
        parent->computeWidth();
    computePoints();
}

void ZBGrid::computeHeight()
{
    float h = -mCellSpacingHeight;
    bool any = false;
    for (int r = 0; r < mCellsHigh; ++r)
    {
        float const row = rowHeight(static_cast<unsigned>(r));
        h += row;
        if (row > 0)
            h += mCellSpacingHeight;
        for (ZBWidget const* widget : mCells[r])
            any = any || widget;
    }
    setHeight(any ? h : 0);
    if (parent)
        parent->computeHeight();
    computePoints();
}

// Sizes are read afresh from the cells, so the result does not depend on whether computeWidth or
// computeHeight ran first. Positions count from 0 at the first cell: with widths 30 and 20 and
// spacing 5, the second column starts at 35.
void ZBGrid::computePoints()
{
    std::vector<float> colW(static_cast<std::size_t>(mCellsWide));
    std::vector<float> rowH(static_cast<std::size_t>(mCellsHigh));
    for (int c = 0; c < mCellsWide; ++c)
        colW[c] = columnWidth(static_cast<unsigned>(c));
    for (int r = 0; r < mCellsHigh; ++r)
        rowH[r] = rowHeight(static_cast<unsigned>(r));

    float y = 0;
    for (int r = 0; r < mCellsHigh; ++r)
    {
        float x = 0;
        for (int c = 0; c < mCellsWide; ++c)
        {
            if (c > 0)
                x += colW[c - 1] + mCellSpacingWidth;
            ZBWidget* const widget = mCells[r][c];
            if (!widget)
                continue;
            widget->setX(PlaceInCell(mHAlignment, x, colW[c], widget->width()));
            widget->setY(PlaceInCell(mVAlignment, y, rowH[r], widget->height()));
        }
        y += rowH[r] + mCellSpacingHeight;
    }
}

ZBWidget* ZBGrid::widgetAt(ZBPoint point) const
{
    for (auto row = mCells.rbegin(); row != mCells.rend(); ++row)
    {
        for (ZBWidget* widget : *row)
        {
            if (!widget)
                continue;
            ZBPoint const p = widget->absolutePosition();
            // Edges count as inside, so a point on an edge shared by two widgets goes to the one
            // met first: the later row, or the lower column within a row.
            if (point.x >= p.x && point.x <= p.x + widget->width() && point.y >= p.y &&
                point.y <= p.y + widget->height())
            {
                // A frame under the point answers for its own contents, and its answer ends the
                // search even when it is null.
                if (ZBFrame const* const frame = dynamic_cast<ZBFrame const*>(widget))
                    return frame->widgetAt(point);
                return widget;
            }
        }
    }
    return nullptr;
}

} // namespace GUI
