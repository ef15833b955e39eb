#pragma once
// Loops over the sheets of a large set (copying, freeing, reading or
// indexing them) ask the cancel question at their first sheet and then every
// few dozen: a sheet takes a few microseconds, thousands of them many
// milliseconds.

#include <cstddef>
#include <functional>

namespace optimization {

constexpr std::size_t kSheetsPerQuestion = 64;

// True when the loop is to stop before `sheet` (its index in the loop):
// `cancelled`, where given, is asked there and answered true.
inline bool StopsAtSheet(std::size_t sheet, const std::function<bool()>& cancelled)
{
    return cancelled && sheet % kSheetsPerQuestion == 0 && cancelled();
}

} // namespace optimization
