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
#include "model/CMilledPart.h"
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
    static constexpr int kBin = 11;

    void ClickCell(int dataColumn, int row, bool twice = false)
    {
        int column = View().GetSizeCostGridMgr()->GetColumn(dataColumn)->GetGridPosition();
        Grid().ScrollToRow(row);
        platform::Rect cell;
        ASSERT_EQ(Grid().GetCellRectangle(&column, &row, &cell), 0);
        const QPoint centre((cell.left + cell.right) / 2, (cell.top + cell.bottom) / 2);
        if (twice)
            QTest::mouseDClick(Grid().GetGridArea(), Qt::LeftButton, {}, centre);
        else
            QTest::mouseClick(Grid().GetGridArea(), Qt::LeftButton, {}, centre);
        Settle();
    }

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
    void Key(const QString& text)
    {
        QTest::keyClicks(KeyTarget(), text);
        Settle();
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
        ASSERT_NO_FATAL_FAILURE(ClickCell(way.column, last));
        if (way.opening == Opening::Typing)
            Key(QStringLiteral("7"));
        else
            ASSERT_NO_FATAL_FAILURE(ClickCell(way.column, last, true));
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

} // namespace
