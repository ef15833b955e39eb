#pragma once
// Counts the threads that enter an arena while it is watched: those a run
// took part of its work to, the thread that runs it among them.

#include <tbb/task_arena.h>
#include <tbb/task_scheduler_observer.h>

#include <cstddef>
#include <mutex>
#include <set>
#include <thread>

namespace optimization::testing {

class ThreadsEntering : public tbb::task_scheduler_observer
{
public:
    explicit ThreadsEntering(tbb::task_arena& arena)
        : tbb::task_scheduler_observer(arena)
    {
        observe(true);
    }
    ~ThreadsEntering() override { observe(false); }

    void on_scheduler_entry(bool) override
    {
        std::lock_guard lock(m_mutex);
        m_threads.insert(std::this_thread::get_id());
    }

    std::size_t Count()
    {
        std::lock_guard lock(m_mutex);
        return m_threads.size();
    }

private:
    std::mutex m_mutex;
    std::set<std::thread::id> m_threads;
};

} // namespace optimization::testing
