#pragma once
// The failure memory's diagnostic switches, for the benchmarks and the tests:
// `check` works every answered probe out again, and with it what the
// shortcuts of the placement and the passes spare (the refusals a creator
// keeps, the refills' blocks of sheets, the regrouping put back, the order
// after a quiet sheet), and stops the process on a different answer;
// `off` remembers nothing, `stats` counts the memory's work
// and prints the counts when the run lets go of it. The shipped library is
// linked with them all off (switches/MemoSwitchesOff.cpp); the builds of the
// bench tools and the tests link the reading of KWL_NEST_CHECK_MEMO,
// KWL_NEST_NO_MEMO and KWL_NEST_MEMO_STATS (switches/MemoSwitchesRead.cpp).

namespace optimization {

struct MemoSwitches
{
    bool check = false;
    bool off = false;
    bool stats = false;
};

MemoSwitches ReadMemoSwitches();

} // namespace optimization
