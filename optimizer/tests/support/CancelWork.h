#pragma once
// A dialog that measures a pass's work around its cancel queries, counted
// in the allocations (and frees) of the calling thread: run the pass in an
// arena of one slot, so that every piece of it, and every question, is this
// thread's and the counts are the same on every machine.

#include "FailingAllocator.h"
#include "geometry/NodeStorage.h"

#include <nestcore/IOptProgressDlg.h>

#include <algorithm>
#include <cstdint>
#include <limits>

namespace optimization::testing {

// The allocations and frees of the calling thread, counting the blocks of
// deleted nodes it kept and handed to new ones (NodeStorage.h) as the frees
// and allocations they spare, so that work is measured alike however the
// nodes get their storage.
inline std::uint64_t AllocationsOfThisThread()
{
    return kwl::testing::AllocationsOfThisThread() + ReusedNodeBlocks();
}
inline std::uint64_t FreesOfThisThread()
{
    return kwl::testing::FreesOfThisThread() + KeptNodeBlocks();
}

// Answers "cancelled" from the (n+1)-th query on; never before Arm().
class CountingCancel : public IOptProgressDlg
{
public:
    // Counts from now: queries, the longest stretch between two of them,
    // and the cancel `queries` questions from now.
    void Arm(long queries = std::numeric_limits<long>::max())
    {
        m_left = queries;
        m_queries = 0;
        m_longest = 0;
        m_last = AllocationsOfThisThread();
        m_armedAt = m_last;
        m_longestFrees = 0;
        m_lastFree = FreesOfThisThread();
        m_cancelledAt = kNever;
    }
    bool IsCancelRequested() const override
    {
        const std::uint64_t now = AllocationsOfThisThread();
        m_longest = std::max(m_longest, now - m_last);
        m_last = now;
        const std::uint64_t freed = FreesOfThisThread();
        m_longestFrees = std::max(m_longestFrees, freed - m_lastFree);
        m_lastFree = freed;
        ++m_queries;
        const bool cancelled = m_left-- <= 0;
        if (cancelled && m_cancelledAt == kNever) {
            m_cancelledAt = now;
            m_freedAt = FreesOfThisThread();
        }
        return cancelled;
    }
    long Queries() const { return m_queries; }
    // The most allocations made between two questions (or from Arm() to the
    // first), up to the last question.
    std::uint64_t LongestStretch() const { return m_longest; }
    // The same in frees.
    std::uint64_t LongestFreeStretch() const { return m_longestFrees; }
    // The allocations made since Arm().
    std::uint64_t Built() const { return AllocationsOfThisThread() - m_armedAt; }
    // The allocations made since the first "cancelled" answer.
    std::uint64_t SinceCancelled() const
    {
        return m_cancelledAt == kNever ? 0 : AllocationsOfThisThread() - m_cancelledAt;
    }
    // The frees made since the first "cancelled" answer.
    std::uint64_t FreedSinceCancelled() const
    {
        return m_cancelledAt == kNever ? 0 : FreesOfThisThread() - m_freedAt;
    }

private:
    static constexpr std::uint64_t kNever = std::numeric_limits<std::uint64_t>::max();
    mutable long m_left = std::numeric_limits<long>::max();
    mutable long m_queries = 0;
    mutable std::uint64_t m_longest = 0;
    mutable std::uint64_t m_last = 0;
    mutable std::uint64_t m_longestFrees = 0;
    mutable std::uint64_t m_lastFree = 0;
    std::uint64_t m_armedAt = 0;
    mutable std::uint64_t m_cancelledAt = kNever;
    mutable std::uint64_t m_freedAt = 0;
};

} // namespace optimization::testing
