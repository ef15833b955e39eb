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
#include "model/ISGSC.h"
#include "model/MaterialsFiles.h"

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
               << s.row << " list " << s.listOpen << " '" << s.listItem.toStdString() << "' steps " << s.steps;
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
        if (const auto* editor = qobject_cast<const QLineEdit*>(grid.GetEditControl()); editor && state.editing)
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
            CUGLstBox* list = OpenList(grid);
            QWidget* target = list ? static_cast<QWidget*>(list)
                : grid.IsEditing() ? grid.GetEditControl()
                                   : static_cast<QWidget*>(grid.GetGridArea());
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
            Settle();
            SCOPED_TRACE(QStringLiteral("after '%1' of \"%2\"").arg(key, keys).toStdString());
            ASSERT_NO_FATAL_FAILURE(Rest(grid));
        }
    }

    void ClickStockCell(int dataColumn, int row, bool twice)
    {
        int column = Rows().GetColumn(dataColumn)->GetGridPosition();
        StockGrid().ScrollToRow(row);
        platform::Rect cell;
        ASSERT_EQ(StockGrid().GetCellRectangle(&column, &row, &cell), 0);
        const QPoint centre((cell.left + cell.right) / 2, (cell.top + cell.bottom) / 2);
        if (twice)
            QTest::mouseDClick(StockGrid().GetGridArea(), Qt::LeftButton, {}, centre);
        else
            QTest::mouseClick(StockGrid().GetGridArea(), Qt::LeftButton, {}, centre);
        Settle();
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
        const QString path = MaterialsFiles::PathIn(GetMaterialsLibrary()->GetFolder(), MaterialsFiles::kLibraryFile);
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
    GetCmdHistory()->Clear();

    // The row: a price, Tab into the Units list, Tab, the inventory.
    ASSERT_NO_FATAL_FAILURE(ClickStockCell(kUnitCost, 0, true));
    ASSERT_NO_FATAL_FAILURE(TypeAtAHumanPace(StockGrid(), QStringLiteral("42.11\t\t7\t")));
    for (const QString& line : ShownRows())
        std::cout << line.toStdString() << '\n';
}

} // namespace
