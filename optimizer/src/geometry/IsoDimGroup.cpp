#include "geometry/IsoDimGroup.h"

#include "geometry/CFreeRectangle.h"
#include "geometry/OptPartLayout.h"

#include <algorithm>
#include <limits>

namespace optimization {

void IsoDimGroup::AddCopy(const PartProxy* part, const OptDim& other, std::int32_t turned, std::uint32_t copies)
{
    auto [it, added] = m_members.try_emplace(part);
    if (added) {
        it->second.other = other;
        it->second.turned = turned;
    }
    it->second.copies += copies;
    m_cachedRunLength = OptDim();
}

void IsoDimGroup::Clear()
{
    m_members.clear();
    m_partial = false;
    m_cachedRunLength = OptDim();
}

OptDim IsoDimGroup::GetRunLength(const OptDim& spacing) const
{
    if (m_cachedSpacing == spacing && m_cachedRunLength.ToEncodedInt() > 0)
        return m_cachedRunLength;
    std::int64_t run = 0;
    std::int64_t copies = 0;
    for (const auto& entry : m_members) {
        run += std::int64_t(entry.second.other.ToEncodedInt()) * entry.second.copies;
        copies += entry.second.copies;
    }
    if (copies > 1)
        run += std::int64_t(spacing.ToEncodedInt()) * (copies - 1);
    run = std::min<std::int64_t>(run, std::numeric_limits<std::int32_t>::max());
    m_cachedSpacing = spacing;
    m_cachedRunLength = OptDim::FromInternalRep(std::int32_t(run));
    return m_cachedRunLength;
}

bool IsoDimGroup::HasMemberLyingAcross() const
{
    for (const auto& [part, member] : m_members) {
        if (part->GetDescriptor().orientation == OrientationFree && m_key < member.other)
            return true;
    }
    return false;
}

std::uint32_t IsoDimGroup::CountCopies() const
{
    std::uint32_t copies = 0;
    for (const auto& entry : m_members)
        copies += entry.second.copies;
    return copies;
}

namespace {

// Keys of one map in the order they were founded. A dimension joins the
// first key within 2 counts of it, so near-equal parts share a strip while
// the map itself stays keyed by exact counts.
class KeyMerger
{
public:
    OptDim KeyFor(const OptDim& dimension)
    {
        for (const OptDim& key : m_keys)
            if (key == dimension)
                return key;
        m_keys.push_back(dimension);
        return dimension;
    }

private:
    std::vector<OptDim> m_keys;
};

} // namespace

bool LiesInGroups(const PartProxy& part, std::int32_t turned)
{
    const PartDescriptor& d = part.GetDescriptor();
    if (turned == 0)
        return d.orientation != OrientationTurnedOnly;
    // A square part shows the same dimension both ways: count it once.
    return d.orientation == OrientationTurnedOnly
        || (d.orientation != OrientationAsGiven && d.width.ToEncodedInt() != d.length.ToEncodedInt());
}

void BuildIsoDimGroups(
    const std::vector<const PartProxy*>& copies, IsoDimGroupMap& byWidth, IsoDimGroupMap& byLength)
{
    // Distinct parts in factory order, each with its number of copies, so
    // that the merging of keys does not depend on the order of the list.
    std::vector<const PartProxy*> sorted = copies;
    std::sort(sorted.begin(), sorted.end(), ProxyOrder());

    KeyMerger widthKeys;
    KeyMerger lengthKeys;
    auto add = [](IsoDimGroupMap& map, bool direction, const OptDim& key, const PartProxy* part,
                   const OptDim& other, std::int32_t turned, std::uint32_t count) {
        auto it = map.try_emplace(key, key, direction).first;
        it->second.AddCopy(part, other, turned, count);
    };
    for (std::size_t run = 0; run < sorted.size();) {
        const PartProxy* part = sorted[run];
        std::size_t end = run + 1;
        while (end < sorted.size() && sorted[end] == part)
            ++end;
        const std::uint32_t count = std::uint32_t(end - run);
        run = end;
        // A nearly square part may meet the same merged key both ways; it
        // joins that group once. A part lies at most two ways.
        struct UsedKeys
        {
            std::int32_t keys[2];
            std::size_t size = 0;
        };
        UsedKeys usedWidthKeys;
        UsedKeys usedLengthKeys;
        auto firstUse = [](UsedKeys& used, const OptDim& key) {
            for (std::size_t i = 0; i < used.size; ++i)
                if (used.keys[i] == key.ToEncodedInt())
                    return false;
            used.keys[used.size++] = key.ToEncodedInt();
            return true;
        };
        for (std::int32_t turned : { 0, 1 }) {
            if (!LiesInGroups(*part, turned))
                continue;
            const OptDim w = OptPartLayout::PlacedWidth(*part, turned);
            const OptDim l = OptPartLayout::PlacedLength(*part, turned);
            // By width: the strip grows along x, the members share their y extent.
            const OptDim widthKey = widthKeys.KeyFor(w);
            if (firstUse(usedWidthKeys, widthKey))
                add(byWidth, false, widthKey, part, l, turned, count);
            // By length: the strip grows along y, the members share their x extent.
            const OptDim lengthKey = lengthKeys.KeyFor(l);
            if (firstUse(usedLengthKeys, lengthKey))
                add(byLength, true, lengthKey, part, w, turned, count);
        }
    }
}

namespace {

// How many copies of the group fit side by side in the rectangle; with
// `fitted`, the group to mark (each member's fit count, the partial mark);
// with `partialOut`, the partial mark alone.
std::uint32_t CountGroupFit(const CFreeRectangle& rect, const IsoDimGroup& group, const OptDim& spacing,
    IsoDimGroup* fitted, bool* partialOut = nullptr)
{
    const bool alongY = group.GetDirectionFlag();
    const std::int64_t cross = (alongY ? rect.length : rect.width).ToEncodedInt();
    std::int64_t available
        = std::int64_t((alongY ? rect.width : rect.length).ToEncodedInt()) + spacing.ToEncodedInt();
    bool partial = false;
    bool stopped = !KeyFitsAcross(rect.width.ToEncodedInt(), rect.length.ToEncodedInt(), group);
    if (stopped && !fitted)
        return 0;
    std::uint32_t total = 0;
    auto member = fitted ? fitted->GetMembers().begin() : IsoDimGroup::Members::iterator();
    for (const auto& [part, read] : group.GetMembers()) {
        std::uint32_t fitCount = 0;
        if (stopped) {
            partial = partial || read.copies > 0;
        } else {
            // Keys merge dimensions within 2 counts, so a member may be up
            // to 2 counts wider across than the key: it must fit across on
            // its own.
            const OptDim across = alongY ? OptPartLayout::PlacedLength(*part, read.turned)
                                         : OptPartLayout::PlacedWidth(*part, read.turned);
            const bool fitsAcross = across.ToEncodedInt() <= cross + OptDim::INTERNAL_EPSILON;
            const std::int64_t unit = std::int64_t(read.other.ToEncodedInt()) + spacing.ToEncodedInt();
            const std::int64_t fits
                = fitsAcross && unit > 0 ? std::max<std::int64_t>(available, 0) / unit : 0;
            if (fits < read.copies)
                partial = true;
            const std::int64_t taken = std::min<std::int64_t>(fits, read.copies);
            fitCount = std::uint32_t(taken);
            if (taken == 0) {
                stopped = true;
                if (!fitted && total == 0)
                    return 0;
            } else {
                available -= taken * unit;
                total += fitCount;
            }
        }
        if (fitted) {
            member->second.fitCount = fitCount;
            ++member;
        }
    }
    if (fitted)
        fitted->SetPartial(partial);
    if (partialOut)
        *partialOut = partial;
    return total;
}

} // namespace

std::uint32_t FitGroupInRectangle(const CFreeRectangle& rect, IsoDimGroup& group, const OptDim& spacing)
{
    return CountGroupFit(rect, group, spacing, &group);
}

std::uint32_t CountGroupInRectangle(
    const CFreeRectangle& rect, const IsoDimGroup& group, const OptDim& spacing, bool& partial)
{
    return CountGroupFit(rect, group, spacing, nullptr, &partial);
}

} // namespace optimization
