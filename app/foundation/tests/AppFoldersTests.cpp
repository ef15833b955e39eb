#include "foundation/AppFolders.h"

#include <CaseName.h>
#include <NewHome.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <cerrno>
#include <cstdint>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include <sys/stat.h>
#include <sys/xattr.h>
#include <unistd.h>

namespace {

void WriteFile(const QString& path, const QByteArray& content)
{
    QDir().mkpath(QFileInfo(path).path());
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(content);
}

} // namespace

TEST(DocumentsFolderTest, IsTheDesktopsCreatedWhenMissingAndElseTheHome)
{
    const struct
    {
        const char* userDirs; // the line of user-dirs.dirs, none when null
        const char* given; // below the home; none when null
        const char* expected; // below the home
    } cases[] = {
        { nullptr, nullptr, "/Documents/" },
        { "XDG_DOCUMENTS_DIR=\"$HOME/Dokumente\"", nullptr, "/Dokumente/" },
        { nullptr, "//Projects//2024/", "/Projects/2024/" },
        { nullptr, "/Projects", "/Projects/" },
        // A regular file where a folder must be made: no folder can be.
        { nullptr, "/plain.txt/Documents", "/" },
        { "XDG_DOCUMENTS_DIR=\"$HOME/plain.txt/Docs\"", nullptr, "/" },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.userDirs ? c.userDirs : "") + " " + (c.given ? c.given : ""));
        kwl::testing::NewHome home;
        ASSERT_FALSE(QFileInfo::exists(home.DocumentsPath()));
        WriteFile(home.Path() + QStringLiteral("/plain.txt"), "text");
        if (c.userDirs)
            WriteFile(home.Path() + QStringLiteral("/.config/user-dirs.dirs"), QByteArray(c.userDirs) + '\n');
        const QString given = c.given ? home.Path() + QString::fromUtf8(c.given) : QString();
        const QString expected = home.Path() + QString::fromUtf8(c.expected);
        const QString folder = EnsureDocumentsFolder(given);
        EXPECT_EQ(folder, expected);
        EXPECT_TRUE(QFileInfo(folder).isDir());
    }
}

TEST(DocumentsFolderTest, DialogsStartInAnExistingFolderOrInTheDocuments)
{
    kwl::testing::NewHome home;
    const QString projects = home.Path() + QStringLiteral("/Projects");
    ASSERT_TRUE(QDir().mkpath(projects));
    const QString documents = home.DocumentsPath() + QLatin1Char('/');
    const struct
    {
        QString folder;
        QString start;
    } cases[] = {
        { projects, projects + QLatin1Char('/') },
        { projects + QStringLiteral("//"), projects + QLatin1Char('/') },
        { home.Path() + QStringLiteral("/Gone/"), documents },
        { QString(), documents },
        { QStringLiteral("C:\\"), documents },
        { QStringLiteral("Projects"), documents },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.folder.toStdString());
        EXPECT_EQ(DialogStartFolder(c.folder), c.start);
    }
    EXPECT_TRUE(QFileInfo(documents).isDir());
}

namespace {

constexpr uid_t kNobody = 65534;

std::string Bytes(const QString& path)
{
    return QFile::encodeName(path).toStdString();
}

} // namespace

// The program's own folder in the data folder, as another user or the
// user's own history may have left it. One that another user owns or may
// write in is not used: a folder of the user's own, closed to others,
// stands in for it for the run, the same at every ask, and the user is
// told once why. One of the user's own that only its mode opens to others
// is closed to them and used. Every folder used is the user's alone
// (anyone who may open it may lock it), a new one whatever the umask; the
// group bit of the user's private group (as root's group is) is the user's
// own, and is not cause to refuse the folder.
TEST(AppDataFolderTest, AFolderAnotherUserOwnsOrMayWriteInIsNotUsed)
{
    if (::geteuid() != 0)
        GTEST_SKIP() << "only root can make a folder of another user";
    const struct
    {
        const char* how;
        std::function<bool(const std::string& folder, const std::string& own)> make;
        const char* why; // the reason told; empty when the folder is used
        mode_t mode = 0; // of the folder used
    } cases[] = {
        { "missing, made under umask 002", [](const std::string&, const std::string&) { return true; }, "",
            0700 },
        { "the user's, mode 0755",
            [](const std::string& folder, const std::string&) { return ::mkdir(folder.c_str(), 0755) == 0; },
            "", 0700 },
        { "the user's, group-writable by the user's private group",
            [](const std::string& folder, const std::string&) {
                return ::mkdir(folder.c_str(), 0) == 0 && ::chmod(folder.c_str(), 0775) == 0
                    && ::chown(folder.c_str(), 0, 0) == 0;
            },
            "", 0700 },
        { "a link of the user's to a folder of the user's",
            [](const std::string& folder, const std::string& own) {
                return ::mkdir(own.c_str(), 0755) == 0 && ::symlink(own.c_str(), folder.c_str()) == 0;
            },
            "", 0700 },
        // Empty, so all in it is the user's own: closed to others and used.
        { "the user's, writable by all",
            [](const std::string& folder, const std::string&) {
                return ::mkdir(folder.c_str(), 0) == 0 && ::chmod(folder.c_str(), 01777) == 0;
            },
            "", 01700 },
        { "the user's, group-writable by a group of others",
            [](const std::string& folder, const std::string&) {
                return ::mkdir(folder.c_str(), 0) == 0 && ::chmod(folder.c_str(), 0775) == 0
                    && ::chown(folder.c_str(), 0, kNobody) == 0;
            },
            "", 0700 },
        { "another user's, mode 0755",
            [](const std::string& folder, const std::string&) {
                return ::mkdir(folder.c_str(), 0755) == 0 && ::chown(folder.c_str(), kNobody, kNobody) == 0;
            },
            "it belongs to user 65534" },
        { "another user's link to a folder of the user's",
            [](const std::string& folder, const std::string& own) {
                return ::mkdir(own.c_str(), 0755) == 0 && ::symlink(own.c_str(), folder.c_str()) == 0
                    && ::lchown(folder.c_str(), kNobody, kNobody) == 0;
            },
            "it is a symbolic link of user 65534" },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.how);
        kwl::testing::NewHome home;
        QTemporaryDir temporary;
        const QByteArray savedTemporary = qgetenv("TMPDIR");
        qputenv("TMPDIR", QFile::encodeName(temporary.path()));
        const QString data = home.Path() + QStringLiteral("/.local/share");
        const QString folder = data + QStringLiteral("/KWL Solo");
        ASSERT_TRUE(QDir().mkpath(data));
        const mode_t umask = ::umask(002);
        ASSERT_TRUE(c.make(Bytes(folder), Bytes(home.Path() + QStringLiteral("/own"))));

        QString first;
        QString second;
        const bool found = GetAppDataFolder(QStringLiteral("KWL Solo"), first);
        GetAppDataFolder(QStringLiteral("KWL Solo"), second);
        const QStringList told = TakeRefusedAppDataFolders();
        ::umask(umask);
        qputenv("TMPDIR", savedTemporary);

        EXPECT_TRUE(found);
        EXPECT_EQ(second, first);
        struct stat info = {};
        ASSERT_EQ(::stat(Bytes(first).c_str(), &info), 0) << first.toStdString();
        EXPECT_TRUE(S_ISDIR(info.st_mode));
        EXPECT_EQ(info.st_uid, ::geteuid());
        if (*c.why == '\0') {
            EXPECT_EQ(first, folder + QLatin1Char('/'));
            EXPECT_EQ(info.st_mode & 07777, c.mode);
            EXPECT_TRUE(told.isEmpty()) << told.join(u'\n').toStdString();
            continue;
        }
        EXPECT_TRUE(first.startsWith(temporary.path() + QLatin1Char('/'))) << first.toStdString();
        EXPECT_TRUE(first.endsWith(QLatin1Char('/')));
        EXPECT_EQ(info.st_mode & 077, 0u);
        ASSERT_EQ(told.size(), 1) << told.join(u'\n').toStdString();
        EXPECT_TRUE(
            told[0].contains(QStringLiteral("\"%1\" is not used: %2").arg(folder, QLatin1String(c.why))))
            << told[0].toStdString();
        EXPECT_TRUE(TakeRefusedAppDataFolders().isEmpty());
    }
}

// On a file system that keeps no modes (FAT mounted with a umask of 000 or
// 002; here a mirror that drops every change of mode), a folder that lets
// others write can be closed neither by the program nor by chmod: the user
// is told what can close it instead, and a folder of the user's own stands
// in for it.
TEST(AppDataFolderTest, OnAFileSystemThatKeepsNoModesTheUserIsToldWhatCanCloseIt)
{
    if (::geteuid() != 0)
        GTEST_SKIP() << "only root can mount a file system";
    const QString bindfs = QStandardPaths::findExecutable(QStringLiteral("bindfs"));
    if (bindfs.isEmpty())
        GTEST_SKIP() << "bindfs, which mounts a file system that drops changes of mode, is not installed";
    kwl::testing::NewHome home;
    QTemporaryDir temporary;
    const QByteArray savedTemporary = qgetenv("TMPDIR");
    qputenv("TMPDIR", QFile::encodeName(temporary.path()));
    const QString data = home.Path() + QStringLiteral("/.local/share");
    const QString kept = home.Path() + QStringLiteral("/kept");
    ASSERT_TRUE(QDir().mkpath(data) && QDir().mkpath(kept));
    QProcess mount;
    mount.start(bindfs, { QStringLiteral("--chmod-ignore"), QStringLiteral("--perms=a+w"), kept, data });
    if (!mount.waitForFinished(60000) || mount.exitStatus() != QProcess::NormalExit || mount.exitCode() != 0)
        GTEST_SKIP() << "no such file system can be mounted here: "
                     << mount.readAllStandardError().toStdString();
    struct Unmount
    {
        QString folder;
        ~Unmount() { QProcess::execute(QStringLiteral("umount"), { folder }); }
    } unmount { data };

    QString taken;
    const bool found = GetAppDataFolder(QStringLiteral("KWL Solo"), taken);
    const QStringList told = TakeRefusedAppDataFolders();
    qputenv("TMPDIR", savedTemporary);

    EXPECT_TRUE(found);
    EXPECT_TRUE(taken.startsWith(temporary.path() + QLatin1Char('/'))) << taken.toStdString();
    ASSERT_EQ(told.size(), 1) << told.join(u'\n').toStdString();
    EXPECT_TRUE(told[0].contains(QStringLiteral(
        "is not used: others may write in it (mode 0722), and its file system keeps no changes of mode")))
        << told[0].toStdString();
    EXPECT_TRUE(told[0].contains(QStringLiteral("umask=077"))) << told[0].toStdString();
    EXPECT_FALSE(told[0].contains(QStringLiteral("chmod"))) << told[0].toStdString();
}

namespace {

// The folder given to the user's private group (root's), which may not
// write, with an access list (or a default one, which what is made in the
// folder takes) of one entry more: user 65534 may do what the entry says,
// and the mask (the most the entry gives) is as given. The bytes are those
// the system keeps: version 2, then tag, permissions and id of each entry,
// little-endian. False when the file system keeps no access lists.
bool GiveNobodyAccess(const std::string& folder, std::uint16_t nobody, std::uint16_t mask,
    const char* list = "system.posix_acl_access")
{
    if (::chown(folder.c_str(), 0, 0) != 0)
        return false;
    const struct
    {
        std::uint16_t tag;
        std::uint16_t permissions;
        std::uint32_t id;
    } entries[]
        = { { 0x01, 7, 0 }, { 0x02, nobody, kNobody }, { 0x04, 5, 0 }, { 0x10, mask, 0 }, { 0x20, 5, 0 } };
    std::vector<unsigned char> bytes;
    const auto put = [&bytes](std::uint32_t value, int size) {
        for (int i = 0; i < size; ++i)
            bytes.push_back(static_cast<unsigned char>(value >> (8 * i)));
    };
    put(2, 4);
    for (const auto& entry : entries) {
        put(entry.tag, 2);
        put(entry.permissions, 2);
        put(entry.id, 4);
    }
    return ::setxattr(folder.c_str(), list, bytes.data(), bytes.size(), 0) == 0;
}

struct OwnFolderCase
{
    const char* how;
    // Fills the folder, made the user's own with mode 0755 and the group
    // 65534 (no private group of the user's); false when it cannot.
    std::function<bool(const std::string& folder, const std::string& own)> fill;
    const char* told; // what the user is told; empty when the folder is used
    mode_t before; // the folder's mode before it is taken
    mode_t after; // and after
};

void PrintTo(const OwnFolderCase& c, std::ostream* out)
{
    *out << c.how;
}

class OwnDataFolderTest : public ::testing::TestWithParam<OwnFolderCase>
{
};

bool MakeFile(const std::string& path)
{
    QFile file(QFile::decodeName(QByteArray::fromStdString(path)));
    return file.open(QIODevice::WriteOnly) && file.write("kept\n") == 5;
}

} // namespace

// The program's folder of the user's own, where the umask or an access list
// lets others write. Only the mode's fault is mended, through the folder
// itself, and only when everything in it is the user's own; the session log
// is told so. Otherwise a stand-in is used, the folder is left as it was,
// and the user is told why and what to do.
TEST_P(OwnDataFolderTest, IsClosedAndUsedWhenOnlyItsModeLetsOthersWrite)
{
    if (::geteuid() != 0)
        GTEST_SKIP() << "only root can give a folder to a group of others and make a file of another user";
    const OwnFolderCase& c = GetParam();
    kwl::testing::NewHome home;
    QTemporaryDir temporary;
    qputenv("TMPDIR", QFile::encodeName(temporary.path()));
    const QString data = home.Path() + QStringLiteral("/.local/share");
    const QString folder = data + QStringLiteral("/KWL Solo");
    ASSERT_TRUE(QDir().mkpath(folder));
    const std::string path = Bytes(folder);
    ASSERT_EQ(::chown(path.c_str(), 0, kNobody), 0);
    ASSERT_EQ(::chmod(path.c_str(), 0755), 0);
    if (!c.fill(path, Bytes(home.Path() + QStringLiteral("/own")))) {
        if (errno == ENOTSUP)
            GTEST_SKIP() << "the file system keeps no access lists";
        FAIL() << "cannot fill the folder: " << std::strerror(errno);
    }
    struct stat info = {};
    ASSERT_EQ(::stat(path.c_str(), &info), 0);
    ASSERT_EQ(info.st_mode & 07777, c.before);

    // Only this folder's news count.
    TakeRefusedAppDataFolders();
    TakeClosedAppDataFolders();
    QString taken;
    ASSERT_TRUE(GetAppDataFolder(QStringLiteral("KWL Solo"), taken));
    const QStringList told = TakeRefusedAppDataFolders();
    const QStringList logged = TakeClosedAppDataFolders();

    ASSERT_EQ(::stat(path.c_str(), &info), 0);
    EXPECT_EQ(info.st_mode & 07777, c.after);
    if (*c.told == '\0') {
        EXPECT_EQ(taken, folder + QLatin1Char('/'));
        EXPECT_TRUE(told.isEmpty()) << told.join(u'\n').toStdString();
        if ((c.before & (S_IWGRP | S_IWOTH)) != 0) {
            ASSERT_EQ(logged.size(), 1);
            EXPECT_EQ(logged[0],
                QStringLiteral(
                    "The program's folder \"%1\" let others write in it (mode %2); as everything in "
                    "it is the user's own, it is closed to them (mode %3) and used.")
                    .arg(folder)
                    .arg(c.before, 4, 8, QLatin1Char('0'))
                    .arg(c.after, 4, 8, QLatin1Char('0')));
        }
        return;
    }
    EXPECT_TRUE(taken.startsWith(temporary.path() + QLatin1Char('/'))) << taken.toStdString();
    EXPECT_TRUE(logged.isEmpty());
    ASSERT_EQ(told.size(), 1);
    EXPECT_TRUE(
        told[0].contains(QStringLiteral("\"%1\" is not used: %2").arg(folder, QString::fromUtf8(c.told))))
        << told[0].toStdString();
    EXPECT_TRUE(told[0].contains(QStringLiteral("'%1'").arg(folder))) << told[0].toStdString();
}

INSTANTIATE_TEST_SUITE_P(Cases, OwnDataFolderTest,
    ::testing::Values(OwnFolderCase { "mode 2775, every name the user's own",
                          [](const std::string& folder, const std::string& own) {
                              return MakeFile(folder + "/Prefs.ini") && MakeFile(own)
                                  && ::mkdir((folder + "/sub").c_str(), 0775) == 0
                                  && ::symlink(own.c_str(), (folder + "/Matls.KWDE").c_str()) == 0
                                  && ::chmod(folder.c_str(), 02775) == 0;
                          },
                          "", 02775, 02700 },
        OwnFolderCase { "mode 2775, with another user's link in it",
            [](const std::string& folder, const std::string& own) {
                const std::string link = folder + "/Prefs.ini";
                return MakeFile(own) && ::symlink(own.c_str(), link.c_str()) == 0
                    && ::lchown(link.c_str(), kNobody, kNobody) == 0 && ::chmod(folder.c_str(), 02775) == 0;
            },
            "others may write in it (mode 2775), and \"Prefs.ini\" in it is user 65534's", 02775, 02775 },
        // Closed to others, but what another user put there leads the
        // program's writes where they chose.
        OwnFolderCase { "mode 0755, with another user's link in it",
            [](const std::string& folder, const std::string& own) {
                const std::string link = folder + "/GridStat.KWG";
                return MakeFile(own) && ::symlink(own.c_str(), link.c_str()) == 0
                    && ::lchown(link.c_str(), kNobody, kNobody) == 0;
            },
            "\"GridStat.KWG\" in it is user 65534's", 0755, 0755 },
        OwnFolderCase { "mode 0755, with another user's file in it",
            [](const std::string& folder, const std::string&) {
                const std::string file = folder + "/kwls_session.log";
                return MakeFile(file) && ::chown(file.c_str(), kNobody, kNobody) == 0;
            },
            "\"kwls_session.log\" in it is user 65534's", 0755, 0755 },
        OwnFolderCase { "a default access list that lets another user write",
            [](const std::string& folder, const std::string&) {
                return GiveNobodyAccess(folder, 7, 7, "system.posix_acl_default");
            },
            "its default access list lets user 65534 write in what is made in it", 0755, 0755 },
        OwnFolderCase { "an access list that lets another user write",
            [](const std::string& folder, const std::string&) { return GiveNobodyAccess(folder, 7, 7); },
            "its access list lets user 65534 write in it", 0775, 0775 },
        OwnFolderCase { "an access list whose mask keeps another user from writing",
            [](const std::string& folder, const std::string&) { return GiveNobodyAccess(folder, 7, 5); }, "",
            0755, 0700 }),
    [](const ::testing::TestParamInfo<OwnFolderCase>& row) { return kwl::testing::CaseName(row.param.how); });
