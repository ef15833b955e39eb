#pragma once
// A project document whose materials library lives in a folder named in the
// preferences on disk, with a second, empty folder beside it: an edit of the
// general settings can move the library there and read it anew.

#include "ProjectDocumentFixture.h"

#include "foundation/CUserPrefs.h"
#include "foundation/CmdHistory.h"
#include "foundation/GeneralSettingsEditCmd.h"
#include "foundation/SharedFolderSettings.h"
#include "model/MaterialsFiles.h"

#include <QDir>

class LibraryFolderTest : public ProjectDocumentTest
{
protected:
    void SetUp() override
    {
        ProjectDocumentTest::SetUp();
        // Preferences on disk: the library's folder is one of them.
        auto* prefs = new CUserPrefs;
        prefs->Init(PathOf(QStringLiteral("prefs/")), PathOf(QStringLiteral("docs/")));
        SetUserPrefs(prefs);
        m_prefs.prefs = nullptr;
        MaterialsFiles::SetProgramFolder(Folder("program"));
        SharedFolderSettings::Instance().SetFilePath(PathOf(QStringLiteral("SharedMats.ini")));
        SetSharing(false);

        m_oldFolder = Folder("old");
        m_newFolder = Folder("new");
        m_library->SetFolder(m_oldFolder);
        m_library->Store();
        prefs->SetString(1002, m_oldFolder);
    }

    void TearDown() override
    {
        QFile::remove(PathOf(QStringLiteral("SharedMats.ini")));
        SharedFolderSettings::Instance().Load();
        MaterialsFiles::SetProgramFolder(QString());
        ProjectDocumentTest::TearDown();
    }

    QString Folder(const char* name) const
    {
        const QString folder = PathOf(QString::fromLatin1(name));
        QDir().mkpath(folder);
        return folder;
    }

    QString LibraryFileIn(const QString& folder) const
    {
        return MaterialsFiles::PathIn(folder, MaterialsFiles::kLibraryFile);
    }

    void SetSharing(bool on)
    {
        WriteAll(PathOf(QStringLiteral("SharedMats.ini")),
            on ? QByteArray("[Setup]\r\nSharing Enabled=1\r\n") : QByteArray());
        SharedFolderSettings::Instance().Load();
    }

    // The general settings with another materials folder, as one step.
    std::shared_ptr<GeneralSettingsEditCmd> EditFolder(const QString& folder, int gridHeight = -1)
    {
        GeneralSettings edited = TakeGeneralSettingsSnapshot();
        edited.materialsFolder = folder;
        if (gridHeight >= 0)
            edited.gridHeight = gridHeight;
        auto command = std::make_shared<GeneralSettingsEditCmd>(edited);
        GetCmdHistory()->Add(command);
        return command;
    }

    QString m_oldFolder;
    QString m_newFolder;
};
