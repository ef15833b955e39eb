// A materials library that is no regular file, or far too large, is refused
// at the start like a missing one: the backup or the shipped materials are
// used, the user is told, and the window comes up.
#include "ShellTestSupport.h"

#include "shell/CMainFrame.h"

#include "foundation/UserPrefsBase.h"

#include "model/MaterialsFiles.h"
#include "model/ModelStrings.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <Watchdog.h>

#include <cerrno>
#include <cstring>
#include <functional>
#include <iostream>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>

namespace {

std::string Bytes(const QString& path)
{
    return QFile::encodeName(path).toStdString();
}

class LibraryAtStartTest : public ShellTest
{
protected:
    void SetUp() override
    {
        ShellTest::SetUp();
        m_libraryFolder = QFile::decodeName(qgetenv("XDG_DATA_HOME")) + QStringLiteral("/KWL Solo");
        ASSERT_TRUE(QDir().mkpath(m_libraryFolder));
        ASSERT_TRUE(m_scratch.isValid());
    }

    QString LibraryPath(const char* name = MaterialsFiles::kLibraryFile) const
    {
        return MaterialsFiles::PathIn(m_libraryFolder, name);
    }

    // Every library file, kept-aside one and backup out of the way.
    void ClearLibraryFolder() const
    {
        QDir folder(m_libraryFolder);
        for (const QString& name :
            folder.entryList({ QStringLiteral("Matls*") }, QDir::AllEntries | QDir::System | QDir::Hidden))
            if (!QFile::remove(folder.filePath(name)))
                QDir(folder.filePath(name)).removeRecursively();
    }

    QString m_libraryFolder;
    QTemporaryDir m_scratch;
};

TEST_F(LibraryAtStartTest, ALibraryThatIsNoRegularFileOrTooLargeIsPassedOverAndTheProgramStarts)
{
    const std::string library = Bytes(LibraryPath());
    const std::string pipe = Bytes(m_scratch.filePath(QStringLiteral("pipe")));
    const std::string zeros = Bytes(m_scratch.filePath(QStringLiteral("zeros")));
    ASSERT_EQ(::mkfifo(pipe.c_str(), 0600), 0);
    // A device that reads zeros for ever, like /dev/zero; only root may make one.
    const bool deviceMade = ::mknod(zeros.c_str(), S_IFCHR | 0600, makedev(1, 5)) == 0;

    const QString shipped
        = MaterialsFiles::PathIn(MaterialsFiles::ProgramFolder(), MaterialsFiles::kDefaultsFile);
    ASSERT_TRUE(QFile::exists(shipped));
    const struct
    {
        const char* name;
        std::function<bool()> make;
        const char* reason; // logged, before a byte is read
        bool withBackup;
    } cases[] = {
        { "a named pipe", [&] { return ::mkfifo(library.c_str(), 0600) == 0; }, "not a regular file", false },
        { "a link to a named pipe", [&] { return ::symlink(pipe.c_str(), library.c_str()) == 0; },
            "not a regular file", false },
        { "a link to a device that reads zeros",
            [&] { return deviceMade && ::symlink(zeros.c_str(), library.c_str()) == 0; },
            "not a regular file", false },
        { "a folder", [&] { return ::mkdir(library.c_str(), 0700) == 0; }, "not a regular file", false },
        // Sparse: it takes no room on the disk.
        { "a file over the size any library has",
            [&] {
                QFile file(LibraryPath());
                return file.open(QIODevice::WriteOnly)
                    && file.resize(MaterialsFiles::kMaxLibraryFileBytes + 1);
            },
            "larger than any materials file", false },
        { "a named pipe beside a good backup", [&] { return ::mkfifo(library.c_str(), 0600) == 0; },
            "not a regular file", true },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        m_app.reset();
        ClearLibraryFolder();
        if (!c.make()) {
            ASSERT_FALSE(deviceMade) << "could not make " << c.name;
            std::cout << "[ SKIPPED  ] " << c.name << ": no device node can be made here\n";
            continue;
        }
        if (c.withBackup) {
            ASSERT_TRUE(QFile::copy(shipped, LibraryPath(MaterialsFiles::kBackupFile)));
        }
        m_messages.clear();

        // A start that waits on the pipe, or reads the device's zeros for
        // ever, fails within seconds.
        kwl::testing::Watchdog watchdog(c.name, { library, pipe });
        CKerfwellPlusApp& app = Start();
        EXPECT_FALSE(watchdog.Finish()) << "the start waited on the library";

        EXPECT_TRUE(app.GetMainFrame()->isVisible());
        auto* loaded = dynamic_cast<CMaterials*>(GetMaterialsLibrary());
        ASSERT_TRUE(loaded);
        EXPECT_TRUE(loaded->FindMaterial(QStringLiteral("Plywood 3/4 in")));
        EXPECT_EQ(m_messages,
            QStringList { UiText(c.withBackup ? kStrLibraryBackupUsed : kStrLibraryDefaultsUsed) });
        const QStringList refusals = LogLines().filter(QStringLiteral("Error reading materials file: "));
        ASSERT_FALSE(refusals.isEmpty());
        EXPECT_TRUE(refusals.back().contains(QLatin1String(c.reason))) << refusals.back().toStdString();
        // Nothing is lost: what stood in the library's place is kept aside.
        struct stat kept
        {
        };
        EXPECT_EQ(::lstat((library + ".unreadable").c_str(), &kept), 0);
    }
}

// The other files read before the window comes up: a pipe at any of their
// names is not waited for, stays a pipe, at its name or set aside, and is
// named in the session log with the reason.
TEST_F(LibraryAtStartTest, NoOtherFileOfTheStartIsWaitedForWhenItIsAPipe)
{
    const QString data = QFile::decodeName(qgetenv("XDG_DATA_HOME"));
    const QString config = QFile::decodeName(qgetenv("XDG_CONFIG_HOME"));
    ASSERT_FALSE(config.isEmpty());
    ASSERT_TRUE(QDir().mkpath(data + QStringLiteral("/Kerfwell Plus")));
    ASSERT_TRUE(QDir().mkpath(config + QStringLiteral("/Marrowby Design")));
    const struct
    {
        const char* name;
        QString path;
        const char* logged; // the file's name follows, then the reason
    } cases[] = {
        { "the preferences", m_libraryFolder + QStringLiteral("/Prefs.ini"), "The preferences file" },
        { "the shared-folder settings", data + QStringLiteral("/Kerfwell Plus/SharedMats.ini"),
            "Shared-folder settings file" },
        { "the grid state", m_libraryFolder + QStringLiteral("/GridStat.KWG"), "Grid state file" },
        { "the program's profile", config + QStringLiteral("/Marrowby Design/Kerfwell Plus Solo.conf"),
            "Profile file" },
        { "the maker's profile", config + QStringLiteral("/Marrowby Design.conf"), "Profile file" },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        m_app.reset();
        // The earlier profile is read only while the data folder holds none.
        QFile::remove(m_libraryFolder + QStringLiteral("/Profile.ini"));
        const std::string path = Bytes(c.path);
        QFile::remove(c.path);
        ASSERT_EQ(::mkfifo(path.c_str(), 0600), 0);

        kwl::testing::Watchdog watchdog(c.name, { path });
        CKerfwellPlusApp& app = Start();
        EXPECT_FALSE(watchdog.Finish()) << "the start waited on " << path;
        EXPECT_TRUE(app.GetMainFrame()->isVisible());
        const QString said = QStringLiteral("%1 \"%2\"").arg(QLatin1String(c.logged), c.path);
        const QStringList lines = LogLines().filter(said);
        ASSERT_EQ(lines.size(), 1);
        EXPECT_TRUE(lines.front().contains(QLatin1String("not a regular file")))
            << lines.front().toStdString();
        m_app.reset();

        struct stat kept
        {
        };
        const bool atItsName = ::lstat(path.c_str(), &kept) == 0 && S_ISFIFO(kept.st_mode);
        const bool setAside = ::lstat((path + ".unreadable").c_str(), &kept) == 0 && S_ISFIFO(kept.st_mode);
        EXPECT_TRUE(atItsName || setAside);
        ::unlink(path.c_str());
        ::unlink((path + ".unreadable").c_str());
    }
}

// On a new home, a preferences file that cannot be read is the only thing
// the user is told about: the default library goes in as on a first start
// (without it the start would point at the library's files instead), and
// the file, whatever kind it is, stays as it was through the run and its
// end.
TEST_F(LibraryAtStartTest, OnANewHomeAPreferencesFileThatCannotBeReadIsToldAndTheLibraryIsInstalled)
{
    const QString prefs = m_libraryFolder + QStringLiteral("/Prefs.ini");
    const std::string name = Bytes(prefs);
    const std::string nowhere = Bytes(m_scratch.filePath(QStringLiteral("Elsewhere.ini")));
    const struct
    {
        const char* what;
        std::function<bool()> make;
        const char* reason;
        bool link;
    } cases[] = {
        { "a named pipe", [&] { return ::mkfifo(name.c_str(), 0600) == 0; }, "not a regular file", false },
        { "a link that leads nowhere", [&] { return ::symlink(nowhere.c_str(), name.c_str()) == 0; },
            "a symbolic link that leads nowhere", true },
        { "a link in a loop", [&] { return ::symlink(name.c_str(), name.c_str()) == 0; },
            std::strerror(ELOOP), true },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        m_app.reset();
        ClearLibraryFolder();
        ::unlink(name.c_str());
        ASSERT_TRUE(c.make());
        m_messages.clear();
        const QStringList logBefore = LogLines();

        kwl::testing::Watchdog watchdog(c.what, { name });
        CKerfwellPlusApp& app = Start();
        watchdog.Finish();
        ASSERT_EQ(m_messages.size(), 1) << m_messages.join(QStringLiteral(" | ")).toStdString();
        EXPECT_TRUE(m_messages.front().contains(prefs)) << m_messages.front().toStdString();
        EXPECT_TRUE(m_messages.front().contains(QString::fromUtf8(c.reason)))
            << m_messages.front().toStdString();
        EXPECT_EQ(
            LogLines().filter(m_messages.front()).size(), logBefore.filter(m_messages.front()).size() + 1);
        auto* loaded = dynamic_cast<CMaterials*>(GetMaterialsLibrary());
        ASSERT_TRUE(loaded);
        EXPECT_TRUE(loaded->FindMaterial(QStringLiteral("Plywood 3/4 in")));
        EXPECT_TRUE(QFileInfo(LibraryPath()).isFile());

        // A change of a preference, and the end of the run, leave it be.
        GetUserPrefs()->SetInt(3002, 120);
        app.GetMainFrame()->close();
        m_app.reset();
        EXPECT_EQ(m_messages.size(), 1);
        struct stat kept
        {
        };
        ASSERT_EQ(::lstat(name.c_str(), &kept), 0);
        EXPECT_TRUE(c.link ? S_ISLNK(kept.st_mode) : S_ISFIFO(kept.st_mode));
        EXPECT_NE(::lstat(nowhere.c_str(), &kept), 0);
        ::unlink(name.c_str());
    }
}

// A link that leads nowhere (to a drive not mounted yet, say) or round in a
// loop, at the name of a file the start reads: the session log names the
// file and the reason, and the link stays as it is through the run and its
// end: it is not replaced by a file, nor is a file made where it points.
TEST_F(LibraryAtStartTest, ALinkThatLeadsNowhereOrRoundAtAFileOfTheStartIsNamedAndLeftAlone)
{
    const QString data = QFile::decodeName(qgetenv("XDG_DATA_HOME"));
    const QString config = QFile::decodeName(qgetenv("XDG_CONFIG_HOME"));
    ASSERT_TRUE(QDir().mkpath(data + QStringLiteral("/Kerfwell Plus")));
    ASSERT_TRUE(QDir().mkpath(config + QStringLiteral("/Marrowby Design")));
    const std::string nowhere = Bytes(m_scratch.filePath(QStringLiteral("Elsewhere")));
    const struct
    {
        const char* name;
        QString path;
        const char* logged; // %1: the file's name
    } files[] = {
        { "the library", LibraryPath(), "Error reading materials file: %1" },
        { "the shared-folder settings", data + QStringLiteral("/Kerfwell Plus/SharedMats.ini"),
            "Shared-folder settings file \"%1\"" },
        { "the program's profile", config + QStringLiteral("/Marrowby Design/Kerfwell Plus Solo.conf"),
            "Profile file \"%1\"" },
    };
    for (const auto& file : files) {
        const std::string name = Bytes(file.path);
        const struct
        {
            const char* what;
            std::string target;
            const char* reason;
        } links[] = {
            { "leads nowhere", nowhere, "a symbolic link that leads nowhere" },
            { "loops", name, std::strerror(ELOOP) },
        };
        for (const auto& link : links) {
            SCOPED_TRACE(testing::Message() << file.name << ": a link that " << link.what);
            m_app.reset();
            ClearLibraryFolder();
            QFile::remove(m_libraryFolder + QStringLiteral("/Profile.ini"));
            ::unlink(name.c_str());
            ASSERT_EQ(::symlink(link.target.c_str(), name.c_str()), 0);

            CKerfwellPlusApp& app = Start();
            const QStringList lines = LogLines().filter(QString::fromUtf8(file.logged).arg(file.path));
            ASSERT_FALSE(lines.isEmpty());
            EXPECT_TRUE(lines.back().contains(QString::fromUtf8(link.reason))) << lines.back().toStdString();
            // The window's state and a recent project go to the profile.
            AddBirchPart(app);
            m_chosenPath = m_scratch.filePath(QStringLiteral("Linked.kwxe"));
            EXPECT_TRUE(app.OnFileSaveAs());
            app.GetMainFrame()->close();
            m_app.reset();

            struct stat kept
            {
            };
            ASSERT_EQ(::lstat(name.c_str(), &kept), 0);
            EXPECT_TRUE(S_ISLNK(kept.st_mode));
            EXPECT_NE(::lstat(nowhere.c_str(), &kept), 0);
            ::unlink(name.c_str());
            ::unlink(nowhere.c_str());
        }
    }
}

} // namespace

// Another process holds the data folder of a new home locked (it hangs
// holding it): the start waits for it only so long, and not again for each
// preference it writes, tells the user that the preferences cannot be kept
// and which folder is held, and comes up.
TEST_F(LibraryAtStartTest, AStartGoesOnPastADataFolderThatAnotherProcessHolds)
{
    const int holder = ::open(Bytes(m_libraryFolder).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    ASSERT_GE(holder, 0);
    ASSERT_EQ(::flock(holder, LOCK_EX), 0);
    kwl::testing::Watchdog watchdog("a start on a data folder held by another", {}, std::chrono::seconds(60));
    CKerfwellPlusApp& app = Start();
    watchdog.Finish();
    ::close(holder);
    EXPECT_TRUE(app.GetMainFrame());
    const QStringList told = m_messages.filter(QStringLiteral("another process holds its folder"));
    ASSERT_EQ(told.size(), 1) << m_messages.join(QStringLiteral(" | ")).toStdString();
    EXPECT_TRUE(told.front().contains(QStringLiteral("\"%1\"").arg(m_libraryFolder)))
        << told.front().toStdString();
    EXPECT_EQ(LogLines().filter(told.front()).size(), 1);
}
