/*
 * Sums measures over a set's sheet layouts and makes copies of a set, remapping the links from
 * duplicate sheets to their masters. Every measure walks m_layouts in order; those that take a
 * cancel callback ask StopsAtSheet before each sheet and return what they have summed so far once
 * it answers true. Both copying methods make the target owning, so its DeleteAll and destructor
 * delete the copies, while a set that does not own its layouts only forgets them. Remapping maps
 * each source sheet to its copy; a duplicate whose master has no copy gets a null master and a
 * duplicate count of zero.
 */
#include "geometry/CLayoutSet.h"

#include "geometry/CompareValues.h"
#include "geometry/OptTopLevelLayout.h"
#include "geometry/SheetQuestions.h"

#include <nestcore/PartProxy.h>
#include <nestcore/ProxyOrder.h>
#include <nestcore/StockProxy.h>

#include <tbb/parallel_for.h>

#include <algorithm>
#include <unordered_map>

namespace optimization {

namespace {
// Below this many sheets a set is copied one sheet after the other.
constexpr std::size_t kParallelCopyFrom = 8;
} // namespace

CLayoutSet::~CLayoutSet()
{
    DeleteAll();
}

void CLayoutSet::DeleteAll()
{
    // A set that does not own its layouts only empties its list here; the layouts are left to
    // whoever owns them.
    if (m_owns)
        for (OptTopLevelLayout* layout : m_layouts)
            delete layout;
    m_layouts.clear();
}

double CLayoutSet::PlacedArea() const
{
    double area = 0.0;
    for (const OptTopLevelLayout* layout : m_layouts)
        area += layout->PlacedArea();
    return area;
}

double CLayoutSet::PlacedAreaOnOffCuts() const
{
    double area = 0.0;
    for (const OptTopLevelLayout* layout : m_layouts)
        if (layout->GetStockProxy()->GetInventory().offCut)
            area += layout->PlacedArea();
    return area;
}

double CLayoutSet::PlacedAreaWithinInventory() const
{
    double area = 0.0;
    for (const OptTopLevelLayout* layout : m_layouts)
        if (layout->GetWithinInventory())
            area += layout->PlacedArea();
    return area;
}

double CLayoutSet::WasteArea() const
{
    double area = 0.0;
    for (const OptTopLevelLayout* layout : m_layouts)
        area += layout->GetStockProxy()->GetCanvas().GetRoughArea() - layout->PlacedArea();
    return area;
}

double CLayoutSet::FreeAreaOfOthers(const OptTopLevelLayout& sheet) const
{
    double area = 0.0;
    // Sheets are told apart by address, so a copy of `sheet` kept in this set still adds its free
    // area.
    for (const OptTopLevelLayout* layout : m_layouts)
        if (layout != &sheet)
            area += layout->FreeArea();
    return area;
}

double CLayoutSet::CostOfPlacedArea() const
{
    double cost = 0.0;
    for (const OptTopLevelLayout* layout : m_layouts) {
        const double placed = layout->PlacedArea();
        // An unusable stock has no finite unit cost; it can hold nothing.
        if (placed > kAreaEpsilon)
            cost += placed * layout->GetStockProxy()->GetCanvas().GetUnitAreaCost();
    }
    return cost;
}

double CLayoutSet::CostPerPlacedArea() const
{
    const double placed = PlacedArea();
    // Nothing placed, within kAreaEpsilon, returns the sentinel instead of dividing by about zero.
    if (placed <= kAreaEpsilon)
        return kEmptySheetCost;
    // The full stock cost of every sheet counts, even of a sheet that holds nothing: two sheets
    // costing 100 each with 50 square inches placed on one give 200 / 50 = 4.
    double cost = 0.0;
    for (const OptTopLevelLayout* layout : m_layouts)
        cost += layout->GetStockProxy()->GetCanvas().GetFullStockCost();
    return cost / placed;
}

std::int32_t CLayoutSet::AlignedNeighbours(const std::function<bool()>& cancelled) const
{
    std::int32_t total = 0;
    for (std::size_t i = 0; i < m_layouts.size(); ++i) {
        // Once StopsAtSheet answers true for this index, the total so far is returned at once,
        // without the remaining sheets.
        if (StopsAtSheet(i, cancelled))
            return total;
        total += m_layouts[i]->TotalAlignedNeighbours();
    }
    return total;
}

std::int32_t CLayoutSet::AlignedPartEdges(const std::function<bool()>& cancelled) const
{
    std::int32_t total = 0;
    for (std::size_t i = 0; i < m_layouts.size(); ++i) {
        if (StopsAtSheet(i, cancelled))
            return total;
        total += m_layouts[i]->AlignedPartEdges();
    }
    return total;
}

std::int64_t CLayoutSet::LargestFreeRectangleArea(const std::function<bool()>& cancelled) const
{
    // Starting at zero, an empty set or one whose sheets report no free region answers 0.
    std::int64_t largest = 0;
    for (std::size_t i = 0; i < m_layouts.size(); ++i) {
        if (StopsAtSheet(i, cancelled))
            return largest;
        largest = std::max(largest, m_layouts[i]->LargestFreeRectangleArea());
    }
    return largest;
}

std::vector<const PartProxy*> CLayoutSet::SortedCopies(const std::function<bool()>& cancelled) const
{
    std::vector<const PartProxy*> copies;
    for (std::size_t i = 0; i < m_layouts.size(); ++i) {
        if (StopsAtSheet(i, cancelled))
            return copies;
        const std::vector<const PartProxy*>& placed = m_layouts[i]->GetPlacedCopies();
        copies.insert(copies.end(), placed.begin(), placed.end());
    }
    // Copies from all sheets are put in ProxyOrder, so SameParts can compare two sets whose copies
    // lie on different sheets; the comparison is of pointers, so both sets must hold the same
    // proxy objects.
    std::stable_sort(copies.begin(), copies.end(), ProxyOrder());
    return copies;
}

bool CLayoutSet::SameParts(const CLayoutSet& other, const std::function<bool()>& cancelled) const
{
    return SortedCopies(cancelled) == other.SortedCopies(cancelled);
}

void CLayoutSet::CopyInto(CLayoutSet& out, bool keepLinks) const
{
    // The target's old layouts are deleted only if it owned them, and only then is it made owning.
    out.DeleteAll();
    out.m_owns = true;
    std::unordered_map<const OptTopLevelLayout*, OptTopLevelLayout*> copyOf;
    // Each copy reads only its own sheet, so the copies are made side by
    // side; the set owns each as soon as it is made.
    out.m_layouts.assign(m_layouts.size(), nullptr);
    // Each index writes only its own slot of the presized vector, so the parallel loop needs no
    // lock; release() hands the new copy over to the set's raw pointer.
    auto copyOne = [&](std::size_t i) {
        const OptTopLevelLayout* layout = m_layouts[i];
        out.m_layouts[i] = (keepLinks ? layout->Copy() : layout->IsolatedCopy()).release();
    };
    if (m_layouts.size() >= kParallelCopyFrom)
        tbb::parallel_for(std::size_t(0), m_layouts.size(), copyOne);
    else
        for (std::size_t i = 0; i < m_layouts.size(); ++i)
            copyOne(i);
    // The map is filled after the copying, in one thread, since the parallel lambda must not write
    // a shared unordered_map.
    for (std::size_t i = 0; i < m_layouts.size(); ++i)
        copyOf[m_layouts[i]] = out.m_layouts[i];
    // Each copy's master still points into this set; it is swapped for that master's copy, and a
    // master not in this set leaves the copy with no master and a duplicate count of 0.
    if (keepLinks) {
        for (OptTopLevelLayout* copy : out.m_layouts) {
            if (!copy->GetMaster())
                continue;
            auto it = copyOf.find(copy->GetMaster());
            copy->SetMaster(it != copyOf.end() ? it->second : nullptr);
            if (it == copyOf.end())
                copy->SetDuplicateCount(0);
        }
    }
}

CLayoutSet::MasterPlaces CLayoutSet::PlacesOfMasters() const
{
    // Each master first gets m_layouts.size() as its place, meaning not in this set; the second
    // pass overwrites that with its index. For layouts [A, B duplicating A, C duplicating an
    // outside X] the answer is {A: 0, X: 3}.
    MasterPlaces places;
    for (const OptTopLevelLayout* layout : m_layouts)
        if (const OptTopLevelLayout* master = layout->GetMaster())
            places.emplace(master, m_layouts.size());
    // A set with no duplicates skips this pass, and the pass ends once every master has been met.
    for (std::size_t k = 0; k < m_layouts.size() && !places.empty(); ++k) {
        const auto master = places.find(m_layouts[k]);
        if (master != places.end())
            master->second = k;
    }
    return places;
}

bool CLayoutSet::LightCopyOthersInto(
    CLayoutSet& out, std::size_t skip, const MasterPlaces& masters, const std::function<bool()>& stop) const
{
    out.DeleteAll();
    out.m_owns = true;
    // Where duplicates link to masters, the copy of each place; a master
    // outside the copies (the sheet left out) leaves its duplicates alone.
    std::vector<OptTopLevelLayout*> copyAt(masters.empty() ? 0 : m_layouts.size() + 1, nullptr);
    for (std::size_t k = 0; k < m_layouts.size(); ++k) {
        // A large set takes a while to copy, even lightly.
        if (k % 256 == 255 && stop && stop())
            return false;
        // A `skip` at or past the set's size matches no sheet, and every sheet is copied.
        if (k == skip)
            continue;
        OptTopLevelLayout* copy = m_layouts[k]->LightCopy().release();
        out.m_layouts.push_back(copy);
        if (!copyAt.empty())
            copyAt[k] = copy;
    }
    if (masters.empty())
        return true;
    for (OptTopLevelLayout* copy : out.m_layouts) {
        const OptTopLevelLayout* master = copy->GetMaster();
        if (!master)
            continue;
        const auto place = masters.find(master);
        // The master's place in this set, looked up through copyAt, gives the copy that now leads
        // this duplicate.
        OptTopLevelLayout* const follows = place != masters.end() ? copyAt[place->second] : nullptr;
        copy->SetMaster(follows);
        if (!follows)
            copy->SetDuplicateCount(0);
    }
    return true;
}

void CLayoutSet::RemoveLayoutsWithoutBlock()
{
    // The sheets kept keep their relative order, and a dropped sheet is deleted only when the set
    // owns it.
    std::vector<OptTopLevelLayout*> kept;
    for (OptTopLevelLayout* layout : m_layouts) {
        if (layout->HasNoBlock()) {
            if (m_owns)
                delete layout;
        } else {
            kept.push_back(layout);
        }
    }
    m_layouts.swap(kept);
}

void CLayoutSet::ResetStyleWords()
{
    // Only the style word changes here; no sheet is relaid.
    for (OptTopLevelLayout* layout : m_layouts)
        layout->Policy().SetStyleWord(StandardLayout);
}

void CLayoutSet::RelayInDirection(bool dirFlag)
{
    for (OptTopLevelLayout* layout : m_layouts) {
        // Each sheet gets its orientation and style word before Relay is called on it.
        layout->SetCutOrientation(dirFlag, false, false);
        layout->Policy().SetStyleWord(dirFlag ? PreferRipCuts : PreferCrossCuts);
        layout->Relay();
    }
}

OptTopLevelLayout* CLayoutSet::FindSameSize(const OptTopLevelLayout& sheet, bool mastersOnly) const
{
    // The first match in set order is answered; with mastersOnly, duplicates are passed over, so
    // the answer is a sheet that is not a duplicate, and null means none matched.
    for (OptTopLevelLayout* layout : m_layouts) {
        if (layout == &sheet || (mastersOnly && layout->IsDuplicate()))
            continue;
        if (layout->SameRootSize(sheet))
            return layout;
    }
    return nullptr;
}

std::vector<ITopLevelLayout*> CLayoutSet::ResultLayouts() const
{
    // The same pointers are converted to the interface type; who owns the layouts does not change.
    return std::vector<ITopLevelLayout*>(m_layouts.begin(), m_layouts.end());
}

} // namespace optimization
