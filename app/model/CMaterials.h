#pragma once
// The materials library: the sheet goods and vendors that all projects share,
// kept in "Matls.KWDE" in the library folder with the backup "MatlsBK.KWDE"
// and the shipped defaults "DefMats.KWDE" beside the program.
//
// Loading never leaves a half-read library: a file is decoded into fresh
// lists that replace the library's only when the whole file was read. A file
// that cannot be read is skipped for the next candidate and, in the library's
// own folder, renamed aside so that no later store deletes it.

#include "model/MaterialsBase.h"
#include "model/MaterialsFiles.h"

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <cstdint>
#include <map>
#include <memory>
#include <utility>
#include <vector>

class ArchiveWrapper;

class CMaterials : public MaterialsBase
{
public:
    static constexpr std::uint32_t kSchema = 0x8000000F;
    static constexpr std::uint32_t kOldestSchema = 0x8000000B;
    static constexpr std::int32_t kVersion = 4;

    // The library of the program (secondary false) or a snapshot copy.
    explicit CMaterials(bool secondary);
    // Without the empty-named vendor and with file time 0.
    CMaterials();
    ~CMaterials() override;

    bool Load(bool force, bool alternate, bool withFallback) override;
    QString GetFolder() const override { return m_folder; }
    void SetFolder(const QString& folder) override { m_folder = folder; }
    std::shared_ptr<CSheetGoodEx> FindMaterial(const QString& name) const override;
    std::shared_ptr<CSheetGoodEx> FindMaterialOfKind(const QString& name, int kind) const override;
    SheetGoodList& GetMaterials() override { return m_materials; }
    QString GetMaterialNameList() const override { return m_materialNames; }
    std::shared_ptr<CSheetGoodEx> GetFirstMaterial() const override;
    void RebuildMaterialNameList() override;
    void AddVendor(const std::shared_ptr<CVendor>& vendor) override;
    void RemoveVendor(const std::shared_ptr<CVendor>& vendor) override;
    VendorList& GetVendors() override { return m_vendors; }
    std::shared_ptr<CVendor> FindOrAddVendor(const QString& name) override;
    std::shared_ptr<CVendor> FindVendor(const QString& name) const override;
    void RebuildVendorNameList() override;
    std::shared_ptr<CVendor> FindVendorReadFor(const CVendor& vendor) const override;
    QString GetVendorNameList() const override { return m_vendorNames; }
    bool IsLockedProjectFlagSet() const override { return m_lockedProject; }
    void SetLockedProjectFlag() override { m_lockedProject = true; }
    void ClearLockedProjectFlag() override { m_lockedProject = false; }
    void StoreIfDirty() override;
    void Store() override;
    // Derived from the bytes: a step undone, a snapshot given back or a
    // flag put back cannot hide a change the file lacks.
    bool IsModified() const override;
    // A change is stored once the user has paused (OwnFilesKeeper), not
    // only at the end.
    void SetModified(bool modified) override;
    bool StoreAsShown(const ShownLibraryRow& shown) override;
    bool SaveCopyTo(const QString& folder) override;
    bool ExistsIn(const QString& folder) const override;
    bool Exists() const override;
    bool LoadFromFolder(const QString& folder, bool withFallback) override;
    bool Reload() override;
    void DropSnapshot() override;
    bool ReloadOwnFile() override;
    void SortMaterials() override;
    std::int64_t GetFileTime() const override { return m_fileTime; }
    void NoteJoinedCopy(const UniqueStamp& joined, const UniqueStamp& origin) override;
    bool IsJoinedCopyOf(const UniqueStamp& joined, const UniqueStamp& origin) const override;

    bool IsLoaded() const { return m_loaded; }
    bool HasSnapshot() const { return m_snapshot != nullptr; }

    // The library record: schema word, version, identity preamble, materials,
    // vendors. Reading replaces the lists only after the whole record was read.
    void Serialize(ArchiveWrapper& ar);
    // The whole library file as bytes (what Store writes).
    QByteArray ToBytes();
    // Reads a library file's bytes; throws the archive error naming filePath.
    void FromBytes(const QByteArray& bytes, const QString& filePath);

private:
    struct Contents;
    Contents ReadContents(ArchiveWrapper& ar);
    void WriteContents(ArchiveWrapper& ar, const ShownLibraryRow* shown = nullptr) const;
    // The library file's bytes, made in the room of the store before.
    const std::vector<std::uint8_t>& MakeFileBytes(const ShownLibraryRow* shown = nullptr) const;
    // What the library file now holds, as this library last read or wrote it.
    void KeepAsInFile(const std::vector<std::uint8_t>& bytes);
    void Commit(Contents&& contents);

    // Reads one file; false with a message naming the file when it failed.
    bool ReadFile(const QString& path, QString* error);
    void LoadBytes(std::vector<std::uint8_t> bytes, const QString& filePath);
    bool LoadWithFallback(bool alternate);
    // The library file alone, of the library folder or (alternate) of the
    // folder of the last LoadFromFolder.
    bool LoadOwnFile(bool alternate);
    // rotate: the library file there becomes the backup. With `known`, a
    // library file there that is not that version is set aside instead.
    bool StoreToFolder(const QString& folder, bool rotate, bool rotationMustSucceed,
        const MaterialsFiles::FileStamp* known = nullptr, const ShownLibraryRow* shown = nullptr,
        bool bytesMade = false);
    // Into the library's own folder; the file then holds what was written.
    // bytesMade: the bytes of the room are those of the library as shown.
    bool StoreOwnFile(const ShownLibraryRow* shown, bool bytesMade);
    void TakeSnapshot();
    void RestoreSnapshot();
    bool LoadUnderSnapshot(bool force, bool alternate, bool withFallback);
    void EnsureEmptyNamedVendor();
    // The first vendor of the line of vendors that identity stands in: each
    // read from a file this library stored in this run stands for the
    // vendor of the identity the file gave it.
    std::uint64_t FirstOfVendorLine(std::uint64_t identity) const;

    bool m_loaded = false;
    bool m_modified = false;
    bool m_secondary = false;
    std::unique_ptr<CMaterials> m_snapshot;
    QString m_folder;
    QString m_alternateFolder;
    SheetGoodList m_materials;
    VendorList m_vendors;
    QString m_materialNames;
    QString m_vendorNames;
    bool m_lockedProject = false;
    std::int64_t m_fileTime = 0;
    // The library file of the folder as last read or written by this library;
    // no path when memory holds none of it (backup, shipped defaults, nothing).
    MaterialsFiles::FileStamp m_ownFile;
    // The room of the last store's bytes, kept for the next: a library of
    // thousands of rows is stored a second after each pause in its edits,
    // on the GUI thread, and fresh memory of its size costs more than the
    // writing itself on some machines.
    mutable std::vector<std::uint8_t> m_fileBytes;
    // The library as its file holds it, in the bytes this library would
    // write for it: set at each read and each store. Whether the library
    // needs storing is whether its bytes of now differ.
    std::vector<std::uint8_t> m_inFile;
    bool m_inFileKnown = false;
    // Each joined copy's identity with the identity it was made from.
    std::vector<std::pair<UniqueStamp, UniqueStamp>> m_joinedCopies;
    // The library files this library wrote in this run, as written: the
    // identities in them are this run's, so the vendors read from them are
    // those of the identities they bear there (a file of another run may
    // bear any identity of this one).
    std::vector<MaterialsFiles::FileStamp> m_storedThisRun;
    // The library files that this run's stores have made the backup of:
    // only the first store into a folder rotates, so that the backup keeps
    // the library as the run found it however often the run stores.
    QStringList m_rotatedThisRun;
    bool m_readingOwnStore = false;
    // A vendor read from such a file: its identity, and the first of its line.
    std::map<std::uint64_t, std::uint64_t> m_vendorLines;
};

// Start-up: makes the program's library and installs it.
CMaterials* CreateMaterialsLibrary();

// Copies the first of the program folder's Matls.KWDE, MatlsBK.KWDE and
// DefMats.KWDE that exists to folder/Matls.KWDE, never overwriting a file.
bool InstallMaterialFiles(const QString& folder);
