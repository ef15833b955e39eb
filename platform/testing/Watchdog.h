#pragma once
// A bound on a step that must neither wait nor grow without end, such as a
// start that reads a file it should have refused: a named pipe waits for a
// writer for ever, a device of zeros never ends. Should the step still run
// after its patience, each pipe named is opened for writing and closed
// again, over and over, so that a read waiting on one ends with nothing and
// the test fails on what it read. Should the step run twice its patience,
// or the process grow by more than its limit meanwhile, the test program
// ends at once with a failure that names the step: a read that never ends
// cannot be stopped any other way, and would otherwise run into the test
// runner's own time limit (or take the machine's memory) first.

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <mutex>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include <fcntl.h>
#include <unistd.h>

namespace kwl::testing {

class Watchdog
{
public:
    explicit Watchdog(std::string step, std::vector<std::string> pipes = {},
        std::chrono::milliseconds patience = std::chrono::seconds(5),
        std::int64_t growth = std::int64_t(1) << 30)
        : m_step(std::move(step))
        , m_pipes(std::move(pipes))
        , m_patience(patience)
        , m_growth(growth)
        , m_startBytes(ResidentBytes())
        , m_thread([this] { Watch(); })
    { }
    ~Watchdog() { Finish(); }
    Watchdog(const Watchdog&) = delete;
    Watchdog& operator=(const Watchdog&) = delete;

    // The step is over. True when a pipe had to be opened for it.
    bool Finish()
    {
        {
            std::lock_guard lock(m_mutex);
            m_done = true;
        }
        m_stop.notify_all();
        if (m_thread.joinable())
            m_thread.join();
        return m_unblocked;
    }

private:
    using Clock = std::chrono::steady_clock;

    static std::int64_t ResidentBytes()
    {
        std::ifstream statm("/proc/self/statm");
        std::int64_t size = 0;
        std::int64_t resident = 0;
        statm >> size >> resident;
        return resident * ::sysconf(_SC_PAGESIZE);
    }

    [[noreturn]] void Fail(const std::string& why) const
    {
        std::fprintf(stderr, "[ WATCHDOG ] %s: %s\n", m_step.c_str(), why.c_str());
        std::fflush(stderr);
        std::_Exit(EXIT_FAILURE);
    }

    void Watch()
    {
        const Clock::time_point start = Clock::now();
        std::unique_lock lock(m_mutex);
        while (!m_stop.wait_for(lock, std::chrono::milliseconds(10), [this] { return m_done; })) {
            const auto ran = Clock::now() - start;
            if (ResidentBytes() - m_startBytes > m_growth)
                Fail("grew by more than " + std::to_string(m_growth >> 20) + " MiB");
            if (ran > 2 * m_patience)
                Fail("still running after " + std::to_string(2 * m_patience.count()) + " ms");
            if (ran > m_patience)
                for (const std::string& pipe : m_pipes) {
                    const int fd = ::open(pipe.c_str(), O_WRONLY | O_NONBLOCK | O_CLOEXEC);
                    if (fd >= 0) {
                        m_unblocked = true;
                        ::close(fd);
                    }
                }
        }
    }

    std::string m_step;
    std::vector<std::string> m_pipes;
    std::chrono::milliseconds m_patience;
    std::int64_t m_growth;
    std::int64_t m_startBytes;
    std::mutex m_mutex;
    std::condition_variable m_stop;
    bool m_done = false;
    std::atomic<bool> m_unblocked = false;
    std::thread m_thread; // last: it starts once the fields above are made
};

} // namespace kwl::testing
