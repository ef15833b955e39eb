/*
 * Checks how the shared-folder settings file is loaded and where it lives. A missing file is
 * created empty, and a present UTF-16LE INI file is read with its state clamped. A path that is
 * there but is not a readable regular file is left untouched, and the session log gets a note.
 * Without a data folder, the file's place falls back to the program's folder. Each test builds its
 * input inside a QTemporaryDir and drives SharedFolderSettings through Load and its getters.
 */
#include "foundation/SharedFolderSettings.h"

#include "foundation/AppFolders.h"
#include "foundation/SessionLog.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <Watchdog.h>

#include <gtest/gtest.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <functional>

#include <sys/stat.h>
#include <unistd.h>

namespace {

// Builds file content as UTF-16LE with its byte-order mark: each byte of text becomes a 16-bit
// unit whose high byte is zero, so "Hi" gives FF FE 48 00 69 00, and only ASCII text comes out as
// the characters it shows.
QByteArray Utf16File(const char* text)
{
    QByteArray bytes("\xFF\xFE", 2);
    for (const char* c = text; *c; ++c) {
        bytes.append(*c);
        bytes.append('\0');
    }
    return bytes;
}

} // namespace

TEST(SharedFolderSettings, MissingFileIsCreatedEmptyAndDefaultsStand)
{
    QTemporaryDir temp;
    const QString path = QDir(temp.path()).filePath(QStringLiteral("SharedMats.ini"));
    SharedFolderSettings settings(path);
    // Load on a path with no file creates the file, which is why it can be opened and read back
    // below.
    settings.Load();

    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_EQ(file.readAll(), QByteArray("\xFF\xFE", 2)) << "an empty UTF-16LE file with its byte-order mark";
    EXPECT_FALSE(settings.IsSharingEnabled());
    EXPECT_FALSE(settings.GetFlag(SharedFolderSettings::EnableAutoCheckout));
    EXPECT_TRUE(settings.GetFlag(SharedFolderSettings::AllowOfflineEditing));
    EXPECT_TRUE(settings.GetFlag(SharedFolderSettings::AutomaticCheckins));
    EXPECT_EQ(settings.GetText(SharedFolderSettings::NetworkFolder), QString());
    EXPECT_EQ(settings.GetInt(SharedFolderSettings::State), 0);
}

TEST(SharedFolderSettings, ReadsTheFileAndClampsTheState)
{
    struct Case
    {
        const char* state;
        int expected;
    };
    // The state is clamped to 0 through 8: 12 gives 8, -3 gives 0, 5 stays 5, and text that is no
    // number reads as 0.
    const Case cases[] = { { "12", 8 }, { "-3", 0 }, { "5", 5 }, { "x", 0 } };
    QTemporaryDir temp;
    const QString path = QDir(temp.path()).filePath(QStringLiteral("SharedMats.ini"));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.state);
        // Lines end in CRLF, and Allow Offline Editing is absent so that its default has to stand.
        const std::string text = std::string("[Setup]\r\nSharing Enabled=1\r\nNetwork Folder=/srv/mats\r\n"
                                             "[Prefs]\r\nAutomatic Checkins=0\r\n[Status]\r\nState=")
            + c.state + "\r\n";
        QFile file(path);
        // Truncate matters because the same file is rewritten for each case.
        ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(Utf16File(text.c_str()));
        file.close();

        SharedFolderSettings settings(path);
        settings.Load();
        EXPECT_EQ(settings.GetInt(SharedFolderSettings::State), c.expected);
        EXPECT_TRUE(settings.IsSharingEnabled());
        EXPECT_FALSE(settings.GetFlag(SharedFolderSettings::AutomaticCheckins));
        EXPECT_TRUE(settings.GetFlag(SharedFolderSettings::AllowOfflineEditing))
            << "a missing key keeps its default";
        EXPECT_EQ(settings.GetText(SharedFolderSettings::NetworkFolder), QStringLiteral("/srv/mats"));
    }
}

// A settings file that is there but cannot be read is left as it is, the
// defaults standing, and the session log names it and the reason: a link
// that leads nowhere (to a drive not mounted yet, say) stays a link, and no
// file is made where it points.
TEST(SharedFolderSettings, AFileThatCannotBeReadIsLeftAsItIsAndNamedInTheLog)
{
    namespace fs = std::filesystem;
    QTemporaryDir temp;
    const QString path = QDir(temp.path()).filePath(QStringLiteral("SharedMats.ini"));
    // Local 8-bit form of the path, as the POSIX calls and std::filesystem checks below take it.
    const std::string name = QFile::encodeName(path).toStdString();
    // Target of the dangling link, which the test later checks Load did not create.
    const std::string nowhere
        = QFile::encodeName(temp.filePath(QStringLiteral("Elsewhere.ini"))).toStdString();
    const struct
    {
        const char* what;
        std::function<bool()> make;
        fs::file_type kind;
        const char* reason;
    } cases[] = {
        { "a named pipe", [&] { return ::mkfifo(name.c_str(), 0600) == 0; }, fs::file_type::fifo,
            "not a regular file" },
        { "a folder", [&] { return ::mkdir(name.c_str(), 0700) == 0; }, fs::file_type::directory,
            "not a regular file" },
        { "a link that leads nowhere", [&] { return ::symlink(nowhere.c_str(), name.c_str()) == 0; },
            fs::file_type::symlink, "a symbolic link that leads nowhere" },
        { "a link in a loop", [&] { return ::symlink(name.c_str(), name.c_str()) == 0; },
            fs::file_type::symlink, std::strerror(ELOOP) },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Clears what the previous case made, since mkfifo, mkdir and symlink fail on a name that
        // already exists.
        fs::remove_all(name);
        ASSERT_TRUE(c.make());
        SharedFolderSettings settings(path);
        // Armed on the path before Load; as its message says, Finish must return false, meaning
        // Load did not wait on the pipe.
        kwl::testing::Watchdog watchdog(c.what, { name });
        settings.Load();
        EXPECT_FALSE(watchdog.Finish()) << "the load waited on the pipe";
        EXPECT_FALSE(settings.IsSharingEnabled());
        EXPECT_TRUE(settings.GetFlag(SharedFolderSettings::AllowOfflineEditing));
        // symlink_status does not follow links, so this checks that the entry itself kept its kind
        // and was not replaced by a regular file.
        EXPECT_EQ(fs::symlink_status(name).type(), c.kind);
        EXPECT_FALSE(fs::exists(fs::symlink_status(nowhere)));
        QFile log(SessionLog::Instance().GetPath());
        ASSERT_TRUE(log.open(QIODevice::ReadOnly));
        EXPECT_TRUE(QString::fromUtf8(log.readAll())
                        .contains(QStringLiteral("Shared-folder settings file \"%1\" not read: %2")
                                      .arg(path, QString::fromUtf8(c.reason))));
    }
}

// Without a data folder the settings are kept in the program's own folder,
// taken as the data folder is: never in a folder of the shared temporary
// folder, which another user may have made first with settings of theirs.
TEST(SharedFolderSettings, WithoutADataFolderTheyAreKeptInTheProgramsFolderNotTheSharedTemporaryOne)
{
    QTemporaryDir temp;
    ASSERT_TRUE(temp.isValid());
    // A regular file set as XDG_DATA_HOME leaves no usable data folder.
    const QString plain = temp.filePath(QStringLiteral("no-data-folder"));
    QFile file(plain);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.close();
    qputenv("XDG_DATA_HOME", QFile::encodeName(plain));
    // The shared temporary folder becomes this test's folder, and a settings file with sharing
    // enabled is planted in a program-named folder inside it, where another user could have put
    // one.
    qputenv("TMPDIR", QFile::encodeName(temp.path()));
    const QString theirs = temp.filePath(QStringLiteral("Kerfwell Plus"));
    ASSERT_TRUE(QDir().mkpath(theirs));
    QFile settings(theirs + QStringLiteral("/SharedMats.ini"));
    ASSERT_TRUE(settings.open(QIODevice::WriteOnly) && settings.write(Utf16File("[Setup]\r\nSharing Enabled=1\r\n")) > 0);
    settings.close();

    const QString path = SharedFolderSettings::Instance().GetFilePath();

    EXPECT_FALSE(path.startsWith(temp.path() + QLatin1Char('/'))) << path.toStdString();
    // GetProgramFolder's result ends with a separator, since the file name is appended to it
    // directly.
    EXPECT_EQ(path, GetProgramFolder() + QStringLiteral("SharedMats.ini"));
}
