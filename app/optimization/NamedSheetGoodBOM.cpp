/*
 * Builds a sheet-good bill's lines from the lines its entries add. LinesByRow is rebuilt on every
 * count or line read through mutable caches. When every stock row is under one line, the entries'
 * lines are the bill's lines as they are. When a row is under several lines, one joined line holds
 * the layouts of all of them. That joined line is kept in m_joinedRows, so reads while the row
 * stays shared return the same object.
 */
#include "optimization/NamedSheetGoodBOM.h"

#include "foundation/IdentityMapper.h"
#include "model/CSheetGoodEx.h"

#include <algorithm>
#include <unordered_map>

NamedSheetGoodBOM::NamedSheetGoodBOM()
    : m_material(std::make_shared<CSheetGoodEx>())
{ }

// A null material is replaced by a default one, so m_material is never null, as GetName and
// GetMaterialIdentity require.
NamedSheetGoodBOM::NamedSheetGoodBOM(std::shared_ptr<CSheetGoodEx> material)
    : m_material(material ? std::move(material) : std::make_shared<CSheetGoodEx>())
{ }

NamedSheetGoodBOM::~NamedSheetGoodBOM()
{
    m_lineItems.clear();
    m_results.clear();
}

QString NamedSheetGoodBOM::GetName() const
{
    return m_material->GetName();
}

std::uint64_t NamedSheetGoodBOM::GetMaterialIdentity() const
{
    return m_material->GetIdentity();
}

void NamedSheetGoodBOM::AddLineItems(const OptimizedLineItemList& items)
{
    // Items that are not SGBOMLineItem are skipped without notice, and a line added twice is
    // stored twice.
    for (const OptimizedLineItemPtr& item : items)
        if (auto line = std::dynamic_pointer_cast<SGBOMLineItem>(item))
            m_lineItems.push_back(std::move(line));
}

void NamedSheetGoodBOM::RemoveLineItems(const OptimizedLineItemList& items)
{
    // Removal is by pointer identity and takes every occurrence of the line.
    for (const OptimizedLineItemPtr& item : items)
        std::erase_if(m_lineItems, [&item](const std::shared_ptr<SGBOMLineItem>& line) { return line == item; });
}

void NamedSheetGoodBOM::RecountLineItems()
{
    for (const std::shared_ptr<SGBOMLineItem>& line : m_lineItems)
        line->Recount();
}

const OptimizedLineItemList& NamedSheetGoodBOM::LinesByRow() const
{
    // Every read of a line comes here, and the bill is read line by line:
    // the common bill, each row under one line only, is its entries' lines
    // as they stand, found in one pass without matching rows pairwise.
    m_rowsSeen.clear();
    // A quick pass that stops at the first stock row seen a second time.
    bool eachRowOnce = true;
    for (const std::shared_ptr<SGBOMLineItem>& line : m_lineItems)
        if (!m_rowsSeen.insert(line->GetSizeCost().get()).second) {
            eachRowOnce = false;
            break;
        }
    if (eachRowOnce) {
        // With no row shared, the joined lines are dropped, and a later share builds fresh ones.
        m_joinedRows.clear();
        // The cached list is rewritten only when its lines differ from the entries' lines.
        if (!std::equal(m_byRow.begin(), m_byRow.end(), m_lineItems.begin(), m_lineItems.end()))
            m_byRow.assign(m_lineItems.begin(), m_lineItems.end());
        return m_byRow;
    }

    m_byRow.clear();
    std::unordered_map<const ISGSC*, std::size_t> rowAt; // index in m_byRow of each row
    std::vector<std::vector<const SGBOMLineItem*>> linesOf; // of each row of m_byRow
    for (const std::shared_ptr<SGBOMLineItem>& line : m_lineItems) {
        // The first line of a row fixes the row's index in m_byRow; later lines of the row are
        // gathered under that index.
        const auto [row, isNew] = rowAt.try_emplace(line->GetSizeCost().get(), m_byRow.size());
        if (isNew) {
            m_byRow.push_back(line);
            linesOf.push_back({ line.get() });
            continue;
        }
        auto& lines = linesOf[row->second];
        // The same line object stored twice is counted once for its row.
        if (std::find(lines.begin(), lines.end(), line.get()) == lines.end())
            lines.push_back(line.get());
    }
    std::vector<std::shared_ptr<SGBOMLineItem>> joined;
    for (std::size_t i = 0; i < m_byRow.size(); ++i) {
        if (linesOf[i].size() < 2)
            continue;
        const std::shared_ptr<ISGSC> row = m_byRow[i]->GetSizeCost();
        // A joined line from the previous read is reused for this row. For example, lines L1(r1),
        // L2(r2) and L3(r1) give m_byRow [J, L2], where J holds the layouts of L1 and L3.
        const auto kept = std::find_if(m_joinedRows.begin(), m_joinedRows.end(),
            [&row](const auto& line) { return line->GetSizeCost() == row; });
        std::shared_ptr<SGBOMLineItem> line
            = kept != m_joinedRows.end() ? *kept : std::make_shared<SGBOMLineItem>(row);
        // The loop runs over a copy, since detaching changes the line's layout list. Clearing
        // first keeps layouts that have left the entries from lingering.
        for (const StackPtr& stack : StackList(line->GetLayouts()))
            line->DetachLayout(stack);
        for (const SGBOMLineItem* of : linesOf[i])
            for (const StackPtr& stack : of->GetLayouts())
                line->AttachLayout(stack);
        // The recount follows the attaching, so the count covers the sheets of every merged line.
        line->Recount();
        m_byRow[i] = line;
        joined.push_back(std::move(line));
    }
    // Joined lines of rows that are no longer shared are released here.
    m_joinedRows = std::move(joined);
    return m_byRow;
}

void NamedSheetGoodBOM::ResetTarget(const OptimizationTargetPtr& target, const std::shared_ptr<DomainUpdateInfo>&,
                                    PinnedUsage& usage)
{
    target->ResetForReoptimization(usage, true);
    MarkTargetPending(target);
}

