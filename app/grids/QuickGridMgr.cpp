/*
 * Sets up a read-only row-mode grid and rebuilds its rows from a cursor that a subclass supplies.
 * Setup runs once: it sets cell defaults, the fit mode, captions, column alignments and a sort
 * indicator on data column 0. Refill rebuilds every row, keeps the user's sort column and
 * direction, and refits the columns. Captions, alignments and cell filling all go from grid column
 * to data column through the grid's column mapping. The cell helpers read a cell's current state
 * first, so only the properties they set are replaced.
 */
#include "grids/QuickGridMgr.h"

#include "foundation/ResourceBase.h"
#include "foundation/UserPrefsBase.h"
#include "gridctrl/CUGCellType.h"
#include "gridctrl/CUGRowMode.h"
#include "optimization/SGBOMLineItem.h"

#include <algorithm>

namespace {

constexpr int kPrefFitMode = 3085;
constexpr int kAlignLeftCentred = 33;

} // namespace

QuickGridMgr::QuickGridMgr(CUGRowMode& grid)
    : m_grid(grid)
{ }

QuickGridMgr::~QuickGridMgr() = default;

int QuickGridMgr::GetQuantityDecimals() const
{
    return BOMQuantityDecimals();
}

void QuickGridMgr::Setup(const QFont* gridFont)
{
    m_grid.SetReadOnly(true);
    if (gridFont)
        m_grid.SetGridFont(gridFont);
    m_grid.EnableColumnMoving(false);
    m_grid.EnableSortIndicator(true);
    CUGCell cell;
    m_grid.GetGridDefault(&cell);
    cell.SetReadOnly(1);
    cell.SetAlignment(kAlignLeftCentred);
    m_grid.SetGridDefault(&cell);
    m_grid.GetHeadingDefault(&cell);
    cell.SetAlignment(kAlignLeftCentred);
    m_grid.SetHeadingDefault(&cell);

    // A stored preference is clamped to 0..3, so 7 becomes 3 and -2 becomes 0. With no preferences
    // object the mode is 0, and subclasses that opt out always get mode 3.
    if (UsesFitModePreference()) {
        const UserPrefsBase* prefs = GetUserPrefs();
        m_grid.SetFitMode(std::clamp(prefs ? prefs->GetInt(kPrefFitMode) : 0, 0, 3), false);
    } else {
        m_grid.SetFitMode(3, false);
        m_fixedFit = true;
    }

    // The grid has its columns before BeforeSetup runs, so that hook can work on them.
    m_grid.SetColumnCount(GetColumnCount());
    BeforeSetup();

    m_captions.clear();
    AddColumnCaptions(m_captions);
    // Captions are indexed by data column, and row -1 is the heading. A grid column whose mapping
    // is negative, or past the subclass's caption list, keeps its heading text.
    for (int column = 0; column < m_grid.GetColumnCount(); ++column) {
        const int data = m_grid.GetColumnMapping(column);
        if (data >= 0 && data < static_cast<int>(m_captions.size()))
            m_grid.SetCellTextAt(column, -1, LoadUIString(m_captions[static_cast<std::size_t>(data)]));
    }
    applyAlignments();
    m_grid.SetSortIndicator(m_grid.FindColumnForSourceColumn(0), true);
}

void QuickGridMgr::applyAlignments()
{
    // The list is emptied first because AddColumnAlignments appends to it. Refill runs this again
    // after BeforeRefill, which may change the alignments.
    m_alignments.clear();
    AddColumnAlignments(m_alignments);
    for (int column = 0; column < m_grid.GetColumnCount(); ++column) {
        const int data = m_grid.GetColumnMapping(column);
        if (data >= 0 && data < static_cast<int>(m_alignments.size()))
            m_grid.SetColumnAlignment(column, m_alignments[static_cast<std::size_t>(data)]);
    }
}

void QuickGridMgr::Refill()
{
    // Redrawing stays suspended until this object goes out of scope, so the grid repaints once,
    // after the refill.
    CUGRowMode::RedrawSuspend suspend(m_grid);
    BeforeRefill();
    applyAlignments();
    // The sort column and direction are read before the rows are deleted, so they can be restored
    // once the rows are back.
    const int sortColumn = m_grid.GetSortColumn();
    const bool ascending = m_grid.IsSortAscending();
    DeleteAllRows();
    const int columns = GetColumnCount();
    if (MoveFirst()) {
        do {
            // Each cursor position becomes one new last row. Its cells are filled data column by
            // data column, each at the grid column that the mapping finds.
            m_grid.AppendRow();
            const int row = m_grid.GetRowCount() - 1;
            for (int data = 0; data < columns; ++data)
                FillCell(row, data, m_grid.FindColumnForSourceColumn(data));
        } while (MoveNext());
    }
    FitColumns();
    // A negative sort column means no sort was set, so no indicator is restored.
    if (sortColumn >= 0)
        m_grid.SetSortIndicator(sortColumn, ascending);
}

void QuickGridMgr::FitColumns()
{
    m_grid.FitColumnsByMode();
}

void QuickGridMgr::DeleteAllRows()
{
    m_grid.DeleteAllRows();
}

void QuickGridMgr::SetFitMode(int mode)
{
    m_grid.SetFitMode(mode, true);
}

void QuickGridMgr::SetTextCell(int gridColumn, int row, const QString& text, bool ellipsis)
{
    CUGCell cell;
    // The cell is read first so that its other properties survive. With the flag off, any existing
    // style is left as it was.
    m_grid.GetCell(gridColumn, row, &cell);
    cell.SetText(text);
    if (ellipsis)
        cell.SetCellTypeStyle(CUGCellType::kStyleEllipsis);
    m_grid.SetCell(gridColumn, row, &cell);
}

void QuickGridMgr::SetNumberCell(int gridColumn, int row, const QString& text, double value)
{
    CUGCell cell;
    m_grid.GetCell(gridColumn, row, &cell);
    // The label is what the cell shows, and the number is the value the cell sorts by.
    cell.SetLabelText(text);
    cell.SetNumber(value);
    cell.SetCellTypeStyle(CUGCellType::kStyleLabel);
    m_grid.SetCell(gridColumn, row, &cell);
}
