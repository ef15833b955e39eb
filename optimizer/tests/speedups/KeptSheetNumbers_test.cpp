// The numbers of the sheets whose reads a pass keeps: random keeps, sheets
// forgotten (kept or not) and whole clears, against a model. A sheet keeps
// its number until the numbers start over, past the growth of the table,
// and its reads are to be made exactly when it is new or forgotten since it
// was last kept; a guess of its number, right or wrong, changes neither;
// a keep may be passed over only where it would change nothing; and a keep
// changes that of no other sheet, so a listing may tell it of every sheet
// before it keeps any.

#include "speedups/KeptSheetNumbers.h"
#include "support/PassFixture.h"

#include <gtest/gtest.h>

#include <map>
#include <random>
#include <set>
#include <vector>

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
            // A listing tells, before it keeps any sheet, which sheets it
            // may pass over: what it took stands through the keeps of the
            // others (found or new), and so does the look taken before them
            // (while no sheet new was kept).
            std::vector<char> passed;
            for (const OptTopLevelLayout* other : sheets) {
                const auto known = numberOf.find(other);
                passed.push_back(known != numberOf.end() && numbers.KeptAs(*other, known->second));
            }
            const KeptSheetNumbers::Look look = numbers.Looked();
            const KeptSheetNumbers::Kept kept = numbers.Keep(sheet, guess);
            for (std::size_t k = 0; k < sheets.size(); ++k) {
                const auto known = numberOf.find(sheets[k]);
                if (sheets[k] == &sheet || known == numberOf.end())
                    continue;
                ASSERT_EQ(numbers.KeptAs(*sheets[k], known->second), passed[k] != 0) << "sheet " << k;
                if (own != numberOf.end())
                    ASSERT_EQ(look.KeptAs(*sheets[k], known->second), passed[k] != 0) << "sheet " << k;
            }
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
