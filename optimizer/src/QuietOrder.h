#pragma once
// The improvement passes order the whole set after every sheet they work
// on: duplicates first, then sorts by the sheets' waste, cost and
// preferences. After a sheet whose copies all stayed, no sheet's keys have
// changed; only which sheet leads a group has. The sorts after the
// partition are stable sorts by keys, so together they are one stable sort
// by the sheets' classes of equal keys. Learned once from two runs of the
// sorts (the partitioned set and its reverse: two sheets of one class come
// out in opposite orders, two of different classes in the same), the
// classes then give each order as the partition followed by a stable
// bucketing by class, with no key worked out and no comparison made.
//
// The classes are used only where they give both learning runs' orders
// back, and only while no copy moved since they were learned.

#include "SheetNumbers.h"

#include <cstdint>
#include <functional>
#include <vector>

namespace optimization {

class OptTopLevelLayout;

class QuietOrder
{
public:
    using Sheets = std::vector<OptTopLevelLayout*>;
    // Orders `sheets`: `partition` puts the duplicates first, `sort` does
    // the stable sorts. `keysKept` tells that no sheet's copies changed
    // since the last call.
    void Order(Sheets& sheets, bool keysKept, const std::function<void(Sheets&)>& partition,
        const std::function<void(Sheets&)>& sort);

    // How many orders the classes gave.
    std::size_t Bucketed() const { return m_bucketed; }

private:
    void Learn(Sheets& sheets, const std::function<void(Sheets&)>& sort);
    // The sheets stably bucketed by class; false when one has none.
    bool Bucket(const Sheets& in, Sheets& out);

    bool m_known = false;
    SheetNumbers m_classOf;
    std::uint32_t m_classes = 0;
    std::vector<std::uint32_t> m_starts; // scratch, by class
    std::vector<std::uint32_t> m_class;  // scratch, by place
    Sheets m_scratch;
    std::size_t m_bucketed = 0;
};

} // namespace optimization
