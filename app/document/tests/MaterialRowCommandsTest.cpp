/*
 * Drives material commands through the command history of a project document and checks the
 * library, the parts, the layout results, the modified flag and the messages shown after each
 * step, undo and redo. Tests add parts on the fixture's materials, clear the history so it holds
 * only the commands under test, then run a delete, a row paste, a restore or a scripted series of
 * steps. DescribeResults turns the layouts into text lines, so a live session and a saved and
 * reopened document can be compared line by line. The last suite undoes a whole series without
 * running jobs in between and expects the parts' Diagram # column of the start.
 */
#include "ProjectDocumentFixture.h"

#include "document/LockProjectCmd.h"
#include "foundation/CParseField.h"
#include "foundation/CmdHistory.h"
#include "model/CClipboardParser.h"
#include "model/CMilledPart.h"
#include "model/ISGSC.h"
#include "model/MaterialRowCommands.h"
#include "model/ParseFieldRow.h"
#include "model/PartCommands.h"
#include "model/SizeCostFactory.h"
#include "optimization/DiagramIndex.h"
#include "optimization/MaterialBOM.h"
#include "optimization/TopLevelBOM.h"

#include <gtest/gtest.h>

#include <functional>

namespace {

// Two columns: notes, and a column that refuses the text "bad".
class FakeColumns : public ISizeCostPasteColumns
{
public:
    int GetColumnCount() const override { return 2; }
    // A refusal does not depend on the column: "bad" in column 0 still sets the notes first, then
    // the field is refused.
    bool ApplyPastedField(int column, ISGSC& row, const CParseField& field) override
    {
        if (column == 0)
            row.SetSpecialNotes(field.GetText());
        return field.GetText() != QStringLiteral("bad");
    }
    // Counts the calls, so a test can see how many rows the paste dropped.
    void DiscardPendingRow() override { ++discarded; }
    int discarded = 0;
};

class MaterialRowCommandsTest : public ProjectDocumentTest
{
protected:
    // Row i pairs notes[i] with second[i], so second must hold at least as many entries as notes.
    void PutRowsOnClipboard(const QStringList& notes, const QStringList& second)
    {
        ParseFieldRows rows;
        for (qsizetype i = 0; i < notes.size(); ++i)
            AppendTwoFieldRow(rows, notes[i], second[i]);
        CClipboardParser().CopyRowsToClipboard(rows, false, SizeCostClipboardFormat());
    }

    // Lists the notes row by row in the material's order; before any paste the material's own row
    // comes first, with empty notes.
    std::vector<QString> Notes(const CSheetGoodEx& material) const
    {
        std::vector<QString> notes;
        for (const auto& row : const_cast<CSheetGoodEx&>(material).GetSizeCosts())
            notes.push_back(row->GetSpecialNotes());
        return notes;
    }
};

// The part stays linked to the deleted object while its name reads "Not Specified"; the undo
// appends that object at the end of the library, not at its old place.
TEST_F(MaterialRowCommandsTest, ADeletedMaterialComesBackAtTheEndWithItsRows)
{
    CMilledPart* part = Append(m_oak, 10, 20, 1, QStringLiteral("Rail"));
    GetCmdHistory()->Clear();
    ASSERT_TRUE(DeleteMaterial(m_doc.get(), m_oak));
    EXPECT_EQ(part->GetMaterialName(), QStringLiteral("Not Specified"));
    EXPECT_EQ(part->GetMaterial(), m_oak);
    EXPECT_EQ(std::count(m_library->GetMaterials().begin(), m_library->GetMaterials().end(), m_oak), 0);
    HistoryUndo();
    ASSERT_FALSE(m_library->GetMaterials().empty());
    EXPECT_EQ(m_library->GetMaterials().back(), m_oak);
    EXPECT_EQ(m_oak->GetSizeCosts().size(), 1U);
    EXPECT_EQ(part->GetMaterialName(), QStringLiteral("Oak"));
}

// The project's parts are saved without a material deleted from the
// library: the delete (and its undo) modifies the project, closing asks, and
// the saved project brings the material back neither to its parts nor to
// the library.
TEST_F(MaterialRowCommandsTest, DeletingAMaterialThatPartsUseModifiesTheProjectAndASaveKeepsItGone)
{
    CMilledPart* rail = Append(m_oak, 10, 20, 2, QStringLiteral("Rail"));
    const QString path = PathOf(QStringLiteral("Rail.kwxe"));
    ASSERT_TRUE(m_doc->DoSave(path, true));
    GetCmdHistory()->Clear();

    // A material that no part uses leaves the project as it was.
    ASSERT_TRUE(DeleteMaterial(m_doc.get(), m_ash));
    EXPECT_FALSE(m_doc->IsModified());

    ASSERT_TRUE(DeleteMaterial(m_doc.get(), m_oak));
    EXPECT_TRUE(m_doc->IsModified());
    // With Cancel, SaveModified fails and records the one question, which names the file saved
    // above.
    m_shell.answer = IDocumentShell::Answer::Cancel;
    EXPECT_FALSE(m_doc->SaveModified());
    EXPECT_EQ(m_shell.questions, QStringList { QStringLiteral("Save changes to Rail.kwxe?") });

    // The flag is cleared before each undo and redo, so a set flag afterwards comes from that step
    // alone.
    m_doc->SetModifiedFlag(false);
    HistoryUndo();
    EXPECT_EQ(rail->GetMaterialName(), QStringLiteral("Oak"));
    EXPECT_TRUE(m_doc->IsModified());
    m_doc->SetModifiedFlag(false);
    HistoryRedo();
    EXPECT_TRUE(m_doc->IsModified());

    m_shell.answer = IDocumentShell::Answer::Yes;
    ASSERT_TRUE(m_doc->SaveModified());
    CKWLDoc reopened;
    reopened.SetShell(&m_shell);
    ASSERT_TRUE(reopened.OnOpenDocument(path));
    ASSERT_EQ(reopened.GetPartList().size(), 1U);
    // The part comes back on the default material, not on Oak, and the library stays without Oak.
    EXPECT_TRUE(reopened.GetPartList()[0]->GetMaterial()->IsDefaultMaterial());
    EXPECT_FALSE(m_library->FindMaterial(QStringLiteral("Oak")));
}

// The results as the pages show them: each diagram stack's material and
// sheet count, and each part's placed copies.
QStringList DescribeResults(CKWLDoc& doc)
{
    QStringList lines;
    StackList stacks;
    doc.GetBOMOptMgr()->GetAllDiagrams(stacks);
    for (const StackPtr& stack : stacks)
        lines << QStringLiteral("sheet %1 x%2").arg(stack->GetStockSpec().GetMaterialName()).arg(stack->GetCount());
    for (const CMilledPart* part : doc.GetPartList())
        lines << QStringLiteral("part %1 placed %2").arg(part->GetDescription()).arg(part->GetPlacedCopies());
    // The pages list the bills by name, whatever order they were made in.
    QStringList bills;
    // No sheet-good bill at all leaves the bill lines out instead of failing.
    if (const auto top = doc.GetBOMOptMgr()->GetTopLevelBOMByKind(IOptimizableMaterial::kKindSheetGood))
        for (unsigned i = 0; i < top->GetCount(); ++i)
            bills << QStringLiteral("bill '%1'").arg(top->GetMaterialBOM(static_cast<int>(i))->GetName());
    bills.sort();
    return lines + bills;
}

TEST_F(MaterialRowCommandsTest, DeletingAMaterialThatPartsUseDropsItsResultsAsAReopenShows)
{
    Append(m_oak, 10, 20, 2, QStringLiteral("Rail"));
    Append(m_ash, 10, 20, 1, QStringLiteral("Shelf"));
    RunJobs(*m_doc);
    ASSERT_TRUE(DescribeResults(*m_doc).contains(QStringLiteral("part Rail placed 2")));
    GetCmdHistory()->Clear();

    ASSERT_TRUE(DeleteMaterial(m_doc.get(), m_oak));
    // The delete marks the project as not fully optimized, so jobs must run before results are
    // read.
    EXPECT_FALSE(m_doc->IsFullyOptimized());
    RunJobs(*m_doc);
    const QStringList session = DescribeResults(*m_doc);
    EXPECT_FALSE(session.contains(QStringLiteral("part Rail placed 2"))) << session.join(u';').toStdString();

    const QString path = PathOf(QStringLiteral("Deleted.kwxe"));
    // The reopened project, optimized again, must give the very lines of the session: the save
    // keeps the material gone from the parts.
    ASSERT_TRUE(m_doc->DoSave(path, true));
    CKWLDoc reopened;
    reopened.SetShell(&m_shell);
    ASSERT_TRUE(reopened.OnOpenDocument(path));
    RunJobs(reopened);
    EXPECT_EQ(DescribeResults(reopened).join(u';').toStdString(), session.join(u';').toStdString());
}

// The parts keep their link to a deleted material: they are optimized as
// parts without a material, and an undo puts them back on its sheets.
TEST_F(MaterialRowCommandsTest, PartsOfADeletedMaterialGoBackToItsSheetsOnUndo)
{
    CMilledPart* rail = Append(m_oak, 10, 20, 2, QStringLiteral("Rail"));
    RunJobs(*m_doc);
    const QStringList before = DescribeResults(*m_doc);
    GetCmdHistory()->Clear();

    ASSERT_TRUE(DeleteMaterial(m_doc.get(), m_oak));
    RunJobs(*m_doc);
    EXPECT_EQ(rail->GetMaterial(), m_oak);
    // An empty list means the part shows no diagram number at all.
    EXPECT_EQ(FormatPartDiagramList(*rail), QString());
    StackList stacks;
    m_doc->GetBOMOptMgr()->GetAllDiagrams(stacks);
    EXPECT_TRUE(stacks.empty());

    HistoryUndo();
    RunJobs(*m_doc);
    EXPECT_EQ(DescribeResults(*m_doc), before);
}

// A pinned diagram blocks the delete: it returns false, shows one message and adds no step to the
// history.
TEST_F(MaterialRowCommandsTest, AMaterialOfAPinnedDiagramIsNotDeleted)
{
    Append(m_oak, 10, 20, 1, QStringLiteral("Rail"));
    RunJobs(*m_doc);
    StackList stacks;
    m_doc->GetBOMOptMgr()->GetAllDiagrams(stacks);
    ASSERT_FALSE(stacks.empty());
    m_doc->GetBOMOptMgr()->PinDiagram(stacks.front());
    GetCmdHistory()->Clear();
    m_shown.clear();
    EXPECT_FALSE(DeleteMaterial(m_doc.get(), m_oak));
    ASSERT_EQ(m_shown.size(), 1);
    EXPECT_TRUE(m_shown.front().startsWith(QStringLiteral("This material is used by a pinned layout diagram.")));
    EXPECT_EQ(GetCmdHistory()->GetStepCount(), 0U);
}

TEST_F(MaterialRowCommandsTest, PastedRowsUndoExactlyAndRedoAtTheEnd)
{
    FakeColumns columns;
    PutRowsOnClipboard({QStringLiteral("a"), QStringLiteral("b"), QStringLiteral("c")},
                       {QStringLiteral("1"), QStringLiteral("2"), QStringLiteral("3")});
    GetCmdHistory()->Clear();
    ASSERT_TRUE(BuildSizeCostRowPaste(columns, m_oak));
    // The pasted rows go after the material's existing row, in clipboard order.
    EXPECT_EQ(Notes(*m_oak), (std::vector<QString> {QString(), QStringLiteral("a"), QStringLiteral("b"), QStringLiteral("c")}));
    // The pasted row objects are kept so the test can check that the undo only marks them removed
    // and the redo brings those same objects back.
    const auto pasted = std::vector<std::shared_ptr<ISGSC>>(m_oak->GetSizeCosts().begin() + 1, m_oak->GetSizeCosts().end());
    HistoryUndo();
    EXPECT_EQ(m_oak->GetSizeCosts().size(), 1U);
    for (const auto& row : pasted)
        EXPECT_TRUE(row->IsRemoved());
    // A row added meanwhile stays before the pasted ones when they come back.
    m_oak->GetSizeCosts().push_back(MakeSheetGoodSizeCost());
    HistoryRedo();
    // One existing row, the row added after the undo and the three pasted rows make five; "c" last
    // shows the redo appends the rows at the end instead of at their old places.
    ASSERT_EQ(m_oak->GetSizeCosts().size(), 5U);
    EXPECT_EQ(Notes(*m_oak).back(), QStringLiteral("c"));
    for (const auto& row : pasted)
        EXPECT_FALSE(row->IsRemoved());
}

TEST_F(MaterialRowCommandsTest, RowsAllRefusedStillMakeOneStep)
{
    FakeColumns columns;
    PutRowsOnClipboard({QStringLiteral("a"), QStringLiteral("b")}, {QStringLiteral("bad"), QStringLiteral("bad")});
    GetCmdHistory()->Clear();
    // The flag is cleared first, so a set flag afterwards comes from the paste alone.
    m_library->SetModified(false);
    ASSERT_TRUE(BuildSizeCostRowPaste(columns, m_oak));
    // Each row holds "bad" in its second field, so both are discarded and none is added, yet the
    // paste still counts as one history step.
    EXPECT_EQ(columns.discarded, 2);
    EXPECT_EQ(m_oak->GetSizeCosts().size(), 1U);
    EXPECT_EQ(GetCmdHistory()->GetStepCount(), 1U);
    EXPECT_TRUE(m_library->IsModified());
}

} // namespace

#include "model/MaterialsRestore.h"

#include <QDir>

namespace {

TEST_F(MaterialRowCommandsTest, RestoringFromABackupFolderReplacesTheLibrary)
{
    QTemporaryDir own;
    QTemporaryDir backup;
    QTemporaryDir empty;
    // The library is stored in its own folder and copied to the backup before Pine is added, so
    // the backup lacks Pine and holds Oak.
    m_library->SetFolder(own.path());
    m_library->Store();
    ASSERT_TRUE(m_library->SaveCopyTo(backup.path()));
    AddMaterial(QStringLiteral("Pine"));
    m_shown.clear();

    // A folder with no library fails with one message and leaves the library as it was, Pine
    // included.
    EXPECT_FALSE(RestoreMaterialsFrom(empty.path()));
    EXPECT_TRUE(m_library->FindMaterial(QStringLiteral("Pine")));
    ASSERT_EQ(m_shown.size(), 1);
    EXPECT_TRUE(m_shown.front().startsWith(QStringLiteral("There was a problem reading from the backup folder.")));

    EXPECT_TRUE(RestoreMaterialsFrom(backup.path()));
    EXPECT_FALSE(m_library->FindMaterial(QStringLiteral("Pine")));
    EXPECT_TRUE(m_library->FindMaterial(QStringLiteral("Oak")));
    EXPECT_EQ(m_shown.back(), QStringLiteral("Your raw materials database has been restored."));
}

// Undo all from the Parts or Materials page, where nothing runs between the
// steps nor between the undos: every part's Diagram # comes back as the
// start showed it (numbers, "Skipped", TBD or nothing), and so does whether
// the project was optimized at all.
struct UndoAllCase
{
    const char* name;
    bool optimizedAtStart;
    const char* steps; // "delete", "lock", "unlock", "run", "loose to oak", "copies"
};

class UndoAllOffTheLayoutsTest : public MaterialRowCommandsTest,
                                 public ::testing::WithParamInterface<UndoAllCase>
{
protected:
    // One line per part, its description and diagram list, plus a last line for whether the
    // project is fully optimized; comparing the whole text shows any changed line at once.
    QString DiagramColumn() const
    {
        QStringList cells;
        for (const CMilledPart* part : m_doc->GetPartList())
            cells << part->GetDescription() + QStringLiteral(": ") + FormatPartDiagramList(*part);
        return cells.join(u'\n') + QStringLiteral("\noptimized %1").arg(m_doc->IsFullyOptimized());
    }

    // The change is made on a clone that becomes the edit's new values, so the edit goes through
    // the history and undo-all reaches it.
    void EditPart(CMilledPart* part, const std::function<void(CMilledPart&)>& change)
    {
        auto values = std::unique_ptr<CMilledPart>(part->Clone());
        change(*values);
        GetCmdHistory()->Add(std::make_shared<CPartEdit>(part, std::move(values)));
    }
};

TEST_P(UndoAllOffTheLayoutsTest, ReturnsTheDiagramColumnOfTheStart)
{
    CMilledPart* rail = Append(m_oak, 10, 20, 2, QStringLiteral("Rail"));
    Append(m_oak, 100, 200, 1, QStringLiteral("Too big"));
    Append(m_ash, 10, 20, 1, QStringLiteral("Shelf"));
    // A part with no material at all, which the "loose to oak" step moves onto Oak.
    CMilledPart* loose = Append(nullptr, 10, 20, 1, QStringLiteral("Loose"));
    // Without the run, the start is a project that was never optimized.
    if (GetParam().optimizedAtStart)
        RunJobs(*m_doc);
    GetCmdHistory()->Clear();
    const QString start = DiagramColumn();

    // Steps are split on "; "; an unknown step name fails the test instead of being skipped.
    for (const QString& step : QString::fromLatin1(GetParam().steps).split(QStringLiteral("; "))) {
        if (step == QStringLiteral("delete"))
            ASSERT_TRUE(DeleteMaterial(m_doc.get(), m_oak));
        else if (step == QStringLiteral("lock") || step == QStringLiteral("unlock"))
            GetCmdHistory()->Add(std::make_shared<LockProjectCmd>(
                step == QStringLiteral("lock") ? LockProjectCmd::Lock : LockProjectCmd::Unlock));
        else if (step == QStringLiteral("run"))
            RunJobs(*m_doc);
        else if (step == QStringLiteral("loose to oak"))
            EditPart(loose, [this](CMilledPart& part) { part.SetMaterial(m_oak); });
        else if (step == QStringLiteral("copies"))
            EditPart(rail, [](CMilledPart& part) { part.SetCopies(3); });
        else
            FAIL() << "no step " << step.toStdString();
    }
    // Undoes every step with no jobs run between the undos, as on the Parts or Materials page.
    while (GetCmdHistory()->CanUndo())
        HistoryUndo();
    EXPECT_EQ(DiagramColumn().toStdString(), start.toStdString());
}

// Each case names its test after its name field; the last starts from a project never optimized.
INSTANTIATE_TEST_SUITE_P(Steps, UndoAllOffTheLayoutsTest,
    ::testing::Values(UndoAllCase { "Delete", true, "delete" },
        UndoAllCase { "DeleteRunEditRun", true, "delete; run; copies; run" },
        UndoAllCase { "PartToTheMaterialThenDeleteIt", true, "loose to oak; delete; run" },
        UndoAllCase { "DeleteWhileLocked", true, "lock; delete; unlock; run" },
        UndoAllCase { "NeverOptimized", false, "delete; run; loose to oak; run" }),
    [](const ::testing::TestParamInfo<UndoAllCase>& info) { return std::string(info.param.name); });

} // namespace
