#pragma once
// The program-wide table behind diagram labels such as A1, A2, B1: a letter
// per target, an ordinal and sheet numbers per stack, and for each part the
// stacks its copies lie on. The parts grid, the layouts window and the
// printouts read it.

#include "optimization/IdenticalDiagramStack.h"

#include <QString>

#include <map>
#include <memory>
#include <set>
#include <vector>

class CMilledPart;
class DisplayDiagram;
class OptTargetBase;
class OptimizationTarget;

struct DiagramStackEntry
{
    StackPtr stack;
    int ordinal = 0; // 1-based within the target
    int firstSheet = 0; // 1-based within the target
    std::uint32_t copies = 0;
    // Where the stack's target comes in the lettering, 0 when unlettered: a
    // part may lie on a pinned sheet of another target (its material split
    // from the sheet's on unlock), and lists it after its own, by letter.
    int targetRank = 0;

    friend bool operator<(const DiagramStackEntry& a, const DiagramStackEntry& b)
    {
        return a.targetRank != b.targetRank ? a.targetRank < b.targetRank : a.ordinal < b.ordinal;
    }
};
using DiagramPartEntry = std::set<DiagramStackEntry>;

class DiagramIndex
{
public:
    void Clear();
    // Forgets stacks and parts, keeps the letters.
    void ClearDiagrams();
    // Letters from scratch, the targets ordered by kind, name and thickness.
    void AssignTargetLetters(std::vector<std::shared_ptr<OptTargetBase>> targets);
    // Records one target's stacks, replacing what the target had recorded
    // before. The numbers follow the stacks' result order as it is when they
    // are asked for: whatever changed what the order reads (a pin, an edit,
    // its undo, a stock row's size) renumbers without a call.
    void AddTargetResults(const std::shared_ptr<OptimizationTarget>& target, StackList stacks);

    // The letter of the stack's target; the stack must be recorded and its
    // target lettered (std::out_of_range otherwise).
    QString GetDiagramLabel(const StackPtr& stack) const;
    // As GetDiagramLabel, but empty for a stack or target it does not know:
    // painters may ask while the index is being rebuilt.
    QString FindDiagramLabel(const StackPtr& stack) const;
    QString FindTargetLetter(const OptTargetBase* target) const;
    // Where the target comes in the lettering (1 for "A"), 0 when unlettered.
    int FindTargetRank(const OptTargetBase* target) const;
    std::shared_ptr<OptimizationTarget> GetStackTarget(const StackPtr& stack) const;
    std::shared_ptr<OptimizationTarget> FindPartTarget(const CMilledPart* part) const;
    const DiagramPartEntry* FindPartEntry(const CMilledPart* part) const;

    // With identical sheets hidden one number per stack, else one per sheet.
    std::vector<int> GetPartDiagramNumbers(const DiagramPartEntry& entry) const;
    // The number of a shown diagram in its target, the one a part on it
    // lists: its stack's with identical sheets hidden, else its sheet's.
    // 0 for a stack the index does not know.
    int FindDiagramNumber(const DisplayDiagram& diagram) const;
    // "A1, A2, A3", at most "Max Diagrams List" numbers, then ", ...". Each
    // number has its own sheet's letter; letter serves a stack unlettered.
    QString FormatDiagramNumbers(const QString& letter, const DiagramPartEntry& entry) const;

private:
    // The numbers again from the recorded stacks once anything they are
    // worked out from differs from what they were worked out from: no edit
    // has to remember to report itself.
    void Renumber() const;
    void RenumberIfChanged() const;

    // What one recorded stack's numbers were worked out from: the keys of
    // the result order, its sheets and the parts on it.
    struct NumberedFrom
    {
        bool pinned = false;
        double yield = 0;
        std::int32_t length = 0;
        std::int32_t width = 0;
        std::uint32_t copies = 0;
        std::vector<const CMilledPart*> placed;

        static NumberedFrom Of(const IdenticalDiagramStack& stack);
        bool Matches(const IdenticalDiagramStack& stack) const;
    };
    bool NumberedFromChanged() const;

    struct StackRecord
    {
        DiagramStackEntry entry;
        std::shared_ptr<OptimizationTarget> target;
    };

    // Keys are looked up only, or each key's entry is made from its own
    // value alone, so their addresses order nothing visible.
    std::map<const CMilledPart*, std::shared_ptr<OptimizationTarget>> m_partTargets;
    // The letters again from the targets as handed over once a material's
    // name differs from the one it was lettered by.
    void Reletter() const;
    void ReletterIfRenamed() const;

    struct TargetLetter
    {
        std::shared_ptr<OptTargetBase> target;
        QString letter;
        QString name; // the material's name when lettered
        int rank = 0; // 1 for "A"
    };
    // In the order the targets were handed over: the order ties keep.
    std::vector<std::shared_ptr<OptTargetBase>> m_letteredTargets;
    mutable std::map<const OptTargetBase*, TargetLetter> m_letters;
    // Each target's stacks as recorded; the two maps below are numbered from them.
    std::map<const OptimizationTarget*, std::pair<std::shared_ptr<OptimizationTarget>, StackList>> m_recorded;
    mutable std::map<const CMilledPart*, DiagramPartEntry> m_partStacks;
    mutable std::map<const IdenticalDiagramStack*, StackRecord> m_stackTargets;
    // For the recorded stacks, target by target in the order of m_recorded.
    mutable std::vector<NumberedFrom> m_numberedFrom;
};

DiagramIndex& GetDiagramIndex();

// The part's target has been optimized since the part or the target last
// changed: the part's diagram numbers, its skipped state and its hand-placed
// copies are that run's. Otherwise they are left over from before, and the
// part shows the placeholder and none of them.
bool ArePartResultsKnown(const CMilledPart& part);

// The parts grid's diagram list of a part: the labels, "Skipped", the
// placeholder before the part's target is optimized, or nothing.
QString FormatPartDiagramList(const CMilledPart& part);
