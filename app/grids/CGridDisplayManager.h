/*
 * Serves a grid its cells from row objects and column descriptors, and turns the grid's
 * notifications, edits, sort clicks and menu picks into calls on the concrete manager's row
 * storage. Typing goes into a copy of the row (the pending row), which the concrete manager's
 * EndPendingRow handles once the cursor leaves the row. GetRowCount records where the append row
 * sits, and the move, edit and fill paths compare against that index. Each column keeps two
 * places: its slot in the grid and its slot in the user's order, which survives hiding. Printing
 * reads cells through an adapter that counts only stored rows.
 */
#pragma once
// The data source of every list grid: shows row objects through column
// descriptors, edits a copy of the row being typed into (the pending row),
// offers an append row below the data, sorts stably by one or several keys,
// and lays out, moves, hides and shows columns. A manager that no grid has
// attached still hands its cells to printing.

#include "foundation/GridUpdateHint.h"
#include "foundation/UIResources.h"
#include "gridctrl/CUGCell.h"
#include "gridctrl/CUGDataSource.h"
#include "gridctrl/CUGDropListType.h"
#include "gridctrl/CUGGridInfo.h"
#include "gridctrl/CUGRowMode.h"
#include "gridctrl/ColumnLayoutListener.h"
#include "grids/CGridColumnInfo.h"
#include "grids/GridHooks.h"
#include "grids/GridPaintBlocker.h"
#include "grids/IPrintable.h"
#include "grids/IUGListMgr.h"

#include <QApplication>
#include <QPalette>
#include <QWidget>

#include <algorithm>
#include <memory>
#include <type_traits>
#include <utility>
#include <vector>

namespace gdm {
// Heading-menu ids: 1000 + data column toggles that column; ids above 1100
// go to the main window less 1100.
constexpr int kColumnMenuBase = 1000;
constexpr int kMainWindowMenuBase = 1100;
// Cell type styles for the heading's sort arrow: up for an ascending sort (direction 1), down
// otherwise.
constexpr int kSortArrowUp = 16;
constexpr int kSortArrowDown = 32;
// Pixels added to the sort column's width when the grid sends notification 8, so the arrow has
// room.
constexpr int kSortArrowWidening = 14;
// Length of the runs that StableSortRange first sorts by insertion before merging them.
constexpr int kInsertionRun = 32;
// Text colour of the append row's tip.
constexpr unsigned kAppendTipColor = 0xC80000;
constexpr int kAppendTipStyle = 1; // plain text in the cell's own font

// Stable merge sort whose short runs are sorted by insertion.
template <class It, class Less> void StableSortRange(It first, It last, Less less)
{
    using Value = typename std::iterator_traits<It>::value_type;
    using Diff = typename std::iterator_traits<It>::difference_type;
    // Example: 70 elements give insertion runs [0,32), [32,64) and [64,70); the width-32 pass
    // merges [0,64) and leaves [64,70) alone, and the width-64 pass merges [0,64) with [64,70).
    const Diff count = std::distance(first, last);
    // Zero or one element is already sorted, and this also avoids allocating an empty buffer.
    if (count < 2)
        return;
    for (Diff start = 0; start < count; start += kInsertionRun) {
        const Diff end = std::min<Diff>(start + kInsertionRun, count);
        for (auto i = start + 1; i < end; ++i) {
            Value value = std::move(first[i]);
            auto j = i;
            // The test is strictly less-than, so an element never moves past an equal one, which
            // keeps each run stable.
            for (; j > start && less(value, first[j - 1]); --j)
                first[j] = std::move(first[j - 1]);
            first[j] = std::move(value);
        }
    }
    // One buffer for every pass, as large as the range; Value must be default-constructible.
    std::vector<Value> buffer(static_cast<size_t>(count));
    for (Diff width = kInsertionRun; width < count; width *= 2) {
        for (Diff lo = 0; lo < count; lo += 2 * width) {
            const auto mid = std::min(lo + width, count);
            const auto hi = std::min(lo + 2 * width, count);
            // std::merge takes from the left run on ties, so equal elements keep their order
            // across passes too.
            std::merge(std::make_move_iterator(first + lo), std::make_move_iterator(first + mid),
                       std::make_move_iterator(first + mid), std::make_move_iterator(first + hi),
                       buffer.begin() + lo, less);
            // Merged elements go back into the range, because the next, wider pass reads its input
            // from there.
            std::move(buffer.begin() + lo, buffer.begin() + hi, first + lo);
        }
    }
}
} // namespace gdm

// RowT is the row type and Storage supplies the holder type (a raw pointer or a smart pointer);
// the manager is the grid's data source, the list manager and the storage base all at once.
template <class RowT, class Storage>
class CGridDisplayManager : public CUGDataSource, public IUGListMgr, public Storage
{
public:
    using Holder = typename Storage::Pointer;
    using ColumnInfo = CGridColumnInfo<RowT, Storage>;
    using Keys = std::vector<std::unique_ptr<ColumnInfo>>;
    // True when rows are held by raw pointers: the manager then creates the pending copy with new
    // and deletes it itself; otherwise dropping the holder releases it.
    static constexpr bool kRawStorage = std::is_pointer_v<Holder>;
    // Value put in the grid's move-key state around the GotoCell that follows a sort, so that
    // moving to the restored selection does not clear it.
    static constexpr int kSelectionKeepingMove = 4;
    // Move-key state of a drag selection; CanMoveCurrentCell refuses a move onto the append row
    // while it is set.
    static constexpr int kDragSelectMove = 3;

    CGridDisplayManager() = default;
    // Inside the destructor the virtual call runs this class's own DeletePendingRow, not a derived
    // override.
    ~CGridDisplayManager() override { DeletePendingRow(); }

    // Columns are added by the concrete manager while it is built; each
    // starts at its own index in the grid and in the user's order.
    void AddColumn(std::unique_ptr<ColumnInfo> column)
    {
        // The index is also the column's data index, so the adding order fixes every later
        // GetColumn and mapping value.
        const int index = static_cast<int>(m_columns.size());
        column->SetGridPosition(index);
        column->SetOrderPosition(index);
        m_columns.push_back(std::move(column));
    }
    ColumnInfo* GetColumn(int column) const
    {
        // Returns null for any index out of range, including -1 from a failed mapping; callers
        // test for null instead of checking bounds.
        return column >= 0 && column < static_cast<int>(m_columns.size()) ? m_columns[column].get() : nullptr;
    }
    // Null both when there is no grid and when the grid is not a row-mode grid.
    CUGRowMode* GetRowModeGrid() const { return dynamic_cast<CUGRowMode*>(GetGrid()); }

    void SetEnabled(bool on) { m_enabled = on ? 1 : 0; }
    bool IsEnabled() const { return m_enabled != 0; }
    bool IsAttached() const { return m_attached != 0; }
    void SetColumnMenuEnabled(bool on) { m_columnMenuEnabled = on ? 1 : 0; }
    void SetRowHeadingMarks(bool on) { m_rowHeadingMarks = on ? 1 : 0; }
    void SetAppendRowEnabled(bool on) { m_appendRowEnabled = on ? 1 : 0; }
    void SetLayOutOnAttach(bool on) { m_layOutOnAttach = on ? 1 : 0; }
    int GetSortColumn() const { return m_sortColumn; }
    // The rows are no longer shown sorted (no arrow; the next click sorts up).
    void ForgetSortColumn() { m_sortColumn = -1; }
    int GetNoteCellType() const { return m_noteCellType; }
    int GetSortDirection() const { return m_sortDirection; }
    int GetAppendRowIndex() const { return m_appendRowIndex; }
    int GetPendingRowIndex() const { return m_pendingRowIndex; }

    // ---- data-source operations ----
    int GetRowCount() override
    {
        // Example: 5 stored rows with the append row on set the append index to 5 and report 6
        // rows. This call is the only place that writes the append index.
        const int count = GetStoredRowCount();
        if (!m_appendRowEnabled)
            return count;
        m_appendRowIndex = count;
        return count + 1;
    }
    int GetColumnCount() override { return static_cast<int>(m_columns.size()); }

    int GetCell(int column, int row, CUGCell* cell) override
    {
        // Until notification 3 reports a grid, the grid gets no cells; printing bypasses this
        // check through FillCellFor.
        if (!m_attached)
            return -1;
        return FillCellFor(column, row, cell);
    }

    int SetCell(int column, int row, CUGCell* cell) override
    {
        ColumnInfo* info = GetColumn(column);
        // Edits are refused when the manager is disabled, the column is unknown or not editable,
        // or the cell's type is other than 1 or 2.
        if (!m_enabled || !info || !CanEditCell(column) || (cell->GetCellType() != 1 && cell->GetCellType() != 2))
            return -1;
        if (!HasPendingRow()) {
            // The first edit on the append row first asks CanAppendRow and creates the row; a
            // refusal returns 0 and creates nothing.
            if (row == m_appendRowIndex) {
                if (!CanAppendRow())
                    return 0;
                InsertNewRow(row);
            }
            BeginRowEdit(row);
        }
        // The stored row goes along as the shown row, while the new value is written into the
        // pending copy.
        Holder shown = GetRowItemHolder(row);
        const int code = info->SetFromCell(&m_pending, cell, &shown);
        ReportEditResult(code);
        // Only a bad value returns -1; every other result code counts as handled.
        return code == kEditBadValue ? -1 : 0;
    }

    int SortRows(const int* columns, int count, int flags) override
    {
        // Open edits are finished first, so the pending row reaches storage before the rows move.
        FinishEditing();
        if (count == 1) {
            // Example: column 3 sorted ascending and clicked again sorts descending (2); a third
            // click, or a click on any other column, sorts ascending (1).
            m_sortDirection = (columns[0] == m_sortColumn && m_sortDirection == 1) ? 2 : 1;
            m_sortColumn = columns[0];
        } else {
            // A sort on several keys shows no arrow, and the caller's flags become the direction;
            // only a value of 1 sorts ascending.
            m_sortColumn = -1;
            m_sortDirection = flags;
        }
        Keys keys;
        for (int i = 0; i < count; ++i)
            if (ColumnInfo* info = GetColumn(columns[i]))
                keys.push_back(info->Clone());
        // Selections are saved by row object and restored only when this manager is the grid's
        // current source; they are looked up again because the sort changes their row numbers.
        const bool current = IsCurrentSource();
        std::vector<Holder> selected;
        if (current) {
            selected = GetSelectedItems();
            GetGrid()->ClearSelections();
        }
        SortRows(keys, m_sortDirection == 1);
        if (current) {
            // The cursor goes to the selected row with the highest index; rows that FindRow cannot
            // locate (it returns -1 by default) are skipped.
            int lowest = -1;
            for (const Holder& item : selected) {
                const int row = FindRow(item);
                if (row < 0)
                    continue;
                GetGrid()->SelectCell(0, row);
                lowest = std::max(lowest, row);
            }
            if (lowest >= 0) {
                // A move that leaves the selection as it is.
                CUGGridInfo* info = GetGrid()->GetSheetInfo();
                info->m_moveKeyState = kSelectionKeepingMove;
                GetGrid()->GotoCell(0, lowest);
                // The state is reset at once, so later user moves are treated as ordinary moves
                // again.
                info->m_moveKeyState = 0;
            }
        }
        return 0;
    }

    // Unknown codes return -1; handled ones return 0. The meaning of first and second depends on
    // the code.
    int OnGridNotify(int code, long long first, long long second) override
    {
        switch (code) {
        // The grid's font pointer arrives in first; it is kept, not copied, and used for the
        // heading and append marks.
        case 2: m_gridFont = reinterpret_cast<const QFont*>(first); return 0;
        case 3:
            // A nonzero first means a grid is attached; attaching can also lay out the columns
            // when SetLayOutOnAttach asked for it.
            m_attached = first != 0 ? 1 : 0;
            if (m_attached && m_layOutOnAttach)
                LayOutColumns();
            return 0;
        case 4: m_sortArrowType = static_cast<int>(first); return 0;
        case 7: ReadGridPositions(); return 0;
        case 8:
            // Widens the grid column that shows the sort column, if any shows it.
            if (m_sortColumn >= 0 && GetGrid()) {
                const int gridColumn = FindGridColumn(m_sortColumn);
                if (gridColumn >= 0)
                    GetGrid()->SetColumnWidth(gridColumn, GetGrid()->GetColumnWidth(gridColumn) + gdm::kSortArrowWidening);
            }
            return 0;
        case 9: OnColumnMoved(static_cast<int>(first), static_cast<int>(second)); return 0;
        case 10: OnRowChange(static_cast<int>(first), static_cast<int>(second), false, false); return 0;
        case 11: OnNotify11(); return 0;
        case 12: m_noteCellType = static_cast<int>(first); OnNoteCellTypeSet(); return 0;
        case 13: OnKeyDown(static_cast<int>(first)); return 0;
        case 14: OnKeyUp(static_cast<int>(first)); return 0;
        case 15: OnRowDragStart(static_cast<int>(first)); return 0;
        case 100: OnCellTypeMessage(static_cast<int>(first), static_cast<int>(second)); return 0;
        default: return -1;
        }
    }

    void OnCurrentRowChanged(int /*oldRow*/, int /*newRow*/) override
    {
        // Leaving the row hands the pending copy to EndPendingRow, so the edits are settled before
        // the new row is touched.
        if (HasPendingRow())
            EndPendingRow();
    }

    int CanMoveCurrentCell(int oldColumn, int oldRow, int /*newColumn*/, int newRow) override
    {
        // Moves within one row never settle the pending row.
        if (oldRow == newRow)
            return 1;
        // When EndPendingRow refuses (returns 0), the cursor is put back on the old cell and the
        // move is denied.
        if (HasPendingRow() && EndPendingRow() == 0) {
            if (GetGrid())
                GetGrid()->GotoCell(oldColumn, oldRow);
            return 0;
        }
        // A move onto the append row creates a row only while enabled and attached, and never
        // while a count is being handed to the grid (m_refreshing), which moves the cursor without
        // any user action.
        if (m_enabled && m_attached && !m_refreshing && m_appendRowIndex >= 0 && newRow == m_appendRowIndex) {
            // Dragging a selection over the append row creates no row.
            if (GetGrid() && GetGrid()->GetSheetInfo()->m_moveKeyState == kDragSelectMove)
                return 0;
            if (!CanAppendRow()) {
                if (GetGrid())
                    GetGrid()->GotoCell(-1, oldRow);
                return 0;
            }
            // A new row is not in sort order, so the arrow is dropped before the row is inserted.
            m_sortColumn = -1;
            InsertNewRow(newRow);
        }
        return 1;
    }

    int OnEditBegin(int column, int row, QWidget** /*editor*/) override
    {
        if (!m_enabled)
            return 0;
        // The grid passes a grid position, which is mapped to a data column here.
        const int dataColumn = GetColumnAtGridPosition(column);
        // The append row never opens an editor; its row is created by moving onto it.
        if (!CanEditCell(dataColumn) || row == m_appendRowIndex)
            return 0;
        if (!HasPendingRow())
            BeginRowEdit(row);
        return 1;
    }

    int OnEditEnd(int column, int row, QWidget* editor, const QString& text, bool cancelled) override
    {
        // With no pending row there is nothing to write, and the end is accepted.
        if (!HasPendingRow())
            return 1;
        if (cancelled) {
            // A cancel still ends the pending row through EndPendingRow, the same call used when
            // the row is left.
            EndPendingRow();
            return 1;
        }
        ColumnInfo* info = GetColumn(GetColumnAtGridPosition(column));
        if (!info)
            return 1;
        Holder shown = GetRowItemHolder(row);
        // The typed text is parsed into the pending copy, and the stored row goes along as the
        // shown row.
        const int code = info->ParseText(&m_pending, text, editor, &shown);
        ReportEditResult(code);
        return code == kEditBadValue ? 0 : 1;
    }

    // The heading menu lists the columns the user may hide.
    int OnMenuOpen(int /*column*/, int /*row*/, int /*section*/) override { return 0; }
    // Picks from any section go to the column menu.
    void OnMenuItem(int /*column*/, int /*row*/, int /*section*/, int id) override { OnColumnMenuCommand(id); }

    int FillColumnMenu()
    {
        // Returns 0, so no menu opens, when the column menu is off or there is no grid; 1 after
        // the menu is built.
        if (!m_columnMenuEnabled || !GetGrid())
            return 0;
        GetGrid()->EmptyPopupMenu();
        // Example: a hideable data column 4 gets id 1004.
        for (int c = 0; c < GetColumnCount(); ++c)
            if (m_columns[c]->CanUserHide())
                GetGrid()->AddPopupMenuItem(gdm::kColumnMenuBase + c, m_columns[c]->GetHeadingText());
        return 1;
    }
    // Example: id 1105 sends main-window command 5, id 1004 toggles data column 4, and ids below
    // 1000 do nothing.
    void OnColumnMenuCommand(int id)
    {
        if (id > gdm::kMainWindowMenuBase)
            SendMainWindowCommand(id - gdm::kMainWindowMenuBase);
        else if (id >= gdm::kColumnMenuBase)
            SetColumnHidden(id - gdm::kColumnMenuBase, !m_columns.at(id - gdm::kColumnMenuBase)->IsHidden());
    }

    // ---- own operations ----
    virtual RowT* GetRowItem(int row) = 0;
    virtual Holder GetRowItemHolder(int row) = 0;
    // The default finds nothing, so a sort cannot restore the selection unless this is overridden.
    virtual int FindRow(const Holder& /*item*/) { return -1; }
    virtual bool CanEditCell(int column) = 0;
    virtual int EndPendingRow() = 0;
    // Reorders the stored rows by the keys; the first key decides first, and the later keys break
    // ties.
    virtual void SortRows(const Keys& keys, bool ascending) = 0;
    virtual void OnFillRow(int /*row*/) { }
    virtual void OnRowEditBegun() { }
    virtual void OnCellTypeMessage(int, int) { }
    virtual void OnRowChange(int /*oldRow*/, int /*newRow*/, bool, bool) { }
    virtual void CommitRowEdits() { }
    virtual void CancelRowEdits() { }
    virtual void OnNoteCellTypeSet() { }
    virtual void BeginRowEdit(int row)
    {
        // An edit can break the sort order, so the arrow is dropped and the heading redrawn.
        if (m_sortColumn >= 0) {
            m_sortColumn = -1;
            if (GetGrid())
                GetGrid()->RedrawAll();
        }
        // The index is set before the copy is made, and OnRowEditBegun runs last, so the hook sees
        // both the index and the copy.
        HoldRowForEdit(row);
        m_pendingRowIndex = row;
        CopyRowToPending(row);
        OnRowEditBegun();
    }
    virtual void OnEditResult(int /*code*/) { }
    virtual void OnEditAccepted() { }
    virtual bool IsRowHighlighted(const RowT* /*item*/) { return false; }
    virtual platform::ColorRef GetRowBackColor(const RowT* /*item*/)
    {
        const QColor c = QApplication::palette().color(QPalette::Base);
        // Packs the palette's base colour with red in the low byte, green next and blue in bits 16
        // to 23; example: (10, 20, 30) gives 10 + 5120 + 1966080 = 1971210.
        return static_cast<platform::ColorRef>(c.red() | (c.green() << 8) | (c.blue() << 16));
    }
    virtual int GetDefaultSortColumn() { return -1; }
    virtual QString GetAppendRowTip() { return QString(); }
    virtual QString GetClipboardFormatName() = 0;
    // The pending state depends on the index, not on the copy: a row that failed to copy still
    // counts as pending.
    virtual bool HasPendingRow() { return m_pendingRowIndex != -1; }
    RowT* GetPendingRow() const { return Raw(m_pending); }
    Holder* GetPendingRowHolder() { return &m_pending; }
    // Drops the handle only: a raw copy is not deleted here, so DeletePendingRow must run first
    // when the manager owns it.
    virtual void ForgetPendingRow()
    {
        if constexpr (kRawStorage)
            m_pending = nullptr;
        else
            m_pending.reset();
    }
    virtual void DeletePendingRow()
    {
        if constexpr (kRawStorage)
            delete m_pending;
        ForgetPendingRow();
    }
    virtual void CopyRowToPending(int row)
    {
        // Any earlier copy is released first; a missing row then leaves no copy, and FillCellFor
        // falls back to the stored row.
        DeletePendingRow();
        RowT* item = GetRowItem(row);
        if (!item)
            return;
        if constexpr (kRawStorage)
            m_pending = new RowT(*item);
        else if constexpr (std::is_abstract_v<RowT>)
            m_pending = item->Clone(); // rows behind an interface copy themselves
        else
            m_pending = std::make_shared<RowT>(*item);
    }
    virtual void HoldRowForEdit(int /*row*/) { }
    virtual void OnNotify11() { }
    virtual void OnKeyDown(int /*key*/) { }
    virtual void OnKeyUp(int /*key*/) { }
    virtual void OnRowDragStart(int /*row*/) { }
    virtual bool CanAppendRow() { return true; }
    virtual void InsertNewRow(int row) = 0;
    virtual void DeleteSelectedRows() = 0;
    // By default an item is located the same way as for a sort.
    virtual int GetRowOfItem(const Holder& item) { return FindRow(item); }
    virtual void CancelRowDrag() { }
    virtual void DiscardPendingRow() { DeletePendingRow(); }
    // The number of rows the storage holds.
    virtual int GetStoredRowCount() = 0;

    // ---- what printing reads ----
    // The cells, rows and shown columns as printing reads them; works
    // without a grid too.
    IPrintable& AsPrintable() { return m_printable; }
    int GetVisibleColumnCount() const
    {
        // Counts the columns that are not hidden; this is the grid's column count after
        // LayOutColumns.
        return static_cast<int>(std::count_if(m_columns.begin(), m_columns.end(),
                                              [](const auto& c) { return !c->IsHidden(); }));
    }
    int GetColumnAtGridPosition(int position) const
    {
        // With a grid, its own mapping decides; without one (for example while printing), the
        // stored grid positions of the shown columns are searched.
        if (GetGrid() && position >= 0 && position < GetGrid()->GetColumnCount())
            return GetGrid()->GetColumnMapping(position);
        for (int c = 0; c < static_cast<int>(m_columns.size()); ++c)
            if (!m_columns[c]->IsHidden() && m_columns[c]->GetGridPosition() == position)
                return c;
        return -1;
    }

    // ---- IUGListMgr ----
    void FinishEditing() override
    {
        // The CommitRowEdits hook runs even when no row is pending.
        CommitRowEdits();
        if (!HasPendingRow())
            return;
        CUGCtrl* grid = GetGrid();
        QWidget* editor = grid ? grid->GetEditControl() : nullptr;
        const bool editorFocused = editor && editor->hasFocus();
        // Focus leaves an open editor for the grid before the pending row ends.
        if (editorFocused)
            grid->setFocus();
        if (HasPendingRow())
            EndPendingRow();
        // An editor still open after the row has ended is hidden, so the text it shows does not
        // outlive the pending row.
        if (grid && grid->IsEditing())
            grid->HideEditControl();
    }
    void RefreshRowCount() override
    {
        // Only the grid's current source may change the grid's row count.
        if (!IsCurrentSource())
            return;
        HandCountsToGrid([this](CUGCtrl& grid) { grid.SetRowCount(GetRowCount()); });
        // -1 for both rows reports a count change rather than a move between two rows.
        OnRowChange(-1, -1, false, false);
    }
    void FitColumns() override
    {
        CUGRowMode* grid = GetRowModeGrid();
        if (!grid)
            return;
        {
            // The blocker stops redrawing only until the closing brace, so the single repaint
            // after it shows the finished widths.
            auto blocker = SuspendRedraw();
            grid->FitColumnsByMode();
        }
        Invalidate();
    }
    // The grid part of a document update: sort again after rows were put
    // back, forget the sort after an insert, select the rows it names. The
    // sort comes first so that the selection lands on the named objects.
    template <class Hint> void OnGridUpdate(const Hint& hint)
    {
        // Code 2 means rows were put back, so they are sorted again; code 1 means rows were
        // inserted, so the sort is forgotten.
        if (hint.GetRowChangeCode() == 2)
            Resort();
        else if (hint.GetRowChangeCode() == 1)
            m_sortColumn = -1;
        if (hint.AreRowsGiven())
            SelectItems(hint.GetRows(), true);
    }
    void Resort() override
    {
        // Unsorted lists stay as they are; otherwise only the arrow column is sorted again, in its
        // current direction, and the selection is left alone.
        if (m_sortColumn < 0)
            return;
        Keys keys;
        keys.push_back(m_columns.at(m_sortColumn)->Clone());
        SortRows(keys, m_sortDirection == 1);
        Invalidate();
    }
    void ClearSelection() override
    {
        if (GetGrid())
            GetGrid()->ClearSelections();
    }
    std::shared_ptr<CGridPaintBlocker> SuspendRedraw() override
    {
        // Redrawing stays off for as long as any copy of the returned pointer lives.
        return std::make_shared<CGridPaintBlocker>(GetRowModeGrid());
    }
    // Returns 0 when the grid accepted the move and 2 when it did not or when there is no grid.
    int GotoCell(int column, int row) override { return GetGrid() ? (GetGrid()->GotoCell(column, row) == 0 ? 0 : 2) : 2; }
    void RedrawAll() override
    {
        if (GetGrid())
            GetGrid()->RedrawAll();
    }
    void Invalidate() override
    {
        if (GetGrid())
            GetGrid()->update();
    }

    // ---- shared operations ----
    // The lowest grid column that shows the data column; -1 when none does.
    int FindGridColumn(int dataColumn) const
    {
        // Example: if grid positions 0 to 2 map to data columns 4, 1 and 4, data column 4 gives 0.
        CUGCtrl* grid = GetGrid();
        if (!grid)
            return -1;
        for (int g = 0; g < grid->GetColumnCount(); ++g)
            if (grid->GetColumnMapping(g) == dataColumn)
                return g;
        return -1;
    }
    // The first selected row of the grid; -1 when none is selected.
    int FindUGRowMode() const
    {
        const CUGRowMode* grid = GetRowModeGrid();
        return grid ? grid->GetFirstSelectedRow() : -1;
    }

    void SelectItems(const std::vector<Holder>& items, bool gotoFirst)
    {
        // Nothing happens unless this manager is the grid's current source; past that check the
        // grid is non-null.
        if (!IsCurrentSource())
            return;
        CUGCtrl* grid = GetGrid();
        grid->ClearSelections();
        int first = -1;
        for (const Holder& item : items) {
            const int row = GetRowOfItem(item);
            if (row == -1)
                continue;
            grid->SelectCell(0, row);
            // The cursor goes to the first item in the list's order that has a row, not to the
            // lowest row.
            if (first == -1 && gotoFirst)
                first = row;
        }
        if (gotoFirst) {
            if (first == -1)
                grid->ResetCurrentCell();
            else
                grid->GotoCell(0, first);
            grid->setFocus();
        }
        grid->update();
    }

    // Drops the row being typed, or closes an open drop-down list.
    void RefreshGrid()
    {
        // The row is discarded through the DiscardPendingRow hook, then the index and handle are
        // cleared, and the editor is hidden; the drop-list branch is skipped.
        CancelRowDrag();
        if (HasPendingRow()) {
            DiscardPendingRow();
            m_pendingRowIndex = -1;
            ForgetPendingRow();
            if (GetGrid())
                GetGrid()->HideEditControl();
            return;
        }
        CUGCtrl* grid = GetGrid();
        if (!grid || grid->GetCurrentRow() == -1)
            return;
        CUGCell cell;
        grid->GetCell(grid->GetCurrentColumn(), grid->GetCurrentRow(), &cell);
        // Cell type 1 is the grid's cell type at index 1; a drop list there is told that its cell
        // lost focus, which closes the list.
        if (cell.GetCellType() == 1)
            if (auto* list = dynamic_cast<CUGDropListType*>(grid->GetCellTypeByIndex(1)))
                list->OnCellLostFocus(grid->GetCurrentColumn(), grid->GetCurrentRow(), 0);
    }

    // The row objects of the selected rows, in row order.
    std::vector<Holder> GetSelectedItems()
    {
        std::vector<Holder> items;
        CUGCtrl* grid = GetGrid();
        if (!grid)
            return items;
        // Only stored rows are checked, so the append row is never returned.
        const int rows = GetStoredRowCount();
        for (int row = 0; row < rows; ++row)
            if (grid->IsSelected(0, row))
                items.push_back(GetRowItemHolder(row));
        return items;
    }

    // The pending row ends without a commit: used after a commit or an abandon.
    void EndPendingRowState()
    {
        // Both the copy and the index are cleared, so HasPendingRow is false afterwards.
        DeletePendingRow();
        m_pendingRowIndex = -1;
    }

    // ---- column layout ----
    void LayOutColumns()
    {
        if (!GetGrid())
            return;
        HandCountsToGrid([this](CUGCtrl& grid) {
            // Example: three columns with column 1 hidden and the others at grid positions 0 and 1
            // give 2 grid columns, with position 0 mapped to 0 and position 1 mapped to 2.
            grid.SetColumnCount(GetVisibleColumnCount());
            for (const auto& column : m_columns)
                if (!column->IsHidden() && column->GetGridPosition() >= 0)
                    grid.SetColumnMapping(column->GetGridPosition(), IndexOf(column.get()));
        });
    }

    // A new row or column count moves the grid's cursor in passing, onto the
    // append row when the list is empty or lost its last rows. That is no
    // move of the user's: it makes no row, and the cursor does not stay on
    // the append row, where the user's own click would then be no move and
    // add nothing.
    template <class Change> void HandCountsToGrid(Change change)
    {
        // The caller must make sure a grid exists: RefreshRowCount checks the current source and
        // LayOutColumns checks the grid.
        CUGCtrl* grid = GetGrid();
        // std::exchange keeps the outer flag, so in nested calls only the outermost one restores
        // the flag and resets the cursor.
        const bool outer = std::exchange(m_refreshing, true);
        change(*grid);
        m_refreshing = outer;
        if (outer || m_appendRowIndex < 0 || grid->GetCurrentRow() != m_appendRowIndex)
            return;
        if (GetStoredRowCount() == 0)
            grid->ClearSelections();
        grid->ResetCurrentCell();
    }

    // Each shown column takes the lowest grid position that maps to it, or -1 when none does;
    // hidden columns keep their position.
    void ReadGridPositions()
    {
        CUGCtrl* grid = GetGrid();
        if (!grid)
            return;
        for (int c = 0; c < GetColumnCount(); ++c) {
            if (m_columns[c]->IsHidden())
                continue;
            int position = -1;
            for (int g = 0; g < grid->GetColumnCount() && position < 0; ++g)
                if (grid->GetColumnMapping(g) == c)
                    position = g;
            m_columns[c]->SetGridPosition(position);
        }
    }

    // to is the moved column's new grid position; the user's order is rebuilt from its new
    // neighbours. Example: order A0 B1 C2 D3, A dragged from 0 to 2 (grid B C A D): A leaves (B0
    // C1 D2), its left neighbour C gives 2, D moves to 3, and the result is B0 C1 A2 D3.
    void OnColumnMoved(int from, int to)
    {
        if (from < 0 || to < 0 || !GetGrid())
            return;
        ColumnInfo* moved = GetColumn(GetGrid()->GetColumnMapping(to));
        if (!moved)
            return;
        const int old = moved->GetOrderPosition();
        for (const auto& c : m_columns)
            if (c.get() != moved && c->GetOrderPosition() > old)
                c->SetOrderPosition(c->GetOrderPosition() - 1);
        // With no known neighbour, the column goes to the front of the order.
        int position = 0;
        if (to > from) {
            if (ColumnInfo* left = GetColumn(GetGrid()->GetColumnMapping(to - 1)))
                position = left->GetOrderPosition() + 1;
        } else if (ColumnInfo* right = GetColumn(GetGrid()->GetColumnMapping(to + 1))) {
            position = right->GetOrderPosition();
        }
        for (const auto& c : m_columns)
            if (c.get() != moved && c->GetOrderPosition() >= position)
                c->SetOrderPosition(c->GetOrderPosition() + 1);
        moved->SetOrderPosition(position);
        ReadGridPositions();
    }

    // Hiding closes the gap in the grid positions. Showing places the column before the next shown
    // column in the user's order, or last. Example: order A B C with B hidden, A at 0 and C at 1:
    // showing B takes C's position 1 and moves C to 2.
    void SetColumnHidden(int dataColumn, bool hide)
    {
        ColumnInfo* target = GetColumn(dataColumn);
        if (!target || target->IsHidden() == hide)
            return;
        // Redrawing stays off until the method returns, covering the layout, the fit and the
        // notification.
        auto blocker = SuspendRedraw();
        if (hide) {
            const int old = target->GetGridPosition();
            target->SetHidden(true);
            target->SetGridPosition(-1);
            for (const auto& c : m_columns)
                if (!c->IsHidden() && c->GetGridPosition() > old)
                    c->SetGridPosition(c->GetGridPosition() - 1);
        } else {
            target->SetHidden(false);
            std::vector<ColumnInfo*> ordered;
            for (const auto& c : m_columns)
                ordered.push_back(c.get());
            std::stable_sort(ordered.begin(), ordered.end(), [](ColumnInfo* a, ColumnInfo* b) {
                return a->GetOrderPosition() < b->GetOrderPosition();
            });
            // Counted after unhiding, so this is the last grid position.
            int position = GetVisibleColumnCount() - 1;
            auto it = std::find(ordered.begin(), ordered.end(), target);
            for (++it; it != ordered.end(); ++it)
                if (!(*it)->IsHidden()) {
                    position = (*it)->GetGridPosition();
                    break;
                }
            for (const auto& c : m_columns)
                if (c.get() != target && !c->IsHidden() && c->GetGridPosition() >= position)
                    c->SetGridPosition(c->GetGridPosition() + 1);
            target->SetGridPosition(position);
        }
        LayOutColumns();
        if (CUGRowMode* grid = GetRowModeGrid())
            grid->FitColumnsByMode();
        // The layout listener hears of the change only after the new layout and widths are in
        // place.
        if (CUGCtrl* grid = GetGrid())
            NoteColumnLayoutChanged(*grid);
    }

protected:
    bool IsCurrentSource() const
    {
        CUGCtrl* grid = GetGrid();
        // A grid can hold several data sources; only the active one counts.
        return grid && grid->GetDataSource(grid->GetDataSourceIndex()) == this;
    }
    static RowT* Raw(const Holder& holder)
    {
        if constexpr (kRawStorage)
            return holder;
        else
            return holder.get();
    }

    // Sorts a storage range by the keys, the last key first.
    template <class It> static void SortRange(It first, It last, const Keys& keys, bool ascending)
    {
        for (auto key = keys.rbegin(); key != keys.rend(); ++key) {
            ColumnInfo* info = key->get();
            gdm::StableSortRange(first, last, [info, ascending](Holder a, Holder b) {
                const int order = info->Compare(&a, &b);
                // Descending uses a greater-than test rather than a reversed result, so equal rows
                // still keep their order.
                return ascending ? order < 0 : order > 0;
            });
        }
    }

    void ReportEditResult(int code)
    {
        OnEditResult(code);
        // OnEditResult hears every result; OnEditAccepted runs only for an accepted value.
        if (code == kEditAccepted)
            OnEditAccepted();
    }

    int IndexOf(const ColumnInfo* column) const
    {
        // Returns -1 for a column that this manager does not own.
        for (int c = 0; c < static_cast<int>(m_columns.size()); ++c)
            if (m_columns[c].get() == column)
                return c;
        return -1;
    }

    int FillCellFor(int column, int row, CUGCell* cell)
    {
        // A negative column asks for the row heading, a negative row for the column heading.
        if (column < 0)
            return FillRowHeading(row, cell);
        ColumnInfo* info = GetColumn(column);
        if (!info)
            return -1;
        if (row < 0) {
            // The arrow is drawn only on the sort column, and only once notification 4 has given
            // an arrow cell type.
            if (column == m_sortColumn && m_sortArrowType >= 0) {
                cell->SetCellType(m_sortArrowType);
                cell->SetCellTypeStyle(m_sortDirection == 1 ? gdm::kSortArrowUp : gdm::kSortArrowDown);
            }
            return info->FillHeadingCell(cell);
        }
        if (m_appendRowEnabled && row == m_appendRowIndex)
            return FillAppendRowCell(column, cell);
        // The pending row shows its copy, so values typed but not yet settled appear; without a
        // copy the stored row shows.
        Holder item = row == m_pendingRowIndex && Raw(m_pending) ? m_pending : GetRowItemHolder(row);
        if (!Raw(item))
            return -1;
        OnFillRow(row);
        const int result = info->FillCellEx(&item, cell, IsEditorOnColumn(column));
        // The highlight colour is applied only when the column filled the cell with result 0.
        if (result == 0 && IsRowHighlighted(Raw(item)))
            cell->SetBackColor(GetRowBackColor(Raw(item)));
        return result;
    }

private:
    // The grid's data-source calls and printing's calls share names but not
    // meanings (printing counts no append row), so printing reads through
    // this adapter.
    class Printable : public IPrintable
    {
    public:
        explicit Printable(CGridDisplayManager& owner) : m_owner(owner) { }
        // The fill result is dropped; printing gets only the cell.
        void GetCell(int column, int row, CUGCell* cell) override { m_owner.FillCellFor(column, row, cell); }
        int GetRowCount() override { return m_owner.GetStoredRowCount(); }
        int GetVisibleColumnCount() override { return m_owner.GetVisibleColumnCount(); }
        int GetColumnAtGridPosition(int position) override { return m_owner.GetColumnAtGridPosition(position); }
        void Resort() override { m_owner.Resort(); }

    private:
        CGridDisplayManager& m_owner;
    };

    bool IsEditorOnColumn(int column) const
    {
        CUGCtrl* grid = GetGrid();
        // The grid reports the editor's column as a grid position, which is mapped to a data
        // column before the comparison.
        return grid && grid->IsEditing() && grid->GetColumnMapping(grid->GetCurrentColumn()) == column;
    }

    int FillRowHeading(int row, CUGCell* cell)
    {
        // Row marks are drawn only when turned on and a grid exists.
        if (!m_rowHeadingMarks || !GetGrid())
            return 0;
        if (row == GetGrid()->GetCurrentRow()) {
            // The current row shows " ! " while it is pending and an arrow cell (type 3)
            // otherwise; the append row shows " * ".
            if (row == m_pendingRowIndex) {
                cell->SetText(QStringLiteral(" ! "));
                cell->SetAlignment(kAlignCentre);
                cell->SetFont(m_gridFont);
            } else {
                cell->SetCellType(3);
                cell->SetCellTypeStyle(gdm::kSortArrowUp);
            }
        } else if (row == m_appendRowIndex) {
            cell->SetText(QStringLiteral(" * "));
            cell->SetAlignment(kAlignCentre);
        }
        return 0;
    }

    int FillAppendRowCell(int column, CUGCell* cell)
    {
        // Without row heading marks, the append row's " * " goes into the first column instead.
        if (column == 0 && !m_rowHeadingMarks) {
            cell->SetText(QStringLiteral(" * "));
            cell->SetAlignment(kAlignCentre);
            cell->SetFont(m_gridFont);
        }
        // The tip sits in the default sort column and is read-only, so the user cannot edit it.
        if (column == GetDefaultSortColumn()) {
            cell->SetText(GetAppendRowTip());
            cell->SetCellTypeStyle(gdm::kAppendTipStyle);
            cell->SetTextColor(gdm::kAppendTipColor);
            cell->SetReadOnly(1);
            // The tip is a hint, not data: the italic grid font sets it apart.
            cell->SetFont(&GetUIResources()->GetItalicGridFont());
        }
        return 0;
    }

    // -1 means unsorted: no arrow is drawn, and the next click sorts ascending.
    int m_sortColumn = -1;
    // -1 until notification 4 arrives; no arrow is drawn until then.
    int m_sortArrowType = -1;
    int m_columnMenuEnabled = 1;
    int m_rowHeadingMarks = 0;
    int m_appendRowEnabled = 1;
    std::vector<std::unique_ptr<ColumnInfo>> m_columns;
    // 1 is ascending and 2 is descending for a single-column sort; a sort on several keys stores
    // the caller's flags.
    int m_sortDirection = -1;
    int m_noteCellType = -1;
    // -1 until GetRowCount runs with the append row on; it is compared with grid rows by the move,
    // edit and fill paths.
    int m_appendRowIndex = -1;
    const QFont* m_gridFont = nullptr;
    int m_enabled = 1;
    // A row or column count is being handed to the grid.
    bool m_refreshing = false;
    // Set by notification 3; while it is 0, GetCell fills nothing.
    int m_attached = 0;
    int m_layOutOnAttach = 0;

protected:
    // -1 means no pending row; otherwise this is the grid row whose copy is in m_pending.
    int m_pendingRowIndex = -1;
    // The copy that edits write into; the stored row stays untouched until EndPendingRow.
    Holder m_pending{};

private:
    // Holds only a reference back to this manager, so constructing it from *this during member
    // initialisation is fine.
    Printable m_printable{*this};
};
