// What the undo history of hand edits keeps: a step keeps the state of the
// target it changed, and a target it left alone is held once, however many
// steps the history has.
#include "ManualTestStrings.h"
#include "ProjectDocumentFixture.h"

#include "foundation/CmdHistory.h"
#include "model/CMilledPart.h"
#include "optimization/manual/PinCommands.h"

#include <gtest/gtest.h>

#include <malloc.h>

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

} // namespace
