// What leaves the program: a printed PDF and the mobile package, each
// compared with what the pages show.
#include "JourneyTestSupport.h"

#include "PrintTestSupport.h"

#include "shell/CKWLView.h"
#include "shell/CMainFrame.h"
#include "shell/ShellCommands.h"
#include "shell/ViewMgr.h"

#include "shell/prefs/CPickListPrefsPg.h"

#include "document/CKWLDoc.h"
#include "foundation/PrintSettings.h"
#include "foundation/UserPrefsBase.h"
#include "foundation/ui/CUserPrefsPropSheet.h"
#include "gridctrl/CUGRowMode.h"
#include "grids/PartsGridColumns.h"
#include "model/CMaterials.h"
#include "model/CPricingScheme.h"
#include "model/CSheetGoodEx.h"
#include "model/ISGSC.h"
#include "optimization/RunProgressDialog.h"
#include "optimization/ui/CTaskProgressDialog.h"
#include "output/print/ui/CPrintCommands.h"
#include "output/reports/ReportsCreatorBase.h"
#include "output/reports/ui/ReportsFrame.h"
#include "output/reports/ui/ReportsViewMgr.h"

#include <QApplication>
#include <QClipboard>
#include <QEvent>
#include <QFile>
#include <QListWidget>
#include <QMenuBar>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>
#include <QToolBar>
#include <QXmlStreamReader>

namespace {

// Clicks the progress dialog's Cancel button as the dialog comes up.
class CancelOnShow : public QObject
{
public:
    // False: the runs go on to their end, still counted.
    bool cancelling = true;

    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (cancelling && event->type() == QEvent::Show)
            if (auto* dialog = dynamic_cast<CTaskProgressDialog*>(watched))
                dialog->GetCancelButton()->click();
        return false;
    }
};

// A grid row's non-empty cells, in order, on one line of the PDF's text.
QRegularExpression RowPattern(const QString& row)
{
    QStringList cells;
    for (const QString& cell : row.split(QStringLiteral(" | ")))
        if (!cell.trimmed().isEmpty())
            cells << QRegularExpression::escape(cell.trimmed());
    return QRegularExpression(QStringLiteral("(^|\\s)") + cells.join(QStringLiteral("\\s+")) + QStringLiteral("(\\s|$)"),
                              QRegularExpression::MultilineOption);
}

class OutputJourney : public JourneyTest
{
protected:
    void SetUp() override
    {
        JourneyTest::SetUp();
        // Each message notes the page the window shows while it stands.
        m_answerMessage = SetQuestionFunction(
            [this](const QString& text, QMessageBox::StandardButtons buttons, QMessageBox::Icon icon) {
                m_pagesUnderMessages << View().GetCurrentPage();
                return m_answerMessage(text, buttons, icon);
            });
    }

    void TearDown() override
    {
        if (m_realMaker)
            SetRunProgressDialogMaker(m_realMaker);
        JourneyTest::TearDown();
    }

    // Each run's progress dialog is cancelled as it comes up.
    void CancelEveryRun()
    {
        m_realMaker = SetRunProgressDialogMaker(nullptr);
        SetRunProgressDialogMaker([this](RunStartLatch& start, TaskProgressRows rows) {
            ++m_runs;
            std::unique_ptr<RunProgressDialog> dialog = m_realMaker(start, std::move(rows));
            if (auto* window = dynamic_cast<QObject*>(dialog.get()))
                window->installEventFilter(&m_canceller);
            return dialog;
        });
    }

    // Export for Mobile into the named file of the test's folder: the package's bytes.
    QByteArray ExportForMobile(const QString& name)
    {
        m_chosenPath = m_folder.filePath(name);
        EXPECT_TRUE(Choose(ShellCommand::ExportForMobile));
        QFile file(m_chosenPath);
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }

    // The print command chosen, its run cancelled: checks that nothing was
    // printed, no file asked for or written, the user told why once over
    // the page the window showed, and the window still on that page.
    void ExpectACancelledPrint(int command, int page, const QString& pdf)
    {
        m_chosenPath = pdf;
        m_messages.clear();
        m_pagesUnderMessages.clear();
        m_dialogs.clear();
        m_runs = 0;
        ASSERT_TRUE(Choose(command));
        Settle();
        EXPECT_EQ(m_runs, 1);
        EXPECT_EQ(m_messages,
            QStringList { QStringLiteral("The project was not optimized, so nothing was printed.") });
        EXPECT_EQ(m_pagesUnderMessages, QList<int> { page }) << "the page shown while the message stands";
        EXPECT_TRUE(m_dialogs.isEmpty()) << m_dialogs.join(QLatin1Char('\n')).toStdString();
        EXPECT_FALSE(QFile::exists(pdf));
        CMainFrame& frame = *m_app->GetMainFrame();
        EXPECT_FALSE(View().GetPrintCommands().IsPreviewing());
        EXPECT_EQ(frame.centralWidget(), &View());
        EXPECT_TRUE(View().isVisible());
        EXPECT_TRUE(frame.menuBar()->isVisible());
        EXPECT_EQ(View().GetCurrentPage(), page);
        EXPECT_FALSE(m_app->GetDocument()->IsFullyOptimized());
    }

    QTemporaryDir m_folder;
    QuestionFunction m_answerMessage;
    QList<int> m_pagesUnderMessages;
    CancelOnShow m_canceller;
    RunProgressDialogMaker m_realMaker;
    // Progress dialogs made since the count was last set.
    int m_runs = 0;
};

TEST_F(OutputJourney, ThePrintedProjectHoldsTheBillAndThePartsAndACancelledRunPrintsNothing)
{
    StartProgram();
    ASSERT_NO_FATAL_FAILURE(TypeParts());
    ClickTab(CKWLView::LayoutsPage);
    ClickTab(CKWLView::BOMPage);
    const QStringList bill = BomRows();
    ASSERT_GT(bill.size(), 1);
    const QStringList parts = PartsRows();

    // Saved and opened again: what is printed comes from the opened file.
    m_chosenPath = m_folder.filePath(QStringLiteral("Printed.kwxe"));
    ASSERT_TRUE(Choose(ShellCommand::FileSaveAs));
    ASSERT_TRUE(Choose(ShellCommand::FileNew));
    ASSERT_TRUE(Choose(ShellCommand::FileOpen));
    ASSERT_EQ(PartCount(), 3);

    PrintEverySectionToPdf();
    const QString pdf = m_folder.filePath(QStringLiteral("Printed.pdf"));
    m_chosenPath = pdf;
    m_dialogs.clear();
    ASSERT_TRUE(Choose(ShellCommand::FilePrint));
    EXPECT_TRUE(m_messages.isEmpty()) << m_messages.join(QLatin1Char('\n')).toStdString();
    const QString text
        = RunPdfTool(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), pdf, QStringLiteral("-")});
    ASSERT_FALSE(text.isEmpty());
    // Each bill row and each parts row printed as one line, its cells in order.
    for (const QString& row : bill.mid(1) + parts.mid(1, 3))
        EXPECT_TRUE(text.contains(RowPattern(row))) << row.toStdString() << "\n" << text.toStdString();

    // A changed project, and its optimization cancelled: no file is asked
    // for, none written, and the user is told why.
    ClickTab(CKWLView::PartsPage);
    ASSERT_NO_FATAL_FAILURE(TypePart(QStringLiteral("Door\t1\t1/2\t20\t30\tP\n")));
    ASSERT_FALSE(m_app->GetDocument()->IsFullyOptimized());
    CancelEveryRun();
    const QString cancelled = m_folder.filePath(QStringLiteral("Cancelled.pdf"));
    m_chosenPath = cancelled;
    m_dialogs.clear();
    m_messages.clear();
    ASSERT_TRUE(Choose(ShellCommand::FilePrint));
    EXPECT_TRUE(m_dialogs.isEmpty()) << m_dialogs.join(QLatin1Char('\n')).toStdString();
    EXPECT_FALSE(QFile::exists(cancelled));
    EXPECT_EQ(m_messages, QStringList{QStringLiteral("The project was not optimized, so nothing was printed.")});
    EXPECT_FALSE(m_app->GetDocument()->IsFullyOptimized());
}

// Whatever sections are chosen, one run computes what they show before
// anything is composed; cancelled, it prints nothing, shows no preview,
// writes no file, says why once and leaves the window on the page it showed.
TEST_F(OutputJourney, ACancelledRunPrintsNothingWhateverSectionsAreChosen)
{
    StartProgram();
    ASSERT_NO_FATAL_FAILURE(TypeParts());
    ASSERT_FALSE(m_app->GetDocument()->IsFullyOptimized());
    CancelEveryRun();
    const struct
    {
        const char* name;
        std::uint32_t sections;
    } choices[] = {
        { "Every", kEverySection },
        { "Bill", PrintSettings::BillOfMaterials },
        { "CoverPartsBill",
            PrintSettings::CoverPage | PrintSettings::PartsList | PrintSettings::BillOfMaterials },
        { "Layouts", PrintSettings::Layouts },
        { "TakeOffLists", PrintSettings::TakeOffLists },
        { "Reports", PrintSettings::Reports },
    };
    for (const auto& choice : choices) {
        PrintSectionsToPdf(choice.sections);
        for (const int command : { ShellCommand::FilePrintPreview, ShellCommand::FilePrint })
            for (const int page : { CKWLView::PartsPage, CKWLView::RawMaterialsPage }) {
                const QString name
                    = QStringLiteral("%1-%2-%3").arg(QLatin1String(choice.name)).arg(command).arg(page);
                SCOPED_TRACE(name.toStdString());
                ClickTab(page);
                ExpectACancelledPrint(command, page, m_folder.filePath(name + QStringLiteral(".pdf")));
            }
    }
}

// The page the window shows again after a cancelled print command stays as
// the cancelled visit left it: only the user's next visit or command starts
// another run.
TEST_F(OutputJourney, ThePageShownAgainAfterACancelledPrintStartsNoRun)
{
    StartProgram();
    ASSERT_NO_FATAL_FAILURE(TypeParts());
    PrintEverySectionToPdf();
    CancelEveryRun();
    for (const int page : { CKWLView::LayoutsPage, CKWLView::BOMPage, CKWLView::ReportsPage }) {
        SCOPED_TRACE(page);
        ClickTab(CKWLView::PartsPage);
        m_runs = 0;
        ClickTab(page);
        Settle();
        ASSERT_EQ(m_runs, 1) << "the visit's own run";
        // The second command after the first starts its own run.
        for (const int command : { ShellCommand::FilePrintPreview, ShellCommand::FilePrint }) {
            SCOPED_TRACE(command);
            ExpectACancelledPrint(command, page, m_folder.filePath(QStringLiteral("Never.pdf")));
        }
        m_runs = 0;
        ClickTab(CKWLView::PartsPage);
        ClickTab(page);
        Settle();
        EXPECT_EQ(m_runs, 1) << "a later visit computes";
    }
}

TEST_F(OutputJourney, TheMobilePackageCountsWhatTheBillAndTheLayoutsShow)
{
    StartProgram();
    ASSERT_NO_FATAL_FAILURE(TypeParts());
    const PagesShown pages = ReadEveryPage();
    int diagrams = 0;
    for (int thumbnails : pages.thumbnails)
        diagrams += thumbnails;
    const QStringList& bill = pages.bom;
    ASSERT_GT(bill.size(), 1);

    const QString package = m_folder.filePath(QStringLiteral("Cabinet.ikwx"));
    m_chosenPath = package;
    ASSERT_TRUE(Choose(ShellCommand::ExportForMobile));
    QFile file(package);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly)) << m_messages.join(QLatin1Char('\n')).toStdString();
    QXmlStreamReader xml(&file);
    int parts = 0;
    int stacks = 0;
    double sheets = 0;
    while (!xml.atEnd()) {
        if (xml.readNext() != QXmlStreamReader::StartElement)
            continue;
        if (xml.name() == QLatin1String("Part"))
            ++parts;
        else if (xml.name() == QLatin1String("DiagramStack"))
            ++stacks;
        else if (xml.name() == QLatin1String("BomLineItem"))
            sheets += xml.attributes().value(QStringLiteral("Qty")).toDouble();
    }
    ASSERT_FALSE(xml.hasError()) << xml.errorString().toStdString() << " at line " << xml.lineNumber() << "; "
                                 << m_messages.join(QLatin1Char('\n')).toStdString();
    EXPECT_EQ(parts, PartCount());
    EXPECT_EQ(stacks, diagrams);
    const int quantity = static_cast<int>(bill.front().split(QStringLiteral(" | ")).indexOf(QStringLiteral("Quantity")));
    ASSERT_GE(quantity, 0) << bill.front().toStdString();
    double billSheets = 0;
    for (const QString& row : bill.mid(1))
        billSheets += row.split(QStringLiteral(" | ")).value(quantity).toDouble();
    EXPECT_EQ(sheets, billSheets) << bill.join(QLatin1Char('\n')).toStdString();
}

// The package counts whole sheets whatever the B.O.M. page shows: with
// pro-rated costs chosen in the preferences, the export is the same file as
// without, and the choice is still there afterwards.
TEST_F(OutputJourney, TheMobilePackageIsTheSameWithProRatedCostsChosen)
{
    StartProgram();
    // The 3/4" plywood priced 2.40 a square foot.
    auto* library = dynamic_cast<CMaterials*>(GetMaterialsLibrary());
    ASSERT_TRUE(library);
    std::shared_ptr<ISGSC> priced;
    for (const auto& material : library->GetMaterials())
        if (auto sheetGood = std::dynamic_pointer_cast<CSheetGoodEx>(material))
            if (sheetGood->GetName() == QStringLiteral("Plywood 3/4 in") && !sheetGood->GetSizeCosts().empty())
                priced = sheetGood->GetSizeCosts().front();
    ASSERT_TRUE(priced);
    priced->SetPricingScheme(std::make_unique<CSGPSSquareFoot>());
    const CMoney cost = CMoney::FromReal(2.40);
    priced->SetUnitCost(&cost);
    ASSERT_NO_FATAL_FAILURE(TypeParts());
    ClickTab(CKWLView::BOMPage);
    const QStringList wholeSheets = BomRows();

    const QByteArray off = ExportForMobile(QStringLiteral("Off.ikwx"));
    // 32 square feet a sheet at 2.40: the whole sheets' cost.
    EXPECT_TRUE(off.contains("TotalCost=\"76.8\"") || off.contains("TotalCost=\"153.6\""))
        << off.toStdString();

    ASSERT_TRUE(RunPreferences([](CUserPrefsPropSheet& sheet) {
        auto* page = dynamic_cast<CPickListPrefsPg*>(sheet.GetPage(PrefsPage::PickList));
        ASSERT_TRUE(page);
        page->ProRateButton()->click();
    }));
    ASSERT_TRUE(GetUserPrefs()->GetFlag(PrefId::ProRateCosts));
    ClickTab(CKWLView::BOMPage);
    EXPECT_NE(BomRows(), wholeSheets) << "the page shows pro-rated quantities";

    m_messages.clear();
    const QByteArray on = ExportForMobile(QStringLiteral("On.ikwx"));
    EXPECT_EQ(on, off);
    EXPECT_EQ(m_messages, QStringList{QStringLiteral("Export was successful.")});
    EXPECT_TRUE(GetUserPrefs()->GetFlag(PrefId::ProRateCosts));
    ClickTab(CKWLView::PartsPage);
    ClickTab(CKWLView::BOMPage);
    EXPECT_NE(BomRows(), wholeSheets);
}

// The run meets the 3/4" plywood before the 1/2" one; the package lists the
// project's materials and bill in the same order whether or not the Layouts
// page was shown in between.
TEST_F(OutputJourney, TheMobilePackageIsTheSameBeforeAndAfterAVisitOfTheLayouts)
{
    StartProgram();
    ASSERT_NO_FATAL_FAILURE(TypeParts());
    ASSERT_FALSE(m_app->GetDocument()->IsFullyOptimized());
    const QByteArray first = ExportForMobile(QStringLiteral("First.ikwx"));
    const qsizetype half = first.indexOf("Name=\"Plywood 1/2 in\"");
    ASSERT_GE(half, 0) << first.toStdString();
    EXPECT_LT(half, first.indexOf("Name=\"Plywood 3/4 in\"")) << first.toStdString();

    ClickTab(CKWLView::LayoutsPage);
    EXPECT_EQ(ExportForMobile(QStringLiteral("Second.ikwx")).toStdString(), first.toStdString());
}

// The Reports page left with the Cost Summary's headings by a cancelled run
// still owes its report: the next visit fills it, from whatever page it
// comes, running only when no other page has computed the results since.
TEST_F(OutputJourney, TheReportACancelledRunLeftEmptyIsFilledAtTheNextVisit)
{
    StartProgram();
    ASSERT_NO_FATAL_FAILURE(TypeParts());
    CancelEveryRun();
    const auto costSummary = [this] { return GridRows(*View().GetViewMgr()->GetReportGrid()); };
    const struct
    {
        int page;
        int runsOnThePage;
        int runsOnReports;
    } visits[] = {
        { CKWLView::PartsPage, 0, 1 },
        { CKWLView::RawMaterialsPage, 0, 1 },
        { CKWLView::LayoutsPage, 1, 0 },
    };
    for (const auto& visit : visits) {
        SCOPED_TRACE(visit.page);
        ClickTab(CKWLView::PartsPage);
        ASSERT_NO_FATAL_FAILURE(TypePart(QStringLiteral("Rail\t1\t3/4\t4\t20\tP\x19\n")));
        m_canceller.cancelling = true;
        m_runs = 0;
        ClickTab(CKWLView::ReportsPage);
        ASSERT_EQ(m_runs, 1);
        ASSERT_EQ(costSummary().size(), 1) << "the headings only";

        m_canceller.cancelling = false;
        m_runs = 0;
        ClickTab(visit.page);
        EXPECT_EQ(m_runs, visit.runsOnThePage);
        m_runs = 0;
        ClickTab(CKWLView::ReportsPage);
        EXPECT_EQ(m_runs, visit.runsOnReports);
        const QStringList filled = costSummary();
        EXPECT_GT(filled.size(), 1);
        EXPECT_TRUE(filled.front().startsWith(QStringLiteral("Material Name and Size")))
            << filled.front().toStdString();

        // Filled, it is not built again on the next visit.
        ClickTab(visit.page);
        ClickTab(CKWLView::ReportsPage);
        EXPECT_EQ(m_runs, visit.runsOnReports);
        EXPECT_EQ(costSummary(), filled);
    }
}

// Copy follows the report the Reports page shows from the moment it shows
// it: the tool bar's button at once, and Ctrl+C in the list of reports
// copies the report, whether the user chose another report or clicked the
// one a cancelled run left with its headings only.
TEST_F(OutputJourney, CopyFollowsTheReportShownAtOnce)
{
    StartProgram();
    ASSERT_NO_FATAL_FAILURE(TypeParts());
    CancelEveryRun();
    ClickTab(CKWLView::ReportsPage);
    Settle();
    ReportsViewMgr& reports = *View().GetViewMgr()->GetReportsViewMgr();
    ASSERT_FALSE(reports.HasReportRows()) << "the cancelled run leaves the headings only";
    m_canceller.cancelling = false;

    CMainFrame& frame = *m_app->GetMainFrame();
    QWidget* copyButton
        = frame.GetToolBar()->widgetForAction(frame.GetCommands().Find(ShellCommand::EditCopy));
    ASSERT_TRUE(copyButton);
    QListWidget& list = reports.GetFrame().GetListPane().GetList();
    QClipboard& clipboard = *QApplication::clipboard();
    const QString before = QStringLiteral("copied before");
    const struct
    {
        const char* step;
        int report;
        bool copyable;
    } steps[] = {
        { "the same report clicked again is filled", kReportCostSummary, true },
        { "a report without rows", kReportSkippedParts, false },
        { "a report with rows after it", kReportCostSummary, true },
        { "another report with rows", kReportMaterialsStats, true },
    };
    for (const auto& step : steps) {
        SCOPED_TRACE(step.step);
        clipboard.setText(before);
        Settle();
        QTest::mouseClick(
            list.viewport(), Qt::LeftButton, {}, list.visualItemRect(list.item(step.report)).center());
        Settle();
        ASSERT_EQ(reports.GetCurrentReport(), step.report);
        ASSERT_EQ(reports.HasReportRows(), step.copyable);
        EXPECT_EQ(copyButton->isEnabled(), step.copyable);
        if (!step.copyable)
            continue;
        // The window has the keys again once the run's progress has gone,
        // as a window manager gives them back.
        frame.activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&frame));
        QTest::keyClick(&list, Qt::Key_C, Qt::ControlModifier);
        Settle();
        const QString copied = clipboard.text();
        reports.CopyReportToClipboard();
        EXPECT_EQ(copied, clipboard.text());
        EXPECT_GT(copied.count(QStringLiteral("\r\n")), 1) << copied.toStdString();
    }
}

} // namespace
