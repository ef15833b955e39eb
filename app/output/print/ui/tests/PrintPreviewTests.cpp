/*
 * Tests the print preview view and the print commands against a fake program window, with the
 * print dialog, the composing body, the print control and the page-setup dialog replaced by test
 * hooks. Each test drives one path (Print, Preview, printing the page on screen, a failing or
 * cancelled run) and then checks the stored settings, the messages shown, how many compositions
 * ran and what the host was left with: its shown page, its redraw state, the window's central
 * widget and bars. The helpers above the tests count session-log lines, act as a page-setup
 * dialog, watch for close events and run posted events.
 */
#include "PrintUiTestSupport.h"

#include "foundation/ResourceBase.h"
#include "foundation/SessionLog.h"
#include "output/print/PrintSetupCommands.h"
#include "output/print/ui/CPrintCommands.h"
#include "output/print/ui/CTPPrintPreviewBar.h"
#include "output/print/ui/PrintUiStrings.h"
#include "platform/ui/PrintControl.h"

#include <QAction>
#include <QComboBox>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QGraphicsView>
#include <QLabel>
#include <QMap>
#include <QPageLayout>
#include <QPrintPreviewWidget>
#include <QPrinterInfo>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>
#include <QTemporaryDir>
#include <QTest>

#include <sys/stat.h>
#include <unistd.h>

namespace {

using PrintPreviewTest = PrintUiTest;
using PrintCommandsTest = PrintUiTest;

// How often the session log holds a line at a level.
int CountLogLines(int level, const QString& text)
{
    // The log keeps growing across tests, so callers compare against a count taken before acting;
    // -1 when the log cannot be read, which their ASSERT_GE(…, 0) turns into a failure.
    QFile log(SessionLog::Instance().GetPath());
    if (!log.open(QIODevice::ReadOnly))
        return -1;
    // Counts exact "[level] text" occurrences, so a line written at another level is not counted.
    return QString::fromUtf8(log.readAll())
        .count(QStringLiteral("[%1] %2").arg(SessionLog::LevelName(level), text));
}

// A page-setup dialog in which the user sets a bottom margin of one inch.
bool SetBottomMarginToOneInch(QPrinter& printer, QWidget*)
{
    QPageLayout layout = printer.pageLayout();
    // Reads the margins in points, so 72.0 is exactly one inch whatever unit the printer's layout
    // uses.
    QMarginsF margins = layout.margins(QPageLayout::Point);
    margins.setBottom(72.0);
    layout.setMargins(margins);
    printer.setPageLayout(layout);
    // True stands for the user accepting the dialog.
    return true;
}

// Runs a check when the window is told to close.
class CloseWatcher : public QObject
{
public:
    // Parented to the watched object, so it is deleted with it and the test need not free it.
    CloseWatcher(QObject& parent, std::function<void()> check)
        : QObject(&parent)
        , m_check(std::move(check))
    { }
    bool eventFilter(QObject*, QEvent* event) override
    {
        if (event->type() == QEvent::Close)
            m_check();
        // False lets the close go on to every later handler; the watcher only observes.
        return false;
    }

private:
    std::function<void()> m_check;
};

void ProcessPostedEvents()
{
    QCoreApplication::processEvents();
    // processEvents does not deliver DeferredDelete events outside a running event loop, so
    // objects released with deleteLater are gone only after this second call.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

TEST_F(PrintPreviewTest, PageSetupKeepsTheBottomMarginTheUserChoseAndItsCancelChangesNothing)
{
    PrintSettings settings = Stored();
    // 500 is half an inch in the stored unit; the control shows it as 720 twips (1440 per inch),
    // and its footer margin is 180 twips above that, 900.
    settings.printerPageSetup.bottomMargin = 500;
    Store(settings);
    FakePrintHost host;
    CTPPreviewView view(host, host.view);
    ASSERT_TRUE(view.Create());
    platform::PrintControl& control = *view.GetControl();
    EXPECT_DOUBLE_EQ(control.MarginBottom(), 720.0);
    EXPECT_DOUBLE_EQ(control.FooterMargin(), 900.0);
    // Create composes once, so later counts show whether Page Setup composed again.
    ASSERT_EQ(compositions, 1);

    // The runner changes the printer's margin yet answers Cancel: OnPageSetup must read nothing
    // back and must restore the footer gap it took off before the dialog.
    view.SetPageSetupRunner([](QPrinter& printer, QWidget* parent) {
        SetBottomMarginToOneInch(printer, parent);
        return false; // Cancel
    });
    view.OnPageSetup();
    EXPECT_EQ(Stored(), settings);
    EXPECT_EQ(compositions, 1);
    EXPECT_DOUBLE_EQ(control.MarginBottom(), 720.0);
    EXPECT_DOUBLE_EQ(control.FooterMargin(), 900.0);

    // Accepted this time: one inch is stored as 1000 and becomes 1440 twips, with the footer
    // margin 1440 + 180 = 1620.
    view.SetPageSetupRunner(SetBottomMarginToOneInch);
    view.OnPageSetup();
    EXPECT_EQ(Stored().printerPageSetup.bottomMargin, 1000);
    // Only the margin the dialog changed may differ from before.
    EXPECT_EQ(Stored().printerPageSetup.topMargin, settings.printerPageSetup.topMargin);
    EXPECT_DOUBLE_EQ(control.MarginBottom(), 1440.0);
    EXPECT_DOUBLE_EQ(control.FooterMargin(), 1620.0);
    EXPECT_EQ(compositions, 2); // composed again on the new page setup
    EXPECT_TRUE(messages.isEmpty());
}

TEST_F(PrintPreviewTest, ThePreviewOffersTheZoomChoices)
{
    FakePrintHost host;
    CTPPreviewView view(host, host.view);
    ASSERT_TRUE(view.Create());
    ASSERT_NE(view.GetPreviewWidget(), nullptr);
    QStringList choices;
    for (const QAction* action : view.GetPreviewWidget()->actions())
        choices << action->text();
    // The control turns the zoom string into the widget's actions, one per choice, in order.
    EXPECT_EQ(choices.join(QLatin1Char('|')), LoadUIString(kStrZoomChoices));
    // The second zoom action is expected to switch the widget to fitting the page width.
    view.GetPreviewWidget()->actions().at(1)->trigger();
    EXPECT_EQ(view.GetPreviewWidget()->zoomMode(), QPrintPreviewWidget::FitToWidth);
}

TEST_F(PrintPreviewTest, AControlThatCannotBeMadeIsReportedWithTheSupportContact)
{
    const QString logLine = QStringLiteral("PreviewView::OnCreate() failed!");
    const int logged = CountLogLines(SessionLog::Error, logLine);
    ASSERT_GE(logged, 0);
    // The maker answers null, the case in which Create reports the failure and gives up.
    const PrintControlMaker previous = SetPrintControlMaker([] { return nullptr; });
    FakePrintHost host;
    CTPPreviewView view(host, host.view);
    EXPECT_FALSE(view.Create());
    // Restored straight after Create, before any assertion can end the test, so later tests get
    // the real control.
    SetPrintControlMaker(previous);
    EXPECT_EQ(CountLogLines(SessionLog::Error, logLine), logged + 1);
    EXPECT_FALSE(view.HasControl());
    ASSERT_EQ(messages.size(), 1);
    EXPECT_TRUE(messages.front().startsWith(QStringLiteral("Could not start printing.")));
    EXPECT_TRUE(messages.front().contains(QStringLiteral("contact help@example.test or")));
    // Create stops before composing when there is no control.
    EXPECT_EQ(compositions, 0);
}

TEST_F(PrintCommandsTest, PrintWritesTheChosenSectionsIntoAPdfFile)
{
    QTemporaryDir folder;
    FakePrintHost host;
    host.page = 3;
    host.pdfPath = folder.filePath(QStringLiteral("Bench.pdf"));
    bool ignoredWhileOpen = false;
    // Records the flag while the dialog is open; it must be set then and cleared once printing
    // starts.
    SetPrintDialogRunner([&](CPrintLayoutsDlg& dialog) {
        ignoredWhileOpen = GetUserPrefs()->GetFlag(kPrefIgnorePrefs);
        QComboBox* printers = dialog.PrinterChoice();
        // setCurrentIndex does not emit activated, which Qt emits only for a user's choice, so the
        // test emits it itself to make the dialog react as to a click.
        printers->setCurrentIndex(printers->count() - 1);
        Q_EMIT printers->activated(printers->count() - 1);
        dialog.SelectedSectionsButton()->click();
        dialog.accept();
        return static_cast<int>(QDialog::Accepted);
    });
    // Starts true so the check below fails unless the body really ran and read the flag.
    bool ignoredWhilePrinting = true;
    body = [&](TestPrinter& printer) {
        ignoredWhilePrinting = GetUserPrefs()->GetFlag(kPrefIgnorePrefs);
        platform::IPrintControl& out = printer.GetControl();
        out.StartDoc();
        out.PrintParagraph(QStringLiteral("Bench cut list"));
        out.NewPage();
        out.PrintParagraph(QStringLiteral("Second page of the job"));
        out.EndDoc();
    };
    CPrintCommands commands(host);
    commands.OnFilePrint();
    EXPECT_TRUE(ignoredWhileOpen);
    EXPECT_FALSE(ignoredWhilePrinting);
    EXPECT_FALSE(GetUserPrefs()->GetFlag(kPrefIgnorePrefs));
    EXPECT_TRUE(messages.isEmpty()) << messages.join(QLatin1Char('\n')).toStdString();
    // The dialog's Selected Sections choice is the scope the composition was made for.
    EXPECT_EQ(scopesSeen, QList<int> { CPrintLayoutsDlg::SelectedSections });
    // No system printer target was given, so the file is asked for exactly once.
    EXPECT_EQ(host.pdfQuestions, 1);
    EXPECT_TRUE(PdfPageText(host.pdfPath, 1).contains(QStringLiteral("Bench cut list")));
    EXPECT_TRUE(PdfPageText(host.pdfPath, 2).contains(QStringLiteral("Second page of the job")));
    // The view shows page 3 again after printing, with painting switched back on.
    EXPECT_EQ(host.page, 3);
    EXPECT_TRUE(host.redraw);
    EXPECT_GE(host.editsFinished, 1);
}

// A PDF file that cannot be made is named with the system's reason, not
// taken for a fault of the page set-up; nothing is written.
// The print dialog answered with the PDF printer, the last of its list.
void AnswerWithThePdfPrinter()
{
    SetPrintDialogRunner([](CPrintLayoutsDlg& dialog) {
        QComboBox* printers = dialog.PrinterChoice();
        printers->setCurrentIndex(printers->count() - 1);
        // Choosing the last entry makes the print go to a PDF file; see the note at the first
        // dialog runner about emitting activated.
        Q_EMIT printers->activated(printers->count() - 1);
        dialog.accept();
        return static_cast<int>(QDialog::Accepted);
    });
}

// A job of one paragraph on one page.
void PrintOneParagraph(TestPrinter& printer)
{
    platform::IPrintControl& out = printer.GetControl();
    out.StartDoc();
    out.PrintParagraph(QStringLiteral("Bench cut list"));
    out.EndDoc();
}

TEST_F(PrintCommandsTest, APdfFileThatCannotBeMadeIsNamedWithItsReason)
{
    QTemporaryDir folder;
    // A plain file whose name is then used as a folder in the PDF path, so making the PDF fails
    // with a reason the system gives.
    QFile notAFolder(folder.filePath(QStringLiteral("notes.txt")));
    ASSERT_TRUE(notAFolder.open(QIODevice::WriteOnly));
    notAFolder.close();
    FakePrintHost host;
    host.pdfPath = folder.filePath(QStringLiteral("notes.txt/Bench.pdf"));
    AnswerWithThePdfPrinter();
    body = PrintOneParagraph;
    CPrintCommands commands(host);
    commands.OnFilePrint();
    ASSERT_EQ(messages.size(), 1) << messages.join(QLatin1Char('\n')).toStdString();
    EXPECT_TRUE(messages.front().startsWith(QStringLiteral("The PDF file cannot be written:")))
        << messages.front().toStdString();
    EXPECT_TRUE(messages.front().contains(host.pdfPath));
    // The message must not point the user at the page set-up, as a printer that cannot start its
    // file would suggest.
    EXPECT_FALSE(messages.front().contains(QStringLiteral("Page Setup")));
    // The check before printing stops the job, so no file appears.
    EXPECT_FALSE(QFile::exists(host.pdfPath));
}

// A PDF file named where another user put a link, in a folder others may
// write in (a shared temporary folder): the printer never opens it, so the
// file the link leads to stays as it was, and the user is told why.
TEST_F(PrintCommandsTest, APdfFileIsNeverPrintedThroughAnotherUsersLink)
{
    // lchown to another user's id needs root; other users skip the test.
    if (::geteuid() != 0)
        GTEST_SKIP() << "only root can make a link of another user";
    constexpr uid_t kNobody = 65534;
    QTemporaryDir folder;
    const QString shared = folder.filePath(QStringLiteral("shared"));
    ASSERT_TRUE(QDir().mkdir(shared));
    // 01777 lets everyone write in the folder, with the sticky bit, as in a shared temporary
    // folder.
    ASSERT_EQ(::chmod(QFile::encodeName(shared).constData(), 01777), 0);
    const QString mine = folder.filePath(QStringLiteral("mine.kwxe"));
    {
        QFile file(mine);
        // 14 is the length of the text written, checked again at the end.
        ASSERT_TRUE(file.open(QIODevice::WriteOnly) && file.write("the user's own") == 14);
    }
    FakePrintHost host;
    host.pdfPath = shared + QStringLiteral("/Bench.pdf");
    ASSERT_EQ(::symlink(QFile::encodeName(mine).constData(), QFile::encodeName(host.pdfPath).constData()), 0);
    // lchown changes the owner of the link itself, not of the file it leads to, so the link looks
    // put there by another user.
    ASSERT_EQ(::lchown(QFile::encodeName(host.pdfPath).constData(), kNobody, kNobody), 0);
    AnswerWithThePdfPrinter();
    body = PrintOneParagraph;
    CPrintCommands commands(host);
    commands.OnFilePrint();
    ASSERT_EQ(messages.size(), 1) << messages.join(QLatin1Char('\n')).toStdString();
    // The reason names the link and its owner's id.
    EXPECT_TRUE(messages.front().contains(QStringLiteral("symbolic link of user 65534")))
        << messages.front().toStdString();
    QFile file(mine);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    // The user's own file still holds its text: nothing was printed through the link.
    EXPECT_EQ(file.readAll(), QByteArray("the user's own"));
}

TEST_F(PrintCommandsTest, CancellingEitherDialogPrintsNothing)
{
    FakePrintHost host;
    SetPrintDialogRunner([](CPrintLayoutsDlg& dialog) {
        // The flag is set while the dialog is open, as on an accepted Print.
        EXPECT_TRUE(GetUserPrefs()->GetFlag(kPrefIgnorePrefs));
        dialog.reject();
        return static_cast<int>(QDialog::Rejected);
    });
    CPrintCommands commands(host);
    commands.OnFilePrint();
    // Both commands meet the rejecting dialog, so neither composes nor opens a preview.
    commands.OnFilePrintPreview();
    EXPECT_EQ(compositions, 0);
    EXPECT_FALSE(GetUserPrefs()->GetFlag(kPrefIgnorePrefs));
    EXPECT_EQ(host.refreshes, 1); // the preview's Cancel repaints the view
    EXPECT_FALSE(commands.IsPreviewing());
}

TEST_F(PrintCommandsTest, PrintActivePageLeavesTheStoredChoiceAsItWas)
{
    PrintSettings before = Stored();
    before.scope = CPrintLayoutsDlg::RawMaterials;
    before.SetSectionBits(PrintSettings::CoverPage | PrintSettings::BillOfMaterials);
    Store(before);
    FakePrintHost host;
    host.page = 1;
    CPrintCommands commands(host);
    // The failing run always goes; the succeeding one only where the system has no printer, since
    // otherwise it would print on real paper.
    for (bool fails : { true, false }) {
        SCOPED_TRACE(fails);
        if (!fails && !QPrinterInfo::availablePrinterNames().isEmpty())
            continue; // a real printer would print
        messages.clear();
        PrintSettings seen;
        body = [&](TestPrinter& printer) {
            // Captured during composition: the choice it works with, not the stored one.
            seen = Stored();
            if (fails)
                throw platform::PrintControlError(
                    platform::StatusFailed, platform::PrintInterface::Control, QStringLiteral("paper jam"));
            platform::IPrintControl& out = printer.GetControl();
            out.StartDoc();
            out.PrintParagraph(QStringLiteral("diagram"));
            out.EndDoc();
        };
        commands.PrintActivePage();
        // While printing the screen's page the settings say Selected Sections with the Layouts
        // section only, limited to the current diagrams.
        EXPECT_EQ(seen.scope, CPrintLayoutsDlg::SelectedSections);
        EXPECT_EQ(seen.sectionBits, PrintSettings::Layouts);
        EXPECT_TRUE(seen.IsCurrentDiagramsOnly());
        // Afterwards the stored raw-materials choice and its sections are back as before, after a
        // failure too.
        EXPECT_EQ(Stored(), before);
        // A thrown control error ends in the general print-problem message; a success shows none.
        EXPECT_EQ(messages, fails ? QStringList { LoadUIString(kStrPrintProblem) } : QStringList());
        EXPECT_EQ(host.page, 1);
        EXPECT_TRUE(host.redraw);
    }
}

TEST_F(PrintCommandsTest, ThePreviewTakesTheMainViewsPlaceAndCloseBringsThePageBack)
{
    FakePrintHost host;
    host.page = 3;
    SetPrintDialogRunner([](CPrintLayoutsDlg& dialog) {
        QComboBox* printers = dialog.PrinterChoice();
        printers->setCurrentIndex(printers->count() - 1);
        Q_EMIT printers->activated(printers->count() - 1);
        dialog.accept();
        return static_cast<int>(QDialog::Accepted);
    });
    CPrintCommands commands(host);
    commands.OnFilePrintPreview();
    // The dialog chose PDF output, which the Print button checked below relies on.
    ASSERT_TRUE(commands.IsPreviewing());
    QWidget* pane = commands.GetPreviewPane();
    EXPECT_EQ(host.frame.centralWidget(), pane);
    EXPECT_FALSE(host.view->isVisible());
    EXPECT_FALSE(host.frame.menuBar()->isVisible());
    EXPECT_EQ(host.page, 0); // the Parts page while the preview shows
    EXPECT_FALSE(host.redraw);
    EXPECT_EQ(compositions, 1);

    QCoreApplication::processEvents(); // lays the pane out
    auto* bar = pane->findChild<CTPPrintPreviewBar*>();
    ASSERT_NE(bar, nullptr);
    ASSERT_NE(commands.GetPreviewView(), nullptr);
    // The bar sits below the preview view and reaches the pane's bottom edge.
    EXPECT_GE(bar->geometry().top(), commands.GetPreviewView()->geometry().bottom());
    EXPECT_EQ(bar->geometry().bottom(), pane->rect().bottom());
    // The buttons stand left to right from x = 1, each 25 pixels wider than its size hint; with
    // hints of 40 and 60 the second starts at 66 and the third at 151.
    int x = 1;
    for (QPushButton* button : { bar->PrintButton(), bar->PageSetupButton(), bar->CloseButton() }) {
        EXPECT_EQ(button->x(), x);
        EXPECT_EQ(button->width(), button->sizeHint().width() + 25);
        x += button->width();
    }
    EXPECT_EQ(bar->PrintButton()->text(), QStringLiteral("Print"));

    // PDF output was chosen: Print writes the previewed pages to a file.
    QTemporaryDir folder;
    host.pdfPath = folder.filePath(QStringLiteral("Preview.pdf"));
    // With PDF output chosen, Print asks for the file and writes the previewed pages into it.
    bar->PrintButton()->click();
    EXPECT_TRUE(PdfPageText(host.pdfPath, 1).contains(QStringLiteral("Composed for scope 1")));
    EXPECT_EQ(bar->PageSetupButton()->text(), QStringLiteral("Page Setup..."));

    bar->CloseButton()->click();
    // Close only signals; the pane goes away once the request is handled and deferred deletes have
    // run.
    ProcessPostedEvents();
    EXPECT_FALSE(commands.IsPreviewing());
    EXPECT_EQ(host.frame.centralWidget(), host.view);
    EXPECT_TRUE(host.view->isVisible());
    EXPECT_TRUE(host.frame.menuBar()->isVisible());
    // The page shown before the preview, 3, is shown again.
    EXPECT_EQ(host.page, 3);
    EXPECT_TRUE(host.redraw);
}

TEST_F(PrintCommandsTest, AFailingCompositionEndsWithTheMessageAndTheViewAsItWas)
{
    FakePrintHost host;
    host.page = 2;
    body = [](TestPrinter& printer) {
        printer.GetControl().StartDoc();
        throw platform::PrintControlError(
            platform::StatusFailed, platform::PrintInterface::Control, QStringLiteral("out of paper"));
    };
    CPrintCommands commands(host);
    // The composition throws, so the preview never replaces the main view and nothing stays
    // changed.
    EXPECT_FALSE(commands.StartPreview());
    EXPECT_FALSE(commands.IsPreviewing());
    EXPECT_EQ(host.frame.centralWidget(), host.view);
    EXPECT_TRUE(host.frame.menuBar()->isVisible());
    EXPECT_EQ(host.page, 2);
    EXPECT_TRUE(host.redraw);

    EXPECT_FALSE(commands.PrintDocumentNow());
    // One message each for the preview and the print: two of the same text.
    EXPECT_EQ(messages, QStringList(2, LoadUIString(kStrPrintProblem)));
    EXPECT_EQ(host.page, 2);
    EXPECT_TRUE(host.redraw);
}

} // namespace

namespace {

TEST_F(PrintCommandsTest, ACompositionFailingInThePreviewClosesItWithTheMessage)
{
    FakePrintHost host;
    host.page = 4;
    CPrintCommands commands(host);
    ASSERT_TRUE(commands.StartPreview());
    ASSERT_TRUE(commands.IsPreviewing());
    body = [](TestPrinter&) {
        throw platform::PrintControlError(
            platform::StatusFailed, platform::PrintInterface::Control, QStringLiteral("driver gone"));
    };
    // A runner that accepts without changes still makes Page Setup compose again, and that
    // composition throws.
    commands.GetPreviewView()->SetPageSetupRunner([](QPrinter&, QWidget*) { return true; });
    commands.GetPreviewView()->OnPageSetup();
    // The caught failure asks for a close; running the posted events lets the commands end the
    // preview.
    ProcessPostedEvents();
    EXPECT_EQ(messages, QStringList { LoadUIString(kStrPrintProblem) });
    EXPECT_FALSE(commands.IsPreviewing());
    EXPECT_EQ(host.frame.centralWidget(), host.view);
    EXPECT_EQ(host.page, 4);
    EXPECT_TRUE(host.redraw);
}

} // namespace

namespace {

// The window's close box during a preview closes the preview, as its Close
// button does, and nothing else: the window stays, with its bars and view
// back. Closed without a preview, the window closes.
TEST_F(PrintCommandsTest, TheWindowsCloseBoxClosesThePreviewOnly)
{
    FakePrintHost host;
    host.page = 2;
    host.frame.show();
    // The window's tool bar, which the preview hides and must give back.
    QToolBar* tools = host.frame.findChild<QToolBar*>();
    ASSERT_NE(tools, nullptr);
    // Stands in for the window's own close handling: filters installed
    // later (the preview's) run before it.
    int closesReachingTheWindow = 0;
    host.frame.installEventFilter(new CloseWatcher(host.frame, [&] { ++closesReachingTheWindow; }));
    CPrintCommands commands(host);
    ASSERT_TRUE(commands.StartPreview());
    ASSERT_TRUE(tools->isHidden());
    // False: the close was refused, and the window stays open.
    EXPECT_FALSE(host.frame.close());
    // The preview's filter took the close first, so the window's own handling never saw it.
    EXPECT_EQ(closesReachingTheWindow, 0);
    EXPECT_TRUE(host.frame.isVisible());
    EXPECT_FALSE(tools->isHidden());
    EXPECT_EQ(host.frame.centralWidget(), host.view);
    EXPECT_FALSE(commands.IsPreviewing());
    EXPECT_EQ(host.page, 2);

    // With no preview up, the filter lets the close through and the window closes.
    EXPECT_TRUE(host.frame.close());
    EXPECT_EQ(closesReachingTheWindow, 1);
}

} // namespace

namespace {

// In the preview of a job of several pages, PageUp, PageDown, Home and End
// move between the pages wherever the focus is in the preview, and the bar
// tells which page of how many is shown, also after scrolling.
TEST_F(PrintCommandsTest, TheKeysMoveThePreviewBetweenItsPagesAndTheBarNumbersThem)
{
    constexpr int kPages = 4;
    body = [](TestPrinter& printer) {
        platform::IPrintControl& out = printer.GetControl();
        out.StartDoc();
        for (int page = 1; page <= kPages; ++page) {
            if (page > 1)
                out.NewPage();
            out.PrintParagraph(QStringLiteral("Page body %1").arg(page));
        }
        out.EndDoc();
    };
    FakePrintHost host;
    host.frame.activateWindow();
    // Key clicks reach the widgets only in an active window.
    ASSERT_TRUE(QTest::qWaitForWindowActive(&host.frame));
    CPrintCommands commands(host);
    ASSERT_TRUE(commands.StartPreview());
    auto* bar = commands.GetPreviewPane()->findChild<CTPPrintPreviewBar*>();
    ASSERT_NE(bar, nullptr);
    QTRY_VERIFY(bar->isVisible()); // the window shows its new pane from the event loop
    // The widget's pages scroll in its graphics view; its scroll bar tells where each page stands.
    auto* pages = commands.GetPreviewView()->GetPreviewWidget()->findChild<QGraphicsView*>();
    ASSERT_NE(pages, nullptr);
    const auto numbered = [](int page) { return QStringLiteral("Page %1 of %2").arg(page).arg(kPages); };
    EXPECT_EQ(bar->PageNumberLabel()->text(), numbered(1));
    EXPECT_TRUE(bar->PageNumberLabel()->isVisible());

    // Where the pages stand scrolled to show each page.
    QMap<int, int> scrolledTo { { 1, pages->verticalScrollBar()->value() } };
    const struct
    {
        // Keys are sent with the focus on the bar's buttons as well as on the pages: the move
        // works wherever the focus is.
        QWidget* focus;
        Qt::Key key;
        int page;
    } steps[] = {
        { bar->PrintButton(), Qt::Key_PageDown, 2 },
        { bar->PrintButton(), Qt::Key_PageDown, 3 },
        { pages, Qt::Key_PageUp, 2 },
        { pages, Qt::Key_End, 4 },
        { bar->CloseButton(), Qt::Key_PageDown, 4 },
        { pages, Qt::Key_Home, 1 },
        { bar->PageSetupButton(), Qt::Key_PageUp, 1 },
        { pages, Qt::Key_PageDown, 2 },
    };
    for (const auto& step : steps) {
        SCOPED_TRACE(QStringLiteral("%1 to page %2")
                         .arg(QKeySequence(step.key).toString())
                         .arg(step.page)
                         .toStdString());
        step.focus->setFocus();
        QTest::keyClick(step.focus, step.key);
        EXPECT_EQ(commands.GetPreviewView()->GetPreviewPage(), step.page);
        EXPECT_EQ(bar->PageNumberLabel()->text(), numbered(step.page));
        const int scroll = pages->verticalScrollBar()->value();
        // The first visit to a page records its place; every later visit must land at the same
        // place.
        EXPECT_EQ(scrolledTo.value(step.page, scroll), scroll); // the same page, the same place
        scrolledTo[step.page] = scroll;
    }
    // The steps visit all four pages, including PageDown on the last page and PageUp on the first,
    // which stay where they are.
    ASSERT_EQ(scrolledTo.size(), kPages);
    for (int page = 2; page <= kPages; ++page)
        EXPECT_GT(scrolledTo[page], scrolledTo[page - 1]) << page;

    // Scrolled by the wheel (or the scroll bar) onto a page, the bar follows.
    pages->verticalScrollBar()->setValue(scrolledTo[3]);
    EXPECT_EQ(bar->PageNumberLabel()->text(), numbered(3));
    EXPECT_TRUE(messages.isEmpty()) << messages.join(QLatin1Char('\n')).toStdString();
}

} // namespace
