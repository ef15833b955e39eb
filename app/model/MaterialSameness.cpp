/*
 * Finds which material of the library loaded now stands for a given material, for example one held
 * from a load that has ended. MarksOf gathers what identifies a material: its own identity, the
 * identities it joined, its stored name and itself as the cutting reference. LibrarySameAs
 * searches the library's list first by those identities and then, as the rule allows, by name.
 * LibraryMaterialOfNow and BoreIdentity are built on those two. Nothing here is cached: each call
 * reads the library's current list again.
 */
#include "model/MaterialSameness.h"

#include "model/CSheetGoodEx.h"
#include "model/MaterialFactory.h"
#include "model/MaterialsBase.h"

#include <algorithm>

namespace {
const SheetGoodList* LibraryList()
{
    MaterialsBase* library = GetMaterialsLibrary();
    // Null when no library is installed; every caller treats a null list as "nothing found".
    return library ? &library->GetMaterials() : nullptr;
}

std::shared_ptr<CSheetGoodEx> OfIdentity(const SheetGoodList& list, const UniqueStamp& identity)
{
    for (const auto& material : list)
        if (material->GetID().IsEqual(identity))
            return material;
    return {};
}

bool CutsAlike(const CSheetGoodEx& candidate, const CSheetGoodEx* cutting)
{
    return cutting && HaveSameCuttingData(candidate, *cutting);
}
} // namespace

MaterialMarks MarksOf(const CSheetGoodEx& material)
{
    // The marks start with ofLibrary true, and the material itself as the cutting reference a twin
    // is compared against.
    MaterialMarks marks { {}, material.GetStoredName(), &material, true };
    marks.identities.push_back(material.GetID());
    const auto& joined = material.IdentitiesJoinedAs();
    // The joined identities are appended in reverse of IdentitiesJoinedAs's order, so the last one
    // in that list is tried right after the material's own identity.
    marks.identities.insert(marks.identities.end(), joined.rbegin(), joined.rend());
    return marks;
}

std::shared_ptr<CSheetGoodEx> LibrarySameAs(const MaterialMarks& marks, const SamenessRule& rule)
{
    const SheetGoodList* list = LibraryList();
    if (!list || !marks.ofLibrary)
        return {};
    bool foundByIdentity = false;
    for (const UniqueStamp& identity : marks.identities) {
        if (!identity.IsSet())
            continue;
        if (auto same = OfIdentity(*list, identity)) {
            foundByIdentity = true;
            // With Cutting::Same, an identity whose material cuts otherwise does not end the
            // search: later identities are still tried.
            if (rule.byIdentity == SamenessRule::Cutting::Any || CutsAlike(*same, marks.cutting))
                return same;
        }
    }
    // Once any identity was found, the name search is skipped even if none cut alike, so that case
    // answers empty.
    if (foundByIdentity || rule.byName == SamenessRule::Twin::None || marks.name.isEmpty())
        return {};
    // A library file written by hand may hold a name twice: the first of
    // the name that meets the rule is the material.
    for (const auto& twin : *list) {
        if (twin->GetStoredName().compare(marks.name, Qt::CaseInsensitive) != 0)
            continue;
        if (rule.byName == SamenessRule::Twin::NotJoined && twin->HasJoinedALibrary())
            continue;
        if (rule.twinCutting == SamenessRule::Cutting::Same && !CutsAlike(*twin, marks.cutting))
            continue;
        return twin;
    }
    return {};
}

bool HeldByLibrary(const std::shared_ptr<CSheetGoodEx>& material)
{
    const SheetGoodList* list = LibraryList();
    return list && std::find(list->begin(), list->end(), material) != list->end();
}

std::shared_ptr<CSheetGoodEx> LibraryMaterialOfNow(const std::shared_ptr<CSheetGoodEx>& material)
{
    // A null material, or no library at all, comes back unchanged, as does one the library itself
    // holds.
    if (!material || !LibraryList() || HeldByLibrary(material))
        return material;
    // The default rule: any identity match wins, and otherwise a twin by name that cuts alike.
    auto same = LibrarySameAs(MarksOf(*material), {});
    return same ? same : material;
}

bool BoreIdentity(const CSheetGoodEx& material, const UniqueStamp& identity)
{
    const auto borne = MarksOf(material).identities;
    return std::any_of(
        borne.begin(), borne.end(), [&identity](const UniqueStamp& own) { return own.IsEqual(identity); });
}
