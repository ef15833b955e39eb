#include "passes/SideBySide.h"

#include <tbb/task_group.h>

#include <condition_variable>
#include <exception>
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

} // namespace optimization
