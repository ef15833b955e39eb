// A project reopened gives every diagram the label and the place it had when
// it was saved, also after a hand edit pinned one of them and when the
// library that opens it prices the stock otherwise (another home).
#include "ManualTestStrings.h"
#include "ProjectDocumentFixture.h"

#include "foundation/CmdHistory.h"
#include "model/CMaterials.h"
#include "model/CMilledPart.h"
#include "model/ISGSC.h"
#include "optimization/DiagramIndex.h"
#include "optimization/DisplayDiagram.h"
#include "optimization/StackOrders.h"
#include "optimization/manual/DiagramEditCommands.h"
#include "optimization/manual/PrepareForManualEditingCmd.h"

#include <gtest/gtest.h>

namespace {

constexpr int kPrefHideLayoutDupes = 2034;

void SetPrice(ISGSC& row, double price)
{
    const CMoney cost = CMoney::FromReal(price);
    row.SetUnitCost(&cost);
}

// Each diagram as listed (the thumbnails' and the printouts' order): its
// label, whether it is pinned and the parts on it.
std::vector<std::string> ListedDiagrams(CKWLDoc& doc, bool hideDupes)
{
    StackList stacks;
    doc.GetBOMOptMgr()->GetAllDiagrams(stacks);
    SortStacksFully(stacks);
    DisplayDiagramList shown;
    ExpandStacks(stacks, !hideDupes, shown);
    std::vector<std::string> lines;
    for (const DisplayDiagramPtr& diagram : shown) {
        QStringList parts;
        for (const DrawnPartPtr& drawn : GetCurrentParts(diagram))
            parts << drawn->GetPart()->GetDescription();
        parts.sort();
        lines.push_back(QStringLiteral("%1%2%3 %4")
                            .arg(GetDiagramIndex().FindDiagramLabel(diagram->GetStack()))
                            .arg(GetDiagramIndex().FindDiagramNumber(*diagram))
                            .arg(IsPinned(diagram) ? QStringLiteral(" pinned") : QString())
                            .arg(parts.join(QLatin1Char(',')))
                            .toStdString());
    }
    return lines;
}

// The Parts list's "Diagram #s" of every part.
std::vector<std::string> PartsDiagramNumbers(const CKWLDoc& doc)
{
    std::vector<std::string> lines;
    for (const CMilledPart* part : doc.GetPartList())
        lines.push_back(
            (part->GetDescription() + QStringLiteral(": ") + FormatPartDiagramList(*part)).toStdString());
    return lines;
}

struct ReopenCase
{
    const char* name;
    bool hideDupes;
    // The file is opened where the library's stock size has another price
    // and never saw the project's pinned row.
    bool newHome;
    // Copies of a back that takes a sheet of its own: a stack of identical
    // sheets beside the others.
    std::uint32_t backs;
};

void PrintTo(const ReopenCase& c, std::ostream* out)
{
    *out << c.name;
}

class ReopenedLabelsTest : public ProjectDocumentTest, public ::testing::WithParamInterface<ReopenCase>
{
protected:
    // The document's fixture installed its own string tables.
    void TearDown() override
    {
        ProjectDocumentTest::TearDown();
        InstallManualTestStrings(m_languageFolder.path());
    }

    static std::shared_ptr<CSheetGoodEx> AddPlywood(CMaterials& library, double price)
    {
        auto plywood = MakeSheetGood(QStringLiteral("Plywood 3/4 in"));
        const auto row = AddRow(*plywood, 0.75, 48, 96);
        row->SetUnlimited();
        SetPrice(*row, price);
        library.GetMaterials().push_back(plywood);
        return plywood;
    }

    // The sheet that holds a Door and nothing else.
    static StackPtr OneDoorSheet(CKWLDoc& doc)
    {
        StackList stacks;
        doc.GetBOMOptMgr()->GetAllDiagrams(stacks);
        for (const StackPtr& stack : stacks) {
            const DrawnPartList& parts = stack->GetCurrentParts();
            if (parts.size() == 1 && parts.front()->GetPart()->GetDescription() == QStringLiteral("Door"))
                return stack;
        }
        return nullptr;
    }

    // The Door taken up and put down elsewhere on its sheet, as the layouts
    // window does it: the diagram turns to its Manual Edit layout (pinned),
    // then the part moves.
    static void MoveTheDoor(const StackPtr& sheet)
    {
        auto prepare = std::make_shared<PrepareForManualEditingCmd>(sheet, 0);
        GetCmdHistory()->Add(prepare);
        const StackPtr edited = prepare->GetSpawnedStack() ? prepare->GetSpawnedStack() : sheet;
        const DrawnPartPtr door = edited->GetCurrentParts().front();
        platform::Rect rect = door->GetSheetRect();
        rect.Offset(20 * 16384, 10 * 16384);
        const auto placement = std::make_shared<DrawnPart>(door->GetPart(), door->IsRotated(), rect);
        GetCmdHistory()->Add(std::make_shared<PartMoveCmd>(edited, 0, door, placement));
    }
};

} // namespace

TEST_P(ReopenedLabelsTest, EveryDiagramKeepsItsLabelAndPlaceAfterTheProjectIsReopened)
{
    const ReopenCase& c = GetParam();
    m_prefs.prefs->SetFlag(kPrefHideLayoutDupes, c.hideDupes);
    const auto plywood = AddPlywood(*m_library, 42.50);
    Append(plywood, 23, 34.5, 2, QStringLiteral("Side"))->GetIDForEdit().SetNumber(1);
    Append(plywood, 22, 30, 3, QStringLiteral("Shelf"))->GetIDForEdit().SetNumber(2);
    Append(plywood, 15, 30, 2, QStringLiteral("Door"))->GetIDForEdit().SetNumber(3);
    if (c.backs > 0)
        Append(plywood, 47, 95, c.backs, QStringLiteral("Back"))->GetIDForEdit().SetNumber(4);
    RunJobs(*m_doc);

    const StackPtr oneDoor = OneDoorSheet(*m_doc);
    ASSERT_TRUE(oneDoor);
    ASSERT_EQ(ListedDiagrams(*m_doc, c.hideDupes).front(), "A1 Door")
        << "the sheet with most waste comes first";
    MoveTheDoor(oneDoor);
    const auto diagrams = ListedDiagrams(*m_doc, c.hideDupes);
    const auto parts = PartsDiagramNumbers(*m_doc);
    ASSERT_EQ(diagrams.front(), "A1 pinned Door");
    ASSERT_GT(diagrams.size(), 1U);

    const QString path = PathOf(QStringLiteral("Cabinet.kwxe"));
    ASSERT_TRUE(m_doc->DoSave(path, true));
    m_doc.reset();
    if (c.newHome) {
        m_library = new CMaterials(false);
        SetMaterialsLibrary(m_library);
        AddPlywood(*m_library, 0);
    }

    m_doc = std::make_unique<CKWLDoc>();
    m_doc->SetShell(&m_shell);
    ASSERT_TRUE(m_doc->OnOpenDocument(path));
    RunJobs(*m_doc);
    EXPECT_EQ(ListedDiagrams(*m_doc, c.hideDupes), diagrams);
    EXPECT_EQ(PartsDiagramNumbers(*m_doc), parts);
}

INSTANTIATE_TEST_SUITE_P(HomesAndDupes, ReopenedLabelsTest,
    ::testing::Values(ReopenCase { "SameHomeDupesShown", false, false, 0 },
        ReopenCase { "SameHomeDupesHidden", true, false, 0 },
        ReopenCase { "NewHomeDupesShown", false, true, 0 },
        ReopenCase { "NewHomeDupesHidden", true, true, 0 },
        ReopenCase { "NewHomeWithBacksDupesShown", false, true, 3 },
        ReopenCase { "NewHomeWithBacksDupesHidden", true, true, 3 }),
    [](const ::testing::TestParamInfo<ReopenCase>& param) { return std::string(param.param.name); });
