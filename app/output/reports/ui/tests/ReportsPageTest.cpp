/*
 * Tests the Reports page through ReportsViewMgr, with the fixture acting as its host. The host
 * supplies a fixed parent and rect, an optimization that counts its calls and answers false while
 * m_cancel is set, and an optional hook for each report shown. The cases cover the headings-only
 * first view and rebuilds batched while hidden. They check that a cancelled run leaves a report
 * owed until the next showing or a repeat click, and that the host hears exactly once per report
 * shown. Others cover cell styling, clipboard text, relabelling without a rebuild, painted pixels
 * and fixed column widths.
 */
#include "output/reports/ui/ReportsFrame.h"
#include "output/reports/ui/ReportsViewMgr.h"

#include "ReportsTestProject.h"
#include "foundation/UIResources.h"
#include "gridctrl/CUGHeadings.h"
#include "gridctrl/CUGRowMode.h"
#include "platform/ui/ColorRef.h"

#include <QApplication>
#include <QClipboard>
#include <QLabel>
#include <QListWidget>
#include <QTest>
#include <QWidget>

#include <gtest/gtest.h>

#include <functional>
#include <utility>
#include <vector>

namespace {

// The main view as the page sees it: a parent window and an optimization
// that counts its calls and may be cancelled.
class ReportsPageTest : public ReportsProjectTest, public IReportsPageHost
{
protected:
    // ReportsFrame.cpp reads this same flag as kPrefGridlines, so the grid draws its lines.
    void SetUp() override
    {
        ReportsProjectTest::SetUp();
        m_parent.resize(900, 500);
        m_prefs.prefs->SetFlag(2036, true);
    }

    QWidget* GetPageParent() override { return &m_parent; }
    QRect GetPageRect() const override { return QRect(0, 0, 900, 500); }
    IOptimizationDoc& GetReportsDocument() override { return m_doc; }
    // Every call is counted, cancelled ones too, so the count shows how many builds asked for
    // results.
    bool OptimizeForReports() override
    {
        ++m_optimizeCalls;
        return !m_cancel;
    }
    void OnReportShown() override
    {
        // The hook stays empty unless a test listens, so notifications then go nowhere.
        if (m_reportShown)
            m_reportShown();
    }

    static QString Heading(CUGRowMode& grid, int column)
    {
        CUGCell cell;
        // Row -1 is read as the top heading row, which is where the tests expect heading text.
        grid.GetCellWithDefaults(column, -1, &cell);
        return cell.GetText();
    }

    static QString Text(CUGRowMode& grid, int column, int row)
    {
        CUGCell cell;
        grid.GetCellWithDefaults(column, row, &cell);
        return cell.GetText();
    }

    QWidget m_parent;
    int m_optimizeCalls = 0;
    bool m_cancel = false;
    std::function<void()> m_reportShown;
};

TEST_F(ReportsPageTest, ANewPageShowsTheCostSummaryHeadingsAndBuildsNothing)
{
    // Constructing the page alone must not optimize: the constructor shows columns only, with no
    // table.
    ReportsViewMgr page(*this);
    CUGRowMode& grid = page.GetReportGrid();
    EXPECT_EQ(grid.GetColumnCount(), 5);
    EXPECT_EQ(grid.GetRowCount(), 0);
    EXPECT_EQ(Heading(grid, 0), QStringLiteral("Material Name and Size"));
    EXPECT_EQ(page.GetFrame().GetGridPane().GetCaption().text(), QStringLiteral("Cost Summary"));
    QListWidget& list = page.GetFrame().GetListPane().GetList();
    ASSERT_EQ(list.count(), 4);
    EXPECT_EQ(list.item(1)->text(), QStringLiteral("Materials Statistics"));
    EXPECT_EQ(list.item(3)->text(), QStringLiteral("Skipped Parts"));
    EXPECT_EQ(list.currentRow(), 0);
    EXPECT_EQ(m_optimizeCalls, 0);
    EXPECT_FALSE(page.HasReportRows());
}

TEST_F(ReportsPageTest, ChangesWhileHiddenRebuildOnceWhenShown)
{
    ReportsViewMgr page(*this);
    page.Show(false);
    page.OnUpdate(0x1, false);
    page.OnUpdate(0x400, false);
    EXPECT_EQ(m_optimizeCalls, 0);
    // 0x1 and 0x400 both share bits with kRelevantChanges, so the accumulated 0x401 causes exactly
    // one rebuild.
    page.Show(true);
    EXPECT_EQ(m_optimizeCalls, 1);
    EXPECT_TRUE(page.HasReportRows());
    page.Show(false);
    // The previous showing cleared m_accumulated and the build succeeded, so nothing is owed.
    page.Show(true); // nothing arrived meanwhile
    EXPECT_EQ(m_optimizeCalls, 1);

    // Shown: a relevant change rebuilds at once, others are ignored.
    page.OnUpdate(0x2 | 0x1000, true);
    // 0x2 and 0x1000 share no bit with kRelevantChanges, so nothing is built; 0x800000 does, so
    // the next update rebuilds at once.
    EXPECT_EQ(m_optimizeCalls, 1);
    page.OnUpdate(0x800000, true);
    EXPECT_EQ(m_optimizeCalls, 2);
    page.Show(false);
    page.OnUpdate(0x2, false);
    page.Show(true);
    // The 0x2 stored while hidden is irrelevant, so showing again builds nothing.
    EXPECT_EQ(m_optimizeCalls, 2);
}

TEST_F(ReportsPageTest, ACancelledOptimizationLeavesTheHeadingsAndNoRows)
{
    ReportsViewMgr page(*this);
    m_cancel = true;
    page.SelectReport(kReportSkippedParts);
    CUGRowMode& grid = page.GetReportGrid();
    EXPECT_EQ(m_optimizeCalls, 1);
    EXPECT_EQ(grid.GetRowCount(), 0);
    // Show fetches the new report's meta after the cancelled build, so the Skipped Parts headings
    // appear even with no table.
    EXPECT_EQ(Heading(grid, 0), QStringLiteral("Part #"));
    EXPECT_EQ(page.GetFrame().GetGridPane().GetCaption().text(), QStringLiteral("Skipped Parts"));
    // The list follows the model even though its signals were blocked while the row was set.
    EXPECT_EQ(page.GetFrame().GetListPane().GetList().currentRow(), kReportSkippedParts);
}

// However a build meets a cancelled run, the report stays owed: the next
// showing of the page builds it (one optimization, which finds results
// computed meanwhile or runs), and after that showing again builds nothing.
TEST_F(ReportsPageTest, ABuildWhoseRunWasCancelledIsBuiltAtTheNextShowing)
{
    const struct
    {
        const char* name;
        std::function<void(ReportsViewMgr&)> cancelledBuild;
    } ways[] = {
        { "shown after a change",
            [](ReportsViewMgr& page) {
                page.Show(false);
                page.OnUpdate(0x1, false);
                page.Show(true);
            } },
        { "a change while shown",
            [](ReportsViewMgr& page) {
                page.Show(true);
                page.OnUpdate(0x8, true);
            } },
        { "another report chosen",
            [](ReportsViewMgr& page) {
                // setCurrentRow emits currentRowChanged, which builds the new report through
                // OnListSelChange.
                page.GetFrame().GetListPane().GetList().setCurrentRow(kReportPartsStats);
            } },
    };
    for (const auto& way : ways) {
        SCOPED_TRACE(way.name);
        ReportsViewMgr page(*this);
        // The fixture's counter carries across iterations, so each way starts from zero.
        m_optimizeCalls = 0;
        m_cancel = true;
        way.cancelledBuild(page);
        ASSERT_EQ(m_optimizeCalls, 1);
        ASSERT_FALSE(page.HasReportRows());

        // Hidden and shown again with nothing changed meanwhile.
        m_cancel = false;
        page.Show(false);
        // Nothing accumulated, but the cancelled build left IsWaitingForResults true, so this
        // showing rebuilds.
        page.Show(true);
        EXPECT_EQ(m_optimizeCalls, 2);
        EXPECT_TRUE(page.HasReportRows());
        page.Show(false);
        page.Show(true);
        // The successful build cleared the waiting flag, so the second showing builds nothing.
        EXPECT_EQ(m_optimizeCalls, 2);
    }
}

// A click on the report already chosen builds it when its run was
// cancelled, and only then; a click on another report asks once.
TEST_F(ReportsPageTest, ChoosingTheSameReportAgainBuildsItOnlyWhileItIsOwed)
{
    ReportsViewMgr page(*this);
    // The parent must be visible so the list has item geometry for the mouse clicks.
    m_parent.show();
    page.Show(true);
    QListWidget& list = page.GetFrame().GetListPane().GetList();
    auto click = [&](int row) {
        QTest::mouseClick(list.viewport(), Qt::LeftButton, {}, list.visualItemRect(list.item(row)).center());
    };
    m_cancel = true;
    click(kReportMaterialsStats);
    // The click changed the row, so currentRowChanged built it (cancelled); the press had stored
    // row 0, so sameReportChosen did not fire as well.
    EXPECT_EQ(m_optimizeCalls, 1);
    EXPECT_FALSE(page.HasReportRows());
    click(kReportMaterialsStats); // cancelled again
    // The press stored the current row, so the click emits sameReportChosen, and the waiting flag
    // makes it rebuild.
    EXPECT_EQ(m_optimizeCalls, 2);
    m_cancel = false;
    click(kReportMaterialsStats);
    EXPECT_EQ(m_optimizeCalls, 3);
    EXPECT_TRUE(page.HasReportRows());
    click(kReportMaterialsStats);
    // The last build found results, so the repeat click does nothing.
    EXPECT_EQ(m_optimizeCalls, 3);
    EXPECT_EQ(page.GetCurrentReport(), kReportMaterialsStats);
}

// The host hears once of every report the page shows, when the page shows
// it, so that the commands acting on the report shown follow it at once.
TEST_F(ReportsPageTest, TheHostHearsOfEachReportShownOnceItShowsIt)
{
    m_parent.show();
    const auto click = [](ReportsViewMgr& page, int row) {
        QListWidget& list = page.GetFrame().GetListPane().GetList();
        QTest::mouseClick(list.viewport(), Qt::LeftButton, {}, list.visualItemRect(list.item(row)).center());
    };
    const struct
    {
        const char* name;
        // owe runs before the hook is set, so its own notifications are not counted.
        std::function<void(ReportsViewMgr&)> owe; // before the host listens
        std::function<void(ReportsViewMgr&)> show;
        int report;
    } ways[] = {
        { "another report clicked", {}, [&](ReportsViewMgr& page) { click(page, kReportPartsStats); },
            kReportPartsStats },
        { "a report chosen by the program", {},
            [](ReportsViewMgr& page) { page.SelectReport(kReportSkippedParts); }, kReportSkippedParts },
        { "shown after a change",
            [](ReportsViewMgr& page) {
                page.Show(false);
                page.OnUpdate(0x1, false);
            },
            [](ReportsViewMgr& page) { page.Show(true); }, kReportCostSummary },
        { "a change while shown", {}, [](ReportsViewMgr& page) { page.OnUpdate(0x8, true); },
            kReportCostSummary },
        { "the report a cancelled run left owed clicked again",
            [&](ReportsViewMgr& page) {
                m_cancel = true;
                click(page, kReportMaterialsStats);
                m_cancel = false;
            },
            [&](ReportsViewMgr& page) { click(page, kReportMaterialsStats); }, kReportMaterialsStats },
    };
    for (const auto& way : ways) {
        SCOPED_TRACE(way.name);
        ReportsViewMgr page(*this);
        page.Show(true);
        if (way.owe)
            way.owe(page);
        std::vector<std::pair<int, bool>> heard;
        // Recording whether rows exist at the moment of the notice shows the host hears after the
        // build, not before.
        m_reportShown = [&] { heard.emplace_back(page.GetCurrentReport(), page.HasReportRows()); };
        way.show(page);
        m_reportShown = nullptr;
        // Exactly one notice, naming the expected report and with rows present.
        EXPECT_EQ(heard, (std::vector<std::pair<int, bool>> { { way.report, true } }))
            << "the report and its rows, once";
    }
}

TEST_F(ReportsPageTest, GridRowsCarryBandsBoldRulesAndNotes)
{
    ReportsViewMgr page(*this);
    page.SelectReport(kReportCostSummary);
    CUGRowMode& grid = page.GetReportGrid();
    ASSERT_EQ(grid.GetRowCount(), 11);
    CUGCell cell;
    grid.GetCellWithDefaults(0, 0, &cell); // the heading of Ash
    EXPECT_EQ(cell.GetText(), QStringLiteral("Ash"));
    EXPECT_TRUE(cell.GetFont() && cell.GetFont()->bold());
    EXPECT_EQ(cell.GetParam(), 1);
    EXPECT_EQ(Text(grid, 0, 1).left(4), QStringLiteral("    ")); // a detail line is indented
    // The rule sits on the amount column only: column 4 of this row has border bit 32, and column
    // 0 of the same row lacks it.
    grid.GetCellWithDefaults(4, 2, &cell); // the group total's rule
    EXPECT_EQ(cell.GetBorderStyle(), 32);
    grid.GetCellWithDefaults(0, 2, &cell);
    EXPECT_EQ(cell.GetBorderStyle() & 32, 0);
    grid.GetCellWithDefaults(3, 10, &cell); // the project total's band
    EXPECT_EQ(cell.GetBackColor(), platform::MakeColorRef(226, 240, 252));
    EXPECT_EQ(Text(grid, 4, 10), QStringLiteral("$170.00"));

    page.SelectReport(kReportSkippedParts);
    grid.GetCellWithDefaults(2, 0, &cell);
    // The reason column uses the grid's note cell type, with the full explanation as its label
    // text.
    EXPECT_EQ(cell.GetCellType(), grid.GetNoteTypeIndex());
    EXPECT_EQ(cell.GetLabelText(),
              QStringLiteral("There is not enough inventory of the specified material, in the appropriate sizes for this part."));
}

TEST_F(ReportsPageTest, CopyStartsWithTheTitleLine)
{
    ReportsViewMgr page(*this);
    page.SelectReport(kReportPartsStats);
    // Clearing first keeps a copy that writes nothing from passing on stale text.
    QApplication::clipboard()->clear();
    page.CopyReportToClipboard();
    // The copy separates rows with CRLF and fields with tabs, as the checks below assume.
    const QStringList lines = QApplication::clipboard()->text().split(QStringLiteral("\r\n"));
    ASSERT_GE(lines.size(), 3);
    EXPECT_EQ(lines[0], QStringLiteral("Parts Statistics"));
    EXPECT_TRUE(lines[1].startsWith(QStringLiteral("Material Name\tTotal Qty")));
    EXPECT_TRUE(lines[2].startsWith(QStringLiteral("Ash\t5\t2\t")));
}

TEST_F(ReportsPageTest, AbbreviatedHeadersRelabelWithoutARebuild)
{
    ReportsViewMgr page(*this);
    page.SelectReport(kReportSkippedParts);
    // The counts are taken first so the relabel can be shown to rebuild nothing.
    const int calls = m_optimizeCalls;
    const int rows = page.GetReportGrid().GetRowCount();
    // With flag 2037 set, RefreshColumnHeaders must change the first heading to P# while the
    // optimize count and row count stay the same.
    m_prefs.prefs->SetFlag(2037, true);
    page.RefreshColumnHeaders();
    EXPECT_EQ(Heading(page.GetReportGrid(), 0), QStringLiteral("P#"));
    EXPECT_EQ(m_optimizeCalls, calls);
    EXPECT_EQ(page.GetReportGrid().GetRowCount(), rows);
}

TEST_F(ReportsPageTest, PictureShowsTheListTheCaptionAndTheGrid)
{
    ReportsViewMgr page(*this);
    page.SelectReport(kReportCostSummary);
    m_parent.show();
    page.Show(true);
    // The frame is painted into an image; pixels with gray below 128 are counted as ink from text
    // and lines.
    const QImage image = page.GetFrame().grab().toImage();
    ASSERT_FALSE(image.isNull());
    auto inkIn = [&](const QRect& area) {
        int dark = 0;
        for (int y = area.top(); y <= area.bottom(); ++y)
            for (int x = area.left(); x <= area.right(); ++x)
                dark += qGray(image.pixel(x, y)) < 128;
        return dark;
    };
    const ReportsFrame& frame = page.GetFrame();
    // Trimming 400 pixels off the bottom leaves only the top strip, where the four names are
    // drawn.
    EXPECT_GT(inkIn(frame.GetListPane().geometry().adjusted(0, 0, 0, -400)), 20); // the report names
    // The caption's geometry is relative to the grid pane, so it is moved by the pane's position
    // into frame coordinates.
    const QRect caption = frame.GetGridPane().GetCaption().geometry().translated(frame.GetGridPane().pos());
    EXPECT_GT(inkIn(caption), 20);
    // The top 40 pixels holding the caption and the bottom 300 are left out, leaving the headings
    // and the first rows.
    const QRect grid = frame.GetGridPane().geometry().adjusted(0, 40, 0, -300);
    EXPECT_GT(inkIn(grid), 100); // headings and rows
}

// The report's columns keep their fitted widths: dragging a heading edge
// changes nothing.
TEST_F(ReportsPageTest, TheMouseDoesNotSizeTheColumns)
{
    ReportsViewMgr page(*this);
    page.SelectReport(kReportCostSummary);
    m_parent.show();
    page.Show(true);
    CUGRowMode& grid = page.GetReportGrid();
    CUGTopHdg* heading = grid.GetTopHeading();
    const int before = grid.GetColumnWidth(0);
    ASSERT_GT(before, 10);
    // One pixel inside the right edge of column 0, at mid-height of the heading, where a sizable
    // column would offer the split cursor.
    const QPoint edge(before - 1, heading->height() / 2);
    QTest::mouseMove(heading, edge);
    // The frame turns off this sizing with SetCornerButtonSizing(0), so neither the cursor nor a
    // drag may change the width.
    EXPECT_NE(heading->cursor().shape(), Qt::SplitHCursor);
    QTest::mousePress(heading, Qt::LeftButton, {}, edge);
    QTest::mouseMove(heading, edge + QPoint(40, 0));
    QTest::mouseRelease(heading, Qt::LeftButton, {}, edge + QPoint(40, 0));
    EXPECT_EQ(grid.GetColumnWidth(0), before);
}

} // namespace
