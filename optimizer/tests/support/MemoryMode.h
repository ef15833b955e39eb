#pragma once
// Sets the failure memory's switches of the test build (MemoSwitches.h) for
// the optimizers made in its lifetime: the memory reads them when a run's
// state is made.

#include <cstdlib>

namespace optimization::testing {

class MemoryMode
{
public:
    enum Mode { On, Off, Check };
    explicit MemoryMode(Mode mode, bool count = true)
    {
        Clear();
        if (mode == Off)
            setenv("KWL_NEST_NO_MEMO", "1", 1);
        if (mode == Check)
            setenv("KWL_NEST_CHECK_MEMO", "1", 1);
        if (count)
            setenv("KWL_NEST_MEMO_STATS", "1", 1);
    }
    ~MemoryMode() { Clear(); }
    MemoryMode(const MemoryMode&) = delete;
    MemoryMode& operator=(const MemoryMode&) = delete;

private:
    static void Clear()
    {
        unsetenv("KWL_NEST_NO_MEMO");
        unsetenv("KWL_NEST_CHECK_MEMO");
        unsetenv("KWL_NEST_MEMO_STATS");
    }
};

} // namespace optimization::testing
