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
// back, and only while no copy moved since they were learned. Each sheet's
// class, and a tag the caller gives each sheet, follow the sheets to their
// new places, so the next order reads neither from a table while the set is
// as this one left it.

#include "speedups/SheetNumbers.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

namespace optimization {

class OptTopLevelLayout;

class QuietOrder
{
public:
    using Sheets = std::vector<OptTopLevelLayout*>;
    // An order of the sheets held by whoever shares it.
    using Held = std::shared_ptr<const Sheets>;
    // Orders `sheets`: the duplicates first (by `duplicates`, whether each
    // sheet is one by its place, where given; else as the sheets say), then the
    // stable sorts `sort` does. `keysKept` tells that no sheet's copies
    // changed since the last call. Where `tags` (by place) is given and the
    // classes gave the order, the tags are moved with their sheets and true
    // is returned; else they are left as they were.
    // `asHeld`, where given, holds the sheets as they are (by value).
    // `duplicatesSerial` (not 0) numbers `duplicates`: flags given under the
    // same number are set at the same places.
    bool Order(Sheets& sheets, bool keysKept, const std::vector<char>* duplicates,
        std::vector<std::uint32_t>* tags, const std::function<void(Sheets&)>& sort,
        const Held& asHeld = nullptr, std::uint64_t duplicatesSerial = 0);
    // The order the classes made last, while no other was made since.
    const Held& Ordered() const { return m_ordered; }
    // Where the last call moved each sheet from: the sheet now at place p
    // stood at (*LastMove())[p] before it. Null where that call moved the
    // sheets otherwise (by a sort, or the bucketing of the classes by
    // place), so that whoever keeps something by place finds it again
    // without looking each sheet up.
    const std::vector<std::uint32_t>* LastMove() const { return m_lastMoveKnown ? &m_moveFrom : nullptr; }

    // Whether each sheet is a duplicate, by its place in `sheets`, where
    // these are the sheets as the classes last ordered them; else null.
    const std::vector<char>* DuplicatesOf(const Sheets& sheets) const
    {
        return m_ordered && *m_ordered == sheets ? &m_duplicate : nullptr;
    }

    // The set was ordered otherwise (an order put back): what moved with
    // the sheets no longer follows them.
    void Forget() { m_ordered.reset(); }

    // How many orders the classes gave, and how many of them moved the
    // sheets as the one before.
    std::size_t Bucketed() const { return m_bucketed; }
    std::size_t MovedAsBefore() const { return m_movedAsBefore; }
    // How many of those took the duplicates by place as known by the
    // number of the flags given, unread.
    std::size_t DuplicatesByNumber() const { return m_duplicatesByNumber; }
    // How many copies the orders were held by were made (the others were
    // written over copies nobody held any more).
    std::size_t HeldMade() const { return m_heldMade; }

private:
    struct Entry
    {
        OptTopLevelLayout* sheet;
        bool duplicate;
        std::uint32_t place; // before the partition
    };
    void Partition(const Sheets& sheets, const std::vector<char>* duplicates);
    void Learn(Sheets& sheets, const std::function<void(Sheets&)>& sort);
    // The partitioned entries stably bucketed by class into `out` (and
    // `tags`, where given, by their former places into m_tagScratch); false
    // when one has no class.
    bool Bucket(
        const std::vector<std::uint32_t>& classByPlace, Sheets& out, const std::vector<std::uint32_t>* tags);
    bool ClassesByPlace(const Sheets& sheets);
    // The order bucketed into m_scratch (and the tags into m_tagScratch)
    // becomes the sheets' and is held (by m_heldNext, where the bucketing
    // wrote it there too); true where the tags moved.
    bool TakeBucketed(Sheets& sheets, std::vector<std::uint32_t>* tags);
    // Room for a held copy of `n` sheets: one of those held before that
    // nobody else holds now, else a new one. After each quiet sheet the
    // order is held anew, and the outcomes of the regrouping let go of the
    // copies a few sheets later: the same few are written over again,
    // with no allocation.
    std::shared_ptr<Sheets> FreeHeld(std::size_t n);
    // The sheets are the set as the classes last ordered it (each class
    // over the places it took then).
    bool AsOrderedLast(const Sheets& sheets, const Held& asHeld) const;
    // The partition and the bucketing of such a set in one, into m_scratch
    // (and the tags into m_tagScratch); false where it cannot be made.
    bool BucketPartitioned(
        const Sheets& sheets, const std::vector<char>* duplicates, const std::vector<std::uint32_t>* tags);
    // Whether the sheets' duplicates by place are those of the last
    // bucketing of a partition (m_moveDuplicates).
    bool SameDuplicates(const Sheets& sheets, const std::vector<char>* duplicates) const;
    // The classes bucket `in`, taken as partitioned, into `expected`.
    bool Reproduces(const Sheets& in, const Sheets& expected);

    bool m_known = false;
    SheetNumbers m_classOf;
    std::uint32_t m_classes = 0;
    std::vector<Entry> m_entries; // the partition's
    std::vector<std::uint32_t> m_class; // by place in the set ordered last, or as looked up
    Held m_ordered; // the set as ordered last
    static constexpr std::size_t kHeldPooled = 24;
    std::vector<std::shared_ptr<Sheets>> m_heldPool;
    std::shared_ptr<Sheets> m_heldNext;
    std::vector<std::uint32_t> m_classStarts; // by class, for the sheets the classes were learned of
    std::vector<std::uint32_t> m_starts; // scratch, by class
    std::vector<std::uint32_t> m_sortedClass;
    std::vector<char> m_duplicate; // by place in m_ordered
    Sheets m_scratch;
    std::vector<std::uint32_t> m_tagScratch;
    std::vector<char> m_isDuplicate; // by place, before the partition
    std::vector<std::uint32_t> m_front; // the places the partition pairs
    std::vector<std::uint32_t> m_back;
    std::size_t m_bucketed = 0;
    // The last bucketing of a partition, while the classes stay at their
    // places: the duplicates by place it read, and the place each sheet
    // came from.
    bool m_moveKnown = false;
    std::vector<char> m_moveDuplicates;
    std::vector<std::uint32_t> m_moveFrom;
    // Whether the last call moved the sheets as m_moveFrom tells.
    bool m_lastMoveKnown = false;
    // The number of the flags given now, and of those the duplicates by
    // place of the move were read from or found the same as.
    std::uint64_t m_serial = 0;
    std::uint64_t m_moveSerial = 0;
    std::size_t m_movedAsBefore = 0;
    std::size_t m_duplicatesByNumber = 0;
    std::size_t m_heldMade = 0;
};

} // namespace optimization
