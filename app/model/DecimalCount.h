#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

// Reads a plain decimal number ("12.5", "-0.00005", "+.5", "7.", "1.5e-3")
// as a whole count of 10^-decimals units, from its digits: rounded half away
// from zero at the last decimal kept, exactly, however many digits the text
// has. A double would turn "1.00005" into 1.0000499... and lose the half.
// The text is the number alone (no blanks, no grouping, '.' as the point).
// Empty when it is no such number or its count does not fit 64 bits.
std::optional<std::int64_t> CountOfDecimal(std::string_view text, int decimals);

// The count of a real number read from its shortest decimal form, the digits
// that print and read back as that very double ("1.00005" for the double
// nearest 1.00005), by the same rule. Empty for a number beyond the count,
// an infinity or not a number.
std::optional<std::int64_t> CountOfReal(double value, int decimals);
