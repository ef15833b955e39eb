#pragma once
// Two independent pieces of work side by side: `here` on the calling thread,
// `there` on another thread of the arena when one takes it (else on the
// calling thread once `here` is done). When `there` is still running after
// `here`, the calling thread waits for it asleep rather than spinning: on a
// loaded machine a spinning thread keeps handing its core away and answers
// late once the other is done, and the calling thread is the one that
// answers a cancel. An exception of either is raised here once both ended.

#include <cstddef>
#include <functional>
#include <vector>

namespace optimization {

void RunSideBySide(const std::function<void()>& here, const std::function<void()>& there);

// `count` independent pieces of work, each run once by the thread that
// claims it first: the calling thread and, where more than one thread is
// allowed (`ThreadsAllowed`), helpers handed to the arena; under a limit of
// one nothing is handed over, for a task handed to the arena gets a worker
// even then. The calling thread claims pieces until none is left, then
// waits asleep for those other threads are running. A helper is not waited
// for until it has claimed a piece: one that starts late (its thread
// waiting for a core, or busy elsewhere) finds every piece claimed and
// returns on its own, so that the calling thread, which answers a cancel,
// never waits for a thread to come and take up work.
// `stop` is asked before each piece is begun, until it first answers true;
// from then on no piece is begun (those begun run on; each asks its own
// questions). Answers for each piece whether it ran. An exception of a
// piece stops the others in the same way and is raised here once every
// piece begun has ended.
std::vector<bool> RunClaimed(
    std::size_t count, const std::function<void(std::size_t)>& piece, const std::function<bool()>& stop);

} // namespace optimization
