/*
 * Drives the grid-edit bench. Run takes each kind of edit in turn and clears the history. Each
 * step builds a command on a randomly picked part or on the next plywood's row. Step adds that
 * command to the history, undoes it and redoes it, with Timed timing each move and the
 * optimization it left pending. Project snapshots taken before and after the edit are compared
 * with those after the undo and the redo. Sheets present after the edit but not before are
 * counted.
 */
#include "GridEditWalk.h"

#include "Measures.h"
#include "PendingRun.h"
#include "ProjectSnapshot.h"

#include "document/CKWLDoc.h"
#include "foundation/CmdHistory.h"
#include "model/CMilledPart.h"
#include "model/CMoney.h"
#include "model/CSheetGoodEx.h"
#include "model/ISGSC.h"
#include "model/PartCommands.h"
#include "model/SizeCostRowCommands.h"
#include "optimization/BOMOptMgr.h"

#include <algorithm>

namespace {

void AppendAll(std::vector<double>& to, const std::vector<double>& from)
{
    to.insert(to.end(), from.begin(), from.end());
}

// One of the history's moves, timed on the wall clock and in the program
// thread's processor time, then the program's optimization after it, timed
// apart.
template <class Move>
void Timed(const Move& move, std::vector<double>& moveMs, std::vector<double>& moveCpuMs,
    std::vector<double>& rerunMs, CKWLDoc& doc)
{
    // Both clocks are read as soon as move returns, so the rerun's time goes only into rerunMs.
    QElapsedTimer timer;
    const double cpuStart = ThreadCpuMs();
    timer.start();
    move();
    moveMs.push_back(Milliseconds(timer));
    moveCpuMs.push_back(ThreadCpuMs() - cpuStart);
    rerunMs.push_back(RunPendingTargets(doc));
}

StackList AllSheets(const CKWLDoc& doc)
{
    StackList sheets;
    doc.GetBOMOptMgr()->GetAllDiagrams(sheets);
    // Sorted by pointer so that Step can binary_search it; a sheet counts as kept only if it is
    // the very same object.
    std::sort(sheets.begin(), sheets.end());
    return sheets;
}

} // namespace

void StepTimes::Append(const StepTimes& other)
{
    AppendAll(edit, other.edit);
    AppendAll(editRerun, other.editRerun);
    AppendAll(undo, other.undo);
    AppendAll(undoRerun, other.undoRerun);
    AppendAll(redo, other.redo);
    AppendAll(redoRerun, other.redoRerun);
    AppendAll(editCpu, other.editCpu);
    AppendAll(undoCpu, other.undoCpu);
    AppendAll(redoCpu, other.redoCpu);
}

GridEditWalk::GridEditWalk(CKWLDoc& doc, const Plywoods& plywoods, unsigned seed)
    : m_doc(doc)
    , m_plywoods(plywoods)
    , m_random(seed)
{ }

void GridEditWalk::Step(GridEditFigures& figures, const Command& edit)
{
    // Taken before the edit so that the undo can be checked against it and new sheets counted.
    const QByteArray before = ProjectSnapshot(m_doc);
    const StackList sheetsBefore = AllSheets(m_doc);
    StepTimes& times = figures.times;
    Timed([&edit] { GetCmdHistory()->Add(edit); }, times.edit, times.editCpu, times.editRerun, m_doc);
    const QByteArray after = ProjectSnapshot(m_doc);
    for (const StackPtr& sheet : AllSheets(m_doc))
        figures.sheetsLaidAnew += !std::binary_search(sheetsBefore.begin(), sheetsBefore.end(), sheet);
    Timed(HistoryUndo, times.undo, times.undoCpu, times.undoRerun, m_doc);
    // The && keeps a failure: after one step's undo differs, undoOk stays false for the whole
    // kind.
    figures.undoOk = ProjectSnapshot(m_doc) == before && figures.undoOk;
    Timed(HistoryRedo, times.redo, times.redoCpu, times.redoRerun, m_doc);
    figures.redoOk = ProjectSnapshot(m_doc) == after && figures.redoOk;
}

// A part picked at random, as the user types into its row; the project has
// no pinned sheets, so no prompt to unpin comes first.
GridEditWalk::Command GridEditWalk::PartCopies()
{
    const auto& parts = m_doc.GetPartList();
    // parts.size() - 1 needs a non-empty list, which Run checks before any step.
    CMilledPart* part = parts[std::uniform_int_distribution<std::size_t>(0, parts.size() - 1)(m_random)];
    auto values = std::unique_ptr<CMilledPart>(part->Clone());
    // For any count of zero or more the new count differs from the old: 1 becomes 3, 2 becomes 4,
    // 3 becomes 2 and 4 becomes 3.
    values->SetCopies(part->GetCopies() % 3 + 2);
    return std::make_shared<CPartEdit>(part, std::move(values));
}

GridEditWalk::Command GridEditWalk::PartLength()
{
    const auto& parts = m_doc.GetPartList();
    CMilledPart* part = parts[std::uniform_int_distribution<std::size_t>(0, parts.size() - 1)(m_random)];
    auto values = std::unique_ptr<CMilledPart>(part->Clone());
    const double length = part->GetLength().GetInches();
    // Lengths grow by 1.5 in while under 60, then go back to 10. A 59.5 in part becomes 61, and
    // its next edit gives 10.
    values->SetLength(CDimension::FromInches(length < 60 ? length + 1.5 : 10));
    return std::make_shared<CPartEdit>(part, std::move(values));
}

// The single row of each plywood in turn, as the size/cost grid commits it.
GridEditWalk::Command GridEditWalk::RowPrice()
{
    // m_rowEdits is shared by both row kinds, so row_inventory continues the plywood rotation
    // where row_price left it.
    const auto& material = m_plywoods[m_rowEdits++ % m_plywoods.size()];
    const std::shared_ptr<ISGSC>& row = material->GetSizeCosts().front();
    std::shared_ptr<ISGSC> after = row->Clone();
    const CMoney price = CMoney::FromReal(row->GetUnitCost().AsReal() + 2.5);
    after->SetUnitCost(&price);
    return std::make_shared<SheetGoodRowEditCmd>(material, row, after);
}

// Sheets in stock, more to buy beyond them.
GridEditWalk::Command GridEditWalk::RowInventory()
{
    const auto& material = m_plywoods[m_rowEdits++ % m_plywoods.size()];
    const std::shared_ptr<ISGSC>& row = material->GetSizeCosts().front();
    std::shared_ptr<ISGSC> after = row->Clone();
    after->SetInventory(row->IsUnlimited() ? 20 : row->GetInventory() + 10);
    after->SetCanBuyMore(true);
    return std::make_shared<SheetGoodRowEditCmd>(material, row, after);
}

void GridEditWalk::Run(std::size_t stepsPerKind)
{
    using Edit = Command (GridEditWalk::*)();
    static const std::pair<const char*, Edit> kinds[]
        = { { "part_copies", &GridEditWalk::PartCopies }, { "part_length", &GridEditWalk::PartLength },
              { "row_price", &GridEditWalk::RowPrice }, { "row_inventory", &GridEditWalk::RowInventory } };
    if (m_doc.GetPartList().empty() || m_plywoods.empty())
        return;
    for (const auto& [kind, edit] : kinds) {
        // Cleared before each kind so that the bytes measured after it belong to this kind's steps
        // alone.
        GetCmdHistory()->Clear();
        GridEditFigures& figures = m_byKind[kind];
        for (std::size_t i = 0; i < stepsPerKind; ++i)
            Step(figures, (this->*edit)());
        const long long held = HeldBytes();
        GetCmdHistory()->Clear();
        // Heap before the clear minus heap after it is what the history held for this kind.
        figures.historyBytes = held - HeldBytes();
    }
}
