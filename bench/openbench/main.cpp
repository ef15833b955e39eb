// openbench: times how long opening a large project keeps the user from
// working, in the real program window (offscreen), and how long the first
// visit of the Layouts page then takes to compute the layouts, and how long
// saving it then takes.
//
//   openbench [parts ...]      (default: 500 2000 5000)
//
// For each count it saves an unlocked project of that many part lines (25
// mixed sizes, one copy each, on one 48 x 96 plywood), opens it through the
// program's own open path and prints one JSON line:
//   open_ms        from the open until the window is idle again (the Parts
//                  page filled);
//   layouts_ms     the first visit of the Layouts page afterwards;
//   save_ms        File > Save of the project after that visit (over the
//                  opened file);
//   locked_save_ms saving the same project locked (its layouts stored) to a
//                  file of its own;
//   locked_open_ms that locked project opened;
//   labels_ms      the Parts list's diagram numbers of every part, after the
//                  Layouts visit (the numbering checks, once per part, that
//                  nothing it was worked out from has changed);
//   relabel_ms     the first part's numbers after a stack gained a sheet
//                  (the check finds the change and works the numbering out
//                  again).
// The program runs in a throw-away home folder.

#include "shell/CKWLView.h"
#include "shell/CKerfwellPlusApp.h"
#include "shell/CMainFrame.h"
#include "shell/CMainTab.h"

#include "document/CKWLDoc.h"
#include "foundation/UpdateHint.h"
#include "model/CMilledPart.h"
#include "model/CSheetGoodEx.h"
#include "optimization/BOMOptMgr.h"
#include "optimization/DiagramIndex.h"

#include "BenchPlywood.h"
#include "ThrowAwayHome.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QTemporaryDir>
#include <QTest>

#include <cstdio>
#include <cstdlib>
#include <functional>

namespace {

void Settle()
{
    for (int i = 0; i < 5; ++i)
        QApplication::processEvents();
}

void AddParts(CKWLDoc& doc, const std::shared_ptr<CSheetGoodEx>& material, int count)
{
    for (int i = 0; i < count; ++i) {
        auto* part = new CMilledPart();
        part->SetDescription(QStringLiteral("Part %1").arg(i + 1));
        part->SetMaterial(material);
        part->SetThickness(CDimension::FromInches(0.75));
        part->SetWidth(CDimension::FromInches(4 + (i % 5) * 3.5));
        part->SetLength(CDimension::FromInches(10 + (i / 5 % 5) * 4.75));
        part->SetCopies(1);
        doc.AppendPart(part);
    }
}

void ShowPage(CKWLView& view, int page)
{
    CMainTab& tab = view.GetTab();
    QTest::mouseClick(&tab, Qt::LeftButton, {}, tab.tabRect(page).center());
    Settle();
}

qint64 TimedSave(const std::function<bool()>& save)
{
    QElapsedTimer timer;
    timer.start();
    if (!save())
        return -1;
    Settle();
    return timer.elapsed();
}

qint64 TimedOpen(CKerfwellPlusApp& program, const QString& path)
{
    program.OnFileNew();
    Settle();
    QElapsedTimer timer;
    timer.start();
    if (!program.OpenDocumentFile(path))
        return -1;
    Settle();
    return timer.elapsed();
}

double Milliseconds(const QElapsedTimer& timer)
{
    return static_cast<double>(timer.nsecsElapsed()) / 1e6;
}

// The Parts list's diagram-number column, every part once.
double TimedLabels(const CKWLDoc& doc)
{
    QElapsedTimer timer;
    timer.start();
    qsizetype length = 0;
    for (const CMilledPart* part : doc.GetPartList())
        length += FormatPartDiagramList(*part).size();
    const double ms = Milliseconds(timer);
    return length > 0 ? ms : -1;
}

// A sheet more in the first stack, changed in place as no edit reports it:
// the first part's numbers then take the check that finds the change and
// the numbering worked out again. The sheet is taken away afterwards.
double TimedRelabel(const CKWLDoc& doc)
{
    StackList stacks;
    doc.GetBOMOptMgr()->GetAllDiagrams(stacks);
    if (stacks.empty() || doc.GetPartList().empty())
        return -1;
    stacks.front()->AddCopy();
    QElapsedTimer timer;
    timer.start();
    const QString labels = FormatPartDiagramList(*doc.GetPartList().front());
    const double ms = Milliseconds(timer);
    stacks.front()->RemoveCopy();
    FormatPartDiagramList(*doc.GetPartList().front());
    return labels.isEmpty() ? -1 : ms;
}

} // namespace

int main(int argc, char* argv[])
{
    QTemporaryDir home;
    if (!home.isValid())
        return 2;
    UseThrowAwayHome(home);

    QApplication application(argc, argv);
    QList<int> counts;
    for (int i = 1; i < argc; ++i)
        counts << QString::fromLocal8Bit(argv[i]).toInt();
    if (counts.isEmpty())
        counts = { 500, 2000, 5000 };

    CKerfwellPlusApp program(QStringLiteral("KwlOpenBench"));
    if (!program.InitInstance({}))
        return 1;
    CMainFrame& frame = *program.GetMainFrame();
    CKWLView& view = *program.GetView();
    frame.showNormal();
    frame.setGeometry(0, 0, 1600, 1000);
    Settle();
    const auto plywood = AddBenchPlywood(QStringLiteral("Bench Plywood"));
    if (!plywood)
        return 1;

    for (const int count : counts) {
        if (count <= 0)
            continue;
        program.OnFileNew();
        AddParts(*program.GetDocument(), plywood, count);
        const QString unlocked = home.filePath(QStringLiteral("Unlocked%1.kwxe").arg(count));
        const QString locked = home.filePath(QStringLiteral("Locked%1.kwxe").arg(count));
        if (!program.GetDocument()->DoSave(unlocked, true))
            return 1;

        ShowPage(view, CKWLView::PartsPage);
        const qint64 openMs = TimedOpen(program, unlocked);
        QElapsedTimer timer;
        timer.start();
        ShowPage(view, CKWLView::LayoutsPage);
        const qint64 layoutsMs = timer.elapsed();
        const qint64 saveMs = TimedSave([&program] { return program.OnFileSave(); });
        const double labelsMs = TimedLabels(*program.GetDocument());
        const double relabelMs = TimedRelabel(*program.GetDocument());

        if (!program.GetDocument()->LockProject())
            return 1;
        const qint64 lockedSaveMs
            = TimedSave([&program, &locked] { return program.GetDocument()->DoSave(locked, true); });
        if (saveMs < 0 || lockedSaveMs < 0)
            return 1;
        ShowPage(view, CKWLView::PartsPage);
        const qint64 lockedOpenMs = TimedOpen(program, locked);
        std::printf(
            "{\"parts\":%d,\"open_ms\":%lld,\"layouts_ms\":%lld,\"save_ms\":%lld,\"locked_save_ms\":%lld,"
            "\"locked_open_ms\":%lld,\"labels_ms\":%.2f,\"relabel_ms\":%.2f}\n",
            count, static_cast<long long>(openMs), static_cast<long long>(layoutsMs),
            static_cast<long long>(saveMs), static_cast<long long>(lockedSaveMs),
            static_cast<long long>(lockedOpenMs), labelsMs, relabelMs);
        std::fflush(stdout);
    }
    program.GetDocument()->SetModifiedFlag(false);
    program.ExitInstance();
    return 0;
}
