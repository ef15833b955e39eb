#include "model/DecimalCount.h"

#include <charconv>
#include <limits>
#include <string>

namespace {

bool IsDigit(char c)
{
    return c >= '0' && c <= '9';
}

// Exponents beyond this only move the point past every count there is; the
// clamp keeps the arithmetic of a pasted "1e999999999999" in range.
constexpr std::int64_t kExponentClamp = 100000;

} // namespace

std::optional<std::int64_t> CountOfDecimal(std::string_view text, int decimals)
{
    if (decimals < 0 || decimals > 18)
        return std::nullopt;
    std::size_t pos = 0;
    bool negative = false;
    if (pos < text.size() && (text[pos] == '+' || text[pos] == '-')) {
        negative = text[pos] == '-';
        ++pos;
    }
    // The significant digits, leading zeros dropped, and where the point
    // stands among them: the value is 0.<digits> x 10^pointAt.
    std::string digits;
    std::int64_t pointAt = 0;
    bool anyDigit = false;
    for (; pos < text.size() && IsDigit(text[pos]); ++pos) {
        anyDigit = true;
        if (digits.empty() && text[pos] == '0')
            continue;
        digits.push_back(text[pos]);
        ++pointAt;
    }
    if (pos < text.size() && text[pos] == '.') {
        for (++pos; pos < text.size() && IsDigit(text[pos]); ++pos) {
            anyDigit = true;
            if (digits.empty() && text[pos] == '0')
                --pointAt;
            else
                digits.push_back(text[pos]);
        }
    }
    if (!anyDigit)
        return std::nullopt;
    if (pos < text.size() && (text[pos] == 'e' || text[pos] == 'E')) {
        ++pos;
        bool negativeExponent = false;
        if (pos < text.size() && (text[pos] == '+' || text[pos] == '-')) {
            negativeExponent = text[pos] == '-';
            ++pos;
        }
        if (pos == text.size() || !IsDigit(text[pos]))
            return std::nullopt;
        std::int64_t exponent = 0;
        for (; pos < text.size() && IsDigit(text[pos]); ++pos) {
            if (exponent < kExponentClamp)
                exponent = exponent * 10 + (text[pos] - '0');
        }
        pointAt += negativeExponent ? -exponent : exponent;
    }
    if (pos != text.size())
        return std::nullopt;
    if (digits.empty())
        return 0;

    // The digits kept are those up to the last decimal; the next one decides
    // the rounding: half away from zero whatever follows it.
    const std::int64_t kept = pointAt + decimals;
    // digits[0] is not zero: 20 digits or more are beyond any 64-bit count.
    if (kept > std::numeric_limits<std::int64_t>::digits10 + 1)
        return std::nullopt;
    unsigned __int128 magnitude = 0;
    for (std::int64_t i = 0; i < kept; ++i) {
        const std::size_t at = static_cast<std::size_t>(i);
        magnitude = magnitude * 10 + (at < digits.size() ? static_cast<unsigned>(digits[at] - '0') : 0u);
    }
    if (kept >= 0 && static_cast<std::size_t>(kept) < digits.size() && digits[static_cast<std::size_t>(kept)] >= '5')
        ++magnitude;
    if (magnitude > static_cast<unsigned __int128>(std::numeric_limits<std::int64_t>::max()))
        return std::nullopt;
    const auto count = static_cast<std::int64_t>(magnitude);
    return negative ? -count : count;
}

std::optional<std::int64_t> CountOfReal(double value, int decimals)
{
    // Shortest round-trip form; "inf" and "nan" are no decimal and fail below.
    char text[64];
    const std::to_chars_result written = std::to_chars(text, text + sizeof text, value);
    if (written.ec != std::errc())
        return std::nullopt;
    return CountOfDecimal(std::string_view(text, static_cast<std::size_t>(written.ptr - text)), decimals);
}
