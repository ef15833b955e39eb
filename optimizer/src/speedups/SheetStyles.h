#pragma once
// What Place in any style reads of a sheet's variants, kept for each sheet
// by a caller that offers it many parts. It stands among the speed-ups, below
// the passes, for the readers that keep it (KeptReads, KeptOfferReads) are
// speed-ups themselves.

#include "memory/KnownRefusals.h"
#include "memory/TryOCDMemo.h"
#include "speedups/PartsByNumber.h"

#include <nestcore/CuttingRules.h>

#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

namespace optimization {

class OptTopLevelLayout;
class PartProxy;

// What Place in any style reads of a sheet before it asks the memory about
// a part: each admitted style's variant that holds the sheet's copies, with
// its copies in tree order and its content key. It stays the same for every
// part while the sheet and its variants do, so a caller offering many parts
// to sheets that stay as they are keeps one for each sheet; it is read on
// first use (and again for another part order kind).
struct SheetStyles
{
    struct Variant
    {
        GeometryStyle style = StandardLayout;
        const OptTopLevelLayout* stored = nullptr;
        std::shared_ptr<const std::vector<const PartProxy*>> parts;
        MemoKey content;
    };
    bool read = false;
    std::int32_t kind = 0;
    std::size_t count = 0;
    std::array<Variant, 5> variants; // at most one for each style
    PartsByNumber byNumber; // the variants' copies
    // The parts alike that the memory turned away from every variant; the
    // caller that keeps this may turn those away before it asks.
    KnownRefusals refused;
};

} // namespace optimization
