// The tried marks held for the listed sheets read and land as marks written
// at once would: random listings, offers that hand sheets to a placement
// (which marks them itself) and offers that mark all but those, against a
// model that writes every mark into its sheet straight away; and where the
// part offered is held, the sheets that may hold another mark are named.

#include "speedups/ListedMarks.h"
#include "support/PassFixture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <random>

namespace optimization::testing {
namespace {

TEST(ListedMarks, ReadAndLandAsMarksWrittenAtOnce)
{
    auto stock = Stock(48, 96, 50);
    std::vector<std::shared_ptr<PartProxy>> parts;
    for (int i = 0; i < 5; ++i)
        parts.push_back(Part(1 + i, 10, 10, 1));
    auto optimizer = Make(Args({ stock }, parts, Rules()));
    std::vector<OptTopLevelLayout*> all;
    for (int i = 0; i < 12; ++i)
        all.push_back(AddSheet(*optimizer, stock.get(), {}));
    auto partAt = [&](std::size_t k) -> const PartProxy* { return k == 0 ? nullptr : parts[k - 1].get(); };

    std::mt19937 random(77);
    std::map<const OptTopLevelLayout*, const PartProxy*> model; // every mark as written at once
    for (OptTopLevelLayout* sheet : all) {
        sheet->SetTriedMark(partAt(random() % 6));
        model[sheet] = sheet->GetTriedMark();
    }
    int held = 0;
    for (int listing = 0; listing < 40; ++listing) {
        SCOPED_TRACE(listing);
        std::vector<OptTopLevelLayout*> listed = all;
        std::shuffle(listed.begin(), listed.end(), random);
        listed.resize(1 + random() % listed.size());
        ListedMarks marks;
        marks.Start(listed);
        const int offers = int(random() % 6);
        for (int offer = 0; offer < offers; ++offer) {
            const PartProxy* part = partAt(1 + random() % 5);
            // Where the part is held, only the sheets that hold their own
            // mark may hold another (read before and after the placement).
            const auto checkHeld = [&] {
                if (!marks.Holds(part))
                    return;
                ++held;
                const std::vector<std::size_t>& own = marks.OwnPlaces();
                ASSERT_TRUE(std::is_sorted(own.begin(), own.end()));
                for (std::size_t place = 0; place < listed.size(); ++place)
                    if (!std::binary_search(own.begin(), own.end(), place))
                        ASSERT_EQ(model[listed[place]], part) << "place " << place;
            };
            checkHeld();
            std::vector<std::size_t> handed;
            for (std::size_t place = 0; place < listed.size(); ++place) {
                ASSERT_EQ(marks.Of(place), model[listed[place]]) << "place " << place;
                if (random() % 4 == 0)
                    handed.push_back(place);
            }
            // The placement reads the marks of the sheets handed to it and
            // marks some of them.
            for (std::size_t place : handed) {
                marks.Hand(place);
                ASSERT_EQ(listed[place]->GetTriedMark(), model[listed[place]]);
                if (random() % 2 == 0) {
                    listed[place]->SetTriedMark(random() % 2 ? part : nullptr);
                    model[listed[place]] = listed[place]->GetTriedMark();
                }
            }
            checkHeld();
            if (random() % 5 == 0) {
                // A copy moved: the sheets before the taker are marked.
                marks.Write();
                const std::size_t end = random() % (listed.size() + 1);
                for (std::size_t place = 0; place < end; ++place)
                    if (std::find(handed.begin(), handed.end(), place) == handed.end()) {
                        listed[place]->SetTriedMark(part);
                        model[listed[place]] = part;
                    }
                break;
            }
            marks.MarkAllBut(part, handed);
            for (std::size_t place = 0; place < listed.size(); ++place)
                if (std::find(handed.begin(), handed.end(), place) == handed.end())
                    model[listed[place]] = part;
        }
        // Written when the listing ends, whichever way it ends.
        if (random() % 2)
            marks.Write();
    }
    for (OptTopLevelLayout* sheet : all)
        EXPECT_EQ(sheet->GetTriedMark(), model[sheet]);
    EXPECT_GE(held, 10);
}

} // namespace
} // namespace optimization::testing
