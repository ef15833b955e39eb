#pragma once
// Random sequences of the user's edits of a small project, written so that
// a failing one can be kept as text, read back and made shorter.
//
// A step names what the user does and carries two random numbers; what
// they pick (which thumbnail, which part, which row, which new size) is
// decided when the step runs, from the project as it stands then. So any
// sequence with steps left out is still a sequence that can run.

#include <QString>

#include <cstdint>
#include <functional>
#include <optional>
#include <vector>

namespace edit_sequences {

enum class StepKind : int {
    Pin,
    Unpin,
    UnpinAll,
    DragOnSheet,
    DragToUnplaced,
    DropBack,
    SlideBack,
    Undo,
    Redo,
    UndoAll,
    RedoAll,
    Lock,
    Unlock,
    PartCopies,
    PartSize,
    PartAdded,
    PartDeleted,
    RowPrice,
    RowCount,
    RowSize,
    RowAdded,
    HideDupes,
    ShowDupes,
    Rerun,
    SaveAndReopen,
    RemoveEmptyDiagram,
    PinAll,
    ShowStyle, // a style button of the layouts page: no command
    DragAsOneStep, // the turn to Manual Edit, the pin and the move, undone as one
    PartRotated, // a drag that turns the part
    PartMaterial,
    PartName,
    MaterialGrain,
    MaterialKerf,
    MaterialRenamed,
    MaterialAdded, // a copy of a project's material, alike in every row
    MaterialDeleted,
    RowDeleted,
    RowOffCut,
    RowTrims,
    RowThickness,
    RowsPasted,
    UnitsSwitched,
    ProjectSettings,
    PartsRenumbered,
    PartsPasted,
    VendorEdited, // a vendor added, renamed or deleted in the vendors dialog
    MaterialsFolderMoved, // Preferences: the second library, the same materials at other prices
    MaterialsFolderBack, // Preferences: the first library again
    MaterialsFolderOdd, // Preferences: a third library, one of the project's materials missing, one renamed
    ProRateSwitched, // Preferences: costs pro-rated, or no longer
    RowVendorChanged, // a stock row's vendor chosen from the library's list
    PartRowAdded, // a new row of the Parts page: no material chosen yet
    UndoAllOffLayouts, // Undo all on the Parts page, which runs nothing between the undos
};

struct Step
{
    StepKind kind;
    std::uint32_t pick = 0; // which thumbnail, part or row
    std::uint32_t value = 0; // which part on it, which new value

    bool operator==(const Step&) const = default;
};

// The small projects a sequence starts from.
enum class Project : int {
    PanelsAndDrawers, // one material: a stack of identical sheets and a mixed one
    BacksAndShelf, // a stack of five identical sheets and a sheet of its own
    TwoPricesOfOneSize, // two rows of one size at two prices, one limited, beside a second material
    LimitedWithAnOffCut, // three materials; limited stock that cannot be bought again, an off-cut
    TwoMaterialsAlike, // two materials with the same rows, parts of one size on each
};
constexpr int kProjectCount = 5;

struct Sequence
{
    Project project = Project::PanelsAndDrawers;
    std::vector<Step> steps;

    bool operator==(const Sequence&) const = default;
};

// The sequence of a seed: its project and 10 to 40 steps. An undo is
// often followed by a style shown and a redo: the redo must keep the style.
Sequence MakeSequence(std::uint64_t seed);

// A kind of step by its name in a described sequence ("DragOnSheet"), and
// every kind there is.
std::optional<StepKind> FindStepKind(const QString& name);
std::vector<StepKind> AllStepKinds();
QString StepKindName(StepKind kind);

// "TwoPricesOfOneSize: Pin 3 0; DragOnSheet 1 2; Undo 0 0", and back.
QString Describe(const Sequence& sequence);
std::optional<Sequence> ParseSequence(const QString& text);

// What a run of a sequence found first: the step after which a check
// failed (-1: none failed), which check, and what it saw.
struct Outcome
{
    int failedStep = -1;
    QString check;
    QString detail;

    bool Failed() const { return failedStep >= 0; }
};

using SequenceRun = std::function<Outcome(const Sequence&)>;

// The shortest sequence found that still fails the same check: the steps
// after the failing one are cut, then single steps are left out while the
// run still fails so, until no step can go.
Sequence Shrink(const Sequence& failing, const Outcome& outcome, const SequenceRun& run);

} // namespace edit_sequences
