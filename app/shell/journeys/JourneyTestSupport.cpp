/*
 * Drives the running program the way a user would and reads back what it shows, for the journey
 * tests. Steps choose menu commands, click tabs, tree items and grid cells, type into grids and
 * drag a part, and each input is followed by Settle. A watchdog timer, started in SetUp and
 * deleted in TearDown, looks at the active modal dialog every 10 ms. It answers dialogs registered
 * through ExpectDialogs, and it fails and rejects any dialog that stands past m_dialogDeadline.
 * ReadEveryPage walks the pages in a fixed order into a PagesShown, which the PrintTo overloads
 * render when an expectation on it fails.
 */
#include "JourneyTestSupport.h"

#include "shell/CKWLView.h"
#include "shell/CMainFrame.h"
#include "shell/CMainTab.h"
#include "shell/ShellCommands.h"
#include "shell/ViewMgr.h"

#include "foundation/PrintSettings.h"
#include "foundation/ui/CUserPrefsPropSheet.h"
#include "gridctrl/CUGCell.h"
#include "gridctrl/CUGDropListType.h"
#include "gridctrl/CUGGrid.h"
#include "gridctrl/CUGRowMode.h"
#include "grids/CGridColumnInfo.h"
#include "grids/CKerfwellGDM.h"
#include "grids/CSGSCGDM.h"
#include "grids/PartsGridColumns.h"
#include "grids/RMTree.h"
#include "grids/SheetGoodBOMPane.h"
#include "layouts/SnapToKerfMgr.h"
#include "layouts/ui/ILayoutsFrame.h"
#include "layouts/ui/ITreeCtrl.h"
#include "layouts/ui/InteractiveDiagramBase.h"
#include "layouts/ui/LayoutsViewMgr.h"
#include "layouts/ui/ManualEditMgr.h"
#include "layouts/ui/ThumbnailsZone.h"
#include "layouts/ui/ThumbsPanel.h"
#include "model/CMilledPart.h"
#include "optimization/DisplayDiagram.h"
#include "optimization/DrawnPart.h"
#include "output/print/ui/CPrintCommands.h"
#include "output/print/ui/CPrintLayoutsDlg.h"
#include "output/print/ui/CTPPrintPreviewBar.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDialog>
#include <QDialogButtonBox>
#include <QListWidget>
#include <QMenu>
#include <QMenuBar>
#include <QMouseEvent>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <QTimer>
#include <QTreeWidget>

#include <ostream>

namespace {

// Writes the title, then each line indented on a line of its own; an empty list leaves only the
// title.
void PrintLines(const char* title, const QStringList& lines, std::ostream* out)
{
    *out << "\n  " << title << ":";
    for (const QString& line : lines)
        *out << "\n    " << line.toStdString();
}

// Depth-first, two spaces per level: a grandchild of a top-level item comes out as four spaces and
// then its first-column text.
void AddTreeLines(const QTreeWidgetItem* item, int depth, QStringList& lines)
{
    lines << QString(2 * depth, QLatin1Char(' ')) + item->text(0);
    for (int i = 0; i < item->childCount(); ++i)
        AddTreeLines(item->child(i), depth + 1, lines);
}

// Only childless items are gathered, in depth-first order, so a top-level item with no children is
// a leaf itself.
void CollectLeaves(QTreeWidgetItem* item, QList<QTreeWidgetItem*>& leaves)
{
    if (item->childCount() == 0)
        leaves << item;
    for (int i = 0; i < item->childCount(); ++i)
        CollectLeaves(item->child(i), leaves);
}

} // namespace

// Found by gtest when a PagesShown expectation fails. The sections always come in this order, and
// the thumbnail counts share one line.
void PrintTo(const PagesShown& pages, std::ostream* out)
{
    PrintLines("parts", pages.parts, out);
    PrintLines("layouts tree", pages.layoutsTree, out);
    *out << "\n  thumbnails:";
    for (int count : pages.thumbnails)
        *out << ' ' << count;
    for (const QStringList& parts : pages.diagrams)
        PrintLines("main diagram", parts, out);
    for (const QStringList& rows : pages.takeOffs)
        PrintLines("take-off", rows, out);
    PrintLines("bill of materials", pages.bom, out);
    for (const QStringList& rows : pages.reports)
        PrintLines("report", rows, out);
    PrintLines("raw materials", pages.rawMaterials, out);
}

// The quotes show an empty or space-padded QString in a failure message.
void PrintTo(const QString& text, std::ostream* out)
{
    *out << '"' << text.toStdString() << '"';
}

// Starts at row -1, the heading, so a grid with three columns and two data rows gives three lines
// of three cells each.
QStringList GridRows(CUGCtrl& grid)
{
    QStringList lines;
    for (int row = -1; row < grid.GetRowCount(); ++row) {
        QStringList cells;
        for (int column = 0; column < grid.GetColumnCount(); ++column) {
            CUGCell cell;
            grid.GetCellWithDefaults(column, row, &cell);
            // A cell shows its label; a drop-list cell's label is its list of
            // choices, and it shows the chosen text.
            const QString label = cell.GetLabelText();
            // A label holding a newline is a drop list's choices, not what the cell shows.
            cells << (label.isEmpty() || label.contains(QLatin1Char('\n')) ? cell.GetText() : label);
        }
        lines << cells.join(QStringLiteral(" | "));
    }
    return lines;
}

QStringList TreeLines(const QTreeWidget& tree)
{
    QStringList lines;
    for (int i = 0; i < tree.topLevelItemCount(); ++i)
        AddTreeLines(tree.topLevelItem(i), 0, lines);
    return lines;
}

// The timer has no parent, so TearDown deletes it; the lambda runs WatchDialogs once per timeout.
void JourneyTest::SetUp()
{
    ShellTest::SetUp();
    m_watchdog = new QTimer;
    QObject::connect(m_watchdog, &QTimer::timeout, [this] { WatchDialogs(); });
    // Often enough that an expected dialog is answered at once.
    m_watchdog->start(10);
}

// One round of the watchdog. A round with no modal dialog, or with a progress dialog, forgets the
// standing one. A new dialog restarts the clock. With the 50 ms deadline of the harness test and
// rounds every 10 ms, an unanswered box is failed and rejected after about five rounds.
void JourneyTest::WatchDialogs()
{
    auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget());
    // Progress dialogs of a run or a print close on their own.
    if (!dialog || dialog->inherits("CTaskProgressDialog") || dialog->inherits("QProgressDialog")) {
        m_standing = nullptr;
        return;
    }
    if (dialog != m_standing) {
        m_standing = dialog;
        m_standingFor.start();
    }
    // A dialog already given to an answer callback but still open counts as expected, and the
    // callback is not called again.
    bool expected = dialog->objectName() == QLatin1String(kAnsweredByTheTest);
    if (!expected && m_skippedPartsExpected && dialog->inherits("CTooBigDlg")) {
        dialog->accept();
        return;
    }
    // Only the first matching entry counts, because expected stops the search. A match with no
    // answer marks the dialog expected and leaves it to the step, subject to the deadline.
    for (const ExpectedDialog& wanted : m_expectedDialogs)
        if (!expected && dialog->inherits(wanted.className.constData())) {
            expected = true;
            if (const std::function<void(QDialog&)> answer = wanted.answer) {
                // Named before the callback runs, so later rounds see it as answered even if the
                // callback leaves it open.
                dialog->setObjectName(QLatin1String(kAnsweredByTheTest));
                answer(*dialog);
                return;
            }
        }
    // Until the deadline, an expected dialog without an answer waits for the step's own code,
    // however many rounds pass.
    if (m_standingFor.elapsed() < m_dialogDeadline.count())
        return;
    ADD_FAILURE() << (expected ? "an expected dialog not answered within "
                               : "a dialog nobody expected, open for ")
                  << m_dialogDeadline.count() << " ms: " << dialog->metaObject()->className() << " \""
                  << dialog->windowTitle().toStdString() << "\"";
    // Rejecting ends the dialog's exec, so the step blocked in it returns and the test goes on.
    dialog->reject();
}

// Entries are appended, and duplicates are kept. A null answer means the dialog is expected but
// answered by the step itself.
void JourneyTest::ExpectDialogs(const char* className, std::function<void(QDialog&)> answer)
{
    m_expectedDialogs.append({ QByteArray(className), std::move(answer) });
}

// Drops every entry for this class name, whatever its answer.
void JourneyTest::StopExpectingDialogs(const char* className)
{
    m_expectedDialogs.removeIf(
        [className](const ExpectedDialog& wanted) { return wanted.className == className; });
}

// The print runner is cleared and the watchdog deleted before the shell is torn down, so no round
// looks at dialogs during shutdown.
void JourneyTest::TearDown()
{
    SetPrintDialogRunner({});
    delete m_watchdog;
    ShellTest::TearDown();
}

void JourneyTest::Settle()
{
    QApplication::processEvents();
    // As the event loop does between two inputs: windows closed by the last
    // one are gone before the next.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

// Holds the process id, so each test process gets its own instance name.
QString JourneyTest::InstanceName()
{
    return QStringLiteral("KwlJourney-%1").arg(QCoreApplication::applicationPid());
}

// The fixed size is set after showNormal and settled before the first step reads any control.
CKerfwellPlusApp& JourneyTest::StartProgram(const QStringList& arguments)
{
    CKerfwellPlusApp& app = Start(arguments, InstanceName());
    // Room for every page's controls.
    app.GetMainFrame()->showNormal();
    app.GetMainFrame()->resize(1200, 900);
    Settle();
    return app;
}

// Quitting goes through the Exit command, as a user would. The frame must be hidden before
// ExitInstance runs and the app is released.
void JourneyTest::Quit()
{
    ASSERT_TRUE(m_app);
    EXPECT_TRUE(Choose(ShellCommand::AppExit));
    Settle();
    EXPECT_FALSE(m_app->GetMainFrame()->isVisible());
    m_app->ExitInstance();
    m_app.reset();
}

CKWLView& JourneyTest::View() const
{
    return *m_app->GetView();
}

// Searches only the menu bar's direct menus for the command's action. Emitting aboutToShow lets
// the menu's handlers update the action's enabled state without the menu being shown.
QAction* JourneyTest::OpenMenuOf(int commandId)
{
    QAction* wanted = m_app->GetMainFrame()->GetCommands().Find(commandId);
    for (QAction* entry : m_app->GetMainFrame()->menuBar()->actions()) {
        QMenu* menu = entry->menu();
        if (!menu || !menu->actions().contains(wanted))
            continue;
        Q_EMIT menu->aboutToShow();
        return wanted;
    }
    ADD_FAILURE() << "no menu item for command " << commandId;
    return nullptr;
}

// Returns false, with a failure already recorded, when the command has no menu entry or is
// disabled. Otherwise it triggers the action and settles, so a modal dialog the command opens has
// been answered once this returns.
bool JourneyTest::Choose(int commandId)
{
    QAction* wanted = OpenMenuOf(commandId);
    if (!wanted)
        return false;
    if (!wanted->isEnabled()) {
        ADD_FAILURE() << "menu item disabled: " << wanted->text().toStdString();
        return false;
    }
    wanted->trigger();
    Settle();
    return true;
}

// Clicks the centre of the tab. The assert returns early if the page did not change, for example
// when the tab was disabled.
void JourneyTest::ClickTab(int page)
{
    CMainTab& tab = View().GetTab();
    QTest::mouseClick(&tab, Qt::LeftButton, {}, tab.tabRect(page).center());
    Settle();
    ASSERT_EQ(View().GetCurrentPage(), page);
}

// The parts column is mapped to its grid position, and the row is scrolled into view before its
// rectangle is read; a nonzero result from GetCellRectangle fails the step. Each key is settled on
// its own, so an editor or drop list opened by one key takes the next.
void JourneyTest::TypeIntoPartsGrid(int partsColumn, int row, const QString& keys)
{
    CUGRowMode& grid = *View().GetPartsGrid();
    int column = View().GetPartsGridMgr()->GetColumn(partsColumn)->GetGridPosition();
    grid.ScrollToRow(row);
    platform::Rect cell;
    int cellColumn = column;
    int cellRow = row;
    ASSERT_EQ(grid.GetCellRectangle(&cellColumn, &cellRow, &cell), 0);
    const QPoint centre((cell.left + cell.right) / 2, (cell.top + cell.bottom) / 2);
    QTest::mouseClick(grid.GetGridArea(), Qt::LeftButton, {}, centre);
    for (const QChar key : keys) {
        TypeKey(grid, key);
        Settle();
    }
}

// Same placement as TypeIntoPartsGrid, on the stock grid; twice sends a double click instead of a
// single one.
void JourneyTest::ClickStockCell(int dataColumn, int row, bool twice)
{
    CUGRowMode& grid = *View().GetSizeCostGrid();
    int column = View().GetSizeCostGridMgr()->GetColumn(dataColumn)->GetGridPosition();
    grid.ScrollToRow(row);
    platform::Rect cell;
    ASSERT_EQ(grid.GetCellRectangle(&column, &row, &cell), 0);
    const QPoint centre((cell.left + cell.right) / 2, (cell.top + cell.bottom) / 2);
    if (twice)
        QTest::mouseDClick(grid.GetGridArea(), Qt::LeftButton, {}, centre);
    else
        QTest::mouseClick(grid.GetGridArea(), Qt::LeftButton, {}, centre);
    Settle();
}

void JourneyTest::TypeKey(CUGRowMode& grid, QChar key)
{
    // An open drop list takes the keys, else the cell's editor, else the grid.
    CUGLstBox* list = grid.GetGridArea()->findChild<CUGLstBox*>();
    QWidget* target = list && list->isVisible() ? static_cast<QWidget*>(list)
        : grid.IsEditing()                      ? grid.GetEditControl()
                                                : static_cast<QWidget*>(grid.GetGridArea());
    // Tab, newline, escape and kDownKey become their keys, and any other character is sent as its
    // Latin-1 code.
    if (key == QLatin1Char('\t'))
        QTest::keyClick(target, Qt::Key_Tab);
    else if (key == QLatin1Char('\n'))
        QTest::keyClick(target, Qt::Key_Return);
    else if (key == QChar(0x1b))
        QTest::keyClick(target, Qt::Key_Escape);
    else if (key == kDownKey)
        QTest::keyClick(target, Qt::Key_Down);
    else
        QTest::keyClick(target, key.toLatin1());
}

// Every ancestor is expanded first, since a collapsed item has no valid rectangle to click.
void JourneyTest::ClickTreeItem(QTreeWidget& tree, QTreeWidgetItem* item)
{
    for (QTreeWidgetItem* parent = item->parent(); parent; parent = parent->parent())
        parent->setExpanded(true);
    tree.scrollToItem(item);
    const QRect rect = tree.visualItemRect(item);
    ASSERT_TRUE(rect.isValid()) << item->text(0).toStdString();
    QTest::mouseClick(tree.viewport(), Qt::LeftButton, {}, rect.center());
    Settle();
}

// Drags the first drawn part of the current diagram by layoutOffset, then drops it, and expects
// the drop to be accepted before the release. The offset is converted to a screen vector, so a
// conversion of (40,0) ends the pointer 45 px right of the part's centre.
void JourneyTest::DragFirstPart(const platform::Point& layoutOffset)
{
    LayoutsViewMgr& layouts = *View().GetViewMgr()->GetLayoutsViewMgr();
    auto& window = *dynamic_cast<QWidget*>(layouts.GetFrame()->GetDiagramWnd().get());
    window.repaint();
    const DisplayDiagramPtr diagram = layouts.GetCurrentDiagram();
    ASSERT_TRUE(diagram);
    ASSERT_FALSE(GetCurrentParts(diagram).empty());
    const platform::Point c = GetCurrentParts(diagram).front()->GetScreenRect().Center();
    QPoint at(c.x, c.y);
    QTest::mousePress(&window, Qt::LeftButton, {}, at);
    // Moves go to the mouse grabber when there is one, because a drag in progress may have grabbed
    // the mouse away from the window; the left button is held in each move.
    const auto move = [&window](const QPoint& point) {
        QWidget* receiver = QWidget::mouseGrabber() ? QWidget::mouseGrabber() : &window;
        const QPoint global = window.mapToGlobal(point);
        QMouseEvent event(QEvent::MouseMove, QPointF(receiver->mapFromGlobal(global)), QPointF(global),
                          Qt::NoButton, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(receiver, &event);
    };
    at += QPoint(5, 0); // the least move that begins a drag
    move(at);
    ManualEditMgr* edit = layouts.GetManualEditMgr();
    ASSERT_TRUE(edit);
    const platform::Point step = edit->GetSnapMgr().LayoutToScreenVector(layoutOffset);
    at += QPoint(step.x, step.y);
    move(at);
    EXPECT_TRUE(edit->IsDropAccepted());
    QWidget* receiver = QWidget::mouseGrabber() ? QWidget::mouseGrabber() : &window;
    QTest::mouseRelease(receiver, Qt::LeftButton, {}, receiver->mapFromGlobal(window.mapToGlobal(at)));
    QApplication::processEvents();
}

// Types into the append row, whose index equals the part count. The step succeeds only if exactly
// one part was added, and it prints the keys and rows otherwise.
void JourneyTest::TypePart(const QString& keys)
{
    const int before = PartCount();
    TypeIntoPartsGrid(kPartColDescription, before, keys);
    ASSERT_EQ(PartCount(), before + 1) << keys.toStdString() << '\n'
                                       << PartsRows().join(QLatin1Char('\n')).toStdString();
}

void JourneyTest::TypeParts()
{
    ClickTab(CKWLView::PartsPage);
    // Each string is one part's row of tab-separated entries, ending with a newline.
    for (const char* keys : {"Side\t2\t3/4\t16\t30\tP\x19\n", "Shelf\t3\t3/4\t12\t28\tP\x19\n",
                             "Back\t1\t1/2\t30\t36\tP\n"})
        ASSERT_NO_FATAL_FAILURE(TypePart(QString::fromLatin1(keys)));
}

// The callback runs from the watchdog while the sheet's exec is inside Choose. The sheet is
// rejected if OK or Cancel left it open, so the command returns. The result is true only when the
// command ran and the button closed the sheet.
bool JourneyTest::RunPreferences(const std::function<void(CUserPrefsPropSheet&)>& act, bool ok)
{
    bool shown = false;
    bool closed = false;
    ExpectDialogs("CUserPrefsPropSheet", [&](QDialog& dialog) {
        auto& sheet = static_cast<CUserPrefsPropSheet&>(dialog);
        shown = true;
        act(sheet);
        QTest::mouseClick(
            sheet.GetButtons()->button(ok ? QDialogButtonBox::Ok : QDialogButtonBox::Cancel), Qt::LeftButton);
        closed = !sheet.isVisible();
        if (!closed)
            sheet.reject();
    });
    // The sheet is modal: it has been answered once the command returns.
    const bool chosen = Choose(ShellCommand::Preferences);
    StopExpectingDialogs("CUserPrefsPropSheet");
    EXPECT_TRUE(shown) << "no preferences sheet";
    return chosen && closed;
}

void JourneyTest::PrintEverySectionToPdf()
{
    PrintSectionsToPdf(kEverySection);
}

// Installs a runner in place of the print dialog's exec. It picks the last printer entry and emits
// activated as a user's choice would. For example, sections of PartsList and Layouts check only
// those two boxes and clear the other four.
void JourneyTest::PrintSectionsToPdf(std::uint32_t sections)
{
    SetPrintDialogRunner([sections](CPrintLayoutsDlg& dialog) {
        QComboBox* printers = dialog.PrinterChoice();
        printers->setCurrentIndex(printers->count() - 1);
        Q_EMIT printers->activated(printers->count() - 1);
        if (sections == kEverySection) {
            dialog.AllSectionsButton()->click();
        } else {
            dialog.SelectedSectionsButton()->click();
            const std::pair<QCheckBox*, std::uint32_t> boxes[] = {
                { dialog.CoverPageBox(), PrintSettings::CoverPage },
                { dialog.PartsListBox(), PrintSettings::PartsList },
                { dialog.LayoutsBox(), PrintSettings::Layouts },
                { dialog.TakeOffListsBox(), PrintSettings::TakeOffLists },
                { dialog.BillOfMaterialsBox(), PrintSettings::BillOfMaterials },
                { dialog.ReportsBox(), PrintSettings::Reports },
            };
            for (const auto& [box, bit] : boxes)
                box->setChecked((sections & bit) != 0);
        }
        dialog.accept();
        return static_cast<int>(QDialog::Accepted);
    });
}

// Returns null if the command failed, and also with a failure when no preview bar appears.
CTPPrintPreviewBar* JourneyTest::ShowPrintPreview()
{
    if (!Choose(ShellCommand::FilePrintPreview))
        return nullptr;
    CPrintCommands& print = View().GetPrintCommands();
    auto* bar = print.IsPreviewing() ? print.GetPreviewPane()->findChild<CTPPrintPreviewBar*>() : nullptr;
    EXPECT_TRUE(bar) << "no print preview";
    return bar;
}

QStringList JourneyTest::PartsRows()
{
    return GridRows(*View().GetPartsGrid());
}

QStringList JourneyTest::BomRows()
{
    return GridRows(View().GetBOMPane()->GetGrid());
}

// A grid reporting four rows holds three parts.
int JourneyTest::PartCount()
{
    // The rows below the heading, less the append row.
    return View().GetPartsGrid()->GetRowCount() - 1;
}

// Each leaf of the layouts tree is clicked in turn, adding one thumbnail count, one diagram and
// one take-off to PagesShown, so those three lists line up entry for entry. A missing tree or
// reports list fails the test and returns what was read so far, leaving the later pages empty.
PagesShown JourneyTest::ReadEveryPage()
{
    PagesShown pages;
    ClickTab(CKWLView::LayoutsPage);
    LayoutsViewMgr& layouts = *View().GetViewMgr()->GetLayoutsViewMgr();
    ILayoutsFrame& frame = *layouts.GetFrame();
    auto* tree = qobject_cast<QTreeWidget*>(frame.GetTreeCtrl()->GetSafeHwnd());
    if (!tree) {
        ADD_FAILURE() << "no layouts tree";
        return pages;
    }
    pages.layoutsTree = TreeLines(*tree);
    QList<QTreeWidgetItem*> targets;
    for (int i = 0; i < tree->topLevelItemCount(); ++i)
        CollectLeaves(tree->topLevelItem(i), targets);
    for (QTreeWidgetItem* target : targets) {
        ClickTreeItem(*tree, target);
        pages.thumbnails << static_cast<int>(frame.GetThumbnailsZone()->Panel()->Thumbnails().size());
        QStringList parts;
        if (const DisplayDiagramPtr shown = layouts.GetCurrentDiagram())
            for (const DrawnPartPtr& part : GetCurrentParts(shown)) {
                const platform::Rect& r = part->GetSheetRect();
                // A drawn part with no part behind it shows number 0, as in "part 0 at 0,0 to
                // 300,400 turned".
                parts << QStringLiteral("part %1 at %2,%3 to %4,%5%6")
                             .arg(part->GetPart() ? part->GetPart()->GetID().GetNumber() : 0)
                             .arg(r.left).arg(r.top).arg(r.right).arg(r.bottom)
                             .arg(part->IsRotated() ? QStringLiteral(" turned") : QString());
            }
        pages.diagrams << parts;
        pages.takeOffs << GridRows(*frame.GetTakeOffGrid());
    }

    ClickTab(CKWLView::BOMPage);
    pages.bom = BomRows();

    ClickTab(CKWLView::ReportsPage);
    QWidget* reportsPage = View().GetPage(CKWLView::ReportsPage);
    auto* list = reportsPage->findChild<QListWidget*>();
    if (!list) {
        ADD_FAILURE() << "no list of reports";
        return pages;
    }
    // Each report is clicked and settled before its grid is read, since the report grid shows only
    // the chosen report.
    for (int i = 0; i < list->count(); ++i) {
        QListWidgetItem* item = list->item(i);
        list->scrollToItem(item);
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualItemRect(item).center());
        Settle();
        pages.reports << GridRows(*View().GetViewMgr()->GetReportGrid());
    }

    ClickTab(CKWLView::RawMaterialsPage);
    pages.rawMaterials = TreeLines(View().GetRMTree());
    // Last: an opened project's parts learn their diagrams when the
    // results are computed again, on the first page that needs them.
    ClickTab(CKWLView::PartsPage);
    pages.parts = PartsRows();
    return pages;
}
