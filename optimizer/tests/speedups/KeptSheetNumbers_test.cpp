// The numbers of the sheets whose reads a pass keeps: random keeps, sheets
// forgotten (kept or not) and whole clears, against a model. A sheet keeps
// its number until the numbers start over, past the growth of the table,
// and its reads are to be made exactly when it is new or forgotten since it
// was last kept; a guess of its number, right or wrong, changes neither;
// and a keep may be passed over only where it would change nothing.

#include "speedups/KeptSheetNumbers.h"
#include "support/PassFixture.h"

#include <gtest/gtest.h>

#include <map>
#include <random>
#include <set>

namespace optimization::testing {
namespace {

TEST(KeptSheetNumbers, ReadsAnewOnlyTheSheetsNewOrForgottenSinceTheyWereKept)
{
    auto stock = Stock(48, 96, 200);
    auto optimizer = Make(Args({ stock }, { Part(1, 10, 10, 1) }));
    std::vector<OptTopLevelLayout*> sheets;
    for (int k = 0; k < 150; ++k)
        sheets.push_back(AddSheet(*optimizer, stock.get(), {}));
    std::mt19937 random(1187);
    KeptSheetNumbers numbers;
    std::map<const OptTopLevelLayout*, std::uint32_t> numberOf; // the model
    std::set<const OptTopLevelLayout*> forgotten;
    for (int step = 0; step < 6000; ++step) {
        SCOPED_TRACE(step);
        const OptTopLevelLayout& sheet = *sheets[random() % sheets.size()];
        const unsigned what = random() % 400;
        if (what == 0) {
            numbers.Clear();
            numberOf.clear();
            forgotten.clear();
        } else if (what < 100) {
            // Kept or not: a sheet not kept has no reads to forget.
            numbers.Forget(sheet);
            if (numberOf.count(&sheet))
                forgotten.insert(&sheet);
        } else {
            // No guess; the number of another sheet, or of none yet; the
            // sheet's own where it has one (as a listing finds it where the
            // last one left it).
            const auto own = numberOf.find(&sheet);
            const std::uint32_t guesses[] = { KeptSheetNumbers::kNoGuess, std::uint32_t(random() % 200),
                own != numberOf.end() ? own->second : std::uint32_t(numberOf.size()) };
            const std::uint32_t guess = guesses[random() % 3];
            // A listing passes over Keep only where the guess is the sheet's
            // number and the sheet was not forgotten since.
            EXPECT_EQ(numbers.KeptAs(sheet, guess),
                own != numberOf.end() && guess == own->second && forgotten.count(&sheet) == 0);
            const KeptSheetNumbers::Kept kept = numbers.Keep(sheet, guess);
            const bool isNew = numberOf.emplace(&sheet, std::uint32_t(numberOf.size())).second;
            EXPECT_EQ(kept.number, numberOf.at(&sheet));
            EXPECT_EQ(kept.fresh, isNew || forgotten.count(&sheet) == 1);
            forgotten.erase(&sheet);
            EXPECT_EQ(&numbers.Sheet(kept.number), &sheet);
        }
        ASSERT_EQ(numbers.Count(), numberOf.size());
    }
}

} // namespace
} // namespace optimization::testing
