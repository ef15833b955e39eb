/*
 * Holds one process-wide column-layout listener: setting it swaps the new one in, and noting calls
 * it when one is set.
 */
#include "gridctrl/ColumnLayoutListener.h"

#include <utility>

namespace {
ColumnLayoutListener& Listener()
{
    static ColumnLayoutListener listener;
    return listener;
}
} // namespace

ColumnLayoutListener SetColumnLayoutListener(ColumnLayoutListener listener)
{
    return std::exchange(Listener(), std::move(listener));
}

void NoteColumnLayoutChanged(CUGCtrl& grid)
{
    // Calls a copy, so the listener may replace itself mid-call.
    if (const ColumnLayoutListener listener = Listener())
        listener(grid);
}
