/*
 * Tests of part edits and the reoptimize command run through the command history, on a document
 * that holds one optimized part. The fixture's Edit builds a command from a changed clone of that
 * part. Adding the command to the history applies it, so each test checks the part after the add,
 * after undo and after redo. The tests also check whether an edit leaves the document needing a
 * new optimization run, and how a new part's number is chosen.
 */
#include "ProjectDocumentFixture.h"

#include "foundation/CmdHistory.h"
#include "model/CMilledPart.h"
#include "model/PartCommands.h"

#include <gtest/gtest.h>

#include <set>

namespace {

class PartCommandsTest : public ProjectDocumentTest
{
protected:
    // Gives each test one part with two copies whose layouts are already computed, and clears the
    // history so that undo and redo reach only the test's own commands.
    void SetUp() override
    {
        ProjectDocumentTest::SetUp();
        m_part = Append(m_oak, 10, 20, 2, QStringLiteral("Rail"));
        RunJobs(*m_doc);
        ASSERT_TRUE(m_doc->IsFullyOptimized());
        GetCmdHistory()->Clear();
    }

    // The change is made to a clone, never to the live part. The live part changes only when the
    // returned command is added to the history.
    std::shared_ptr<CPartEdit> Edit(const std::function<void(CMilledPart&)>& change)
    {
        auto values = std::unique_ptr<CMilledPart>(m_part->Clone());
        change(*values);
        return std::make_shared<CPartEdit>(m_part, std::move(values));
    }

    CMilledPart* m_part = nullptr;
};

TEST_F(PartCommandsTest, ALengthEditReTargetsThePartOnDoUndoAndRedo)
{
    const auto edit = Edit([](CMilledPart& part) { part.SetLength(Inches(30)); });
    // A length edit carries nonzero change and detail flags, which the notes edit below does not.
    EXPECT_EQ(edit->GetUpdateHint().GetChangeFlags(), 0x9U);
    EXPECT_EQ(edit->GetUpdateHint().GetDetailFlags(), 0x1U);
    EXPECT_EQ(edit->GetName(), QStringLiteral("Edit Part"));
    GetCmdHistory()->Add(edit);
    EXPECT_EQ(m_part->GetLength().GetInches(), 30.0);
    // Changing the length makes the computed layouts stale, so the jobs are run again before the
    // undo.
    EXPECT_FALSE(m_doc->IsFullyOptimized());
    RunJobs(*m_doc);
    // Undo and redo bring back the layouts of their moment: nothing to run.
    HistoryUndo();
    EXPECT_EQ(m_part->GetLength().GetInches(), 20.0);
    EXPECT_TRUE(m_doc->IsFullyOptimized());
    HistoryRedo();
    EXPECT_EQ(m_part->GetLength().GetInches(), 30.0);
    EXPECT_TRUE(m_doc->IsFullyOptimized());
}

TEST_F(PartCommandsTest, ANotesEditChangesNoMaskAndKeepsTheResults)
{
    const auto edit = Edit([](CMilledPart& part) { part.SetSpecialNotes(QStringLiteral("edge band")); });
    EXPECT_EQ(edit->GetUpdateHint().GetChangeFlags(), 0U);
    EXPECT_EQ(edit->GetUpdateHint().GetDetailFlags(), 0U);
    GetCmdHistory()->Add(edit);
    EXPECT_EQ(m_part->GetSpecialNotes(), QStringLiteral("edge band"));
    EXPECT_TRUE(m_doc->IsFullyOptimized());
}

TEST_F(PartCommandsTest, UndoAndRedoOfAnEditGiveThePartsPlacementOfTheirLayouts)
{
    const CMilledPart::Placement before = m_part->GetPlacement();
    const auto edit = Edit([](CMilledPart& part) { part.SetDescription(QStringLiteral("Stile")); });
    GetCmdHistory()->Add(edit);
    // The layouts move on after the edit: a run places a copy. (A copy
    // dragged off is a step of its own, undone before this one.)
    m_part->SetOptimizerPlacedCopies(1);
    const CMilledPart::Placement after = m_part->GetPlacement();
    // Guards the test: if the placed copy had not changed the placement, the undo and redo checks
    // below would prove nothing.
    ASSERT_FALSE(after == before);
    HistoryUndo();
    EXPECT_EQ(m_part->GetDescription(), QStringLiteral("Rail"));
    EXPECT_TRUE(m_part->GetPlacement() == before);
    HistoryRedo();
    EXPECT_EQ(m_part->GetDescription(), QStringLiteral("Stile"));
    EXPECT_TRUE(m_part->GetPlacement() == after);
}

TEST_F(PartCommandsTest, ReoptimizingForgetsDraggedOffCopiesUntilUndone)
{
    // Of five copies, two are placed by the optimizer and three dragged off, so the reoptimize
    // command has a nonzero count to clear.
    m_part->SetCopies(5);
    m_part->SetOptimizerPlacedCopies(2);
    m_part->SetDraggedOffCopies(3);
    GetCmdHistory()->Add(std::make_shared<ReoptimizeUnplacedPartsCmd>());
    EXPECT_EQ(m_part->GetDraggedOffCopies(), 0U);
    HistoryUndo();
    EXPECT_EQ(m_part->GetDraggedOffCopies(), 3U);
    HistoryRedo();
    EXPECT_EQ(m_part->GetDraggedOffCopies(), 0U);
    // The undo menu text is the command's name followed by the Ctrl+Z shortcut.
    EXPECT_EQ(GetUndoMenuText(), QStringLiteral("&Undo Reoptimize Unplaced Parts\tCtrl+Z"));
}

TEST_F(PartCommandsTest, AnAppendedPartTakesANumberNoOtherPartHas)
{
    // Numbers with a gap, as a pasted part or a project file can leave them.
    CMilledPart* second = Append(m_oak, 10, 20, 1, QStringLiteral("Shelf"));
    // Gives the second part number 3, so the highest number in use is 3.
    m_doc->RenumberParts({ { second, 3 } }, true);
    CMilledPart* appended = Append(m_ash, 10, 20, 1, QStringLiteral("Door"));
    std::set<int> numbers;
    for (const CMilledPart* part : m_doc->GetPartList())
        numbers.insert(part->GetID().GetNumber());
    // A set drops duplicates, so its size would fall below the list's size if two parts shared a
    // number.
    EXPECT_EQ(numbers.size(), m_doc->GetPartList().size());
    // The new part takes 4, one past the highest number, rather than a lower number left free.
    EXPECT_EQ(appended->GetID().GetNumber(), 4);
}

} // namespace
