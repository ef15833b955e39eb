/*
 * Shows one sheet good's size-cost rows in the grid: the rows are the material's size-cost list,
 * and each edit goes to a pending copy that EndPendingRow turns into an undoable material command.
 * Stock sizes pinned in the optimization document's BOM are highlighted, and their geometry
 * columns and their deletion are refused with a message. Each step of an edit notes the materials
 * library as changed, so its keeper can store the row as shown (GetShownRow). Context menu picks
 * go to the host, and printing puts each row's notes under the row.
 */
#include "grids/CSGSCGDM.h"

#include "foundation/OwnFilesKeeper.h"
#include "foundation/ResourceBase.h"
#include "grids/GridsStrings.h"
#include "grids/RawMaterialsHost.h"
#include "model/CSheetGoodEx.h"
#include "model/MaterialCommands.h"
#include "model/ModelUiHook.h"
#include "model/SizeCostFactory.h"
#include "model/SizeCostRowCommands.h"
#include "optimization/BOMOptMgr.h"
#include "optimization/IOptimizationDoc.h"

#include <QMenu>
#include <QWidget>

using namespace sgsc;

// Printing reads the cells through the manager and prints each row's notes
// under it instead of a notes column.
class CSGSCGDM::Printable : public IPrintable
{
public:
    // Built by the manager's constructor, with a reference that lives as long as the manager.
    explicit Printable(CSGSCGDM& owner)
        : m_owner(owner)
    { }
    // Cells come through the base manager's adapter, which works without a grid.
    void GetCell(int column, int row, CUGCell* cell) override { Cells().GetCell(column, row, cell); }
    int GetRowCount() override { return m_owner.GetStoredRowCount(); }
    int GetVisibleColumnCount() override { return Cells().GetVisibleColumnCount(); }
    int GetColumnAtGridPosition(int position) override { return Cells().GetColumnAtGridPosition(position); }
    bool HasNotesColumn() override { return true; }
    // Notes are read from the stored row, so a pending copy's notes do not print.
    QString GetRowNotes(int row) override
    {
        const ISGSC* item = m_owner.GetRowItem(row);
        return item ? item->GetSpecialNotes() : QString();
    }
    int GetNotesGridPosition() override
    {
        const auto* notes = m_owner.GetColumn(kNotesColumn);
        return notes && !notes->IsHidden() ? notes->GetGridPosition() : -1;
    }
    // Example: if the notes column is shown among 13 visible columns, 12 columns print, and the
    // notes go under each row.
    int GetPrintColumnCount() override
    {
        const auto* notes = m_owner.GetColumn(kNotesColumn);
        return GetVisibleColumnCount() - (notes && !notes->IsHidden() ? 1 : 0);
    }
    bool IsFreeTextColumn(int column) override { return column == kNotesColumn; }
    int GetNoteCellType() override { return m_owner.Base::GetNoteCellType(); }
    void Resort() override { m_owner.Resort(); }

private:
    // The base adapter, named through Base because this class has its own printable.
    IPrintable& Cells() { return m_owner.Base::AsPrintable(); }
    CSGSCGDM& m_owner;
};

CSGSCGDM::CSGSCGDM(IRawMaterialsHost* host, IOptimizationDoc* document)
    : m_host(host)
    , m_document(document)
    , m_printable(std::make_unique<Printable>(*this))
{
    // A raw pointer is kept before ownership moves, so the thickness column can receive the note
    // cell type later.
    auto thickness = std::make_unique<CColInfoSGActThick>(this);
    m_thickness = thickness.get();
    AddColumn(std::move(thickness));
    // Each column's data index follows the order in which it is added.
    AddColumn(std::make_unique<CColInfoSGWidth>(this));
    AddColumn(std::make_unique<CColInfoSGLength>(this));
    AddColumn(std::make_unique<CColInfoSGUnitCost>(this));
    AddColumn(std::make_unique<CColInfoSGUnits>(this));
    AddColumn(std::make_unique<CColInfoSGInventory>(this));
    AddColumn(std::make_unique<CColInfoSGCanBuyMore>(this));
    AddColumn(std::make_unique<CColInfoSGOffCut>(this));
    AddColumn(std::make_unique<CColInfoLRTrim>(this));
    AddColumn(std::make_unique<CColInfoTBTrim>(this));
    AddColumn(std::make_unique<CColInfoVendor>(this));
    AddColumn(std::make_unique<CColInfoBin>(this));
    AddColumn(std::make_unique<CColInfoSpecialNotes>(this));
    // Every column is shown at first, in table order.
    for (int c = 0; c < kColumnCount; ++c) {
        GetColumn(c)->SetHidden(false);
        GetColumn(c)->SetGridPosition(c);
        GetColumn(c)->SetOrderPosition(c);
    }
    // The columns are laid out each time a grid attaches.
    SetLayOutOnAttach(true);
}

// Without a document no row counts as pinned, and without a host the menu commands do nothing.
CSGSCGDM::CSGSCGDM()
    : CSGSCGDM(nullptr, nullptr)
{ }

CSGSCGDM::~CSGSCGDM() = default;

void CSGSCGDM::SetSheetGood(std::shared_ptr<CSheetGoodEx> material)
{
    // Replaces the row source; the grid's row count is not refreshed here.
    m_material = std::move(material);
}

void CSGSCGDM::SortByDefaultColumn()
{
    // Forgetting the sort first makes the single-column SortRows choose ascending; otherwise a
    // list already sorted ascending on this column would flip to descending.
    ForgetSortColumn();
    const int column = m_defaultSortColumn;
    Base::SortRows(&column, 1, 1);
}

std::shared_ptr<ISGSC> CSGSCGDM::GetSelectedRowItem()
{
    // With no selected row the index is -1 and the holder comes back empty.
    return GetRowItemHolder(FindUGRowMode());
}

void CSGSCGDM::SetUnitsChoiceList(const QString& choices)
{
    // The list is stored through a static accessor, so every units column shares it.
    CColInfoSGUnits::ChoiceList() = choices;
}

const QString& CSGSCGDM::GetUnitsChoiceList()
{
    return CColInfoSGUnits::ChoiceList();
}

bool CSGSCGDM::IsStockSizePinned(const ISGSC* row) const
{
    // A row is never pinned without a document, while the project is locked, or with no BOM
    // manager; otherwise it is pinned when its pin count is above zero.
    if (!row || !m_document || m_document->IsProjectLocked())
        return false;
    const std::shared_ptr<BOMOptMgr> bom = m_document->GetBOMOptMgr();
    return bom && bom->GetPinnedUsage().GetPinnedCount(row) > 0;
}

SizeCostColumn* CSGSCGDM::SizeCostColumnAt(int dataColumn) const
{
    // Every column added in the constructor is treated as a SizeCostColumn; a null column stays
    // null.
    return static_cast<SizeCostColumn*>(GetColumn(dataColumn));
}

// ------------------------------------------------------------ rows

ISGSC* CSGSCGDM::GetRowItem(int row)
{
    return GetRowItemHolder(row).get();
}

CSGSCGDM::Holder CSGSCGDM::GetRowItemHolder(int row)
{
    // Returns an empty holder for no material and for any row outside the stored list, the append
    // row included.
    if (!m_material || row < 0 || row >= GetStoredRowCount())
        return {};
    return m_material->GetSizeCosts()[static_cast<std::size_t>(row)];
}

int CSGSCGDM::FindRow(const Holder& item)
{
    if (!m_material)
        return -1;
    const auto& rows = m_material->GetSizeCosts();
    // Rows are matched by pointer identity, not by value.
    const auto it = std::find(rows.begin(), rows.end(), item);
    return it == rows.end() ? -1 : static_cast<int>(it - rows.begin());
}

int CSGSCGDM::GetStoredRowCount()
{
    return m_material ? static_cast<int>(m_material->GetSizeCosts().size()) : 0;
}

void CSGSCGDM::SortRows(const Keys& keys, bool ascending)
{
    if (m_material)
        SortRange(m_material->GetSizeCosts().begin(), m_material->GetSizeCosts().end(), keys, ascending);
}

void CSGSCGDM::OnNoteCellTypeSet()
{
    // Passes the note cell type on to the thickness column.
    m_thickness->SetNoteCellType(Base::GetNoteCellType());
}

bool CSGSCGDM::IsRowHighlighted(const ISGSC* item)
{
    return IsStockSizePinned(item);
}

platform::ColorRef CSGSCGDM::GetRowBackColor(const ISGSC*)
{
    // All pinned rows share one colour.
    return kPinnedRowColor;
}

QString CSGSCGDM::GetClipboardFormatName()
{
    return SizeCostClipboardFormat();
}

// ----------------------------------------------------------- editing

bool CSGSCGDM::CanEditCell(int column)
{
    // The row checked is the one recorded by SetCell or OnEditBegin; outside those calls it is -1,
    // which finds no row, so every cell is editable.
    if (!IsStockSizePinned(GetRowItem(m_checkedRow)))
        return true;
    const SizeCostColumn* info = SizeCostColumnAt(column);
    if (!info || info->CanContinueEdit())
        return true;
    // A grab from an ongoing mouse press is released before the message, so the message can
    // receive mouse input.
    if (QWidget* grabber = QWidget::mouseGrabber())
        grabber->releaseMouse();
    ShowModelMessage(LoadUIString(kStrPinnedStockSizeGeometry));
    return false;
}

int CSGSCGDM::SetCell(int column, int row, CUGCell* cell)
{
    // The row is recorded only for the time of the base call, so that CanEditCell checks the row
    // being edited.
    m_checkedRow = row;
    const int result = Base::SetCell(column, row, cell);
    m_checkedRow = -1;
    return result;
}

int CSGSCGDM::OnEditBegin(int column, int row, QWidget** editor)
{
    m_checkedRow = row;
    const int result = Base::OnEditBegin(column, row, editor);
    m_checkedRow = -1;
    return result;
}

int CSGSCGDM::OnEditNextCell(int, int, int* newColumn, int* newRow)
{
    // Moving into a row past the stored ones, or into an unpinned row, is allowed; a pinned row
    // refuses the columns that cannot continue an edit.
    if (*newRow >= GetStoredRowCount() || !IsStockSizePinned(GetRowItem(*newRow)))
        return 1;
    const SizeCostColumn* info = SizeCostColumnAt(GetColumnAtGridPosition(*newColumn));
    return !info || info->CanContinueEdit() ? 1 : 0;
}

int CSGSCGDM::EndPendingRow()
{
    // The stored row and the copy are read before EndPendingRowState clears them; the local holder
    // keeps the copy alive.
    const int row = GetPendingRowIndex();
    const Holder target = GetRowItemHolder(row);
    const Holder edited = *GetPendingRowHolder();
    EndPendingRowState();
    // The pause may have stored the row's values already: the file follows
    // what the row holds now, whether or not its edits make a step.
    NoteOwnFileChanged(OwnFile::MaterialsLibrary);
    // A row left as it was makes no step and leaves the library unmodified.
    if (m_material && target && edited && !IsUnchangedSizeCostEdit(*target, *edited))
        RunMaterialCommand(std::make_shared<SheetGoodRowEditCmd>(m_material, target, edited));
    if (CUGCtrl* grid = GetGrid(); grid && row >= 0)
        grid->RedrawRow(row);
    // Always returns 1, so leaving a row is never refused here.
    return 1;
}

void CSGSCGDM::OnRowEditBegun()
{
    // The row's edits reach the library when the row is left; a kill or a
    // display gone before then must not lose them: once the user pauses,
    // the keeper stores the library with the row as shown (GetShownRow).
    NoteOwnFileChanged(OwnFile::MaterialsLibrary);
}

void CSGSCGDM::OnEditAccepted()
{
    // Only an accepted value on a row still pending marks the library as changed.
    if (HasPendingRow())
        NoteOwnFileChanged(OwnFile::MaterialsLibrary);
}

void CSGSCGDM::DiscardPendingRow()
{
    Base::DiscardPendingRow();
    // Noted again so the keeper stores the library without the discarded edits.
    NoteOwnFileChanged(OwnFile::MaterialsLibrary);
}

ShownLibraryRow CSGSCGDM::GetShownRow()
{
    if (!HasPendingRow())
        return {};
    // Pairs the stored row with its pending copy; the pair is empty when no row is pending.
    return { GetRowItemHolder(GetPendingRowIndex()), *GetPendingRowHolder() };
}

void CSGSCGDM::InsertNewRow(int row)
{
    // The sort is dropped even when there is no material to add to.
    ForgetSortColumn();
    if (!m_material)
        return;
    std::shared_ptr<ISGSC> fresh = MakeSheetGoodSizeCost();
    const auto& rows = m_material->GetSizeCosts();
    // Only a row appended below existing rows copies the last row's vendor and trims; other
    // inserts start from the defaults.
    if (row == GetAppendRowIndex() && !rows.empty()) {
        // A row below others buys from the same vendor and cuts the same way.
        const ISGSC& last = *rows.back();
        fresh->SetVendor(last.GetVendor());
        SheetDimensions sheet = fresh->GetSheetDimensions();
        sheet.SetLeftRightTrim(last.GetSheetDimensions().GetLeftRightTrim());
        sheet.SetTopBottomTrim(last.GetSheetDimensions().GetTopBottomTrim());
        fresh->SetSheetDimensions(sheet);
    }
    RunMaterialCommand(std::make_shared<SheetGoodRowNewCmd>(m_material, fresh));
    // The grid learns the new count after the command has added the row.
    RefreshRowCount();
}

void CSGSCGDM::DeleteSelectedRows()
{
    // The row being typed is dropped, not committed.
    RefreshGrid();
    const std::vector<Holder> rows = GetSelectedItems();
    if (rows.empty() || !m_material)
        return;
    // One pinned row refuses the whole delete, and nothing is removed.
    for (const Holder& row : rows) {
        if (IsStockSizePinned(row.get())) {
            ShowModelMessage(LoadUIString(kStrPinnedStockSizeDelete));
            return;
        }
    }
    // One command removes all the selected rows, so they come back together.
    RunMaterialCommand(std::make_shared<SheetGoodRowDeleteCmd>(m_material, rows));
    ClearSelection();
    RefreshRowCount();
}

void CSGSCGDM::PasteRows()
{
    BuildSizeCostRowPaste(*this, m_material);
}

bool CSGSCGDM::ApplyPastedField(int column, ISGSC& row, const CParseField& field)
{
    ColumnBase* info = GetColumn(column);
    if (!info)
        return false;
    // A holder that does not own the row: the paste owns it.
    Holder holder(Holder(), &row);
    return info->ApplyParseField(&holder, &field, kPasteSecondText);
}

// ---------------------------------------------------------- context menu

int CSGSCGDM::OnMenuOpen(int, int, int section)
{
    if (section == kHeadingSection)
        return FillColumnMenu();
    // Editing is finished before the menu opens, so its commands see settled rows.
    FinishEditing();
    CUGCtrl* grid = GetGrid();
    if (!grid)
        return 0;
    grid->EmptyPopupMenu();
    grid->AddPopupMenuItem(kMenuEditNote, LoadUIString(kStrMenuAddEditNote));
    grid->AddPopupMenuItem(kMenuDeleteNote, LoadUIString(kStrMenuDeleteNote));
    grid->AddPopupMenuItem(-1, QString());
    grid->AddPopupMenuItem(kMenuDeleteRows, LoadUIString(kStrMenuDeleteSizeCost));
    grid->AddPopupMenuItem(kMenuCut, LoadUIString(kStrMenuCut));
    grid->AddPopupMenuItem(kMenuCopy, LoadUIString(kStrMenuCopy));
    grid->AddPopupMenuItem(kMenuPaste, LoadUIString(kStrMenuPaste));
    // The host decides which menu items are enabled; positions count every action in the menu, and
    // separators are skipped.
    if (m_host) {
        m_host->UpdateSizeCostMenu(false);
        const QList<QAction*> actions = grid->GetPopupMenu()->actions();
        for (int position = 0; position < actions.size(); ++position)
            if (!actions[position]->isSeparator())
                actions[position]->setEnabled(m_host->IsSizeCostMenuItemEnabled(position));
        m_host->UpdateSizeCostMenu(true);
    }
    return 1;
}

void CSGSCGDM::OnMenuItem(int, int, int section, int id)
{
    // Heading picks go to the column menu; other picks need a host, and unknown ids are ignored.
    if (section == kHeadingSection) {
        OnColumnMenuCommand(id);
        return;
    }
    if (!m_host)
        return;
    switch (id) {
    case kMenuEditNote:
        m_host->EditSizeCostNote();
        break;
    case kMenuDeleteNote:
        m_host->DeleteSizeCostNote();
        break;
    case kMenuDeleteRows:
        m_host->DeleteSizeCostRows();
        break;
    case kMenuCut:
        m_host->CutSizeCostRows();
        break;
    case kMenuCopy:
        m_host->CopySizeCostRows();
        break;
    case kMenuPaste:
        m_host->PasteSizeCostRows();
        break;
    default:
        break;
    }
}
