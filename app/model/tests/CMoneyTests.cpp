/*
 * Checks CMoney, an amount kept as an int64 count of ten-thousandths, against locale text, pasted
 * fields, multiplication, cent-rounded costs and file text. It also checks the sum, clear and
 * archive of CostPriceDTO. Each locale-dependent test pins QLocale's default through LocaleScope,
 * so formatting and parsing use the separators and symbol the case expects. Table tests loop under
 * SCOPED_TRACE, and the amount and cost tables are value-parameterised suites whose rows are named
 * by their name field. Refused parses and fields are checked to leave the previous count in place,
 * which is why most cases start from a known nonzero amount.
 */
#include "model/CMoney.h"
#include "model/CostPriceDTO.h"

#include "ArchiveTestUtil.h"

#include <platform/ArchiveError.h>

#include <QLocale>

#include <cmath>
#include <limits>
#include <ostream>
#include <string>

#include <gtest/gtest.h>

namespace {

// Pins the user's locale for one test.
class LocaleScope
{
public:
    // m_previous is built before this body runs, so it holds the default locale that was in force
    // before the test's locale replaces it.
    explicit LocaleScope(const QLocale& locale) { QLocale::setDefault(locale); }
    // Restores that locale even when an assertion ends the test early, so one case's locale never
    // carries into the next.
    ~LocaleScope() { QLocale::setDefault(m_previous); }

private:
    QLocale m_previous;
};

const QLocale kUnitedStates(QLocale::English, QLocale::UnitedStates);
const QLocale kGermany(QLocale::German, QLocale::Germany);

// Counts are in ten-thousandths: Money(12345000) is 1,234.50 and Money(3) is 0.0003.
CMoney Money(std::int64_t count)
{
    return CMoney::FromCount(count);
}

} // namespace

// Formatting shows at least two decimals and keeps further nonzero ones up to four, so 211250
// becomes $21.125 and 3 becomes $0.0003. en_US puts negatives in parentheses, while de_DE uses a
// minus sign, a comma decimal and a no-break space before the euro sign.
TEST(CMoney, FormatsAndParsesInTheUserLocale)
{
    struct Case
    {
        const char* name;
        QLocale locale;
        std::int64_t count;
        QString shown;
    };
    const Case cases[] = {
        {"en_US", kUnitedStates, 12345000, QStringLiteral("$1,234.50")},
        {"en_US below the cent", kUnitedStates, 3, QStringLiteral("$0.0003")},
        {"en_US a price of four digits", kUnitedStates, 211250, QStringLiteral("$21.125")},
        {"en_US negative", kUnitedStates, -1234567, QStringLiteral("($123.4567)")},
        {"de_DE", kGermany, 12345000, QStringLiteral("1.234,50\u00A0€")},
        {"de_DE negative", kGermany, -30000, QStringLiteral("-3,00\u00A0€")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        LocaleScope scope(c.locale);
        EXPECT_EQ(Money(c.count).FormatText(), c.shown);

        // What the program shows reads back as it is: nothing was rounded.
        CMoney parsed;
        // Both flags are passed because the table holds zero-free negatives as well as positives.
        ASSERT_TRUE(parsed.ParseCurrency(c.shown, CMoney::AllowZero | CMoney::AllowNegative));
        EXPECT_EQ(parsed.GetCount(), c.count);
    }
}

TEST(CMoney, ParsesPlainAndGroupedNumbersOfTheLocale)
{
    struct Case
    {
        const char* name;
        QLocale locale;
        QString text;
        std::int64_t count;
    };
    // Plain digits, grouping and a currency symbol are all accepted. A fifth decimal rounds:
    // 0.00005 is half of one count and reads as 1.
    const Case cases[] = {
        {"en plain", kUnitedStates, QStringLiteral("12.5"), 125000},
        {"en grouped", kUnitedStates, QStringLiteral("1,234.5678"), 12345678},
        {"en fifth decimal rounds", kUnitedStates, QStringLiteral("0.00005"), 1},
        {"de comma decimal", kGermany, QStringLiteral("12,5"), 125000},
        {"de grouped", kGermany, QStringLiteral("1.234,56"), 12345600},
        {"de with symbol", kGermany, QStringLiteral("7,25 €"), 72500},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        LocaleScope scope(c.locale);
        CMoney money;
        ASSERT_TRUE(money.ParseCurrency(c.text, CMoney::AllowZero));
        EXPECT_EQ(money.GetCount(), c.count);
    }
}

namespace {

// NaN marks a row with no usable double, and std::isnan is how the test tells, since NaN compares
// unequal even to itself.
constexpr double kNoDouble = std::numeric_limits<double>::quiet_NaN();

// One amount as it comes in: the text typed or pasted in a locale, and the
// number a copied field carries for it (kNoDouble when no double holds the
// digits that decide the rounding).
struct AmountIn
{
    const char* name;
    QLocale locale;
    QString text;
    double number;
    std::int64_t count;
};

// Lets gtest print a row by its text when a case fails.
void PrintTo(const AmountIn& in, std::ostream* out)
{
    *out << in.text.toStdString();
}

class AmountInTest : public ::testing::TestWithParam<AmountIn>
{
};

} // namespace

// Typed, pasted as text and pasted as a number, an amount is read from its
// digits and rounded half away from zero at the fourth decimal: the three
// ways give one count.
TEST_P(AmountInTest, TypedAndPastedGiveOneCount)
{
    const AmountIn& in = GetParam();
    LocaleScope scope(in.locale);

    CMoney typed;
    ASSERT_TRUE(typed.ParseCurrency(in.text, CMoney::AllowZero | CMoney::AllowNegative));
    EXPECT_EQ(typed.GetCount(), in.count) << "typed";

    // This field holds only text, so FromField must parse it in the pinned locale.
    CParseField text;
    text.SetText(in.text);
    // Starting at 77 makes a refused paste visible: FromField returns false for a negative amount,
    // and the count must still read 77.
    CMoney pastedText = Money(77);
    // A pasted amount is never negative: the old one stays.
    EXPECT_EQ(pastedText.FromField(text), in.count >= 0);
    EXPECT_EQ(pastedText.GetCount(), in.count >= 0 ? in.count : 77) << "pasted text";

    // Rows whose deciding digits no double can carry stop here and are checked only as text.
    if (std::isnan(in.number))
        return;
    CParseField number;
    number.SetNumber(in.number);
    CMoney pastedNumber = Money(77);
    EXPECT_EQ(pastedNumber.FromField(number), in.count >= 0);
    EXPECT_EQ(pastedNumber.GetCount(), in.count >= 0 ? in.count : 77) << "pasted number";
}

// UpToTheNextWhole is 999999999.5 ten-thousandths and rounds to 1000000000. LargestCount is
// exactly the int64 maximum, 9223372036854775807. MoreDigitsThanADouble lies just below 0.12345,
// so its digits keep it at 1234.
INSTANTIATE_TEST_SUITE_P(Amounts, AmountInTest,
    ::testing::Values(AmountIn {"FifthDecimalUp", kUnitedStates, QStringLiteral("1.00005"), 1.00005, 10001},
        AmountIn {"FifthDecimalDown", kUnitedStates, QStringLiteral("1.00004"), 1.00004, 10000},
        AmountIn {"FifthDecimalOfAPrice", kUnitedStates, QStringLiteral("21.12345"), 21.12345, 211235},
        AmountIn {"HalfTheSmallest", kUnitedStates, QStringLiteral("0.00005"), 0.00005, 1},
        AmountIn {"BelowHalfTheSmallest", kUnitedStates, QStringLiteral("0.0000499"), 0.0000499, 0},
        AmountIn {"UpToTheNextWhole", kUnitedStates, QStringLiteral("99999.99995"), 99999.99995, 1000000000},
        AmountIn {"Grouped", kUnitedStates, QStringLiteral("1,234.56785"), 1234.56785, 12345679},
        AmountIn {"CurrencyText", kUnitedStates, QStringLiteral("$21.12345"), 21.12345, 211235},
        AmountIn {"Exponent", kUnitedStates, QStringLiteral("5e-5"), 5e-5, 1},
        AmountIn {"LargeExponent", kUnitedStates, QStringLiteral("2.1234567E3"), 2123.4567, 21234567},
        AmountIn {"NegativeAwayFromZero", kUnitedStates, QStringLiteral("-1.00005"), -1.00005, -10001},
        AmountIn {"NegativeCurrencyText", kUnitedStates, QStringLiteral("($0.00005)"), -0.00005, -1},
        AmountIn {"MoreDigitsThanADouble", kUnitedStates, QStringLiteral("0.123449999999999999999"), kNoDouble,
            1234},
        AmountIn {"LargestCount", kUnitedStates, QStringLiteral("922,337,203,685,477.5807"), kNoDouble,
            std::numeric_limits<std::int64_t>::max()},
        AmountIn {"GermanGrouped", kGermany, QStringLiteral("1.234,56785"), 1234.56785, 12345679},
        AmountIn {"GermanCurrencyText", kGermany, QStringLiteral("0,00005\u00A0€"), 0.00005, 1}),
    [](const ::testing::TestParamInfo<AmountIn>& row) { return std::string(row.param.name); });

// Each text lies beyond the count. The first rounds to one over the int64 maximum, 1e15 would be
// 1e19 counts, and inf has no count at all. The third equals the lowest int64 count, which
// DecimalText prints, yet parsing is expected to refuse it. Each refused text leaves the starting
// 5 unchanged.
TEST(CMoney, AmountsBeyondTheCountAreRefused)
{
    LocaleScope scope(kUnitedStates);
    for (const QString& text : {QStringLiteral("922337203685477.58075"), QStringLiteral("1e15"),
             QStringLiteral("-922337203685477.5808"), QStringLiteral("inf")}) {
        CMoney money = Money(5);
        EXPECT_FALSE(money.ParseCurrency(text, CMoney::AllowZero | CMoney::AllowNegative)) << text.toStdString();
        EXPECT_EQ(money.GetCount(), 5) << text.toStdString();
    }
    // A field carrying a number is held to the same range.
    CParseField field;
    field.SetNumber(1e15);
    EXPECT_FALSE(CMoney().FromField(field)) << "a number beyond the count";
    field.SetNumber(std::numeric_limits<double>::infinity());
    EXPECT_FALSE(CMoney().FromField(field));
}

// Flags are bits OR-ed together, and leaving out AllowZero or AllowNegative refuses that kind of
// amount. An empty text reads as zero. UnparsableIsSuccess turns an unreadable text into a true
// answer without touching the count.
TEST(CMoney, ParseFlagsRefuseAndKeepTheOldAmount)
{
    LocaleScope scope(kUnitedStates);
    struct Case
    {
        const char* name;
        QString text;
        unsigned flags;
        bool answer;
        std::int64_t count; // after the call; the old amount is 10000
    };
    const Case cases[] = {
        {"negative refused", QStringLiteral("-2.00"), CMoney::AllowZero, false, 10000},
        {"negative allowed", QStringLiteral("-2.00"), CMoney::AllowNegative, true, -20000},
        {"zero refused", QStringLiteral("0"), CMoney::AllowNegative, false, 10000},
        {"empty is zero", QString(), CMoney::AllowZero, true, 0},
        {"unparsable fails", QStringLiteral("abc"), CMoney::AllowZero, false, 10000},
        {"unparsable counts as success", QStringLiteral("abc"), CMoney::UnparsableIsSuccess, true, 10000},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CMoney money = Money(10000);
        EXPECT_EQ(money.ParseCurrency(c.text, c.flags), c.answer);
        EXPECT_EQ(money.GetCount(), c.count);
    }
}

TEST(CMoney, ExchangesItselfWithFields)
{
    LocaleScope scope(kUnitedStates);
    struct Case
    {
        const char* name;
        bool hasNumber;
        double number;
        QString text;
        bool answer;
        std::int64_t count; // old amount 50000
    };
    const Case cases[] = {
        {"number rounds at the fourth decimal", true, 12.34567, QString(), true, 123457},
        {"number wins over text", true, 1.0, QStringLiteral("$9.00"), true, 10000},
        {"negative number refused", true, -1.0, QString(), false, 50000},
        {"decimal noise is no lost cent", true, 0.57, QString(), true, 5700},
        {"decimal noise of a larger amount", true, 1.13, QString(), true, 11300},
        {"decimal noise of a sum", true, 4.35, QString(), true, 43500},
        {"text", false, 0.0, QStringLiteral("$2.50"), true, 25000},
        {"negative text refused", false, 0.0, QStringLiteral("-2.50"), false, 50000},
        {"zero text allowed", false, 0.0, QStringLiteral("0"), true, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CParseField field;
        if (!c.text.isEmpty())
            field.SetText(c.text);
        if (c.hasNumber)
            field.SetNumber(c.number);
        CMoney money = Money(50000);
        EXPECT_EQ(money.FromField(field), c.answer);
        EXPECT_EQ(money.GetCount(), c.count);
    }
    // A field with neither text nor number fails.
    EXPECT_FALSE(CMoney().FromField(CParseField())) << "a field with neither";

    // ToField fills both text and number and sets exactly the flags it was given. The text follows
    // the pinned en_US format, as FormatText does.
    CParseField out;
    EXPECT_TRUE(Money(12345).ToField(out, CParseField::TextSet | CParseField::NumberSet));
    EXPECT_EQ(out.GetText(), QStringLiteral("$1.2345"));
    EXPECT_DOUBLE_EQ(out.GetNumber(), 1.2345);
    EXPECT_EQ(out.GetFlags(), CParseField::TextSet | CParseField::NumberSet);
}

// Products are cut toward zero, not rounded. 10000 x 48 x 96 / 1550 is 29729.03 and gives 29729,
// and -10000 x 0.33333 is -3333.3 and gives -3333. A product outside int64 makes the result
// invalid instead of wrapping.
TEST(CMoney, MultiplicationTruncatesToTenThousandths)
{
    EXPECT_EQ(Money(10000).MultiplyBy(48.0 * 96.0 / 1550.0).GetCount(), 29729);
    EXPECT_EQ(Money(100000).MultiplyBy(2.4384).GetCount(), 243840);
    EXPECT_EQ(Money(-10000).MultiplyBy(0.33333).GetCount(), -3333);
    EXPECT_FALSE(Money(10000).MultiplyBy(1e300).IsValid()) << "beyond the count: invalid, not wrapped";
}

namespace {

// One row holds a price in ten-thousandths times a quantity written as an integer with its count
// of decimals, so quantity 211 with decimals 2 means 2.11.
struct CostCase
{
    const char* name;
    std::int64_t price; // 1/10000
    std::int64_t quantity;
    int decimals;
    std::int64_t cost; // 1/10000
};

void PrintTo(const CostCase& c, std::ostream* out)
{
    *out << c.price << " x " << c.quantity << "e-" << c.decimals;
}

class CostOfTest : public ::testing::TestWithParam<CostCase>
{
};

} // namespace

// A cost is the exact product of a price and a quantity, rounded half away
// from zero to the cent: the figures a bill shows multiply to its totals.
TEST_P(CostOfTest, IsRoundedHalfAwayFromZeroToTheCent)
{
    const CostCase& c = GetParam();
    // Worked example: 622500 x 10 / 10^2 = 62250, which is 6.225, a half cent, and rounds away
    // from zero to 6.23, or 62300. 622499 gives 6.22499 and falls to 62200.
    const CMoney cost = Money(c.price).CostOf(c.quantity, c.decimals);
    EXPECT_TRUE(cost.IsValid());
    EXPECT_EQ(cost.GetCount(), c.cost);
}

// The ties of the last rows are no binary fractions: a product worked out
// through doubles (1.005 x 1, 0.03 x 42.50) lands a hair below the half cent
// and loses it.
INSTANTIATE_TEST_SUITE_P(Costs, CostOfTest,
    ::testing::Values(CostCase {"SixSheetsAtAPriceBelowTheCent", 211250, 6, 0, 1267500},
        CostCase {"OneSheetAtHalfACent", 211250, 1, 0, 211300},
        CostCase {"ATenthAt62_25HalfACentUp", 622500, 10, 2, 62300},
        CostCase {"TwoPointOneOneAt42_50HalfACentUp", 425000, 211, 2, 896800},
        CostCase {"JustBelowHalfACent", 622499, 10, 2, 62200},
        CostCase {"NegativeHalfACentAwayFromZero", -622500, 10, 2, -62300},
        CostCase {"FourDecimalsOfQuantity", 10000, 12345, 4, 12300},
        CostCase {"Nothing", 211250, 0, 2, 0},
        CostCase {"OnePointZeroZeroFiveOnce", 10050, 1, 0, 10100},
        CostCase {"ZeroPointNineOneAt42_50", 425000, 91, 2, 386800},
        CostCase {"ZeroPointZeroThreeAt42_50", 425000, 3, 2, 12800}),
    [](const ::testing::TestParamInfo<CostCase>& row) { return std::string(row.param.name); });

// Three ways to an invalid cost: int64 max times 2 overflows, a CMoney built from an Invalid
// Currency stays invalid, and a quantity with 5 decimals has more than the four the count keeps.
TEST(CMoney, CostOfRefusesWhatItCannotHold)
{
    EXPECT_FALSE(Money(std::numeric_limits<std::int64_t>::max()).CostOf(2, 0).IsValid())
        << "beyond the count: invalid, not wrapped";
    EXPECT_FALSE(CMoney(platform::Currency(5, platform::Currency::Invalid)).CostOf(1, 0).IsValid());
    EXPECT_FALSE(Money(10000).CostOf(1, 5).IsValid()) << "more decimals than money keeps";
}

// Files carry an amount with the digits it has, no more, no fewer.
TEST(CMoney, DecimalTextHasTheDigitsOfTheAmount)
{
    // Trailing zeros are dropped and a whole amount has no point, so 40000 is 4 and -5000 is -0.5.
    // The int64 minimum prints in full.
    const std::pair<std::int64_t, const char*> cases[] = {
        {1267500, "126.75"}, {211250, "21.125"}, {40000, "4"}, {-5000, "-0.5"}, {0, "0"},
        {12345678, "1234.5678"}, {std::numeric_limits<std::int64_t>::min(), "-922337203685477.5808"},
    };
    for (const auto& [count, text] : cases)
        EXPECT_EQ(Money(count).DecimalText(), QString::fromLatin1(text)) << count;
}

TEST(CostPriceDTO, AddsClearsAndRefusesAnUnknownVersion)
{
    CostPriceDTO a;
    CostPriceDTO b;
    // Every slot gets a distinct value, so a sum or clear that skips one shows. After +=, slot i
    // holds (i + 1) + 100(i + 1) = 101(i + 1).
    for (int i = 0; i < CostPriceDTO::kAmounts; ++i) {
        a[i] = Money(i + 1);
        b[i] = Money(100 * (i + 1));
    }
    a += b;
    for (int i = 0; i < CostPriceDTO::kAmounts; ++i)
        EXPECT_EQ(a[i].GetCount(), 101 * (i + 1));

    const Bytes stored = StoreBytes([&](ArchiveWrapper& ar) { a.Serialize(ar); });
    // The expected length is fixed at 4 + 6 x 12 = 76 bytes.
    EXPECT_EQ(stored.size(), 4u + 6u * 12u);
    CostPriceDTO loaded;
    LoadBytes(stored, [&](ArchiveWrapper& ar) { loaded.Serialize(ar); });
    for (int i = 0; i < CostPriceDTO::kAmounts; ++i)
        EXPECT_EQ(loaded[i], a[i]);

    // Setting the first byte to 2 must make loading throw BadSchema naming the file, so that byte
    // is read as a schema version and version 2 is refused.
    Bytes version2 = stored;
    version2[0] = 2;
    try {
        LoadBytes(version2, [&](ArchiveWrapper& ar) { loaded.Serialize(ar); });
        FAIL() << "version 2 accepted";
    } catch (const platform::ArchiveError& error) {
        EXPECT_EQ(error.cause(), platform::ArchiveError::BadSchema);
        EXPECT_EQ(error.fileName(), "test.kwde");
    }

    a.Clear();
    for (int i = 0; i < CostPriceDTO::kAmounts; ++i)
        EXPECT_EQ(a[i].GetCount(), 0);
}
