// handeditbench: what the layouts window's hand edits cost on a large
// project, and what their undo history keeps.
//
//   handeditbench [--steps N] [parts ...]      (default: 200 steps; 1000 2000 4000 parts)
//
// For each count it makes a project of that many part lines (one copy each,
// mixed sizes, on four plywoods), optimizes it, then issues N hand edits as
// the layouts window does (pins, unpins, parts dragged to Unplaced Parts and
// back, sheets emptied and removed, Pin All and Unpin All; the sheet turned
// to its Manual Edit layout first where the window does that, itself a
// step), and then Undo all and Redo all. After every step the program's
// rerun of pending targets follows, untimed. One JSON line per count:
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
// Exit status 1 when either is false. The program runs in a throw-away
// home folder, its window never shown.

#include "HandEditWalk.h"
#include "ProjectSnapshot.h"

#include "document/CKWLDoc.h"
#include "foundation/CmdHistory.h"
#include "model/CMaterials.h"
#include "model/CMilledPart.h"
#include "model/CSheetGoodEx.h"
#include "model/SheetGoodSizeCost.h"
#include "optimization/BOMOptMgr.h"
#include "shell/CKerfwellPlusApp.h"

#include "ThrowAwayHome.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>

#include <malloc.h>

#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

namespace {

std::vector<std::shared_ptr<CSheetGoodEx>> AddPlywoods()
{
    std::vector<std::shared_ptr<CSheetGoodEx>> plywoods;
    auto* library = dynamic_cast<CMaterials*>(GetMaterialsLibrary());
    if (!library)
        return plywoods;
    for (const char* name : { "Bench Birch", "Bench Maple", "Bench Oak", "Bench Walnut" }) {
        auto material = std::make_shared<CSheetGoodEx>(QString::fromLatin1(name));
        auto row = std::make_shared<SheetGoodSizeCost>();
        row->SetThickness(CDimension::FromInches(0.75));
        SheetDimensions sheet = row->GetSheetDimensions();
        sheet.SetWidth(CDimension::FromInches(48));
        sheet.SetLength(CDimension::FromInches(96));
        row->SetSheetDimensions(sheet);
        row->SetUnlimited();
        material->GetSizeCosts().push_back(row);
        library->GetMaterials().push_back(material);
        plywoods.push_back(material);
    }
    return plywoods;
}

void AddParts(CKWLDoc& doc, const std::vector<std::shared_ptr<CSheetGoodEx>>& plywoods, int count)
{
    for (int i = 0; i < count; ++i) {
        auto* part = new CMilledPart();
        part->SetDescription(QStringLiteral("Part %1").arg(i + 1));
        part->SetMaterial(plywoods[static_cast<std::size_t>(i) % plywoods.size()]);
        part->SetThickness(CDimension::FromInches(0.75));
        part->SetWidth(CDimension::FromInches(4 + (i % 7) * 3.5));
        part->SetLength(CDimension::FromInches(10 + (i / 7 % 6) * 4.75));
        part->SetCopies(1);
        doc.AppendPart(part);
    }
}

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

double Median(std::vector<double> values)
{
    if (values.empty())
        return 0;
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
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

// One project of count parts through the walk; false when Undo all or Redo
// all did not give back the state it should.
bool Measure(CKerfwellPlusApp& program, const std::vector<std::shared_ptr<CSheetGoodEx>>& plywoods, int count,
    std::size_t steps)
{
    // The project before is left unsaved, unasked.
    program.GetDocument()->SetModifiedFlag(false);
    program.OnFileNew();
    CKWLDoc& doc = *program.GetDocument();
    const long long emptyBytes = HeldBytes();
    AddParts(doc, plywoods, count);
    const double optimizeMs = HandEditWalk::RunPending(doc);
    GetCmdHistory()->Clear();
    StackList sheets;
    doc.GetBOMOptMgr()->GetAllDiagrams(sheets);
    std::uint32_t sheetCount = 0;
    for (const StackPtr& stack : sheets)
        sheetCount += stack->GetCount();
    const QByteArray start = ProjectSnapshot(doc);
    const long rssBefore = ResidentKb();
    const long long projectBytes = HeldBytes() - emptyBytes;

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
        count, sheetCount, optimizeMs, historySteps, Median(editMs),
        editMs.empty() ? 0.0 : *std::max_element(editMs.begin(), editMs.end()), walk.RerunMs(), walk.Reruns(),
        undoMs, redoMs, projectBytes, historyBytes,
        historySteps ? historyBytes / static_cast<long long>(historySteps) : 0, rssBefore, rssAfter,
        Kinds(walk.ByKind()).c_str(), undoOk ? "true" : "false", redoOk ? "true" : "false");
    std::fflush(stdout);
    return undoOk && redoOk;
}

} // namespace

int main(int argc, char* argv[])
{
    QTemporaryDir home;
    if (!home.isValid())
        return 2;
    UseThrowAwayHome(home);

    QApplication application(argc, argv);
    std::size_t steps = 200;
    std::vector<int> counts;
    for (int i = 1; i < argc; ++i) {
        const QString argument = QString::fromLocal8Bit(argv[i]);
        if (argument == QLatin1String("--steps") && i + 1 < argc)
            steps = QString::fromLocal8Bit(argv[++i]).toUInt();
        else
            counts.push_back(argument.toInt());
    }
    if (counts.empty())
        counts = { 1000, 2000, 4000 };

    CKerfwellPlusApp program(QStringLiteral("KwlHandEditBench"));
    if (!program.InitInstance({}))
        return 2;
    const auto plywoods = AddPlywoods();
    if (plywoods.empty())
        return 2;
    bool ok = true;
    for (const int count : counts)
        if (count > 0)
            ok = Measure(program, plywoods, count, steps) && ok;
    program.GetDocument()->SetModifiedFlag(false);
    program.ExitInstance();
    return ok ? 0 : 1;
}
