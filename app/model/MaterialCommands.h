#pragma once
// The undoable changes of the library's sheet goods: a new material, a new
// size/cost row, an edit of a material's data and its grain; the unique-name
// rule; and the matching of a project's materials against the library.

#include "model/CSheetGoodEx.h"
#include "model/GrainInfo.h"
#include "model/MaterialCmd.h"
#include "model/MaterialSameness.h"
#include "model/MaterialUpdateInfo.h"
#include "model/MaterialsBase.h"

// The library material a command changes, with the identity it bore when the
// command took it (given one then, if it had none). After the library was
// read anew the library holds another object of that identity; and the
// object taken may bear another identity by then, since a material of a load
// that ended takes a new one when it joins the library read anew.
class TakenMaterial
{
public:
    explicit TakenMaterial(std::shared_ptr<CSheetGoodEx> material);
    const std::shared_ptr<CSheetGoodEx>& Get() const { return m_material; }
    CSheetGoodEx* operator->() const { return m_material.get(); }
    // Takes the identity the material bears now, once it joined the library
    // (a new material's).
    void TakeIdentity();
    // Whether the library's material of the name, cutting alike, stands for
    // the material when the file read lacks the identity taken.
    enum class TwinByName { Stands, IsAnother };
    // The library's material of now of the identity taken, when the library
    // holds one; true when that is another object than before.
    bool FollowLibraryReload(TwinByName byName = TwinByName::Stands);
    // The material's data as an edit's undo or redo gives it, from the
    // state the edit left to the one it brings back: given to the material
    // of now, and to each object the command followed away from that the
    // library does not hold and that still bears that state. Such an object
    // (the material as the load before read it, which joined a library and
    // left it again) is the material still to whatever names it: a part, a
    // pinned sheet, a record, the twin search at the next reload.
    void Give(const std::function<bool(const CSheetGoodEx&)>& bearsFrom,
        const std::function<void(CSheetGoodEx&)>& change) const;

private:
    std::shared_ptr<CSheetGoodEx> m_material;
    UniqueStamp m_identity;
    bool m_ofLibrary = false; // the library held it when taken
    std::vector<std::weak_ptr<CSheetGoodEx>> m_earlierObjects;
};

// What a stock-row command took besides the objects: whether the library
// held the material, and the identity each row bore. The rows keep no
// identity of their own for good: a material of a load that ended joins the
// library read anew with its rows' identities cleared.
struct TakenRowIdentities
{
    bool ofLibrary = false;
    UniqueStamp material;
    std::vector<UniqueStamp> rows;
};

template <class Material, class Added> class CMaterialNew;
template <class Material, class Row> class CMaterialSCNew;
template <class Material, class Values> class CMaterialEdit;
template <class Material, class Data> class MaterialDataEdit;

template <> class CMaterialNew<CSheetGoodEx, CSheetGoodEx> : public MaterialCmd
{
public:
    explicit CMaterialNew(std::shared_ptr<CSheetGoodEx> material);
    QString GetName() const override;
    void Execute() override;
    void Undo() override;
    void Redo() override;
    const std::shared_ptr<CSheetGoodEx>& GetMaterial() const { return m_material.Get(); }

private:
    void Append();
    TakenMaterial m_material;
};

template <> class CMaterialSCNew<CSheetGoodEx, ISGSC> : public MaterialCmd
{
public:
    CMaterialSCNew(std::shared_ptr<CSheetGoodEx> material, std::shared_ptr<ISGSC> row);
    QString GetName() const override;
    void Execute() override;
    void Undo() override;
    void Redo() override;

private:
    void Append();
    // After the library was read anew the command acts on the library's
    // material of now.
    void FollowLibraryReload();

    std::shared_ptr<CSheetGoodEx> m_material;
    std::shared_ptr<ISGSC> m_row;
    TakenRowIdentities m_taken;
};

template <> class CMaterialEdit<CSheetGoodEx, CSheetGoodEx> : public MaterialCmd
{
public:
    // newValues holds the edited data; the old data is cloned now.
    CMaterialEdit(std::shared_ptr<CSheetGoodEx> material, std::shared_ptr<CSheetGoodEx> newValues,
        std::uint64_t changeMask, std::uint64_t detailMask, bool updateInBOM);
    QString GetName() const override;
    void Execute() override;
    void Undo() override;
    void Redo() override;

private:
    // After the library was read anew: the material of now takes the edit.
    void FollowLibraryReload();
    // The values from or to, each part of them (the name, the cutting) on
    // the objects that bear it (TakenMaterial::Give).
    void GiveValues(const CSheetGoodEx& from, const CSheetGoodEx& to);

    TakenMaterial m_material;
    std::shared_ptr<CSheetGoodEx> m_newValues;
    std::shared_ptr<CSheetGoodEx> m_oldValues;
    bool m_updateInBOM;
};

template <> class MaterialDataEdit<CSheetGoodEx, GrainInfo> : public MaterialCmd
{
public:
    MaterialDataEdit(std::shared_ptr<CSheetGoodEx> material, const GrainInfo& newFlags);
    QString GetName() const override;
    void Execute() override;
    void Undo() override;
    void Redo() override;

private:
    // After the library was read anew: the material of now takes the edit.
    void FollowLibraryReload();
    // The flags to, on the objects that bear from (TakenMaterial::Give).
    void GiveFlags(const GrainInfo& from, const GrainInfo& to);

    TakenMaterial m_material;
    GrainInfo m_newFlags;
    GrainInfo m_oldFlags;
};

using SheetGoodNewCmd = CMaterialNew<CSheetGoodEx, CSheetGoodEx>;
using SheetGoodRowNewCmd = CMaterialSCNew<CSheetGoodEx, ISGSC>;
using SheetGoodEditCmd = CMaterialEdit<CSheetGoodEx, CSheetGoodEx>;
using SheetGoodGrainEditCmd = MaterialDataEdit<CSheetGoodEx, GrainInfo>;

// wanted, or wanted followed by " (n)" with the smallest n >= 1 that no other
// material of the list bears (ignoring case). A name only material itself
// bears is free.
QString MakeUniqueName(const SheetGoodList& list, const CSheetGoodEx* material, const QString& wanted);

// A sheet good named "New" (made unique) added to the library by a recorded
// command; with a row, a default size/cost row of 48 x 96 in (1200 x 2400 mm
// in metric styles) is added by a second command.
std::shared_ptr<CSheetGoodEx> AddNewMaterial();
std::shared_ptr<CSheetGoodEx> AddNewMaterialWithRow();

// The edit that renames material, or, when another material of the list
// bears the name (ignoring case), an empty pointer after the message box.
std::shared_ptr<CommandBase> MakeRenameCommand(
    const std::shared_ptr<CSheetGoodEx>& material, const SheetGoodList& list, const QString& newName);

// The library's material that is the same as a project material (by an
// identity it bore, cutting alike, else by name: LibrarySameAs), or the
// material itself after it joined the library (renamed unique).
std::shared_ptr<CSheetGoodEx> ResolvePartMaterial(const std::shared_ptr<CSheetGoodEx>& material);
// The library's material of the same name, the default material for an empty
// name or "Not Specified", or the material itself after it joined the library.
std::shared_ptr<CSheetGoodEx> ResolveMaterialByName(const std::shared_ptr<CSheetGoodEx>& material);
std::shared_ptr<IOptimizableSize> FindLibrarySizeCost(
    const std::shared_ptr<CSheetGoodEx>& material, const std::shared_ptr<ISGSC>& row);
// The row of now for row, a row of before that a command took in an earlier
// load of the library bearing the identity taken: the row of that identity,
// else of the identity row bears now, else the one in the same place among
// the rows of its size when it holds the same values; empty when now holds
// none.
std::shared_ptr<ISGSC> LibraryRowOfNow(
    const CSheetGoodEx& now, const CSheetGoodEx& before, const ISGSC& row, const UniqueStamp& taken);
// The row of now that a sheet cut from row, a row of before, stands on once
// the library was read anew: the row of the same identity, else the one row
// of the same values, else the one in the same place among the rows of its
// size; empty when now holds none.
// Its values, even its size, may differ from row's: an edit of a row undone
// after the reload acted on the row of now, and left row as the edit made it.
std::shared_ptr<ISGSC> SheetRowOfNow(const CSheetGoodEx& now, const CSheetGoodEx& before, const ISGSC& row);
// Gives the material and the rows a stock-row command takes the identities
// by which it finds them again once the library was read anew (from a file
// stored after the command; else they are found by name, values and place).
TakenRowIdentities TakeRowIdentities(
    const std::shared_ptr<CSheetGoodEx>& material, const std::vector<std::shared_ptr<ISGSC>>& rows);
// Lists material at the library's end unless the library holds it already:
// a library read anew from a file stored while it was listed holds it, and
// a command that followed the reload acts on that very object.
void ListInLibraryOnce(const std::shared_ptr<CSheetGoodEx>& material);
// After the library was read anew: material becomes the library's material
// of now, and each row still in it the row of now that stands for it (rows
// taken out stay as they are, to come back into the material of now); false,
// changing nothing, when the library still holds material, when the library
// did not hold it when the command took it (a locked project's own copy,
// which bears the identity of the library's material it was copied from),
// or when the library of now holds no row for one of them.
bool FollowRowsToLibraryOfNow(std::shared_ptr<CSheetGoodEx>& material,
    std::vector<std::shared_ptr<ISGSC>>& rows, const TakenRowIdentities& taken);
// The library's row of material for row, found by identity, else by its
// data; else, when row was one of before's (a material of another load or
// copy), the row of its size in the same place, else a copy of row of the
// same identity, added; else row itself, added.
std::shared_ptr<ISGSC> ResolveSizeCostRow(const std::shared_ptr<CSheetGoodEx>& material,
    const std::shared_ptr<ISGSC>& row, const std::shared_ptr<CSheetGoodEx>& before = nullptr);
