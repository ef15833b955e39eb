#pragma once
// Two independent pieces of work side by side: `here` on the calling thread,
// `there` on another thread of the arena when one takes it (else on the
// calling thread once `here` is done). When `there` is still running after
// `here`, the calling thread waits for it asleep rather than spinning: on a
// loaded machine a spinning thread keeps handing its core away and answers
// late once the other is done, and the calling thread is the one that
// answers a cancel. An exception of either is raised here once both ended.

#include <functional>

namespace optimization {

void RunSideBySide(const std::function<void()>& here, const std::function<void()>& there);

} // namespace optimization
