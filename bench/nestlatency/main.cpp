// nestlatency: how long each pass of a run takes, and how long a cancel
// request takes to end it. The passes are run one by one, as the optimizer's
// own run takes them; for each pass a fresh run is taken up to that pass and
// a cancel is requested at a quarter, half and three quarters of the pass's
// uncancelled time. The latency is the longest time from the request to the
// pass's return.
//
//   nestlatency [--threads N] [--passes-only] [--cpu] [--pass NAME] [--stretches MS] <target file>
//
// Prints one line of JSON: {"pass_ms":{...},"cancel_ms":{...}} with one key
// per pass that ran; a pass that ran out before the request reports 0.
// --passes-only prints "pass_ms" alone, from the uncancelled run (each pass's
// share of a run without the many runs that the latencies take). --pass NAME
// measures the latency of that pass alone (the large members of a family take
// minutes for all of them). --cpu adds "pass_cpu_ms", the processor time of
// the whole process (every thread) in each pass of the uncancelled run: on a
// machine that other work loads, a steadier measure of a pass's work than
// the time on the clock.
// --stretches MS writes to standard error, for each cancel measurement, the
// stretches between two cancel questions of one thread that took over MS on
// the clock or over MS/4 of the thread's processor time, and every stretch
// that ends after the request (through the pass's return on the main
// thread): its time on the clock, the thread's processor time, user and
// system time, minor and major page faults, voluntary and involuntary
// context switches, and the calls that asked the questions at both ends
// (offsets into the program, for addr2line). A stretch the thread spent off
// its core is a wait, not work: blocked (voluntary switches) or waiting for
// a core (involuntary ones).

#include "BenchRun.h"
#include "TargetFile.h"

#include "geometry/OptTopLevelLayout.h"
#include "state/LaterRelease.h"
#include "state/LayoutGrouping.h"
#include "state/ParallelOptimizer.h"
#include "state/RunPasses.h"

#include <nestcore/IOptProgressDlg.h>
#include <nestcore/IParallelOptFactory.h>

#include <tbb/global_control.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <dlfcn.h>
#include <execinfo.h>
#include <sys/resource.h>
#include <time.h>

using namespace optimization;
using Clock = std::chrono::steady_clock;

namespace {

double Ms(Clock::duration d)
{
    return std::chrono::duration<double, std::milli>(d).count();
}

double TimevalMs(const timeval& t)
{
    return double(t.tv_sec) * 1e3 + double(t.tv_usec) / 1e3;
}

// Where each thread last asked, and what it had used by then: a stretch
// between two questions over the threshold is written out with what the
// thread did in it. Only the measuring runs record; `generation` tells a
// thread's question of an earlier measurement from one of this.
class Stretches
{
public:
    void Start(double thresholdMs, std::string label, Clock::time_point passStart)
    {
        m_thresholdMs = thresholdMs;
        m_label = std::move(label);
        m_passStart = passStart;
        m_cancelAt = Clock::duration::max().count();
        m_generation.fetch_add(1);
        m_questions.store(0);
        m_on.store(thresholdMs > 0.0);
    }
    void CancelAt(Clock::time_point at) { m_cancelAt = at.time_since_epoch().count(); }
    void Stop() { m_on.store(false); }

    // A question, or (`end`) the pass's return on the main thread.
    void Asked(bool end = false)
    {
        if (!m_on.load(std::memory_order_relaxed))
            return;
        thread_local Mark last;
        const unsigned generation = m_generation.load(std::memory_order_relaxed);
        Mark now;
        now.at = Clock::now();
        getrusage(RUSAGE_THREAD, &now.usage);
        clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now.cpu);
        now.generation = generation;
        now.questions = last.generation == generation ? last.questions + 1 : 1;
        now.depth = end ? 0 : backtrace(now.frames, kFrames);
        // Every stretch that ends after the request is written: they make
        // the answer's wait.
        if (last.generation == generation
            && (Ms(now.at - last.at) > m_thresholdMs || CpuMs(last, now) > m_thresholdMs / 4
                || AfterRequest(now)))
            Write(last, now, end);
        last = now;
        m_questions.fetch_add(1, std::memory_order_relaxed);
    }

    unsigned long long Questions() const { return m_questions.load(); }

private:
    static constexpr int kFrames = 7;
    struct Mark
    {
        Clock::time_point at {};
        rusage usage {};
        timespec cpu {};
        unsigned generation = 0;
        unsigned long questions = 0;
        void* frames[kFrames] {};
        int depth = 0;
    };

    bool AfterRequest(const Mark& mark) const
    {
        return mark.at.time_since_epoch().count() > m_cancelAt.load(std::memory_order_relaxed);
    }

    // The thread's processor time to the nanosecond (the user and system
    // times come in whole ticks).
    static double CpuMs(const Mark& from, const Mark& to)
    {
        return double(to.cpu.tv_sec - from.cpu.tv_sec) * 1e3
            + double(to.cpu.tv_nsec - from.cpu.tv_nsec) / 1e6;
    }

    // The callers of the question (past this hook and the dialog's), as
    // offsets into the program.
    static std::string Calls(const Mark& mark)
    {
        std::string calls;
        for (int i = 2; i < mark.depth; ++i) {
            Dl_info info {};
            char buf[32];
            if (dladdr(mark.frames[i], &info) != 0 && info.dli_fbase != nullptr)
                std::snprintf(buf, sizeof buf, " %#lx",
                    static_cast<unsigned long>(
                        static_cast<char*>(mark.frames[i]) - static_cast<char*>(info.dli_fbase) - 1));
            else
                std::snprintf(buf, sizeof buf, " ?");
            calls += buf;
        }
        return calls;
    }

    void Write(const Mark& from, const Mark& to, bool end) const
    {
        const rusage& a = from.usage;
        const rusage& b = to.usage;
        const bool afterRequest = AfterRequest(to);
        std::fprintf(stderr,
            "stretch %s tid=%ld from=%.1f wall=%.1f cpu=%.2f user=%.2f sys=%.2f minflt=%ld majflt=%ld "
            "vcsw=%ld ivcsw=%ld "
            "q=%lu%s%s since-request=%.1f from:%s to:%s\n",
            m_label.c_str(), static_cast<long>(gettid()), Ms(from.at - m_passStart), Ms(to.at - from.at),
            CpuMs(from, to), TimevalMs(b.ru_utime) - TimevalMs(a.ru_utime),
            TimevalMs(b.ru_stime) - TimevalMs(a.ru_stime), b.ru_minflt - a.ru_minflt,
            b.ru_majflt - a.ru_majflt, b.ru_nvcsw - a.ru_nvcsw, b.ru_nivcsw - a.ru_nivcsw, to.questions,
            afterRequest ? " after-request" : "", end ? " end" : "",
            afterRequest ? Ms(to.at.time_since_epoch() - Clock::duration(m_cancelAt.load())) : 0.0,
            Calls(from).c_str(), Calls(to).c_str());
    }

    double m_thresholdMs = 0.0;
    std::string m_label;
    Clock::time_point m_passStart {};
    std::atomic<Clock::rep> m_cancelAt { Clock::duration::max().count() };
    std::atomic<unsigned> m_generation { 0 };
    std::atomic<bool> m_on { false };
    std::atomic<unsigned long long> m_questions { 0 };
};

Stretches g_stretches;

// Answers "cancelled" from a set moment on. Until a moment is set it reads
// no clock: the program's own dialog answers from a flag, and a clock read
// at every cancel point would weigh on the passes that ask often.
class TimedCancel final : public IOptProgressDlg
{
public:
    bool IsCancelRequested() const override
    {
        g_stretches.Asked();
        const Clock::rep at = m_at.load(std::memory_order_relaxed);
        return at != Clock::duration::max().count() && Clock::now().time_since_epoch().count() >= at;
    }
    void CancelAt(Clock::time_point at) { m_at = at.time_since_epoch().count(); }
    void Never() { m_at = Clock::duration::max().count(); }

private:
    std::atomic<Clock::rep> m_at { Clock::duration::max().count() };
};

struct Pass
{
    const char* name;
    std::function<bool(const ParallelOptimizer&)> runs; // whether the run takes this pass
    std::function<void(ParallelOptimizer&)> body;
};

std::vector<Pass> Passes()
{
    auto always = [](const ParallelOptimizer&) { return true; };
    auto cleanup = [](const ParallelOptimizer& o) {
        const JobPolicy& p = o.Job().Policy();
        return p.layoutsComparer.IsStockSelectionPrimary() && p.localOpt.GetMode() == 1;
    };
    auto eliminate = [](const ParallelOptimizer& o) {
        const JobPolicy& p = o.Job().Policy();
        return p.layoutsComparer.IsStockSelectionPrimary() && !p.stockComparer->GetUnitAreaFlag();
    };
    return {
        { "first", always, [](ParallelOptimizer& o) { RunFirstPass(o); } },
        { "isodim", always, [](ParallelOptimizer& o) { RunGlobalIsoDimPass(o); } },
        { "second", always,
            [](ParallelOptimizer& o) {
                RunSecondPass(o);
                // What the run does between the Second Pass and Local
                // Optimization, past the cancel point that ends a cancelled run.
                if (o.IsCancelRequested())
                    return;
                OptRunState& state = o.Job().RunState();
                GroupIdenticalSheets(state.Layouts());
                for (OptTopLevelLayout* sheet : state.Layouts().Layouts())
                    sheet->SetPartOrderKind(state.GetPartOrderKind());
            } },
        { "local", always, [](ParallelOptimizer& o) { RunLocalOptimization(o); } },
        { "third", always,
            [](ParallelOptimizer& o) { RunImprovementDispatcher(o, ImprovementMode::Third); } },
        { "special", always, [](ParallelOptimizer& o) { RunSpecialLocalPass(o); } },
        { "retry", always, [](ParallelOptimizer& o) { RunRetrySkippedParts(o); } },
        { "cleanup", cleanup,
            [](ParallelOptimizer& o) { RunImprovementDispatcher(o, ImprovementMode::Cleanup); } },
        { "eliminate", eliminate,
            [cleanup](ParallelOptimizer& o) {
                RunImprovementDispatcher(o, ImprovementMode::EliminateLayouts, cleanup(o));
            } },
        { "leftover", always, [](ParallelOptimizer& o) { RunLeftoverCopiesPass(o); } },
        { "last_retry", always, [](ParallelOptimizer& o) { RunLastRetry(o); } },
    };
}

double ProcessCpuMs()
{
    timespec now {};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &now);
    return double(now.tv_sec) * 1e3 + double(now.tv_nsec) / 1e6;
}

std::unique_ptr<ParallelOptimizer> Create(
    const nestbench::TargetFile& target, TimedCancel& dialog, OptFactoryArgs& args)
{
    args = nestbench::BuildFactoryArgs(target, &dialog);
    IParallelOptimizer* made = IParallelOptFactory::CreateOptimizer(&args);
    return std::unique_ptr<ParallelOptimizer>(dynamic_cast<ParallelOptimizer*>(made));
}

} // namespace

constexpr const char* kUsage = "usage: nestlatency [--threads N] [--passes-only] [--cpu] [--pass NAME] "
                               "[--stretches MS] <target file>\n";

int main(int argc, char** argv)
{
    int threads = 0;
    bool passesOnly = false;
    std::string onlyPass;
    bool cpu = false;
    double stretchMs = 0.0;
    std::string path;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        if (arg == "--threads" && i + 1 < argc) {
            threads = std::atoi(argv[++i]);
        } else if (arg == "--passes-only") {
            passesOnly = true;
        } else if (arg == "--stretches" && i + 1 < argc) {
            stretchMs = std::atof(argv[++i]);
        } else if (arg == "--cpu") {
            cpu = true;
        } else if (arg == "--pass" && i + 1 < argc) {
            onlyPass = argv[++i];
        } else if (!arg.empty() && arg[0] != '-' && path.empty()) {
            path = arg;
        } else {
            std::fputs(kUsage, stderr);
            return 2;
        }
    }
    if (path.empty()) {
        std::fputs(kUsage, stderr);
        return 2;
    }
    nestbench::TargetFile target;
    nestbench::ParseError error;
    if (!nestbench::LoadTargetFile(path, target, error)) {
        std::fprintf(stderr, "nestlatency: %s\n", error.ToString(path).c_str());
        return 2;
    }
    std::unique_ptr<tbb::global_control> limit;
    if (threads > 0)
        limit = std::make_unique<tbb::global_control>(
            tbb::global_control::max_allowed_parallelism, static_cast<std::size_t>(threads));

    const std::vector<Pass> passes = Passes();
    std::vector<double> passMs(passes.size(), -1.0);
    std::vector<double> passCpuMs(passes.size(), -1.0);
    {
        // One uncancelled run, pass by pass.
        TimedCancel dialog;
        OptFactoryArgs args;
        auto optimizer = Create(target, dialog, args);
        if (!optimizer) {
            std::fprintf(stderr, "nestlatency: no optimizer\n");
            return 1;
        }
        if (optimizer->PreCheck()) {
            std::printf("{\"pass_ms\":{},\"cancel_ms\":{}}\n");
            return 0;
        }
        for (std::size_t k = 0; k < passes.size(); ++k) {
            if (!passes[k].runs(*optimizer))
                continue;
            const double cpuStart = ProcessCpuMs();
            const auto start = Clock::now();
            passes[k].body(*optimizer);
            passMs[k] = Ms(Clock::now() - start);
            passCpuMs[k] = ProcessCpuMs() - cpuStart;
        }
    }

    auto object = [&](const std::vector<double>& values) {
        std::string s = "{";
        bool first = true;
        for (std::size_t k = 0; k < passes.size(); ++k) {
            if (values[k] < 0.0)
                continue;
            char buf[64];
            std::snprintf(buf, sizeof buf, "%.3f", values[k]);
            s += std::string(first ? "" : ",") + "\"" + passes[k].name + "\":" + buf;
            first = false;
        }
        return s + "}";
    };
    const std::string cpuField = cpu ? ",\"pass_cpu_ms\":" + object(passCpuMs) : std::string();
    if (passesOnly) {
        std::printf("{\"pass_ms\":%s%s}\n", object(passMs).c_str(), cpuField.c_str());
        return 0;
    }

    std::vector<double> cancelMs(passes.size(), -1.0);
    for (std::size_t k = 0; k < passes.size(); ++k) {
        if (passMs[k] < 0.0 || (!onlyPass.empty() && onlyPass != passes[k].name))
            continue;
        double worst = 0.0;
        for (double fraction : { 0.25, 0.5, 0.75 }) {
            TimedCancel dialog;
            OptFactoryArgs args;
            auto optimizer = Create(target, dialog, args);
            optimizer->PreCheck();
            for (std::size_t j = 0; j < k; ++j)
                if (passes[j].runs(*optimizer))
                    passes[j].body(*optimizer);
            const auto start = Clock::now();
            const auto at = start
                + std::chrono::duration_cast<Clock::duration>(
                    std::chrono::duration<double, std::milli>(passMs[k] * fraction));
            char label[64];
            std::snprintf(label, sizeof label, "%s@%.2f", passes[k].name, fraction);
            g_stretches.Start(stretchMs, label, start);
            g_stretches.CancelAt(at);
            g_stretches.Asked();
            dialog.CancelAt(at);
            passes[k].body(*optimizer);
            g_stretches.Asked(true);
            g_stretches.Stop();
            const auto end = Clock::now();
            if (end > at)
                worst = std::max(worst, Ms(end - at));
            if (stretchMs > 0.0)
                std::fprintf(stderr, "answer %s@%.2f pass=%.1f latency=%.1f questions=%llu\n", passes[k].name,
                    fraction, Ms(end - start), end > at ? Ms(end - at) : 0.0, g_stretches.Questions());
            // What the cancel left is freed on the library's release thread;
            // the next measurement starts once it is done.
            optimizer.reset();
            WaitForLaterRelease();
        }
        cancelMs[k] = worst;
    }

    std::printf("{\"pass_ms\":%s%s,\"cancel_ms\":%s}\n", object(passMs).c_str(), cpuField.c_str(),
        object(cancelMs).c_str());
    return 0;
}
