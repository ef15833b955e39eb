// handeditbench: what the layouts window's hand edits cost on a large
// project, and what their undo history keeps; with --grids, the same for
// the edits of the parts grid and the size/cost grid.
//
//   handeditbench [--steps N] [parts ...]          (default: 100 steps; 1000 2000 4000 parts)
//   handeditbench --grids [--steps N] [parts ...]  (default: 4 steps of each kind)
//
// For each count it makes a project of that many part lines (one copy each,
// mixed sizes, on four plywoods) and optimizes it.
//
// Hand edits: N hand edits (at most the 100 steps the history keeps) as the
// layouts window issues them (pins, unpins, parts dragged to Unplaced Parts
// and back, sheets emptied and removed, Pin All and Unpin All; the sheet
// turned to its Manual Edit layout first where the window does that, itself
// a step), and then Undo all and Redo all.
// After every step the program's rerun of pending targets follows, untimed.
// One JSON line per count:
//   sheets, optimize_ms     the project's sheets and its first optimization;
//   steps, edit_ms_median, edit_ms_max
//                           the history's steps and the time of one edit;
//   rerun_ms, reruns        the reruns of pending targets the edits caused;
//   undo_all_ms, redo_all_ms
//                           every step undone, then every step redone;
//   project_bytes           heap the optimized project holds;
//   history_bytes           heap the history holds (freed by clearing it);
//   bytes_per_step          history_bytes / steps;
//   rss_before_kb, rss_after_kb
//                           resident size before and after the walk;
//   kinds                   per kind of edit: count, mean ms, mean bytes
//                           added to the heap by the edit;
//   undo_ok, redo_ok        Undo all gave back the project as optimized,
//                           Redo all the project after the last edit.
//
// Grid edits (--grids): N edits of each kind (a part's copies, a part's
// length, a row's price, a row's inventory), each followed by the
// optimization of what it left pending, then Undo and Redo, each followed by
// it again. One JSON line per count: sheets, optimize_ms, project_bytes and
// steps as above; median and max milliseconds of edit_ms, edit_cpu_ms,
// undo_cpu_ms and redo_cpu_ms (the program thread's processor time of the
// move), edit_rerun_ms (the optimization after the edit), undo_ms, undo_rerun_ms,
// undo_with_rerun_ms (the two together), redo_ms, redo_rerun_ms,
// redo_with_rerun_ms; bytes_per_step (heap freed by clearing the history
// after each kind's steps, over the steps); sheets_laid_anew_per_step (the
// sheets the optimizations after the edits made, which the records keep as
// the sheets before them) and bytes_per_sheet_laid_anew (the history's heap
// over them); the same per kind; undo_ok and
// redo_ok: every undo gave back the project before its edit, every redo the
// project after it.
//
// Exit status 1 when an undo or redo check is false. The program runs in a
// throw-away home folder, its window never shown.

#include "BenchProject.h"
#include "GridEditReport.h"
#include "GridEditWalk.h"
#include "HandEditWalk.h"
#include "Measures.h"
#include "ProjectSnapshot.h"

#include "document/CKWLDoc.h"
#include "foundation/CmdHistory.h"
#include "shell/CKerfwellPlusApp.h"

#include "ThrowAwayHome.h"

#include <QApplication>
#include <QFile>
#include <QTemporaryDir>

#include <malloc.h>

#include <cstdio>
#include <string>
#include <vector>

namespace {

// Resident size in kB, after the allocator gave back what it could.
long ResidentKb()
{
    malloc_trim(0);
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return -1;
    for (const QByteArray& line : status.readAll().split('\n'))
        if (line.startsWith("VmRSS:"))
            return line.mid(6).trimmed().split(' ').front().toLong();
    return -1;
}

std::string Kinds(const std::map<std::string, EditFigures>& kinds)
{
    std::string out = "{";
    for (const auto& [kind, figures] : kinds) {
        char entry[200];
        std::snprintf(entry, sizeof entry, "%s\"%s\":{\"count\":%zu,\"ms\":%.2f,\"bytes\":%lld}",
            out.size() > 1 ? "," : "", kind.c_str(), figures.count, figures.totalMs / figures.count,
            figures.totalBytes / static_cast<long long>(figures.count));
        out += entry;
    }
    return out + "}";
}

// One project of count parts through the hand edits; false when Undo all or
// Redo all did not give back the state it should.
bool MeasureHandEdits(CKerfwellPlusApp& program, const Plywoods& plywoods, int count, std::size_t steps)
{
    const BenchProject project = OpenOptimizedProject(program, plywoods, count);
    CKWLDoc& doc = *program.GetDocument();
    const QByteArray start = ProjectSnapshot(doc);
    const long rssBefore = ResidentKb();

    HandEditWalk walk(doc, static_cast<unsigned>(count));
    walk.Run(steps);
    const QByteArray end = ProjectSnapshot(doc);
    const long rssAfter = ResidentKb();
    const std::size_t historySteps = GetCmdHistory()->GetStepCount();

    const double undoMs = walk.UndoAll();
    const bool undoOk = ProjectSnapshot(doc) == start;
    const double redoMs = walk.RedoAll();
    const bool redoOk = ProjectSnapshot(doc) == end;

    const long long heldWithHistory = HeldBytes();
    GetCmdHistory()->Clear();
    const long long historyBytes = heldWithHistory - HeldBytes();

    const auto& editMs = walk.EditMs();
    std::printf(
        "{\"parts\":%d,\"sheets\":%u,\"optimize_ms\":%.1f,\"steps\":%zu,\"edit_ms_median\":%.2f,"
        "\"edit_ms_max\":%.2f,\"rerun_ms\":%.1f,\"reruns\":%zu,\"undo_all_ms\":%.1f,\"redo_all_ms\":%.1f,"
        "\"project_bytes\":%lld,\"history_bytes\":%lld,\"bytes_per_step\":%lld,\"rss_before_kb\":%ld,"
        "\"rss_after_kb\":%ld,\"kinds\":%s,\"undo_ok\":%s,\"redo_ok\":%s}\n",
        count, project.sheets, project.optimizeMs, historySteps, Median(editMs), Max(editMs), walk.RerunMs(),
        walk.Reruns(), undoMs, redoMs, project.projectBytes, historyBytes,
        historySteps ? historyBytes / static_cast<long long>(historySteps) : 0, rssBefore, rssAfter,
        Kinds(walk.ByKind()).c_str(), undoOk ? "true" : "false", redoOk ? "true" : "false");
    std::fflush(stdout);
    return undoOk && redoOk;
}

// One project of count parts through the grid edits; false when an undo or
// a redo did not give back the state it should.
bool MeasureGridEdits(
    CKerfwellPlusApp& program, const Plywoods& plywoods, int count, std::size_t stepsPerKind)
{
    const BenchProject project = OpenOptimizedProject(program, plywoods, count);
    GridEditWalk walk(*program.GetDocument(), plywoods, static_cast<unsigned>(count));
    walk.Run(stepsPerKind);

    std::printf("{\"parts\":%d,\"sheets\":%u,\"optimize_ms\":%.1f,\"project_bytes\":%lld,%s}\n", count,
        project.sheets, project.optimizeMs, project.projectBytes, GridEditMembers(walk.ByKind()).c_str());
    std::fflush(stdout);
    return AllUndoneAndRedone(walk.ByKind());
}

} // namespace

int main(int argc, char* argv[])
{
    QTemporaryDir home;
    if (!home.isValid())
        return 2;
    UseThrowAwayHome(home);

    QApplication application(argc, argv);
    std::size_t steps = 0;
    bool grids = false;
    std::vector<int> counts;
    for (int i = 1; i < argc; ++i) {
        const QString argument = QString::fromLocal8Bit(argv[i]);
        if (argument == QLatin1String("--steps") && i + 1 < argc)
            steps = QString::fromLocal8Bit(argv[++i]).toUInt();
        else if (argument == QLatin1String("--grids"))
            grids = true;
        else
            counts.push_back(argument.toInt());
    }
    if (steps == 0)
        steps = grids ? 4 : CmdHistory::kMaxSteps;
    if (counts.empty())
        counts = { 1000, 2000, 4000 };

    CKerfwellPlusApp program(QStringLiteral("KwlHandEditBench"));
    if (!program.InitInstance({}))
        return 2;
    const Plywoods plywoods = AddBenchPlywoods();
    if (plywoods.empty())
        return 2;
    bool ok = true;
    for (const int count : counts)
        if (count > 0)
            ok = (grids ? MeasureGridEdits(program, plywoods, count, steps)
                        : MeasureHandEdits(program, plywoods, count, steps))
                && ok;
    program.GetDocument()->SetModifiedFlag(false);
    program.ExitInstance();
    return ok ? 0 : 1;
}
