/*
 * Implements the undoable delete of a sheet good and the paste of size/cost rows into one, plus
 * the page operations that build these commands. Each command first follows a library reload,
 * through TakenMaterial or FollowRowsToLibraryOfNow, so its undo and redo act on the library's
 * object of now. When that object changed, the command rebuilds its update info. Rows are taken
 * out and put back through DetachSizeCostRow and AttachSizeCostRow, which keep the removed flag in
 * step with whether the row is in the material. Clipboard text is parsed into fields and applied
 * column by column to new rows, and the rows that survive go into one paste command added to the
 * history.
 */
#include "model/MaterialRowCommands.h"

#include "foundation/CmdHistory.h"
#include "foundation/IDoc.h"
#include "model/CClipboardParser.h"
#include "model/CSheetGoodEx.h"
#include "model/IPartsDoc.h"
#include "model/ISGSC.h"
#include "model/MaterialCommands.h"
#include "model/MaterialUpdateInfo.h"
#include "model/MaterialsBase.h"
#include "model/ModelStrings.h"
#include "model/ModelUiHook.h"
#include "model/OptimizableSizeCostUpdateInfo.h"
#include "model/ParseFieldRow.h"
#include "model/PartCommands.h"
#include "model/SizeCostFactory.h"
#include "model/VendorCommands.h"

#include <algorithm>

namespace {
// The change mask the paste command hands to MaterialCmd.
constexpr std::uint64_t kSizeCostAllChanged = 72;
}

// Marks the row removed before taking it out, and returns what TakeOutOfPlace gives back.
std::size_t DetachSizeCostRow(CSheetGoodEx& material, const std::shared_ptr<ISGSC>& row)
{
    row->SetRemoved(true);
    return TakeOutOfPlace(material.GetSizeCosts(), row);
}

// The reverse of DetachSizeCostRow: the removed mark is cleared and the row takes the library's
// vendor of now before it goes back at place.
void AttachSizeCostRow(CSheetGoodEx& material, const std::shared_ptr<ISGSC>& row, std::size_t place)
{
    row->SetRemoved(false);
    TakeLibraryVendorOfNow(*row);
    PutInPlace(material.GetSizeCosts(), row, place);
}

// ----------------------------------------------------------------- delete

// The parts of a deleted material lose their stock: its targets are reset as
// after any change of what the optimizer reads, so the session shows what a
// reopened file shows.
CMaterialDelete::CMaterialDelete(std::shared_ptr<CSheetGoodEx> material)
    : MaterialCmd(static_cast<std::uint64_t>(material->Constant27()), GetPartsHintMask(),
        std::make_shared<SheetGoodUpdateInfo>(1, material))
    , m_material(std::move(material))
{ }

QString CMaterialDelete::GetName() const
{
    return UiText(kStrDeleteMaterial);
}

void CMaterialDelete::FollowLibraryReload(TakenMaterial::TwinByName byName)
{
    // True only when the taken material is now another object; the update info then names that
    // object, so hints reach it.
    if (m_material.FollowLibraryReload(byName))
        SetUpdateInfo(std::make_shared<SheetGoodUpdateInfo>(1, m_material.Get()));
}

void CMaterialDelete::Execute()
{
    // Stands: after a reload, the library's material of the same name, cutting alike, counts as
    // the one to delete.
    FollowLibraryReload(TakenMaterial::TwinByName::Stands);
    MaterialCmd::Execute();
    // Parts that use the material keep their link and show the default
    // material's name meanwhile.
    m_material->SetPlaceholder(true);
    if (MaterialsBase* library = GetMaterialsLibrary()) {
        // std::erase drops every entry holding this pointer, and the name list is rebuilt so the
        // name disappears; without a library only the placeholder flag changes.
        std::erase(library->GetMaterials(), m_material.Get());
        library->RebuildMaterialNameList();
    }
}

void CMaterialDelete::Undo()
{
    // A reload between the delete and its undo read a file stored without
    // the material (the folder change stored the library the delete had
    // changed): a material of its name there came in since, as one a part
    // brought from another folder's library, and is not the one deleted.
    FollowLibraryReload(TakenMaterial::TwinByName::IsAnother);
    MaterialCmd::Undo();
    m_material->SetPlaceholder(false);
    // Lists the material at the library's end, so an undone delete does not restore its old
    // position; a reload that already holds the object adds no second entry.
    ListInLibraryOnce(m_material.Get());
}

// ------------------------------------------------------------------ paste

CSCGDMRowPaste::CSCGDMRowPaste(
    std::shared_ptr<CSheetGoodEx> material, std::vector<std::shared_ptr<ISGSC>> rows)
    : MaterialCmd(kSizeCostAllChanged, GetPartsHintMask(),
        std::make_shared<OptimizableSizeCostUpdateInfo>(material, rows.empty() ? nullptr : rows.front(), 1))
    , m_material(std::move(material))
    , m_rows(std::move(rows))
    , m_taken(TakeRowIdentities(m_material, m_rows))
{ }

QString CSCGDMRowPaste::GetName() const
{
    return UiText(kStrInsertItems).arg(UiText(kStrSizeCostInfo));
}

// Marks the hint's rows as given and fills it with exactly the pasted rows.
void CSCGDMRowPaste::ShowPastedRows()
{
    auto hint = GetUpdateHint().GetSizeCostRowsForEdit();
    hint->SetRowsGiven(true);
    hint->SetRows(std::vector<std::shared_ptr<ISGSC>>(m_rows.begin(), m_rows.end()));
}

void CSCGDMRowPaste::Execute()
{
    MaterialCmd::Execute();
    // An empty paste still runs the base Execute, but it touches no rows and sets no hint.
    if (m_rows.empty())
        return;
    for (const auto& row : m_rows)
        m_material->GetSizeCosts().push_back(row);
    ShowPastedRows();
}

void CSCGDMRowPaste::FollowLibraryReload()
{
    // May swap m_material and m_rows for the library's objects of now; only then is the update
    // info rebuilt.
    if (FollowRowsToLibraryOfNow(m_material, m_rows, m_taken))
        SetUpdateInfo(std::make_shared<OptimizableSizeCostUpdateInfo>(
            m_material, m_rows.empty() ? nullptr : m_rows.front(), 1));
}

void CSCGDMRowPaste::Undo()
{
    FollowLibraryReload();
    MaterialCmd::Undo();
    // The places returned by DetachSizeCostRow are not kept.
    for (const auto& row : m_rows)
        DetachSizeCostRow(*m_material, row);
}

void CSCGDMRowPaste::Redo()
{
    FollowLibraryReload();
    // The reload is followed first, so the rows go back into the material the library holds now.
    MaterialCmd::Execute();
    for (const auto& row : m_rows)
        AttachSizeCostRow(*m_material, row);
    ShowPastedRows();
}

// -------------------------------------------------------- page operations

QString SizeCostClipboardFormat()
{
    return QStringLiteral("KWC_SGSIZECOST");
}

bool ApplyParsedRow(ISizeCostPasteColumns& columns, ISGSC& row, const ParseFieldRow& fields)
{
    // Applies only as many fields as both sides have: 4 columns with 6 fields applies fields 0 to
    // 3, and the first refused field fails the whole row.
    const int count = std::min(columns.GetColumnCount(), fields.GetFieldCount());
    for (int column = 0; column < count; ++column)
        if (!columns.ApplyPastedField(column, row, fields.GetField(column)))
            return false;
    return true;
}

bool ReadSizeCostRowsFromClipboard(ISizeCostPasteColumns& columns, std::vector<std::shared_ptr<ISGSC>>& rows)
{
    ParseFieldRows parsed;
    if (!CClipboardParser().PasteRowsFromClipboard(parsed, SizeCostClipboardFormat()) || parsed.empty())
        return false;
    // A row that fails is dropped and its pending column state is discarded; true is returned even
    // when every row was dropped.
    for (const ParseFieldRow& fields : parsed) {
        std::shared_ptr<ISGSC> row = MakeSheetGoodSizeCost();
        if (row && ApplyParsedRow(columns, *row, fields))
            rows.push_back(std::move(row));
        else
            columns.DiscardPendingRow();
    }
    return true;
}

bool BuildSizeCostRowPaste(ISizeCostPasteColumns& columns, const std::shared_ptr<CSheetGoodEx>& material)
{
    if (!material)
        return false;
    std::vector<std::shared_ptr<ISGSC>> rows;
    if (!ReadSizeCostRowsFromClipboard(columns, rows))
        return false;
    // Returns true even when there is no history and nothing is added.
    if (CmdHistory* history = GetCmdHistory())
        history->Add(std::make_shared<CSCGDMRowPaste>(material, std::move(rows)));
    return true;
}

bool DeleteMaterial(IDoc* document, const std::shared_ptr<CSheetGoodEx>& material)
{
    if (!material)
        return false;
    const auto* parts = dynamic_cast<const IPartsDoc*>(document);
    // The pinned check runs only for an unlocked parts document; a null document or a locked
    // project skips it.
    if (document && !document->IsProjectLocked() && parts && parts->IsMaterialPinned(material.get())) {
        ShowModelMessage(UiText(kStrMaterialPinned));
        return false;
    }
    if (CmdHistory* history = GetCmdHistory())
        history->Add(std::make_shared<CMaterialDelete>(material));
    return true;
}
