#include "optimization/OptimizationStateRecord.h"

#include "foundation/IdentityMapper.h"
#include "model/CSheetGoodEx.h"
#include "model/ISGSC.h"
#include "model/MaterialCommands.h"
#include "model/MaterialSameness.h"
#include "model/MaterialsBase.h"
#include "model/ThicknessBasedOptTarget.h"
#include "optimization/BOMOptMgr.h"
#include "optimization/NamedSheetGoodBOM.h"
#include "optimization/SGBOMLineItem.h"
#include "optimization/TopLevelBOM.h"

#include <algorithm>
#include <bit>
#include <cstdint>
#include <cstring>
#include <type_traits>
#include <unordered_map>
#include <unordered_set>

namespace {

// The record taken or put back last: the project stands as it says, so the
// next record shares the states of the sheets that have not changed since.
std::weak_ptr<const OptimizationStateRecord>& LastTaken()
{
    static std::weak_ptr<const OptimizationStateRecord> last;
    return last;
}

// A sheet keeps its statistics as they were copied to it: the same values
// are the same bits.
bool SameStats(const std::vector<std::pair<int, GeometryBasedStats>>& a, const GeoStatsList& b)
{
    static_assert(std::is_trivially_copyable_v<GeometryBasedStats>);
    return std::equal(a.begin(), a.end(), b.begin(), b.end(), [](const auto& x, const auto& y) {
        return x.first == y.first && std::memcmp(&x.second, &y.second, sizeof(GeometryBasedStats)) == 0;
    });
}

// A value copied is the same bits.
bool SameBits(double a, double b)
{
    return std::bit_cast<std::uint64_t>(a) == std::bit_cast<std::uint64_t>(b);
}

} // namespace

// Takes one record: each object once, however many lists name it, and
// what has not changed since the records it shares with is theirs.
class OptimizationStateRecord::Taking
{
public:
    Taking(OptimizationStateRecord& record, std::vector<const OptimizationStateRecord*> sharedWith)
        : m_record(record)
        , m_sharedWith(std::move(sharedWith))
        , m_sheets(ListsOf(&OptimizationStateRecord::m_sheets))
        , m_parts(ListsOf(&OptimizationStateRecord::m_parts))
    {
        for (const OptimizationStateRecord* other : m_sharedWith) {
            auto& index = m_sheetsOf.emplace_back();
            other->m_sheets.ForEach(
                [&index](const SheetStatePtr& state) { index.emplace(state->stack.get(), state); });
        }
    }

    void All(const BOMOptMgr& manager, const OptimizationStateRecord* earlier)
    {
        m_record.m_billList = manager.m_topLevelBOM->m_boms;
        m_record.m_targetList = manager.m_targets->GetTargetList();
        m_record.m_usage = manager.m_pinnedUsage;
        // The targets first: their parts are then taken with them, not one
        // by one from the sheets that show them.
        for (const auto& base : m_record.m_targetList)
            Target(std::dynamic_pointer_cast<OptimizationTarget>(base));
        for (const auto& bill : m_record.m_billList)
            Bill(bill);
        if (earlier) {
            m_sheets.Break();
            earlier->m_sheets.ForEach([this](const SheetStatePtr& state) { Sheet(state->stack); });
            for (const TargetStatePtr& target : earlier->m_targets)
                target->parts.ForEach([this](const PartPlacement& part) { Part(part.first); });
            earlier->m_parts.ForEach([this](const PartPlacement& part) { Part(part.first); });
        }
        m_record.m_sheets = m_sheets.Finish();
        m_record.m_parts = m_parts.Finish();
        for (const BillState& state : m_record.m_bills)
            Identity(state.material);
        for (const TargetStatePtr& state : m_record.m_targets)
            Identity(state->material);
        m_record.m_sheets.ForEach([this](const SheetStatePtr& state) {
            Identity(state->stock.material);
            RowIdentity(state->stock.size);
        });
        for (const LineStatePtr& state : m_record.m_lines)
            RowIdentity(state->row);
        for (const TargetStatePtr& state : m_record.m_targets)
            for (const auto& size : state->stock)
                RowIdentity(size);
    }

private:
    template <class List> std::vector<const List*> ListsOf(List OptimizationStateRecord::*list) const
    {
        std::vector<const List*> lists;
        for (const OptimizationStateRecord* other : m_sharedWith)
            lists.push_back(&(other->*list));
        return lists;
    }

    bool FirstSight(const void* object) { return object && m_seen.insert(object).second; }

    // The state of object in the first record that holds one that still
    // matches it; null when none does.
    template <class State, class Object>
    std::shared_ptr<const State> Unchanged(
        const std::vector<std::shared_ptr<const State>> OptimizationStateRecord::*states,
        std::shared_ptr<Object> State::*key, const Object& object) const
    {
        for (const OptimizationStateRecord* other : m_sharedWith)
            for (const auto& state : other->*states)
                if (((*state).*key).get() == &object && state->Matches(object))
                    return state;
        return nullptr;
    }

    void Bill(const std::shared_ptr<NamedSheetGoodBOM>& bill)
    {
        if (!bill)
            return;
        m_record.m_bills.push_back(
            { bill, bill->m_material, bill->m_results, bill->m_lineItems, *bill->GetTotals() });
        for (const auto& line : bill->m_lineItems)
            Line(line);
        for (const OptimizationResultsPtr& entry : bill->m_results) {
            EntryStatePtr state = Unchanged(&OptimizationStateRecord::m_entries, &EntryState::entry, *entry);
            m_record.m_entries.push_back(state ? state : std::make_shared<const EntryState>(entry));
            m_sheets.Break();
            for (const StackPtr& stack : entry->m_stacks)
                Sheet(stack);
            for (const OptimizedLineItemPtr& line : entry->m_lineItems)
                Line(line);
            Target(entry->m_target);
        }
    }

    void Target(const OptimizationTargetPtr& target)
    {
        if (!FirstSight(target.get()))
            return;
        TargetStatePtr state;
        std::vector<const PartPlacements*> earlierParts;
        for (const OptimizationStateRecord* other : m_sharedWith)
            for (const TargetStatePtr& taken : other->m_targets)
                if (taken->target == target) {
                    if (!state && taken->Matches(*target))
                        state = taken;
                    earlierParts.push_back(&taken->parts);
                }
        if (!state)
            state = std::make_shared<const TargetState>(target, earlierParts);
        // The target's parts are taken with it; a part it holds twice once.
        state->parts.ForEach([this](const PartPlacement& part) { m_seen.insert(part.first); });
        m_record.m_targets.push_back(state);
        m_sheets.Break();
        for (const StackPtr& stack : target->m_pinned)
            Sheet(stack);
    }

    void Sheet(const StackPtr& stack)
    {
        if (!FirstSight(stack.get()))
            return;
        SheetStatePtr state;
        for (const auto& index : m_sheetsOf)
            if (const auto it = index.find(stack.get()); it != index.end() && it->second->Matches(*stack)) {
                state = it->second;
                break;
            }
        if (!state)
            state = std::make_shared<const SheetState>(stack);
        for (const SheetState::Drawn& drawn : state->drawn)
            if (drawn.object)
                Part(drawn.part);
        m_sheets.Add(std::move(state));
    }

    void Line(const OptimizedLineItemPtr& item)
    {
        const auto line = std::dynamic_pointer_cast<SGBOMLineItem>(item);
        if (!FirstSight(line.get()))
            return;
        LineStatePtr state = Unchanged(&OptimizationStateRecord::m_lines, &LineState::line, *line);
        m_record.m_lines.push_back(state ? state : std::make_shared<const LineState>(line));
        m_sheets.Break();
        for (const StackPtr& stack : line->m_layouts)
            Sheet(stack);
    }

    void Part(CMilledPart* part)
    {
        if (FirstSight(part))
            m_parts.Add({ part, part->GetPlacement() });
    }

    void Identity(const std::shared_ptr<IOptimizableMaterial>& material)
    {
        auto& identities = m_record.m_identities;
        if (!material || (!identities.empty() && identities.back().material == material.get()))
            return;
        const auto* sheetGood = dynamic_cast<const CSheetGoodEx*>(material.get());
        // Without an identity too: one it bears later (joined to a library
        // read since) must not name it for this record.
        if (!sheetGood || std::any_of(identities.begin(), identities.end(), [&material](const auto& taken) {
                return taken.material == material.get();
            }))
            return;
        identities.push_back({ material.get(), sheetGood->GetID(), sheetGood->GetStoredName() });
    }

    void RowIdentity(const std::shared_ptr<IOptimizableSize>& size)
    {
        auto& identities = m_record.m_rowIdentities;
        const auto* row = dynamic_cast<const ISGSC*>(size.get());
        if (!row || !row->GetID().IsSet()
            || std::any_of(identities.begin(), identities.end(),
                [row](const auto& taken) { return taken.first == row; }))
            return;
        identities.emplace_back(row, row->GetID());
    }

    OptimizationStateRecord& m_record;
    std::vector<const OptimizationStateRecord*> m_sharedWith;
    // Each shared record's sheet states by their stack, only looked up.
    std::vector<std::unordered_map<const IdenticalDiagramStack*, SheetStatePtr>> m_sheetsOf;
    // The objects taken so far, only looked up.
    std::unordered_set<const void*> m_seen;
    SheetList::Builder m_sheets;
    PartPlacements::Builder m_parts;
};

std::shared_ptr<const OptimizationStateRecord> OptimizationStateRecord::Take(
    const BOMOptMgr& manager, const OptimizationStateRecord* earlier)
{
    std::shared_ptr<OptimizationStateRecord> record(new OptimizationStateRecord());
    const std::shared_ptr<const OptimizationStateRecord> last = LastTaken().lock();
    std::vector<const OptimizationStateRecord*> sharedWith;
    if (earlier)
        sharedWith.push_back(earlier);
    if (last && last.get() != earlier)
        sharedWith.push_back(last.get());
    Taking(*record, std::move(sharedWith)).All(manager, earlier);
    LastTaken() = record;
    return record;
}

OptimizationStateRecord::TargetState::TargetState(
    const OptimizationTargetPtr& taken, const std::vector<const PartPlacements*>& earlier)
    : target(taken)
    , criteria(taken->m_criteria)
    , material(criteria ? criteria->GetMaterial() : nullptr)
    , pinned(taken->m_pinned)
    , stock(taken->m_stock)
    , optimized(taken->IsOptimized())
{
    PartPlacements::Builder builder(earlier);
    for (CMilledPart* part : taken->GetParts())
        builder.Add({ part, part->GetPlacement() });
    parts = builder.Finish();
}

bool OptimizationStateRecord::TargetState::Matches(const OptimizationTarget& taken) const
{
    const auto& now = taken.GetParts();
    return criteria == taken.m_criteria && material == (criteria ? criteria->GetMaterial() : nullptr)
        && pinned == taken.m_pinned && stock == taken.m_stock && optimized == taken.IsOptimized()
        && parts.Holds(
            now.size(), [&now](std::size_t i) { return PartPlacement(now[i], now[i]->GetPlacement()); });
}

OptimizationStateRecord::EntryState::EntryState(const OptimizationResultsPtr& taken)
    : entry(taken)
    , stacks(taken->m_stacks)
    , lines(taken->m_lineItems)
{ }

bool OptimizationStateRecord::EntryState::Matches(const OptimizationResults& taken) const
{
    return stacks == taken.m_stacks && lines == taken.m_lineItems;
}

OptimizationStateRecord::LineState::LineState(const std::shared_ptr<SGBOMLineItem>& taken)
    : line(taken)
    , row(taken->m_row)
    , proRatedNeeded(taken->m_proRatedNeeded)
    , proRatedFromStock(taken->m_proRatedFromStock)
    , sheetsFromStock(taken->m_sheetsFromStock)
    , layouts(taken->m_layouts)
{ }

bool OptimizationStateRecord::LineState::Matches(const SGBOMLineItem& taken) const
{
    return row == taken.m_row && SameBits(proRatedNeeded, taken.m_proRatedNeeded)
        && SameBits(proRatedFromStock, taken.m_proRatedFromStock)
        && sheetsFromStock == taken.m_sheetsFromStock && layouts == taken.m_layouts;
}

OptimizationStateRecord::SheetState::SheetState(const StackPtr& taken)
    : stack(taken)
    , stock(taken->m_diagram->m_stock)
    , count(taken->m_count)
    , style(taken->m_geoStyle)
    , pinned(taken->m_pinned)
    , flags(taken->m_flags)
    , stats(taken->m_diagram->m_stats.begin(), taken->m_diagram->m_stats.end())
    , partsArea(taken->m_diagram->m_partsArea)
    , partsPerimeter(taken->m_diagram->m_partsPerimeter)
{
    const AltGeometries& geometries = *taken->m_diagram->m_geometries;
    layouts.reserve(geometries.size());
    std::size_t parts = 0;
    for (const auto& [layoutStyle, list] : geometries) {
        layouts.push_back({ layoutStyle, static_cast<std::uint32_t>(list.size()) });
        parts += list.size();
    }
    drawn.reserve(parts);
    for (const auto& [layoutStyle, list] : geometries)
        for (const DrawnPartPtr& part : list)
            drawn.push_back(
                part ? Drawn { part, part->GetPart(), part->GetSheetRect(), part->IsRotated() } : Drawn {});
}

bool OptimizationStateRecord::SheetState::Drawn::Matches(const DrawnPartPtr& now) const
{
    return now == object
        && (!now
            || (now->GetPart() == part && now->IsRotated() == rotated && now->GetSheetRect() == sheetRect));
}

// Compared with the stack itself: a sheet that did not change costs no copy.
bool OptimizationStateRecord::SheetState::Matches(const IdenticalDiagramStack& taken) const
{
    const Diagram& diagram = *taken.m_diagram;
    if (stack.get() != &taken || stock.material != diagram.m_stock.material
        || stock.size != diagram.m_stock.size || stock.matType != diagram.m_stock.matType
        || count != taken.m_count || style != taken.m_geoStyle || pinned != taken.m_pinned
        || flags != taken.m_flags || layouts.size() != diagram.m_geometries->size()
        || !SameStats(stats, diagram.m_stats) || !SameBits(partsArea, diagram.m_partsArea)
        || !SameBits(partsPerimeter, diagram.m_partsPerimeter))
        return false;
    auto layout = layouts.begin();
    auto next = drawn.begin();
    for (const auto& [layoutStyle, list] : *diagram.m_geometries) {
        if (layout->style != layoutStyle || layout->parts != list.size())
            return false;
        ++layout;
        for (const DrawnPartPtr& part : list)
            if (!next++->Matches(part))
                return false;
    }
    return true;
}

AltGeometries OptimizationStateRecord::SheetState::Geometries() const
{
    AltGeometries geometries;
    auto next = drawn.begin();
    for (const Layout& layout : layouts) {
        DrawnPartList& list = geometries[layout.style];
        list.reserve(layout.parts);
        for (std::uint32_t i = 0; i < layout.parts; ++i)
            list.push_back(next++->object);
    }
    return geometries;
}

bool OptimizationStateRecord::StylesStillShown() const
{
    bool shown = true;
    m_sheets.ForEach(
        [&shown](const SheetStatePtr& state) { shown = shown && state->stack->m_geoStyle == state->style; });
    return shown;
}

void OptimizationStateRecord::PutBackSheet(const SheetState& state, int styleLeft, const LibraryLinks* links)
{
    IdenticalDiagramStack& stack = *state.stack;
    Diagram& diagram = *stack.m_diagram;
    const int shown = stack.m_geoStyle;
    const bool userPicked = styleLeft >= 0 && styleLeft != shown;
    diagram.m_stock = state.stock;
    if (links) {
        diagram.m_stock.material = links->OfMaterial(state.stock.material);
        diagram.m_stock.size = links->OfSize(state.stock.size);
    }
    diagram.SetGeometries(state.Geometries(), GeoStatsList(state.stats.begin(), state.stats.end()));
    // Worked out again from the parts as they are now, the sums could order
    // the sheets of one size otherwise than they stood.
    diagram.m_partsArea = state.partsArea;
    diagram.m_partsPerimeter = state.partsPerimeter;
    // Where a part was last drawn on screen is the view's, not the edit's.
    for (const SheetState::Drawn& drawn : state.drawn)
        if (drawn.object)
            DrawnPart(drawn.part, drawn.rotated, drawn.sheetRect).CopyPlacement(*drawn.object);
    stack.m_count = state.count;
    stack.m_pinned = state.pinned;
    stack.m_flags = state.flags;
    stack.m_geoStyle = userPicked && diagram.HasGeometry(shown) ? shown : state.style;
}

void OptimizationStateRecord::PutBack(
    BOMOptMgr& manager, const OptimizationStateRecord* left, const LibraryLinks* links) const
{
    manager.m_topLevelBOM->m_boms = m_billList;
    manager.m_targets->GetTargets()->GetTargetListForEdit() = m_targetList;
    manager.m_pinnedUsage = links
        ? m_usage.Relinked([links](const auto& key) { return links->OfMaterial(key); },
            [links](const auto& key) { return links->OfSize(key); })
        : m_usage;
    for (const BillState& state : m_bills) {
        state.bill->m_material = links
            ? std::dynamic_pointer_cast<CSheetGoodEx>(links->OfMaterial(state.material))
            : state.material;
        state.bill->m_results = state.results;
        state.bill->m_lineItems = state.lines;
        *state.bill->GetTotals() = state.totals;
    }
    for (const EntryStatePtr& state : m_entries) {
        state->entry->m_stacks = state->stacks;
        state->entry->m_lineItems = state->lines;
    }
    for (const LineStatePtr& state : m_lines) {
        state->line->m_row = links ? links->OfRow(state->row) : state->row;
        state->line->m_proRatedNeeded = state->proRatedNeeded;
        state->line->m_proRatedFromStock = state->proRatedFromStock;
        state->line->m_sheetsFromStock = state->sheetsFromStock;
        state->line->m_layouts = state->layouts;
    }
    for (const TargetStatePtr& state : m_targets) {
        OptimizationTarget& target = *state->target;
        target.m_criteria = state->criteria;
        // A lock moves the criteria to the locked copy of the material in
        // place, and a record of an earlier load names that load's material.
        const auto material = links ? links->OfMaterial(state->material) : state->material;
        if (state->criteria && material && state->criteria->GetMaterial() != material)
            ApplyResolvedReference(*state->criteria, std::dynamic_pointer_cast<IManagedIdentity>(material));
        target.m_parts.clear();
        target.m_parts.reserve(state->parts.Size());
        state->parts.ForEach([&target](const PartPlacement& part) { target.m_parts.push_back(part.first); });
        target.m_pinned = state->pinned;
        target.m_stock = state->stock;
        if (links)
            for (auto& size : target.m_stock)
                size = links->OfSize(size);
        target.SetOptimized(state->optimized);
    }
    std::unordered_map<const IdenticalDiagramStack*, int> stylesLeft;
    if (left)
        left->m_sheets.ForEach([&stylesLeft](const SheetStatePtr& state) {
            stylesLeft.emplace(state->stack.get(), state->style);
        });
    m_sheets.ForEach([&stylesLeft, links](const SheetStatePtr& state) {
        const auto it = stylesLeft.find(state->stack.get());
        PutBackSheet(*state, it == stylesLeft.end() ? -1 : it->second, links);
    });
    const auto putBack = [](const PartPlacement& part) { part.first->SetPlacement(part.second); };
    for (const TargetStatePtr& state : m_targets)
        state->parts.ForEach(putBack);
    m_parts.ForEach(putBack);
    // The letters, the numbering and the project's totals follow the
    // targets and results put back.
    manager.m_targets->PublishToDiagramIndex();
    manager.AfterOptimizationRun();
    LastTaken() = weak_from_this();
}

std::shared_ptr<IOptimizableMaterial> OptimizationStateRecord::LibraryLinks::OfMaterial(
    const std::shared_ptr<IOptimizableMaterial>& material) const
{
    const auto it = materials.find(material.get());
    return it == materials.end() ? material : it->second;
}

std::shared_ptr<ISGSC> OptimizationStateRecord::LibraryLinks::OfRow(const std::shared_ptr<ISGSC>& row) const
{
    const auto it = rows.find(row.get());
    return it == rows.end() ? row : it->second;
}

std::shared_ptr<IOptimizableSize> OptimizationStateRecord::LibraryLinks::OfSize(
    const std::shared_ptr<IOptimizableSize>& size) const
{
    const auto row = std::dynamic_pointer_cast<ISGSC>(size);
    const auto it = row ? rows.find(row.get()) : rows.end();
    return it == rows.end() ? size : it->second;
}

std::shared_ptr<CSheetGoodEx> OptimizationStateRecord::MaterialOfNow(
    const std::shared_ptr<CSheetGoodEx>& material) const
{
    // A material that bore another identity when the record was taken had
    // joined the library of that day under one of its own, and was stored
    // so: the record's sheets stood on it as that library held it, not on
    // the twin its own identity names in the library read anew. Without an
    // identity then, or with one the file read now never held (given after
    // the library was last stored), it was its library's own material of
    // the name it bore: the library's reading of it now is the library's own
    // of that name, not a copy it left under an identity of its own in a
    // library it joined after the record was taken. Its cutting data is no
    // guide: the undos since acted on the library's material of now.
    const auto taken = std::find_if(m_identities.begin(), m_identities.end(),
        [&material](const TakenIdentity& identity) { return identity.material == material.get(); });
    if (taken != m_identities.end())
        if (auto same = LibrarySameAs({ { taken->identity }, taken->name, material.get(), true },
                { .byName = SamenessRule::Twin::NotJoined, .twinCutting = SamenessRule::Cutting::Any }))
            return same;
    return LibraryMaterialOfNow(material);
}

std::shared_ptr<ISGSC> OptimizationStateRecord::RowOfTakenIdentity(
    const CSheetGoodEx& now, const ISGSC& row) const
{
    const auto taken = std::find_if(m_rowIdentities.begin(), m_rowIdentities.end(),
        [&row](const auto& identity) { return identity.first == &row; });
    if (taken == m_rowIdentities.end() || taken->second.IsEqual(row.GetID()))
        return nullptr;
    return now.FindSizeCostByPinnableID(taken->second);
}

std::optional<OptimizationStateRecord::LibraryLinks> OptimizationStateRecord::LinksToLibraryOfNow(
    const IsOfEarlierLoad& earlier) const
{
    LibraryLinks links;
    bool found = true;
    // The sheets the record keeps out of its project are only for a later
    // redo, whose own record links them: one whose material or row the
    // library of now lacks (a row pasted, its paste undone since) stays as
    // it is, and the sheets shown are not worked out anew for it.
    const std::unordered_set<const IdenticalDiagramStack*> held = SheetsOfItsProject();
    const auto needed = [&held](const SheetStatePtr& state) { return held.contains(state->stack.get()); };
    // Every command since the record was taken is undone on the library's
    // material and rows of now (they follow identity), so the material of
    // the same identity cuts as the record's did then; the object of the
    // load that ended may not, as those undos left it as they found it.
    const auto link = [&](const std::shared_ptr<IOptimizableMaterial>& material, bool required) {
        if (!found || !material || !earlier(material.get()) || links.materials.contains(material.get()))
            return;
        const auto sheetGood = std::dynamic_pointer_cast<CSheetGoodEx>(material);
        const auto now = sheetGood ? MaterialOfNow(sheetGood) : nullptr;
        if (now && now != sheetGood)
            links.materials.emplace(material.get(), now);
        else if (required)
            found = false;
    };
    for (const BillState& state : m_bills)
        link(state.material, true);
    for (const TargetStatePtr& state : m_targets)
        link(state->material, true);
    m_sheets.ForEach([&](const SheetStatePtr& state) { link(state->stock.material, needed(state)); });
    if (!found)
        return std::nullopt;

    // A row named beside a material that moves moves with it, to the row of
    // now that stands for it.
    const auto linkRow = [&](const std::shared_ptr<IOptimizableMaterial>& material,
                             const std::shared_ptr<IOptimizableSize>& size, bool required) {
        if (!found || !size || !links.materials.contains(material.get()))
            return;
        const auto row = std::dynamic_pointer_cast<ISGSC>(size);
        if (!row) {
            if (required)
                found = false;
            return;
        }
        if (links.rows.contains(row.get()))
            return;
        const auto from = std::dynamic_pointer_cast<CSheetGoodEx>(material);
        const auto to = std::dynamic_pointer_cast<CSheetGoodEx>(links.OfMaterial(material));
        // A row that bore another identity then stands on the row of now
        // of that one: its own again names the row the library of now got
        // for the sheets of the load that ended, at that load's price.
        auto rowOfNow = RowOfTakenIdentity(*to, *row);
        if (!rowOfNow)
            rowOfNow = SheetRowOfNow(*to, *from, *row);
        if (rowOfNow)
            links.rows.emplace(row.get(), std::move(rowOfNow));
        else if (required)
            found = false;
    };
    m_sheets.ForEach([&](const SheetStatePtr& state) {
        linkRow(state->stock.material, state->stock.size, needed(state));
    });
    std::unordered_map<const SGBOMLineItem*, std::shared_ptr<ISGSC>> rowOfLine;
    for (const LineStatePtr& state : m_lines)
        rowOfLine.emplace(state->line.get(), state->row);
    for (const BillState& state : m_bills)
        for (const auto& line : state.lines)
            if (const auto row = rowOfLine.find(line.get()); row != rowOfLine.end())
                linkRow(state.material, row->second, true);
    for (const TargetStatePtr& state : m_targets) {
        for (const auto& size : state->stock)
            linkRow(state->material, size, true);
        if (!links.materials.contains(state->material.get()))
            continue;
        // The parts follow the library on their own: the reload found each
        // part's material by name, and the material the part was cut from
        // when the record was taken may be another of the library of now
        // (one that joined it under a name of its own). Every edit since is
        // undone, so the part goes back to it.
        const auto now = std::dynamic_pointer_cast<CSheetGoodEx>(links.OfMaterial(state->material));
        state->parts.ForEach([&](const PartPlacement& part) {
            if (part.first->GetMaterial() == now)
                return;
            if (now)
                links.partsBack.emplace_back(part.first, now);
            else
                found = false;
        });
    }
    if (!found)
        return std::nullopt;
    return links;
}

std::unordered_set<const IdenticalDiagramStack*> OptimizationStateRecord::SheetsOfItsProject() const
{
    std::unordered_set<const IdenticalDiagramStack*> held;
    const auto hold = [&held](const StackList& stacks) {
        for (const StackPtr& stack : stacks)
            held.insert(stack.get());
    };
    for (const EntryStatePtr& state : m_entries)
        hold(state->stacks);
    for (const LineStatePtr& state : m_lines)
        hold(state->layouts);
    for (const TargetStatePtr& state : m_targets)
        hold(state->pinned);
    return held;
}
