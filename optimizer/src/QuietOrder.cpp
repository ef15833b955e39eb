#include "QuietOrder.h"

#include <algorithm>

namespace optimization {

void QuietOrder::Order(Sheets& sheets, bool keysKept, const std::function<void(Sheets&)>& partition,
    const std::function<void(Sheets&)>& sort)
{
    if (!keysKept)
        m_known = false;
    partition(sheets);
    if (m_known && sheets.size() == m_classOf.Noted() && Bucket(sheets, m_scratch)) {
        sheets.swap(m_scratch);
        ++m_bucketed;
        return;
    }
    // After a sheet whose copies moved, the next one may move copies too:
    // the classes are learned only once a quiet sheet is worked on.
    if (!keysKept) {
        sort(sheets);
        return;
    }
    Learn(sheets, sort);
}

void QuietOrder::Learn(Sheets& sheets, const std::function<void(Sheets&)>& sort)
{
    m_known = false;
    const Sheets partitioned = sheets;
    sort(sheets);
    Sheets reversed(partitioned.rbegin(), partitioned.rend());
    sort(reversed);
    SheetNumbers placeInReversed;
    placeInReversed.Reset(reversed.size());
    for (std::size_t i = 0; i < reversed.size(); ++i)
        placeInReversed.Note(reversed[i], std::uint32_t(i));
    m_classOf.Reset(sheets.size());
    m_classes = 0;
    for (std::size_t i = 0; i < sheets.size(); ++i) {
        const std::int64_t here = placeInReversed.Of(sheets[i]);
        if (here < 0 || placeInReversed.Noted() != sheets.size())
            return;
        // A sheet after one it comes before in the reversed run is of the
        // same class; else a new class begins.
        if (i > 0 && here > placeInReversed.Of(sheets[i - 1]))
            ++m_classes;
        m_classOf.Note(sheets[i], m_classes);
    }
    ++m_classes;
    // Sorts that are no stable sort by keys (a comparison that is no
    // order) would give other orders; the classes are kept only where they
    // give back both runs.
    if (!Bucket(partitioned, m_scratch) || m_scratch != sheets)
        return;
    const Sheets back(partitioned.rbegin(), partitioned.rend());
    if (!Bucket(back, m_scratch) || m_scratch != reversed)
        return;
    m_known = true;
}

bool QuietOrder::Bucket(const Sheets& in, Sheets& out)
{
    m_starts.assign(std::size_t(m_classes) + 1, 0);
    m_class.resize(in.size());
    for (std::size_t i = 0; i < in.size(); ++i) {
        const std::int64_t c = m_classOf.Of(in[i]);
        if (c < 0)
            return false;
        m_class[i] = std::uint32_t(c);
        ++m_starts[std::size_t(c) + 1];
    }
    for (std::size_t c = 1; c < m_starts.size(); ++c)
        m_starts[c] += m_starts[c - 1];
    out.resize(in.size());
    for (std::size_t i = 0; i < in.size(); ++i)
        out[m_starts[m_class[i]]++] = in[i];
    return true;
}

} // namespace optimization
