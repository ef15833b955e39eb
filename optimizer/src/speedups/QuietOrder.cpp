#include "speedups/QuietOrder.h"

#include "geometry/OptTopLevelLayout.h"

#include <algorithm>

namespace optimization {

bool QuietOrder::Order(Sheets& sheets, bool keysKept, const std::vector<char>* duplicates,
    std::vector<std::uint32_t>* tags, const std::function<void(Sheets&)>& sort, const Held& asHeld,
    std::uint64_t duplicatesSerial)
{
    if (duplicates && duplicates->size() != sheets.size())
        duplicates = nullptr;
    m_serial = duplicates ? duplicatesSerial : 0;
    if (!keysKept)
        m_known = false;
    if (tags && tags->size() != sheets.size())
        tags = nullptr;
    m_lastMoveKnown = false;
    // The set as the classes last ordered it: each class where it was, so
    // the classes by place stay as they are.
    if (m_known && AsOrderedLast(sheets, asHeld) && BucketPartitioned(sheets, duplicates, tags)) {
        m_lastMoveKnown = true;
        return TakeBucketed(sheets, tags);
    }
    // The classes by place may change from here on.
    m_moveKnown = false;
    Partition(sheets, duplicates);
    if (m_known && ClassesByPlace(sheets) && Bucket(m_class, m_scratch, tags)) {
        m_class.swap(m_sortedClass);
        return TakeBucketed(sheets, tags);
    }
    m_ordered.reset();
    for (std::size_t i = 0; i < sheets.size(); ++i)
        sheets[i] = m_entries[i].sheet;
    // After a sheet whose copies moved, the next one may move copies too:
    // the classes are learned only once a quiet sheet is worked on.
    if (keysKept)
        Learn(sheets, sort);
    else
        sort(sheets);
    return false;
}

void QuietOrder::Partition(const Sheets& sheets, const std::vector<char>* duplicates)
{
    // PartitionDuplicates on entries: the partition moves each one by its
    // flag alone, so the entries come out in the order the sheets would.
    m_entries.resize(sheets.size());
    for (std::size_t i = 0; i < sheets.size(); ++i)
        m_entries[i] = Entry { sheets[i], duplicates ? (*duplicates)[i] != 0 : sheets[i]->IsDuplicate(),
            std::uint32_t(i) };
    std::partition(m_entries.begin(), m_entries.end(), [](const Entry& entry) { return entry.duplicate; });
}

std::shared_ptr<QuietOrder::Sheets> QuietOrder::FreeHeld(std::size_t n)
{
    // A copy only the pool holds any more: the outcomes that held it have
    // gone.
    for (const std::shared_ptr<Sheets>& held : m_heldPool)
        if (held.use_count() == 1) {
            held->resize(n);
            return held;
        }
    auto held = std::make_shared<Sheets>(n);
    ++m_heldMade;
    if (m_heldPool.size() < kHeldPooled)
        m_heldPool.push_back(held);
    return held;
}

bool QuietOrder::TakeBucketed(Sheets& sheets, std::vector<std::uint32_t>* tags)
{
    sheets.swap(m_scratch);
    if (m_heldNext && m_heldNext->size() == sheets.size()) {
        m_ordered = std::move(m_heldNext);
    } else {
        std::shared_ptr<Sheets> held = FreeHeld(sheets.size());
        std::copy(sheets.begin(), sheets.end(), held->begin());
        m_ordered = std::move(held);
    }
    m_heldNext.reset();
    if (tags)
        tags->swap(m_tagScratch);
    ++m_bucketed;
    return tags != nullptr;
}

bool QuietOrder::AsOrderedLast(const Sheets& sheets, const Held& asHeld) const
{
    return m_ordered && m_class.size() == sheets.size() && sheets.size() == m_classOf.Noted()
        && m_classStarts.size() == std::size_t(m_classes) + 1 && m_classStarts.back() == sheets.size()
        && (asHeld == m_ordered || *m_ordered == sheets);
}

bool QuietOrder::BucketPartitioned(
    const Sheets& sheets, const std::vector<char>* duplicateFlags, const std::vector<std::uint32_t>* tags)
{
    // The partition pairs the duplicates' places: the k-th sheet from the
    // front that is none with the k-th duplicate from the back, and swaps
    // them. Each place is read here from its pair, as the partition would
    // leave it, and bucketed straight away.
    const std::size_t n = sheets.size();
    m_scratch.resize(n);
    m_duplicate.resize(n);
    if (tags)
        m_tagScratch.resize(n);
    // The same duplicates by place as the last time, the classes over the
    // same places: the partition and the bucketing move every sheet as they
    // moved the sheet at its place then. After each quiet sheet the leaders
    // change places in the same way, so the duplicates by place repeat, and
    // so do the duplicates by place they leave (m_duplicate, untouched since
    // that bucketing wrote it).
    // Flags given under the number of those read then (or found the same
    // as them) are set at the same places: they are not read.
    const bool byNumber = m_serial != 0 && m_serial == m_moveSerial;
    if (m_moveKnown && m_moveDuplicates.size() == n && (byNumber || SameDuplicates(sheets, duplicateFlags))) {
        m_moveSerial = m_serial;
        m_duplicatesByNumber += byNumber ? 1 : 0;
        const std::uint32_t* from = m_moveFrom.data();
        OptTopLevelLayout* const* in = sheets.data();
        OptTopLevelLayout** out = m_scratch.data();
        // The copy the order is held by is written in the same walk.
        m_heldNext = FreeHeld(n);
        OptTopLevelLayout** held = m_heldNext->data();
        if (tags) {
            const std::uint32_t* tagIn = tags->data();
            std::uint32_t* tagOut = m_tagScratch.data();
            for (std::size_t at = 0; at < n; ++at) {
                const std::uint32_t place = from[at];
                OptTopLevelLayout* const sheet = in[place];
                out[at] = sheet;
                held[at] = sheet;
                tagOut[at] = tagIn[place];
            }
        } else {
            for (std::size_t at = 0; at < n; ++at) {
                OptTopLevelLayout* const sheet = in[from[at]];
                out[at] = sheet;
                held[at] = sheet;
            }
        }
        ++m_movedAsBefore;
        return true;
    }
    m_isDuplicate.resize(n);
    // Flags and counts with no branch on them: the duplicates lie scattered.
    std::size_t duplicates = 0;
    const auto flag = [&](auto isDuplicate) {
        for (std::size_t i = 0; i < n; ++i) {
            const char duplicate = isDuplicate(i);
            m_isDuplicate[i] = duplicate;
            duplicates += std::size_t(duplicate);
        }
    };
    if (duplicateFlags)
        flag([given = duplicateFlags->data()](std::size_t i) { return char(given[i] != 0); });
    else
        flag([&sheets](std::size_t i) { return sheets[i]->IsDuplicate(); });
    m_moveKnown = false;
    m_moveFrom.resize(n);
    m_front.clear();
    m_back.clear();
    for (std::size_t i = 0; i < duplicates; ++i)
        if (!m_isDuplicate[i])
            m_front.push_back(std::uint32_t(i));
    for (std::size_t i = n; i-- > duplicates;)
        if (m_isDuplicate[i])
            m_back.push_back(std::uint32_t(i));
    if (m_front.size() != m_back.size())
        return false;
    m_starts = m_classStarts;
    std::size_t fromBack = 0;
    std::size_t fromFront = m_front.size();
    // The places mostly come class by class: the next place of the class
    // at hand is counted here, not through the table at every sheet.
    std::uint32_t current = 0;
    std::uint32_t next = m_starts[0];
    std::uint32_t* tagOut = tags ? m_tagScratch.data() : nullptr;
    for (std::size_t i = 0; i < n; ++i) {
        std::size_t place = i;
        if (i < duplicates ? !m_isDuplicate[i] : m_isDuplicate[i] != 0)
            place = i < duplicates ? m_back[fromBack++] : m_front[--fromFront];
        const std::uint32_t c = m_class[place];
        if (c != current) {
            if (c >= m_classes)
                return false;
            m_starts[current] = next;
            current = c;
            next = m_starts[c];
        }
        const std::uint32_t at = next++;
        if (at >= n)
            return false;
        m_scratch[at] = sheets[place];
        m_duplicate[at] = m_isDuplicate[place];
        m_moveFrom[at] = std::uint32_t(place);
        if (tagOut)
            tagOut[at] = (*tags)[place];
    }
    m_moveDuplicates = m_isDuplicate;
    m_moveSerial = m_serial;
    m_moveKnown = true;
    return true;
}

bool QuietOrder::SameDuplicates(const Sheets& sheets, const std::vector<char>* duplicates) const
{
    // Read in runs with no branch inside: most calls find every flag the
    // same, and the few that do not stop at the run of the first change.
    constexpr std::size_t kRun = 256;
    const std::size_t n = sheets.size();
    const char* before = m_moveDuplicates.data();
    for (std::size_t start = 0; start < n; start += kRun) {
        const std::size_t end = std::min(n, start + kRun);
        unsigned differ = 0;
        if (duplicates) {
            const char* given = duplicates->data();
            for (std::size_t i = start; i < end; ++i)
                differ |= unsigned(given[i] != 0) ^ unsigned(before[i] != 0);
        } else {
            for (std::size_t i = start; i < end; ++i)
                differ |= unsigned(sheets[i]->IsDuplicate()) ^ unsigned(before[i] != 0);
        }
        if (differ != 0)
            return false;
    }
    return true;
}

bool QuietOrder::ClassesByPlace(const Sheets& sheets)
{
    if (sheets.size() != m_classOf.Noted())
        return false;
    // The set as the last order left it: the classes moved with the sheets.
    if (m_ordered && *m_ordered == sheets && m_class.size() == sheets.size())
        return true;
    m_class.resize(sheets.size());
    for (std::size_t i = 0; i < sheets.size(); ++i) {
        const std::int64_t c = m_classOf.Of(sheets[i]);
        if (c < 0)
            return false;
        m_class[i] = std::uint32_t(c);
    }
    return true;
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
    m_classStarts.clear();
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
    const Sheets back(partitioned.rbegin(), partitioned.rend());
    if (!Reproduces(partitioned, sheets) || !Reproduces(back, reversed))
        return;
    m_known = true;
    m_ordered.reset();
}

bool QuietOrder::Reproduces(const Sheets& in, const Sheets& expected)
{
    m_entries.resize(in.size());
    for (std::size_t i = 0; i < in.size(); ++i)
        m_entries[i] = Entry { in[i], false, std::uint32_t(i) };
    m_ordered.reset();
    return ClassesByPlace(in) && Bucket(m_class, m_scratch, nullptr) && m_scratch == expected;
}

bool QuietOrder::Bucket(
    const std::vector<std::uint32_t>& classByPlace, Sheets& out, const std::vector<std::uint32_t>* tags)
{
    // Each class starts where the classes before it end; the sizes of the
    // classes are those of the sheets noted, whatever their order, so they
    // are counted once for them.
    if (m_classStarts.size() != std::size_t(m_classes) + 1 || m_classStarts.back() != m_entries.size()) {
        m_classStarts.assign(std::size_t(m_classes) + 1, 0);
        for (const Entry& entry : m_entries) {
            const std::uint32_t c = classByPlace[entry.place];
            if (c >= m_classes) {
                m_classStarts.clear();
                return false;
            }
            ++m_classStarts[std::size_t(c) + 1];
        }
        for (std::size_t c = 1; c < m_classStarts.size(); ++c)
            m_classStarts[c] += m_classStarts[c - 1];
    }
    m_starts = m_classStarts;
    out.resize(m_entries.size());
    m_sortedClass.resize(m_entries.size());
    m_duplicate.resize(m_entries.size());
    if (tags)
        m_tagScratch.resize(m_entries.size());
    for (const Entry& entry : m_entries) {
        const std::uint32_t c = classByPlace[entry.place];
        if (c >= m_classes)
            return false;
        const std::uint32_t at = m_starts[c]++;
        // Counts that do not fit the sheets (never, while the classes are
        // those of these sheets) leave the order to the sorts.
        if (at >= out.size())
            return false;
        out[at] = entry.sheet;
        m_sortedClass[at] = c;
        m_duplicate[at] = entry.duplicate ? 1 : 0;
        if (tags)
            m_tagScratch[at] = (*tags)[entry.place];
    }
    return true;
}

} // namespace optimization
