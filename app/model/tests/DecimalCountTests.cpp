/*
 * Checks CountOfDecimal, which reads a decimal text as a whole count of 10^-decimals units, rounds
 * half away from zero, and gives an empty optional for malformed text or a count beyond int64.
 */
#include "model/DecimalCount.h"

#include <gtest/gtest.h>

#include <limits>
#include <optional>
#include <ostream>
#include <string>

namespace {

struct DecimalCase
{
    const char* name;
    const char* text;
    int decimals;
    std::optional<std::int64_t> count;
};

void PrintTo(const DecimalCase& c, std::ostream* out)
{
    *out << '"' << c.text << "\" to " << c.decimals << " decimals";
}

class DecimalCountTest : public ::testing::TestWithParam<DecimalCase>
{
};

// An empty optional, which rows expecting refusal use.
constexpr std::optional<std::int64_t> kRefused;
constexpr std::int64_t kLargest = std::numeric_limits<std::int64_t>::max();

} // namespace

TEST_P(DecimalCountTest, ReadsTheDigitsAsWritten)
{
    const DecimalCase& c = GetParam();
    EXPECT_EQ(CountOfDecimal(c.text, c.decimals), c.count);
}

// 2.345 at 2 decimals is 234.5 and rounds to 235, and 000.00123e2 is 0.123, or 1230 at four
// decimals. Huge exponents still give 0 for a tiny or zero value. A leading blank, a lone point
// and two points are all refused.
INSTANTIATE_TEST_SUITE_P(Texts, DecimalCountTest,
    ::testing::Values(DecimalCase {"PointFirst", "+.5", 4, 5000}, DecimalCase {"PointLast", "7.", 4, 70000},
        DecimalCase {"HalfAtTheLastDecimal", "2.345", 2, 235},
        DecimalCase {"HalfAfterManyNines", "0.99995", 4, 10000},
        DecimalCase {"LeadingZerosAndExponent", "000.00123e2", 4, 1230},
        DecimalCase {"ExponentBeyondAnyCount", "1e-999999999999999999999", 4, 0},
        DecimalCase {"ZeroTimesAHugePower", "0e999999999999", 4, 0},
        DecimalCase {"LargestCount", "9223372036854775807", 0, kLargest},
        DecimalCase {"RoundedBeyondTheLargest", "9223372036854775807.5", 0, kRefused},
        DecimalCase {"TwentyDigits", "10000000000000000000", 0, kRefused},
        DecimalCase {"ExponentWithoutDigits", "1e", 4, kRefused},
        DecimalCase {"PointAlone", ".", 4, kRefused}, DecimalCase {"TwoPoints", "1.2.3", 4, kRefused},
        DecimalCase {"Blank", " 1", 4, kRefused}, DecimalCase {"Empty", "", 4, kRefused}),
    [](const ::testing::TestParamInfo<DecimalCase>& row) { return std::string(row.param.name); });
