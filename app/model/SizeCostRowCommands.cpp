/*
 * Carries out the sheet-good size/cost row commands. The edit copies values into the live row
 * object and, on undo, restores a snapshot taken at construction; the delete detaches rows and
 * reattaches them at their old places. Both first follow a library reload, taking the rows that
 * stand for theirs in the library of now and rebuilding the update information, before the
 * MaterialCmd base runs. The row-note helpers record an edit command holding a changed clone
 * instead of changing the row directly.
 */
#include "model/SizeCostRowCommands.h"

#include "foundation/CmdHistory.h"
#include "model/CSheetGoodEx.h"
#include "model/ISGSC.h"
#include "model/MaterialCommands.h"
#include "model/MaterialRowCommands.h"
#include "model/ModelStrings.h"
#include "model/OptimizableSizeCostUpdateInfo.h"
#include "model/SizeCostRowOps.h"
#include "model/VendorCommands.h"

#include <algorithm>

namespace {
// Change kinds of the size/cost update information: an edit concerns the
// targets of its rows, a delete every target of the material.
constexpr std::int32_t kEditKind = 2;
constexpr std::int32_t kDeleteKind = 3;

// The flags passed are differs, its negation and differs again: a change seen by
// SheetGoodSizeCostDiffers sets the first and third, while a change only in vendor, bin or notes
// sets just the middle one.
std::shared_ptr<DomainUpdateInfo> EditInfo(const std::shared_ptr<CSheetGoodEx>& material,
    const std::shared_ptr<ISGSC>& target, const ISGSC& before, const std::shared_ptr<ISGSC>& after)
{
    // A change the optimizer does not see (vendor, bin, notes) only shows in
    // the bill of materials, which then needs a refresh.
    const bool differs = SheetGoodSizeCostDiffers(before, *after);
    return std::make_shared<OptimizableSizeCostUpdateInfo>(
        material, target, after, kEditKind, differs, !differs, differs);
}
} // namespace

// ------------------------------------------------------------------- edit

CMaterialSCEdit<CSheetGoodEx, ISGSC>::CMaterialSCEdit(
    std::shared_ptr<CSheetGoodEx> material, std::shared_ptr<ISGSC> target, std::shared_ptr<ISGSC> after)
    : MaterialCmd(DiffSheetGoodSizeCostMask(*target, *after), DiffSheetGoodSizeCostKind(*target, *after),
        EditInfo(material, target, *target, after))
    , m_material(std::move(material))
    , m_target(std::move(target))
    , m_before(m_target->Clone())
    , m_after(std::move(after))
    , m_taken(TakeRowIdentities(m_material, { m_target }))
{ }

QString CMaterialSCEdit<CSheetGoodEx, ISGSC>::GetName() const
{
    return UiText(kStrEditSizeCost);
}

void CMaterialSCEdit<CSheetGoodEx, ISGSC>::FollowLibraryReload()
{
    std::vector<std::shared_ptr<ISGSC>> rows { m_target };
    // Nothing changes unless the row was followed to a new one; then the old row is kept in
    // m_rowsLeft so it still receives values, and the update information is rebuilt around the
    // snapshot.
    if (!FollowRowsToLibraryOfNow(m_material, rows, m_taken))
        return;
    m_rowsLeft.push_back(m_target);
    m_target = rows.front();
    SetUpdateInfo(EditInfo(m_material, m_before, *m_before, m_after));
}

void CMaterialSCEdit<CSheetGoodEx, ISGSC>::Execute()
{
    // The reload is followed before the base runs so the base works with the update information of
    // the row of now; the values then go to the current row, its vendor is taken from the library
    // of now, and the rows left behind get the same values.
    FollowLibraryReload();
    MaterialCmd::Execute();
    CopySheetGoodProperties(*m_target, *m_after);
    TakeLibraryVendorOfNow(*m_target);
    CopyToRowsLeft(*m_after);
}

void CMaterialSCEdit<CSheetGoodEx, ISGSC>::Undo()
{
    FollowLibraryReload();
    MaterialCmd::Undo();
    // Undo restores the snapshot cloned from the target when the command was built, not the values
    // at the time of the latest execute.
    CopySheetGoodProperties(*m_target, *m_before);
    TakeLibraryVendorOfNow(*m_target);
    CopyToRowsLeft(*m_before);
}

void CMaterialSCEdit<CSheetGoodEx, ISGSC>::CopyToRowsLeft(const ISGSC& values) const
{
    // m_rowsLeft can gain a row at each reload followed, so several old rows may be updated; the
    // current target is skipped because it was already given the values.
    for (const auto& row : m_rowsLeft)
        if (row != m_target)
            CopySheetGoodProperties(*row, values);
}

// ----------------------------------------------------------------- delete

CMaterialSCDelete<CSheetGoodEx, ISGSC>::CMaterialSCDelete(
    std::shared_ptr<CSheetGoodEx> material, std::vector<std::shared_ptr<ISGSC>> rows)
    : MaterialCmd(GetSizeCostAllChangedMask(), 1,
        std::make_shared<OptimizableSizeCostUpdateInfo>(material, rows, kDeleteKind))
    , m_material(std::move(material))
    , m_rows(std::move(rows))
{
    // Null rows are dropped before identities are taken, so neither TakeRowIdentities nor detach
    // and attach ever see one.
    std::erase(m_rows, nullptr);
    m_taken = TakeRowIdentities(m_material, m_rows);
}

QString CMaterialSCDelete<CSheetGoodEx, ISGSC>::GetName() const
{
    return UiText(kStrDeleteSizeCost);
}

void CMaterialSCDelete<CSheetGoodEx, ISGSC>::FollowLibraryReload()
{
    if (FollowRowsToLibraryOfNow(m_material, m_rows, m_taken))
        SetUpdateInfo(std::make_shared<OptimizableSizeCostUpdateInfo>(m_material, m_rows, kDeleteKind));
}

void CMaterialSCDelete<CSheetGoodEx, ISGSC>::Execute()
{
    FollowLibraryReload();
    MaterialCmd::Execute();
    // Places are recorded afresh on every execute, redo included, each one taken after the rows
    // before it have already been detached.
    m_places.clear();
    for (const auto& row : m_rows)
        m_places.push_back(DetachSizeCostRow(*m_material, row));
}

void CMaterialSCDelete<CSheetGoodEx, ISGSC>::Undo()
{
    FollowLibraryReload();
    MaterialCmd::Undo();
    // Back in the reverse order of leaving, each place is as it was then.
    for (std::size_t i = m_rows.size(); i-- > 0;)
        AttachSizeCostRow(*m_material, m_rows[i], i < m_places.size() ? m_places[i] : kAtTheEnd);
}

// ------------------------------------------------------------ row notes

bool IsUnchangedSizeCostEdit(const ISGSC& target, const ISGSC& edited)
{
    // Matches compares vendors only by display name, so the pointer check makes a switch to
    // another vendor with the same name count as a change.
    return target.Matches(edited) && target.GetVendor() == edited.GetVendor();
}

bool MakeRowNoteEdit(
    const std::shared_ptr<CSheetGoodEx>& material, const std::shared_ptr<ISGSC>& row, const QString& note)
{
    if (!material || !row || row->GetSpecialNotes() == note)
        return false;
    // The note is set on a clone and handed to the edit command, so the change goes through the
    // history and can be undone.
    std::shared_ptr<ISGSC> edited = row->Clone();
    edited->SetSpecialNotes(note);
    CmdHistory* history = GetCmdHistory();
    // Without a command history the clone is dropped and false is answered; the row itself is left
    // untouched.
    if (!history)
        return false;
    history->Add(std::make_shared<SheetGoodRowEditCmd>(material, row, edited));
    return true;
}

bool EditRowNote(const std::shared_ptr<CSheetGoodEx>& material, const std::shared_ptr<ISGSC>& row,
    const RowNoteEditor& editor)
{
    if (!material || !row || !editor)
        return false;
    QString note = row->GetSpecialNotes();
    // The editor changes note in place; a cancel records nothing.
    if (!editor(note))
        return false;
    return MakeRowNoteEdit(material, row, note);
}

bool DeleteRowNote(const std::shared_ptr<CSheetGoodEx>& material, const std::shared_ptr<ISGSC>& row)
{
    // Deleting a note is an edit to a null QString, recorded and undone like any other note edit.
    return MakeRowNoteEdit(material, row, QString());
}
