/*
 * Represents count identical sheets that share one diagram, together with the layout style shown,
 * a pinned flag and a flags entry per copy. Statistics combine the diagram's fixed figures with
 * the current style's cut statistics, and totals scale them by the count. Pin and Unpin add or
 * withdraw the sheets in a PinnedUsage and move the drawn parts' copies to or from hand-placed.
 * Split and MergeFrom move sheets between stacks. AddDrawnPart and RemoveDrawnPart edit style 5
 * and keep hand-placed counts in line with the pinned state.
 */
#include "optimization/IdenticalDiagramStack.h"

#include "optimization/DisplayDiagram.h"
#include "optimization/PinnedUsage.h"

#include <algorithm>
#include <utility>

IdenticalDiagramStack::IdenticalDiagramStack()
    : m_diagram(std::make_shared<Diagram>())
{ }

IdenticalDiagramStack::IdenticalDiagramStack(DiagramPtr diagram, std::uint32_t count, const DrawnPartFlags& flags,
                                             int geoStyle)
    : m_diagram(diagram ? std::move(diagram) : std::make_shared<Diagram>()),
      m_count(count),
      m_geoStyle(geoStyle),
      m_flags(count, flags)
{ }

void IdenticalDiagramStack::AddCopy()
{
    ++m_count;
}

void IdenticalDiagramStack::RemoveCopy()
{
    // At zero the count stays zero instead of wrapping around.
    if (m_count > 0)
        --m_count;
}

const DrawnPartFlags* IdenticalDiagramStack::FindCopyFlags(int copyIndex) const
{
    // A negative index or one past the flags entries yields null.
    if (copyIndex < 0 || static_cast<std::size_t>(copyIndex) >= m_flags.size())
        return nullptr;
    return &m_flags[static_cast<std::size_t>(copyIndex)];
}

DrawnPartFlags* IdenticalDiagramStack::FindCopyFlags(int copyIndex)
{
    // The non-const overload reuses the const one, so the bounds check lives in one place.
    return const_cast<DrawnPartFlags*>(std::as_const(*this).FindCopyFlags(copyIndex));
}

DrawnPartFlags IdenticalDiagramStack::GetCopyFlags(int copyIndex) const
{
    const DrawnPartFlags* flags = FindCopyFlags(copyIndex);
    // An index with no entry gets default flags.
    return flags ? *flags : DrawnPartFlags();
}

void IdenticalDiagramStack::SetFancyAnnotationStyleForAll(bool value)
{
    for (DrawnPartFlags& flags : m_flags)
        flags.SetFancyAnnotationStyle(value);
}

UsageStats IdenticalDiagramStack::GetCurrentStats() const
{
    const GeoStatsList& stats = m_diagram->GetGeoStatsList();
    const auto it = stats.find(m_geoStyle);
    GeometryBasedStats geometry;
    if (it != stats.end())
        geometry = it->second;
    else
        geometry.Invalidate(); // a style without statistics has none to report
    return UsageStats(m_diagram->GetFixedStats(), geometry);
}

UsageStats IdenticalDiagramStack::GetTotalStats() const
{
    UsageStats stats = GetCurrentStats();
    // The count is cast to a signed 32-bit factor, so three sheets triple every figure.
    stats.MultiplyBy(static_cast<std::int32_t>(m_count));
    return stats;
}

std::shared_ptr<DisplayDiagram> IdenticalDiagramStack::MakeDisplayDiagram(int copyIndex)
{
    // shared_from_this requires the stack to be owned by a shared_ptr.
    return std::make_shared<DisplayDiagram>(shared_from_this(), copyIndex);
}

std::shared_ptr<IdenticalDiagramStack> IdenticalDiagramStack::Split(int copyIndex, std::uint32_t n)
{
    // n is capped at the count, so asking for 5 from a stack of 3 splits off 3.
    n = std::min(n, m_count);
    // The split gets a cloned diagram, so later edits to either stack's parts stay separate. It
    // takes the chosen copy's flags and this stack's style.
    auto split = std::make_shared<IdenticalDiagramStack>(m_diagram->Clone(), n, GetCopyFlags(copyIndex), m_geoStyle);
    split->m_pinned = m_pinned;
    // The moved copy's flags entry is dropped only when the index is valid.
    if (FindCopyFlags(copyIndex))
        m_flags.erase(m_flags.begin() + copyIndex);
    m_count -= n;
    return split;
}

void IdenticalDiagramStack::MergeFrom(const IdenticalDiagramStack& other, int index)
{
    const DrawnPartFlags flags = other.GetCopyFlags(0);
    // The position is clamped to the list, so -1 inserts at the front and 99 appends.
    const auto position = static_cast<std::size_t>(std::clamp(index, 0, static_cast<int>(m_flags.size())));
    m_flags.insert(m_flags.begin() + static_cast<std::ptrdiff_t>(position), flags);
    // Only the other stack's first flags entry is taken, while its whole count is added.
    m_count += other.m_count;
}

void IdenticalDiagramStack::Pin(PinnedUsage& usage)
{
    m_pinned = true;
    ApplyPinnedUsage(usage);
}

void IdenticalDiagramStack::ApplyPinnedUsage(PinnedUsage& usage)
{
    // Existing copies are moved into hand-placed, whereas RestorePinnedUsage adds them as new
    // hand-placed copies.
    usage.Add(GetStockSpec(), m_count);
    for (const DrawnPartPtr& drawn : m_diagram->GetFirstGeometryParts())
        drawn->MoveToHandPlaced(m_count);
}

void IdenticalDiagramStack::Unpin(PinnedUsage& usage)
{
    m_pinned = false;
    WithdrawPinnedUsage(usage);
}

void IdenticalDiagramStack::WithdrawPinnedUsage(PinnedUsage& usage)
{
    usage.Remove(GetStockSpec(), m_count);
    for (const DrawnPartPtr& drawn : m_diagram->GetFirstGeometryParts())
        drawn->MoveFromHandPlaced(m_count);
}

void IdenticalDiagramStack::RestorePinnedUsage(PinnedUsage& usage)
{
    usage.Add(GetStockSpec(), m_count);
    for (const DrawnPartPtr& drawn : m_diagram->GetFirstGeometryParts())
        drawn->AddHandPlaced(m_count);
}

void IdenticalDiagramStack::AddDrawnPart(const DrawnPartPtr& drawn)
{
    // at requires style 5 to exist. The list is copied, appended to and set back, so
    // SetGeometryParts recomputes the fixed statistics.
    DrawnPartList parts = m_diagram->GetGeometryParts(GeometryStyles::ManualEdit);
    parts.push_back(drawn);
    m_diagram->SetGeometryParts(GeometryStyles::ManualEdit, std::move(parts));
    // Copies on pinned sheets count as placed by hand, those on other
    // sheets as the optimizer's, which a later pin moves over: a sheet
    // unpinned in a locked project keeps its hand-edited layout.
    drawn->AddHandPlaced(m_count);
    // On an unpinned stack the net effect moves the count from hand-placed to the optimizer's.
    if (!m_pinned)
        drawn->MoveFromHandPlaced(m_count);
}

bool IdenticalDiagramStack::RemoveDrawnPart(const DrawnPartPtr& drawn)
{
    DrawnPartList parts = m_diagram->GetGeometryParts(GeometryStyles::ManualEdit);
    // A part not in style 5 returns false and changes nothing.
    if (std::erase(parts, drawn) == 0)
        return false;
    m_diagram->SetGeometryParts(GeometryStyles::ManualEdit, std::move(parts));
    // This undoes AddDrawnPart's steps in reverse order, leaving the part's counts as they were
    // before the add.
    if (!m_pinned)
        drawn->MoveToHandPlaced(m_count);
    drawn->RemoveHandPlaced(m_count);
    return true;
}

bool StackShowsPart(const CMilledPart* part, const IdenticalDiagramStack& stack)
{
    // A stack without geometry for its current style shows no part.
    if (!stack.HasGeometry(stack.GetCurrentGeoStyle()))
        return false;
    const DrawnPartList& parts = stack.GetCurrentParts();
    return std::any_of(parts.begin(), parts.end(),
                       [part](const DrawnPartPtr& drawn) { return drawn->GetPart() == part; });
}
