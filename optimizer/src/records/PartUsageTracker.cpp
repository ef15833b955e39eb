/*
 * Counts the placed copies of one part against its descriptor's copy count and keeps one skip
 * reason for the copies left unplaced.
 */
#include <nestcore/PartUsageTracker.h>

namespace optimization {

PartUsageTracker::PartUsageTracker(const PartProxy* part)
    : m_part(part)
{ }

std::shared_ptr<PartUsageTracker> PartUsageTracker::Clone() const
{
    return std::make_shared<PartUsageTracker>(*this);
}

std::int64_t PartUsageTracker::GetUnplacedCopiesCount() const
{
    return std::int64_t(m_part->GetDescriptor().copies) - m_placed;
}

bool PartUsageTracker::IsAnyCopyUnplaced() const
{
    return m_placed != m_part->GetDescriptor().copies;
}

void PartUsageTracker::IncrementPlacedCount()
{
    ++m_placed;
    // Reaching the full count clears any skip reason.
    if (m_placed == m_part->GetDescriptor().copies)
        m_reason = SkipNone;
}

void PartUsageTracker::DecrementPlacedCount()
{
    // The count never goes below zero.
    if (m_placed > 0)
        --m_placed;
}

void PartUsageTracker::SetAllCopiesSkippedPreOpt(SkipReason reason)
{
    m_reason = reason;
    m_skippedPreOpt = true;
}

void PartUsageTracker::SetAnyUnplacedViableCopiesSkipped(SkipReason reason)
{
    // Only the first reason is kept, and only while some copy is unplaced.
    if (m_reason == SkipNone && IsAnyCopyUnplaced())
        m_reason = reason;
}

} // namespace optimization
