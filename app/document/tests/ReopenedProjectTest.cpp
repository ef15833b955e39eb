// An unlocked project saved and opened again: its unpinned sheets are worked
// out anew, but its pinned sheets come back in the order and with the labels
// they had, and every part shows the skip reason it showed.
#include "ProjectDocumentFixture.h"

#include "model/CMilledPart.h"
#include "model/CSkippedPartInfo.h"
#include "optimization/DiagramIndex.h"

#include <gtest/gtest.h>

#include <functional>

namespace {

class ReopenedProjectTest : public ProjectDocumentTest
{
protected:
    // Plywood with one sheet in stock, none to buy; two parts of which four
    // copies fill a sheet.
    void BuildLimitedProject(std::uint32_t copies)
    {
        m_plywood = AddMaterial(QStringLiteral("Plywood"));
        const auto row = AddRow(*m_plywood, 0.75, 48, 96);
        row->SetInventory(1);
        row->SetCanBuyMore(false);
        m_left = Append(m_plywood, 23.9, 47.9, copies, QStringLiteral("Left"));
        m_right = Append(m_plywood, 23.9, 47.9, copies, QStringLiteral("Right"));
        RunJobs(*m_doc);
    }

    // Each part with its sheets' labels and its skip reason, as the Parts
    // list and the take-off list show them.
    static std::vector<std::string> Shown(const CKWLDoc& doc)
    {
        std::vector<std::string> rows;
        for (const CMilledPart* part : doc.GetPartList())
            rows.push_back(QStringLiteral("%1: %2, reason '%3'")
                               .arg(part->GetDescription(), FormatPartDiagramList(*part),
                                    part->GetSkipInfo().GetReasonText())
                               .toStdString());
        return rows;
    }

    static std::vector<std::string> Reasons(const CKWLDoc& doc)
    {
        std::vector<std::string> rows;
        for (const CMilledPart* part : doc.GetPartList())
            rows.push_back(QStringLiteral("%1: '%2'")
                               .arg(part->GetDescription(), part->GetSkipInfo().GetReasonText())
                               .toStdString());
        return rows;
    }

    // Saved, then opened as a new start of the program would open it, and
    // its results worked out as the Layouts page asks for them.
    std::unique_ptr<CKWLDoc> SaveAndReopen()
    {
        const QString path = PathOf(QStringLiteral("Cabinet.kwxe"));
        EXPECT_TRUE(m_doc->DoSave(path, true));
        auto doc = std::make_unique<CKWLDoc>();
        doc->SetShell(&m_shell);
        EXPECT_TRUE(doc->OnOpenDocument(path));
        RunJobs(*doc);
        return doc;
    }

    StackPtr SheetOf(const CMilledPart* part) const
    {
        StackList stacks;
        m_doc->GetBOMOptMgr()->GetAllDiagrams(stacks);
        for (const StackPtr& stack : stacks) {
            std::vector<CMilledPart*> placed;
            stack->CollectPlacedParts(placed);
            if (std::find(placed.begin(), placed.end(), part) != placed.end())
                return stack;
        }
        return nullptr;
    }

    std::shared_ptr<CSheetGoodEx> m_plywood;
    CMilledPart* m_left = nullptr;
    CMilledPart* m_right = nullptr;
};

// Two sheets alike in size and waste, pinned in the order other than the
// one they are shown in: the open's run adds the pinned sheets as the file
// lists them, and equal sheets keep that order.
TEST_F(ReopenedProjectTest, PinnedSheetsComeBackInTheirOrderWithTheirLabels)
{
    m_left = Append(m_oak, 23.9, 47.9, 4, QStringLiteral("Left"));
    m_right = Append(m_oak, 23.9, 47.9, 4, QStringLiteral("Right"));
    RunJobs(*m_doc);
    const StackPtr leftSheet = SheetOf(m_left);
    const StackPtr rightSheet = SheetOf(m_right);
    ASSERT_TRUE(leftSheet && rightSheet);
    ASSERT_NE(leftSheet, rightSheet) << "each part fills a sheet of its own";
    const std::vector<std::string> numbered = Shown(*m_doc);
    ASSERT_EQ(numbered[0], "Left: A1, reason ''");
    ASSERT_EQ(numbered[1], "Right: A2, reason ''");

    m_doc->GetBOMOptMgr()->PinDiagram(rightSheet);
    m_doc->GetBOMOptMgr()->PinDiagram(leftSheet);
    m_doc->GetBOMOptMgr()->AfterOptimizationRun();
    const std::vector<std::string> saved = Shown(*m_doc);
    EXPECT_EQ(saved, numbered);

    const auto reopened = SaveAndReopen();
    StackList pinned;
    reopened->GetBOMOptMgr()->GetAllPinnedStacks(pinned);
    EXPECT_EQ(pinned.size(), 2U);
    EXPECT_EQ(Shown(*reopened), saved);
}

class ReopenedReasonsTest;

// Each row: how the project came to show its skip reasons before the save.
struct ReasonCase
{
    const char* name;
    std::function<void(ReopenedReasonsTest&)> before;
};

void PrintTo(const ReasonCase& row, std::ostream* out)
{
    *out << row.name;
}

class ReopenedReasonsTest : public ReopenedProjectTest, public ::testing::WithParamInterface<ReasonCase>
{
public:
    using ReopenedProjectTest::BuildLimitedProject;
    using ReopenedProjectTest::SheetOf;
    using ReopenedProjectTest::m_doc;
    using ReopenedProjectTest::m_left;
    using ReopenedProjectTest::m_right;
};

TEST_P(ReopenedReasonsTest, EveryPartShowsTheReasonItShowed)
{
    GetParam().before(*this);
    if (HasFatalFailure())
        return;
    const std::vector<std::string> saved = Reasons(*m_doc);
    const auto reopened = SaveAndReopen();
    EXPECT_EQ(Reasons(*reopened), saved);
}

const ReasonCase kReasonCases[] = {
    // Four copies of eight skipped for want of sheets, then the part given
    // no copies: no run sets its reason again.
    { "APartOfNoCopies",
        [](ReopenedReasonsTest& test) {
            test.BuildLimitedProject(8);
            ASSERT_EQ(test.m_left->GetSkipInfo().GetReason(), CSkippedPartInfo::NoInventory);
            test.m_left->SetCopies(0);
        } },
    // The only sheet in stock pinned: the open's run has no stock left to
    // offer, and the copies it cannot place still lack inventory.
    { "TheLastSheetInStockPinned",
        [](ReopenedReasonsTest& test) {
            test.BuildLimitedProject(4);
            ASSERT_EQ(test.m_right->GetSkipInfo().GetReason(), CSkippedPartInfo::NoInventory);
            const StackPtr sheet = test.SheetOf(test.m_left);
            ASSERT_TRUE(sheet);
            test.m_doc->GetBOMOptMgr()->PinDiagram(sheet);
        } },
};

INSTANTIATE_TEST_SUITE_P(Cases, ReopenedReasonsTest, ::testing::ValuesIn(kReasonCases),
    [](const ::testing::TestParamInfo<ReasonCase>& row) { return std::string(row.param.name); });

} // namespace
