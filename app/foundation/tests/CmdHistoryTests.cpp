/*
 * Drives the command history against a fake document. The fixture installs a global CmdHistory on
 * a FakeDoc, and tests add AppendCmd instances that push ints onto the document's list while
 * HistoryUndo and HistoryRedo walk the steps back and forth. FakeDoc counts flushes and records
 * each flushed change mask, the update calls a command's payload triggers and how many state
 * records the history takes. Tests use these records to see when views would update and what
 * derived state a step puts back. AppendCmd can be set to throw, cancel its undo, refuse to undo
 * or add further commands while it runs, which covers nesting, failures and scopes.
 */
#include "foundation/CmdHistory.h"
#include "foundation/IDoc.h"
#include "foundation/TCPResource.h"

#include <gtest/gtest.h>

#include <algorithm>

#include <stdexcept>
#include <string>
#include <vector>

namespace {

// A document that keeps one value list and records what the history asked of it.
class FakeDoc : public IDoc
{
public:
    // The state the commands act on; tests compare it after each step.
    std::vector<int> values;
    bool locked = false;
    int flushes = 0;
    // One entry per flush holding the change flags merged since the previous flush, so a scope
    // with children masked 0x8 and 0x40 shows up as a single 0x48.
    std::vector<uint64_t> flushedChangeMasks;
    std::vector<std::string> calls;
    // Collects hints between flushes; each flush clears it.
    UpdateHint pending { 0, 0 };

    bool IsProjectLocked() const override { return locked; }
    // Records the merged flags before clearing them, so each flush keeps what it carried.
    void FlushPendingUpdate() override
    {
        ++flushes;
        flushedChangeMasks.push_back(pending.GetChangeFlags());
        pending.Clear();
    }
    void AddPendingUpdate(const UpdateHint& hint) override { pending.Merge(hint); }
    // freeze, material and refresh record, in order, what the history asked the document to do
    // with a payload.
    void FreezeOrUnlock(std::shared_ptr<DomainUpdateInfo>) override { calls.push_back("freeze"); }
    void UpdateMaterialInBOM(std::shared_ptr<DomainUpdateInfo>) override { calls.push_back("material"); }
    void RefreshBOM() override { calls.push_back("refresh"); }
    bool SyncMaterialsLibrary() override { return true; }

    // What the document derives from its values (as the layouts from the
    // parts): a run may derive it otherwise from the same values.
    int derived = 0;
    int records = 0;
    struct DerivedRecord : DocumentStateRecord
    {
        explicit DerivedRecord(int value)
            : value(value)
        { }
        int value;
    };
    // Counts each snapshot the history takes and hands back the current derived value. The
    // const_cast is needed because the override is const.
    std::shared_ptr<const DocumentStateRecord> TakeStateRecord(const DocumentStateRecord*) const override
    {
        ++const_cast<FakeDoc*>(this)->records;
        return std::make_shared<DerivedRecord>(derived);
    }
    // Putting a record back sets derived to the record's value, which tests check after undo and
    // redo.
    void PutBackStateRecord(const DocumentStateRecord& record, const DocumentStateRecord*) override
    {
        derived = static_cast<const DerivedRecord&>(record).value;
    }
};

// Appends a value; undo takes it off again.
class AppendCmd : public CommandBase
{
public:
    // changeMask defaults to 0x1 and is merged into the flush of the run the command belongs to.
    AppendCmd(int value, QString name = QStringLiteral("Append"), uint64_t changeMask = 0x1)
        : CommandBase(changeMask, 0)
        , m_value(value)
        , m_name(std::move(name))
    { }

    QString GetName() const override { return m_name; }
    // With failExecute set it throws before touching values, so a failed command changes nothing.
    // Otherwise it appends, then adds nested from inside Execute, and the history treats nested as
    // part of the step already running.
    void Execute() override
    {
        if (failExecute)
            throw std::runtime_error("refused");
        Doc().values.push_back(m_value);
        if (nested) {
            try {
                GetCmdHistory()->Add(nested);
            } catch (const std::runtime_error&) {
                if (!swallowNestedFailure)
                    throw;
            }
        }
    }
    void Undo() override
    {
        // A cancelled undo leaves values as they are and reports the cancel through MarkCancelled.
        if (cancelUndo) {
            MarkCancelled();
            return;
        }
        auto& values = Doc().values;
        // Removes the last occurrence of m_value. base() of a reverse iterator points one past the
        // element found, hence the -1. The value must be present.
        values.erase(std::find(values.rbegin(), values.rend(), m_value).base() - 1);
        // A command added during undo joins the step being undone, as the walk test below checks.
        if (addedOnUndo)
            GetCmdHistory()->Add(addedOnUndo);
    }
    void Redo() override
    {
        Doc().values.push_back(m_value);
        if (addedOnRedo)
            GetCmdHistory()->Add(addedOnRedo);
    }
    bool CanUndo() const override { return undoable; }

    bool failExecute = false;
    bool cancelUndo = false;
    bool undoable = true;
    bool swallowNestedFailure = false;
    std::shared_ptr<CommandBase> nested;
    std::shared_ptr<CommandBase> addedOnUndo;
    std::shared_ptr<CommandBase> addedOnRedo;

private:
    // GetTarget is the document the history attached to the command when it was added.
    FakeDoc& Doc() { return *static_cast<FakeDoc*>(GetTarget()); }
    int m_value;
    QString m_name;
};

std::shared_ptr<AppendCmd> Append(int value, QString name = QStringLiteral("Append"))
{
    return std::make_shared<AppendCmd>(value, std::move(name));
}

class CmdHistoryTest : public ::testing::Test
{
protected:
    // CreateCmdHistory installs the global history on this fixture's doc; TearDown passes nullptr
    // so the global is not left on it.
    void SetUp() override { CreateCmdHistory(&doc); }
    void TearDown() override { CreateCmdHistory(nullptr); }
    CmdHistory& history() { return *GetCmdHistory(); }

    FakeDoc doc;
};

} // namespace

TEST_F(CmdHistoryTest, DoUndoRedoOneCommand)
{
    auto cmd = Append(7);
    history().Add(cmd);
    EXPECT_EQ(doc.values, std::vector<int> { 7 });
    EXPECT_EQ(cmd->GetState(), CommandBase::Executed);
    EXPECT_EQ(cmd->GetTarget(), &doc);
    EXPECT_TRUE(history().CanUndo());
    EXPECT_FALSE(history().CanRedo());

    HistoryUndo();
    EXPECT_TRUE(doc.values.empty());
    EXPECT_EQ(cmd->GetState(), CommandBase::Undone);
    EXPECT_FALSE(history().CanUndo());
    EXPECT_TRUE(history().CanRedo());

    HistoryRedo();
    EXPECT_EQ(doc.values, std::vector<int> { 7 });
    EXPECT_EQ(cmd->GetState(), CommandBase::Redone);
    // One flush per run: the add, the undo and the redo each update views once.
    EXPECT_EQ(doc.flushes, 3);
}

TEST_F(CmdHistoryTest, AddAfterUndoDropsRedoTail)
{
    history().Add(Append(1));
    history().Add(Append(2));
    HistoryUndo();
    HistoryUndo();
    // Adding after undoing both steps discards them, so only the step for 3 remains.
    history().Add(Append(3));
    EXPECT_EQ(doc.values, std::vector<int> { 3 });
    EXPECT_EQ(history().GetStepCount(), 1u);
    EXPECT_FALSE(history().CanRedo());
    HistoryRedo(); // nothing left to redo
    EXPECT_EQ(doc.values, std::vector<int> { 3 });
}

TEST_F(CmdHistoryTest, NamedScopeIsOneStepAndOneUpdate)
{
    history().Add(Append(1));
    const int flushesBefore = doc.flushes;
    {
        auto scope = history().OpenNamedScope(QStringLiteral("Paste Rows"));
        // Two children with masks 0x8 and 0x40 run inside one named scope.
        history().Add(std::make_shared<AppendCmd>(2, QStringLiteral("a"), 0x8));
        history().Add(std::make_shared<AppendCmd>(3, QStringLiteral("b"), 0x40));
        EXPECT_TRUE(history().IsExecuting());
        // Nothing flushes until the scope closes.
        EXPECT_EQ(doc.flushes, flushesBefore);
    }
    EXPECT_FALSE(history().IsExecuting());
    ASSERT_EQ(doc.flushes, flushesBefore + 1);
    EXPECT_EQ(doc.flushedChangeMasks.back(), 0x48u);
    EXPECT_EQ(history().GetStepCount(), 2u);
    // The step undo would act on carries the scope's name, not a child's.
    EXPECT_EQ(history().GetOpenCompound()->GetName(), QStringLiteral("Paste Rows"));

    HistoryUndo();
    EXPECT_EQ(doc.values, std::vector<int> { 1 });
    EXPECT_EQ(doc.flushes, flushesBefore + 2); // children each dispatch, views updated once
    HistoryRedo();
    EXPECT_EQ(doc.values, (std::vector<int> { 1, 2, 3 }));
}

TEST_F(CmdHistoryTest, CommandAddedDuringExecuteJoinsOpenStep)
{
    auto outer = Append(1, QStringLiteral("Outer"));
    outer->nested = Append(2, QStringLiteral("Inner"));
    // The inner command, added during the outer Execute, becomes the second child of the same
    // step, and the step flushes once.
    history().Add(outer);
    EXPECT_EQ(doc.values, (std::vector<int> { 1, 2 }));
    EXPECT_EQ(history().GetStepCount(), 1u);
    EXPECT_EQ(history().GetOpenCompound()->GetChildren().size(), 2u);
    EXPECT_EQ(doc.flushes, 1);
    HistoryUndo();
    EXPECT_TRUE(doc.values.empty());
}

// The step being undone or redone is the open compound, so a command added by
// a child joins it while the step walks its children.
TEST_F(CmdHistoryTest, CommandAddedDuringUndoOrRedoDoesNotBreakTheWalk)
{
    auto first = Append(1);
    auto second = Append(2);
    {
        auto scope = history().OpenNamedScope(QStringLiteral("Group"));
        history().Add(first);
        history().Add(second);
    }
    // This is set after recording, so only the undo triggers it. Undoing second removes 2 and adds
    // Side, which pushes 8 and joins the group; undoing first then removes 1, which leaves just 8.
    second->addedOnUndo = Append(8, QStringLiteral("Side"));
    HistoryUndo();
    EXPECT_EQ(doc.values, std::vector<int> { 8 });
    EXPECT_EQ(history().GetOpenCompound()->GetChildren().size(), 3u);
    EXPECT_FALSE(history().IsExecuting());

    first->addedOnRedo = Append(9, QStringLiteral("Side"));
    HistoryRedo();
    // Redo walks the three children in order. first pushes 1 and adds the command for 9, second
    // pushes 2, and Side pushes 8 again. Behind the 8 left from the undo this gives 8,1,9,2,8, and
    // the step now has a fourth child.
    EXPECT_EQ(doc.values, (std::vector<int> { 8, 1, 9, 2, 8 }));
    EXPECT_EQ(history().GetOpenCompound()->GetChildren().size(), 4u);
}

TEST_F(CmdHistoryTest, NotRecordedCommandLeavesHistoryAlone)
{
    history().Add(Append(1, QStringLiteral("First")));
    auto quiet = Append(2);
    // SetNotRecorded runs the command without adding it to any step, so the menu text, the step
    // count and the open compound's children stay as they were.
    quiet->SetNotRecorded();
    const QString undoText = GetUndoMenuText();
    history().Add(quiet);
    EXPECT_EQ(doc.values, (std::vector<int> { 1, 2 }));
    EXPECT_EQ(history().GetStepCount(), 1u);
    EXPECT_FALSE(history().CanRedo());
    EXPECT_EQ(GetUndoMenuText(), undoText);
    EXPECT_EQ(history().GetOpenCompound()->GetChildren().size(), 1u);
}

TEST_F(CmdHistoryTest, StepThatCannotUndoStaysPut)
{
    auto stubborn = Append(1);
    // With CanUndo false, undo does nothing: the step stays the one to undo and nothing moves to
    // redo.
    stubborn->undoable = false;
    history().Add(stubborn);
    HistoryUndo();
    EXPECT_EQ(doc.values, std::vector<int> { 1 });
    EXPECT_TRUE(history().CanUndo());
    EXPECT_FALSE(history().CanRedo());
}

TEST_F(CmdHistoryTest, FailingCommandLeavesNoStepOfItsOwn)
{
    history().Add(Append(1));
    auto bad = Append(2);
    bad->failExecute = true;
    const int flushesBefore = doc.flushes;
    // The throw passes out of Add; the history still closes its run and leaves the command in its
    // New state.
    EXPECT_THROW(history().Add(bad), std::runtime_error);
    EXPECT_FALSE(history().IsExecuting());
    EXPECT_EQ(doc.flushes, flushesBefore + 1); // the outermost run still flushed
    EXPECT_EQ(bad->GetState(), CommandBase::New);
    EXPECT_EQ(history().GetStepCount(), 1u);

    HistoryUndo(); // undoes the edit before, not the failed one
    EXPECT_TRUE(doc.values.empty());
    EXPECT_FALSE(history().CanUndo());
}

TEST_F(CmdHistoryTest, FailureInsideNamedScopeKeepsEarlierEditsUndoable)
{
    {
        auto scope = history().OpenNamedScope(QStringLiteral("Group"));
        history().Add(Append(1));
        auto bad = Append(2);
        bad->failExecute = true;
        EXPECT_THROW(history().Add(bad), std::runtime_error);
        // Depth 1 is the scope itself, so the failure left no extra level open.
        EXPECT_EQ(history().GetDepth(), 1);
        history().Add(Append(3));
    }
    ASSERT_EQ(history().GetStepCount(), 1u);
    // Only the two commands that ran are children of the step.
    EXPECT_EQ(history().GetOpenCompound()->GetChildren().size(), 2u);
    HistoryUndo();
    EXPECT_TRUE(doc.values.empty());
    HistoryRedo();
    EXPECT_EQ(doc.values, (std::vector<int> { 1, 3 }));
}

TEST_F(CmdHistoryTest, NamedScopeWhoseOnlyCommandFailedLeavesNoStep)
{
    history().Add(Append(1, QStringLiteral("Before")));
    {
        auto scope = history().OpenNamedScope(QStringLiteral("Group"));
        auto bad = Append(2);
        bad->failExecute = true;
        // The scope's only command failed, so closing the scope adds no step.
        EXPECT_THROW(history().Add(bad), std::runtime_error);
    }
    EXPECT_EQ(history().GetStepCount(), 1u);
    HistoryUndo(); // acts on "Before"
    EXPECT_TRUE(doc.values.empty());

    // A scope that simply ran nothing keeps its (empty) step as before.
    {
        auto scope = history().OpenNamedScope(QStringLiteral("Nothing"));
    }
    EXPECT_EQ(history().GetStepCount(), 1u);
    EXPECT_TRUE(history().CanUndo());
}

TEST_F(CmdHistoryTest, FailingNestedCommandLeavesOnlyWhatSucceeded)
{
    struct Case
    {
        bool outerSurvives;
        size_t steps;
        size_t children;
    };
    // When outerSurvives is true, outer swallows the inner throw and keeps one step with one
    // child. When it is false, the throw reaches Add and no step is left.
    for (const Case c : { Case { true, 1, 1 }, Case { false, 0, 0 } }) {
        SCOPED_TRACE(c.outerSurvives);
        // A fresh history for each case, so step counts start at zero.
        CreateCmdHistory(&doc);
        doc.values.clear();
        auto outer = Append(1, QStringLiteral("Outer"));
        auto inner = Append(2);
        inner->failExecute = true;
        outer->nested = inner;
        outer->swallowNestedFailure = c.outerSurvives;
        if (c.outerSurvives) {
            history().Add(outer);
        } else {
            EXPECT_THROW(history().Add(outer), std::runtime_error);
        }
        EXPECT_EQ(history().GetStepCount(), c.steps);
        if (c.steps != 0) {
            EXPECT_EQ(history().GetOpenCompound()->GetChildren().size(), c.children);
        }
        HistoryUndo();
        // Undo empties values only when outer left a step. With no step, undo does nothing and the
        // 1 appended before the throw stays.
        EXPECT_EQ(doc.values.empty(), c.outerSurvives);
    }
}

TEST_F(CmdHistoryTest, DropOpenCompoundRemovesLastStepAndRedoTail)
{
    history().Add(Append(1, QStringLiteral("One")));
    history().Add(Append(2, QStringLiteral("Two")));
    history().Add(Append(3, QStringLiteral("Three")));
    HistoryUndo(); // "Three" is now in the redo tail and the open compound
    history().Add(Append(4, QStringLiteral("Four")));
    // Drops the newest step, Four, together with the redo tail holding Three, which leaves One and
    // Two.
    history().DropOpenCompound();
    EXPECT_EQ(history().GetStepCount(), 2u);
    EXPECT_FALSE(history().CanRedo());
    HistoryUndo(); // acts on "Two"
    EXPECT_EQ(history().GetOpenCompound()->GetName(), QStringLiteral("Two"));
    EXPECT_TRUE(history().CanUndo());
    // After Two is undone, One can still be undone and Two redone.
    EXPECT_TRUE(history().CanRedo());
}

TEST_F(CmdHistoryTest, UnrecordedScopeRunsButRecordsNothing)
{
    history().Add(Append(1, QStringLiteral("Kept")));
    auto info = std::make_shared<DefaultUpdateInfo>();
    {
        // The scope's mask is merged with each child's default 0x1 into the single flush at the
        // scope's end, and info is the payload handed to the document then.
        auto scope = history().OpenUnrecordedScope(0x800009, 0x2, info);
        history().Add(Append(2));
        history().Add(Append(3));
    }
    EXPECT_EQ(doc.values, (std::vector<int> { 1, 2, 3 }));
    // Both commands ran, yet the unrecorded scope added no step.
    EXPECT_EQ(history().GetStepCount(), 1u);
    EXPECT_EQ(doc.flushedChangeMasks.back(), 0x800009u | 0x1u);
    // The scope's payload reaches the document when the scope ends.
    EXPECT_EQ(doc.calls, (std::vector<std::string> { "freeze", "refresh" }));

    history().Add(Append(4, QStringLiteral("Next")));
    // The next command starts a step of its own with one child and joins nothing left over from
    // the scope.
    EXPECT_EQ(history().GetStepCount(), 2u);
    EXPECT_EQ(history().GetOpenCompound()->GetChildren().size(), 1u);
}

// A step's undo gives back what the document derived before the step, and
// its redo what it derived after, not what a new run would derive.
TEST_F(CmdHistoryTest, UndoAndRedoPutBackWhatTheDocumentDerived)
{
    doc.derived = 1;
    history().Add(Append(7));
    doc.derived = 2; // the run after the step
    HistoryUndo();
    EXPECT_TRUE(doc.values.empty());
    // Undo puts back the state taken before the step ran.
    EXPECT_EQ(doc.derived, 1);

    doc.derived = 3; // shown otherwise after the undo, no step
    HistoryRedo();
    // Redo puts back 2, what the document held right after the step ran, not the 3 set since.
    EXPECT_EQ(doc.derived, 2);
    HistoryUndo();
    EXPECT_EQ(doc.derived, 3) << "an undo after a redo returns to what the redo found";

    // A cancelled undo did not happen: the document keeps what it has.
    HistoryRedo();
    auto refused = Append(8);
    refused->cancelUndo = true;
    history().Add(refused);
    doc.derived = 4;
    HistoryUndo();
    // The cancelled undo left both the values and derived untouched.
    EXPECT_EQ(doc.derived, 4);
    EXPECT_EQ(doc.values, (std::vector<int> { 7, 8 }));

    // An unrecorded scope is no step: it keeps nothing.
    const int records = doc.records;
    {
        auto scope = history().OpenUnrecordedScope(0, 0, std::make_shared<DefaultUpdateInfo>());
        history().Add(Append(9));
    }
    EXPECT_EQ(doc.records, records);
}

TEST_F(CmdHistoryTest, PayloadReachesDocumentAsLockAllows)
{
    struct Case
    {
        bool locked;
        bool flag1;
        bool flag12;
        std::vector<std::string> calls;
    };
    // flag1 alone gives freeze when unlocked but refresh when locked. flag12 gives refresh either
    // way, and both flags together give freeze, then refresh.
    const Case cases[] = {
        { false, true, false, { "freeze" } },
        // Locked, no run follows a change the optimizer sees: the bill is
        // counted again at once.
        { true, true, false, { "refresh" } },
        { false, false, true, { "refresh" } },
        { true, false, true, { "refresh" } },
        { false, true, true, { "freeze", "refresh" } },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.locked) + std::to_string(c.flag1) + std::to_string(c.flag12));
        doc.calls.clear();
        doc.locked = c.locked;
        // The ManualUpdateInfo carries the two flags and reaches the document when the command's
        // run ends.
        auto info = std::make_shared<ManualUpdateInfo>();
        info->SetFlag1(c.flag1);
        info->SetFlag12(c.flag12);
        auto cmd = Append(0);
        cmd->SetUpdateInfo(info);
        history().Add(cmd);
        EXPECT_EQ(doc.calls, c.calls);
    }
}

TEST_F(CmdHistoryTest, ClearRemovesEverySteps)
{
    history().Add(Append(1));
    history().Add(Append(2));
    HistoryUndo();
    // Clear also drops the undone step waiting in the redo tail.
    history().Clear();
    EXPECT_EQ(history().GetStepCount(), 0u);
    EXPECT_FALSE(history().CanUndo());
    EXPECT_FALSE(history().CanRedo());
}

// Past its bound the history lets the oldest steps go: what is left undoes
// and redoes as before, back to the state before the oldest step kept, and
// the menu names the steps that are there.
TEST_F(CmdHistoryTest, OldestStepsGoPastTheBound)
{
    InitUIStrings(QString(), { FoundationStringResources() });
    constexpr int kDropped = 3;
    // kDropped steps beyond the bound, so the three oldest are let go.
    constexpr int kSteps = static_cast<int>(CmdHistory::kMaxSteps) + kDropped;
    const auto name = [](int value) { return QStringLiteral("Step %1").arg(value); };
    for (int value = 1; value <= kSteps; ++value) {
        doc.derived = value; // what the document shows as the step begins
        history().Add(Append(value, name(value)));
    }
    doc.derived = 0;
    EXPECT_EQ(history().GetStepCount(), CmdHistory::kMaxSteps);
    EXPECT_EQ(history().GetStepNames().front(), name(kDropped + 1));
    EXPECT_EQ(GetUndoMenuText(), QStringLiteral("&Undo %1\tCtrl+Z").arg(name(kSteps)));

    int undone = 0;
    while (history().CanUndo()) {
        HistoryUndo();
        ++undone;
    }
    EXPECT_EQ(undone, static_cast<int>(CmdHistory::kMaxSteps));
    // Undoing every kept step leaves the values of the three dropped steps and derived at 4, which
    // is what step 4 began with.
    EXPECT_EQ(doc.values, (std::vector<int> { 1, 2, 3 }));
    EXPECT_EQ(doc.derived, kDropped + 1);
    EXPECT_EQ(GetUndoMenuText(), QStringLiteral("Can't Undo"));
    // The redo menu names the oldest step still kept.
    EXPECT_EQ(GetRedoMenuText(), QStringLiteral("&Redo %1\tCtrl+Y").arg(name(kDropped + 1)));

    while (history().CanRedo())
        HistoryRedo();
    EXPECT_EQ(doc.values.size(), static_cast<std::size_t>(kSteps));
    EXPECT_EQ(GetUndoMenuText(), QStringLiteral("&Undo %1\tCtrl+Z").arg(name(kSteps)));
    EXPECT_EQ(GetRedoMenuText(), QStringLiteral("Can't Redo"));

    // Removes the installed string resources again, since they are global.
    InstallResources(nullptr);
}

TEST_F(CmdHistoryTest, MenuTextsNameTheStepUndoOrRedoWouldActOn)
{
    InitUIStrings(QString(), { FoundationStringResources() });

    auto texts = [this] { return std::pair(GetUndoMenuText(), GetRedoMenuText()); };
    using Texts = std::pair<QString, QString>;
    EXPECT_EQ(texts(), Texts(QStringLiteral("Can't Undo"), QStringLiteral("Can't Redo")));

    history().Add(Append(1, QStringLiteral("Delete Part")));
    {
        auto scope = history().OpenNamedScope(QStringLiteral("Paste Rows"));
        history().Add(Append(2, QStringLiteral("ignored")));
    }
    // The menu shows the scope's name, not its child's.
    EXPECT_EQ(texts(), Texts(QStringLiteral("&Undo Paste Rows\tCtrl+Z"), QStringLiteral("Can't Redo")));
    HistoryUndo();
    EXPECT_EQ(texts(),
        Texts(QStringLiteral("&Undo Delete Part\tCtrl+Z"), QStringLiteral("&Redo Paste Rows\tCtrl+Y")));
    HistoryUndo();
    EXPECT_EQ(texts(), Texts(QStringLiteral("Can't Undo"), QStringLiteral("&Redo Delete Part\tCtrl+Y")));
    history().Add(Append(3, QStringLiteral("Move")));
    EXPECT_EQ(texts(), Texts(QStringLiteral("&Undo Move\tCtrl+Z"), QStringLiteral("Can't Redo")));

    InstallResources(nullptr);
}

TEST(ComposeMenuText, PutsNameBeforeTheTab)
{
    struct Case
    {
        const char* menuTemplate;
        const char* name;
        const char* expected;
    };
    // The name goes before the first tab, after a space; with no tab it is appended; an empty name
    // still adds the space.
    const Case cases[] = {
        { "&Undo\tCtrl+Z", "Delete Part", "&Undo Delete Part\tCtrl+Z" },
        { "&Redo\tCtrl+Y", "", "&Redo \tCtrl+Y" },
        { "Undo", "Move", "Undo Move" },
        { "A\tB\tC", "N", "A N\tB\tC" },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.menuTemplate);
        EXPECT_EQ(ComposeMenuText(QString::fromUtf8(c.menuTemplate), QString::fromUtf8(c.name)),
            QString::fromUtf8(c.expected));
    }
}

TEST(DocConverter, NullUntilInstalled)
{
    struct Converter : IDynamicDocConverter
    {
        IDoc* doc = nullptr;
        IDoc* Convert(QObject*) override { return doc; }
        IDoc* ConvertDocument(QObject*) override { return doc; }
    };
    // With no converter installed, InvokeDocConverter returns null.
    SetDocConverter(nullptr);
    EXPECT_EQ(InvokeDocConverter(nullptr), nullptr);
    FakeDoc doc;
    auto converter = std::make_shared<Converter>();
    converter->doc = &doc;
    // Once installed, the converter's result is what InvokeDocConverter returns. It is cleared
    // afterwards so the global does not keep a converter pointing at this stack document.
    SetDocConverter(converter);
    EXPECT_EQ(InvokeDocConverter(nullptr), &doc);
    SetDocConverter(nullptr);
}
