#pragma once
// The bill of materials of one sheet-good material: the material, one
// results entry per thickness, and the lines of all those results in the
// order their entries were stored (lines of different thicknesses stay
// separate rows). A stock row is one line of the bill, though: a sheet
// pinned on a row made thicker in a locked project stays with the target
// that cut it, while the target of the row's thickness may take the same
// row; the bill counts and prices that row's sheets, and gives out its
// inventory, once, as a buyer gets them.

#include "optimization/MaterialBOM.h"
#include "optimization/SGBOMLineItem.h"

#include <memory>
#include <unordered_set>
#include <vector>

class NamedSheetGoodBOM : public IOptimizedMaterialBOM
{
public:
    static constexpr int kMaterialTypeCode = 3;

    // For loading: a default material, replaced by the stored one.
    NamedSheetGoodBOM();
    explicit NamedSheetGoodBOM(std::shared_ptr<CSheetGoodEx> material);
    ~NamedSheetGoodBOM() override;

    void ResolveReferences(const std::shared_ptr<IdentityMapper>& mapper) override;
    // Empty for the placeholder material.
    QString GetName() const override;
    // The bill's lines, one per stock row, in the order of the entries'
    // lines; a row of one line is that line itself.
    unsigned GetLineItemCount() const override { return static_cast<unsigned>(LinesByRow().size()); }
    // std::out_of_range for an index at or beyond the count.
    OptimizedLineItemPtr GetLineItem(unsigned index) const override { return LinesByRow().at(index); }
    // The entries' own lines (the bill's lines follow them).
    void RecountLineItems() override;
    int GetMaterialTypeCode() const override { return kMaterialTypeCode; }
    std::shared_ptr<CSheetGoodEx> GetMaterial() const override { return m_material; }
    std::uint64_t GetMaterialIdentity() const override;
    bool HasOptimizedLineItems() const override { return !m_lineItems.empty(); }
    const ResultsList& GetResultsList() const override { return m_results; }
    ResultsList& GetResultsList() override { return m_results; }
    void AddLineItems(const OptimizedLineItemList& items) override;
    void RemoveLineItems(const OptimizedLineItemList& items) override;
    void ResetTarget(const OptimizationTargetPtr& target, const std::shared_ptr<DomainUpdateInfo>& info,
                     PinnedUsage& usage) override;

    // The base records, version 1, the material by identity, the lines by
    // identity, then every results entry's own record.
    void Serialize(ArchiveWrapper& ar, const std::shared_ptr<IdentityMapper>& mapper) override;

private:
    // Takes this object's state by value and puts it back for undo.
    friend class OptimizationStateRecord;

    // The entries' lines by stock row: a row under several entries is a
    // line of the bill's own that holds the sheets of all their lines.
    const OptimizedLineItemList& LinesByRow() const;

    std::shared_ptr<CSheetGoodEx> m_material;
    ResultsList m_results;
    std::vector<std::shared_ptr<SGBOMLineItem>> m_lineItems;
    // Made when read, kept for the next read; a row's line of the bill's
    // own stays the same object while the row is under several entries.
    mutable OptimizedLineItemList m_byRow;
    mutable std::vector<std::shared_ptr<SGBOMLineItem>> m_joinedRows;
    // The rows met in one read, kept to reuse its room.
    mutable std::unordered_set<const ISGSC*> m_rowsSeen;
};
