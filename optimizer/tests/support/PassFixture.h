#pragma once
// Hand-built layout sets for the tests of the improvement passes: sheets
// filled with chosen copies (counted on their trackers, as a pass would have
// left them), a dialog that cancels after a given number of queries, and a
// snapshot of a set to tell whether a pass changed it.

#include "placement/RelayoutSheet.h"
#include "state/RunPasses.h"
#include "support/PassCheck.h"
#include "support/RunFixture.h"

#include <nestcore/IOptProgressDlg.h>

#include <gtest/gtest.h>

#include <atomic>
#include <cstdint>
#include <limits>
#include <string>
#include <utility>
#include <vector>

namespace optimization::testing {

// Answers "cancelled" from the (n+1)-th query on; never before Arm().
class CancelAfter : public IOptProgressDlg
{
public:
    void Arm(long queries) { m_left = queries; }
    bool IsCancelRequested() const override
    {
        ++m_queries;
        return m_left.fetch_sub(1) <= 0;
    }
    long Queries() const { return m_queries; }

private:
    mutable std::atomic<long> m_left { std::numeric_limits<long>::max() };
    mutable std::atomic<long> m_queries { 0 };
};

// A new sheet of `stock` holding the given copies, counted on their trackers
// and appended to the running set. Null when a copy does not fit.
inline OptTopLevelLayout* AddSheet(
    ParallelOptimizer& optimizer, const StockProxy* stock, const std::vector<const PartProxy*>& copies)
{
    OptRunState& state = optimizer.Job().RunState();
    auto sheet = NewSheet(optimizer, stock);
    if (!PlaceAllInto(*sheet, copies, optimizer))
        return nullptr;
    for (const PartProxy* part : copies)
        TrackerOf(state.PartTrackers(), part)->IncrementPlacedCount();
    OptTopLevelLayout* raw = sheet.release();
    state.Layouts().Add(raw);
    state.MarkInventory();
    return raw;
}

inline std::vector<const PartProxy*> Copies(const std::shared_ptr<PartProxy>& part, int n)
{
    return std::vector<const PartProxy*>(std::size_t(n), part.get());
}

// Every sheet's stock position, group and copies with their rectangles.
inline std::string Snapshot(const ParallelOptimizer& optimizer)
{
    std::string text;
    for (const OptTopLevelLayout* sheet : optimizer.Job().RunState().Layouts().Layouts()) {
        text += "sheet stock=" + std::to_string(sheet->GetStockProxy()->GetPosition()) + " dup="
            + std::to_string(sheet->IsDuplicate()) + " count=" + std::to_string(sheet->GetDuplicateCount())
            + " style=" + std::to_string(sheet->GetGeometryStyle()) + ":";
        for (const PlacedPart* placed : sheet->GetPlacedParts()) {
            const OptRect& r = placed->GetRect();
            text += " " + std::to_string(placed->GetPart()->GetDescriptor().partNumber) + "@"
                + std::to_string(r.left) + "," + std::to_string(r.top) + "," + std::to_string(r.right) + ","
                + std::to_string(r.bottom);
        }
        text += "\n";
    }
    return text;
}

// Sheets of `stock` holding each the given copies, each left marked as tried
// for `marked` (a part every sheet holds or refuses), then the last retry:
// each sheet's tried mark after it (its part number, 0 for none) and the set.
inline std::pair<std::vector<std::int32_t>, std::string> MarksAfterLastRetry(ParallelOptimizer& optimizer,
    const StockProxy* stock, const std::vector<std::vector<const PartProxy*>>& contents,
    const PartProxy* marked)
{
    std::vector<OptTopLevelLayout*> sheets;
    for (const auto& copies : contents) {
        sheets.push_back(AddSheet(optimizer, stock, copies));
        EXPECT_NE(sheets.back(), nullptr);
        sheets.back()->SetTriedMark(marked);
    }
    RunLastRetry(optimizer);
    std::vector<std::int32_t> marks;
    for (const OptTopLevelLayout* sheet : sheets)
        marks.push_back(sheet->GetTriedMark() ? sheet->GetTriedMark()->GetDescriptor().partNumber : 0);
    return std::make_pair(marks, Snapshot(optimizer));
}

} // namespace optimization::testing
