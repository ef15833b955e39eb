/*
 * Records the state before an unlock so its joins can be undone. Before snapshots the library
 * list, and each given material the library does not hold with its name, stamp and rows.
 * KeepJoined must run after the joins: it narrows the records to the materials that joined and
 * finds what each replaced. TakeBack then reverses those joins.
 */
#include "model/LibraryJoins.h"

#include "model/CSheetGoodEx.h"
#include "model/ISGSC.h"
#include "model/MaterialSameness.h"
#include "model/MaterialsBase.h"

#include <algorithm>

LibraryJoins LibraryJoins::Before(const std::vector<std::shared_ptr<CSheetGoodEx>>& materials)
{
    LibraryJoins joins;
    if (MaterialsBase* library = GetMaterialsLibrary())
        joins.m_library = library->GetMaterials();
    for (const auto& material : materials) {
        if (!material || HeldByLibrary(material))
            continue;
        // A material passed twice is noted once, so TakeBack restores it only once.
        const bool noted = std::any_of(joins.m_materials.begin(), joins.m_materials.end(),
            [&material](const MaterialState& state) { return state.material == material; });
        if (noted)
            continue;
        // The replaced material stays empty until KeepJoined finds one.
        MaterialState state { material, material->GetStoredName(), material->GetID(), {} };
        for (const auto& row : material->GetSizeCosts())
            state.rows.push_back({ row, row->GetID(), row->GetVendor() });
        joins.m_materials.push_back(std::move(state));
    }
    return joins;
}

void LibraryJoins::KeepJoined()
{
    std::erase_if(m_materials, [](const MaterialState& state) { return !HeldByLibrary(state.material); });
    // A copy that joined in place of a library material took its name and
    // stamp, and that material left the library.
    for (MaterialState& state : m_materials) {
        // A replaced material was in the snapshot, is no longer held, and bears the joined one's
        // stamp and stored name, which a join in place copied onto it.
        const auto replaced
            = std::find_if(m_library.begin(), m_library.end(), [&state](const auto& material) {
                  return !HeldByLibrary(material) && material->GetID().IsEqual(state.material->GetID())
                      && material->GetStoredName() == state.material->GetStoredName();
              });
        if (replaced != m_library.end())
            state.replaced = *replaced;
    }
    // The snapshot only serves to find replaced materials.
    m_library.clear();
}

void LibraryJoins::TakeBack() const
{
    MaterialsBase* library = GetMaterialsLibrary();
    if (!library || m_materials.empty())
        return;
    for (const MaterialState& state : m_materials) {
        SheetGoodList& list = library->GetMaterials();
        // Replacing in place puts the earlier material back at the joined one's position, so the
        // library keeps its order.
        if (state.replaced)
            std::replace(list.begin(), list.end(), state.material, state.replaced);
        else
            std::erase(list, state.material);
        state.material->SetName(state.name);
        state.material->SetID(state.stamp);
        // A join in place took the rows of the material it replaced.
        state.material->GetSizeCosts().clear();
        // Each noted row gets back the stamp and vendor it had before the join.
        for (const RowState& row : state.rows) {
            row.row->SetID(row.stamp);
            row.row->SetVendor(row.vendor);
            state.material->GetSizeCosts().push_back(row.row);
        }
    }
    library->RebuildMaterialNameList();
}
