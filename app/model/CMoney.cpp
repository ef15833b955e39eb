#include "model/CMoney.h"

#include "model/DecimalCount.h"

#include <QLocale>

#include <cmath>
#include <limits>
#include <optional>
#include <string>

namespace {

// Counts of 1/10000 beyond this do not fit the 64-bit count.
constexpr double kMaxCount = 9.2e18;

// The digits an amount keeps, and those a cost is rounded to.
constexpr int kKeptDecimals = 4;
constexpr int kCentDecimals = 2;
static_assert(platform::Currency::UnitsPerWhole == 10000);

constexpr __int128 PowerOfTen(int exponent)
{
    __int128 power = 1;
    while (exponent-- > 0)
        power *= 10;
    return power;
}

// The rounding of money, the one any figure shown goes through: a value
// divided by a divisor, half away from zero.
__int128 DivideHalfAwayFromZero(__int128 value, __int128 divisor)
{
    const __int128 quotient = value / divisor; // toward zero
    const __int128 remainder = value % divisor; // the sign of the value
    const __int128 twice = remainder < 0 ? -2 * remainder : 2 * remainder;
    if (twice < divisor)
        return quotient;
    return value < 0 ? quotient - 1 : quotient + 1;
}

// An amount's digits: the whole units, and the fraction with the digits it
// has (trailing zeros dropped down to minDecimals), in ASCII.
struct AmountDigits
{
    bool negative = false;
    std::uint64_t whole = 0;
    QString fraction;
};

AmountDigits DigitsOf(std::int64_t count, int minDecimals)
{
    AmountDigits digits;
    digits.negative = count < 0;
    const std::uint64_t magnitude =
        digits.negative ? std::uint64_t {0} - static_cast<std::uint64_t>(count) : static_cast<std::uint64_t>(count);
    digits.whole = magnitude / platform::Currency::UnitsPerWhole;
    std::uint64_t fraction = magnitude % platform::Currency::UnitsPerWhole;
    int decimals = kKeptDecimals;
    while (decimals > minDecimals && fraction % 10 == 0) {
        fraction /= 10;
        --decimals;
    }
    if (decimals > 0)
        digits.fraction = QStringLiteral("%1").arg(fraction, decimals, 10, QLatin1Char('0'));
    return digits;
}

// The count of 1/10000 units of a real amount, truncated toward zero. A
// product such as 4.35 x 10000 lands a hair below the whole count it stands
// for; truncating that would lose a ten-thousandth, so a value within
// rounding noise of a whole count is taken as that count.
bool CountFromReal(double amount, std::int64_t& count)
{
    if (!std::isfinite(amount))
        return false;
    const double scaled = amount * static_cast<double>(platform::Currency::UnitsPerWhole);
    if (std::fabs(scaled) >= kMaxCount)
        return false;
    const double nearest = std::round(scaled);
    const double noise = std::max(1e-7, std::fabs(scaled) * 1e-12);
    const double whole = std::fabs(scaled - nearest) <= noise ? nearest : std::trunc(scaled);
    count = static_cast<std::int64_t>(whole);
    return true;
}

// Removes what a currency text carries besides the number: the locale's
// currency symbol and ISO code, and blanks (the locales put no-break spaces
// between number and symbol).
QString StripCurrencyDecoration(const QString& text, const QLocale& locale)
{
    QString number = text;
    for (const QString& mark : {locale.currencySymbol(QLocale::CurrencySymbol),
                                locale.currencySymbol(QLocale::CurrencyIsoCode)}) {
        if (!mark.isEmpty())
            number.remove(mark);
    }
    number.remove(u' ');
    number.remove(QChar(0x00A0));
    number.remove(QChar(0x202F));
    return number;
}

// The plain decimal a number of the locale stands for: the locale's digits,
// point, signs and exponent mark in ASCII, its grouping dropped. Marks the
// locale sets around a sign (right-to-left marks) carry no digit.
std::string PlainDecimal(const QString& number, const QLocale& locale)
{
    QString text = number;
    if (locale.groupSeparator() != locale.decimalPoint())
        text.remove(locale.groupSeparator());
    text.replace(locale.decimalPoint(), QStringLiteral("."));
    text.replace(locale.negativeSign(), QStringLiteral("-"));
    text.replace(locale.positiveSign(), QStringLiteral("+"));
    text.replace(locale.exponential(), QStringLiteral("e"), Qt::CaseInsensitive);
    std::string plain;
    for (const char32_t c : text.toUcs4()) {
        if (QChar::category(c) == QChar::Other_Format)
            continue;
        if (QChar::isDigit(c))
            plain.push_back(static_cast<char>('0' + QChar::digitValue(c)));
        else if (c < 0x80)
            plain.push_back(static_cast<char>(c));
        else
            return {}; // no number: refused below
    }
    return plain;
}

// Reads an amount in the user's locale: plain numbers, grouped numbers and
// the locale's own currency texts ("$1,234.50", "1.234,50 €", "($3.00)").
// The locale decides what is a number; the amount comes from the digits as
// written, by the one rule every amount is read with.
bool ParseAmount(const QString& text, std::int64_t& count)
{
    const QLocale locale;
    QString number = StripCurrencyDecoration(text.trimmed(), locale);
    bool negative = false;
    if (number.size() >= 2 && number.startsWith(u'(') && number.endsWith(u')')) {
        negative = true;
        number = number.mid(1, number.size() - 2);
    }
    if (number.isEmpty())
        return false;
    bool ok = false;
    locale.toDouble(number, &ok);
    if (!ok)
        return false;
    const std::optional<std::int64_t> read = CountOfDecimal(PlainDecimal(number, locale), kKeptDecimals);
    if (!read)
        return false;
    count = negative ? -*read : *read;
    return true;
}

} // namespace

CMoney CMoney::FromReal(double amount)
{
    CMoney money;
    money.SetFromReal(amount);
    return money;
}

void CMoney::SetFromReal(double amount)
{
    std::int64_t count = 0;
    if (CountFromReal(amount, count))
        m_value = platform::Currency(count);
    else
        m_value = platform::Currency(0, platform::Currency::Invalid);
}

QString CMoney::FormatText() const
{
    static constexpr int kMaxChars = 29;
    const QLocale locale;
    const AmountDigits digits = DigitsOf(GetCount(), kCentDecimals);
    // The number in the locale's grouping and digits, built from the count.
    QString number = locale.toString(static_cast<qulonglong>(digits.whole));
    if (!digits.fraction.isEmpty()) {
        number += locale.decimalPoint();
        for (const QChar digit : digits.fraction)
            number += locale.toString(digit.digitValue());
    }
    // The locale's currency form (symbol, its place, the sign's form), as it
    // writes one unit; the one stands where the number goes.
    const QString one = locale.toString(1);
    const QString pattern = locale.toCurrencyString(digits.negative ? qlonglong {-1} : qlonglong {1});
    const qsizetype at = pattern.lastIndexOf(one);
    QString text;
    if (at >= 0)
        text = QString(pattern).replace(at, one.size(), number);
    if (!text.isEmpty() && text.size() <= kMaxChars)
        return text;
    // Without a usable currency format the callers still get an amount.
    return ((digits.negative ? locale.negativeSign() : QString()) + number).left(kMaxChars);
}

QString CMoney::DecimalText() const
{
    const AmountDigits digits = DigitsOf(GetCount(), 0);
    QString text = digits.negative ? QStringLiteral("-") : QString();
    text += QString::number(digits.whole);
    if (!digits.fraction.isEmpty()) {
        text += QLatin1Char('.');
        text += digits.fraction;
    }
    return text;
}

CMoney CMoney::CostOf(std::int64_t quantity, int decimals) const
{
    const CMoney invalid(platform::Currency(0, platform::Currency::Invalid));
    if (!IsValid() || decimals < 0 || decimals > kKeptDecimals)
        return invalid;
    // Price in 1/10^4 times quantity in 1/10^decimals: exact in 128 bits.
    const __int128 product = static_cast<__int128>(GetCount()) * quantity;
    const __int128 cents = DivideHalfAwayFromZero(product, PowerOfTen(kKeptDecimals - kCentDecimals + decimals));
    const __int128 count = cents * PowerOfTen(kKeptDecimals - kCentDecimals);
    if (count > std::numeric_limits<std::int64_t>::max() || count < std::numeric_limits<std::int64_t>::min())
        return invalid;
    return FromCount(static_cast<std::int64_t>(count));
}

bool CMoney::ParseCurrency(const QString& text, unsigned flags)
{
    std::int64_t count = 0;
    if (!ParseAmount(text.isEmpty() ? QStringLiteral("0") : text, count))
        return (flags & UnparsableIsSuccess) != 0;
    if (count < 0 && !(flags & AllowNegative))
        return false;
    if (count == 0 && !(flags & AllowZero))
        return false;
    m_value = platform::Currency(count);
    return true;
}

bool CMoney::ToField(CParseField& field, unsigned flags) const
{
    if (flags & CParseField::TextSet)
        field.SetText(FormatText());
    if (flags & CParseField::NumberSet)
        field.SetNumber(AsReal());
    return true;
}

bool CMoney::FromField(const CParseField& field)
{
    if (field.HasNumber()) {
        const double amount = field.GetNumber();
        if (!(amount >= 0.0))
            return false;
        // Read from its digits, as a typed text is: a number copied as
        // 1.00005 is the amount typed as "1.00005".
        const std::optional<std::int64_t> count = CountOfReal(amount, kKeptDecimals);
        if (!count)
            return false;
        m_value = platform::Currency(*count);
        return true;
    }
    if (field.HasText())
        return ParseCurrency(field.GetText(), AllowZero);
    return false;
}

CMoney& CMoney::operator+=(const CMoney& other)
{
    m_value += other.m_value;
    return *this;
}
