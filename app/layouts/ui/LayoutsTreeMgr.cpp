/*
 * Builds a three-level tree in an attached tree control from the document's sheet-goods bill: the
 * root, one item per material, and one item per optimized target under its material. It also turns
 * the control's selection into a LayoutsTreeSelection for the owner. Rebuild runs Reset,
 * BuildItems and then RestoreSelection. RestoreSelection finds the earlier material or target
 * through lookup maps that BuildItems fills. While m_busy is set, the selection and size events
 * that these steps cause are not forwarded, so the owner hears only of changes made by the user. A
 * right-click offers pin and unpin commands, which go to the owner's frame.
 */
#include "layouts/ui/LayoutsTreeMgr.h"

#include "foundation/ResourceBase.h"
#include "layouts/LayoutsStrings.h"
#include "model/CSheetGoodEx.h"
#include "model/ThicknessBasedOptTarget.h"
#include "optimization/BOMOptMgr.h"
#include "optimization/DiagramIndex.h"
#include "optimization/IOptimizationDoc.h"
#include "optimization/TopLevelBOM.h"

#include <QAction>
#include <QMenu>

#include <algorithm>

namespace {
// Every item stores both its text and a param: the material pointer for a material item, the
// results pointer for a target item.
constexpr unsigned kTextAndParam = TreeCtrl::MaskText | TreeCtrl::MaskParam;
} // namespace

// Compares targets by their criteria. A null target, or one without criteria, sorts before any
// target that has criteria, and two such targets compare equal. Two distinct target objects with
// equal criteria are therefore equivalent.
bool LayoutsTreeMgr::TargetLess::operator()(
    const OptimizationTargetPtr& a, const OptimizationTargetPtr& b) const
{
    const auto first = a ? a->GetCriteria() : nullptr;
    const auto second = b ? b->GetCriteria() : nullptr;
    // For example, first null and second set gives true; both null gives false.
    if (!first || !second)
        return !first && second;
    return first->Less(*second);
}

LayoutsTreeMgr::LayoutsTreeMgr(ILayoutsTreeOwner* owner, IOptimizationDoc* document)
    : m_owner(owner)
    , m_document(document)
{ }

// Unhooks the listener so the control does not call back into a destroyed manager.
LayoutsTreeMgr::~LayoutsTreeMgr()
{
    if (m_tree)
        m_tree->SetListener(nullptr);
}

void LayoutsTreeMgr::AttachTreeCtrl(std::shared_ptr<ITreeCtrl> tree)
{
    // The old control is unhooked before it is replaced. m_root is zeroed because a handle from
    // the old control means nothing in the new one, so Reset or Rebuild must run before the tree
    // holds items.
    if (m_tree)
        m_tree->SetListener(nullptr);
    m_tree = std::move(tree);
    if (m_tree)
        m_tree->SetListener(this);
    m_root = 0;
}

void LayoutsTreeMgr::Reset()
{
    // Without a created window nothing changes, including the remembered root expansion.
    if (!m_tree || !m_tree->GetSafeHwnd())
        return;
    m_busy = true;
    // With only the root in the tree, the last remembered expansion is kept. A root without
    // children counts as expanded, so the next build opens it.
    if (m_tree->GetCount() > 1 && m_root) {
        // The user's expansion of the root survives the rebuild.
        if (m_tree->ItemHasChildren(m_root))
            m_rootExpanded = m_tree->GetItemState(m_root, TreeCtrl::StateExpanded) != 0;
        else
            m_rootExpanded = true;
    }
    // The maps hold handles of items that DeleteAllItems destroys, so they are emptied together
    // with the items.
    m_kindByResults.clear();
    m_resultsByItem.clear();
    m_itemByMaterial.clear();
    m_itemByTarget.clear();
    m_tree->DeleteAllItems();
    // The root is inserted anew on every reset, so its handle can differ between rebuilds.
    m_root = m_tree->InsertItem(
        kTextAndParam, LoadUIString(kStrTreeRoot), 0, 0, 0, 0, 0, TreeCtrl::Root, TreeCtrl::Last);
    m_busy = false;
}

// out always receives the selection actually reached, which can differ from toRestore when its
// item no longer exists. Without a window, out is an empty selection.
void LayoutsTreeMgr::Rebuild(LayoutsTreeSelection& out, const LayoutsTreeSelection& toRestore)
{
    Reset();
    if (!m_tree || !m_tree->GetSafeHwnd()) {
        out = LayoutsTreeSelection();
        return;
    }
    // Stays set through the build, the expansion and the restored selection, so the events these
    // cause never reach the owner. The result is returned through out instead.
    m_busy = true;
    BuildItems();
    if (m_rootExpanded)
        m_tree->Expand(m_root, TreeCtrl::Expand);
    RestoreSelection(toRestore);
    m_busy = false;
    out = GetSelection();
}

void LayoutsTreeMgr::BuildItems()
{
    // A missing document, manager or bill leaves only the root.
    const std::shared_ptr<BOMOptMgr> manager = m_document ? m_document->GetBOMOptMgr() : nullptr;
    const std::shared_ptr<SheetGoodsBOM> bom = manager ? manager->GetSheetGoodsBOM() : nullptr;
    if (!bom)
        return;
    for (const MaterialBOMPtr& materialBom : bom->GetMaterialBOMsByName()) {
        // Materials without optimized line items get no item at all.
        if (!materialBom->HasOptimizedLineItems())
            continue;
        const TreeItemHandle materialItem = m_tree->InsertItem(kTextAndParam, materialBom->GetName(), 0, 0, 0,
            0, reinterpret_cast<std::uintptr_t>(materialBom->GetMaterial().get()), m_root, TreeCtrl::Sort);
        bool materialRemembered = false;
        // The local list is a copy, so sorting it leaves the order of the bill's own list
        // untouched.
        ResultsList results = materialBom->GetResultsList();
        std::sort(results.begin(), results.end(), CompareTargets);
        for (const OptimizationResultsPtr& entry : results) {
            // Results without stacks get no item. A material can therefore end up with no
            // children.
            if (!entry || !entry->HasStacks())
                continue;
            const OptimizationTargetPtr& target = entry->GetTarget();
            // A target the diagram numbering has not lettered shows its criteria alone.
            const QString letter = GetDiagramIndex().FindTargetLetter(target.get());
            const QString criteria = entry->GetName();
            // For example, letter "B" and criteria "0.75" give "B. 0.75".
            const QString text = letter.isEmpty() ? criteria : QStringLiteral("%1. %2").arg(letter, criteria);
            const TreeItemHandle item = m_tree->InsertItem(kTextAndParam, text, 0, 0, 0, 0,
                reinterpret_cast<std::uintptr_t>(entry.get()), materialItem, TreeCtrl::Last);
            m_kindByResults[entry.get()] = kTargetKind;
            m_resultsByItem[item] = entry;
            if (target)
                m_itemByTarget[target] = item;
            // Only the first target that has a material records the material item;
            // RestoreSelection uses this at level 2.
            if (!materialRemembered && target && target->GetMaterial()) {
                m_itemByMaterial[target->GetMaterial()] = materialItem;
                materialRemembered = true;
            }
            // The material is expanded after each target it gets. A material with no shown targets
            // stays collapsed, and any collapse the user made is undone by a rebuild.
            m_tree->Expand(materialItem, TreeCtrl::Expand);
        }
    }
}

// Returns 3 for a target, 2 for a material, 1 for the root and 0 for no selection. The grandparent
// is tested first: for a target item, the parent is a material and the grandparent is the root,
// giving 3.
int LayoutsTreeMgr::SelectionLevel() const
{
    if (!m_root || !m_tree)
        return 0;
    const TreeItemHandle selected = m_tree->GetSelectedItem();
    const TreeItemHandle parent = selected ? m_tree->GetParentItem(selected) : 0;
    const TreeItemHandle grandParent = parent ? m_tree->GetParentItem(parent) : 0;
    if (grandParent == m_root)
        return 3;
    if (parent == m_root)
        return 2;
    return selected == m_root ? 1 : 0;
}

LayoutsTreeSelection LayoutsTreeMgr::GetSelection() const
{
    LayoutsTreeSelection selection;
    selection.level = SelectionLevel();
    const TreeItemHandle selected = m_tree ? m_tree->GetSelectedItem() : 0;
    if (selection.level == 3) {
        const auto it = m_resultsByItem.find(selected);
        if (it != m_resultsByItem.end())
            selection.results = it->second;
    } else if (selection.level == 2) {
        // A material item without targets names no material.
        const auto it = m_resultsByItem.find(m_tree->GetChildItem(selected));
        if (it != m_resultsByItem.end() && it->second && it->second->GetTarget())
            selection.material = it->second->GetTarget()->GetMaterial();
    }
    if (selection.results)
        selection.target = selection.results->GetTarget();
    return selection;
}

// Returns the first target of the first material in tree order, or 0 when the root or that
// material has no children.
TreeItemHandle LayoutsTreeMgr::FirstTargetItem() const
{
    if (!m_root || !m_tree->ItemHasChildren(m_root))
        return 0;
    const TreeItemHandle material = m_tree->GetChildItem(m_root);
    return material ? m_tree->GetChildItem(material) : 0;
}

void LayoutsTreeMgr::RestoreSelection(const LayoutsTreeSelection& toRestore)
{
    // Any toRestore that is not found falls back to the first target item. Level 0 also selects
    // the first target rather than nothing.
    switch (toRestore.level) {
    case 0:
        m_tree->SelectItem(FirstTargetItem(), TreeCtrl::Caret);
        break;
    case 1:
        m_tree->SelectItem(m_root, TreeCtrl::Caret);
        break;
    case 2: {
        const auto it = m_itemByMaterial.find(toRestore.material);
        m_tree->SelectItem(it != m_itemByMaterial.end() ? it->second : FirstTargetItem(), TreeCtrl::Caret);
        break;
    }
    case 3: {
        // A null target never matches anything.
        const auto it = toRestore.target ? m_itemByTarget.find(toRestore.target) : m_itemByTarget.end();
        m_tree->SelectItem(it != m_itemByTarget.end() ? it->second : FirstTargetItem(), TreeCtrl::Caret);
        break;
    }
    default:
        break;
    }
}

int LayoutsTreeMgr::GetSelectedTargetKind() const
{
    const LayoutsTreeSelection selection = GetSelection();
    // Items other than targets report kind 0.
    if (selection.level != 3 || !selection.results)
        return 0;
    const auto it = m_kindByResults.find(selection.results.get());
    return it == m_kindByResults.end() ? 0 : it->second;
}

void LayoutsTreeMgr::ReselectCurrentItem()
{
    if (!m_tree)
        return;
    if (const TreeItemHandle selected = m_tree->GetSelectedItem())
        m_tree->SelectItem(selected, TreeCtrl::Caret);
    m_tree->Invalidate();
}

void LayoutsTreeMgr::Invalidate()
{
    if (m_tree)
        m_tree->Invalidate();
}

bool LayoutsTreeMgr::IsRootSelected() const
{
    return m_tree && m_root && m_tree->GetSelectedItem() == m_root;
}

void LayoutsTreeMgr::OnSelChanged(ITreeCtrl&)
{
    // Events raised while the tree is being rebuilt are not passed on.
    if (!m_busy && m_owner)
        m_owner->OnTreeSelectionChanged(GetSelection());
}

void LayoutsTreeMgr::OnSize(ITreeCtrl&)
{
    if (!m_busy && m_owner)
        m_owner->OnTreeResized();
}

void LayoutsTreeMgr::OnRightClick(ITreeCtrl&, TreeItemHandle, const QPoint& screenPoint)
{
    if (!m_owner)
        return;
    // The click already selected the item; the commands act on the selection.
    QMenu menu(m_owner->GetFrameWnd());
    ResourceBase* resources = GetResources();
    // Each entry takes its label from the second part of the resource for its id and its status
    // tip from the first line. The id is stored as data and sent to the frame. Without resources,
    // both strings are empty.
    for (int id : { LayoutsTreeCommand::PinAll, LayoutsTreeCommand::UnpinAll }) {
        QAction* action = menu.addAction(resources ? resources->SecondPart(id) : QString());
        action->setStatusTip(resources ? resources->FirstLine(id) : QString());
        action->setData(id);
    }
    if (QAction* chosen = TrackContextMenu(menu, screenPoint))
        m_owner->SendFrameCommand(chosen->data().toInt());
}

// A virtual hook around the modal exec, so a subclass can replace it. exec returns null when the
// menu is dismissed.
QAction* LayoutsTreeMgr::TrackContextMenu(QMenu& menu, const QPoint& screenPoint)
{
    return menu.exec(screenPoint);
}
