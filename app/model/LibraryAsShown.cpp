/*
 * Keeps the Raw Materials page's row source in a function-local static and passes the row it
 * yields to the library's store.
 */
#include "model/LibraryAsShown.h"

namespace {
std::function<ShownLibraryRow()>& ShownRowSource()
{
    static std::function<ShownLibraryRow()> source;
    return source;
}
} // namespace

void SetShownLibraryRowSource(std::function<ShownLibraryRow()> source)
{
    ShownRowSource() = std::move(source);
}

ShownLibraryRow GetShownLibraryRow()
{
    const std::function<ShownLibraryRow()>& source = ShownRowSource();
    // With no source set, the shown row is an empty one.
    return source ? source() : ShownLibraryRow {};
}

bool StoreLibraryAsShown()
{
    MaterialsBase* library = GetMaterialsLibrary();
    // With no library there is nothing due, so the call counts as done.
    return !library || library->StoreAsShown(GetShownLibraryRow());
}
