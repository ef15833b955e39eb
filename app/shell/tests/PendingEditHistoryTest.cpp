// An edit still being typed when Undo or Redo is chosen, or when the Edit
// menu opens: a parts row, a stock-size row, the material strip's kerf. It
// ends as a step of its own first, so that undo takes it back first, redo
// never puts an older value over it and the menu offers no redo of a step
// the user has typed over.
#include "ShellTestSupport.h"

#include "shell/CKWLView.h"
#include "shell/CMainFrame.h"
#include "shell/ShellCommands.h"
#include "shell/ViewMgr.h"

#include "document/CKWLDoc.h"
#include "foundation/CmdHistory.h"
#include "foundation/UpdateHint.h"
#include "gridctrl/CUGRowMode.h"
#include "grids/CKerfwellGDM.h"
#include "grids/CSGSCGDM.h"
#include "grids/IMatInfoCtrl.h"
#include "grids/MatInfoPresenter.h"
#include "grids/PartsGridColumns.h"
#include "grids/RMTree.h"
#include "model/CMilledPart.h"
#include "model/CSheetGoodEx.h"
#include "model/ISGSC.h"

#include <QMenu>
#include <QMenuBar>

#include <functional>
#include <tuple>

namespace {

enum class Way { Undo, Redo, EditMenuShown };

class PendingEditHistoryTest;

// A place where what the user types waits until the row (or the field) is
// left.
struct Deferred
{
    const char* name;
    int page;
    // The walk's 35, 25 and 30 in the field's own unit: the kerf in 64ths of an inch.
    double scale;
    // Leaves the typed value waiting, as a cell left with Tab does.
    void (*type)(PendingEditHistoryTest&, double);
    // What the project holds.
    double (*value)(PendingEditHistoryTest&);
};

class PendingEditHistoryTest : public ShellTest, public ::testing::WithParamInterface<std::tuple<int, Way>>
{
public:
    static const Deferred kDeferred[];

    void SetUp() override
    {
        ShellTest::SetUp();
        Start();
        m_app->GetMainFrame()->resize(1000, 800);
        m_birch = AddBirch();
        ASSERT_TRUE(m_birch);
        m_part = new CMilledPart();
        m_part->SetMaterial(m_birch);
        m_part->SetThickness(CDimension::FromInches(0.75));
        m_part->SetWidth(CDimension::FromInches(10));
        m_part->SetLength(CDimension::FromInches(20));
        m_part->SetCopies(2);
        m_app->GetDocument()->AppendPart(m_part);
        View().RebuildPartsGrid();
        UpdateHint added(0x201, 0);
        View().GetViewMgr()->ApplyDocumentUpdate(added);
        GetCmdHistory()->Clear();
    }

    CKWLView& View() { return *m_app->GetView(); }
    platform::CommandActions& Commands() { return m_app->GetMainFrame()->GetCommands(); }

    void ShowPage(int page)
    {
        View().GetViewMgr()->ShowTab(page);
        if (page == CKWLView::RawMaterialsPage) {
            View().GetRMTree().SelectItemByData(m_birch.get());
            ASSERT_EQ(View().GetSizeCostGridMgr()->GetSheetGoodRef(), m_birch);
        }
    }

    // The Edit menu drawn as the user opens it.
    void ShowEditMenu()
    {
        const QAction* undo = Commands().Find(ShellCommand::EditUndo);
        for (QAction* entry : m_app->GetMainFrame()->menuBar()->actions())
            if (QMenu* menu = entry->menu(); menu && menu->actions().contains(undo)) {
                Q_EMIT menu->aboutToShow();
                return;
            }
        ADD_FAILURE() << "no Edit menu";
    }
    QString ItemText(int id) { return Commands().Find(id)->text(); }

    // A grid cell typed into and left with Tab: the row stays pending.
    template <class Manager> static void TypeIntoRow(Manager& rows, int dataColumn, const QString& text)
    {
        const int column = rows.FindGridColumn(dataColumn);
        ASSERT_GE(column, 0);
        QWidget* editor = nullptr;
        ASSERT_NE(rows.OnEditBegin(column, 0, &editor), 0);
        rows.OnEditEnd(column, 0, nullptr, text, false);
        ASSERT_TRUE(rows.HasPendingRow());
    }

    std::shared_ptr<CSheetGoodEx> m_birch;
    CMilledPart* m_part = nullptr;
};

constexpr int kUnitCostColumn = 3;

const Deferred PendingEditHistoryTest::kDeferred[] = {
    { "PartsRow", CKWLView::PartsPage, 1,
        [](PendingEditHistoryTest& t, double v) {
            TypeIntoRow(*t.View().GetPartsGridMgr(), kPartColCopies, QString::number(v));
        },
        [](PendingEditHistoryTest& t) { return double(t.m_part->GetCopies()); } },
    { "StockSizeRow", CKWLView::RawMaterialsPage, 1,
        [](PendingEditHistoryTest& t, double v) {
            TypeIntoRow(*t.View().GetSizeCostGridMgr(), kUnitCostColumn, QString::number(v));
        },
        [](PendingEditHistoryTest& t) { return t.m_birch->GetSizeCosts().front()->GetUnitCost().AsReal(); } },
    { "MaterialStripKerf", CKWLView::RawMaterialsPage, 1.0 / 64,
        [](PendingEditHistoryTest& t, double v) {
            MatInfoPresenter* strip = t.View().GetMatInfoPresenter();
            ASSERT_TRUE(strip && strip->GetControl());
            strip->GetControl()->SetKerfText(QString::number(v));
            strip->MarkKerfChanged();
        },
        [](PendingEditHistoryTest& t) { return t.m_birch->GetSawSetup().GetKerf().GetInches(); } },
};

// Set 35, leave the row, set 25, leave it, undo (35); then 30 typed and the
// row not left. Whatever comes next, 30 is a step of its own that undo takes
// back to 35 and redo brings back; 25 never comes back.
TEST_P(PendingEditHistoryTest, WhatIsTypedEndsAsAStepBeforeTheHistoryActs)
{
    const auto [index, way] = GetParam();
    const Deferred& field = kDeferred[index];
    const double kept = 35 * field.scale, typedOver = 25 * field.scale, typed = 30 * field.scale;
    ASSERT_NO_FATAL_FAILURE(ShowPage(field.page));
    const double before = field.value(*this);
    ASSERT_NE(before, kept);

    for (const double value : { kept, typedOver }) {
        ASSERT_NO_FATAL_FAILURE(field.type(*this, value));
        View().FinishEditing();
        ASSERT_DOUBLE_EQ(field.value(*this), value);
    }
    HistoryUndo();
    ASSERT_DOUBLE_EQ(field.value(*this), kept);
    ASSERT_TRUE(GetCmdHistory()->CanRedo());
    ASSERT_NO_FATAL_FAILURE(field.type(*this, typed));
    ASSERT_DOUBLE_EQ(field.value(*this), kept) << "the typed value waits for the row to be left";

    switch (way) {
    case Way::Undo:
        ASSERT_TRUE(Commands().Trigger(ShellCommand::EditUndo));
        EXPECT_DOUBLE_EQ(field.value(*this), kept) << "undo takes back what was typed first";
        ASSERT_TRUE(Commands().Trigger(ShellCommand::EditRedo));
        EXPECT_DOUBLE_EQ(field.value(*this), typed) << "redo brings back what was typed";
        break;
    case Way::Redo:
        ASSERT_TRUE(Commands().Trigger(ShellCommand::EditRedo));
        EXPECT_DOUBLE_EQ(field.value(*this), typed) << "redo put an older value over what was typed";
        EXPECT_FALSE(GetCmdHistory()->CanRedo());
        break;
    case Way::EditMenuShown:
        ShowEditMenu();
        EXPECT_EQ(ItemText(ShellCommand::EditRedo), QStringLiteral("Can't Redo"));
        EXPECT_FALSE(Commands().Find(ShellCommand::EditRedo)->isEnabled());
        EXPECT_DOUBLE_EQ(field.value(*this), typed);
        EXPECT_TRUE(Commands().Find(ShellCommand::EditUndo)->isEnabled());
        break;
    }
    // The typed value is one step: undone, the value before it is back.
    if (way != Way::Undo) {
        ASSERT_TRUE(Commands().Trigger(ShellCommand::EditUndo));
        EXPECT_DOUBLE_EQ(field.value(*this), kept);
    }
}

std::string CaseName(const ::testing::TestParamInfo<std::tuple<int, Way>>& param)
{
    static const char* const ways[] = { "Undo", "Redo", "EditMenuShown" };
    return std::string(PendingEditHistoryTest::kDeferred[std::get<0>(param.param)].name) + "_"
        + ways[int(std::get<1>(param.param))];
}

INSTANTIATE_TEST_SUITE_P(EveryDeferredEdit, PendingEditHistoryTest,
    ::testing::Combine(::testing::Range(0, int(std::size(PendingEditHistoryTest::kDeferred))),
        ::testing::Values(Way::Undo, Way::Redo, Way::EditMenuShown)),
    CaseName);

} // namespace
