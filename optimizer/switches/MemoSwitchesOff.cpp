// The shipped library's switches: the memory always remembers, never checks
// and never counts.

#include "switches/MemoSwitches.h"

namespace optimization {

MemoSwitches ReadMemoSwitches()
{
    return MemoSwitches {};
}

} // namespace optimization
