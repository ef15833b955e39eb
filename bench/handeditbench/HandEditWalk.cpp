/*
 * Walks the layouts page's hand edits on an optimized project. Run calls a fixed cycle of pin,
 * drag off, unpin, drag back and empty-sheet removal, with Pin All and Unpin All mixed in, until
 * the history holds the wanted step count. Every edit goes through Do, which adds the command to
 * the history, times it, adds its heap growth to its kind's figures and runs any pending
 * optimization. UndoAll and RedoAll then step the whole history back and forth. m_draggedOff
 * remembers dragged parts with their sheets, newest last, for DragBack.
 */
#include "HandEditWalk.h"

#include "Measures.h"
#include "PendingRun.h"

#include "document/CKWLDoc.h"
#include "foundation/CmdHistory.h"
#include "model/CMilledPart.h"
#include "optimization/BOMOptMgr.h"
#include "optimization/MaterialBOM.h"
#include "optimization/OptimizationResults.h"
#include "optimization/TopLevelBOM.h"
#include "optimization/manual/DiagramEditCommands.h"
#include "optimization/manual/PinCommands.h"
#include "optimization/manual/PrepareForManualEditingCmd.h"

#include <algorithm>

namespace {

bool Unpinned(const StackPtr& sheet)
{
    return !sheet->IsPinned();
}

bool Pinned(const StackPtr& sheet)
{
    return sheet->IsPinned();
}

bool WithParts(const StackPtr& sheet)
{
    return !sheet->GetCurrentParts().empty();
}

} // namespace

HandEditWalk::HandEditWalk(CKWLDoc& doc, unsigned seed)
    : m_doc(doc)
    , m_random(seed)
{ }

void HandEditWalk::Do(const char* kind, const std::shared_ptr<CommandBase>& command)
{
    // Read before the add, so totalBytes gets what the heap grew by across this command.
    const long long held = HeldBytes();
    QElapsedTimer timer;
    timer.start();
    GetCmdHistory()->Add(command);
    const double ms = Milliseconds(timer);
    m_editMs.push_back(ms);
    EditFigures& figures = m_byKind[kind];
    ++figures.count;
    figures.totalMs += ms;
    figures.totalBytes += HeldBytes() - held;
    // A rerun of zero milliseconds adds nothing to m_rerunMs or m_reruns.
    if (const double rerun = RunPendingTargets(m_doc); rerun > 0) {
        m_rerunMs += rerun;
        ++m_reruns;
    }
}

StackList HandEditWalk::Sheets() const
{
    StackList sheets;
    m_doc.GetBOMOptMgr()->GetAllDiagrams(sheets);
    return sheets;
}

StackPtr HandEditWalk::Pick(bool (*wanted)(const StackPtr&))
{
    // Filtered to the sheets wanted accepts, then one is drawn uniformly; nullptr when none
    // qualify, and every caller then skips its step.
    StackList sheets = Sheets();
    sheets.erase(
        std::remove_if(sheets.begin(), sheets.end(), [wanted](const StackPtr& s) { return !wanted(s); }),
        sheets.end());
    if (sheets.empty())
        return nullptr;
    return sheets[std::uniform_int_distribution<std::size_t>(0, sheets.size() - 1)(m_random)];
}

// The sheet turned to its Manual Edit layout first, as the layouts page does
// before a part is dragged.
StackPtr HandEditWalk::ForManualEdit(StackPtr sheet)
{
    if (sheet->HasGeometry(GeometryStyles::ManualEdit))
        return sheet;
    const auto prepare = std::make_shared<PrepareForManualEditingCmd>(sheet, 0);
    Do("manual", prepare);
    // The prepare command goes through the history like any edit. Later commands act on its edited
    // stack, not on the sheet passed in.
    return prepare->GetEditedStack();
}

void HandEditWalk::Pin()
{
    if (const StackPtr sheet = Pick(Unpinned))
        Do("pin", std::make_shared<PinDiagramCmd>(sheet, 0));
}

void HandEditWalk::Unpin()
{
    if (const StackPtr sheet = Pick(Pinned))
        Do("unpin", std::make_shared<UnpinDiagramCmd>(sheet, 0));
}

void HandEditWalk::DragOff()
{
    StackPtr sheet = Pick(WithParts);
    if (!sheet)
        return;
    sheet = ForManualEdit(sheet);
    const DrawnPartList& parts = sheet->GetCurrentParts();
    // Checked again after ForManualEdit, since from here on it is the edited stack's parts that
    // are used.
    if (parts.empty())
        return;
    const DrawnPartPtr drawn
        = parts[std::uniform_int_distribution<std::size_t>(0, parts.size() - 1)(m_random)];
    // Cloned before the removal and kept with its sheet, so that DragBack can place it again.
    m_draggedOff.emplace_back(sheet, drawn->Clone());
    Do("drag_off", std::make_shared<PartRemoveCmd>(sheet, 0, drawn));
}

// The part dragged off last goes back to its place on its sheet, while both
// are still as the drag left them.
void HandEditWalk::DragBack()
{
    while (!m_draggedOff.empty()) {
        const auto [sheet, drawn] = m_draggedOff.back();
        m_draggedOff.pop_back();
        const StackList sheets = Sheets();
        // An entry is dropped when its part has no dragged-off copies left, its sheet is no longer
        // in Manual Edit, or its sheet is gone from the layouts. The next older entry is then
        // tried. At most one part goes back per call.
        if (drawn->GetPart()->GetDraggedOffCopies() == 0 || !sheet->HasGeometry(GeometryStyles::ManualEdit)
            || std::find(sheets.begin(), sheets.end(), sheet) == sheets.end())
            continue;
        Do("drag_back", std::make_shared<UnplacedPartDragToDiagramCmd>(sheet, 0, drawn->Clone()));
        return;
    }
}

// The sheet of fewest parts emptied by dragging, then removed.
void HandEditWalk::RemoveEmpty()
{
    StackList sheets = Sheets();
    if (sheets.empty())
        return;
    StackPtr sheet
        = *std::min_element(sheets.begin(), sheets.end(), [](const StackPtr& a, const StackPtr& b) {
              // On a tie in part count, min_element keeps the first such sheet.
              return a->GetCurrentParts().size() < b->GetCurrentParts().size();
          });
    sheet = ForManualEdit(sheet);
    // Each removal takes the sheet's current first part and is its own drag_off step.
    while (!sheet->GetCurrentParts().empty())
        Do("drag_off", std::make_shared<PartRemoveCmd>(sheet, 0, sheet->GetCurrentParts().front()));
    const auto bill = m_doc.GetBOMOptMgr()->GetSheetGoodsBOM();
    // The removal command needs the results that hold the sheet, so every material's results lists
    // are searched; if none holds it, nothing is removed.
    for (unsigned i = 0; i < bill->GetCount(); ++i)
        for (const OptimizationResultsPtr& results :
            bill->GetMaterialBOM(static_cast<int>(i))->GetResultsList()) {
            const StackList& stacks = results->GetStacks();
            if (std::find(stacks.begin(), stacks.end(), sheet) != stacks.end()) {
                Do("remove_empty", std::make_shared<RemoveEmptyDiagramCmd>(sheet, 0, results));
                return;
            }
        }
}

void HandEditWalk::Run(std::size_t steps)
{
    using Step = void (HandEditWalk::*)();
    static const Step cycle[] = { &HandEditWalk::Pin, &HandEditWalk::DragOff, &HandEditWalk::Unpin,
        &HandEditWalk::DragBack, &HandEditWalk::Pin, &HandEditWalk::DragOff, &HandEditWalk::RemoveEmpty,
        &HandEditWalk::DragBack, &HandEditWalk::Unpin };
    constexpr std::size_t kCycle = std::size(cycle);
    // A project too small to give a step every few tries ends the walk early.
    // The history keeps no more steps than its bound: Undo all then returns
    // to the start.
    steps = std::min(steps, CmdHistory::kMaxSteps);
    // The loop stops at steps history entries or after 10 tries per wanted step, since a step that
    // finds no sheet adds nothing. With a cycle of 9, out of every 36 tries Pin All takes try 18
    // and Unpin All try 19, in place of the cycle's Pin and DragOff there.
    for (std::size_t i = 0; GetCmdHistory()->GetStepCount() < steps && i < 10 * steps; ++i) {
        // Pin All and Unpin All once every few cycles: each touches every sheet.
        if (i % (4 * kCycle) == 2 * kCycle)
            Do("pin_all", std::make_shared<PinAllDiagramsCmd>());
        else if (i % (4 * kCycle) == 2 * kCycle + 1)
            Do("unpin_all", std::make_shared<UnpinAllDiagramsCmd>());
        else
            (this->*cycle[i % kCycle])();
    }
}

double HandEditWalk::UndoAll()
{
    double ms = 0;
    // Only the undo is timed. The optimization after it still runs, so that the next undo starts
    // from a laid-out project.
    while (GetCmdHistory()->CanUndo()) {
        QElapsedTimer timer;
        timer.start();
        HistoryUndo();
        ms += Milliseconds(timer);
        RunPendingTargets(m_doc);
    }
    return ms;
}

double HandEditWalk::RedoAll()
{
    double ms = 0;
    // As in UndoAll, the optimization after each redo runs outside the timed span.
    while (GetCmdHistory()->CanRedo()) {
        QElapsedTimer timer;
        timer.start();
        HistoryRedo();
        ms += Milliseconds(timer);
        RunPendingTargets(m_doc);
    }
    return ms;
}
