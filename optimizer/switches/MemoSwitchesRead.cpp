// The switches of the bench tools' and the tests' builds, read from the
// environment ("1" turns one on) each time a run's memory is made.

#include "switches/MemoSwitches.h"

#include <cstdlib>
#include <cstring>

namespace optimization {

namespace {

bool EnvironmentFlag(const char* name)
{
    const char* value = std::getenv(name);
    return value != nullptr && std::strcmp(value, "1") == 0;
}

} // namespace

MemoSwitches ReadMemoSwitches()
{
    MemoSwitches switches;
    switches.check = EnvironmentFlag("KWL_NEST_CHECK_MEMO");
    switches.off = EnvironmentFlag("KWL_NEST_NO_MEMO");
    switches.stats = EnvironmentFlag("KWL_NEST_MEMO_STATS");
    return switches;
}

} // namespace optimization
