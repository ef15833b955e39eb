/*
 * Implements the leaf of the cutting tree that holds one placed copy of a part. Changes of part,
 * turn, origin or offset end in Refresh. Refresh takes the leaf's width and length from the part's
 * descriptor, swapping them when turned is 1. It then rebuilds the PlacedPart rectangle from the
 * origin and those sizes, and calls Touch only when a size or the record really differs. The
 * constructor registers the record with its parent. Copies are built without a parent, so they
 * register nothing. Collection adds the record and the part to the sheet's lists only while the
 * leaf holds a part.
 */
#include "geometry/OptPartLayout.h"

#include "geometry/OptTopLevelLayout.h"

#include <nestcore/PartProxy.h>

namespace optimization {

OptPartLayout::OptPartLayout(
    const PartProxy* part, std::int32_t turned, OptLayout* parent, std::int32_t x, std::int32_t y)
    : OptLayout(PlacedWidth(*part, turned), PlacedLength(*part, turned), x, y, parent)
    , m_part(part)
    , m_turned(turned)
{
    // Refresh fills m_placed's part and rectangle before its address is handed to the parent's
    // RegisterPlaced.
    Refresh();
    if (parent)
        parent->RegisterPlaced(&m_placed);
}

std::unique_ptr<OptLayout> OptPartLayout::CopyTree(OptLayout* parent, OptLayout** cursor, bool bareCursor) const
{
    // Built without a parent so that the copy does not register itself:
    // the copied sheet rebuilds its lists from the whole tree.
    auto copy = std::make_unique<OptPartLayout>(m_part, m_turned, nullptr, m_x, m_y);
    copy->SetParent(parent);
    CopyNodeInto(*copy, cursor, bareCursor);
    // The working values and the placed record are taken over from the original after the subtree
    // copy, so the copy's record equals the original's.
    copy->m_handedValue = m_handedValue;
    copy->m_countDecided = m_countDecided;
    copy->m_placed = m_placed;
    return copy;
}

bool OptPartLayout::IsOrientationFixed() const
{
    return m_part && m_part->GetDescriptor().orientation == OrientationAsGiven;
}

bool OptPartLayout::IsTurnedOnly() const
{
    return m_part && m_part->GetDescriptor().orientation == OrientationTurnedOnly;
}

bool OptPartLayout::TurnMeetsGridObstacle(std::int32_t orientation) const
{
    // Only a change of turn can meet this obstacle, and only once the grid count has decided the
    // orientation; asking for the current turn answers false.
    return orientation != m_turned && m_countDecided;
}

bool OptPartLayout::TurnMeetsNeighbourObstacle(std::int32_t orientation) const
{
    return orientation != m_turned && HasAlignedNeighbours();
}

bool OptPartLayout::HasAlignedNeighbours() const
{
    const OptTopLevelLayout* top = GetTopLevel();
    // A detached leaf has no sheet above it and so counts no aligned neighbours.
    return top && top->AlignedNeighboursOf(m_placed.GetRect()) > 0;
}

OptDim OptPartLayout::GetContentExtent(bool alongLength) const
{
    // A leaf's content is its own size: its length along x, its width along y.
    return alongLength ? m_length : m_width;
}

void OptPartLayout::SetTurned(std::int32_t turned)
{
    Touch();
    m_turned = turned;
    Refresh();
}

void OptPartLayout::SetPart(const PartProxy* part, std::int32_t turned)
{
    Touch();
    m_part = part;
    m_turned = turned;
    m_handedValue = 0;
    Refresh();
}

void OptPartLayout::SetOrigin(std::int32_t x, std::int32_t y)
{
    OptLayout::SetOrigin(x, y);
    Refresh();
}

void OptPartLayout::CollectPlacedParts()
{
    // A cleared leaf holds no copy and must not leave a ghost record behind.
    if (OptTopLevelLayout* top = GetTopLevel(); top && m_part)
        top->PlacedParts().push_back(&m_placed);
}

void OptPartLayout::CollectPlacedCopies()
{
    if (OptTopLevelLayout* top = GetTopLevel(); top && m_part)
        top->PlacedCopies().push_back(m_part);
}

void OptPartLayout::RefreshAndCollect()
{
    Refresh();
    CollectPlacedParts();
}

void OptPartLayout::Clear()
{
    OptLayout::Clear();
    m_part = nullptr;
    m_placed.SetPart(nullptr);
}

void OptPartLayout::MoveBy(std::int32_t dx, std::int32_t dy)
{
    OptLayout::MoveBy(dx, dy);
    Refresh();
}

bool OptPartLayout::IsLoneExactFit() const
{
    if (HasRemainders() || GetBlock() || !m_part)
        return false;
    // Example: a part 300 wide and 500 long, turned (1), places 500 wide and 300 long; the leaf is
    // a lone exact fit only when its own width is 500 and its length 300.
    return PlacedWidth(*m_part, m_turned) == m_width && PlacedLength(*m_part, m_turned) == m_length;
}

void OptPartLayout::SetWorkingValues(std::int32_t handedValue, bool countDecided)
{
    Touch();
    m_handedValue = handedValue;
    m_countDecided = countDecided;
}

void OptPartLayout::Refresh()
{
    // Touch comes before the sizes are overwritten, because the sheet's kept hash was read from
    // the old ones; the encoded integers are compared, so any difference at all counts.
    if (m_part
        && (PlacedWidth(*m_part, m_turned).ToEncodedInt() != m_width.ToEncodedInt()
            || PlacedLength(*m_part, m_turned).ToEncodedInt() != m_length.ToEncodedInt()))
        Touch();
    if (m_part) {
        m_width = PlacedWidth(*m_part, m_turned);
        m_length = PlacedLength(*m_part, m_turned);
    }
    // The rectangle spans the length along x and the width along y: origin (10, 20), length 300
    // and width 500 give left 10, right 310, top 20, bottom 520.
    OptRect rect;
    rect.left = m_x;
    rect.top = m_y;
    rect.right = m_x + m_length.ToEncodedInt();
    rect.bottom = m_y + m_width.ToEncodedInt();
    // A refresh that finds the record as it was changes nothing.
    const OptRect& was = m_placed.GetRect();
    // Only a turn of 1 makes the record rotated; any other value counts as lying as given.
    if (m_placed.GetPart() != m_part || m_placed.IsRotated() != (m_turned == 1) || was.left != rect.left
        || was.top != rect.top || was.right != rect.right || was.bottom != rect.bottom)
        Touch();
    m_placed = PlacedPart(m_part, rect, m_turned == 1);
}

} // namespace optimization
