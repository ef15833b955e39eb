/*
 * Holds the single program-wide table that turns optimization results into part labels. Each
 * target gets a column letter and a rank from a stable three-pass sort of the targets as they were
 * handed over. Each target's recorded stacks are sorted into result order and given ordinals and
 * first-sheet numbers, which are filed per part and per stack. Both tables live in mutable maps
 * and are rebuilt lazily by const lookups. ReletterIfRenamed compares stored material names, and
 * RenumberIfChanged compares a NumberedFrom snapshot per stack. Reletter always ends in Renumber,
 * because every stack entry carries its target's rank.
 */
#include "optimization/DiagramIndex.h"

#include "foundation/ColumnLetters.h"
#include "foundation/UserPrefsBase.h"
#include "model/CMilledPart.h"
#include "model/CSheetGoodEx.h"
#include "optimization/DisplayDiagram.h"
#include "optimization/OptimizationStrings.h"
#include "optimization/OptimizationTarget.h"
#include "optimization/StackOrders.h"

#include <algorithm>
#include <cstring>
#include <stdexcept>

namespace {
constexpr int kPrefHideLayoutDupes = 2034;
constexpr int kPrefMaxDiagramsList = 3086;

int MaxDiagramsListed()
{
    const UserPrefsBase* prefs = GetUserPrefs();
    // At least one number is always listed, even if the preference is zero or negative; without
    // preferences, five are listed.
    return std::max(1, prefs ? prefs->GetInt(kPrefMaxDiagramsList) : 5);
}

bool HideLayoutDupes()
{
    const UserPrefsBase* prefs = GetUserPrefs();
    // Without preferences, identical sheets are shown.
    return prefs && prefs->GetFlag(kPrefHideLayoutDupes);
}

// Identical sheets hidden, a stack is one diagram; shown, each sheet is.
int DiagramNumber(const DiagramStackEntry& stack, std::uint32_t copy, bool hideDupes)
{
    // A stack with firstSheet 4 and three copies gives 4, 5 and 6 for copies 0 to 2 when sheets
    // are shown. When they are hidden, every copy gives the stack's ordinal.
    return hideDupes ? stack.ordinal : stack.firstSheet + static_cast<int>(copy);
}
} // namespace

void DiagramIndex::Clear()
{
    m_partTargets.clear();
    m_letteredTargets.clear();
    m_letters.clear();
    // Unlike ClearDiagrams, this also drops the part-to-target map and the letters.
    ClearDiagrams();
}

void DiagramIndex::ClearDiagrams()
{
    m_recorded.clear();
    m_partStacks.clear();
    m_stackTargets.clear();
    m_numberedFrom.clear();
}

void DiagramIndex::AssignTargetLetters(std::vector<std::shared_ptr<OptTargetBase>> targets)
{
    m_letteredTargets = std::move(targets);
    Reletter();
}

void DiagramIndex::Reletter() const
{
    // A copy is sorted, so m_letteredTargets keeps the hand-over order, and ties resolve the same
    // way on every reletter.
    std::vector<std::shared_ptr<OptTargetBase>> targets = m_letteredTargets;
    // The thickness order tolerates 2 counts and is no strict weak order:
    // only a stable sort gives a defined, repeatable result with it.
    std::stable_sort(targets.begin(), targets.end(), TargetThicknessLess);
    // Each stable pass keeps the previous order among equals. The final order is therefore by kind
    // first, then name, then thickness, then hand-over order.
    std::stable_sort(targets.begin(), targets.end(), TargetNameLess);
    std::stable_sort(targets.begin(), targets.end(), TargetKindGreater);
    m_letters.clear();
    // Ranks start at 1, so the first target gets rank 1 and FormatColumnLetters(1). The name is
    // stored so a later rename can be detected.
    int counter = 0;
    for (const auto& target : targets) {
        ++counter;
        m_letters[target.get()]
            = { target, FormatColumnLetters(counter), target->GetMaterialName(), counter };
    }
    // The entries of a part are ordered by their targets' letters.
    Renumber();
}

// Every letter lookup scans all lettered targets, and a single renamed material triggers a full
// reletter and renumber.
void DiagramIndex::ReletterIfRenamed() const
{
    // A material renamed keeps its results, but the letters follow the
    // names, as the printouts and the layouts tree that list by name do.
    if (std::any_of(m_letters.begin(), m_letters.end(),
            [](const auto& entry) { return entry.second.target->GetMaterialName() != entry.second.name; }))
        Reletter();
}

void DiagramIndex::AddTargetResults(const std::shared_ptr<OptimizationTarget>& target, StackList stacks)
{
    // A null target is ignored and nothing is recorded.
    if (!target)
        return;
    // A part already filed under another target is re-pointed to this one; entries are never
    // removed here.
    for (CMilledPart* part : target->GetParts())
        m_partTargets[part] = target;
    // A manual edit can take a stack out of the results: no part may keep
    // the label of a diagram that is gone.
    m_recorded[target.get()] = { target, std::move(stacks) };
    Renumber();
}

DiagramIndex::NumberedFrom DiagramIndex::NumberedFrom::Of(const IdenticalDiagramStack& stack)
{
    NumberedFrom from;
    from.pinned = stack.IsPinned();
    from.yield = stack.GetYieldRatio();
    // Sizes are kept as integer units, so the comparison is exact.
    from.length = stack.GetRoughLength().GetUnits();
    from.width = stack.GetRoughWidth().GetUnits();
    from.copies = stack.GetCount();
    // The parts are kept in order, so reordering them also counts as a change.
    const DrawnPartList& parts = stack.GetDiagram()->GetFirstGeometryParts();
    from.placed.reserve(parts.size());
    for (const DrawnPartPtr& drawn : parts)
        from.placed.push_back(drawn->GetPart());
    return from;
}

// Compared value by value, without copying: the Parts list asks once per part.
bool DiagramIndex::NumberedFrom::Matches(const IdenticalDiagramStack& stack) const
{
    // The cheap scalar checks run before the yield and the part walk.
    if (pinned != stack.IsPinned() || copies != stack.GetCount()
        || length != stack.GetRoughLength().GetUnits() || width != stack.GetRoughWidth().GetUnits())
        return false;
    // Bit for bit: any change the order could see counts.
    const double yieldNow = stack.GetYieldRatio();
    // memcmp compares bits, unlike ==, so 0.0 and -0.0 count as different and a NaN matches
    // itself.
    if (std::memcmp(&yield, &yieldNow, sizeof yieldNow) != 0)
        return false;
    const DrawnPartList& parts = stack.GetDiagram()->GetFirstGeometryParts();
    // The four-iterator std::equal also compares lengths, so adding or removing a part fails the
    // match.
    return std::equal(placed.begin(), placed.end(), parts.begin(), parts.end(),
        [](const CMilledPart* part, const DrawnPartPtr& drawn) { return part == drawn->GetPart(); });
}

bool DiagramIndex::NumberedFromChanged() const
{
    // Snapshots are walked in step with the recorded stacks in m_recorded order, the same order
    // Renumber pushed them.
    auto from = m_numberedFrom.begin();
    for (const auto& [key, recorded] : m_recorded)
        for (const StackPtr& stack : recorded.second)
            if (from == m_numberedFrom.end() || !(from++)->Matches(*stack))
                return true;
    // Leftover snapshots mean stacks were removed.
    return from != m_numberedFrom.end();
}

void DiagramIndex::Renumber() const
{
    m_partStacks.clear();
    m_stackTargets.clear();
    m_numberedFrom.clear();
    for (const auto& [key, recorded] : m_recorded) {
        const auto& [target, listed] = recorded;
        // Snapshots follow the recorded, unsorted order, because that is the order
        // NumberedFromChanged walks.
        for (const StackPtr& stack : listed)
            m_numberedFrom.push_back(NumberedFrom::Of(*stack));
        // Numbered in the order the thumbnails and the printouts list them.
        StackList stacks = listed;
        // The copy is sorted, so the recorded order stays as the snapshots expect it.
        SortStacksForResults(stacks);
        const auto lettered = m_letters.find(target.get());
        // An unlettered target gets rank 0, so its entries sort before every lettered target's in
        // a part's set.
        const int rank = lettered != m_letters.end() ? lettered->second.rank : 0;
        int ordinal = 0;
        // Stacks of 2, 3 and 1 sheets get ordinals 1, 2, 3 and first sheets 1, 3, 6.
        int sheet = 1;
        for (const StackPtr& stack : stacks) {
            const DiagramStackEntry entry { stack, ++ordinal, sheet, stack->GetCount(), rank };
            sheet += static_cast<int>(stack->GetCount());
            std::vector<CMilledPart*> placed;
            stack->CollectPlacedParts(placed);
            for (CMilledPart* part : placed)
                m_partStacks[part].insert(entry); // a set: a part on the sheet twice is entered once
            m_stackTargets[stack.get()] = { entry, target };
        }
    }
}

void DiagramIndex::RenumberIfChanged() const
{
    if (NumberedFromChanged())
        Renumber();
}

QString DiagramIndex::GetDiagramLabel(const StackPtr& stack) const
{
    // at throws std::out_of_range for an unrecorded stack before any relettering is done.
    const auto& target = m_stackTargets.at(stack.get()).target;
    ReletterIfRenamed();
    return m_letters.at(target.get()).letter;
}

QString DiagramIndex::FindDiagramLabel(const StackPtr& stack) const
{
    const auto it = m_stackTargets.find(stack.get());
    // An unknown stack or target yields an empty string.
    return it != m_stackTargets.end() ? FindTargetLetter(it->second.target.get()) : QString();
}

QString DiagramIndex::FindTargetLetter(const OptTargetBase* target) const
{
    ReletterIfRenamed();
    const auto it = m_letters.find(target);
    return it != m_letters.end() ? it->second.letter : QString();
}

int DiagramIndex::FindTargetRank(const OptTargetBase* target) const
{
    ReletterIfRenamed();
    const auto it = m_letters.find(target);
    return it != m_letters.end() ? it->second.rank : 0;
}

std::shared_ptr<OptimizationTarget> DiagramIndex::GetStackTarget(const StackPtr& stack) const
{
    const auto it = m_stackTargets.find(stack.get());
    return it != m_stackTargets.end() ? it->second.target : nullptr;
}

std::shared_ptr<OptimizationTarget> DiagramIndex::FindPartTarget(const CMilledPart* part) const
{
    const auto it = m_partTargets.find(part);
    return it != m_partTargets.end() ? it->second : nullptr;
}

const DiagramPartEntry* DiagramIndex::FindPartEntry(const CMilledPart* part) const
{
    // Before the entry is handed out: a reletter renumbers.
    ReletterIfRenamed();
    // Just after a reletter the snapshots are fresh, so this check finds no change and does not
    // renumber a second time.
    RenumberIfChanged();
    const auto it = m_partStacks.find(part);
    // The pointer points into m_partStacks, which every renumber clears.
    return it != m_partStacks.end() ? &it->second : nullptr;
}

std::vector<int> DiagramIndex::GetPartDiagramNumbers(const DiagramPartEntry& entry) const
{
    std::vector<int> numbers;
    const bool hideDupes = HideLayoutDupes();
    for (const DiagramStackEntry& stack : entry) {
        // With duplicates hidden, each stack contributes one number; otherwise, one number per
        // copy.
        const std::uint32_t diagrams = hideDupes ? 1 : stack.copies;
        for (std::uint32_t copy = 0; copy < diagrams; ++copy)
            numbers.push_back(DiagramNumber(stack, copy, hideDupes));
    }
    return numbers;
}

int DiagramIndex::FindDiagramNumber(const DisplayDiagram& diagram) const
{
    // Letters play no part in the number, so only the snapshot check runs.
    RenumberIfChanged();
    const auto it = m_stackTargets.find(diagram.GetStack().get());
    if (it == m_stackTargets.end())
        return 0;
    return DiagramNumber(
        it->second.entry, static_cast<std::uint32_t>(diagram.GetCopyIndex()), HideLayoutDupes());
}

QString DiagramIndex::FormatDiagramNumbers(const QString& letter, const DiagramPartEntry& entry) const
{
    QStringList labels;
    for (const DiagramStackEntry& stack : entry) {
        // Looked up without relettering: that would renumber under the entry.
        const auto target = m_stackTargets.find(stack.stack.get());
        const auto lettered
            = target != m_stackTargets.end() ? m_letters.find(target->second.target.get()) : m_letters.end();
        // The stack's own target letter is preferred; the caller's letter is used only when that
        // target is unknown or unlettered.
        const QString own = lettered != m_letters.end() ? lettered->second.letter : QString();
        // A one-entry set yields just this stack's numbers. With letter B, firstSheet 3 and two
        // copies shown, the labels are B3 and B4.
        for (const int number : GetPartDiagramNumbers({ stack }))
            labels << QStringLiteral("%1%2").arg(own.isEmpty() ? letter : own).arg(number);
    }
    // With seven labels and a maximum of 5, the first five are joined and ", ..." follows.
    const qsizetype shown = std::min<qsizetype>(labels.size(), MaxDiagramsListed());
    QString text = labels.mid(0, shown).join(QStringLiteral(", "));
    if (shown < labels.size())
        text += QStringLiteral(", ...");
    return text;
}

DiagramIndex& GetDiagramIndex()
{
    // A function-local static gives one index for the whole program, built on first use.
    static DiagramIndex index;
    return index;
}

bool ArePartResultsKnown(const CMilledPart& part)
{
    const auto target = GetDiagramIndex().FindPartTarget(&part);
    // A part with no recorded target counts as unknown.
    return target && target->IsOptimized();
}

QString FormatPartDiagramList(const CMilledPart& part)
{
    const auto material = part.GetMaterialInUse();
    // Nothing is shown for a part with no material, the default material, or zero copies.
    if (!material || material->IsDefaultMaterial() || part.GetCopies() == 0)
        return QString();
    if (!ArePartResultsKnown(part))
        return OptimizationText(kStrToBeDetermined);
    if (part.GetPlacedCopies() == 0)
        return OptimizationText(kStrSkipped);
    const DiagramIndex& index = GetDiagramIndex();
    const DiagramPartEntry* entry = index.FindPartEntry(&part);
    const auto target = index.FindPartTarget(&part);
    return entry ? index.FormatDiagramNumbers(index.FindTargetLetter(target.get()), *entry) : QString();
}
