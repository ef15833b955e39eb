#pragma once
// Of the sheets one offer of the last retry would search for a part, those
// under one key of the memory (the same offered content, the part in the
// same place among their copies) answer alike: each refuses the part when
// one does. Many sheets of a large set are laid out alike, so a line meets
// the same answer on each of them. Only the one the search reaches first is
// searched: if it takes the part, the others come after it and are not
// reached; if it refuses, so do they, and they are left the marks of the
// search (RoomlessSheets).

#include "memory/TryOCDMemo.h"
#include "speedups/RoomlessSheets.h"

#include <vector>

namespace optimization {

// For each sheet (keys and ranks in the order offered), whether it is the
// first of its key that the search reaches (RoomlessSheets::Before).
std::vector<char> FirstOfEachKey(
    const std::vector<MemoKey>& keys, const std::vector<RoomlessSheets::Rank>& ranks);

} // namespace optimization
