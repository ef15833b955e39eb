#pragma once
// The undoable changes of the library's vendor list. A removed vendor is only
// marked deleted, so rows that still refer to it read "<Deleted>" and undo
// puts the very same object back.
//
// After the library was read anew (a change of the materials folder) the
// vendor a command or a row took is an object of a load that has ended: the
// command acts on, and the row refers to, the library's vendor of now that
// stands for it.

#include "foundation/DomainUpdateInfo.h"
#include "model/CVendor.h"
#include "model/MaterialCmd.h"

class ISGSC;

// Tells the views nothing beyond the hint's masks.
class VendorUpdateInfo : public NullUpdateInfo
{
};

// The library's vendor for vendor: itself while the library lists it; else
// the vendor the library read for it from a file it stored since (see
// MaterialsBase::FindVendorReadFor); else itself.
std::shared_ptr<CVendor> LibraryVendorOfNow(const std::shared_ptr<CVendor>& vendor);
// A row that goes into the library refers to the library's vendor of now.
void TakeLibraryVendorOfNow(ISGSC& row);
// A row that joins the library (a pinned sheet's row at an unlock or over a
// load) names a vendor the library lists: the one its vendor stands for, or
// else the library's vendor of its name, added without an undo step as the
// join itself is, so that an edit of the library's vendors reaches the row.
void JoinLibraryVendor(ISGSC& row);

// The vendor a command took, found again after the library was read anew.
class TakenVendor
{
public:
    explicit TakenVendor(std::shared_ptr<CVendor> vendor)
        : m_vendor(std::move(vendor))
    { }
    // The library's vendor of now, which from then on the command holds.
    const std::shared_ptr<CVendor>& FollowLibraryReload();
    const std::shared_ptr<CVendor>& Get() const { return m_vendor; }

private:
    std::shared_ptr<CVendor> m_vendor;
};

class CVendorNew : public MaterialCmd
{
public:
    explicit CVendorNew(std::shared_ptr<CVendor> vendor);
    void Execute() override;
    void Undo() override;
    void Redo() override;
    const std::shared_ptr<CVendor>& GetVendor() const { return m_vendor.Get(); }

private:
    TakenVendor m_vendor;
};

class CVendorDelete : public MaterialCmd
{
public:
    explicit CVendorDelete(std::shared_ptr<CVendor> vendor);
    void Execute() override;
    void Undo() override;
    void Redo() override;

private:
    TakenVendor m_vendor;
};

class CVendorEdit : public MaterialCmd
{
public:
    // vendor is the library's object; newValues holds the edited name.
    CVendorEdit(std::shared_ptr<CVendor> vendor, std::shared_ptr<CVendor> newValues);
    void Execute() override;
    void Undo() override;
    void Redo() override;

private:
    TakenVendor m_vendor;
    std::shared_ptr<CVendor> m_newValues;
    std::shared_ptr<CVendor> m_oldValues;
};
