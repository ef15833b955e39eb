// Stock rows and part rows typed at a human pace: between keys the user
// rests long enough for the program to store the library by itself. That
// store only reads: every value stays in its column, every editor and list
// stays as the user left it, the row's edits are one undo step when the
// user ends them, and the library file holds what the window shows.
#include "HandOverTestSupport.h"
#include "JourneyTestSupport.h"

#include "shell/CKWLView.h"
#include "shell/CKerfwellPlusApp.h"
#include "shell/CMainFrame.h"

#include "document/CKWLDoc.h"
#include "foundation/CmdHistory.h"
#include "foundation/OwnFilesKeeper.h"
#include "gridctrl/CUGDropListType.h"
#include "gridctrl/CUGGrid.h"
#include "gridctrl/CUGRowMode.h"
#include "grids/CGridColumnInfo.h"
#include "grids/CKerfwellGDM.h"
#include "grids/CSGSCGDM.h"
#include "grids/IPrintable.h"
#include "grids/PartsGridColumns.h"
#include "grids/RMTree.h"
#include "model/CMaterials.h"
#include "model/CMilledPart.h"
#include "model/CSheetGoodEx.h"
#include "model/CVendor.h"
#include "model/ISGSC.h"
#include "model/MaterialCmd.h"
#include "model/MaterialsFiles.h"
#include "model/VendorCommands.h"

#include <QFile>
#include <QLineEdit>
#include <QTest>
#include <QTreeWidgetItem>

namespace {

// What the user sees of the grid and is in the middle of: none of it may
// change while the user rests.
struct UserState
{
    bool editing = false;
    QString editorText;
    int column = -1;
    int row = -1;
    bool listOpen = false;
    QString listItem;
    const QWidget* focus = nullptr;
    std::size_t steps = 0;
    QList<int> widths;

    friend bool operator==(const UserState&, const UserState&) = default;
};

std::ostream& operator<<(std::ostream& out, const UserState& s)
{
    return out << "editing " << s.editing << " '" << s.editorText.toStdString() << "' at " << s.column << ','
               << s.row << " list " << s.listOpen << " '" << s.listItem.toStdString() << "' steps "
               << s.steps;
}

class TypedAtAHumanPaceJourney : public JourneyTest
{
protected:
    static constexpr int kThickness = 0;
    static constexpr int kUnitCost = 3;
    static constexpr int kDataColumns = 12; // all but the notes

    CSGSCGDM& Rows() const { return *View().GetSizeCostGridMgr(); }
    CUGRowMode& StockGrid() const { return *View().GetSizeCostGrid(); }
    CUGRowMode& PartsGrid() const { return *View().GetPartsGrid(); }

    std::shared_ptr<CSheetGoodEx> ShowSheetGood(const QString& name)
    {
        ClickTab(CKWLView::RawMaterialsPage);
        // A click on the item shown already would start its renaming.
        if (const auto& shown = Rows().GetSheetGoodRef(); shown && shown->GetName() == name)
            return shown;
        RMTree& tree = View().GetRMTree();
        const QList<QTreeWidgetItem*> items = tree.findItems(name, Qt::MatchExactly | Qt::MatchRecursive);
        if (items.isEmpty())
            return nullptr;
        ClickTreeItem(tree, items.front());
        return Rows().GetSheetGoodRef();
    }

    static CUGLstBox* OpenList(CUGRowMode& grid)
    {
        CUGLstBox* list = grid.GetGridArea()->findChild<CUGLstBox*>();
        return list && list->isVisible() ? list : nullptr;
    }

    UserState StateOf(CUGRowMode& grid) const
    {
        UserState state;
        state.editing = grid.IsEditing();
        if (const auto* editor = qobject_cast<const QLineEdit*>(grid.GetEditControl());
            editor && state.editing)
            state.editorText = editor->text();
        state.column = grid.GetCurrentColumn();
        state.row = grid.GetCurrentRow();
        if (CUGLstBox* list = OpenList(grid)) {
            state.listOpen = true;
            state.listItem = list->currentItem() ? list->currentItem()->text() : QString();
        }
        state.focus = QApplication::focusWidget();
        state.steps = GetCmdHistory()->GetStepCount();
        for (int c = 0; c < grid.GetColumnCount(); ++c)
            state.widths << grid.GetColumnWidth(c);
        return state;
    }

    // The user rests: the program stores by itself meanwhile. Nothing the
    // user sees or is in the middle of changes, and the library file holds
    // what the stock grid shows.
    void Rest(CUGRowMode& grid)
    {
        const UserState before = StateOf(grid);
        OwnFilesKeeper* keeper = m_app->GetOwnFilesKeeper();
        ASSERT_TRUE(WaitFor([keeper] { return !keeper->IsPending(OwnFile::MaterialsLibrary); }));
        Settle();
        ASSERT_EQ(StateOf(grid), before) << "the store while the user rested changed the window";
        ASSERT_EQ(FileRows(), ShownRows());
    }

    // Each key as a user types it, with a rest after each: "\t", "\n", "\x1b"
    // and kDownKey stand for Tab, Enter, Escape and the down arrow. An open
    // list takes the keys, else the cell's editor, else the grid.
    void TypeAtAHumanPace(CUGRowMode& grid, const QString& keys)
    {
        for (const QChar key : keys) {
            TypeKey(grid, key);
            Settle();
            SCOPED_TRACE(QStringLiteral("after '%1' of \"%2\"").arg(key, keys).toStdString());
            ASSERT_NO_FATAL_FAILURE(Rest(grid));
        }
    }

    // The texts of the stock grid's rows, as the window shows them.
    QStringList ShownRows() const
    {
        QStringList rows;
        for (int row = 0; row < Rows().GetStoredRowCount(); ++row) {
            QStringList cells;
            for (int c = 0; c < kDataColumns; ++c)
                cells << StockGrid().GetCellText(Rows().GetColumn(c)->GetGridPosition(), row);
            rows << cells.join(QStringLiteral(" | "));
        }
        return rows;
    }

    // The same texts of the shown material as the library file holds it.
    QStringList FileRows() const
    {
        const QString path
            = MaterialsFiles::PathIn(GetMaterialsLibrary()->GetFolder(), MaterialsFiles::kLibraryFile);
        QFile file(path);
        if (!file.open(QIODevice::ReadOnly))
            return { QStringLiteral("no library file") };
        CMaterials stored(true);
        try {
            stored.FromBytes(file.readAll(), path);
        } catch (const std::exception& error) {
            return { QString::fromUtf8(error.what()) };
        }
        std::shared_ptr<CSheetGoodEx> material;
        for (const auto& entry : stored.GetMaterials())
            if (entry->GetName() == Rows().GetSheetGoodRef()->GetName())
                material = entry;
        if (!material)
            return { QStringLiteral("the material is not in the file") };
        CSGSCGDM printout;
        printout.SetSheetGood(material);
        QStringList rows;
        for (int row = 0; row < printout.GetStoredRowCount(); ++row) {
            QStringList cells;
            for (int c = 0; c < kDataColumns; ++c) {
                CUGCell cell;
                printout.AsPrintable().GetCell(c, row, &cell);
                cells << cell.GetText();
            }
            rows << cells.join(QStringLiteral(" | "));
        }
        return rows;
    }

    std::vector<QString> Steps() const { return GetCmdHistory()->GetStepNames(); }
};

TEST_F(TypedAtAHumanPaceJourney, EveryValueStaysInItsColumnAndTheFileHoldsWhatTheWindowShows)
{
    StartProgram();
    m_app->GetMainFrame()->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(m_app->GetMainFrame()));
    const auto material = ShowSheetGood(QStringLiteral("Plywood 1/2 in"));
    ASSERT_TRUE(material && !material->GetSizeCosts().empty());
    // A vendor to choose from the row's vendor list.
    const QString vendor = QStringLiteral("Birch Supply");
    auto supplier = std::make_shared<CVendor>();
    supplier->SetName(vendor);
    RunMaterialCommand(std::make_shared<CVendorNew>(supplier));
    GetCmdHistory()->Clear();
    const QString edit = QStringLiteral("Edit Size-Cost Info");

    // The keys: a price, Tab into the Units list, Tab, the inventory.
    ASSERT_NO_FATAL_FAILURE(ClickStockCell(kUnitCost, 0, true));
    ASSERT_NO_FATAL_FAILURE(TypeAtAHumanPace(StockGrid(), QStringLiteral("42.11\t\t7\t")));
    EXPECT_EQ(ShownRows().value(0),
        QStringLiteral("1/2\" | 48\" | 96\" | 42.11 | Sheets | 7 | 1 | 0 | 0\" | 0\" |  | "));

    // Then every column of the row from its thickness on: the Units and the
    // vendor lists chosen by a letter, the check boxes by the space bar.
    ASSERT_NO_FATAL_FAILURE(ClickStockCell(kThickness, 0, true));
    ASSERT_NO_FATAL_FAILURE(TypeAtAHumanPace(StockGrid(),
        QStringLiteral("3/4\t40\t90\t12.5\tB\t9\t \t \t1/2\t1/4\t%1\tA3\t").arg(vendor.front())));
    const QString typed
        = QStringLiteral("3/4\" | 40\" | 90\" | 12.50 | Boards | 9 | N/A | 1 | 1/2\" | 1/4\" | %1 | A3")
              .arg(vendor);
    EXPECT_EQ(ShownRows().value(0), typed);
    EXPECT_TRUE(GetCmdHistory()->GetStepNames().empty()) << "the row is not left yet";
    // The user leaves the row: its edits are one step.
    ClickTab(CKWLView::PartsPage);
    EXPECT_EQ(Steps(), std::vector<QString>({ edit }));
    ASSERT_TRUE(ShowSheetGood(material->GetName()));
    EXPECT_EQ(ShownRows().value(0), typed);

    // A new row typed below: the row above keeps its values.
    const int added = Rows().GetStoredRowCount();
    ASSERT_NO_FATAL_FAILURE(ClickStockCell(kThickness, added, false));
    ASSERT_NO_FATAL_FAILURE(TypeAtAHumanPace(StockGrid(), QStringLiteral("3/4\t30\t60\t21.5\t")));
    ASSERT_EQ(Rows().GetStoredRowCount(), added + 1);
    EXPECT_EQ(ShownRows().value(0), typed);
    EXPECT_TRUE(ShownRows().value(added).startsWith(QStringLiteral("3/4\" | 30\" | 60\" | 21.50 | ")))
        << ShownRows().value(added).toStdString();
    ClickTab(CKWLView::PartsPage);
    const std::vector<QString> steps = Steps();
    ASSERT_EQ(steps.size(), 3U);
    EXPECT_EQ(steps.back(), edit);

    // Escape in a cell being typed ends the row as the window then shows it;
    // the file follows it.
    ASSERT_TRUE(ShowSheetGood(material->GetName()));
    ASSERT_NO_FATAL_FAILURE(ClickStockCell(kUnitCost, 0, true));
    ASSERT_NO_FATAL_FAILURE(TypeAtAHumanPace(StockGrid(), QStringLiteral("55\t\t8\x1b")));
    EXPECT_FALSE(StockGrid().IsEditing());
    QStringList cells = ShownRows().value(0).split(QStringLiteral(" | "));
    EXPECT_EQ(cells.value(kUnitCost), QStringLiteral("55.00"));
    EXPECT_EQ(cells.value(kUnitCost + 2), QStringLiteral("9")) << "the inventory typed was not entered";

    // A part row typed on the Parts page, its material from the list.
    ClickTab(CKWLView::PartsPage);
    const int parts = PartCount();
    PartsGrid().ScrollToRow(parts);
    int column = View().GetPartsGridMgr()->GetColumn(kPartColDescription)->GetGridPosition();
    int row = parts;
    platform::Rect cell;
    ASSERT_EQ(PartsGrid().GetCellRectangle(&column, &row, &cell), 0);
    QTest::mouseClick(PartsGrid().GetGridArea(), Qt::LeftButton, {},
        QPoint((cell.left + cell.right) / 2, (cell.top + cell.bottom) / 2));
    Settle();
    ASSERT_NO_FATAL_FAILURE(TypeAtAHumanPace(PartsGrid(), QStringLiteral("Rail\t2\t3/4\t3\t40\tP\n")));
    ASSERT_EQ(PartCount(), parts + 1);
    EXPECT_TRUE(
        PartsRows().contains(QStringLiteral("1 | Rail | 2 | 3/4\" | 3\" | 40\" | Plywood 1/2 in |  | TBD")))
        << PartsRows().join(QLatin1Char('\n')).toStdString();
    EXPECT_EQ(ShownRows().value(0).split(QStringLiteral(" | ")).value(kUnitCost), QStringLiteral("55.00"));
}

} // namespace
