// nestlatency: how long each pass of a run takes, and how long a cancel
// request takes to end it. The passes are run one by one, as the optimizer's
// own run takes them; for each pass a fresh run is taken up to that pass and
// a cancel is requested at a quarter, half and three quarters of the pass's
// uncancelled time. The latency is the longest time from the request to the
// pass's return.
//
//   nestlatency [--threads N] [--passes-only] [--cpu] [--pass NAME] <target file>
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

#include <time.h>

using namespace optimization;
using Clock = std::chrono::steady_clock;

namespace {

// Answers "cancelled" from a set moment on. Until a moment is set it reads
// no clock: the program's own dialog answers from a flag, and a clock read
// at every cancel point would weigh on the passes that ask often.
class TimedCancel final : public IOptProgressDlg
{
public:
    bool IsCancelRequested() const override
    {
        const Clock::rep at = m_at.load(std::memory_order_relaxed);
        return at != Clock::duration::max().count() && Clock::now().time_since_epoch().count() >= at;
    }
    void CancelAt(Clock::time_point at) { m_at = at.time_since_epoch().count(); }
    void Never() { m_at = Clock::duration::max().count(); }

private:
    std::atomic<Clock::rep> m_at{Clock::duration::max().count()};
};

struct Pass {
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

double Ms(Clock::duration d)
{
    return std::chrono::duration<double, std::milli>(d).count();
}

double ProcessCpuMs()
{
    timespec now {};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &now);
    return double(now.tv_sec) * 1e3 + double(now.tv_nsec) / 1e6;
}

std::unique_ptr<ParallelOptimizer> Create(const nestbench::TargetFile& target, TimedCancel& dialog,
                                          OptFactoryArgs& args)
{
    args = nestbench::BuildFactoryArgs(target, &dialog);
    IParallelOptimizer* made = IParallelOptFactory::CreateOptimizer(&args);
    return std::unique_ptr<ParallelOptimizer>(dynamic_cast<ParallelOptimizer*>(made));
}

} // namespace

constexpr const char* kUsage
    = "usage: nestlatency [--threads N] [--passes-only] [--cpu] [--pass NAME] <target file>\n";

int main(int argc, char** argv)
{
    int threads = 0;
    bool passesOnly = false;
    std::string onlyPass;
    bool cpu = false;
    std::string path;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        if (arg == "--threads" && i + 1 < argc) {
            threads = std::atoi(argv[++i]);
        } else if (arg == "--passes-only") {
            passesOnly = true;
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
        limit = std::make_unique<tbb::global_control>(tbb::global_control::max_allowed_parallelism,
                                                      static_cast<std::size_t>(threads));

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
        for (double fraction : {0.25, 0.5, 0.75}) {
            TimedCancel dialog;
            OptFactoryArgs args;
            auto optimizer = Create(target, dialog, args);
            optimizer->PreCheck();
            for (std::size_t j = 0; j < k; ++j)
                if (passes[j].runs(*optimizer))
                    passes[j].body(*optimizer);
            const auto start = Clock::now();
            const auto at = start + std::chrono::duration_cast<Clock::duration>(
                                        std::chrono::duration<double, std::milli>(passMs[k] * fraction));
            dialog.CancelAt(at);
            passes[k].body(*optimizer);
            const auto end = Clock::now();
            if (end > at)
                worst = std::max(worst, Ms(end - at));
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
