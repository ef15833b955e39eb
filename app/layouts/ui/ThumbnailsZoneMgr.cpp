/*
 * Keeps the list of diagrams shown as thumbnails in a zone and passes the zone's events on to the
 * owner. SetDiagrams orders and expands the stacks into m_diagrams, sizes the thumbnails to the
 * panel width, sets the packing-strategy label, and reports which diagram to show.
 * FitThumbnailsToColumn resizes the thumbnails only when the width has changed since then. The
 * owner keeps the current diagram index, which next, previous and Refresh read. The checked state
 * lives on the diagrams themselves, and the zone's buttons follow whether any diagrams exist and
 * whether any is checked.
 */
#include "layouts/ui/ThumbnailsZoneMgr.h"

#include "foundation/LocaleFormat.h"
#include "foundation/ResourceBase.h"
#include "layouts/LayoutPrefs.h"
#include "layouts/LayoutsStrings.h"
#include "optimization/OptimizationStrings.h"
#include "layouts/ui/ThumbnailsZone.h"
#include "layouts/ui/ThumbsPanel.h"
#include "optimization/StackOrders.h"

#include <algorithm>

namespace {

// The tooltip of each packing strategy; any other value reads as the first.
int PackingTipId(std::uint32_t packing)
{
    switch (packing) {
    case 1:
        return kStrBalanceLowWaste;
    case 2:
        return kStrAlignParts;
    case 3:
        return kStrAlignmentOverCost;
    default:
        return kStrPackTightly;
    }
}

} // namespace

ThumbnailsZoneMgr::ThumbnailsZoneMgr(IThumbnailsOwner* owner)
    : m_owner(owner)
{ }

ThumbnailsZoneMgr::~ThumbnailsZoneMgr()
{
    if (m_zone)
        m_zone->SetManager(nullptr);
}

// The zone calls back through SetManager. The old zone is unhooked first, so it no longer reaches
// this manager.
void ThumbnailsZoneMgr::AttachZone(std::shared_ptr<ThumbnailsZone> zone)
{
    if (m_zone)
        m_zone->SetManager(nullptr);
    m_zone = std::move(zone);
    if (m_zone)
        m_zone->SetManager(this);
}

void ThumbnailsZoneMgr::SetDiagrams(
    ThumbnailChoice& out, const StackList& stacks, const DisplayDiagramPtr& preferred, int kind)
{
    m_labelKind = kind;
    // The same list and order as the diagram numbers, so that number n is
    // thumbnail n: the stacks in result order, each sheet in copy order.
    StackList ordered = stacks;
    SortStacksForResults(ordered);
    m_diagrams.clear();
    // Duplicate layouts are kept unless the HideLayoutDupes preference is set.
    ExpandStacks(ordered, !LayoutPrefFlag(LayoutPref::HideLayoutDupes), m_diagrams);

    // Defaults to the first thumbnail when preferred is null or not found. Diagrams are compared
    // by value, so an equal diagram from an earlier list still matches.
    int index = 0;
    if (preferred) {
        const auto found = std::find_if(m_diagrams.begin(), m_diagrams.end(),
            [&](const DisplayDiagramPtr& d) { return *d == *preferred; });
        if (found != m_diagrams.end())
            index = static_cast<int>(found - m_diagrams.begin());
    }

    // Remembered so that FitThumbnailsToColumn can skip resizing when the width is unchanged.
    m_sizedWidth = ColumnWidth();
    m_thumbnails = SizeThumbnails(m_diagrams, ThumbnailBox(m_sizedWidth));

    QString text;
    int tipId = 0;
    // With no diagrams, the label stays empty and tipId stays 0.
    if (!m_diagrams.empty()) {
        const std::uint32_t word = m_owner->GetOptimizationSettings().GetWordByCode(m_labelKind);
        // Words outside 1 to 3 show as strategy 1, matching PackingTipId's default. For example,
        // word 2 shows "3" with the align-parts tip, and word 7 shows "1" with the pack-tightly
        // tip.
        const int shown = word >= 1 && word <= 3 ? static_cast<int>(word) : 0;
        text = QStringLiteral("%1: %2").arg(LoadUIString(kStrPackingStrategy), FormatInteger(1 + shown));
        tipId = PackingTipId(word);
    }
    if (m_zone) {
        m_zone->SetThumbnails(m_thumbnails, text, tipId);
        m_zone->EnableButtons(!m_diagrams.empty(), AnyChecked());
        if (!m_diagrams.empty())
            m_zone->Panel()->BringIntoView(index);
    }
    // With an empty list, out gets a null diagram and index 0.
    out.diagram = m_diagrams.empty() ? nullptr : m_diagrams[static_cast<std::size_t>(index)];
    out.index = index;
}

int ThumbnailsZoneMgr::ColumnWidth() const
{
    return m_zone ? m_zone->Panel()->ClientRect().width() : 0;
}

void ThumbnailsZoneMgr::FitThumbnailsToColumn()
{
    // Runs only when the panel width differs from the width last used for sizing.
    if (!m_zone || m_diagrams.empty() || ColumnWidth() == m_sizedWidth)
        return;
    m_sizedWidth = ColumnWidth();
    m_thumbnails = SizeThumbnails(m_diagrams, ThumbnailBox(m_sizedWidth));
    ThumbsPanel* panel = m_zone->Panel();
    panel->SetThumbnails(m_thumbnails);
    // Clamps the owner's index into the range of the current thumbnails before scrolling to it.
    panel->BringIntoView(std::clamp(m_owner->GetCurrentDiagramIndex(), 0, GetThumbnailCount() - 1));
}

void ThumbnailsZoneMgr::Refresh(bool scrollToCurrent)
{
    if (!m_zone)
        return;
    if (scrollToCurrent && !m_diagrams.empty())
        m_zone->Panel()->BringIntoView(m_owner->GetCurrentDiagramIndex());
    m_zone->update();
    m_zone->Panel()->update();
}

void ThumbnailsZoneMgr::Clear()
{
    ThumbnailChoice ignored;
    // Routing through SetDiagrams with an empty list hands the zone empty thumbnails, an empty
    // label and disabled buttons.
    SetDiagrams(ignored, {}, nullptr, 0);
}

DisplayDiagramPtr ThumbnailsZoneMgr::GetDiagram(int index) const
{
    // Out-of-range indexes give null, so next after the last diagram and previous before the first
    // both return null.
    if (index < 0 || index >= static_cast<int>(m_diagrams.size()))
        return nullptr;
    return m_diagrams[static_cast<std::size_t>(index)];
}

DisplayDiagramPtr ThumbnailsZoneMgr::GetNextDiagram() const
{
    return GetDiagram(m_owner->GetCurrentDiagramIndex() + 1);
}

DisplayDiagramPtr ThumbnailsZoneMgr::GetPreviousDiagram() const
{
    return GetDiagram(m_owner->GetCurrentDiagramIndex() - 1);
}

void ThumbnailsZoneMgr::CollectCheckedDiagrams(std::vector<DisplayDiagramPtr>& out) const
{
    for (const DisplayDiagramPtr& diagram : m_diagrams)
        if (diagram->IsChecked())
            out.push_back(diagram);
}

bool ThumbnailsZoneMgr::IsPointInZone(const QPoint& screenPoint) const
{
    if (!m_zone)
        return false;
    return m_zone->rect().contains(m_zone->mapFromGlobal(screenPoint));
}

// The point is shifted by the panel's scroll position, because the thumbnail rects are in content
// coordinates. Thumbnail numbers start at 1, hence index = number - 1. When no thumbnail is hit,
// out keeps its default value.
void ThumbnailsZoneMgr::HitTestThumbnail(ThumbnailChoice& out, const QPoint& screenPoint) const
{
    out = ThumbnailChoice {};
    if (!m_zone)
        return;
    const ThumbsPanel* panel = m_zone->Panel();
    const QPoint client = panel->mapFromGlobal(screenPoint);
    const int y = client.y() + panel->GetScrollPos();
    for (const ThumbnailInfoPtr& thumbnail : m_thumbnails) {
        if (thumbnail->rect.Contains(client.x(), y)) {
            out.diagram = thumbnail->diagram;
            out.index = thumbnail->number - 1;
            return;
        }
    }
}

void ThumbnailsZoneMgr::OnThumbnailClicked(const ThumbnailInfo& thumbnail)
{
    m_owner->OnThumbnailSelected(ThumbnailChoice { thumbnail.diagram, thumbnail.number - 1 });
}

void ThumbnailsZoneMgr::OnCheckBoxClicked(const ThumbnailInfo& thumbnail)
{
    // Toggles the check, marks the document modified, refreshes the buttons, and repaints only
    // this one check box.
    thumbnail.diagram->SetChecked(!thumbnail.diagram->IsChecked());
    m_owner->MarkModified();
    UpdateButtons();
    if (m_zone)
        m_zone->Panel()->InvalidateCheckBox(thumbnail);
}

void ThumbnailsZoneMgr::OnThumbnailRightClicked(const ThumbnailInfo& thumbnail, const QPoint& screenPoint)
{
    m_owner->ShowDiagramContextMenu(thumbnail.diagram, screenPoint);
}

void ThumbnailsZoneMgr::CheckAll(bool checked)
{
    for (const DisplayDiagramPtr& diagram : m_diagrams)
        diagram->SetChecked(checked);
    if (m_zone)
        m_zone->Panel()->InvalidateAllCheckBoxes();
    UpdateButtons();
}

void ThumbnailsZoneMgr::QuickPrint()
{
    m_owner->PrintActivePage();
}

// Acts on every diagram in the list, not only the checked ones.
void ThumbnailsZoneMgr::PinAll(bool unpin)
{
    if (unpin)
        m_owner->UnpinDiagrams(m_diagrams);
    else
        m_owner->PinDiagrams(m_diagrams);
}

bool ThumbnailsZoneMgr::AnyChecked() const
{
    return std::any_of(
        m_diagrams.begin(), m_diagrams.end(), [](const DisplayDiagramPtr& d) { return d->IsChecked(); });
}

void ThumbnailsZoneMgr::UpdateButtons()
{
    if (m_zone)
        m_zone->EnableButtons(!m_diagrams.empty(), AnyChecked());
}
