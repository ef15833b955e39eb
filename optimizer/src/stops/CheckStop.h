#pragma once
// The one way out of the check mode (MemoSwitches.h): a shortcut whose
// answer differs from the long way stops the run here, whatever folder it
// stands in, so every stop says the same words and none can slip past the
// list of stops (diagnostics/README.md). This folder stands below every
// other, so that a check anywhere can call it.

namespace optimization {

// Prints `what` (the difference found) with `where` (the stop's name in the
// list) to stderr and aborts. Both are string literals at the call: the list
// is checked against the calls as they stand in the sources.
[[noreturn]] void CheckStop(const char* where, const char* what);

} // namespace optimization
