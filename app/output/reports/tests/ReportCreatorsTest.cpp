/*
 * Tests the report creators through ReportCreatorRegistry by turning each built row into one
 * string. Describe encodes a row's band, bold, indent, rule and note attributes, then its cells,
 * so one EXPECT_EQ compares a whole report. ReportCreatorsTest uses the shared test project for
 * column metadata, both cost modes, statistics with a hand-edited diagram, a row under two
 * targets, parts statistics and skipped parts. EmptyProjectReportsTest starts from an empty
 * project and adds materials, rows and parts itself, then runs the optimizer in one test.
 */
#include "output/reports/ReportCreatorRegistry.h"
#include "output/reports/SkippedPartsReportCreator.h"

#include "ReportsTestProject.h"

#include <gtest/gtest.h>

namespace {

// One row as text: the attributes, then the cells, so a failure shows all.
std::string Describe(const SimpleReportRow& row)
{
    // Produces for example "bold i0 r-1 n-1:" for a group heading and "band bold i0 r-1 n-1:" for
    // the project total; a plain detail row starts with a space.
    QString text = QStringLiteral("%1%2 i%3 r%4 n%5:")
                       .arg(row.plainBackground ? QString() : QStringLiteral("band "))
                       .arg(row.plainFirstCell ? QString() : QStringLiteral("bold"))
                       .arg(row.indent)
                       .arg(row.ruleFrom)
                       .arg(row.noteColumn);
    // Each cell is prefixed by '|', so empty cells show as consecutive bars and the cell count
    // stays visible.
    for (const QString& cell : row.cells)
        text += QLatin1Char('|') + cell;
    if (!row.noteText.isEmpty())
        text += QStringLiteral(" note=") + row.noteText;
    return text.toStdString();
}

std::vector<std::string> Describe(const SimpleReportPtr& report)
{
    std::vector<std::string> rows;
    for (const SimpleReportRow& row : report->GetRows())
        rows.push_back(Describe(row));
    return rows;
}

class ReportCreatorsTest : public ReportsProjectTest
{
};

TEST_F(ReportCreatorsTest, DescriptionsNameTheirColumnsAndAlignments)
{
    // Built over the fixture's document; GetMeta and GetCreator take a report id.
    ReportCreatorRegistry registry(m_doc);
    struct Case
    {
        int id;
        const char* title;
        std::vector<std::int32_t> captions;
        std::vector<std::int32_t> alignments;
        bool sortable;
    };
    // Ids 0 to 3 are the four registered reports; only the skipped parts report is sortable.
    const Case cases[] = {
        {0, "Cost Summary", {68, 4659, 4660, 4655, 4658}, {33, 34, 33, 34, 34}, false},
        {1, "Materials Statistics", {68, 69, 80, 85, 86, 87, 191}, {33, 34, 34, 34, 34, 34, 34}, false},
        {2, "Parts Statistics", {100, 96, 97, 98, 99}, {33, 34, 34, 34, 34}, false},
        {3, "Skipped Parts", {4190, 4185, 4656, 4187, 4654}, {33, 33, 33, 33, 34}, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.id);
        const SimpleReportMetaPtr meta = registry.GetMeta(c.id);
        ASSERT_TRUE(meta);
        EXPECT_EQ(meta->title.toStdString(), c.title);
        EXPECT_EQ(meta->columnCount, static_cast<int>(c.captions.size()));
        EXPECT_EQ(meta->captionIds, c.captions);
        EXPECT_EQ(meta->alignments, c.alignments);
        EXPECT_EQ(meta->sortable, c.sortable);
    }
    // Id 4 is past the last report, so neither a creator nor metadata exists for it.
    EXPECT_FALSE(registry.GetCreator(4));
    EXPECT_FALSE(registry.GetMeta(4));
}

// Whole sheets: Ash 1 × $30.00, thin Oak 1 × $40.00 and thick Oak 2 × $50.00 = $100.00. The
// project total is 30 + 40 + 100 = $170.00.
TEST_F(ReportCreatorsTest, CostSummaryInWholeSheetsAndProRated)
{
    // Bills by name, Oak's targets thinner first. The bill of the part
    // without material has an entry but no diagrams: its heading alone.
    const std::vector<std::string> wholeSheets = {
        "bold i0 r-1 n-1:|Ash||||",
        " i1 r-1 n-1:|" + Label(m_ashRow) + "|$30.00|Sheets|1|$30.00",
        " i1 r1 n-1:|Total||||$30.00",
        "bold i0 r-1 n-1:|Not Specified||||",
        "bold i0 r-1 n-1:|Oak||||",
        " i1 r-1 n-1:|" + Label(m_oakThin) + "|$40.00|Sheets|1|$40.00",
        " i1 r1 n-1:|Total||||$40.00",
        " i1 r-1 n-1:|" + Label(m_oakThick) + "|$50.00|Sheets|2|$100.00",
        " i1 r1 n-1:|Total||||$100.00",
        " i0 r-1 n-1:|||||",
        "band bold i0 r-1 n-1:|Project Total||||$170.00",
    };
    EXPECT_EQ(Describe(Build(kReportCostSummary)), wholeSheets);

    // Pro-rated: the sheet's share the parts take, two decimals, and the
    // cost of that share as shown (0.09 x 30.00).
    m_prefs.prefs->SetFlag(2026, true);
    // Pro-rated project total: 2.70 + 40.00 + 50.00 = $92.70, down from $170.00 because thick Oak
    // now counts 1.00 sheet.
    const std::vector<std::string> proRated = {
        "bold i0 r-1 n-1:|Ash||||",
        " i1 r-1 n-1:|" + Label(m_ashRow) + "|$30.00|Sheets|0.09|$2.70",
        " i1 r1 n-1:|Total||||$2.70",
        "bold i0 r-1 n-1:|Not Specified||||",
        "bold i0 r-1 n-1:|Oak||||",
        " i1 r-1 n-1:|" + Label(m_oakThin) + "|$40.00|Sheets|1.00|$40.00",
        " i1 r1 n-1:|Total||||$40.00",
        " i1 r-1 n-1:|" + Label(m_oakThick) + "|$50.00|Sheets|1.00|$50.00",
        " i1 r1 n-1:|Total||||$50.00",
        " i0 r-1 n-1:|||||",
        "band bold i0 r-1 n-1:|Project Total||||$92.70",
    };
    EXPECT_EQ(Describe(Build(kReportCostSummary)), proRated);
}

TEST_F(ReportCreatorsTest, MaterialsStatisticsMarkTheHandEditedDiagram)
{
    // The project total sums the sets: parts area 3 + 32 + 32 = 67 ft2, perimeter 12 + 24 + 48 =
    // 84 ft, stock 8 + 8 + 16 = 32 ft. Cuts and cut length stay "*" because thin Oak has none
    // valid.
    const std::vector<std::string> expected = {
        "bold i0 r-1 n-1:|Ash||||||",
        " i1 r-1 n-1:|" + Label(m_ashRow) + "|90.6%|3.00 ft2|2|7.50 ft|12.00 ft|8.00 ft",
        " i1 r1 n-1:|Total|90.6%|3.00 ft2|2|7.50 ft|12.00 ft|8.00 ft",
        "bold i0 r-1 n-1:|Not Specified||||||",
        "bold i0 r-1 n-1:|Oak||||||",
        " i1 r-1 n-1:|" + Label(m_oakThin) + "|0.0%|32.00 ft2|*|*|24.00 ft|8.00 ft",
        " i1 r1 n-1:|Total|0.0%|32.00 ft2|*|*|24.00 ft|8.00 ft",
        " i1 r-1 n-1:|" + Label(m_oakThick) + "|50.0%|32.00 ft2|4|15.00 ft|48.00 ft|16.00 ft",
        " i1 r1 n-1:|Total|50.0%|32.00 ft2|4|15.00 ft|48.00 ft|16.00 ft",
        " i0 r-1 n-1:|||||||",
        "band bold i0 r-1 n-1:|Project Total|47.7%|67.00 ft2|*|*|84.00 ft|32.00 ft",
        " i0 r-1 n-1:|||||||",
        " i0 r-1 n-1:|||||||",
        " i0 r-1 n-1:|* Manually edited diagram.||||||",
    };
    EXPECT_EQ(Describe(Build(kReportMaterialsStats)), expected);
}

// A sheet pinned on a row made thicker while locked stays with the target
// that cut it, while the target of the row's thickness takes the same row:
// each report lists that row once, under the first target that has it, its
// sheets counted, priced and measured as a whole.
TEST_F(ReportCreatorsTest, ARowUnderTwoTargetsIsOneLineOfEachReport)
{
    // Adds one more thick Oak sheet under m_top's target, so thick Oak now counts 3 sheets at
    // $50.00 = $150.00 on one line.
    Optimized(TargetOf(m_top),
        { MakeStack(StockSpec { m_oak, m_oakThick, 0 }, { Drawn(m_top, 0, 0, 10, 20) }, 1) });
    // Tracks the current material from bold indent-0 headings and keeps only Oak detail rows
    // (indent 1, no rule) naming the thick size.
    const auto linesOf = [this](int report) {
        std::vector<std::string> lines;
        const SimpleReportPtr built = Build(report);
        QString material;
        for (const SimpleReportRow& row : built->GetRows())
            if (row.indent == 0 && !row.plainFirstCell)
                material = row.cells.at(0);
            else if (material == QStringLiteral("Oak") && row.indent == 1 && row.ruleFrom < 0
                && row.cells.at(0).toStdString() == Label(m_oakThick))
                lines.push_back(Describe(row));
        return lines;
    };
    EXPECT_EQ(linesOf(kReportCostSummary),
        (std::vector<std::string> { " i1 r-1 n-1:|" + Label(m_oakThick) + "|$50.00|Sheets|3|$150.00" }));
    // The statistics report must also list that row exactly once.
    EXPECT_EQ(linesOf(kReportMaterialsStats).size(), 1U);
}

TEST_F(ReportCreatorsTest, PartsStatisticsPerMaterialName)
{
    const std::string unspecified = m_loose->GetMaterialName().toStdString();
    ASSERT_FALSE(unspecified.empty());
    // Project total: 5 + 2 + 5 = 12, 2 + 2 + 0 = 4, 5.00 + 2.78 + 64.00 = 71.78 ft2 and 20 + 10 +
    // 72 = 102 ft.
    const std::vector<std::string> expected = {
        " i0 r-1 n-1:|Ash|5|2|5.00 ft2|20.00 ft",
        " i0 r-1 n-1:|" + unspecified + "|2|2|2.78 ft2|10.00 ft",
        " i0 r-1 n-1:|Oak|5|0|64.00 ft2|72.00 ft",
        " i0 r-1 n-1:|||||",
        "band bold i0 r-1 n-1:|Project Total|12|4|71.78 ft2|102.00 ft",
    };
    EXPECT_EQ(Describe(Build(kReportPartsStats)), expected);
}

TEST_F(ReportCreatorsTest, SkippedPartsWithReasonNotes)
{
    const std::string unspecified = m_loose->GetMaterialName().toStdString();
    // The explanation sits in noteText with the note in column 2, not in the cells.
    const std::vector<std::string> expected = {
        " i0 r-1 n2:|3|Block|Insufficient inventory|Ash|2 of 5 note=There is not enough inventory of the "
        "specified material, in the appropriate sizes for this part.",
        " i0 r-1 n2:|4|Spare|Unspecified material|" + unspecified
            + "|2 of 2 note=No material name is specified for this part.",
    };
    EXPECT_EQ(Describe(Build(kReportSkippedParts)), expected);

    // A reason without texts of its own gives an empty cell and note.
    m_loose->SetSkipReason(6);
    const auto rows = Build(kReportSkippedParts)->GetRows();
    // The row is still reported; only its reason cell and note become empty.
    ASSERT_EQ(rows.size(), 2U);
    EXPECT_EQ(rows[1].cells[2], QString());
    EXPECT_EQ(rows[1].noteText, QString());
}

} // namespace

namespace {

// Uses its own ReportsDoc over the fixture's bill manager rather than the shared report project.
class EmptyProjectReportsTest : public ProjectTest
{
protected:
    void SetUp() override
    {
        ProjectTest::SetUp();
        m_prefs.prefs->SetInt(3050, 0); // square inches
        m_prefs.prefs->SetInt(3051, 3); // inches
        // Without this the creators find no manager and every report comes back empty.
        m_doc.manager = m_bom;
    }

    SimpleReportPtr Build(int id)
    {
        // Refreshed on each call so that parts added inside a test are seen by the reports.
        m_doc.parts = Parts();
        ReportCreatorRegistry registry(m_doc);
        return registry.GetCreator(id)->Build();
    }

    ReportsDoc m_doc;
};

// Only the cost summary keeps its blank row and zero project total; the other three reports have
// no rows.
TEST_F(EmptyProjectReportsTest, NothingOptimizedLeavesOnlyTheTotalsThatAlwaysShow)
{
    EXPECT_EQ(Describe(Build(kReportCostSummary)),
              (std::vector<std::string> {" i0 r-1 n-1:|||||", "band bold i0 r-1 n-1:|Project Total||||$0.00"}));
    EXPECT_TRUE(Build(kReportMaterialsStats)->GetRows().empty());
    EXPECT_TRUE(Build(kReportPartsStats)->GetRows().empty());
    EXPECT_TRUE(Build(kReportSkippedParts)->GetRows().empty());
}

TEST_F(EmptyProjectReportsTest, MaterialNamesDifferingInCaseAreTwoGroups)
{
    AddPart(AddMaterial(QStringLiteral("oak")), Inches(0.75), 1);
    // Three parts in all: one copy of "oak" and two of "Oak", under names differing only in case.
    AddPart(AddMaterial(QStringLiteral("Oak")), Inches(0.75), 2);
    // 10 x 20 parts: 200 square inches and 60 inches around a copy.
    EXPECT_EQ(Describe(Build(kReportPartsStats)),
              (std::vector<std::string> {
                  " i0 r-1 n-1:|Oak|2|2|400.00 in2|120.00 in",
                  " i0 r-1 n-1:|oak|1|1|200.00 in2|60.00 in",
                  " i0 r-1 n-1:|||||",
                  "band bold i0 r-1 n-1:|Project Total|3|3|600.00 in2|180.00 in",
              }));
}

// Row 1 is the full stack and row 2 the empty one, after the Birch heading at row 0.
TEST_F(EmptyProjectReportsTest, WasteOfAnEmptyAndOfAFullSheet)
{
    auto material = AddMaterial(QStringLiteral("Birch"));
    AddRow(*material, 0.75, 10, 20)->SetUnlimited();
    CMilledPart* part = AddPart(material, Inches(0.75), 1);
    m_bom->AddParts(Parts());
    const OptimizationTargetPtr target = TargetOf(part);
    // A sheet filled by its part, and a sheet of no size: 0 % and 100 %.
    const StackPtr full = StackFor(target, {part}, 1);
    auto zeroRow = AddRow(*material, 0.75, 0, 0);
    // A stack on a row of size 0 x 0 with no parts drawn on it.
    const StackPtr empty = MakeStack(StockSpec {material, zeroRow, 0}, {}, 1);
    Optimized(target, {full, empty});
    const auto rows = Build(kReportMaterialsStats)->GetRows();
    ASSERT_GE(rows.size(), 3U);
    EXPECT_EQ(rows[1].cells[1], QStringLiteral("0.0%"));
    EXPECT_EQ(rows[2].cells[1], QStringLiteral("100.0%"));
}

// A new row whose sizes were never typed is "0 x 0": such a size, and one
// without a width, is no stock. After a run of the optimizer the reports
// name only the sheets cut.
TEST_F(EmptyProjectReportsTest, ASizeWithoutWidthOrLengthIsNeverReported)
{
    // Birch gets a default size-cost row, a row without width and one 48 x 96 sheet; only the last
    // may be reported.
    auto birch = AddMaterial(QStringLiteral("Birch"));
    birch->GetSizeCosts().push_back(std::make_shared<SheetGoodSizeCost>());
    AddRow(*birch, 0.75, 0, 96)->SetUnlimited();
    const auto sheet = AddRow(*birch, 0.75, 48, 96);
    sheet->SetUnlimited();
    AddPart(birch, Inches(0.75), 4);
    m_bom->AddParts(Parts());
    OptTargetList pending;
    m_bom->CollectPendingJobs(kCollectPendingTargets, pending);
    // Exactly one pending target is expected, since all four parts share one material and
    // thickness.
    ASSERT_EQ(pending.size(), 1U);
    BOMOptMgr::RunOptimizationJob(
        *m_bom->MakeOptimizationJob(std::dynamic_pointer_cast<OptimizationTarget>(pending[0]), m_doc));
    // Run after the job so that the bill holds the results the reports then read.
    m_bom->AfterOptimizationRun();
    for (const int report : { kReportCostSummary, kReportMaterialsStats }) {
        SCOPED_TRACE(report);
        const SimpleReportPtr built = Build(report);
        std::vector<QString> sizes; // the first cells of the detail lines
        for (const SimpleReportRow& row : built->GetRows())
            if (row.indent == 1 && row.ruleFrom < 0)
                sizes.push_back(row.cells[0]);
        EXPECT_EQ(sizes, std::vector<QString> { sheet->GetDescription() });
    }
}

} // namespace
