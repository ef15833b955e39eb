/*
 * Implements the three header widgets around a grid control's cell area: the top heading above the
 * columns, the side heading left of the rows, and the corner button where they meet. Each widget
 * reads its layout from the control's sheet info, paints its cells through their cell types, and
 * passes mouse presses, releases and double-clicks to the cell type and then to the control's
 * hooks. Heading rows and columns use negative indices made with ~i, so entry i of a size array is
 * index -1 - i, and entry 0 lies next to the grid. A move with no button held finds edges and sets
 * a hover state and sizing kind; a press turns that into sizing, moves with the button held resize
 * live (or, in one mode, preview), and the release reports the final size. The top heading also
 * lets a column be dragged to a new place, scrolling on a timer while the pointer stays outside
 * the grid width.
 */
#include "gridctrl/CUGHeadings.h"

#include "gridctrl/CUGCtrl.h"
#include "gridctrl/CUGGrid.h"
#include "gridctrl/ColumnLayoutListener.h"

#include <QMouseEvent>
#include <QPainter>

#include <algorithm>

namespace {

constexpr int kEdgeReach = 2; // an edge is hit from 2 pixels either side

// Converts a Qt point for the cell type and control hooks, which take platform points.
platform::Point toPoint(const QPoint& p)
{
    return {p.x(), p.y()};
}

// The outermost heading row (column) takes what the others leave of the total.
int outermostSize(const std::vector<int>& sizes, int total)
{
    // Every entry except the last counts as fixed; e.g. sizes {20, 15, 30} with total 70 give 70 -
    // 35 = 35 for the last entry, and a total below the others' sum gives 0 rather than a negative
    // size.
    int others = 0;
    for (std::size_t i = 0; i + 1 < sizes.size(); ++i)
        others += sizes[i];
    return std::max(0, total - others);
}

// The heading row (column) whose outer edge lies at the coordinate, counted
// from the grid side where the first edge is the heading's total size; -1 when none.
int headingEdgeAt(const std::vector<int>& sizes, int total, int coordinate)
{
    // Edges are walked from the grid side outwards: with sizes {20, 30} and total 50, entry 0's
    // edge is at 50 and entry 1's at 30, so coordinate 31 returns 1 and coordinate 40 returns -1.
    // When edges lie close together, the first within kEdgeReach wins.
    int edge = total;
    for (std::size_t i = 0; i < sizes.size(); ++i) {
        if (std::abs(coordinate - edge) <= kEdgeReach)
            return static_cast<int>(i);
        edge -= sizes[i];
    }
    return -1;
}

// Any press in a heading gives the grid area keyboard focus, so keys keep going to the cells.
void focusGridArea(CUGCtrl* ctrl)
{
    if (!ctrl->GetGridArea()->hasFocus())
        ctrl->GetGridArea()->setFocus(Qt::MouseFocusReason);
}

// Draws one heading cell through its type with the sheet's font.
void drawHeadingCell(CUGCtrl* ctrl, QPainter* painter, CUGCell& cell, const platform::Rect& rect, int column,
                     int row, int selected)
{
    // The cell is filled with defaults first, so a heading cell with no type set is drawn by the
    // type at index -1; save and restore stop one cell type's painter changes from leaking into
    // the next cell.
    ctrl->GetCellWithDefaults(column, row, &cell);
    CUGCellType* type = ctrl->GetCellTypeByIndex(cell.IsPropertySet(CUGCell::kCellType) ? cell.GetCellType() : -1);
    painter->save();
    type->Draw(painter, rect, column, row, &cell, selected, 0);
    painter->restore();
}

// Columns in display order: the locked ones, then from the left column.
template <typename Visit>
void forEachShownColumn(const CUGGridInfo* gi, Visit visit)
{
    // Locked columns are visited first; on reaching the first unlocked column of a scrolled sheet
    // the loop jumps to m_leftCol. E.g. 2 locked columns and m_leftCol 5 visit 0, 1, 5, 6 and so
    // on, with x counting on from the locked widths. The visitor returns false to stop early.
    int x = 0;
    for (int c = 0; c < gi->m_numberCols; ++c) {
        if (c == gi->m_numLockCols && c < gi->m_leftCol)
            c = gi->m_leftCol;
        if (c >= gi->m_numberCols)
            break;
        const int width = gi->m_colInfo[c].width;
        if (!visit(c, x, width))
            return;
        x += width;
    }
}

template <typename Visit>
void forEachShownRow(const CUGCtrl* ctrl, const CUGGridInfo* gi, Visit visit)
{
    // Same walk as forEachShownColumn over rows, using m_numLockRows and m_topRow, but each height
    // comes from the control rather than from a sheet array.
    int y = 0;
    for (int r = 0; r < gi->m_numberRows; ++r) {
        if (r == gi->m_numLockRows && r < gi->m_topRow)
            r = gi->m_topRow;
        if (r >= gi->m_numberRows)
            break;
        const int height = ctrl->GetRowHeight(r);
        if (!visit(r, y, height))
            return;
        y += height;
    }
}

} // namespace

// ---- top heading ------------------------------------------------------------------

CUGTopHdg::CUGTopHdg(CUGCtrl* ctrl)
    : QWidget(ctrl)
    , m_ctrl(ctrl)
{
    setAttribute(Qt::WA_OpaquePaintEvent);
    // Mouse tracking lets mouseMoveEvent see moves with no button held, which is when edges are
    // found.
    setMouseTracking(true);
    // The timer repeats the scroll step while a column drag stays outside the grid width.
    m_dragTimer.setInterval(CUGGrid::kAutoScrollInterval);
    connect(&m_dragTimer, &QTimer::timeout, this, &CUGTopHdg::OnColumnDragTimer);
}

void CUGTopHdg::FitRows()
{
    CUGGridInfo* gi = m_ctrl->GetSheetInfo();
    const int n = gi->m_numberTopHdgRows;
    // Gives the outermost heading row, index -n, whatever height the inner rows leave of the total
    // heading height.
    m_ctrl->SetTopHeadingRowHeight(-n, outermostSize(gi->m_topHdgHeights, gi->m_topHdgHeight));
    update();
}

void CUGTopHdg::RepaintIfScrolled()
{
    const CUGGridInfo* gi = m_ctrl->GetSheetInfo();
    // The heading's columns follow horizontal scrolling, so it repaints only when the left column
    // has changed.
    if (gi->m_leftCol != gi->m_lastLeftCol)
        update();
}

int CUGTopHdg::CellAtPoint(const QPoint& point, int* column, int* row, platform::Rect* rect) const
{
    const CUGGridInfo* gi = m_ctrl->GetSheetInfo();
    *column = -1;
    *row = -1;
    // Finds the shown column under x, then the heading row under y. Returns 0 with a column and a
    // negative heading row, and fills rect when one is given and a row was hit; otherwise returns
    // 1 with both set to -1.
    int left = 0, right = 0;
    forEachShownColumn(gi, [&](int c, int x, int width) {
        if (x + width > point.x() && point.x() >= x) {
            *column = c;
            left = x;
            right = x + width;
            return false;
        }
        return true;
    });
    int y = 0;
    // Entry n-1 is drawn at y 0 and entry 0 last, next to the grid: heights {20, 25} put index -2
    // at y 0 to 24 and index -1 at y 25 to 44.
    for (int i = gi->m_numberTopHdgRows - 1; i >= 0; --i) {
        const int height = gi->m_topHdgHeights[i];
        if (y + height > point.y() && point.y() >= y) {
            *row = ~i;
            if (rect)
                *rect = platform::Rect(left, y, right, y + height);
            break;
        }
        y += height;
    }
    // A point above the widget or beside every shown column is not a cell.
    if (*column < 0 || *row >= 0 || point.y() < 0) {
        *column = -1;
        *row = -1;
        return 1;
    }
    return 0;
}

int CUGTopHdg::GetCellRectangle(int column, int row, platform::Rect* rect) const
{
    const CUGGridInfo* gi = m_ctrl->GetSheetInfo();
    int left = -1, right = -1;
    forEachShownColumn(gi, [&](int c, int x, int width) {
        if (c == column) {
            left = x;
            right = x + width;
            return false;
        }
        return true;
    });
    // Rows stack up from the grid side: bottom starts at the full heading height and drops by each
    // row nearer the grid, so for row -2 the bottom is the total minus row -1's height. Returns 1
    // when the column is not shown or the row is not a heading row.
    int bottom = gi->m_topHdgHeight;
    for (int r = -1; r > row; --r)
        bottom -= m_ctrl->GetRowHeight(r);
    if (left < 0 || row >= 0)
        return 1;
    *rect = platform::Rect(left, bottom - m_ctrl->GetRowHeight(row), right, bottom);
    return 0;
}

void CUGTopHdg::paintEvent(QPaintEvent*)
{
    CUGGridInfo* gi = m_ctrl->GetSheetInfo();
    if (!gi->m_paintMode)
        return;
    const int n = gi->m_numberTopHdgRows;
    // Marks every heading row across all columns for drawing, so each paint redraws every shown
    // heading cell.
    m_drawHint.AddRange(0, -n, gi->m_numberCols, 0);
    QPainter painter(this);
    // The control's paint hook runs before any cell is drawn.
    m_ctrl->OnPaintArea(&painter, 0, CUGCtrl::kSectionTopHeading);
    if (gi->m_defFont)
        painter.setFont(*gi->m_defFont);
    int widest = 0;
    int y = 0;
    for (int i = n - 1; i >= 0; --i) {
        const int row = ~i;
        const int height = gi->m_topHdgHeights[i];
        int rowEnd = 0;
        forEachShownColumn(gi, [&](int c, int x, int width) {
            const platform::Rect rect(x, y, x + width, y + height);
            if (!rect.IsEmpty() && m_drawHint.IsInvalid(c, row))
                drawHeadingCell(m_ctrl, &painter, m_cell, rect, c, row, (c == m_dragCol && m_dropPos >= 0) ? 1 : 0);
            rowEnd = x + width;
            // Drawing stops after the first column whose right edge passes the grid width; that
            // column is still drawn, partly out of view.
            return rowEnd <= gi->m_gridWidth;
        });
        widest = std::max(widest, rowEnd);
        y += height;
    }
    // Width past the last drawn column is filled with the top heading background.
    if (widest < gi->m_gridWidth)
        painter.fillRect(QRect(widest, 0, width() - widest, gi->m_topHdgHeight),
                         platform::ToQColor(m_ctrl->GetBackgroundColor(CUGCtrl::kSectionTopHeading)));
    m_drawHint.Clear();
}

void CUGTopHdg::checkEdges(const QPoint& point)
{
    CUGGridInfo* gi = m_ctrl->GetSheetInfo();
    // Edge detection is off whenever the sheet's sizing mode is below 1.
    if (gi->m_mouseSizingMode < 1)
        return;
    // Column edges take priority over heading-row edges. Each shown column's right edge is tested
    // in turn, and the walk stops at the first edge beyond the grid width, so edges out of view
    // cannot be grabbed.
    int hitColumn = -1, hitWidth = 0;
    bool passed = false;
    int previous = -1;
    forEachShownColumn(gi, [&](int c, int x, int width) {
        if (previous >= 0 && width == 0 && hitColumn == previous) {
            // A hidden column right of the edge: the edge pulls it open.
            hitColumn = c;
            hitWidth = 0;
            return false;
        }
        if (hitColumn >= 0)
            return false;
        const int edge = x + width;
        if (edge > gi->m_gridWidth) {
            passed = true;
            return false;
        }
        if (std::abs(point.x() - edge) <= kEdgeReach) {
            hitColumn = c;
            hitWidth = width;
        }
        previous = c;
        return true;
    });
    // The saved width and x are the baseline that sizeTo measures the drag from.
    if (hitColumn >= 0 && !passed) {
        if (!m_ctrl->AllowColumnSizing(hitColumn))
            return;
        m_hover = true;
        m_kind = CUGSizingKind::ColumnWidth;
        m_index = hitColumn;
        m_startSize = hitWidth;
        m_startPos = point.x();
        setCursor(Qt::SplitHCursor);
        return;
    }
    // Otherwise the edge of a heading row under y sizes that row; the total heading height is
    // saved too, as sizeTo moves both by the same amount.
    if (const int i = headingEdgeAt(gi->m_topHdgHeights, gi->m_topHdgHeight, point.y()); i >= 0) {
        if (!m_ctrl->CanSizeTopHeading())
            return;
        m_hover = true;
        m_kind = CUGSizingKind::HeadingRowHeight;
        m_index = i;
        m_startSize = gi->m_topHdgHeights[i];
        m_startPos = point.y();
        m_startHeadingSize = gi->m_topHdgHeight;
        setCursor(Qt::SplitVCursor);
        return;
    }
    // Off every edge the cursor returns to the arrow, but only if it had been changed.
    if (m_hover) {
        m_hover = false;
        setCursor(Qt::ArrowCursor);
    }
}

void CUGTopHdg::sizeTo(const QPoint& point)
{
    CUGGridInfo* gi = m_ctrl->GetSheetInfo();
    if (m_kind == CUGSizingKind::ColumnWidth) {
        // Clamping x keeps the width at zero or more: with a start width of 80 at x 200, a pointer
        // at 100 is taken as 120 and gives width 0.
        const int x = std::max(point.x(), m_startPos - m_startSize);
        int width = m_startSize + x - m_startPos;
        // Cell types of the visible rows, then the control, may each change the proposed width
        // through the pointer.
        for (int r = gi->m_topRow; r < gi->m_bottomRow && r < gi->m_numberRows; ++r)
            m_ctrl->GetCellTypeObject(m_index, r)->OnColumnWidthDrag(m_index, r, &width);
        m_ctrl->OnColumnDragSize(m_index, &width);
        // In sizing mode 1 the column keeps its width during the drag; m_previewX holds the
        // would-be edge, and the grid area repaints the strip spanning old and new positions plus
        // the old position alone.
        if (gi->m_mouseSizingMode == 1) {
            // Preview: a line over the grid area where the edge would go.
            platform::Rect rect;
            int left = 0;
            if (GetCellRectangle(m_index, -1, &rect) == 0)
                left = rect.left;
            const int old = m_previewX;
            m_previewX = left + std::max(0, width);
            m_ctrl->GetGridArea()->update(QRect(std::min(old, m_previewX) - 1, 0, std::abs(m_previewX - old) + 3,
                                                m_ctrl->GetGridArea()->height()));
            m_ctrl->GetGridArea()->update(QRect(old - 1, 0, 3, m_ctrl->GetGridArea()->height()));
            return;
        }
        // Other modes resize the column on each move.
        m_ctrl->SetColumnWidth(m_index, std::max(0, width));
        m_ctrl->RedrawAll();
    } else if (m_kind == CUGSizingKind::HeadingRowHeight) {
        // The dragged row and the total heading height change by the same dy, so rows nearer the
        // grid keep their heights. The row entry is written before the control is asked, and the
        // total is applied only when OnTopHeadingDragSize returns 1.
        const int dy = point.y() - m_startPos;
        gi->m_topHdgHeights[m_index] = std::max(0, m_startSize + dy);
        int height = std::max(0, m_startHeadingSize + dy);
        if (m_ctrl->OnTopHeadingDragSize(&height) != 1)
            return;
        gi->m_topHdgHeight = height;
        m_ctrl->LayoutChildren();
    }
}

void CUGTopHdg::finishColumnSizing()
{
    CUGGridInfo* gi = m_ctrl->GetSheetInfo();
    // Without a preview the final width is the one already set during the drag; with one it is the
    // distance from the column's left edge to the last preview x. Cell types of the visible rows,
    // then the control, may change it, and the column is set only when the result differs.
    int width = m_ctrl->GetColumnWidth(m_index);
    if (gi->m_mouseSizingMode == 1 && m_previewX >= 0) {
        platform::Rect rect;
        if (GetCellRectangle(m_index, -1, &rect) == 0)
            width = std::max(0, m_previewX - rect.left);
    }
    const int before = m_ctrl->GetColumnWidth(m_index);
    for (int r = gi->m_topRow; r < gi->m_bottomRow && r < gi->m_numberRows; ++r)
        m_ctrl->GetCellTypeObject(m_index, r)->OnColumnWidthSet(m_index, r, &width);
    m_ctrl->OnColumnWidthChange(m_index, &width);
    if (width != before)
        m_ctrl->SetColumnWidth(m_index, width);
}

void CUGTopHdg::mousePressEvent(QMouseEvent* event)
{
    // Modifiers are handed to the control before any hook below runs.
    m_ctrl->SetKeyModifiers(event->modifiers());
    focusGridArea(m_ctrl);
    const QPoint pos = event->position().toPoint();
    int column = -1, row = -1;
    platform::Rect rect;
    const bool onCell = CellAtPoint(pos, &column, &row, &rect) == 0;
    if (event->button() == Qt::LeftButton) {
        // A press on a hovered edge starts sizing and sends no click.
        if (m_hover) {
            m_sizing = true;
            return;
        }
        if (onCell) {
            // The column becomes the drag source; later moves with the button held call
            // moveColumnDrag to pick a drop position.
            if (m_ctrl->AllowColumnDrag(column))
                m_dragCol = column;
            // The 1 marks a button-down, and the cell type's result is passed on to the control's
            // hook.
            const int result = m_ctrl->GetCellTypeObject(column, row)->OnLeftButton(column, row, 1, rect, toPoint(pos));
            m_ctrl->OnColumnHeadingClick(column, row, 1, rect, toPoint(pos), result);
        }
    } else if (event->button() == Qt::RightButton) {
        int result = 0;
        if (onCell)
            result = m_ctrl->GetCellTypeObject(column, row)->OnRightButton(column, row, 0, rect, toPoint(pos));
        // The control hears of the right press even off a cell, with column and row -1.
        m_ctrl->OnColumnHeadingRightClick(column, row, 1, rect, toPoint(pos), result);
        if (m_ctrl->GetSheetInfo()->m_menuEnabled)
            m_ctrl->ShowContextMenu(column, row, mapToGlobal(pos), CUGCtrl::kSectionTopHeading);
    }
}

void CUGTopHdg::mouseReleaseEvent(QMouseEvent* event)
{
    m_ctrl->SetKeyModifiers(event->modifiers());
    const QPoint pos = event->position().toPoint();
    int column = -1, row = -1;
    platform::Rect rect;
    const bool onCell = CellAtPoint(pos, &column, &row, &rect) == 0;
    if (event->button() == Qt::RightButton) {
        int result = 0;
        if (onCell)
            result = m_ctrl->GetCellTypeObject(column, row)->OnRightButton(column, row, 0, rect, toPoint(pos));
        m_ctrl->OnColumnHeadingRightClick(column, row, 0, rect, toPoint(pos), result);
        return;
    }
    if (event->button() != Qt::LeftButton)
        return;
    // Ending a sizing drag reports the final size (for a heading row, the total heading height),
    // clears the preview and rebuilds the layout.
    if (m_sizing) {
        if (m_kind == CUGSizingKind::ColumnWidth) {
            finishColumnSizing();
        } else {
            int height = m_ctrl->GetSheetInfo()->m_topHdgHeight;
            m_ctrl->OnTopHeadingResized(&height);
        }
        m_sizing = false;
        m_previewX = -1;
        m_ctrl->GetGridArea()->update();
        m_ctrl->LayoutChildren();
    } else if (onCell) {
        const int result = m_ctrl->GetCellTypeObject(column, row)->OnLeftButton(column, row, 0, rect, toPoint(pos));
        m_ctrl->OnColumnHeadingClick(column, row, 0, rect, toPoint(pos), result);
    }
    // A column drag ends here whether or not a drop position was found.
    m_dragTimer.stop();
    if (m_dragCol >= 0 && m_ctrl->GetSheetInfo()->m_enableColMoving) {
        // MoveColumn takes the insertion point counted before the dragged column is removed; the
        // target given to the control is its index afterwards. Dragging column 2 to drop position
        // 5 lands it at 4, while dropping column 5 at position 2 keeps 2.
        const int target = m_dragCol < m_dropPos ? m_dropPos - 1 : m_dropPos;
        if (m_ctrl->AllowColumnMove(m_dragCol, target)) {
            m_ctrl->MoveColumn(m_dragCol, m_dropPos, true);
            m_ctrl->OnColumnMoved(m_dragCol, target);
            NoteColumnLayoutChanged(*m_ctrl);
        }
        // With no drop position only the heading repaints; otherwise the whole control is redrawn.
        if (m_dropPos == -1) {
            update();
        } else {
            m_dropPos = -1;
            m_ctrl->RedrawAll();
        }
    }
    // Every left release hides the marker and resets the drag state.
    setMarker(-1);
    m_dragCol = -1;
    m_dropPos = -1;
}

void CUGTopHdg::mouseDoubleClickEvent(QMouseEvent* event)
{
    const QPoint pos = event->position().toPoint();
    // Double-clicking a column edge fits that column to its content and reports the result through
    // finishColumnSizing. checkEdges re-reads hover at the pointer, which may now sit on another
    // edge, so m_index is restored first.
    if (m_hover && m_kind == CUGSizingKind::ColumnWidth) {
        const int column = m_index;
        m_ctrl->FitColumnsToContent(column, column, 20, 1);
        checkEdges(pos);
        m_index = column;
        finishColumnSizing();
        return;
    }
    int column = -1, row = -1;
    platform::Rect rect;
    if (CellAtPoint(pos, &column, &row, &rect) == 0) {
        const int result = m_ctrl->GetCellTypeObject(column, row)->OnDoubleClick(column, row, rect, toPoint(pos));
        m_ctrl->OnColumnHeadingDoubleClick(column, row, rect, toPoint(pos), result);
    }
}

void CUGTopHdg::mouseMoveEvent(QMouseEvent* event)
{
    m_ctrl->SetKeyModifiers(event->modifiers());
    const QPoint pos = event->position().toPoint();
    // With no left button held, moves only update edge hovering; with it held they size, or drag a
    // column when moving is enabled.
    if (!(event->buttons() & Qt::LeftButton)) {
        checkEdges(pos);
        return;
    }
    if (m_sizing) {
        sizeTo(pos);
        return;
    }
    if (m_dragCol >= 0 && m_ctrl->GetSheetInfo()->m_enableColMoving)
        moveColumnDrag(pos);
}

// Repaints a 4-pixel strip of the grid area around the old marker x and around the new one; -1
// means no marker.
void CUGTopHdg::setMarker(int x)
{
    QWidget* area = m_ctrl->GetGridArea();
    if (m_markerX >= 0)
        area->update(QRect(m_markerX - 1, 0, 4, area->height()));
    m_markerX = x;
    if (m_markerX >= 0)
        area->update(QRect(m_markerX - 1, 0, 4, area->height()));
}

void CUGTopHdg::moveColumnDrag(const QPoint& pos)
{
    const CUGGridInfo* gi = m_ctrl->GetSheetInfo();
    // Outside the grid width the marker hides and the sheet scrolls one step per move and per
    // timer tick, direction 0 to the left and 1 to the right.
    if (pos.x() < 0 || pos.x() > gi->m_gridWidth) {
        setMarker(-1);
        m_dragDirection = pos.x() < 0 ? 0 : 1;
        m_ctrl->StepLeftColumn(m_dragDirection);
        if (!m_dragTimer.isActive())
            m_dragTimer.start();
        return;
    }
    m_dragTimer.stop();
    int column = -1, row = -1;
    platform::Rect rect;
    // A fixed y of 1 is used so that only x decides the column.
    if (CellAtPoint(QPoint(pos.x(), 1), &column, &row, &rect) != 0)
        return;
    // Hovering the dragged column itself before any drop position is set does nothing.
    if (column == m_dragCol && m_dropPos < 0)
        return;
    const bool first = m_dropPos < 0;
    // The left half of a column drops before it, the right half after it: for a column at 100 with
    // width 60, x 130 is 30 from the left, not over 30, so it drops before.
    if (pos.x() - rect.left <= rect.Width() / 2) {
        m_dropPos = column;
        setMarker(rect.left);
    } else {
        // Clamped so a drop after the last column gives m_numberCols.
        m_dropPos = std::min(column + 1, gi->m_numberCols);
        setMarker(rect.right);
    }
    if (first)
        FitRows(); // the dragged column now draws as selected
}

void CUGTopHdg::OnColumnDragTimer()
{
    // The timer stops itself once the drag has ended.
    if (m_dragCol < 0) {
        m_dragTimer.stop();
        return;
    }
    m_ctrl->StepLeftColumn(m_dragDirection);
}

// ---- side heading -----------------------------------------------------------------

CUGSideHdg::CUGSideHdg(CUGCtrl* ctrl)
    : QWidget(ctrl)
    , m_ctrl(ctrl)
{
    setAttribute(Qt::WA_OpaquePaintEvent);
    // Mouse tracking lets edges be found on moves with no button held.
    setMouseTracking(true);
}

void CUGSideHdg::FitColumns()
{
    CUGGridInfo* gi = m_ctrl->GetSheetInfo();
    const int n = gi->m_numberSideHdgCols;
    // Gives the outermost side heading column, index -n, the width the inner columns leave of the
    // total.
    m_ctrl->SetSideHeadingColumnWidth(-n, outermostSize(gi->m_sideHdgWidths, gi->m_sideHdgWidth));
    update();
}

// Moves the image by the rows scrolled and repaints only the rows that came
// into view and the rows of the old and new current cells.
void CUGSideHdg::RepaintAfterScroll()
{
    const CUGGridInfo* gi = m_ctrl->GetSheetInfo();
    if (gi->m_topRow == gi->m_lastTopRow && gi->m_currentRow == gi->m_lastRow)
        return;
    const int n = gi->m_numberSideHdgCols;
    // dy is the pixel height between the old and new top rows, positive when scrolled down; e.g.
    // moving the top row from 10 to 12 with rows of 20 gives 40.
    int dy = 0;
    if (gi->m_lastTopRow >= 0 && gi->m_topRow > gi->m_lastTopRow) {
        for (int r = gi->m_lastTopRow; r < gi->m_topRow; ++r)
            dy += m_ctrl->GetRowHeight(r);
    } else if (gi->m_lastTopRow >= 0) {
        for (int r = gi->m_topRow; r < gi->m_lastTopRow; ++r)
            dy -= m_ctrl->GetRowHeight(r);
    }
    // With no earlier top row, or a jump taller than the grid, every side heading row is marked
    // and the widget repainted instead of scrolled.
    if (gi->m_lastTopRow < 0 || dy > gi->m_gridHeight || dy < -gi->m_gridHeight) {
        m_drawHint.MergeIntoFirst(-n, 0, 0, gi->m_numberRows);
        dy = 0;
        update();
    }
    if (dy != 0) {
        // Only the area below the locked rows scrolls, so locked row headings stay in place.
        QRect area = rect();
        area.setTop(gi->m_lockRowHeight);
        scroll(0, -dy, area);
        // Scrolling down exposes rows from the last painted row onward; scrolling up exposes rows
        // up to the old top row.
        if (dy > 0)
            m_drawHint.MergeIntoFirst(-n, m_lastRowPainted, 0, gi->m_numberRows);
        else
            m_drawHint.MergeIntoFirst(-n, 0, 0, gi->m_lastTopRow);
    }
    // The old and current rows are redrawn as well, so anything drawn for the current row follows
    // the current cell.
    for (int row : {gi->m_lastRow, gi->m_currentRow}) {
        if (row < 0)
            continue;
        m_drawHint.AddRange(-n, row, 0, row);
        int c = -1, r = row;
        platform::Rect cell;
        // Column -1 asks for that row's innermost side heading cell; only its vertical span is
        // used.
        if (m_ctrl->GetCellRectangle(&c, &r, &cell) == 0)
            update(QRect(0, cell.top, width(), cell.Height()));
    }
}

int CUGSideHdg::CellAtPoint(const QPoint& point, int* column, int* row, platform::Rect* rect) const
{
    const CUGGridInfo* gi = m_ctrl->GetSheetInfo();
    *column = -1;
    *row = -1;
    int top = 0, bottom = 0;
    bool found = false;
    // Rows that start below the grid height are not tested. Returns 0 only when both a row and a
    // heading column were found, and fills rect when one is given.
    forEachShownRow(m_ctrl, gi, [&](int r, int y, int height) {
        if (y > gi->m_gridHeight)
            return false;
        if (y + height > point.y() && point.y() >= y) {
            *row = r;
            top = y;
            bottom = y + height;
            found = true;
            return false;
        }
        return true;
    });
    int x = 0;
    bool columnFound = false;
    // Entry n-1 is leftmost and entry 0 sits next to the grid, each taking index ~i.
    for (int i = gi->m_numberSideHdgCols - 1; i >= 0; --i) {
        const int width = gi->m_sideHdgWidths[i];
        if (x + width > point.x() && point.x() >= x) {
            *column = ~i;
            columnFound = true;
            if (rect)
                *rect = platform::Rect(x, top, x + width, bottom);
            break;
        }
        x += width;
    }
    if (!found || !columnFound) {
        *column = -1;
        *row = -1;
        return 1;
    }
    return 0;
}

void CUGSideHdg::paintEvent(QPaintEvent*)
{
    CUGGridInfo* gi = m_ctrl->GetSheetInfo();
    const int n = gi->m_numberSideHdgCols;
    // Every row the update region touches is drawn again.
    m_drawHint.AddRange(-n, 0, 0, gi->m_numberRows);
    QPainter painter(this);
    m_ctrl->OnPaintArea(&painter, 0, CUGCtrl::kSectionSideHeading);
    if (gi->m_defFont)
        painter.setFont(*gi->m_defFont);
    int end = 0;
    // Only rows with height are drawn. m_lastRowPainted ends as the last row visited, which
    // RepaintAfterScroll uses as the first row to redraw after scrolling down. The walk stops
    // after the first row whose bottom passes the grid height.
    forEachShownRow(m_ctrl, gi, [&](int r, int y, int height) {
        if (height > 0) {
            int x = 0;
            for (int i = n - 1; i >= 0; --i) {
                const int width = gi->m_sideHdgWidths[i];
                const platform::Rect rect(x, y, x + width, y + height);
                if (!rect.IsEmpty() && m_drawHint.IsInvalid(~i, r))
                    drawHeadingCell(m_ctrl, &painter, m_cell, rect, ~i, r, 0);
                x += width;
            }
        }
        end = y + height;
        m_lastRowPainted = r;
        return end <= gi->m_gridHeight;
    });
    // Space below the last row, down to the grid height, is filled with the side heading
    // background.
    if (end < gi->m_gridHeight)
        painter.fillRect(QRect(0, end, gi->m_sideHdgWidth, gi->m_gridHeight - end),
                         platform::ToQColor(m_ctrl->GetBackgroundColor(CUGCtrl::kSectionSideHeading)));
    m_drawHint.Clear();
}

void CUGSideHdg::checkEdges(const QPoint& point)
{
    CUGGridInfo* gi = m_ctrl->GetSheetInfo();
    if (gi->m_mouseSizingMode < 1)
        return;
    // Heading column edges are tested before row edges and win when both are in reach.
    const bool wasHovering = m_hover;
    m_hover = false;
    if (const int i = headingEdgeAt(gi->m_sideHdgWidths, gi->m_sideHdgWidth, point.x());
        i >= 0 && m_ctrl->CanSizeSideHeading()) {
        m_hover = true;
        m_kind = CUGSizingKind::HeadingColumnWidth;
        m_index = i;
        m_startSize = gi->m_sideHdgWidths[i];
        m_startPos = point.x();
        m_startHeadingSize = gi->m_sideHdgWidth;
        setCursor(Qt::SplitHCursor);
        return;
    }
    int hitRow = -1, hitY = 0;
    int previous = -1;
    // Each shown row's bottom edge is tested, stopping at a bottom past the grid height; once a
    // row is hit, a zero-height row right after it takes the hit instead.
    forEachShownRow(m_ctrl, gi, [&](int r, int y, int height) {
        if (hitRow >= 0) {
            if (r == previous + 1 && height == 0)
                hitRow = r; // a hidden row below the edge is pulled open
            return false;
        }
        const int bottom = y + height;
        if (bottom > gi->m_gridHeight)
            return false;
        if (std::abs(point.y() - bottom) <= kEdgeReach) {
            hitRow = r;
            hitY = bottom;
        }
        previous = r;
        return true;
    });
    (void)hitY;
    if (hitRow >= 0 && m_ctrl->AllowRowSizing(hitRow)) {
        m_hover = true;
        m_kind = CUGSizingKind::RowHeight;
        m_index = hitRow;
        m_startSize = m_ctrl->GetRowHeight(hitRow);
        m_startPos = point.y();
        // With uniform row heights the divisor is the number of default rows above the press:
        // default height 20 and a press at y 61 give 3, so a later drag to y 90 sets the height to
        // 90 / 3 = 30.
        m_uniformDivisor = (gi->m_uniformRowHeight && gi->m_defRowHeight > 0) ? point.y() / gi->m_defRowHeight : 0;
        setCursor(Qt::SplitVCursor);
        return;
    }
    // The cursor is reset only if hovering was on before this call.
    if (wasHovering)
        setCursor(Qt::ArrowCursor);
}

void CUGSideHdg::sizeTo(const QPoint& point)
{
    CUGGridInfo* gi = m_ctrl->GetSheetInfo();
    if (m_kind == CUGSizingKind::RowHeight) {
        int height = 0;
        // Uniform mode sizes from the pointer alone; otherwise the height follows the drag
        // distance, clamped at 0.
        if (gi->m_uniformRowHeight && m_uniformDivisor > 0)
            height = std::max(1, point.y()) / m_uniformDivisor;
        else
            height = std::max(0, m_startSize + point.y() - m_startPos);
        // Cell types in the visible columns, then the control, may change the height, which is set
        // at once before the control redraws.
        for (int c = gi->m_leftCol; c < gi->m_rightCol && c < gi->m_numberCols; ++c)
            m_ctrl->GetCellTypeObject(c, m_index)->OnRowHeightDrag(c, m_index, &height);
        m_ctrl->OnRowDragSize(m_index, &height);
        m_ctrl->SetRowHeight(m_index, height);
        m_ctrl->RedrawAll();
    } else {
        // The dragged heading column and the total width move by the same dx, so the other heading
        // columns keep their widths; the total is applied whatever OnSideHeadingDragSize returns.
        const int dx = point.x() - m_startPos;
        gi->m_sideHdgWidths[m_index] = std::max(0, m_startSize + dx);
        int width = std::max(0, m_startHeadingSize + dx);
        m_ctrl->OnSideHeadingDragSize(&width);
        gi->m_sideHdgWidth = width;
        m_ctrl->LayoutChildren();
    }
}

void CUGSideHdg::mousePressEvent(QMouseEvent* event)
{
    m_ctrl->SetKeyModifiers(event->modifiers());
    focusGridArea(m_ctrl);
    const QPoint pos = event->position().toPoint();
    int column = -1, row = -1;
    platform::Rect rect;
    const bool onCell = CellAtPoint(pos, &column, &row, &rect) == 0;
    if (event->button() == Qt::LeftButton) {
        // A press on a hovered edge starts sizing and sends no click.
        if (m_hover) {
            m_sizing = true;
            return;
        }
        if (onCell) {
            const int result = m_ctrl->GetCellTypeObject(column, row)->OnLeftButton(column, row, 1, rect, toPoint(pos));
            m_ctrl->OnRowHeadingClick(column, row, 1, rect, toPoint(pos), result);
        }
    } else if (event->button() == Qt::RightButton) {
        int result = 0;
        if (onCell)
            result = m_ctrl->GetCellTypeObject(column, row)->OnLeftButton(column, row, 0, rect, toPoint(pos));
        // The control hears of the right press even off a cell, with column and row -1, then the
        // context menu opens if enabled.
        m_ctrl->OnRowHeadingRightClick(column, row, 1, rect, toPoint(pos), result);
        if (m_ctrl->GetSheetInfo()->m_menuEnabled)
            m_ctrl->ShowContextMenu(column, row, mapToGlobal(pos), CUGCtrl::kSectionSideHeading);
    }
}

void CUGSideHdg::mouseReleaseEvent(QMouseEvent* event)
{
    const QPoint pos = event->position().toPoint();
    int column = -1, row = -1;
    platform::Rect rect;
    const bool onCell = CellAtPoint(pos, &column, &row, &rect) == 0;
    if (event->button() == Qt::RightButton) {
        int result = 0;
        if (onCell)
            result = m_ctrl->GetCellTypeObject(column, row)->OnLeftButton(column, row, 0, rect, toPoint(pos));
        m_ctrl->OnRowHeadingRightClick(column, row, 0, rect, toPoint(pos), result);
        return;
    }
    if (event->button() != Qt::LeftButton)
        return;
    // At release a row's height passes through the cell types of the visible columns and then the
    // control before it is set; a side heading resize only reports the final total width.
    if (m_sizing) {
        if (m_kind == CUGSizingKind::RowHeight) {
            int height = m_ctrl->GetRowHeight(m_index);
            CUGGridInfo* gi = m_ctrl->GetSheetInfo();
            for (int c = gi->m_leftCol; c < gi->m_rightCol && c < gi->m_numberCols; ++c)
                m_ctrl->GetCellTypeObject(c, m_index)->OnRowHeightSet(c, m_index, &height);
            m_ctrl->OnRowHeightChange(m_index, &height);
            m_ctrl->SetRowHeight(m_index, height);
        } else {
            int width = m_ctrl->GetSheetInfo()->m_sideHdgWidth;
            m_ctrl->OnSideHeadingResized(&width);
        }
        m_sizing = false;
        m_ctrl->LayoutChildren();
        return;
    }
    if (onCell) {
        const int result = m_ctrl->GetCellTypeObject(column, row)->OnLeftButton(column, row, 0, rect, toPoint(pos));
        m_ctrl->OnRowHeadingClick(column, row, 0, rect, toPoint(pos), result);
    }
}

void CUGSideHdg::mouseDoubleClickEvent(QMouseEvent* event)
{
    const QPoint pos = event->position().toPoint();
    int column = -1, row = -1;
    platform::Rect rect;
    int result = 0;
    if (CellAtPoint(pos, &column, &row, &rect) == 0)
        result = m_ctrl->GetCellTypeObject(column, row)->OnLeftButton(column, row, 0, rect, toPoint(pos));
    // The control is told of the double-click even off a cell, with column and row -1 and result
    // 0.
    m_ctrl->OnRowHeadingDoubleClick(column, row, rect, toPoint(pos), result);
}

void CUGSideHdg::mouseMoveEvent(QMouseEvent* event)
{
    const QPoint pos = event->position().toPoint();
    // The side heading has no column-style drag: a held left button only continues sizing.
    if (!(event->buttons() & Qt::LeftButton)) {
        checkEdges(pos);
        return;
    }
    if (m_sizing)
        sizeTo(pos);
}

// ---- corner button ------------------------------------------------------------------

CUGCnrBtn::CUGCnrBtn(CUGCtrl* ctrl)
    : QWidget(ctrl)
    , m_ctrl(ctrl)
{
    setAttribute(Qt::WA_OpaquePaintEvent);
    setMouseTracking(true);
}

void CUGCnrBtn::paintEvent(QPaintEvent*)
{
    CUGGridInfo* gi = m_ctrl->GetSheetInfo();
    if (!gi->m_paintMode)
        return;
    QPainter painter(this);
    m_ctrl->OnPaintArea(&painter, 0, CUGCtrl::kSectionCorner);
    if (gi->m_defFont)
        painter.setFont(*gi->m_defFont);
    // The whole corner is drawn as one cell at column -1, row -1.
    drawHeadingCell(m_ctrl, &painter, m_cell, platform::Rect(0, 0, width(), height()), -1, -1, 0);
}

void CUGCnrBtn::mousePressEvent(QMouseEvent* event)
{
    focusGridArea(m_ctrl);
    const QPoint pos = event->position().toPoint();
    const platform::Rect& rect = m_ctrl->GetSheetInfo()->m_cnrBtnRect;
    if (event->button() == Qt::LeftButton) {
        // A left press begins sizing only when a move had found an edge, and the control's hook is
        // told whether it did.
        m_sizing = m_hover;
        m_ctrl->OnCornerClick(1, rect, toPoint(pos), m_sizing ? 1 : 0);
    } else if (event->button() == Qt::RightButton) {
        m_ctrl->OnCornerRightClick(1, rect, toPoint(pos), 0);
        if (m_ctrl->GetSheetInfo()->m_menuEnabled)
            m_ctrl->ShowContextMenu(-1, -1, mapToGlobal(pos), CUGCtrl::kSectionCorner);
    }
}

void CUGCnrBtn::mouseReleaseEvent(QMouseEvent* event)
{
    const QPoint pos = event->position().toPoint();
    const platform::Rect& rect = m_ctrl->GetSheetInfo()->m_cnrBtnRect;
    if (event->button() == Qt::RightButton) {
        m_ctrl->OnCornerRightClick(0, rect, toPoint(pos), 0);
        return;
    }
    // The release ends any sizing, reports the final size for the kind chosen while hovering, and
    // tells the control whether it closed a sizing drag.
    const bool wasSizing = m_sizing;
    if (m_sizing) {
        m_sizing = false;
        if (m_kind == CUGSizingKind::TopHeading) {
            int height = m_ctrl->GetSheetInfo()->m_topHdgHeight;
            m_ctrl->OnTopHeadingResized(&height);
        } else {
            int width = m_ctrl->GetSheetInfo()->m_sideHdgWidth;
            m_ctrl->OnSideHeadingResized(&width);
        }
    }
    m_ctrl->OnCornerClick(0, rect, toPoint(pos), wasSizing ? 1 : 0);
}

void CUGCnrBtn::mouseDoubleClickEvent(QMouseEvent* event)
{
    m_ctrl->OnCornerDoubleClick(m_ctrl->GetSheetInfo()->m_cnrBtnRect, toPoint(event->position().toPoint()), 0);
}

void CUGCnrBtn::mouseMoveEvent(QMouseEvent* event)
{
    const QPoint pos = event->position().toPoint();
    CUGGridInfo* gi = m_ctrl->GetSheetInfo();
    if (m_sizing && (event->buttons() & Qt::LeftButton)) {
        if (m_kind == CUGSizingKind::TopHeading) {
            // While sizing, the pointer's distance from the corner's top (or left) becomes the new
            // heading height (or width) after the control may adjust it; positions above or left
            // of the corner give 0.
            int height = std::max(0, pos.y());
            m_ctrl->OnTopHeadingDragSize(&height);
            m_ctrl->SetTopHeadingHeight(height);
        } else {
            int width = std::max(0, pos.x());
            m_ctrl->OnSideHeadingDragSize(&width);
            m_ctrl->SetSideHeadingWidth(width);
        }
        m_ctrl->LayoutChildren();
        return;
    }
    if (gi->m_mouseSizingMode < 1)
        return;
    m_hover = false;
    // The last 3 pixels at the right size the side heading and the last 3 at the bottom size the
    // top heading; the right is tested first, so the bottom-right corner sizes the side heading.
    if (pos.x() > width() - 4 && m_ctrl->CanSizeSideHeading()) {
        m_hover = true;
        m_kind = CUGSizingKind::SideHeading;
        setCursor(Qt::SplitHCursor);
    } else if (pos.y() > height() - 4 && m_ctrl->CanSizeTopHeading()) {
        m_hover = true;
        m_kind = CUGSizingKind::TopHeading;
        setCursor(Qt::SplitVCursor);
    } else {
        setCursor(Qt::ArrowCursor);
    }
}
