#include "model/VendorCommands.h"

#include "foundation/UpdateMasks.h"
#include "model/CSGSizeCost.h"
#include "model/ISGSC.h"
#include "model/MaterialsBase.h"

#include <algorithm>

namespace {
bool Listed(MaterialsBase& library, const std::shared_ptr<CVendor>& vendor)
{
    const VendorList& vendors = library.GetVendors();
    return std::find(vendors.begin(), vendors.end(), vendor) != vendors.end();
}

// A vendor put back by an undo or redo is listed once: a library read anew
// from a file stored while it was listed lists it already.
void AddToLibrary(const std::shared_ptr<CVendor>& vendor)
{
    if (MaterialsBase* library = GetMaterialsLibrary(); library && !Listed(*library, vendor))
        library->AddVendor(vendor);
}

void RemoveFromLibrary(const std::shared_ptr<CVendor>& vendor)
{
    if (MaterialsBase* library = GetMaterialsLibrary())
        library->RemoveVendor(vendor);
    else
        vendor->SetDeleted(true);
}

// A renamed vendor must not keep its old name in the list the grids offer.
void RefreshLibraryNames()
{
    if (MaterialsBase* library = GetMaterialsLibrary())
        library->RebuildVendorNameList();
}
} // namespace

std::shared_ptr<CVendor> LibraryVendorOfNow(const std::shared_ptr<CVendor>& vendor)
{
    MaterialsBase* library = GetMaterialsLibrary();
    if (!vendor || !library || Listed(*library, vendor))
        return vendor;
    if (auto now = library->FindVendorReadFor(*vendor))
        return now;
    return vendor;
}

void TakeLibraryVendorOfNow(ISGSC& row)
{
    const CVendorPtr vendor = row.GetVendor();
    if (CVendorPtr now = LibraryVendorOfNow(vendor); now != vendor)
        row.SetVendor(now);
}

void JoinLibraryVendor(ISGSC& row)
{
    TakeLibraryVendorOfNow(row);
    MaterialsBase* library = GetMaterialsLibrary();
    const CVendorPtr vendor = row.GetVendor();
    if (!library || !vendor || Listed(*library, vendor))
        return;
    // By name, as a material that joins takes the library's vendors.
    row.GetRecordForEdit().RelinkVendorToLibrary();
}

const std::shared_ptr<CVendor>& TakenVendor::FollowLibraryReload()
{
    auto now = LibraryVendorOfNow(m_vendor);
    if (now == m_vendor)
        return m_vendor;
    // A vendor the library does not list was deleted when the file was
    // stored, which kept no name for it: the rows that refer to it get the
    // one taken back, with the state the command left it in.
    if (MaterialsBase* library = GetMaterialsLibrary(); library && !Listed(*library, now))
        *now = *m_vendor;
    m_vendor = std::move(now);
    return m_vendor;
}

CVendorNew::CVendorNew(std::shared_ptr<CVendor> vendor)
    : MaterialCmd(UpdateMask::Change1000, 0, std::make_shared<VendorUpdateInfo>())
    , m_vendor(std::move(vendor))
{ }

void CVendorNew::Execute()
{
    MaterialCmd::Execute();
    AddToLibrary(m_vendor.Get());
}

void CVendorNew::Undo()
{
    MaterialCmd::Undo();
    RemoveFromLibrary(m_vendor.FollowLibraryReload());
}

void CVendorNew::Redo()
{
    MaterialCmd::Redo();
    const auto& vendor = m_vendor.FollowLibraryReload();
    vendor->SetDeleted(false);
    AddToLibrary(vendor);
}

CVendorDelete::CVendorDelete(std::shared_ptr<CVendor> vendor)
    : MaterialCmd(UpdateMask::Change1000, 0, std::make_shared<VendorUpdateInfo>())
    , m_vendor(std::move(vendor))
{
    AddDetailFlags(UpdateMask::Detail0080);
    AddChangeFlags(UpdateMask::Change0040);
}

void CVendorDelete::Execute()
{
    MaterialCmd::Execute();
    RemoveFromLibrary(m_vendor.Get());
}

void CVendorDelete::Undo()
{
    MaterialCmd::Undo();
    const auto& vendor = m_vendor.FollowLibraryReload();
    vendor->SetDeleted(false);
    AddToLibrary(vendor);
}

void CVendorDelete::Redo()
{
    MaterialCmd::Redo();
    RemoveFromLibrary(m_vendor.FollowLibraryReload());
}

CVendorEdit::CVendorEdit(std::shared_ptr<CVendor> vendor, std::shared_ptr<CVendor> newValues)
    : MaterialCmd(UpdateMask::Change1000, 0, std::make_shared<VendorUpdateInfo>())
    , m_vendor(std::move(vendor))
    , m_newValues(std::move(newValues))
    , m_oldValues(std::make_shared<CVendor>(*m_vendor.Get()))
{
    AddDetailFlags(UpdateMask::Detail0080);
    AddChangeFlags(UpdateMask::Change0040);
}

void CVendorEdit::Execute()
{
    MaterialCmd::Execute();
    *m_vendor.Get() = *m_newValues;
    RefreshLibraryNames();
}

void CVendorEdit::Undo()
{
    MaterialCmd::Undo();
    *m_vendor.FollowLibraryReload() = *m_oldValues;
    RefreshLibraryNames();
}

void CVendorEdit::Redo()
{
    MaterialCmd::Redo();
    *m_vendor.FollowLibraryReload() = *m_newValues;
    RefreshLibraryNames();
}
