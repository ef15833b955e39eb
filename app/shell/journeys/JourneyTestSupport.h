#pragma once
// The whole program in the test process, driven as a user drives it: menu
// items chosen from the menu bar, tabs clicked, text typed into the grids,
// tree items clicked. What each page shows is read back from its grids,
// trees and panes, so that two moments of a project can be compared page by
// page.

#include "ShellTestSupport.h"

#include <platform/Rect.h>

#include <QByteArray>
#include <QElapsedTimer>
#include <QList>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <QTimer>

#include <chrono>
#include <cstdint>
#include <functional>
#include <iosfwd>

class CKWLView;
class QAction;
class CTPPrintPreviewBar;
class CUserPrefsPropSheet;
class CUGCtrl;
class CUGRowMode;
class QDialog;
class QTreeWidget;
class QTreeWidgetItem;

// Every page's contents, as text.
struct PagesShown
{
    QStringList parts;
    QStringList layoutsTree;
    // Per target (material and thickness) of the layouts tree, in tree
    // order: the thumbnails shown with it, where the main diagram draws each
    // part, and the rows of the take-off list.
    QList<int> thumbnails;
    QList<QStringList> diagrams;
    QList<QStringList> takeOffs;
    QStringList bom;
    QList<QStringList> reports;
    QStringList rawMaterials;

    friend bool operator==(const PagesShown&, const PagesShown&) = default;
};

void PrintTo(const PagesShown& pages, std::ostream* out);
// Texts in failure messages as text, not as bytes.
void PrintTo(const QString& text, std::ostream* out);

// One line per row, heading row first, cells joined by " | ".
QStringList GridRows(CUGCtrl& grid);
// One line per item in tree order, indented by depth.
QStringList TreeLines(const QTreeWidget& tree);

class JourneyTest : public ShellTest
{
protected:
    static constexpr QChar kDownKey = QChar(0x19);
    void SetUp() override;
    void TearDown() override;

    // The program, its lock and hand-over socket named for this process.
    CKerfwellPlusApp& StartProgram(const QStringList& arguments = {});
    // File > Exit, then the end of the program.
    void Quit();
    static QString InstanceName();

    // The events the last input caused, handled.
    static void Settle();
    CKWLView& View() const;
    // The menu bar's item of the command: brought up to date as its menu
    // opens, and chosen. False (and a failure) when it is missing or disabled.
    bool Choose(int commandId);
    // The menu that holds the command, opened as the user opens it: its
    // items are brought up to date. The command's item, or null (and a
    // failure) when no menu holds it.
    QAction* OpenMenuOf(int commandId);
    void ClickTab(int page);
    // Types into the parts grid's cell as a user does: a click on the cell,
    // then each key to the grid, or to the cell's editor once one is open.
    // "\t", "\n" and kDownKey stand for Tab, Enter and the down arrow; a
    // letter on a drop-list cell opens its list on the first item it begins.
    void TypeIntoPartsGrid(int partsColumn, int row, const QString& keys);
    // One such key, to the grid's open drop list, else the cell's editor,
    // else the grid; "\x1b" stands for Escape.
    static void TypeKey(CUGRowMode& grid, QChar key);
    // A click (or a double click) on Raw Materials' stock cell of the
    // column's data index, scrolled into view first.
    void ClickStockCell(int dataColumn, int row, bool twice = false);
    void ClickTreeItem(QTreeWidget& tree, QTreeWidgetItem* item);
    // A drag of the Layouts page's shown diagram's first part by the layout
    // offset (in 1/16384 inch), pressed at its centre, with the button held
    // through the moves; a drop that is accepted pins the diagram.
    void DragFirstPart(const platform::Point& layoutOffset);

    // One part typed into the append row, from its description on.
    void TypePart(const QString& keys);
    // Three parts typed into the append row, two of the shipped 3/4"
    // plywood and one of the 1/2" plywood, each chosen from the material
    // column's list ("P" opens it on "Plywood 1/2 in").
    void TypeParts();

    // Opens General Preferences; once the sheet shows, act runs on it, and
    // then its OK (or, when ok is false, its Cancel) button is clicked.
    // False when the sheet stayed open, which it does while a page refuses.
    bool RunPreferences(const std::function<void(CUserPrefsPropSheet&)>& act, bool ok = true);

    // The print dialog answered with every section, on PDF output.
    static void PrintEverySectionToPdf();
    // The print dialog answered with Selected Sections, only the given
    // section bits checked (every section for kEverySection), on PDF output.
    static constexpr std::uint32_t kEverySection = ~std::uint32_t { 0 };
    static void PrintSectionsToPdf(std::uint32_t sections);
    // File > Print Preview chosen; the preview's bar, or null (and a
    // failure) when no preview shows.
    CTPPrintPreviewBar* ShowPrintPreview();

    // Clicks through every page and reads it.
    PagesShown ReadEveryPage();
    QStringList PartsRows();
    QStringList BomRows();
    int PartCount();

    // A step that expects a dialog says so before the action that brings it
    // up: dialogs of the class (or of a class derived from it) are then the
    // step's, however late they come up. Each is handed to answer, when one
    // is given, once it is the active modal window (answer runs inside the
    // dialog's own event loop); without one the step answers it its own way.
    void ExpectDialogs(const char* className, std::function<void(QDialog&)> answer = {});
    void StopExpectingDialogs(const char* className);

    // A dialog the test makes itself and names so before it shows is the
    // test's as well.
    static constexpr const char* kAnsweredByTheTest = "answered by the test";
    // A dialog left open: the watchdog closes it and fails the test once it
    // has stood for m_dialogDeadline, so that a journey never waits for ever,
    // whether nobody expected the dialog or its answer never came. The
    // deadline is long, so that no answer loses to it on a loaded machine;
    // a test that passes never reaches it.
    QTimer* m_watchdog = nullptr;
    std::chrono::milliseconds m_dialogDeadline = std::chrono::seconds(30);
    // The skipped-parts alert is accepted as it shows, without a failure.
    bool m_skippedPartsExpected = false;

private:
    void WatchDialogs();

    struct ExpectedDialog
    {
        QByteArray className;
        std::function<void(QDialog&)> answer;
    };
    QList<ExpectedDialog> m_expectedDialogs;
    // The dialog standing, and since when.
    QPointer<QDialog> m_standing;
    QElapsedTimer m_standingFor;
};
