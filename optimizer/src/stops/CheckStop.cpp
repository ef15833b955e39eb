/*
 * Prints a shortcut's differing answer and the stop's name to stderr, then aborts the process
 * without ever returning.
 */
#include "stops/CheckStop.h"

#include <cstdio>
#include <cstdlib>

namespace optimization {

void CheckStop(const char* where, const char* what)
{
    std::fprintf(stderr,
        "nestcore: KWL_NEST_CHECK_MEMO: a shortcut's answer differs from the long way: %s\n"
        "nestcore: KWL_NEST_CHECK_MEMO: stopped at %s (listed in the optimizer's "
        "src/diagnostics/README.md)\n",
        what, where);
    std::abort();
}

} // namespace optimization
