#pragma once
// The grids' edits on an optimized project, as the Parts page and the
// Materials page issue them into the history: a part's row (its copies or
// its length) and a row of a plywood's size/cost grid (its price or its
// inventory). Each edit is followed by the layouts window's optimization of
// what it left pending, then undone and redone, each again followed by that
// optimization; every one of the six is timed. The heap the history keeps
// is measured per kind of edit, and the project after each undo and redo is
// compared with the project before the edit and after it.

#include "BenchProject.h"

#include <cstddef>
#include <map>
#include <memory>
#include <random>
#include <string>
#include <vector>

class CKWLDoc;
class CommandBase;

// Milliseconds of each step, in step order: the wall clock of each move and
// of the optimization after it, and the program thread's processor time of
// each move.
struct StepTimes
{
    std::vector<double> edit, editRerun, undo, undoRerun, redo, redoRerun;
    std::vector<double> editCpu, undoCpu, redoCpu;

    void Append(const StepTimes& other);
};

struct GridEditFigures
{
    StepTimes times;
    // Heap freed by clearing the history after the kind's steps.
    long long historyBytes = 0;
    // Sheets the optimizations after the edits laid anew, which the steps'
    // records keep as the sheets before them.
    std::size_t sheetsLaidAnew = 0;
    // Every undo gave back the project before its edit, every redo the
    // project after it.
    bool undoOk = true;
    bool redoOk = true;
};

class GridEditWalk
{
public:
    GridEditWalk(CKWLDoc& doc, const Plywoods& plywoods, unsigned seed);

    // stepsPerKind edits of each kind, the history cleared before each kind.
    void Run(std::size_t stepsPerKind);

    const std::map<std::string, GridEditFigures>& ByKind() const { return m_byKind; }

private:
    using Command = std::shared_ptr<CommandBase>;

    void Step(GridEditFigures& figures, const Command& edit);
    Command PartCopies();
    Command PartLength();
    Command RowPrice();
    Command RowInventory();

    CKWLDoc& m_doc;
    const Plywoods& m_plywoods;
    std::mt19937 m_random;
    std::size_t m_rowEdits = 0;
    std::map<std::string, GridEditFigures> m_byKind;
};
