/*
 * Counts a block's members, its unread members and those that left, beside the sizes its read
 * members reach; Clear resets all of it.
 */
#include "speedups/BlockReach.h"

namespace optimization {

void BlockReach::Add(const RegionReach& reach)
{
    for (const auto& [width, length] : reach.sizes)
        AddToReach(m_reach, width, length);
}

void BlockReach::Join(const RegionReach& reach)
{
    ++m_members;
    if (reach.read)
        Add(reach);
    else
        ++m_unread;
}

void BlockReach::Read(const RegionReach& reach)
{
    Add(reach);
    --m_unread;
}

void BlockReach::Leave(bool read)
{
    --m_members;
    if (!read)
        --m_unread;
    ++m_left;
}

void BlockReach::Clear()
{
    m_reach.sizes.clear();
    m_members = 0;
    m_unread = 0;
    m_left = 0;
}

bool BlockReach::Refuses(const PartReach& part) const
{
    // Any unread member may still take the part, so the block refuses nothing until every member
    // is read.
    return m_unread == 0 && !MayTake(m_reach, part);
}

} // namespace optimization
