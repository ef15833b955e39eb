#pragma once
// The project's optimization state taken by value: the bills with their
// results and lines, the targets with their parts, pinned layouts and stock,
// every sheet with its pins, copies and placed parts, the parts' placed and
// dragged-off counts and the sheets pinned layouts use. A hand edit of the
// layouts takes one before it runs and one after, and its undo and redo put
// them back: nothing has to be found again in results a later run made, and
// the objects the records name (the sheets the views show, the drawn parts)
// come back as themselves.

#include "model/CMilledPart.h"
#include "model/CostPriceDTO.h"
#include "optimization/Diagram.h"
#include "optimization/IdenticalDiagramStack.h"
#include "optimization/OptTargetsMgr.h"
#include "optimization/OptimizationResults.h"
#include "optimization/PinnedUsage.h"

#include <memory>
#include <unordered_map>
#include <unordered_set>
#include <utility>
#include <vector>

class BOMOptMgr;
class ISGSC;
class NamedSheetGoodBOM;
class SGBOMLineItem;
class CSheetGoodEx;
class IOptimizableSize;

class OptimizationStateRecord : public std::enable_shared_from_this<OptimizationStateRecord>
{
public:
    // The state of the manager's project as it stands, and of every sheet
    // and part the earlier record holds besides: an edit may take a sheet
    // out of the project, and its redo must leave that sheet as the edit did.
    // A sheet that has not changed since the earlier record, or since the
    // record taken last, shares its state with that record: an edit keeps
    // only what it changed.
    static std::shared_ptr<const OptimizationStateRecord> Take(
        const BOMOptMgr& manager, const OptimizationStateRecord* earlier = nullptr);

    // Puts the state back into the manager. The layout style a sheet shows
    // is the user's to pick, no edit: a sheet that shows another style now
    // than it did in left (the state this one replaces, as the edit last
    // left it) keeps showing it where the sheet put back still has it.
    void PutBack(BOMOptMgr& manager, const OptimizationStateRecord* left) const;

    // The style the sheet showed; -1 when the record does not hold it.
    int StyleOf(const IdenticalDiagramStack* stack) const;
    // Every sheet it holds still shows the style it showed then.
    bool StylesStillShown() const;

private:
    OptimizationStateRecord() = default;

    struct SheetState
    {
        StackPtr stack;
        StockSpec stock;
        std::uint32_t count = 0;
        int style = 0;
        bool pinned = false;
        std::vector<DrawnPartFlags> flags;
        AltGeometries geometries;
        GeoStatsList stats;
        // Every drawn part with its placement: a move changes it in place.
        std::vector<std::pair<DrawnPartPtr, DrawnPart>> drawn;

        // Taken from the stack as it stands.
        explicit SheetState(const StackPtr& stack);
        bool Equals(const SheetState& other) const;
    };
    using SheetStatePtr = std::shared_ptr<const SheetState>;
    struct LineState
    {
        std::shared_ptr<SGBOMLineItem> line;
        std::shared_ptr<ISGSC> row;
        double proRatedNeeded = 0.0;
        double proRatedFromStock = 0.0;
        std::uint32_t sheetsFromStock = 0;
        StackList layouts;
    };
    struct EntryState
    {
        OptimizationResultsPtr entry;
        StackList stacks;
        OptimizedLineItemList lines;
    };
    struct BillState
    {
        std::shared_ptr<NamedSheetGoodBOM> bill;
        std::shared_ptr<CSheetGoodEx> material;
        ResultsList results;
        std::vector<std::shared_ptr<SGBOMLineItem>> lines;
        CostPriceDTO totals;
    };
    // A target with its parts' placed and dragged-off counts: most edits
    // change one target, and the others share their state with the record
    // before, so that a step keeps no copy of the whole project's parts.
    struct TargetState
    {
        OptimizationTargetPtr target;
        std::shared_ptr<OptTargetCriteria> criteria;
        std::shared_ptr<IOptimizableMaterial> material; // the criteria's
        PartList parts;
        std::vector<CMilledPart::Placement> placements; // of parts, in their order
        StackList pinned;
        std::vector<std::shared_ptr<IOptimizableSize>> stock;
        bool optimized = false;

        // Taken from the target as it stands.
        explicit TargetState(const OptimizationTargetPtr& target);
        bool operator==(const TargetState& other) const = default;
    };
    using TargetStatePtr = std::shared_ptr<const TargetState>;

    void TakeAll(const BOMOptMgr& manager, const OptimizationStateRecord* earlier);
    bool FirstSight(const void* object);
    void TakeBill(const std::shared_ptr<NamedSheetGoodBOM>& bill);
    void TakeTarget(const OptimizationTargetPtr& target);
    void TakeSheet(const StackPtr& stack);
    void TakeLine(const OptimizedLineItemPtr& line);
    void TakePart(CMilledPart* part);

    static void PutBackSheet(const SheetState& state, const OptimizationStateRecord* left);
    const SheetState* FindSheet(const IdenticalDiagramStack* stack) const;
    TargetStatePtr FindTarget(const OptimizationTarget* target) const;

    std::vector<std::shared_ptr<NamedSheetGoodBOM>> m_billList;
    OptTargetList m_targetList;
    PinnedUsage m_usage;
    std::vector<BillState> m_bills;
    std::vector<EntryState> m_entries;
    std::vector<LineState> m_lines;
    std::vector<TargetStatePtr> m_targets;
    std::vector<SheetStatePtr> m_sheets;
    // Parts no target of the record holds.
    std::vector<std::pair<CMilledPart*, CMilledPart::Placement>> m_parts;
    // Each sheet's state in the record, only looked up.
    std::unordered_map<const IdenticalDiagramStack*, SheetStatePtr> m_sheetIndex;
    // While the record is taken: the objects taken so far, only looked up,
    // and the records whose unchanged sheet states it shares.
    std::unordered_set<const void*> m_seen;
    std::vector<const OptimizationStateRecord*> m_sharedWith;
};
