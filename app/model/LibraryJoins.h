#pragma once
// What an unlock did to the library by letting project materials join it: a
// locked copy that no library material matches joins under a unique name
// and with fresh stamps, or in place of a library material stored as an
// earlier join of it (MaterialCommands). Going back to locked takes those
// joins back, so the project shows its copies again as they were and the
// library holds what it held before the unlock, in its order.

#include "foundation/UniqueStamp.h"

#include <QString>

#include <memory>
#include <vector>

class CSheetGoodEx;
class CVendor;
class ISGSC;

class LibraryJoins
{
public:
    // Notes the library and the materials that may join it, as they are now.
    static LibraryJoins Before(const std::vector<std::shared_ptr<CSheetGoodEx>>& materials);
    // Keeps only the noted materials that have joined the library since,
    // each with the library material it took the place of, if any.
    void KeepJoined();
    // Takes the joined materials out of the library, puts back the ones they
    // took the place of, and gives the joined ones back their names, stamps,
    // rows and row vendors.
    void TakeBack() const;

private:
    struct RowState
    {
        std::shared_ptr<ISGSC> row;
        UniqueStamp stamp;
        std::shared_ptr<CVendor> vendor;
    };
    struct MaterialState
    {
        std::shared_ptr<CSheetGoodEx> material;
        QString name;
        UniqueStamp stamp;
        std::vector<RowState> rows;
        // The library material the join took the place of.
        std::shared_ptr<CSheetGoodEx> replaced;
    };

    std::vector<MaterialState> m_materials;
    // The library's materials before the join, until KeepJoined.
    std::vector<std::shared_ptr<CSheetGoodEx>> m_library;
};
