// The calling thread waits for the other piece of work asleep: a thread that
// spins on a loaded machine yields its core again and again, and each time
// waits a whole turn of the others before it can see that the other piece
// ended (a cancelled Second Pass answered 0.1 to 0.3 s late so). The yields
// are counted by the system call they make.

#include "passes/SideBySide.h"
#include "support/ThreadsEntering.h"

#include <gtest/gtest.h>

#include <tbb/global_control.h>
#include <tbb/task_arena.h>

#include <atomic>
#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include <sched.h>
#include <sys/syscall.h>
#include <unistd.h>

namespace {

std::atomic<pid_t> g_watched { 0 };
std::atomic<int> g_yields { 0 };

} // namespace

// Every yield of this test program, counted on the watched thread.
extern "C" int sched_yield() noexcept
{
    if (::gettid() == g_watched.load(std::memory_order_relaxed))
        g_yields.fetch_add(1, std::memory_order_relaxed);
    return static_cast<int>(::syscall(SYS_sched_yield));
}

namespace optimization::testing {
namespace {

// The scheduling state of a thread of this process ('R' running or ready,
// 'S' asleep, ...).
char StateOf(pid_t thread)
{
    std::ifstream stat("/proc/self/task/" + std::to_string(thread) + "/stat");
    std::string line;
    std::getline(stat, line);
    // The state follows the command, which is in parentheses.
    const std::size_t close = line.rfind(')');
    return close == std::string::npos || close + 2 >= line.size() ? '?' : line[close + 2];
}

TEST(SideBySide, TheCallingThreadWaitsForTheOtherAsleep)
{
    tbb::task_arena twoSlots(2);
    twoSlots.execute([] {
        const pid_t caller = ::gettid();
        std::atomic<bool> thereStarted { false };
        pid_t thereRanOn = 0;
        int yieldsWhileWaiting = -1;
        RunSideBySide(
            [&] {
                // Done only once the other thread has taken its work; then
                // the yields from here on are this thread's waiting.
                while (!thereStarted.load())
                    std::this_thread::yield();
                g_yields = 0;
                g_watched = caller;
            },
            [&] {
                thereRanOn = ::gettid();
                thereStarted = true;
                // Ends once the caller waits, watched (the count of an earlier
                // test zeroed): asleep, or yielding its core.
                while (g_watched.load() != caller || (g_yields.load() == 0 && StateOf(caller) != 'S'))
                    std::this_thread::yield();
                yieldsWhileWaiting = g_yields.load();
            });
        g_watched = 0;
        ASSERT_NE(thereRanOn, caller);
        EXPECT_EQ(yieldsWhileWaiting, 0);
    });
}

// With no other thread, both run on the calling one, in order.
TEST(SideBySide, RunsBothOnTheCallingThreadAlone)
{
    tbb::task_arena oneSlot(1);
    oneSlot.execute([] {
        std::string order;
        RunSideBySide([&] { order += "here "; }, [&] { order += "there"; });
        EXPECT_EQ(order, "here there");
    });
}

// Claimed pieces: the calling thread waits asleep for a piece another
// thread runs, as above.
TEST(RunClaimed, TheCallingThreadWaitsForTheOthersAsleep)
{
    tbb::task_arena twoSlots(2);
    twoSlots.execute([] {
        const pid_t caller = ::gettid();
        std::atomic<bool> otherStarted { false };
        std::atomic<pid_t> otherRanOn { 0 };
        std::atomic<int> yieldsWhileWaiting { -1 };
        const std::vector<bool> ran = RunClaimed(
            2,
            [&](std::size_t) {
                if (::gettid() == caller) {
                    // Done only once the other thread has taken a piece.
                    while (!otherStarted.load())
                        std::this_thread::yield();
                    g_yields = 0;
                    g_watched = caller;
                    return;
                }
                otherRanOn = ::gettid();
                otherStarted = true;
                while (g_watched.load() != caller || (g_yields.load() == 0 && StateOf(caller) != 'S'))
                    std::this_thread::yield();
                yieldsWhileWaiting = g_yields.load();
            },
            [] { return false; });
        g_watched = 0;
        EXPECT_EQ(ran, std::vector<bool>({ true, true }));
        ASSERT_NE(otherRanOn.load(), caller);
        EXPECT_EQ(yieldsWhileWaiting.load(), 0);
    });
}

// Once the stop answers true no piece is begun, by any thread; it is not
// asked again.
TEST(RunClaimed, BeginsNoPieceOnceTheStopAnswersTrue)
{
    tbb::task_arena fourSlots(4);
    fourSlots.execute([] {
        std::atomic<int> begun { 0 };
        std::atomic<int> asked { 0 };
        const std::vector<bool> ran = RunClaimed(
            16, [&](std::size_t) { begun.fetch_add(1); },
            [&] {
                asked.fetch_add(1);
                return true;
            });
        EXPECT_EQ(begun.load(), 0);
        EXPECT_EQ(ran, std::vector<bool>(16, false));
        // Threads that asked at the same moment may each have asked once.
        EXPECT_LE(asked.load(), 4);
    });
}

// With no other thread every piece runs on the calling thread, in order.
TEST(RunClaimed, RunsEveryPieceOnTheCallingThreadAlone)
{
    tbb::task_arena oneSlot(1);
    oneSlot.execute([] {
        const pid_t caller = ::gettid();
        std::string order;
        RunClaimed(
            3,
            [&](std::size_t i) {
                EXPECT_EQ(::gettid(), caller);
                order += std::to_string(i);
            },
            [] { return false; });
        EXPECT_EQ(order, "012");
    });
}

// Under a process limit of one thread, in an arena of more slots: no helper
// is handed to the arena, for a task handed over gets a worker even then.
// The pieces take long enough together that a worker woken for a helper
// would enter the arena while they run; the threads that enter it are
// counted.
TEST(RunClaimed, HandsNothingOverUnderALimitOfOneThread)
{
    const tbb::global_control limit(tbb::global_control::max_allowed_parallelism, 1);
    tbb::task_arena fourSlots(4);
    ThreadsEntering entering(fourSlots);
    fourSlots.execute([] {
        const pid_t caller = ::gettid();
        std::atomic<int> elsewhere { 0 };
        std::atomic<unsigned> sink { 0 };
        RunClaimed(
            64,
            [&](std::size_t i) {
                if (::gettid() != caller)
                    elsewhere.fetch_add(1);
                unsigned x = unsigned(i);
                for (int k = 0; k < 200000; ++k)
                    x = x * 1664525U + 1013904223U;
                sink.fetch_add(x);
            },
            [] { return false; });
        EXPECT_EQ(elsewhere.load(), 0);
    });
    EXPECT_EQ(entering.Count(), 1U);
}

} // namespace
} // namespace optimization::testing
