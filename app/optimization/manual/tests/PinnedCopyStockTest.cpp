// A sheet pinned before a lock, its row made thicker while the project is
// locked: at the unlock the library gets a row of its own for the pinned
// sheet, of the size the sheet was cut from, beside the row the user edited.
// Both stand for the one stock the user holds, which the bill must give out
// once: the user has two sheets, and no more come from stock.
#include "LibraryFolderFixture.h"
#include "ManualTestStrings.h"
#include "ProjectEditSteps.h"

#include "document/LockProjectCmd.h"
#include "model/ISGSC.h"
#include "model/SizeCostRowCommands.h"
#include "optimization/MaterialBOM.h"
#include "optimization/SGBOMLineItem.h"
#include "optimization/TopLevelBOM.h"

#include <gtest/gtest.h>

namespace {

const QString kPlywood = QStringLiteral("Plywood 1/2 in");

// Plywood 1/2 in, two sheets in stock and more to buy. Five backs fill a
// sheet each; the shelf has a sheet of its own.
class PinnedCopyStockTest : public LibraryFolderTest
{
protected:
    void SetUp() override
    {
        LibraryFolderTest::SetUp();
        const auto plywood = AddMaterial(kPlywood);
        const auto row = AddRow(*plywood, 0.5, 48, 96);
        row->SetInventory(2);
        row->SetCanBuyMore(true);
        plywood->EnsureAssigned();
        row->EnsureAssigned();
        m_library->Store();
        for (const auto& [name, width, length, copies] :
            { std::tuple { "Back", 47.0, 95.0, 5U }, std::tuple { "Shelf", 20.0, 30.0, 1U } }) {
            auto part = MakePart(1, width, length, copies, plywood);
            part->SetDescription(QString::fromLatin1(name));
            part->SetThickness(CDimension::FromInches(0.5));
            m_doc->AppendPart(part.release());
        }
        RunJobs(*m_doc);
        GetCmdHistory()->Clear();
    }

    // The document's fixture installed its own string tables.
    void TearDown() override
    {
        LibraryFolderTest::TearDown();
        InstallManualTestStrings(m_languageFolder.path());
    }

    void Do(const std::shared_ptr<CommandBase>& command)
    {
        GetCmdHistory()->Add(command);
        if (!m_doc->IsFullyOptimized() && !m_doc->IsProjectLocked())
            RunJobs(*m_doc);
    }

    StackPtr SheetWith(const QString& part) const
    {
        StackList stacks;
        m_doc->GetBOMOptMgr()->GetAllDiagrams(stacks);
        for (const StackPtr& stack : stacks)
            for (const DrawnPartPtr& drawn : stack->GetCurrentParts())
                if (drawn->GetPart() && drawn->GetPart()->GetDescription() == part)
                    return stack;
        return nullptr;
    }

    // The sheets the B.O.M. takes from stock, over all its lines.
    std::uint32_t SheetsFromStock() const
    {
        std::uint32_t sheets = 0;
        const auto bill = m_doc->GetBOMOptMgr()->GetSheetGoodsBOM();
        for (int i = 0; i < static_cast<int>(bill->GetCount()); ++i) {
            const MaterialBOMPtr material = bill->GetMaterialBOM(i);
            for (unsigned line = 0; line < material->GetLineItemCount(); ++line)
                if (const auto item = std::dynamic_pointer_cast<SGBOMLineItem>(material->GetLineItem(line)))
                    sheets += item->GetSheetsFromStock();
        }
        return sheets;
    }
};

TEST_F(PinnedCopyStockTest, TheRowAndThePinnedSheetsCopyGiveOutItsStockOnce)
{
    // Pin the shelf's sheet, Lock, make the row 1 in thick, Unlock, make
    // the backs 1 in thick: the steps taken in the window.
    const StackPtr shelfSheet = SheetWith(QStringLiteral("Shelf"));
    ASSERT_TRUE(shelfSheet);
    Do(std::make_shared<PinDiagramCmd>(shelfSheet, 0));
    Do(std::make_shared<LockProjectCmd>(LockProjectCmd::Lock));
    const auto plywood = m_library->FindMaterial(kPlywood);
    ASSERT_TRUE(plywood);
    const std::shared_ptr<ISGSC> row = plywood->GetSizeCosts().front();
    std::shared_ptr<ISGSC> thicker = row->Clone();
    thicker->SetThickness(CDimension::FromInches(1.0));
    Do(std::make_shared<SheetGoodRowEditCmd>(plywood, row, thicker));
    Do(std::make_shared<LockProjectCmd>(LockProjectCmd::Unlock));
    EditPartValues(FindPart(*m_doc, QStringLiteral("Back")),
        [](CMilledPart& back) { back.SetThickness(CDimension::FromInches(1.0)); });
    if (!m_doc->IsFullyOptimized())
        RunJobs(*m_doc);

    // The case is reached: the shelf's sheet stays pinned on a row of its
    // own of the old size, and the backs are cut from the edited row.
    ASSERT_TRUE(SheetWith(QStringLiteral("Shelf")));
    EXPECT_TRUE(SheetWith(QStringLiteral("Shelf"))->IsPinned());
    const auto& rows = m_library->FindMaterial(kPlywood)->GetSizeCosts();
    ASSERT_EQ(rows.size(), 2U);
    EXPECT_DOUBLE_EQ(rows[0]->GetThickness().GetInches(), 1.0);
    EXPECT_DOUBLE_EQ(rows[1]->GetThickness().GetInches(), 0.5);
    EXPECT_EQ(rows[0]->GetInventory(), 2U) << "the user's row keeps its stock";

    EXPECT_EQ(SheetsFromStock(), 2U) << "two sheets in stock, taken once";
}

} // namespace
