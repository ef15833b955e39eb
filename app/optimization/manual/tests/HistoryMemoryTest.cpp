// What the undo history keeps: a step keeps the state of the target it
// changed, and a target it left alone is held once, however many steps the
// history has.
#include "ManualTestStrings.h"
#include "ProjectDocumentFixture.h"

#include "foundation/CmdHistory.h"
#include "model/CMilledPart.h"
#include "model/PartCommands.h"
#include "optimization/manual/PinCommands.h"

#include <gtest/gtest.h>

#include <malloc.h>

#include <algorithm>

namespace {

class HistoryMemoryTest : public ProjectDocumentTest
{
protected:
    // The document's fixture installed its own string tables.
    void TearDown() override
    {
        ProjectDocumentTest::TearDown();
        InstallManualTestStrings(m_languageFolder.path());
    }

    StackList SheetsOf(const std::shared_ptr<CSheetGoodEx>& material) const
    {
        StackList all;
        m_doc->GetBOMOptMgr()->GetAllDiagrams(all);
        StackList sheets;
        for (const StackPtr& stack : all)
            if (stack->GetDiagram()->GetStockSpec().material == material)
                sheets.push_back(stack);
        return sheets;
    }

    static long long HeldBytes() { return static_cast<long long>(mallinfo2().uordblks); }
};

TEST_F(HistoryMemoryTest, PinsOfOneMaterialKeepTheOtherMaterialsPartsOnce)
{
    constexpr int kAshParts = 1500;
    Append(m_oak, 40, 80, 2, QStringLiteral("Top"));
    for (int i = 0; i < kAshParts; ++i)
        Append(m_ash, 10, 20, 1, QStringLiteral("Ash %1").arg(i + 1));
    RunJobs(*m_doc);
    GetCmdHistory()->Clear();
    const long long empty = HeldBytes();
    for (int pin = 0; pin < 2; ++pin)
        for (const StackPtr& sheet : SheetsOf(m_oak))
            if (!sheet->IsPinned()) {
                GetCmdHistory()->Add(std::make_shared<PinDiagramCmd>(sheet, 0));
                break;
            }
    ASSERT_EQ(GetCmdHistory()->GetStepCount(), 2U);
    for (const StackPtr& sheet : SheetsOf(m_oak))
        EXPECT_TRUE(sheet->IsPinned());
    const long long held = HeldBytes();
    GetCmdHistory()->Clear();
    const long long kept = held - HeldBytes();

    // Four states taken; the Ash parts' counts and list, each part a pointer
    // and a placement, fit in them twice only if held once.
    const long long onceOverAsh
        = kAshParts * static_cast<long long>(sizeof(CMilledPart*) + sizeof(CMilledPart::Placement));
    EXPECT_LT(kept, 2 * onceOverAsh) << "the history kept " << kept << " bytes; " << held - empty
                                     << " bytes came with the two pins";
}

// A part's copies edited as the parts grid does, each edit followed by the
// run of its target, undone and redone: the steps keep the edited target's
// sheets, and of the material left alone not even one pointer a sheet.
TEST_F(HistoryMemoryTest, EditsOfOnePartKeepNothingOfTheSheetsLeftAlone)
{
    constexpr int kAshSheets = 1500;
    CMilledPart* top = Append(m_oak, 40, 80, 1, QStringLiteral("Top"));
    // A sheet each, each sheet its own part.
    for (int i = 0; i < kAshSheets; ++i)
        Append(m_ash, 47, 95, 1, QStringLiteral("Ash %1").arg(i + 1));
    RunJobs(*m_doc);
    ASSERT_EQ(SheetsOf(m_ash).size(), static_cast<std::size_t>(kAshSheets));
    GetCmdHistory()->Clear();

    constexpr int kSteps = 6;
    for (int step = 0; step < kSteps; ++step) {
        auto values = std::unique_ptr<CMilledPart>(top->Clone());
        values->SetCopies(top->GetCopies() % 3 + 1);
        GetCmdHistory()->Add(std::make_shared<CPartEdit>(top, std::move(values)));
        RunJobs(*m_doc);
        HistoryUndo();
        RunJobs(*m_doc);
        HistoryRedo();
        RunJobs(*m_doc);
    }
    ASSERT_EQ(GetCmdHistory()->GetStepCount(), static_cast<std::size_t>(kSteps));
    const long long held = HeldBytes();
    GetCmdHistory()->Clear();
    const long long perStep = (held - HeldBytes()) / kSteps;

    EXPECT_LT(perStep, kAshSheets * static_cast<long long>(sizeof(StackPtr)))
        << "a step kept " << perStep << " bytes";
}

// A part's copies edited as the parts grid does, each edit followed by the
// run of its target, which lays every sheet of the target anew: a step keeps
// the target's earlier sheets, which only its record holds now, and their
// state, each drawn part once with its placement, not copies of the sheet's
// lists and maps.
TEST_F(HistoryMemoryTest, AStepKeepsTheSheetsOfTheTargetItRanAgainCompactly)
{
    CMilledPart* edited = nullptr;
    for (int i = 0; i < 600; ++i)
        edited = Append(m_oak, 10, 20, 1, QStringLiteral("Oak %1").arg(i + 1));
    RunJobs(*m_doc);
    const StackList before = SheetsOf(m_oak);
    std::size_t drawnParts = 0;
    for (const StackPtr& sheet : before)
        for (const auto& [style, parts] : *sheet->GetDiagram()->GetAltGeometries())
            drawnParts += parts.size();
    GetCmdHistory()->Clear();

    constexpr int kSteps = 4;
    for (int step = 0; step < kSteps; ++step) {
        auto values = std::unique_ptr<CMilledPart>(edited->Clone());
        values->SetCopies(edited->GetCopies() % 2 + 1);
        GetCmdHistory()->Add(std::make_shared<CPartEdit>(edited, std::move(values)));
        RunJobs(*m_doc);
    }
    ASSERT_EQ(GetCmdHistory()->GetStepCount(), static_cast<std::size_t>(kSteps));
    for (const StackPtr& sheet : SheetsOf(m_oak))
        ASSERT_EQ(std::count(before.begin(), before.end(), sheet), 0) << "the run kept a sheet";
    const long long held = HeldBytes();
    GetCmdHistory()->Clear();
    const long long perDrawnPart = (held - HeldBytes()) / kSteps / static_cast<long long>(drawnParts);

    // About 100 bytes: the earlier drawn parts the record alone keeps alive
    // and their state (the object, its part, rectangle and turn); a state
    // that copies the sheet's lists and maps keeps about 160.
    EXPECT_LT(perDrawnPart, 128) << "a step kept " << perDrawnPart << " bytes a drawn part";
}

// Past its bound the history lets its oldest steps go; the steps it keeps
// undo back to the project as the oldest of them found it, with the sheets
// their records hold, and no run is left to do.
TEST_F(HistoryMemoryTest, UndoAllOfAFullHistoryGivesTheProjectBeforeItsOldestStep)
{
    CMilledPart* top = Append(m_oak, 40, 80, 1, QStringLiteral("Top"));
    RunJobs(*m_doc);
    GetCmdHistory()->Clear();
    const auto setCopies = [top](std::uint32_t copies) {
        auto values = std::unique_ptr<CMilledPart>(top->Clone());
        values->SetCopies(copies);
        GetCmdHistory()->Add(std::make_shared<CPartEdit>(top, std::move(values)));
    };
    setCopies(3); // the step the bound lets go
    RunJobs(*m_doc);
    const std::size_t oakSheets = SheetsOf(m_oak).size();
    for (std::size_t step = 0; step < CmdHistory::kMaxSteps; ++step) {
        setCopies(static_cast<std::uint32_t>(step % 2 + 1));
        RunJobs(*m_doc);
    }
    ASSERT_EQ(GetCmdHistory()->GetStepCount(), CmdHistory::kMaxSteps);

    while (GetCmdHistory()->CanUndo())
        HistoryUndo();
    EXPECT_EQ(top->GetCopies(), 3U);
    EXPECT_TRUE(m_doc->IsFullyOptimized());
    EXPECT_EQ(top->GetPlacedCopies(), 3U);
    EXPECT_EQ(SheetsOf(m_oak).size(), oakSheets);
}

} // namespace
