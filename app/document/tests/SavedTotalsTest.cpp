// The cost totals a project file holds are those of its results as they are
// at the save: reading them (the Reports page's cost summary does) between
// two saves changes no byte, locked or not, whenever the price was set.
#include "ProjectDocumentFixture.h"

#include "foundation/CmdHistory.h"
#include "foundation/UserPrefsBase.h"
#include "model/CMilledPart.h"
#include "model/ISGSC.h"
#include "model/PartCommands.h"
#include "model/SizeCostRowCommands.h"
#include "optimization/TopLevelBOM.h"

#include <gtest/gtest.h>

namespace {

class SavedTotalsTest : public ProjectDocumentTest
{
protected:
    // Oak's row at 30.00 a sheet; eight 20 x 40 doors take two sheets.
    void SetUp() override
    {
        ProjectDocumentTest::SetUp();
        m_row = m_oak->GetSizeCosts().front();
        SetPrice(*m_row, 30);
    }

    static void SetPrice(ISGSC& row, double price)
    {
        const CMoney cost = CMoney::FromReal(price);
        row.SetUnitCost(&cost);
    }

    // A price typed into the library's row, as the Raw Materials page does.
    void TypePrice(double price)
    {
        std::shared_ptr<ISGSC> after = m_row->Clone();
        SetPrice(*after, price);
        GetCmdHistory()->Add(std::make_shared<SheetGoodRowEditCmd>(m_oak, m_row, after));
    }

    // A new project of eight doors.
    CMilledPart* NewProject()
    {
        m_doc.reset();
        m_doc = std::make_unique<CKWLDoc>();
        m_doc->SetShell(&m_shell);
        m_doc->OnNewDocument();
        CMilledPart* door = Append(m_oak, 20, 40, 8, QStringLiteral("Door"));
        GetCmdHistory()->Clear();
        return door;
    }

    // What the cost summary report reads: the project's total, made up to date.
    CMoney ReadTotal() const { return (*m_doc->GetBOMOptMgr()->GetSheetGoodsBOM()->GetTotalsDTO())[0]; }

    std::shared_ptr<ISGSC> m_row;
};

TEST_F(SavedTotalsTest, ReadingTheTotalsBetweenTwoSavesChangesNoByte)
{
    const struct
    {
        const char* name;
        bool locked;
        double typedBeforeRun; // 0: the library's price stays
        double expected;
    } cases[] = {
        { "unlocked", false, 0, 60 },
        { "unlocked, price typed before the run", false, 99, 198 },
        { "locked", true, 0, 60 },
        { "locked, price typed before the run", true, 99, 198 },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        SetPrice(*m_row, 30);
        NewProject();
        if (c.typedBeforeRun > 0)
            TypePrice(c.typedBeforeRun);
        RunJobs(*m_doc);
        if (c.locked) {
            ASSERT_TRUE(m_doc->LockProject());
        }
        const QByteArray saved = m_doc->StoreToBytes();
        EXPECT_EQ(ReadTotal().GetCount(), CMoney::FromReal(c.expected).GetCount());
        EXPECT_EQ(m_doc->StoreToBytes(), saved);
    }
}

// Switching Pro-Rate Costs changes what the totals come to without a run;
// the next save holds the new totals, read or not.
TEST_F(SavedTotalsTest, AfterProRatingIsSwitchedTheSaveHoldsTheTotalsItWouldRead)
{
    for (const bool locked : { false, true }) {
        SCOPED_TRACE(locked ? "locked" : "unlocked");
        m_prefs.prefs->SetFlag(PrefId::ProRateCosts, false);
        NewProject();
        RunJobs(*m_doc);
        if (locked) {
            ASSERT_TRUE(m_doc->LockProject());
        }
        m_prefs.prefs->SetFlag(PrefId::ProRateCosts, true);
        const QByteArray saved = m_doc->StoreToBytes();
        // 8 x 20 x 40 of 48 x 96 sheets (1.3889, shown as 1.39) at 30.00 a sheet.
        EXPECT_EQ(ReadTotal().GetCount(), CMoney::FromReal(30.0 * 1.39).GetCount());
        EXPECT_EQ(m_doc->StoreToBytes(), saved);
    }
}

// While an edit leaves a target pending, the totals stay those of the last
// run, whether or not anything read them between the run and the edit.
TEST_F(SavedTotalsTest, TotalsKeptWhileATargetIsPendingAreTheLastRunsReadOrNot)
{
    for (const bool readBeforeEdit : { false, true }) {
        SCOPED_TRACE(readBeforeEdit ? "read before the edit" : "not read");
        CMilledPart* door = NewProject();
        RunJobs(*m_doc);
        if (readBeforeEdit)
            ReadTotal();
        auto values = std::unique_ptr<CMilledPart>(door->Clone());
        values->SetLength(CDimension::FromInches(30));
        GetCmdHistory()->Add(std::make_shared<CPartEdit>(door, std::move(values)));
        ASSERT_FALSE(m_doc->IsFullyOptimized());
        EXPECT_EQ(ReadTotal().GetCount(), CMoney::FromReal(60).GetCount());
    }
}

} // namespace
