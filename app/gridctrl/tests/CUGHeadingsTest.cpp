/*
 * Drives the grid's headings, corner button and vertical scroll bar with synthetic mouse events
 * and scroll codes, then reads back widths, heights, heading sizes and scroll positions. The hover
 * and drag helpers send the move, press, move and release sequence a real pointer makes. The
 * positions used follow from 75-pixel columns and 20-pixel rows in each heading's own coordinates.
 * The column-move test installs its own layout listener and restores the previous one.
 */
#include "gridctrl/CUGCtrl.h"
#include "gridctrl/CUGHeadings.h"
#include "gridctrl/CUGScrollBars.h"
#include "gridctrl/ColumnLayoutListener.h"

#include "GridTestSupport.h"

#include <gtest/gtest.h>

namespace {

void hover(QWidget* heading, int x, int y)
{
    sendMouse(heading, QEvent::MouseMove, QPoint(x, y), Qt::NoButton, Qt::NoButton);
}

// Hovers before pressing, so the heading has seen the pointer at that spot, as with a real mouse;
// the move reports the left button held and the release lets it go.
void drag(QWidget* heading, QPoint from, QPoint to)
{
    hover(heading, from.x(), from.y());
    sendMouse(heading, QEvent::MouseButtonPress, from, Qt::LeftButton, Qt::LeftButton);
    sendMouse(heading, QEvent::MouseMove, to, Qt::NoButton, Qt::LeftButton);
    sendMouse(heading, QEvent::MouseButtonRelease, to, Qt::LeftButton, Qt::NoButton);
}

} // namespace

TEST(CUGTopHdg, ColumnEdgesHoverWithinTwoPixels)
{
    CUGCtrl grid;
    createGrid(grid, 3, 5);
    CUGTopHdg* heading = grid.GetTopHeading();
    // Column 0's right edge is at x 75, so 73 to 77 are within two pixels and 72 and 78 are not.
    hover(heading, 77, 10);
    EXPECT_TRUE(heading->IsHovering());
    EXPECT_EQ(heading->SizedIndex(), 0);
    hover(heading, 78, 10);
    EXPECT_FALSE(heading->IsHovering());
    hover(heading, 73, 10);
    EXPECT_TRUE(heading->IsHovering());
    hover(heading, 72, 10);
    EXPECT_FALSE(heading->IsHovering());
}

TEST(CUGTopHdg, SizingDrags)
{
    CUGCtrl grid;
    createGrid(grid, 4, 5);
    grid.SetCornerButtonSizing(2); // live sizing
    CUGTopHdg* heading = grid.GetTopHeading();

    // An edge with a hidden column to its right opens that column.
    grid.SetColumnWidth(1, 0);
    // With column 1 zero wide, columns 0 and 1 both end at x 75; the sized index is 1, so the drag
    // widens the hidden column and column 0 stays 75.
    hover(heading, 75, 10);
    EXPECT_EQ(heading->SizedIndex(), 1);
    drag(heading, QPoint(75, 10), QPoint(95, 10));
    EXPECT_EQ(grid.GetColumnWidth(0), 75);
    EXPECT_EQ(grid.GetColumnWidth(1), 20);

    // Left of the column's left edge the width stops at 0.
    drag(heading, QPoint(170, 10), QPoint(10, 10)); // column 2: 95 .. 170
    EXPECT_EQ(grid.GetColumnWidth(2), 0);

    // Preview mode: the width changes only when the button is released.
    grid.SetColumnWidth(2, 75);
    grid.SetCornerButtonSizing(1);
    // x 95 is column 1's right edge (75 + 20); the move to 105 shows only as a preview line, and
    // the release makes the width 20 + 10 = 30.
    hover(heading, 95, 10);
    sendMouse(heading, QEvent::MouseButtonPress, QPoint(95, 10), Qt::LeftButton, Qt::LeftButton);
    sendMouse(heading, QEvent::MouseMove, QPoint(105, 10), Qt::NoButton, Qt::LeftButton);
    EXPECT_EQ(grid.GetColumnWidth(1), 20);
    EXPECT_EQ(heading->PreviewX(), 105);
    sendMouse(heading, QEvent::MouseButtonRelease, QPoint(105, 10), Qt::LeftButton, Qt::NoButton);
    EXPECT_EQ(grid.GetColumnWidth(1), 30);
    EXPECT_EQ(heading->PreviewX(), -1);
}

TEST(CUGTopHdg, ColumnMoveByDraggingItsHeading)
{
    CUGCtrl grid;
    createGrid(grid, 4, 5, 400, 200);
    grid.EnableColumnMoving(true);
    grid.SetCellTextAt(0, -1, QStringLiteral("first"));
    // The program keeps the user's column layouts: it hears of the move.
    int told = 0;
    // Keeps the previous listener for the end of the test; the lambda counts only calls about this
    // grid.
    const ColumnLayoutListener before
        = SetColumnLayoutListener([&](CUGCtrl& moved) { told += &moved == &grid; });
    CUGTopHdg* heading = grid.GetTopHeading();
    hover(heading, 30, 10);
    sendMouse(heading, QEvent::MouseButtonPress, QPoint(30, 10), Qt::LeftButton, Qt::LeftButton);
    // Column 2 spans 150 to 225, so x 200 is in its right half: the drop goes before position 3,
    // the marker sits at 225, and the moved heading's text ends up at index 2.
    sendMouse(heading, QEvent::MouseMove, QPoint(200, 10), Qt::NoButton, Qt::LeftButton); // right half of column 2
    EXPECT_EQ(heading->DropPosition(), 3);
    EXPECT_EQ(heading->DropMarkerX(), 225);
    sendMouse(heading, QEvent::MouseButtonRelease, QPoint(200, 10), Qt::LeftButton, Qt::NoButton);
    EXPECT_EQ(grid.GetCellText(2, -1), QStringLiteral("first"));
    EXPECT_EQ(heading->DropMarkerX(), -1);
    EXPECT_EQ(told, 1);
    SetColumnLayoutListener(before);
}

TEST(CUGVScroll, ThousandPositionsForManyRows)
{
    CUGCtrl grid;
    // A 20-pixel heading over 400 pixels shows 20 rows of 20, so the last top row is 5000 - 20 =
    // 4980.
    createGrid(grid, 3, 5000, 300, 20 + 400);
    ASSERT_EQ(grid.GetSheetInfo()->m_maxTopRow, 4980);
    CUGVScroll* bar = grid.GetVScrollBar();
    EXPECT_EQ(bar->minimum(), 0);
    // With this many rows the bar runs 0 to 1000: row 2490 is half of 4980 and shows as 500,
    // position 250 maps to 250 × 4980 / 1000 = 1245, and tracking to 100 in mode 1 gives 498.
    EXPECT_EQ(bar->maximum(), 1000);
    EXPECT_EQ(bar->pageStep(), 1);
    grid.ScrollToRow(2490);
    EXPECT_EQ(bar->value(), 500);
    bar->OnScrollCode(kScrollThumbPosition, 250);
    EXPECT_EQ(grid.GetFirstVisibleRow(), 1245);
    // Dragging the thumb moves the rows only in scroll mode 1.
    bar->OnScrollCode(kScrollThumbTrack, 100);
    EXPECT_EQ(grid.GetFirstVisibleRow(), 1245);
    grid.SetVerticalScrollMode(1);
    bar->OnScrollCode(kScrollThumbTrack, 100);
    EXPECT_EQ(grid.GetFirstVisibleRow(), 498);

    // Few rows: one position per row, from the locked rows on.
    CUGCtrl small;
    createGrid(small, 3, 30, 300, 20 + 400);
    small.SetLockedRows(2);
    small.LayoutChildren();
    // With 30 rows the bar counts rows directly from the 2 locked rows, so one line down from row
    // 2 gives row and value 3.
    EXPECT_EQ(small.GetVScrollBar()->minimum(), 2);
    EXPECT_EQ(small.GetVScrollBar()->maximum(), small.GetSheetInfo()->m_maxTopRow);
    small.GetVScrollBar()->OnScrollCode(kScrollLineDown, 0);
    EXPECT_EQ(small.GetFirstVisibleRow(), 3);
    EXPECT_EQ(small.GetVScrollBar()->value(), 3);
}

TEST(CUGCnrBtn, EdgesSizeTheHeadings)
{
    CUGCtrl grid;
    createGrid(grid, 3, 5);
    grid.SetCornerButtonSizing(2);
    QWidget* corner = grid.GetCornerButton();
    ASSERT_EQ(corner->width(), 40);
    // The three rightmost pixel columns size the side heading.
    drag(corner, QPoint(37, 5), QPoint(60, 5));
    EXPECT_EQ(grid.GetSheetInfo()->m_sideHdgWidth, 60);
    EXPECT_EQ(grid.GetSheetInfo()->m_gridRect.left, 60);
    drag(corner, QPoint(36, 5), QPoint(80, 5)); // 4 pixels in: a plain click
    EXPECT_EQ(grid.GetSheetInfo()->m_sideHdgWidth, 60);
    // The three bottom pixel rows size the top heading.
    drag(grid.GetCornerButton(), QPoint(5, 17), QPoint(5, 30));
    EXPECT_EQ(grid.GetSheetInfo()->m_topHdgHeight, 30);
    EXPECT_EQ(grid.GetTopHeadingRowHeight(-1), 30);
}

TEST(CUGSideHdg, RowEdgesSizeRows)
{
    CUGCtrl grid;
    createGrid(grid, 3, 5);
    grid.SetCornerButtonSizing(2);
    QWidget* side = grid.GetSideHeading();
    // Rows are 20 high, so y 40 is row 1's bottom edge and a 15-pixel drag makes it 35; the second
    // drag from row 0's edge at y 20 to -30 stops at height 0.
    drag(side, QPoint(10, 40), QPoint(10, 55)); // bottom edge of row 1
    EXPECT_EQ(grid.GetRowHeight(1), 35);
    EXPECT_EQ(grid.GetRowHeight(0), 20);
    drag(side, QPoint(10, 20), QPoint(10, -30));
    EXPECT_EQ(grid.GetRowHeight(0), 0);
}
