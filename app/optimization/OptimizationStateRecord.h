#pragma once
// The project's optimization state taken by value: the bills with their
// results and lines, the targets with their parts, pinned layouts and stock,
// every sheet with its pins, copies and placed parts, the parts' placed and
// dragged-off counts and the sheets pinned layouts use. A hand edit of the
// layouts takes one before it runs and one after, and its undo and redo put
// them back: nothing has to be found again in results a later run made, and
// the objects the records name (the sheets the views show, the drawn parts)
// come back as themselves. A record keeps what changed since the record
// before it; what did not change it shares with that record.

#include "foundation/UniqueStamp.h"
#include "model/CMilledPart.h"
#include "model/CostPriceDTO.h"
#include "optimization/Diagram.h"
#include "optimization/IdenticalDiagramStack.h"
#include "optimization/OptTargetsMgr.h"
#include "optimization/OptimizationResults.h"
#include "optimization/PinnedUsage.h"
#include "optimization/SharedChunks.h"

#include <functional>
#include <memory>
#include <optional>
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
    // The materials of an earlier load of the materials library a record
    // names, each with the library's material of now that stands for it, and
    // their stock rows likewise.
    struct LibraryLinks
    {
        std::unordered_map<const IOptimizableMaterial*, std::shared_ptr<IOptimizableMaterial>> materials;
        std::unordered_map<const ISGSC*, std::shared_ptr<ISGSC>> rows;
        // Parts of a linked target that the reload moved to another material
        // (by name, as a reload finds a part's material) than the one of now
        // that stands for the target's: each goes back to the target's.
        std::vector<std::pair<CMilledPart*, std::shared_ptr<CSheetGoodEx>>> partsBack;

        // The object that stands for one of an earlier load; any other as it is.
        std::shared_ptr<IOptimizableMaterial> OfMaterial(
            const std::shared_ptr<IOptimizableMaterial>& material) const;
        std::shared_ptr<ISGSC> OfRow(const std::shared_ptr<ISGSC>& row) const;
        std::shared_ptr<IOptimizableSize> OfSize(const std::shared_ptr<IOptimizableSize>& size) const;
    };
    using IsOfEarlierLoad = std::function<bool(const IOptimizableMaterial*)>;

    // The state of the manager's project as it stands, and of every sheet
    // and part the earlier record holds besides: an edit may take a sheet
    // out of the project, and its redo must leave that sheet as the edit did.
    // A sheet, a target, a result or a list that has not changed since the
    // earlier record, or since the record taken or put back last, is shared
    // with that record: an edit keeps only what it changed.
    static std::shared_ptr<const OptimizationStateRecord> Take(
        const BOMOptMgr& manager, const OptimizationStateRecord* earlier = nullptr);

    // Puts the state back into the manager. The layout style a sheet shows
    // is the user's to pick, no edit: a sheet that shows another style now
    // than it did in left (the state this one replaces, as the edit last
    // left it) keeps showing it where the sheet put back still has it.
    // With links, every material and row of an earlier load the state names
    // is put back as the one of now that stands for it.
    void PutBack(
        BOMOptMgr& manager, const OptimizationStateRecord* left, const LibraryLinks* links = nullptr) const;

    // The links by which the record's sheets stand on the library of now, for
    // the materials earlier tells of an earlier load: each material's of the
    // same identity (else its twin by name), each row's of the same identity
    // (else in the same place). None when some material or row its project
    // names has no counterpart: then the sheets are to be worked out anew.
    // A sheet it keeps out of its project for a later redo is linked where
    // it can be, and else left as it is. A target's part cut from another
    // material now than the target's is to go back to the target's
    // (partsBack).
    std::optional<LibraryLinks> LinksToLibraryOfNow(const IsOfEarlierLoad& earlier) const;

    // Every sheet it holds still shows the style it showed then.
    bool StylesStillShown() const;

private:
    class Taking;

    OptimizationStateRecord() = default;

    // A sheet as flat lists: most of what a step keeps is the sheets of the
    // target it ran again, so a sheet holds each drawn part once, with only
    // what a move changes, and no map nodes.
    struct SheetState
    {
        // A layout style of the sheet and how many of the drawn parts, in
        // turn, it lists.
        struct Layout
        {
            int style = 0;
            std::uint32_t parts = 0;
        };
        // A drawn part with its placement: a move changes it in place.
        // Where the part was last drawn on screen is the view's.
        struct Drawn
        {
            DrawnPartPtr object;
            CMilledPart* part = nullptr;
            platform::Rect sheetRect;
            bool rotated = false;

            bool Matches(const DrawnPartPtr& now) const;
        };

        StackPtr stack;
        StockSpec stock;
        std::uint32_t count = 0;
        int style = 0;
        bool pinned = false;
        std::vector<DrawnPartFlags> flags;
        std::vector<Layout> layouts;
        // The layouts' drawn parts, one layout after the other.
        std::vector<Drawn> drawn;
        // Each style's cut statistics: they come from the cut tree, and
        // cannot be worked out again from the drawn parts.
        std::vector<std::pair<int, GeometryBasedStats>> stats;
        // The parts' sums as the sheet last computed them: a part edited
        // since to a size of the same units keeps the sheet's yield, and so
        // its place among sheets of one size, until the next run.
        double partsArea = 0.0;
        double partsPerimeter = 0.0;

        // Taken from the stack as it stands.
        explicit SheetState(const StackPtr& stack);
        // The stack stands as this state says.
        bool Matches(const IdenticalDiagramStack& stack) const;
        // The layouts as the diagram holds them.
        AltGeometries Geometries() const;
    };
    using SheetStatePtr = std::shared_ptr<const SheetState>;
    struct SheetKey
    {
        const void* operator()(const SheetStatePtr& state) const { return state->stack.get(); }
    };
    using SheetList = SharedChunks<SheetStatePtr, SheetKey>;

    using PartPlacement = std::pair<CMilledPart*, CMilledPart::Placement>;
    struct PartKey
    {
        const void* operator()(const PartPlacement& part) const { return part.first; }
    };
    // Parts with their placed and dragged-off counts, in order.
    using PartPlacements = SharedChunks<PartPlacement, PartKey>;

    struct LineState
    {
        std::shared_ptr<SGBOMLineItem> line;
        std::shared_ptr<ISGSC> row;
        double proRatedNeeded = 0.0;
        double proRatedFromStock = 0.0;
        std::uint32_t sheetsFromStock = 0;
        StackList layouts;

        explicit LineState(const std::shared_ptr<SGBOMLineItem>& line);
        bool Matches(const SGBOMLineItem& line) const;
    };
    using LineStatePtr = std::shared_ptr<const LineState>;
    struct EntryState
    {
        OptimizationResultsPtr entry;
        StackList stacks;
        OptimizedLineItemList lines;

        explicit EntryState(const OptimizationResultsPtr& entry);
        bool Matches(const OptimizationResults& entry) const;
    };
    using EntryStatePtr = std::shared_ptr<const EntryState>;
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
        PartPlacements parts;
        StackList pinned;
        std::vector<std::shared_ptr<IOptimizableSize>> stock;
        bool optimized = false;

        // Taken from the target as it stands; the parts share the chunks
        // of the earlier states that hold the same.
        TargetState(const OptimizationTargetPtr& target, const std::vector<const PartPlacements*>& earlier);
        bool Matches(const OptimizationTarget& target) const;
    };
    using TargetStatePtr = std::shared_ptr<const TargetState>;

    static void PutBackSheet(const SheetState& state, int styleLeft, const LibraryLinks* links);
    // The library's material of now that stands for one the record names.
    std::shared_ptr<CSheetGoodEx> MaterialOfNow(const std::shared_ptr<CSheetGoodEx>& material) const;
    // The row of now that bears the identity row bore when the record was
    // taken, if row bears another since.
    std::shared_ptr<ISGSC> RowOfTakenIdentity(const CSheetGoodEx& now, const ISGSC& row) const;
    // The sheets its bills' results and lines and its targets hold; the
    // others it keeps only for a later redo.
    std::unordered_set<const IdenticalDiagramStack*> SheetsOfItsProject() const;

    std::vector<std::shared_ptr<NamedSheetGoodBOM>> m_billList;
    OptTargetList m_targetList;
    PinnedUsage m_usage;
    std::vector<BillState> m_bills;
    std::vector<EntryStatePtr> m_entries;
    std::vector<LineStatePtr> m_lines;
    std::vector<TargetStatePtr> m_targets;
    SheetList m_sheets;
    // Parts no target of the record holds.
    PartPlacements m_parts;
    // Each material the record names with the identity it bore then. One
    // that joined the library of the day under an identity of its own bears
    // its own again once that load ended, and a library read anew holds its
    // twin under that one, its stored copy under the one the record saw.
    // One without an identity then was its library's own material of the
    // name it bore then.
    struct TakenIdentity
    {
        const IOptimizableMaterial* material = nullptr;
        UniqueStamp identity;
        QString name;
    };
    std::vector<TakenIdentity> m_identities;
    // Each stock row the record names with the identity it bore then: the
    // rows of such a material bore identities of that library too, and its
    // stored copy holds them under those.
    std::vector<std::pair<const ISGSC*, UniqueStamp>> m_rowIdentities;
};
