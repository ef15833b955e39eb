#include "passes/SideBySide.h"

#include "passes/ThreadsAllowed.h"

#include <tbb/task_arena.h>
#include <tbb/task_group.h>

#include <algorithm>
#include <atomic>
#include <condition_variable>
#include <exception>
#include <memory>
#include <mutex>

namespace optimization {

void RunSideBySide(const std::function<void()>& here, const std::function<void()>& there)
{
    std::mutex mutex;
    std::condition_variable finished;
    bool taken = false; // `there` was started, by the task or here
    bool done = false; // the task ran `there` to its end
    std::exception_ptr thereFailed;
    tbb::task_group group;
    group.run([&] {
        {
            std::lock_guard lock(mutex);
            if (taken)
                return;
            taken = true;
        }
        try {
            there();
        } catch (...) {
            thereFailed = std::current_exception();
        }
        std::lock_guard lock(mutex);
        done = true;
        finished.notify_one();
    });
    std::exception_ptr hereFailed;
    try {
        here();
    } catch (...) {
        hereFailed = std::current_exception();
    }
    std::unique_lock lock(mutex);
    if (!taken) {
        taken = true;
        lock.unlock();
        if (!hereFailed) {
            try {
                there();
            } catch (...) {
                thereFailed = std::current_exception();
            }
        }
    } else {
        finished.wait(lock, [&] { return done; });
        lock.unlock();
    }
    // The task has ended or returns at once.
    group.wait();
    if (hereFailed)
        std::rethrow_exception(hereFailed);
    if (thereFailed)
        std::rethrow_exception(thereFailed);
}

namespace {

// What the calling thread and its helpers share. A helper holds it for as
// long as it lives; `piece` and `stop` belong to the calling thread and are
// only read under a claim, while the calling thread still waits.
struct Claims
{
    Claims(std::size_t n, const std::function<void(std::size_t)>& p, const std::function<bool()>& s)
        : count(n)
        , piece(&p)
        , stop(&s)
        , ran(n, false)
    { }

    const std::size_t count;
    const std::function<void(std::size_t)>* const piece;
    const std::function<bool()>* const stop;
    std::atomic<std::size_t> next { 0 };
    std::atomic<bool> stopped { false };
    std::mutex mutex;
    std::condition_variable settledAll;
    std::size_t settled = 0; // pieces run or passed over
    std::vector<bool> ran;
    std::exception_ptr failed;
};

void TakePieces(Claims& claims)
{
    for (;;) {
        const std::size_t i = claims.next.fetch_add(1, std::memory_order_relaxed);
        if (i >= claims.count)
            return;
        bool run = !claims.stopped.load(std::memory_order_relaxed);
        std::exception_ptr failed;
        try {
            if (run && (*claims.stop)()) {
                claims.stopped.store(true, std::memory_order_relaxed);
                run = false;
            }
            if (run)
                (*claims.piece)(i);
        } catch (...) {
            failed = std::current_exception();
            claims.stopped.store(true, std::memory_order_relaxed);
        }
        std::lock_guard lock(claims.mutex);
        claims.ran[i] = run && !failed;
        if (failed && !claims.failed)
            claims.failed = failed;
        if (++claims.settled == claims.count)
            claims.settledAll.notify_one();
    }
}

} // namespace

std::vector<bool> RunClaimed(
    std::size_t count, const std::function<void(std::size_t)>& piece, const std::function<bool()>& stop)
{
    if (count == 0)
        return {};
    auto claims = std::make_shared<Claims>(count, piece, stop);
    const std::size_t helpers = std::min(count, static_cast<std::size_t>(ThreadsAllowed())) - 1;
    try {
        for (std::size_t h = 0; h < helpers; ++h)
            tbb::this_task_arena::enqueue([claims] { TakePieces(*claims); });
    } catch (...) {
        // Fewer helpers (no memory for one): the calling thread claims what
        // they would have. Those handed over already may still claim, and
        // are waited for below.
    }
    TakePieces(*claims);
    std::unique_lock lock(claims->mutex);
    claims->settledAll.wait(lock, [&] { return claims->settled == claims->count; });
    if (claims->failed)
        std::rethrow_exception(claims->failed);
    return claims->ran;
}

} // namespace optimization
