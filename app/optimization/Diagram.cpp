/*
 * Keeps one stock sheet's specification together with a shared map from layout style to drawn
 * parts and a map from style to cut statistics. It caches the summed area and perimeter of the
 * lowest style's parts. ComputeFixedStats refreshes that cache, and the constructor and both part
 * setters call it. GetFixedStats combines the cached sums with the stock's rough size as it reads
 * at call time. Clone and PrepareManualGeometry copy drawn parts one by one, so a copy's parts can
 * change without touching the originals.
 */
#include "optimization/Diagram.h"

#include "model/CMilledPart.h"

Diagram::Diagram()
    : m_geometries(std::make_shared<AltGeometries>())
{ }

Diagram::Diagram(StockSpec stock, AltGeometriesPtr geometries, GeoStatsList stats)
    : m_stock(std::move(stock)),
      m_geometries(geometries ? std::move(geometries) : std::make_shared<AltGeometries>()),
      m_stats(std::move(stats))
{
    ComputeFixedStats();
}

const DrawnPartList& Diagram::GetFirstGeometryParts() const
{
    // The static empty list lets the method return a reference when no style exists. std::map
    // iterates keys in ascending order, so styles {2, 5} yield style 2's parts.
    static const DrawnPartList none;
    return m_geometries->empty() ? none : m_geometries->begin()->second;
}

void Diagram::CollectPlacedParts(std::vector<CMilledPart*>& out) const
{
    for (const DrawnPartPtr& drawn : GetFirstGeometryParts())
        out.push_back(drawn->GetPart());
}

void Diagram::PrepareManualGeometry(int style)
{
    DrawnPartList copies;
    // at throws std::out_of_range for an absent style. Each part is cloned, so editing style 5
    // leaves the source style's parts as they were.
    for (const DrawnPartPtr& drawn : m_geometries->at(style))
        copies.push_back(drawn->Clone());
    (*m_geometries)[GeometryStyles::ManualEdit] = std::move(copies);
    GeometryBasedStats noCutStatistics;
    // Style 5 gets statistics marked invalid, replacing any it had before.
    noCutStatistics.Invalidate();
    m_stats[GeometryStyles::ManualEdit] = noCutStatistics;
}

StockSpec& Diagram::GetStockSpecForEdit()
{
    return m_stock;
}

void Diagram::RemoveGeometry(int style)
{
    m_geometries->erase(style);
    m_stats.erase(style);
}

void Diagram::SetGeometries(const AltGeometries& geometries, const GeoStatsList& stats)
{
    // The guards skip copying when the caller passes this diagram's own containers back in.
    if (&geometries != m_geometries.get())
        *m_geometries = geometries;
    if (&stats != &m_stats)
        m_stats = stats;
    // The lowest style's parts may have changed, so the cached sums are redone.
    ComputeFixedStats();
}

void Diagram::SetGeometryParts(int style, DrawnPartList parts)
{
    (*m_geometries)[style] = std::move(parts);
    ComputeFixedStats();
}

std::shared_ptr<Diagram> Diagram::Clone() const
{
    auto geometries = std::make_shared<AltGeometries>();
    for (const auto& [style, parts] : *m_geometries) {
        DrawnPartList& copies = (*geometries)[style];
        for (const DrawnPartPtr& drawn : parts)
            copies.push_back(drawn->Clone());
    }
    // The new diagram shares no drawn part with this one; the stock and statistics are handed over
    // as values.
    return std::make_shared<Diagram>(m_stock, std::move(geometries), m_stats);
}

void Diagram::ComputeFixedStats()
{
    // Reset first so repeated calls do not accumulate. Drawn parts without a part add nothing.
    m_partsArea = 0.0;
    m_partsPerimeter = 0.0;
    for (const DrawnPartPtr& drawn : GetFirstGeometryParts()) {
        if (const CMilledPart* part = drawn->GetPart()) {
            m_partsArea += part->GetArea();
            m_partsPerimeter += part->GetPerimeter();
        }
    }
}

FixedStats Diagram::GetFixedStats() const
{
    const double roughWidth = m_stock.GetRoughWidth().GetInches();
    const double roughLength = m_stock.GetRoughLength().GetInches();
    // Sheet area is rough width times rough length in inches; for example, 48 by 96 gives 4608.
    // The size is read now, so resizing the stock changes this result without recomputing the part
    // sums.
    return FixedStats(m_partsArea, roughWidth * roughLength, m_partsPerimeter, roughLength);
}

void Diagram::ResolveReferences(const std::shared_ptr<IdentityMapper>& mapper)
{
    // Only the stock is handed the mapper; the drawn parts are not.
    m_stock.ResolveReferences(mapper);
}
