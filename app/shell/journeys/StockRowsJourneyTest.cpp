// Rows of a material's stock sizes typed on the Raw Materials page.
#include "JourneyTestSupport.h"

#include "shell/CKWLView.h"
#include "shell/CKerfwellPlusApp.h"
#include "shell/CMainFrame.h"
#include "shell/ShellCommands.h"

#include "document/CKWLDoc.h"
#include "foundation/CmdHistory.h"
#include "gridctrl/CUGGrid.h"
#include "gridctrl/CUGRowMode.h"
#include "grids/CSGSCGDM.h"
#include "grids/RMTree.h"
#include "model/CMaterials.h"
#include "model/CMilledPart.h"
#include "model/CMoney.h"
#include "model/CSheetGoodEx.h"
#include "model/ISGSC.h"
#include "model/SizeCostRowCommands.h"

#include <QTest>
#include <QTreeWidgetItem>

namespace {

class StockRowsJourney : public JourneyTest
{
protected:
    CUGRowMode& Grid() const { return *View().GetSizeCostGrid(); }

    // The sheet good of that name, chosen in the Raw Materials tree.
    std::shared_ptr<CSheetGoodEx> ShowSheetGood(const QString& name)
    {
        ClickTab(CKWLView::RawMaterialsPage);
        RMTree& tree = View().GetRMTree();
        const QList<QTreeWidgetItem*> items = tree.findItems(name, Qt::MatchExactly | Qt::MatchRecursive);
        if (items.isEmpty())
            return nullptr;
        ClickTreeItem(tree, items.front());
        return View().GetSizeCostGridMgr()->GetSheetGoodRef();
    }

    static constexpr int kWidth = 1;
    static constexpr int kUnitCost = 3;
    static constexpr int kBin = 11;

    // Keys to the cell's editor once one is open, else to the grid.
    QWidget* KeyTarget() const
    {
        return Grid().IsEditing() ? Grid().GetEditControl() : static_cast<QWidget*>(Grid().GetGridArea());
    }
    void Key(Qt::Key key)
    {
        QTest::keyClick(KeyTarget(), key);
        Settle();
    }
    // The first key opens the cell's editor, which takes the others.
    void Key(const QString& text)
    {
        for (const QChar key : text) {
            QTest::keyClicks(KeyTarget(), QString(key));
            Settle();
        }
    }

    // A click on the grid's grey area below its rows.
    void ClickBelowTheRows()
    {
        int column = 0;
        int row = Grid().GetRowCount() - 1;
        platform::Rect cell;
        ASSERT_EQ(Grid().GetCellRectangle(&column, &row, &cell), 0);
        const QPoint below(cell.left + 5, cell.bottom + 10);
        ASSERT_LT(below.y(), Grid().GetGridArea()->height());
        QTest::mouseClick(Grid().GetGridArea(), Qt::LeftButton, {}, below);
        Settle();
    }

    QString UnitCostShown(int row)
    {
        return Grid().GetCellText(View().GetSizeCostGridMgr()->GetColumn(kUnitCost)->GetGridPosition(), row);
    }

    // The Edit menu as it opens: what its undo and redo items offer then.
    QStringList EditMenuOffers()
    {
        const QAction* undo = OpenMenuOf(ShellCommand::EditUndo);
        const QAction* redo = m_app->GetMainFrame()->GetCommands().Find(ShellCommand::EditRedo);
        if (!undo)
            return {};
        Settle();
        return { undo->text(), redo->text() };
    }
};

// Return in a cell of the last stock row moves on to a new row, as on the
// Parts page: that row is one undo step, which takes it out of the library
// again, and undoing every step leaves the library's rows as they were.
TEST_F(StockRowsJourney, TheRowReturnAddsBelowTheLastStockRowIsOneUndoStep)
{
    StartProgram();
    ASSERT_NO_FATAL_FAILURE(TypeParts());
    const auto material = ShowSheetGood(m_app->GetDocument()->GetPartList().front()->GetMaterialName());
    ASSERT_TRUE(material);
    m_app->GetMainFrame()->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(m_app->GetMainFrame()));
    const std::vector<std::shared_ptr<ISGSC>> rows = material->GetSizeCosts();
    const int last = static_cast<int>(rows.size()) - 1;
    const std::shared_ptr<ISGSC> lastAsItWas = rows.back()->Clone();

    enum class Opening { Typing, DoubleClick };
    const struct
    {
        const char* name;
        int column;
        Opening opening;
        bool escape; // the new row's editor closed before the undo
        std::size_t steps;
    } ways[] = {
        { "Width typed", kWidth, Opening::Typing, true, 2 },
        { "Bin typed", kBin, Opening::Typing, true, 2 },
        { "Width opened, nothing typed", kWidth, Opening::DoubleClick, true, 1 },
        { "Bin typed, undone while the new row's editor is open", kBin, Opening::Typing, false, 2 },
    };
    for (const auto& way : ways) {
        SCOPED_TRACE(way.name);
        GetCmdHistory()->Clear();
        ASSERT_NO_FATAL_FAILURE(ClickStockCell(way.column, last));
        if (way.opening == Opening::Typing)
            Key(QStringLiteral("7"));
        else
            ASSERT_NO_FATAL_FAILURE(ClickStockCell(way.column, last, true));
        ASSERT_TRUE(Grid().IsEditing());
        Key(Qt::Key_Return);
        ASSERT_EQ(material->GetSizeCosts().size(), rows.size() + 1);
        if (way.escape)
            Key(Qt::Key_Escape);
        EXPECT_EQ(GetCmdHistory()->GetStepCount(), way.steps);

        ASSERT_TRUE(Choose(ShellCommand::EditUndo));
        EXPECT_EQ(material->GetSizeCosts().size(), rows.size());
        while (GetCmdHistory()->CanUndo())
            ASSERT_TRUE(Choose(ShellCommand::EditUndo));
        EXPECT_TRUE(material->GetSizeCosts() == rows) << "the library keeps rows no undo took back";
        EXPECT_TRUE(IsUnchangedSizeCostEdit(*rows.back(), *lastAsItWas));
    }
}

// A price typed over one that was undone, in a row not yet left when the
// user turns to the history: what the row shows is an edit of its own. The
// Edit menu offers to undo it and no redo of the older price, Ctrl+Y does
// not put the older price back over it, and Edit > Undo takes back the typed
// price first, which redo then brings back.
TEST_F(StockRowsJourney, APriceTypedOverAnUndoneOneIsAStepOfItsOwn)
{
    StartProgram();
    auto* library = dynamic_cast<CMaterials*>(GetMaterialsLibrary());
    ASSERT_TRUE(library && !library->GetMaterials().empty());
    const auto material = ShowSheetGood(library->GetMaterials().front()->GetName());
    ASSERT_TRUE(material && !material->GetSizeCosts().empty());
    m_app->GetMainFrame()->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(m_app->GetMainFrame()));
    const std::shared_ptr<ISGSC> row = material->GetSizeCosts().front();
    const QString edit = QStringLiteral("Edit Size-Cost Info");
    const QString undoEdit = QStringLiteral("&Undo ") + edit;
    const QString redoEdit = QStringLiteral("&Redo ") + edit;
    const auto price = [&row] { return row->GetUnitCost().AsReal(); };

    enum class Then { CtrlY, EditMenuOpened, EditUndoChosen };
    const struct
    {
        const char* name;
        Then then;
    } ways[] = {
        { "Ctrl+Y", Then::CtrlY },
        { "the Edit menu opened", Then::EditMenuOpened },
        { "Edit > Undo chosen", Then::EditUndoChosen },
    };
    for (const auto& way : ways) {
        SCOPED_TRACE(way.name);
        const CMoney start = CMoney::FromReal(35);
        row->SetUnitCost(&start);
        GetCmdHistory()->Clear();
        Grid().RedrawAll();

        // 25 typed and the page changed: one step, undone.
        ASSERT_NO_FATAL_FAILURE(ClickStockCell(kUnitCost, 0));
        Key(QStringLiteral("25"));
        Key(Qt::Key_Tab);
        ClickTab(CKWLView::PartsPage);
        ASSERT_TRUE(ShowSheetGood(material->GetName()));
        ASSERT_EQ(price(), 25);
        ASSERT_TRUE(Choose(ShellCommand::EditUndo));
        ASSERT_EQ(price(), 35);

        // 30 typed, Tab, Escape, a click beside the rows: the row shows 30.00
        // and is not left.
        ASSERT_NO_FATAL_FAILURE(ClickStockCell(kUnitCost, 0));
        Key(QStringLiteral("30"));
        Key(Qt::Key_Tab);
        Key(Qt::Key_Escape);
        ASSERT_NO_FATAL_FAILURE(ClickBelowTheRows());
        ASSERT_TRUE(UnitCostShown(0).contains(QStringLiteral("30.00"))) << UnitCostShown(0).toStdString();
        ASSERT_EQ(price(), 35) << "the row is still being typed";

        switch (way.then) {
        case Then::CtrlY:
            QTest::keyClick(KeyTarget(), Qt::Key_Y, Qt::ControlModifier);
            Settle();
            EXPECT_EQ(price(), 30) << "Ctrl+Y put the undone price back over the typed one";
            EXPECT_EQ(EditMenuOffers(), QStringList({ undoEdit, QStringLiteral("Can't Redo") }));
            break;
        case Then::EditMenuOpened:
            EXPECT_EQ(EditMenuOffers(), QStringList({ undoEdit, QStringLiteral("Can't Redo") }));
            EXPECT_EQ(price(), 30);
            break;
        case Then::EditUndoChosen:
            ASSERT_TRUE(Choose(ShellCommand::EditUndo));
            EXPECT_EQ(price(), 35);
            EXPECT_EQ(EditMenuOffers().value(1), redoEdit);
            ASSERT_TRUE(Choose(ShellCommand::EditRedo));
            EXPECT_EQ(price(), 30) << "redo brings back the typed price, not the older one";
            break;
        }
        EXPECT_TRUE(UnitCostShown(0).contains(QStringLiteral("30.00"))) << UnitCostShown(0).toStdString();
        // The typed price is one step: undone, the price before it is back.
        ASSERT_TRUE(Choose(ShellCommand::EditUndo));
        EXPECT_EQ(price(), 35);
    }
}

} // namespace
