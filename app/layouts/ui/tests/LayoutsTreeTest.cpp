// The layouts tree over an optimized project: its items, the selection it
// restores and reports, the root's expansion, the context menu.
#include "LayoutsProjectFixture.h"

#include "layouts/ui/LayoutsTreeMgr.h"
#include "layouts/ui/WrappedTreeCtrl.h"
#include "optimization/DiagramIndex.h"
#include "optimization/PinnedUsage.h"

#include <QMenu>
#include <QTest>

namespace {

// Records the menu instead of showing it, and picks an entry.
class MenuRecordingTreeMgr : public LayoutsTreeMgr
{
public:
    using LayoutsTreeMgr::LayoutsTreeMgr;
    // Labels of the last menu shown.
    QStringList menuTexts;
    // How many menus were shown.
    int menus = 0;
    // Index of the entry to pick; -1 dismisses the menu.
    int choice = -1;

protected:
    QAction* TrackContextMenu(QMenu& menu, const QPoint&) override
    {
        ++menus;
        menuTexts.clear();
        for (QAction* action : menu.actions())
            menuTexts << action->text();
        return choice >= 0 ? menu.actions().at(choice) : nullptr;
    }
};

// A window that grows by a pixel with every item inserted.
class ResizingTree : public WrappedTreeCtrl
{
public:
    // The resize on every insert makes the control raise size events during a build. The tests use
    // this to show that a rebuild reports none of them.
    TreeItemHandle InsertItem(unsigned mask, const QString& text, int image, int selectedImage,
        unsigned state, unsigned stateMask, std::uintptr_t data, TreeItemHandle parent,
        TreeItemHandle insertAfter) override
    {
        const TreeItemHandle item = WrappedTreeCtrl::InsertItem(
            mask, text, image, selectedImage, state, stateMask, data, parent, insertAfter);
        GetWindow()->resize(GetWindow()->width() + 1, GetWindow()->height());
        return item;
    }
};

class LayoutsTreeTest : public LayoutsProjectTest
{
protected:
    void SetUp() override
    {
        LayoutsProjectTest::SetUp();
        // Oak gets parts of two thicknesses and so two targets; Ash gets one. Maple has no stock,
        // so its part is never placed and Maple gets no tree item.
        AddRow(*m_oak, 0.5, 48, 96)->SetUnlimited();
        Append(m_oak, 10, 20, 2, QStringLiteral("Side"));
        auto thin = MakePart(1, 8, 8, 1, m_oak, 0.5);
        thin->SetDescription(QStringLiteral("Back"));
        m_doc->AppendPart(thin.release());
        Append(m_ash, 12, 12, 1, QStringLiteral("Door"));
        // A material without stock: its parts stay unplaced.
        m_maple = AddMaterial(QStringLiteral("Maple"));
        Append(m_maple, 5, 5, 1, QStringLiteral("Peg"));

        m_treeCtrl = std::make_shared<ResizingTree>();
        m_treeCtrl->Create(nullptr, QRect(0, 0, 240, 400));
        m_tree = std::make_unique<MenuRecordingTreeMgr>(&m_owner, m_doc.get());
        // Attaching zeroes the root, so the tree shows nothing until Rebuild.
        m_tree->AttachTreeCtrl(m_treeCtrl);
    }

    // The default selection to restore is level 0, which selects the first target.
    LayoutsTreeSelection Rebuild(const LayoutsTreeSelection& toRestore = {})
    {
        LayoutsTreeSelection out;
        m_tree->Rebuild(out, toRestore);
        return out;
    }

    QStringList ChildTexts(TreeItemHandle parent) const
    {
        QStringList texts;
        const QTreeWidgetItem* item = m_treeCtrl->ItemOf(parent);
        for (int i = 0; item && i < item->childCount(); ++i)
            texts << item->child(i)->text(0);
        return texts;
    }

    TreeItemHandle ChildNamed(TreeItemHandle parent, const QString& text) const
    {
        const QTreeWidgetItem* item = m_treeCtrl->ItemOf(parent);
        for (int i = 0; item && i < item->childCount(); ++i)
            if (item->child(i)->text(0) == text)
                return item->child(i)->data(0, Qt::UserRole).value<TreeItemHandle>();
        return 0;
    }

    bool IsExpanded(TreeItemHandle item) const
    {
        return m_treeCtrl->GetItemState(item, TreeCtrl::StateExpanded) != 0;
    }

    // Assumes the target is lettered; the expected text is letter, ". ", then the name.
    QString TargetText(const std::shared_ptr<CSheetGoodEx>& material, double thickness) const
    {
        const OptimizationResultsPtr results = ResultsOf(material, thickness);
        return GetDiagramIndex().FindTargetLetter(results->GetTarget().get()) + QStringLiteral(". ")
            + results->GetName();
    }

    std::shared_ptr<CSheetGoodEx> m_maple;
    std::shared_ptr<ResizingTree> m_treeCtrl;
    std::unique_ptr<MenuRecordingTreeMgr> m_tree;
};

TEST_F(LayoutsTreeTest, WithoutResultsTheRootStandsAlone)
{
    LayoutsTreeSelection target;
    target.level = 3;
    // Without an optimization there are no targets: the fallback item is 0, so a level-3 request
    // ends at level 0 and only the root exists.
    EXPECT_EQ(Rebuild(target).level, 0);
    EXPECT_EQ(m_treeCtrl->GetCount(), 1);
    EXPECT_EQ(m_treeCtrl->ItemOf(m_tree->GetRootItem())->text(0), QStringLiteral("Sheet Goods"));
    LayoutsTreeSelection root;
    root.level = 1;
    // The root has no stored results, so a level-1 selection comes back unchanged.
    EXPECT_EQ(Rebuild(root), root);
}

TEST_F(LayoutsTreeTest, MaterialsAlphabeticallyAndTheThinnerTargetFirst)
{
    Optimize();
    const LayoutsTreeSelection out = Rebuild();
    const TreeItemHandle root = m_tree->GetRootItem();
    // Materials appear by name and Oak's thinner target comes first, whatever order the bill
    // keeps.
    EXPECT_EQ(ChildTexts(root), (QStringList { "Ash", "Oak" }));
    const TreeItemHandle oak = ChildNamed(root, QStringLiteral("Oak"));
    EXPECT_EQ(ChildTexts(oak), (QStringList { TargetText(m_oak, 0.5), TargetText(m_oak, 0.75) }));
    EXPECT_FALSE(GetDiagramIndex().FindTargetLetter(ResultsOf(m_oak, 0.5)->GetTarget().get()).isEmpty());
    // The first target is selected, and nothing of the rebuild was reported.
    EXPECT_EQ(out.level, 3);
    EXPECT_EQ(out.results, ResultsOf(m_ash));
    EXPECT_EQ(out.target, ResultsOf(m_ash)->GetTarget());
    EXPECT_TRUE(m_owner.treeReports.empty());
    EXPECT_EQ(m_owner.resized, 0);

    m_treeCtrl->SelectItem(oak, TreeCtrl::Caret);
    m_treeCtrl->SelectItem(root, TreeCtrl::Caret);
    ASSERT_EQ(m_owner.treeReports.size(), 2u);
    // A material selection derives its material from its first target and carries no results.
    EXPECT_EQ(m_owner.treeReports[0].level, 2);
    EXPECT_EQ(m_owner.treeReports[0].material, ResultsOf(m_oak)->GetTarget()->GetMaterial());
    EXPECT_FALSE(m_owner.treeReports[0].results);
    EXPECT_EQ(m_owner.treeReports[1], (LayoutsTreeSelection { 1, nullptr, nullptr, nullptr }));
    m_treeCtrl->GetWindow()->resize(300, 400);
    // Resizes after the build are reported.
    EXPECT_EQ(m_owner.resized, 1);
}

// The tree shows the materials by name, but the bill keeps the order the
// run met them in, which the project file holds: a visit of the page does
// not change the saved file of a locked project.
TEST_F(LayoutsTreeTest, BuildingTheTreeLeavesTheSavedFileOfALockedProjectAlone)
{
    Optimize();
    ASSERT_TRUE(m_doc->LockProject());
    // The bill lists Oak first while the tree shows Ash first, so an unchanged file proves that
    // the display sort did not reorder the bill.
    ASSERT_EQ(m_doc->GetSheetGoodsBOM()->GetMaterialBOM(0)->GetName(), QStringLiteral("Oak"));
    const QByteArray saved = m_doc->StoreToBytes();
    Rebuild();
    ASSERT_EQ(ChildTexts(m_tree->GetRootItem()), (QStringList { "Ash", "Oak" }));
    EXPECT_EQ(m_doc->StoreToBytes(), saved);
}

TEST_F(LayoutsTreeTest, ARememberedTargetIsFoundAgain)
{
    Optimize();
    Rebuild();
    const OptimizationResultsPtr thick = ResultsOf(m_oak, 0.75);
    // An equal target made anew stands for the same item.
    PinnedUsage usage;
    LayoutsTreeSelection equal;
    equal.level = 3;
    // A separate target object with cloned criteria is treated as the same target by TargetLess.
    // The selection returned carries the tree's own target, not the one passed in.
    equal.target = std::make_shared<OptimizationTarget>(thick->GetTarget()->GetCriteria()->Clone(), usage);
    LayoutsTreeSelection out = Rebuild(equal);
    EXPECT_EQ(out.target, thick->GetTarget());

    // After a re-optimization of the project.
    CMilledPart* part = m_doc->GetPartList().front();
    CMilledPart values(*part);
    values.SetCopies(part->GetCopies() + 1);
    m_doc->UpdatePart(part, values);
    Optimize();
    out = Rebuild(out);
    ASSERT_EQ(out.level, 3);
    EXPECT_EQ(out.results, ResultsOf(m_oak, 0.75));
    EXPECT_EQ(m_treeCtrl->GetSelectedItemText(), TargetText(m_oak, 0.75));
}

TEST_F(LayoutsTreeTest, TheRootKeepsItsExpansionAMaterialDoesNot)
{
    Optimize();
    Rebuild();
    TreeItemHandle root = m_tree->GetRootItem();
    EXPECT_TRUE(IsExpanded(root));
    // The root's collapse survives a rebuild, but Oak is expanded again because BuildItems expands
    // every material that has targets.
    m_treeCtrl->Expand(root, TreeCtrl::Collapse);
    Rebuild();
    root = m_tree->GetRootItem();
    EXPECT_FALSE(IsExpanded(root));
    m_treeCtrl->Expand(root, TreeCtrl::Expand);
    m_treeCtrl->Expand(ChildNamed(root, QStringLiteral("Oak")), TreeCtrl::Collapse);
    Rebuild();
    root = m_tree->GetRootItem();
    EXPECT_TRUE(IsExpanded(root));
    EXPECT_TRUE(IsExpanded(ChildNamed(root, QStringLiteral("Oak"))));
}

TEST_F(LayoutsTreeTest, RightClickOnAnItemOnlySelectsAndOffersPinning)
{
    Optimize();
    Rebuild();
    QZTreeCtrl* window = m_treeCtrl->GetWindow();
    window->show();
    const TreeItemHandle selected = m_treeCtrl->GetSelectedItem();
    // A click on empty space below the items opens no menu and leaves the selection unchanged.
    QTest::mouseClick(window->viewport(), Qt::RightButton, {}, QPoint(20, window->viewport()->height() - 5));
    EXPECT_EQ(m_tree->menus, 0);
    EXPECT_EQ(m_treeCtrl->GetSelectedItem(), selected);

    const TreeItemHandle oak = ChildNamed(m_tree->GetRootItem(), QStringLiteral("Oak"));
    // Picking entry 0 sends Pin All. The click also selects Oak, which is the item the command
    // acts on.
    m_tree->choice = 0;
    QTest::mouseClick(
        window->viewport(), Qt::RightButton, {}, window->visualItemRect(m_treeCtrl->ItemOf(oak)).center());
    EXPECT_EQ(m_tree->menus, 1);
    EXPECT_EQ(m_tree->menuTexts, (QStringList { "Pin All", "Unpin All" }));
    EXPECT_EQ(m_treeCtrl->GetSelectedItem(), oak);
    EXPECT_EQ(m_owner.frameCommands, std::vector<int> { LayoutsTreeCommand::PinAll });
}

TEST_F(LayoutsTreeTest, UnletteredTargetsAndMaterialsWithoutTargetsAreShownQuietly)
{
    Optimize();
    const OptimizationResultsPtr ash = ResultsOf(m_ash);
    // The stacks are copied before the loop, because RemoveStack changes the list being walked.
    for (const StackPtr& stack : StackList(ash->GetStacks()))
        ash->RemoveStack(stack);
    // Clearing the index removes every letter, so the targets show their names alone.
    GetDiagramIndex().Clear();
    Rebuild();
    const TreeItemHandle root = m_tree->GetRootItem();
    const TreeItemHandle ashItem = ChildNamed(root, QStringLiteral("Ash"));
    ASSERT_NE(ashItem, 0u);
    EXPECT_FALSE(m_treeCtrl->ItemHasChildren(ashItem));
    EXPECT_EQ(ChildTexts(ChildNamed(root, QStringLiteral("Oak"))),
        (QStringList { ResultsOf(m_oak, 0.5)->GetName(), ResultsOf(m_oak, 0.75)->GetName() }));

    // Ash still gets an item because it has optimized line items, but it has no children.
    // Selecting it reports level 2 with no material and target kind 0.
    m_treeCtrl->SelectItem(ashItem, TreeCtrl::Caret);
    ASSERT_FALSE(m_owner.treeReports.empty());
    EXPECT_EQ(m_owner.treeReports.back(), (LayoutsTreeSelection { 2, nullptr, nullptr, nullptr }));
    EXPECT_EQ(m_tree->GetSelectedTargetKind(), 0);
}

} // namespace
