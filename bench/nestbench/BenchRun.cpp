/*
 * Runs one nesting target through the parallel optimizer and reduces what it laid out to figures
 * and a check record. BuildFactoryArgs turns the target file's rules, stocks and parts into
 * optimizer arguments. RunTarget creates the optimizer and runs it, with an optional CancelTimer
 * thread asking for a cancel through BenchProgress. It then maps the part usage and each layout's
 * stock and placed parts back to positions in the given lists, adding up sheets, cost, cuts, waste
 * and a digest. SameResult compares two results for repeatability, and ToJson writes one result as
 * a JSON object.
 */
#include "BenchRun.h"

#include <nestcore/IParallelOptFactory.h>
#include <nestcore/IParallelOptimizer.h>
#include <nestcore/ITopLevelLayout.h>
#include <nestcore/OptProgressDlgBase.h>
#include <nestcore/PlacedPart.h>
#include <nestcore/SkipReason.h>

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <map>
#include <memory>
#include <mutex>
#include <thread>

using namespace optimization;

namespace nestbench {

namespace {

// The target's identity; the notifications carry its low 32 bits.
constexpr std::uint64_t kTargetUid = 0x0000000100000001ULL;

// Counts the start and end notifications of this bench's target only and ignores other ids.
// RunTarget copies both counts into the result.
class BenchProgress final : public OptProgressDlgBase
{
public:
    void OnRunStarted(std::uint32_t id) override
    {
        // The notification id is 32 bits wide, so the uid is cut to its low 32 bits before the
        // comparison.
        if (id == static_cast<std::uint32_t>(kTargetUid))
            ++started;
    }
    void OnRunEnded(std::uint32_t id) override
    {
        if (id == static_cast<std::uint32_t>(kTargetUid))
            ++ended;
    }
    std::uint32_t started = 0;
    std::uint32_t ended = 0;
};

// Requests a cancel on the dialog a given time after it starts, from a
// thread of its own as the program's Cancel button would; stops early when
// the run ends first.
class CancelTimer
{
public:
    using Clock = std::chrono::steady_clock;

    CancelTimer(BenchProgress& progress, double afterMs)
    {
        if (afterMs < 0.0)
            return;
        // The double milliseconds are converted to the steady clock's own tick type, and
        // duration_cast truncates toward zero.
        const auto due = Clock::now() + std::chrono::duration_cast<Clock::duration>(
                                            std::chrono::duration<double, std::milli>(afterMs));
        m_thread = std::thread([this, &progress, due] {
            std::unique_lock lock(m_mutex);
            // The predicate guards against spurious wakeups. It returns true when Stop set m_stop
            // before the deadline, and then no request is made.
            if (m_wake.wait_until(lock, due, [this] { return m_stop; }))
                return;
            // Both fields are written by this thread and read only after Stop has joined it.
            m_requestedAt = Clock::now();
            m_requested = true;
            progress.RequestCancel();
        });
    }
    // Stop after an earlier Stop does nothing, because the joined thread is no longer joinable.
    ~CancelTimer() { Stop(); }

    // Ends the timer; true (with the time of the request) when the request
    // was made.
    bool Stop(Clock::time_point* requestedAt = nullptr)
    {
        // With a negative afterMs no thread was started, so Stop returns false at once.
        if (!m_thread.joinable())
            return false;
        {
            std::lock_guard lock(m_mutex);
            // Setting the flag under the mutex means the waiting thread cannot miss it between
            // testing the predicate and blocking.
            m_stop = true;
        }
        m_wake.notify_all();
        // The join comes before m_requested and m_requestedAt are read, so their writes are
        // visible here.
        m_thread.join();
        if (requestedAt)
            *requestedAt = m_requestedAt;
        return m_requested;
    }

private:
    std::mutex m_mutex;
    std::condition_variable m_wake;
    bool m_stop = false;
    bool m_requested = false;
    Clock::time_point m_requestedAt;
    std::thread m_thread;
};

// Formats one double with the given printf format through a 64-character buffer.
std::string Number(double value, const char* format)
{
    char buf[64];
    std::snprintf(buf, sizeof buf, format, value);
    return buf;
}

// FNV-1a over 64-bit words: stable across runs and machines.
class Digest
{
public:
    void Add(std::int64_t value)
    {
        // The value is fed one byte at a time, least significant first, eight bytes per call.
        // Add(1) therefore hashes a 01 byte followed by seven zero bytes.
        auto word = static_cast<std::uint64_t>(value);
        for (int i = 0; i < 8; ++i) {
            m_hash = (m_hash ^ (word & 0xffU)) * 0x100000001b3ULL;
            word >>= 8;
        }
    }
    std::uint64_t Value() const { return m_hash; }

private:
    std::uint64_t m_hash = 0xcbf29ce484222325ULL;
};

// The digest covers each part's placed count and skip reason, then each sheet's stock, copy count
// and every copy's part, rotation and rectangle, in order. Timings, cost and waste are not part of
// it.
std::uint64_t DigestOf(const nestcheck::CheckRun& check)
{
    Digest d;
    for (const nestcheck::CheckPart& p : check.parts) {
        d.Add(p.reportedPlaced);
        d.Add(p.skipReason);
    }
    for (const nestcheck::CheckSheet& sheet : check.sheets) {
        d.Add(static_cast<std::int64_t>(sheet.stock));
        // The copy count is hashed before the copies, so the same copies split differently between
        // sheets give another digest.
        d.Add(static_cast<std::int64_t>(sheet.copies.size()));
        for (const nestcheck::CheckCopy& c : sheet.copies) {
            d.Add(static_cast<std::int64_t>(c.part));
            d.Add(c.rotated ? 1 : 0);
            d.Add(c.rect.left);
            d.Add(c.rect.top);
            d.Add(c.rect.right);
            d.Add(c.rect.bottom);
        }
    }
    return d.Value();
}

// The layout styles a sheet may be cut in under the first-cut rule: a first
// cut with the grain admits the standard layout, rip cuts first and the
// bottom off-cut; across it, the standard layout, cross cuts first and
// the side off-cut.
bool StyleAllowed(GeometryStyle style, FirstCutSpecification firstCut)
{
    switch (firstCut) {
    case FirstCutWithGrain:
        return style == StandardLayout || style == PreferRipCuts || style == MaxBottomOffCut;
    case FirstCutAcrossGrain:
        return style == StandardLayout || style == PreferCrossCuts || style == MaxSideOffCut;
    // Any other first-cut setting admits every style.
    default:
        return true;
    }
}

} // namespace

OptDim TrimmedSize(const OptDim& rough, const OptDim& trim)
{
    // Twice the trim is worked out in 64 bits and capped at the largest encodable size. A rough 48
    // in with a 0.25 in trim leaves 47.5 in.
    const std::int64_t twice = std::min<std::int64_t>(2LL * trim.ToEncodedInt(),
                                                      static_cast<std::int64_t>(OptDim::MAX_INCHES) *
                                                          OptDim::DIM_SCALE_FACTOR);
    // Within the tolerance a trim may exceed half the size; the rest is then
    // a few counts below zero, which is zero.
    if (rough.ToEncodedInt() <= twice)
        return OptDim::Zero;
    // The difference here is positive and below rough, so it fits back into 32 bits.
    return OptDim::FromInternalRep(static_cast<std::int32_t>(rough.ToEncodedInt() - twice));
}

OptFactoryArgs BuildFactoryArgs(const TargetFile& target, IOptProgressDlg* dialog)
{
    OptFactoryArgs args;
    args.primaryObjective = static_cast<OptObjective_t>(target.objective);
    args.stockComparerKind = target.comparer;
    args.offcutsFirst = target.offcutsFirst;
    args.inventoryFirst = target.inventoryFirst;
    args.localOptMode = target.localMode;
    args.modeOption = target.modeOption;
    // The kerf is converted once and serves both the cutting rules and each part's padded area.
    const OptDim kerf = OptDim::FromInches(target.rules.kerf);
    args.rules = CuttingRules(kerf, static_cast<FirstCutSpecification>(target.rules.firstCut), target.rules.grain,
                              OptDim::FromInches(target.rules.padding), static_cast<GeometryStyle>(target.rules.style));
    for (const StockLine& s : target.stocks) {
        CanvasDescriptorArgs c;
        c.roughWidth = OptDim::FromInches(s.width);
        c.roughLength = OptDim::FromInches(s.length);
        c.tbTrim = OptDim::FromInches(s.tbTrim);
        c.lrTrim = OptDim::FromInches(s.lrTrim);
        c.trimmedWidth = TrimmedSize(c.roughWidth, c.tbTrim);
        c.trimmedLength = TrimmedSize(c.roughLength, c.lrTrim);
        c.fullStockCost = s.cost;
        InitialInventory inventory;
        inventory.unlimited = s.unlimited;
        // Unlimited stock reports 0 available; the count applies only to limited stock.
        inventory.available = s.unlimited ? 0 : s.count;
        inventory.usableBeyondCount = s.buyMore;
        inventory.offCut = s.offcut;
        // Each stock becomes a proxy that carries its canvas, its inventory and the shared rules.
        args.stocks.push_back(
            std::make_shared<StockProxy>(nullptr, nullptr, CanvasDescriptor(c), inventory, args.rules));
    }
    for (const PartLine& p : target.parts) {
        PartDescriptor d;
        d.partNumber = p.number;
        d.copies = p.copies;
        d.width = OptDim::FromInches(p.width);
        d.length = OptDim::FromInches(p.length);
        d.excluded = 0;
        // The encoded area is multiplied in 64 bits, because the product of two encoded sizes can
        // exceed 32 bits.
        d.areaCounts = static_cast<std::int64_t>(d.width.ToEncodedInt()) * d.length.ToEncodedInt();
        // The program keeps square parts from turning: turning one changes nothing.
        d.orientation = d.width == d.length ? static_cast<std::int32_t>(OrientationAsGiven) : p.orientation;
        // One kerf is added to each side in inches. A 10 by 20 in part with a 0.125 in kerf pads
        // to 10.125 by 20.125.
        d.paddedArea = (d.width.GetInches() + kerf.GetInches()) * (d.length.GetInches() + kerf.GetInches());
        d.area = d.width.GetInches() * d.length.GetInches();
        d.furtherLength = d.width;
        args.parts.push_back(std::make_shared<PartProxy>(nullptr, d));
    }
    // The target proxy carries kTargetUid, so BenchProgress can match the run's notifications.
    args.target = OptTargetProxy(nullptr, kTargetUid, false);
    args.progressDlg = dialog;
    return args;
}

BenchResult RunTarget(const TargetFile& target, double cancelAfterMs)
{
    BenchResult result;
    BenchProgress progress;
    OptFactoryArgs args = BuildFactoryArgs(target, &progress);
    // The optimizer keeps a pointer to args, which stays alive until RunTarget returns.
    std::unique_ptr<IParallelOptimizer> optimizer(IParallelOptFactory::CreateOptimizer(&args));
    if (!optimizer) {
        result.error = "the optimizer could not be created";
        return result;
    }
    const auto start = std::chrono::steady_clock::now();
    CancelTimer timer(progress, cancelAfterMs);
    const bool finished = optimizer->Run();
    const auto end = std::chrono::steady_clock::now();
    CancelTimer::Clock::time_point requestedAt;
    // cancelMs is the time from the cancel request to Run's return, and it is set only when the
    // request was made.
    if (timer.Stop(&requestedAt))
        result.cancelMs = std::chrono::duration<double, std::milli>(end - requestedAt).count();
    result.ms = std::chrono::duration<double, std::milli>(end - start).count();
    result.runStarted = progress.started;
    result.runEnded = progress.ended;
    // An unfinished run counts as cancelled only when cancelMs holds a non-negative time.
    // Otherwise it is an error and no check record is built.
    result.cancelled = !finished && result.cancelMs >= 0.0;
    if (!finished && !result.cancelled) {
        result.error = "the run failed";
        return result;
    }

    // These maps lead from proxy addresses back to positions in the argument lists, so usage and
    // layouts can be recorded by index.
    std::map<const StockProxy*, std::size_t> stockIndex;
    std::map<const PartProxy*, std::size_t> partIndex;
    nestcheck::CheckRun& check = result.check;
    check.kerf = args.rules.GetKerf().ToEncodedInt();
    check.firstCut = static_cast<int>(args.rules.GetFirstCutSpecification());
    for (std::size_t i = 0; i < args.stocks.size(); ++i) {
        const StockProxy& s = *args.stocks[i];
        stockIndex[&s] = i;
        check.stocks.push_back({s.GetCanvas().GetTrimmedWidth().ToEncodedInt(),
                                s.GetCanvas().GetTrimmedLength().ToEncodedInt(), s.GetInventory().unlimited,
                                s.GetInventory().available, s.GetInventory().usableBeyondCount});
    }
    for (std::size_t i = 0; i < args.parts.size(); ++i) {
        const PartDescriptor& d = args.parts[i]->GetDescriptor();
        partIndex[args.parts[i].get()] = i;
        // The last two fields, placed count and skip reason, start at 0 and are filled from the
        // part usage below. A part the usage does not name keeps 0 placed.
        check.parts.push_back({d.partNumber, d.width.ToEncodedInt(), d.length.ToEncodedInt(), d.copies, d.orientation,
                               0, 0});
    }
    for (const auto& [proxy, tracker] : optimizer->GetPartUsage()) {
        auto it = partIndex.find(proxy);
        if (it == partIndex.end()) {
            result.error = "the part usage names a part that was not given";
            return result;
        }
        check.parts[it->second].reportedPlaced = tracker->GetPlacedCopiesCount();
        check.parts[it->second].skipReason = static_cast<std::uint32_t>(tracker->GetSkipReason());
    }

    result.sheetsByStock.assign(args.stocks.size(), 0);
    double placedArea = 0.0;
    double roughArea = 0.0;
    std::vector<ITopLevelLayout*> layouts;
    optimizer->GetLayouts(layouts);
    for (const ITopLevelLayout* layout : layouts) {
        // A stock or part that is not in the given lists returns an error before result.ok is set.
        auto stock = stockIndex.find(layout->GetStockProxy());
        if (stock == stockIndex.end()) {
            result.error = "a layout names a stock that was not given";
            return result;
        }
        nestcheck::CheckSheet sheet;
        sheet.stock = stock->second;
        const CanvasDescriptor& canvas = args.stocks[sheet.stock]->GetCanvas();
        ++result.sheets;
        ++result.sheetsByStock[sheet.stock];
        // Cost and rough area are added per sheet laid, so two sheets of one stock count its cost
        // twice.
        result.cost += canvas.GetFullStockCost();
        roughArea += canvas.GetRoughArea();
        result.cuts += layout->GetNumberOfCuts(true);
        result.cutLength += layout->GetCutLengthInches(true);
        for (const PlacedPart* placed : layout->GetPlacedParts()) {
            auto part = partIndex.find(placed->GetPartProxy());
            if (part == partIndex.end()) {
                result.error = "a layout holds a part that was not given";
                return result;
            }
            const OptRect& r = placed->GetRect();
            sheet.copies.push_back({part->second, {r.left, r.top, r.right, r.bottom}, placed->IsRotated()});
            // The placed area is the part's own area in inches, so kerf padding counts as waste.
            placedArea += args.parts[part->second]->GetDescriptor().area;
        }
        // The sheet's other styles that hold the same copies.
        std::vector<std::size_t> own;
        for (const nestcheck::CheckCopy& c : sheet.copies)
            own.push_back(c.part);
        // own holds the sorted part indices on this sheet. A variant is kept only when its sorted
        // indices equal them, duplicates included.
        std::sort(own.begin(), own.end());
        for (GeometryStyle style :
            { StandardLayout, PreferRipCuts, PreferCrossCuts, MaxSideOffCut, MaxBottomOffCut }) {
            // The layout's own style is skipped, and so is any style the first-cut rule forbids.
            if (style == layout->GetGeometryStyle()
                || !StyleAllowed(style, args.rules.GetFirstCutSpecification()))
                continue;
            // The variant is owned here, and a null one means that style has no layout for this
            // sheet.
            const std::unique_ptr<ITopLevelLayout> variant(layout->GetStyleLayout(style));
            if (!variant)
                continue;
            std::vector<nestcheck::CheckCopy> copies;
            std::vector<std::size_t> parts;
            for (const PlacedPart* placed : variant->GetPlacedParts()) {
                auto part = partIndex.find(placed->GetPartProxy());
                // Collecting stops at the first unknown part, and the variant is kept only if what
                // was gathered still equals own.
                if (part == partIndex.end())
                    break;
                const OptRect& r = placed->GetRect();
                copies.push_back({ part->second, { r.left, r.top, r.right, r.bottom }, placed->IsRotated() });
                parts.push_back(part->second);
            }
            std::sort(parts.begin(), parts.end());
            if (parts == own)
                sheet.otherStyles.push_back(std::move(copies));
        }
        check.sheets.push_back(std::move(sheet));
    }
    for (const nestcheck::CheckPart& p : check.parts) {
        result.placed += p.reportedPlaced;
        // Unplaced copies are the copies minus the placed ones, floored at 0: 5 copies with 3
        // placed leave 2.
        const std::uint64_t unplaced = p.copies > p.reportedPlaced ? p.copies - p.reportedPlaced : 0;
        result.skipped += unplaced;
        // Only copies skipped for lack of inventory count as short of stock.
        if (p.skipReason == optimization::SkipNotEnoughInventory)
            result.shortOfStock += unplaced;
    }
    // Waste is the share of rough area not covered by parts: 30 sq in placed on 100 sq in rough
    // gives 70%. With no sheets it is 0.
    result.wastePct = roughArea > 0.0 ? 100.0 * (1.0 - placedArea / roughArea) : 0.0;
    result.digest = DigestOf(check);
    result.ok = true;
    return result;
}

bool SameResult(const BenchResult& a, const BenchResult& b)
{
    // Only counts, part usage and layouts are compared, not cost, waste, cut length, timings or
    // digest.
    if (a.ok != b.ok || a.sheets != b.sheets || a.sheetsByStock != b.sheetsByStock || a.placed != b.placed ||
        a.skipped != b.skipped || a.cuts != b.cuts || a.check.sheets.size() != b.check.sheets.size() ||
        a.check.parts.size() != b.check.parts.size())
        return false;
    // The part usage too: the same copies placed and the same skip reasons.
    for (std::size_t p = 0; p < a.check.parts.size(); ++p)
        if (a.check.parts[p].reportedPlaced != b.check.parts[p].reportedPlaced ||
            a.check.parts[p].skipReason != b.check.parts[p].skipReason)
            return false;
    for (std::size_t s = 0; s < a.check.sheets.size(); ++s) {
        const auto& x = a.check.sheets[s];
        const auto& y = b.check.sheets[s];
        // Sheets and their copies are compared in order, so the same layouts in another order
        // count as different.
        if (x.stock != y.stock || x.copies.size() != y.copies.size())
            return false;
        for (std::size_t c = 0; c < x.copies.size(); ++c) {
            const auto& p = x.copies[c];
            const auto& q = y.copies[c];
            if (p.part != q.part || p.rotated != q.rotated || p.rect.left != q.rect.left || p.rect.top != q.rect.top ||
                p.rect.right != q.rect.right || p.rect.bottom != q.rect.bottom)
                return false;
        }
    }
    return true;
}

std::string ToJson(const BenchResult& r, long peakKb)
{
    std::string s = "{\"sheets\":" + std::to_string(r.sheets) + ",\"sheets_by_stock\":[";
    for (std::size_t i = 0; i < r.sheetsByStock.size(); ++i)
        s += (i ? "," : "") + std::to_string(r.sheetsByStock[i]);
    s += "],\"placed\":" + std::to_string(r.placed);
    s += ",\"skipped\":" + std::to_string(r.skipped);
    s += ",\"short\":" + std::to_string(r.shortOfStock);
    s += ",\"waste_pct\":" + Number(r.wastePct, "%.4f");
    s += ",\"cost\":" + Number(r.cost, "%.4f");
    s += ",\"cuts\":" + std::to_string(r.cuts);
    s += ",\"cut_length\":" + Number(r.cutLength, "%.4f");
    char digest[24];
    // The digest is written as sixteen hex digits with leading zeros.
    std::snprintf(digest, sizeof digest, "%016llx", static_cast<unsigned long long>(r.digest));
    s += ",\"digest\":\"" + std::string(digest) + "\"";
    s += ",\"ms\":" + Number(r.ms, "%.3f");
    // cancel_ms appears only when a cancel time was recorded, and peak_kb only when the caller
    // passes a non-negative value.
    if (r.cancelMs >= 0.0)
        s += ",\"cancel_ms\":" + Number(r.cancelMs, "%.3f");
    if (peakKb >= 0)
        s += ",\"peak_kb\":" + std::to_string(peakKb);
    s += "}";
    return s;
}

} // namespace nestbench
