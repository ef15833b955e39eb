/*
 * Checks how a project document's optimization runs meet the run-progress dialog: a run opens one
 * dialog only when targets are pending, a cancelled run or lock leaves the project and its history
 * as they were, lock and unlock steps undo and redo, and saved projects reopen with or without
 * results according to their lock. The fixture replaces the dialog maker with lambdas that count
 * each dialog in m_dialogs before returning either the real dialog or a CancellingDialog. Tests
 * read m_dialogs before and after a call to learn whether that call ran the optimization.
 */
#include "document/LockProjectCmd.h"

#include "CancellingRunDialog.h"
#include "ProjectDocumentFixture.h"

#include "foundation/CmdHistory.h"
#include "foundation/ThreadAffinity.h"
#include "model/MaterialsBase.h"
#include "optimization/RunProgressDialog.h"
#include "optimization/RunStartLatch.h"
#include "optimization/ui/CTaskProgressDialog.h"

#include <condition_variable>
#include <mutex>
#include <thread>

#include <gtest/gtest.h>

namespace {

// Turned on in the reopen test, whose run skips an oversized part and is then expected to raise
// the "skipped" shell event.
constexpr int kPrefSkippedPartsAlert = 2047;

class ProjectRunTest : public ProjectDocumentTest
{
protected:
    // Two materials with parts on each, so a run yields at least two diagrams; the history is
    // cleared and the modified flag reset so that later checks of undo text, step counts and
    // IsModified see only the test's own actions.
    void SetUp() override
    {
        ProjectDocumentTest::SetUp();
        InstallTaskProgressDialog();
        // Clearing the maker hands back the one in place, kept as m_realMaker; it must be captured
        // here, before UseRealDialog installs a lambda that forwards to it.
        m_realMaker = SetRunProgressDialogMaker(nullptr);
        UseRealDialog();
        Append(m_oak, 24, 48, 3, QStringLiteral("Door"));
        Append(m_ash, 10, 20, 2, QStringLiteral("Shelf"));
        GetCmdHistory()->Clear();
        m_doc->SetModifiedFlag(false);
    }

    void TearDown() override
    {
        // The installed lambdas capture this, so the maker is cleared before the fixture goes
        // away.
        SetRunProgressDialogMaker(nullptr);
        ProjectDocumentTest::TearDown();
    }

    // The real dialog, counting how many runs opened one.
    void UseRealDialog()
    {
        // Counts first, then forwards the latch and rows unchanged to the real maker.
        SetRunProgressDialogMaker([this](RunStartLatch& start, TaskProgressRows rows) {
            ++m_dialogs;
            return m_realMaker(start, std::move(rows));
        });
    }

    void UseCancellingDialog()
    {
        // The rows are dropped; the cancelling dialog only needs the start latch.
        SetRunProgressDialogMaker([this](RunStartLatch& start, TaskProgressRows) {
            ++m_dialogs;
            return std::make_unique<CancellingDialog>(start);
        });
    }

    // The maker found at SetUp, called for every real dialog.
    RunProgressDialogMaker m_realMaker;
    // Number of dialogs opened since SetUp; a run without a dialog would not be counted.
    int m_dialogs = 0;
};

TEST_F(ProjectRunTest, OptimizeRunsThePendingTargetsOnce)
{
    // With 0 the call answers true yet opens no dialog and leaves the targets pending; with -1 one
    // dialog runs them all.
    EXPECT_TRUE(m_doc->Optimize(0));
    EXPECT_EQ(m_dialogs, 0);
    EXPECT_FALSE(m_doc->IsFullyOptimized());

    EXPECT_TRUE(m_doc->Optimize(-1));
    EXPECT_EQ(m_dialogs, 1);
    EXPECT_TRUE(m_doc->IsFullyOptimized());
    // The document drops its dialog once the run ends.
    EXPECT_EQ(m_doc->GetProgressDialog(), nullptr);
    for (const CMilledPart* part : m_doc->GetPartList())
        EXPECT_EQ(part->GetOptimizerPlacedCopies(), part->GetCopies());
    StackList stacks;
    m_doc->GetBOMOptMgr()->GetAllDiagrams(stacks);
    for (const StackPtr& stack : stacks)
        EXPECT_FALSE(GetDiagramIndex().FindDiagramLabel(stack).isEmpty());

    // Nothing pending: no second dialog.
    EXPECT_TRUE(m_doc->Optimize(-1));
    EXPECT_EQ(m_dialogs, 1);
}

// Cancelled, Optimize answers false and raises no "skipped" event; a later real run still finishes
// the pending targets.
TEST_F(ProjectRunTest, ACancelledRunAnswersFalseAndLeavesTheTargetsPending)
{
    UseCancellingDialog();
    EXPECT_FALSE(m_doc->Optimize(-1));
    EXPECT_FALSE(m_doc->IsFullyOptimized());
    EXPECT_FALSE(m_shell.events.contains(QStringLiteral("skipped")));
    UseRealDialog();
    EXPECT_TRUE(m_doc->Optimize(-1));
    EXPECT_TRUE(m_doc->IsFullyOptimized());
}

// The jobs run on workers while this thread sits in the progress dialog;
// they took what they need of the library and the history before, here.
TEST_F(ProjectRunTest, JobsOnWorkersNeverReachTheLibraryNorTheHistory)
{
    // A call from another thread is noted.
    const std::uint64_t start = GetForeignThreadCallCount();
    // Each of the two accessors called off this thread adds one to the counter, proving such calls
    // are counted; an unchanged count across Optimize then shows the worker jobs called neither.
    std::thread([] {
        GetMaterialsLibrary();
        GetCmdHistory();
    }).join();
    ASSERT_EQ(GetForeignThreadCallCount(), start + 2);

    const std::uint64_t before = GetForeignThreadCallCount();
    EXPECT_TRUE(m_doc->Optimize(-1));
    EXPECT_EQ(m_dialogs, 1);
    EXPECT_TRUE(m_doc->IsFullyOptimized());
    for (const CMilledPart* part : m_doc->GetPartList())
        EXPECT_EQ(part->GetOptimizerPlacedCopies(), part->GetCopies());
    EXPECT_EQ(GetForeignThreadCallCount(), before);
}

TEST_F(ProjectRunTest, LockOptimizesAndLocksUndoUnlocksRedoLocksAgain)
{
    // Adding the lock command runs the pending targets through a real dialog, locks, and marks the
    // document modified.
    GetCmdHistory()->Add(std::make_shared<LockProjectCmd>(LockProjectCmd::Lock));
    EXPECT_TRUE(m_doc->IsProjectLocked());
    EXPECT_TRUE(m_doc->IsFullyOptimized());
    EXPECT_TRUE(m_doc->IsModified());
    EXPECT_EQ(GetUndoMenuText(), QStringLiteral("&Undo Lock Project\tCtrl+Z"));
    // Locked: no run.
    const int dialogs = m_dialogs;
    // A locked project answers true with no dialog.
    EXPECT_TRUE(m_doc->Optimize(-1));
    EXPECT_EQ(m_dialogs, dialogs);

    // Undo unlocks and leaves the targets pending again; redo locks and is fully optimized at
    // once.
    HistoryUndo();
    EXPECT_FALSE(m_doc->IsProjectLocked());
    EXPECT_FALSE(m_doc->IsFullyOptimized());
    HistoryRedo();
    EXPECT_TRUE(m_doc->IsProjectLocked());
    EXPECT_TRUE(m_doc->IsFullyOptimized());
}

// Cancelled, the lock command leaves the project unlocked, unmodified, and adds no step to the
// history.
TEST_F(ProjectRunTest, ACancelledLockLeavesNoTrace)
{
    UseCancellingDialog();
    GetCmdHistory()->Add(std::make_shared<LockProjectCmd>(LockProjectCmd::Lock));
    EXPECT_FALSE(m_doc->IsProjectLocked());
    EXPECT_FALSE(m_doc->IsModified());
    EXPECT_EQ(GetCmdHistory()->GetStepCount(), 0U);
    EXPECT_FALSE(GetCmdHistory()->CanUndo());
}

// Lock and unlock steps done, undone and redone. Only a first lock runs
// the optimization: cancelled, it did not happen. Going back to locked
// (a lock redone, an unlock undone) puts back the layouts the lock froze,
// with no run to wait for or cancel. The Edit menu offers what the
// project's lock state allows.
TEST_F(ProjectRunTest, ALockCancelledInAnUndoOrRedoLeavesTheHistoryAsItWas)
{
    enum Step { Lock, Unlock, Undo, Redo };
    struct Case
    {
        const char* name;
        bool lockedFirst;
        // Every step but the last runs with the real dialog.
        std::vector<Step> steps; // the last one runs with a cancelling dialog
        bool runs; // whether the last one runs the optimization
        QString undo;
        QString redo;
    };
    const QString cantUndo = QStringLiteral("Can't Undo");
    const QString cantRedo = QStringLiteral("Can't Redo");
    const QString undoLock = QStringLiteral("&Undo Lock Project\tCtrl+Z");
    const QString undoUnlock = QStringLiteral("&Undo Unlock Project\tCtrl+Z");
    const QString redoLock = QStringLiteral("&Redo Lock Project\tCtrl+Y");
    const QString redoUnlock = QStringLiteral("&Redo Unlock Project\tCtrl+Y");
    // For example, "undo of an unlock" starts locked, unlocks with the real dialog, then undoes
    // with the cancelling one: runs is false, so the project ends locked, the step count is
    // unchanged, and the menus read Can't Undo and Redo Unlock.
    const Case cases[] = {
        { "lock", false, { Lock }, true, cantUndo, cantRedo },
        { "redo of a lock", false, { Lock, Undo, Redo }, false, undoLock, cantRedo },
        { "undo of an unlock", true, { Unlock, Undo }, false, cantUndo, redoUnlock },
        { "undo of an unlock after a lock", false, { Lock, Unlock, Undo }, false, undoLock, redoUnlock },
        { "redo of a lock after an unlock", true, { Unlock, Lock, Undo, Undo, Redo, Redo }, false, undoLock,
            cantRedo },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        UseRealDialog();
        // The real dialog is installed first because LockProject may need a run.
        if (c.lockedFirst) {
            ASSERT_TRUE(m_doc->LockProject());
        } else {
            m_doc->UnlockProject();
        }
        // Cleared after the lock state is set, so only the case's steps are in the history.
        GetCmdHistory()->Clear();
        auto run = [](Step step) {
            if (step == Lock)
                GetCmdHistory()->Add(std::make_shared<LockProjectCmd>(LockProjectCmd::Lock));
            else if (step == Unlock)
                GetCmdHistory()->Add(std::make_shared<LockProjectCmd>(LockProjectCmd::Unlock));
            else if (step == Undo)
                HistoryUndo();
            else
                HistoryRedo();
        };
        for (std::size_t i = 0; i + 1 < c.steps.size(); ++i)
            run(c.steps[i]);
        // Taken just before the cancelled step to compare with the state after it.
        const bool modified = m_doc->IsModified();
        const std::size_t steps = GetCmdHistory()->GetStepCount();
        UseCancellingDialog();
        run(c.steps.back());
        // A step that would run is cancelled and leaves the project unlocked; one that does not
        // run relocks without any dialog.
        EXPECT_EQ(m_doc->IsProjectLocked(), !c.runs);
        EXPECT_EQ(GetCmdHistory()->GetStepCount(), steps);
        EXPECT_EQ(GetUndoMenuText(), c.undo);
        EXPECT_EQ(GetRedoMenuText(), c.redo);
        // Only the first lock runs; it is then repeated with the real dialog and must lock.
        if (!c.runs)
            continue;
        EXPECT_EQ(m_doc->IsModified(), modified);

        UseRealDialog();
        run(c.steps.back());
        EXPECT_TRUE(m_doc->IsProjectLocked());
        EXPECT_TRUE(m_doc->IsFullyOptimized());
        EXPECT_EQ(GetUndoMenuText(), undoLock);
    }
}

// An unlocked project's file holds no results, and the open computes none:
// a large project would keep the user waiting behind the progress dialog.
// Its parts show the placeholder until the first request for results runs
// the optimization, which announces the skipped part as any run does.
TEST_F(ProjectRunTest, AnUnlockedProjectOpensWithoutARunAndIsOptimizedOnRequest)
{
    m_prefs.prefs->SetFlag(kPrefSkippedPartsAlert, true);
    // At 60 x 120 this third part is expected to be skipped by the run.
    Append(m_oak, 60, 120, 1, QStringLiteral("Too large"));
    ASSERT_TRUE(m_doc->Optimize(-1));
    const QString path = PathOf(QStringLiteral("Unlocked.kwxe"));
    ASSERT_TRUE(m_doc->DoSave(path, true));
    const int dialogs = m_dialogs;
    m_shell.events.clear();

    CKWLDoc reopened;
    reopened.SetShell(&m_shell);
    ASSERT_TRUE(reopened.OnOpenDocument(path));
    EXPECT_EQ(m_dialogs, dialogs) << "a run as the project opened";
    EXPECT_FALSE(reopened.IsFullyOptimized());
    EXPECT_FALSE(reopened.IsModified());
    EXPECT_EQ(reopened.PathName(), path);
    ASSERT_EQ(reopened.GetPartList().size(), 3U);
    for (const CMilledPart* part : reopened.GetPartList()) {
        SCOPED_TRACE(part->GetDescription().toStdString());
        // Before any run each part shows the placeholder and none is marked skipped.
        EXPECT_EQ(FormatPartDiagramList(*part).toStdString(), "TBD");
        EXPECT_FALSE(part->GetSkipInfo().IsSkipped());
    }

    EXPECT_TRUE(reopened.Optimize(-1));
    EXPECT_EQ(m_dialogs, dialogs + 1);
    EXPECT_TRUE(reopened.IsFullyOptimized());
    // Results computed after the open do not mark the reopened document modified.
    EXPECT_FALSE(reopened.IsModified());
    EXPECT_TRUE(m_shell.events.contains(QStringLiteral("skipped")));
    // The three doors lie on B1 to B3; the oversized part, index 2, is listed as Skipped.
    EXPECT_EQ(FormatPartDiagramList(*reopened.GetPartList()[0]).toStdString(), "B1, B2, B3");
    EXPECT_EQ(FormatPartDiagramList(*reopened.GetPartList()[2]).toStdString(), "Skipped");
    EXPECT_TRUE(reopened.GetPartList()[2]->GetSkipInfo().IsSkipped());
}

TEST_F(ProjectRunTest, ALockedProjectReopensLockedWithItsLayouts)
{
    ASSERT_TRUE(m_doc->LockProject());
    StackList stacks;
    m_doc->GetBOMOptMgr()->GetAllDiagrams(stacks);
    ASSERT_GE(stacks.size(), 2U);
    m_doc->GetBOMOptMgr()->PinDiagram(stacks[0]);
    // Manual geometry is prepared from the stack's current style before that style is switched to
    // ManualEdit.
    stacks[1]->GetDiagram()->PrepareManualGeometry(stacks[1]->GetCurrentGeoStyle());
    stacks[1]->SetCurrentGeoStyle(GeometryStyles::ManualEdit);
    // One line per diagram: material, size, count, style, pinned flag and part count, compared in
    // order after the reopen.
    auto describe = [](const StackList& list) {
        std::vector<std::string> rows;
        for (const StackPtr& stack : list)
            rows.push_back(QStringLiteral("%1 %2 x%3 style %4 pinned %5 parts %6")
                               .arg(stack->GetStockSpec().GetMaterialName())
                               .arg(stack->GetStockSpec().size ? stack->GetStockSpec().size->GetDescription() : QString())
                               .arg(stack->GetCount())
                               .arg(stack->GetCurrentGeoStyle())
                               .arg(stack->IsPinned())
                               .arg(stack->GetCurrentParts().size())
                               .toStdString());
        return rows;
    };
    const auto before = describe(stacks);
    const QString path = PathOf(QStringLiteral("Locked.kwxe"));
    ASSERT_TRUE(m_doc->DoSave(path, true));

    CKWLDoc reopened;
    reopened.SetShell(&m_shell);
    ASSERT_TRUE(reopened.OnOpenDocument(path));
    EXPECT_TRUE(reopened.IsProjectLocked());
    EXPECT_TRUE(reopened.IsFullyOptimized());
    StackList loaded;
    reopened.GetBOMOptMgr()->GetAllDiagrams(loaded);
    EXPECT_EQ(describe(loaded), before);
    const int dialogs = m_dialogs;
    // The reopened locked project needs no run, so no dialog opens.
    EXPECT_TRUE(reopened.Optimize(-1));
    EXPECT_EQ(m_dialogs, dialogs);
}

} // namespace
