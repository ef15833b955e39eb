// The first retry reads the sheets once for every line offered while no copy
// is placed: the search's order, the sheets without room passed over to be
// marked, and the variants' reads kept until a copy is placed or the set
// changes.

#include "speedups/KeptOfferReads.h"
#include "support/PassFixture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <limits>
#include <string>

namespace optimization::testing {
namespace {

struct Fixture
{
    std::shared_ptr<StockProxy> stock = Stock(48, 96, 50);
    std::shared_ptr<PartProxy> line = Part(1, 20, 20, 1);
    std::shared_ptr<PartProxy> full = Part(2, 48, 90, 1); // leaves less area than the line's
    std::shared_ptr<PartProxy> half = Part(3, 48, 40, 2);
    std::shared_ptr<PartProxy> small = Part(4, 30, 30, 1);
    std::unique_ptr<ParallelOptimizer> optimizer = Make(Args({ stock }, { line, full, half, small }));
    std::vector<OptTopLevelLayout*> sheets;

    Fixture()
    {
        // By waste: full, the two halves (a tie, in the set's order), small.
        for (const auto& copies : { Copies(full, 1), Copies(half, 1), Copies(small, 1), Copies(half, 1) })
            sheets.push_back(AddSheet(*optimizer, stock.get(), copies));
    }
};

TEST(KeptOfferReads, ListsTheSheetsWithRoomInTheSearchsOrderAndPassesOverTheOthers)
{
    Fixture f;
    KeptOfferReads reads;
    KeptOfferReads::Offer offer;
    RoomlessSheets roomless;
    reads.List(f.sheets, *f.line, *f.optimizer, offer, roomless);
    EXPECT_EQ(offer.sheets, (std::vector<OptTopLevelLayout*> { f.sheets[1], f.sheets[3], f.sheets[2] }));
    ASSERT_EQ(offer.ranks.size(), 3u);
    EXPECT_EQ(offer.ranks[0].place, 1u);
    EXPECT_EQ(offer.ranks[1].place, 3u);
    EXPECT_EQ(offer.ranks[2].place, 2u);
    EXPECT_EQ(offer.ranks[0].waste, f.sheets[1]->GetWaste());
    EXPECT_EQ(offer.styles.size(), 3u);
    roomless.Mark(f.line.get(), nullptr);
    for (std::size_t i = 0; i < f.sheets.size(); ++i)
        EXPECT_EQ(f.sheets[i]->GetTriedMark() == f.line.get(), i == 0) << i;
}

// A variant's reads stand until a copy is placed on the sheet or its map of
// variants is another; those of the other sheets stay. A set that changed,
// or a copy placed on a sheet not named, has every sheet read anew.
TEST(KeptOfferReads, KeepsTheReadsOfEverySheetButThoseChanged)
{
    Fixture f;
    KeptOfferReads reads;
    KeptOfferReads::Offer offer;
    RoomlessSheets roomless;
    // Whether the reads of the sheets listed (half, small, half) stayed
    // after `change`, which may change what the next listing reads.
    const auto kept = [&](const std::function<void()>& change, const std::vector<OptTopLevelLayout*>& set) {
        reads.List(f.sheets, *f.line, *f.optimizer, offer, roomless);
        for (SheetStyles* styles : offer.styles)
            styles->count = 99; // stands for a reading
        const std::vector<OptTopLevelLayout*> listed = offer.sheets;
        change();
        reads.List(set, *f.line, *f.optimizer, offer, roomless);
        std::vector<bool> same;
        for (OptTopLevelLayout* sheet : listed) {
            const auto at = std::find(offer.sheets.begin(), offer.sheets.end(), sheet);
            same.push_back(at != offer.sheets.end()
                && offer.styles[std::size_t(at - offer.sheets.begin())]->count == 99);
        }
        return same;
    };
    const auto none = [] {};
    EXPECT_EQ(kept(none, f.sheets), (std::vector<bool> { true, true, true }));
    EXPECT_EQ(kept([&] { reads.Changed(f.sheets[3]); }, f.sheets), (std::vector<bool> { true, false, true }));
    // A placement on one sheet may have another share a map (a regrouping).
    const auto regrouped = [&] {
        f.sheets[1]->ResetStyleMap();
        reads.Changed(f.sheets[2]);
    };
    EXPECT_EQ(kept(regrouped, f.sheets), (std::vector<bool> { false, true, false }));
    EXPECT_EQ(kept([&] { reads.Changed(nullptr); }, f.sheets), (std::vector<bool> { false, false, false }));
    EXPECT_EQ(
        kept(none, { f.sheets[1], f.sheets[3], f.sheets[2] }), (std::vector<bool> { false, false, false }));
}

// Reading a set of thousands of sheets takes a while: the reading answers a
// cancel between any two sheets. A cancel at any of those questions leaves
// the offer and the sheets without room empty, and the next listing reads
// the whole set anew and lists what a reading never cancelled lists.
TEST(KeptOfferReads, AReadingAnswersACancelBetweenAnyTwoSheets)
{
    constexpr long kSheets = 12;
    auto stock = Stock(48, 96, 50);
    auto line = Part(1, 20, 20, 1);
    auto full = Part(2, 48, 90, kSheets / 2); // leaves less area than the line's
    auto half = Part(3, 48, 40, kSheets / 2);
    CancelAfter dialog;
    auto args = Args({ stock }, { line, full, half });
    args.progressDlg = &dialog;
    auto optimizer = Make(args);
    std::vector<OptTopLevelLayout*> sheets;
    for (long i = 0; i < kSheets; ++i)
        sheets.push_back(AddSheet(*optimizer, stock.get(), Copies(i % 2 == 0 ? half : full, 1)));

    const auto places = [](const KeptOfferReads::Offer& offer) {
        std::vector<std::size_t> out;
        for (const RoomlessSheets::Rank& rank : offer.ranks)
            out.push_back(rank.place);
        return out;
    };
    KeptOfferReads whole;
    KeptOfferReads::Offer expected;
    RoomlessSheets passedOver;
    const long before = dialog.Queries();
    whole.List(sheets, *line, *optimizer, expected, passedOver);
    ASSERT_GE(dialog.Queries() - before, kSheets - 1) << "a question between any two sheets read";
    ASSERT_EQ(expected.sheets.size(), std::size_t(kSheets / 2));

    for (long k = 0; k < kSheets - 1; ++k) {
        SCOPED_TRACE("cancel at question " + std::to_string(k));
        KeptOfferReads reads;
        KeptOfferReads::Offer offer;
        RoomlessSheets roomless;
        dialog.Arm(k);
        reads.List(sheets, *line, *optimizer, offer, roomless);
        EXPECT_TRUE(offer.sheets.empty());
        EXPECT_TRUE(offer.styles.empty());
        EXPECT_TRUE(roomless.Empty());
        dialog.Arm(std::numeric_limits<long>::max());
        reads.List(sheets, *line, *optimizer, offer, roomless);
        EXPECT_EQ(offer.sheets, expected.sheets);
        EXPECT_EQ(places(offer), places(expected));
        EXPECT_EQ(offer.styles.size(), expected.sheets.size());
    }
}

} // namespace
} // namespace optimization::testing
