/*
 * Gives the bench its readings: heap bytes in use from glibc's mallinfo2, wall and thread
 * processor time in milliseconds, and the median and maximum of a list of timings.
 */
#include "Measures.h"

#include <malloc.h>
#include <time.h>

#include <algorithm>

long long HeldBytes()
{
    return static_cast<long long>(mallinfo2().uordblks);
}

double Milliseconds(const QElapsedTimer& timer)
{
    return static_cast<double>(timer.nsecsElapsed()) / 1e6;
}

double ThreadCpuMs()
{
    timespec now {};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return static_cast<double>(now.tv_sec) * 1e3 + static_cast<double>(now.tv_nsec) / 1e6;
}

double Median(std::vector<double> values)
{
    if (values.empty())
        return 0;
    std::sort(values.begin(), values.end());
    // With an even count the upper middle is taken: sorted {1, 2, 3, 4} has size 4, index 2, so
    // the median is 3.
    return values[values.size() / 2];
}

double Max(const std::vector<double>& values)
{
    return values.empty() ? 0.0 : *std::max_element(values.begin(), values.end());
}
