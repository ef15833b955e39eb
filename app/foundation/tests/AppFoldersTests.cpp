#include "foundation/AppFolders.h"

#include <NewHome.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <functional>
#include <string>

#include <sys/stat.h>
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
// told once why. A new one is made closed to writing by others whatever
// the umask; the group bit of the user's private group (as root's group
// is) is the user's own.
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
            0755 },
        { "the user's, mode 0755",
            [](const std::string& folder, const std::string&) { return ::mkdir(folder.c_str(), 0755) == 0; },
            "", 0755 },
        { "the user's, group-writable by the user's private group",
            [](const std::string& folder, const std::string&) {
                return ::mkdir(folder.c_str(), 0) == 0 && ::chmod(folder.c_str(), 0775) == 0
                    && ::chown(folder.c_str(), 0, 0) == 0;
            },
            "", 0775 },
        { "a link of the user's to a folder of the user's",
            [](const std::string& folder, const std::string& own) {
                return ::mkdir(own.c_str(), 0755) == 0 && ::symlink(own.c_str(), folder.c_str()) == 0;
            },
            "", 0755 },
        { "the user's, writable by all",
            [](const std::string& folder, const std::string&) {
                return ::mkdir(folder.c_str(), 0) == 0 && ::chmod(folder.c_str(), 01777) == 0;
            },
            "others may write in it (mode 1777)" },
        { "the user's, group-writable by a group of others",
            [](const std::string& folder, const std::string&) {
                return ::mkdir(folder.c_str(), 0) == 0 && ::chmod(folder.c_str(), 0775) == 0
                    && ::chown(folder.c_str(), 0, kNobody) == 0;
            },
            "others may write in it (mode 0775)" },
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
