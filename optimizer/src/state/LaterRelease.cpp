#include "state/LaterRelease.h"

#include <condition_variable>
#include <deque>
#include <mutex>

#include <pthread.h>
#include <unistd.h>

namespace optimization {

namespace {

// Set on the release thread: what it frees may hand over more (an
// optimizer's job), which it then frees itself.
thread_local bool t_onReleaseThread = false;

class ReleaseThread
{
public:
    ReleaseThread() = default;
    ReleaseThread(const ReleaseThread&) = delete;
    ReleaseThread& operator=(const ReleaseThread&) = delete;

    ~ReleaseThread()
    {
        {
            std::lock_guard lock(m_mutex);
            m_stopping = true;
        }
        m_wake.notify_all();
        // A process forked from the one that started the thread has no such
        // thread to join.
        if (m_started && m_owner == ::getpid())
            ::pthread_join(m_thread, nullptr);
    }

    void Hand(std::shared_ptr<void>&& owned)
    {
        if (t_onReleaseThread) {
            owned.reset();
            return;
        }
        std::unique_lock lock(m_mutex);
        // Freed by the caller's reference: when the library unloads, and in
        // a process forked from the one whose thread this was.
        if (m_stopping || (m_started && m_owner != ::getpid()))
            return;
        if (!m_started) {
            // No thread to be had: the caller's reference frees it.
            if (::pthread_create(&m_thread, nullptr, &ReleaseThread::Run, this) != 0)
                return;
            m_started = true;
            m_owner = ::getpid();
        }
        m_pending.push_back(std::move(owned));
        lock.unlock();
        m_wake.notify_one();
    }

    void WaitIdle()
    {
        if (t_onReleaseThread)
            return;
        std::unique_lock lock(m_mutex);
        if (!m_started || m_owner != ::getpid())
            return;
        m_idle.wait(lock, [this] { return m_pending.empty() && !m_freeing; });
    }

private:
    static void* Run(void* self)
    {
        static_cast<ReleaseThread*>(self)->Work();
        return nullptr;
    }

    void Work()
    {
        t_onReleaseThread = true;
        std::unique_lock lock(m_mutex);
        for (;;) {
            m_wake.wait(lock, [this] { return m_stopping || !m_pending.empty(); });
            if (m_pending.empty())
                return;
            std::shared_ptr<void> owned = std::move(m_pending.front());
            m_pending.pop_front();
            m_freeing = true;
            lock.unlock();
            owned.reset();
            lock.lock();
            m_freeing = false;
            if (m_pending.empty())
                m_idle.notify_all();
        }
    }

    std::mutex m_mutex;
    std::condition_variable m_wake;
    std::condition_variable m_idle;
    std::deque<std::shared_ptr<void>> m_pending;
    bool m_freeing = false;
    bool m_stopping = false;
    // A thread of the system's own: a std::thread's destructor ends the
    // process when it is left unjoined, and the check mode's stop is to be
    // the library's one way out (tests/diagnostics/check_ways_out.sh).
    pthread_t m_thread {};
    bool m_started = false;
    pid_t m_owner = 0;
};

ReleaseThread& TheReleaseThread()
{
    static ReleaseThread thread;
    return thread;
}

} // namespace

void ReleaseLater(std::shared_ptr<void> owned) noexcept
{
    if (!owned)
        return;
    try {
        TheReleaseThread().Hand(std::move(owned));
    } catch (...) {
        // No thread or no room in the queue: `owned` still holds it and
        // frees it on the way out.
    }
}

void WaitForLaterRelease() noexcept
{
    try {
        TheReleaseThread().WaitIdle();
    } catch (...) { }
}

} // namespace optimization
