#pragma once
// The interface of the materials library through which every other part of
// the program reaches the one library object (CMaterials).

#include "foundation/UniqueStamp.h"

#include <QString>

#include <cstdint>
#include <memory>
#include <vector>

class CSheetGoodEx;
class CVendor;
class ISGSC;

using SheetGoodList = std::vector<std::shared_ptr<CSheetGoodEx>>;
using VendorList = std::vector<std::shared_ptr<CVendor>>;

// A stock-size row of the library as the window shows it: the values typed
// into it, which the row itself takes only when the user ends its edits.
struct ShownLibraryRow
{
    std::shared_ptr<ISGSC> row;
    std::shared_ptr<ISGSC> values;
};

class MaterialsBase
{
public:
    virtual ~MaterialsBase() = default;

    // Loads the library (see CMaterials); answers whether a file was read.
    virtual bool Load(bool force, bool alternate, bool withFallback) = 0;
    virtual QString GetFolder() const = 0;
    virtual void SetFolder(const QString& folder) = 0;
    // First material whose displayed name equals name, ignoring case.
    virtual std::shared_ptr<CSheetGoodEx> FindMaterial(const QString& name) const = 0;
    // Kind 3 (sheet good): as FindMaterial; otherwise, or when nothing is
    // found, the default material.
    virtual std::shared_ptr<CSheetGoodEx> FindMaterialOfKind(const QString& name, int kind) const = 0;
    virtual SheetGoodList& GetMaterials() = 0;
    virtual QString GetMaterialNameList() const = 0;
    virtual std::shared_ptr<CSheetGoodEx> GetFirstMaterial() const = 0;
    virtual void RebuildMaterialNameList() = 0;
    virtual void AddVendor(const std::shared_ptr<CVendor>& vendor) = 0;
    // Removes this very object from the list and marks it deleted.
    virtual void RemoveVendor(const std::shared_ptr<CVendor>& vendor) = 0;
    virtual VendorList& GetVendors() = 0;
    // FindVendor, or a new vendor added by an unrecorded command.
    virtual std::shared_ptr<CVendor> FindOrAddVendor(const QString& name) = 0;
    virtual std::shared_ptr<CVendor> FindVendor(const QString& name) const = 0;
    virtual void RebuildVendorNameList() = 0;
    // The vendor the library read for vendor, an object of a load that may
    // have ended, from a file it stored itself in this run: the one it lists,
    // else one a row of its materials refers to (a vendor deleted when the
    // file was stored), followed through every store and read since. Empty
    // when the library read none for it.
    virtual std::shared_ptr<CVendor> FindVendorReadFor(const CVendor& vendor) const = 0;
    virtual QString GetVendorNameList() const = 0;
    virtual bool IsLockedProjectFlagSet() const = 0;
    virtual void SetLockedProjectFlag() = 0;
    virtual void ClearLockedProjectFlag() = 0;
    virtual void StoreIfDirty() = 0;
    virtual void Store() = 0;
    // Whether the library differs from its file as last read or stored
    // (or a store was asked for with SetModified).
    virtual bool IsModified() const = 0;
    // true: the next StoreIfDirty writes whatever the library holds; false
    // takes that back. Either way the change is stored at the user's pause.
    virtual void SetModified(bool modified) = 0;
    // Writes the library file as the window shows it, the shown row's values
    // in place of the row's own, when that differs from what the file got
    // last; changes nothing in the library. False when the store failed.
    virtual bool StoreAsShown(const ShownLibraryRow& shown) = 0;
    virtual bool SaveCopyTo(const QString& folder) = 0;
    virtual bool ExistsIn(const QString& folder) const = 0;
    virtual bool Exists() const = 0;
    virtual bool LoadFromFolder(const QString& folder, bool withFallback) = 0;
    virtual bool Reload() = 0;
    virtual void DropSnapshot() = 0;
    virtual bool ReloadOwnFile() = 0;
    virtual void SortMaterials() = 0;
    virtual std::int64_t GetFileTime() const = 0;
    // A material cut by hand that the library held no twin of joined it as
    // a copy bearing the identity joined, made from the material of the
    // identity origin. Kept over reloads: a file read later holds the copy,
    // and only this tells it from a material the user added under a like name.
    virtual void NoteJoinedCopy(const UniqueStamp& joined, const UniqueStamp& origin) = 0;
    virtual bool IsJoinedCopyOf(const UniqueStamp& joined, const UniqueStamp& origin) const = 0;
};

// The program's one library (null before start-up created it).
MaterialsBase* GetMaterialsLibrary();
// Installs a library; the previous one is deleted when it is another object.
// The library takes ownership of the object.
void SetMaterialsLibrary(MaterialsBase* library);
