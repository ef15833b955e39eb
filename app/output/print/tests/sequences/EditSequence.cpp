/*
 * Builds random edit sequences from a seed, writes them as text and reads them back, and cuts a
 * failing one down. MakeSequence draws everything from one mt19937_64: first the project, then the
 * length, then for each step a weighted kind from kKinds and a pick and a value below 1000, with
 * extra steps added around folder changes and undos. Describe writes "Project: Kind pick value;
 * ..." and ParseSequence reads that form back. Shrink uses a caller's run callback to drop steps
 * while the same check still fails.
 */
#include "EditSequence.h"

#include <QStringList>

#include <array>
#include <random>

namespace edit_sequences {

namespace {

// Links a StepKind to the name Describe writes and ParseSequence looks up, and to its share of
// PickKind's draws.
struct KindName
{
    StepKind kind;
    const char* name;
    int weight; // how often a random sequence takes it
};

// PickKind walks this array in order, so reordering, adding or reweighting entries changes the
// sequence every seed gives; described sequences still parse, because they go by name. A name
// listed twice would parse as its first entry.
constexpr std::array kKinds = {
    KindName { StepKind::Pin, "Pin", 4 },
    KindName { StepKind::Unpin, "Unpin", 3 },
    KindName { StepKind::UnpinAll, "UnpinAll", 1 },
    KindName { StepKind::DragOnSheet, "DragOnSheet", 4 },
    KindName { StepKind::DragToUnplaced, "DragToUnplaced", 3 },
    KindName { StepKind::DropBack, "DropBack", 3 },
    KindName { StepKind::SlideBack, "SlideBack", 2 },
    KindName { StepKind::Undo, "Undo", 5 },
    KindName { StepKind::Redo, "Redo", 4 },
    KindName { StepKind::UndoAll, "UndoAll", 2 },
    KindName { StepKind::RedoAll, "RedoAll", 1 },
    KindName { StepKind::Lock, "Lock", 2 },
    KindName { StepKind::Unlock, "Unlock", 2 },
    KindName { StepKind::PartCopies, "PartCopies", 2 },
    KindName { StepKind::PartSize, "PartSize", 2 },
    KindName { StepKind::PartAdded, "PartAdded", 1 },
    KindName { StepKind::PartDeleted, "PartDeleted", 1 },
    KindName { StepKind::RowPrice, "RowPrice", 1 },
    KindName { StepKind::RowCount, "RowCount", 1 },
    KindName { StepKind::RowSize, "RowSize", 2 },
    KindName { StepKind::RowAdded, "RowAdded", 1 },
    KindName { StepKind::HideDupes, "HideDupes", 2 },
    KindName { StepKind::ShowDupes, "ShowDupes", 2 },
    KindName { StepKind::Rerun, "Rerun", 1 },
    KindName { StepKind::SaveAndReopen, "SaveAndReopen", 1 },
    KindName { StepKind::RemoveEmptyDiagram, "RemoveEmptyDiagram", 2 },
    KindName { StepKind::PinAll, "PinAll", 2 },
    KindName { StepKind::ShowStyle, "ShowStyle", 3 },
    KindName { StepKind::DragAsOneStep, "DragAsOneStep", 3 },
    KindName { StepKind::PartRotated, "PartRotated", 1 },
    KindName { StepKind::PartMaterial, "PartMaterial", 1 },
    KindName { StepKind::PartName, "PartName", 1 },
    KindName { StepKind::MaterialGrain, "MaterialGrain", 1 },
    KindName { StepKind::MaterialKerf, "MaterialKerf", 1 },
    KindName { StepKind::MaterialRenamed, "MaterialRenamed", 1 },
    KindName { StepKind::MaterialAdded, "MaterialAdded", 1 },
    KindName { StepKind::MaterialDeleted, "MaterialDeleted", 1 },
    KindName { StepKind::RowDeleted, "RowDeleted", 1 },
    KindName { StepKind::RowOffCut, "RowOffCut", 1 },
    KindName { StepKind::RowTrims, "RowTrims", 1 },
    KindName { StepKind::RowThickness, "RowThickness", 1 },
    KindName { StepKind::RowsPasted, "RowsPasted", 1 },
    KindName { StepKind::UnitsSwitched, "UnitsSwitched", 1 },
    KindName { StepKind::ProjectSettings, "ProjectSettings", 1 },
    KindName { StepKind::PartsRenumbered, "PartsRenumbered", 1 },
    KindName { StepKind::PartsPasted, "PartsPasted", 1 },
    KindName { StepKind::VendorEdited, "VendorEdited", 3 },
    KindName { StepKind::MaterialsFolderMoved, "MaterialsFolderMoved", 2 },
    KindName { StepKind::MaterialsFolderBack, "MaterialsFolderBack", 2 },
    KindName { StepKind::MaterialsFolderOdd, "MaterialsFolderOdd", 2 },
    KindName { StepKind::ProRateSwitched, "ProRateSwitched", 1 },
    KindName { StepKind::RowVendorChanged, "RowVendorChanged", 2 },
    KindName { StepKind::PartRowAdded, "PartRowAdded", 1 },
    KindName { StepKind::UndoAllOffLayouts, "UndoAllOffLayouts", 1 },
};

// Indexed by the Project value, both in Describe and in ParseSequence's cast, so its order is the
// order of the Project values.
constexpr std::array kProjects = {
    "PanelsAndDrawers",
    "BacksAndShelf",
    "TwoPricesOfOneSize",
    "LimitedWithAnOffCut",
    "TwoMaterialsAlike",
};

// The generator's raw numbers only: the standard distributions differ
// between libraries, and a seed must give the same sequence everywhere.
std::uint32_t Below(std::mt19937_64& random, std::uint32_t bound)
{
    // bound must not be zero; Below(random, 31) gives 0 to 30.
    return static_cast<std::uint32_t>(random() % bound);
}

// The weights' sum is the range of the draw, and each kind owns a run of it in array order: Pin
// takes 0–3, Unpin 4–6 and UnpinAll 7, so a draw of 5 gives Unpin.
StepKind PickKind(std::mt19937_64& random)
{
    int total = 0;
    for (const KindName& kind : kKinds)
        total += kind.weight;
    int left = static_cast<int>(Below(random, static_cast<std::uint32_t>(total)));
    for (const KindName& kind : kKinds) {
        if (left < kind.weight)
            return kind.kind;
        left -= kind.weight;
    }
    return StepKind::Undo;
}

bool IsFolderChange(StepKind kind)
{
    return kind == StepKind::MaterialsFolderMoved || kind == StepKind::MaterialsFolderBack
        || kind == StepKind::MaterialsFolderOdd;
}

// A VendorEdited step's value that deletes a vendor (one of three values
// adds, renames or deletes), kept below 1000.
std::uint32_t VendorDeleteValue(std::uint32_t value)
{
    // value % 333 lies between 0 and 332, so the result runs from 2 to 998 and always leaves 2
    // when divided by 3; for example, 500 gives 3 × 167 + 2 = 503.
    return 3 * (value % 333) + 2;
}

} // namespace

// Draw order is part of what a seed means: project, length, then per step the kind, the optional
// coin, the pick and the value. Moving any draw changes every seed's sequence.
Sequence MakeSequence(std::uint64_t seed)
{
    std::mt19937_64 random(seed);
    Sequence sequence;
    sequence.project = static_cast<Project>(Below(random, kProjectCount));
    // Between 10 and 40 steps.
    const std::uint32_t length = 10 + Below(random, 31);
    const auto add = [&](StepKind kind) {
        const std::uint32_t pick = Below(random, 1000);
        const std::uint32_t value = Below(random, 1000);
        sequence.steps.push_back({ kind, pick, value });
    };
    // One pass can add two steps (VendorEdited and the kind) or three (Undo, ShowStyle, Redo), so
    // the list can grow past length by up to two.
    while (sequence.steps.size() < length) {
        const StepKind kind = PickKind(random);
        // A vendor deleted just before the library is read anew: the read
        // finds rows on a vendor the file keeps no name for, which their
        // delete's undo must find again. Met by chance too rarely.
        if (IsFolderChange(kind) && Below(random, 2) == 0) {
            add(StepKind::VendorEdited);
            // The drawn value is mapped rather than drawn again, so this branch uses no draw
            // beyond its coin.
            sequence.steps.back().value = VendorDeleteValue(sequence.steps.back().value);
        }
        add(kind);
        // A style shown between an undo and its redo is the user's choice,
        // which the redo and every redo after an undo must keep: a pair of
        // style buttons met by chance too rarely to find it.
        if (kind == StepKind::Undo && Below(random, 3) == 0) {
            add(StepKind::ShowStyle);
            add(StepKind::Redo);
        }
    }
    // Trims any overshoot so the length drawn is the length kept.
    sequence.steps.resize(length);
    return sequence;
}

// Exact, case-sensitive match on the name; an unknown name gives nullopt.
std::optional<StepKind> FindStepKind(const QString& name)
{
    for (const KindName& kind : kKinds)
        if (name == QLatin1String(kind.name))
            return kind.kind;
    return std::nullopt;
}

std::vector<StepKind> AllStepKinds()
{
    std::vector<StepKind> kinds;
    for (const KindName& kind : kKinds)
        kinds.push_back(kind.kind);
    return kinds;
}

// Returns an empty string for a kind not in kKinds, and Describe's text with such a step would
// then fail to parse.
QString StepKindName(StepKind kind)
{
    for (const KindName& known : kKinds)
        if (known.kind == kind)
            return QLatin1String(known.name);
    return QString();
}

// Gives text such as "BacksAndShelf: Pin 12 503; Undo 0 7". sequence.project must index kProjects.
QString Describe(const Sequence& sequence)
{
    QStringList steps;
    for (const Step& step : sequence.steps)
        steps << QStringLiteral("%1 %2 %3").arg(StepKindName(step.kind)).arg(step.pick).arg(step.value);
    return QLatin1String(kProjects[static_cast<std::size_t>(sequence.project)]) + QStringLiteral(": ")
        + steps.join(QStringLiteral("; "));
}

// Fails as a whole on an unknown project, on any item that is not exactly three space-separated
// words, on an unknown kind, or on a pick or value that toUInt cannot read. Numbers are not held
// below 1000, and nothing after the colon gives a sequence with no steps.
std::optional<Sequence> ParseSequence(const QString& text)
{
    const QString project = text.section(QLatin1Char(':'), 0, 0).trimmed();
    Sequence sequence;
    bool known = false;
    for (std::size_t i = 0; i < kProjects.size(); ++i)
        if (project == QLatin1String(kProjects[i])) {
            sequence.project = static_cast<Project>(i);
            known = true;
        }
    if (!known)
        return std::nullopt;
    // Everything after the first colon.
    const QString steps = text.section(QLatin1Char(':'), 1).trimmed();
    for (const QString& item : steps.split(QLatin1Char(';'), Qt::SkipEmptyParts)) {
        const QStringList words = item.split(QLatin1Char(' '), Qt::SkipEmptyParts);
        if (words.size() != 3)
            return std::nullopt;
        const std::optional<StepKind> found = FindStepKind(words[0]);
        bool pickRead = false;
        bool valueRead = false;
        const std::uint32_t pick = words[1].toUInt(&pickRead);
        const std::uint32_t value = words[2].toUInt(&valueRead);
        if (!found || !pickRead || !valueRead)
            return std::nullopt;
        sequence.steps.push_back({ *found, pick, value });
    }
    return sequence;
}

// outcome must be failing's own result. Steps after the failed one are cut first. Each pass then
// tries removing each remaining step in turn, last to first, which costs one run per step, and
// passes repeat until one removes nothing.
Sequence Shrink(const Sequence& failing, const Outcome& outcome, const SequenceRun& run)
{
    Sequence shortest = failing;
    shortest.steps.resize(static_cast<std::size_t>(outcome.failedStep) + 1);
    // One pass from the last step to the first; a pass that left out
    // anything is followed by another.
    bool shorter = true;
    while (shorter) {
        shorter = false;
        for (std::size_t i = shortest.steps.size(); i-- > 0;) {
            // The truncation below can leave the list shorter than i partway through a pass.
            if (i >= shortest.steps.size())
                continue;
            Sequence candidate = shortest;
            candidate.steps.erase(candidate.steps.begin() + static_cast<std::ptrdiff_t>(i));
            const Outcome again = run(candidate);
            // Requiring the same check keeps a different failure from taking the place of the one
            // being shrunk.
            if (again.Failed() && again.check == outcome.check) {
                // Whatever came after the new failing step goes as well.
                candidate.steps.resize(static_cast<std::size_t>(again.failedStep) + 1);
                shortest = std::move(candidate);
                shorter = true;
            }
        }
    }
    return shortest;
}

} // namespace edit_sequences
