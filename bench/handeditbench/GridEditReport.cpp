/*
 * Turns each kind's GridEditFigures into members of one JSON line and folds them into overall
 * figures. GridEditMembers appends every kind's times into one StepTimes, sums history bytes and
 * sheets laid anew, and keeps an undo or redo check false once any kind failed it. It writes the
 * overall members followed by one object per kind. AllUndoneAndRedone gives that pass or fail
 * alone.
 */
#include "GridEditReport.h"

#include "Measures.h"

#include <cstdio>

namespace {

const char* Truth(bool value)
{
    return value ? "true" : "false";
}

// Writes "name":{"median":m,"max":x} to two decimals; snprintf cuts the text at the 120-byte
// buffer rather than writing past it.
std::string MedianAndMax(const char* name, const std::vector<double>& values)
{
    char member[120];
    std::snprintf(
        member, sizeof member, "\"%s\":{\"median\":%.2f,\"max\":%.2f}", name, Median(values), Max(values));
    return member;
}

// Step by step, a move's time and the optimization's after it together.
std::vector<double> Together(const std::vector<double>& move, const std::vector<double>& rerun)
{
    std::vector<double> sums(move);
    // Only steps present in both lists are added; any longer tail of the move list is kept as it
    // is.
    for (std::size_t i = 0; i < sums.size() && i < rerun.size(); ++i)
        sums[i] += rerun[i];
    return sums;
}

std::string Figures(
    const StepTimes& times, long long historyBytes, std::size_t sheetsLaidAnew, bool undoOk, bool redoOk)
{
    const std::size_t steps = times.edit.size();
    std::string out = "\"steps\":" + std::to_string(steps);
    for (const std::string& member : { MedianAndMax("edit_ms", times.edit),
             MedianAndMax("edit_cpu_ms", times.editCpu), MedianAndMax("edit_rerun_ms", times.editRerun),
             MedianAndMax("undo_cpu_ms", times.undoCpu), MedianAndMax("redo_cpu_ms", times.redoCpu),
             MedianAndMax("undo_ms", times.undo), MedianAndMax("undo_rerun_ms", times.undoRerun),
             MedianAndMax("undo_with_rerun_ms", Together(times.undo, times.undoRerun)),
             MedianAndMax("redo_ms", times.redo), MedianAndMax("redo_rerun_ms", times.redoRerun),
             MedianAndMax("redo_with_rerun_ms", Together(times.redo, times.redoRerun)) })
        out += "," + member;
    // Integer division, with 0 written when there were no steps or no sheets laid anew. For
    // example, 3000000 bytes over 40 steps gives 75000.
    out += ",\"bytes_per_step\":" + std::to_string(steps ? historyBytes / static_cast<long long>(steps) : 0);
    char anew[80];
    std::snprintf(anew, sizeof anew, ",\"sheets_laid_anew_per_step\":%.1f,\"bytes_per_sheet_laid_anew\":%lld",
        steps ? static_cast<double>(sheetsLaidAnew) / static_cast<double>(steps) : 0.0,
        sheetsLaidAnew ? historyBytes / static_cast<long long>(sheetsLaidAnew) : 0);
    out += anew;
    return out + ",\"undo_ok\":" + Truth(undoOk) + ",\"redo_ok\":" + Truth(redoOk);
}

} // namespace

std::string GridEditMembers(const std::map<std::string, GridEditFigures>& byKind)
{
    StepTimes all;
    long long historyBytes = 0;
    std::size_t sheetsLaidAnew = 0;
    bool undoOk = true;
    bool redoOk = true;
    std::string kinds;
    // std::map gives the kinds in key order, so the objects come out part_copies, part_length,
    // row_inventory, row_price.
    for (const auto& [kind, figures] : byKind) {
        all.Append(figures.times);
        historyBytes += figures.historyBytes;
        sheetsLaidAnew += figures.sheetsLaidAnew;
        undoOk = undoOk && figures.undoOk;
        redoOk = redoOk && figures.redoOk;
        kinds += (kinds.empty() ? "\"" : ",\"") + kind + "\":{"
            + Figures(
                figures.times, figures.historyBytes, figures.sheetsLaidAnew, figures.undoOk, figures.redoOk)
            + "}";
    }
    // The kinds last, so that the line's overall figures read first.
    return Figures(all, historyBytes, sheetsLaidAnew, undoOk, redoOk) + ",\"kinds\":{" + kinds + "}";
}

bool AllUndoneAndRedone(const std::map<std::string, GridEditFigures>& byKind)
{
    for (const auto& [kind, figures] : byKind)
        if (!figures.undoOk || !figures.redoOk)
            return false;
    return true;
}
