#pragma once
// The three loops the layouts print job prints a diagram in.

#include "foundation/PrintSettings.h"

#include <cstdint>

namespace doc_print_test {

struct PrintLoop
{
    const char* name;
    std::uint32_t section;
    bool takeOffOnPage;
};

inline constexpr PrintLoop kPrintLoops[] = {
    { "diagrams by arrangement", PrintSettings::Layouts, false },
    { "each diagram above its take-off list", PrintSettings::Layouts, true },
    { "take-off lists", PrintSettings::TakeOffLists, false },
};

} // namespace doc_print_test
