// GUI::ZBGrid: a frame that places its children in a table of cells,
// cellsWide columns by cellsHigh rows, each cell empty or holding one
// widget. Columns are as wide as their widest widget and rows as high as
// their highest, cellSpacingWidth / cellSpacingHeight apart; each widget
// sits in its cell by the frame's alignments. Widgets fill the table row by
// row (LeftToRight) or column by column (TopToBottom).
//
// Contract:
// - The table always has exactly cellsHigh rows of cellsWide cells. A widget
//   in a cell is also a child of the frame (the child list owns it); a child
//   need not be in a cell. Cells are (column, row) from the top left.
// - A widget constructed with the grid as parent takes the first free cell
//   in fill order. One that finds no cell (the table is full or has no
//   cells) is still a child, without a cell: the grid neither places nor
//   draws it but deletes it with the others.
// - The search for a free cell never wraps from the last cell to the first.
// - The measured size counts non-empty columns and rows only, while placing
//   gives every column and row its spacing: an empty column between filled
//   ones shifts the later ones by a spacing the size does not count.
// - Reshaping keeps the cells that remain; widgets of dropped cells stay
//   children and are deleted with the grid. Counts are held to MaxCells.
// - Cells outside the table are refused by every cell operation; nothing
//   here throws or reports.
#pragma once

#include "gui/ZBFrame.h"

#include <vector>

namespace GUI
{

class ZBGrid : public ZBFrame
{
public:
    enum Orientation : int
    {
        LeftToRight = 0,
        TopToBottom = 1
    };

    // The most columns or rows a grid takes; larger counts are cut to it.
    static constexpr int MaxCells = 1024;

    ZBGrid(ZBWidget* parent, std::string const& name, int cellsWide, int cellsHigh,
           float cellSpacingWidth, float cellSpacingHeight, Orientation orientation,
           VAlignment vAlignment, HAlignment hAlignment);
    ~ZBGrid() override;

    // The background, then the widgets of the cells, bottom row first.
    void draw() override;
    void drawOff() override;
    void computeWidth() override;
    void computeHeight() override;
    // The first free cell from (0, 0); a child without a cell when none is.
    void add(ZBWidget* widget) override;
    // Empties every cell of a widget bearing this name, then the frame's
    // remove (by name, switching `widget` off).
    void remove(ZBWidget* widget) override;
    ZBWidget* widgetAt(ZBPoint point) const override;

    // The first free cell from (column, row) onwards in fill order; false
    // when the start is outside the table or no cell is free.
    bool add(ZBWidget* widget, int column, int row);
    void remove(int column, int row);
    ZBWidget* widgetAt(int column, int row) const;
    using ZBFrame::findWidget;
    // The cell of the first widget bearing the name of `widget`, scanning
    // rows from the top; -1, -1 when there is none.
    void findWidget(ZBWidget* widget, int& column, int& row) const;
    void swap(int column1, int row1, int column2, int row2);

    int cellsWide() const { return mCellsWide; }
    int cellsHigh() const { return mCellsHigh; }
    Orientation orientation() const { return mOrientation; }
    float cellSpacingWidth() const { return mCellSpacingWidth; }
    float cellSpacingHeight() const { return mCellSpacingHeight; }
    void setCellsWide(int n);
    void setCellsHigh(int n);
    void setOrientation(Orientation orientation);
    // Taken only when 0 <= s <= the grid's current width (height).
    void setCellSpacingWidth(float s);
    void setCellSpacingHeight(float s);

    // The widest widget of the column, the highest of the row; 0 when empty.
    float columnWidth(unsigned column) const;
    float rowHeight(unsigned row) const;
    void computePoints();

private:
    bool inTable(int column, int row) const;
    // The cell at (column, row) through the checked accessors of its row:
    // a cell outside the table that got past inTable throws
    // std::out_of_range instead of reading or writing past the row.
    ZBWidget*& cell(int column, int row);
    ZBWidget* cell(int column, int row) const;

    int mCellsWide;
    int mCellsHigh;
    float mCellSpacingWidth;
    float mCellSpacingHeight;
    Orientation mOrientation;
    std::vector<std::vector<ZBWidget*>> mCells;
};

} // namespace GUI
