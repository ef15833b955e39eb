// Every file the program writes in its data folder is written in the folder
// judged the user's own at the start: a folder put at its name later (by a
// member of a group that may write in the home, say) does not receive it,
// and a link another user put in it afterwards is not written through. A
// folder the program could not make is not written in at all, whoever
// makes it later.
#include "foundation/AppFolders.h"
#include "foundation/ArchiveWrapper.h"
#include "foundation/ProgramFiles.h"
#include "foundation/ProgramProfile.h"
#include "foundation/RegularFileReader.h"
#include "foundation/SessionLog.h"
#include "foundation/SharedFolderSettings.h"
#include "foundation/WindowPlacement.h"
#include "model/MaterialsFiles.h"
#include "shell/GridStateFile.h"

#include <platform/IniFile.h>

#include <CaseName.h>
#include <NewHome.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <functional>

#include <linux/capability.h>
#include <sys/syscall.h>
#include <unistd.h>

namespace {

constexpr uid_t kNobody = 65534;

struct WriterCase
{
    const char* file; // its name in the data folder
    std::function<void(const QString& folder)> write; // the folder as the program names it, with "/"
};

void PrintTo(const WriterCase& c, std::ostream* out)
{
    *out << c.file;
}

class DataFolderWritesTest : public ::testing::TestWithParam<WriterCase>
{
protected:
    // The user's file elsewhere, which a write through a link would change.
    QString Mine() const { return m_home.Path() + QStringLiteral("/mine"); }
    QByteArray Read(const QString& path) const
    {
        QFile file(path);
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("(unreadable)");
    }
    void SetUp() override
    {
        QFile mine(Mine());
        ASSERT_TRUE(mine.open(QIODevice::WriteOnly) && mine.write(kMine) == qint64(sizeof kMine - 1));
        ASSERT_TRUE(GetAppDataFolder(QStringLiteral("KWL Solo"), m_folder));
        ASSERT_EQ(m_folder, m_home.Path() + QStringLiteral("/.local/share/KWL Solo/"));
    }
    // A link at the file's name in folder that leads to the user's file.
    void LinkToMine(const QString& folder, uid_t owner)
    {
        const QByteArray link = QFile::encodeName(folder + QString::fromUtf8(GetParam().file));
        ASSERT_EQ(::symlink(QFile::encodeName(Mine()).constData(), link.constData()), 0);
        ASSERT_EQ(::lchown(link.constData(), owner, owner), 0);
    }

    static constexpr char kMine[] = "[Print Options]\r\nkept=1\r\n";
    kwl::testing::NewHome m_home;
    QString m_folder; // judged, with "/"
};

TEST_P(DataFolderWritesTest, GoesToTheFolderJudgedAtTheStartWhenAnotherIsPutAtItsName)
{
    const QString judged = m_folder.chopped(1);
    const QString moved = judged + QStringLiteral(" judged");
    ASSERT_TRUE(QDir().rename(judged, moved));
    ASSERT_TRUE(QDir().mkdir(judged));
    // Written by the folder's name, this link would lead the write to the
    // user's file (it is the user's own, so it would be followed).
    LinkToMine(m_folder, ::geteuid());

    GetParam().write(m_folder);

    EXPECT_EQ(Read(Mine()), QByteArray(kMine));
    EXPECT_TRUE(QFileInfo(moved + QLatin1Char('/') + QString::fromUtf8(GetParam().file)).isFile());
}

TEST_P(DataFolderWritesTest, NeverGoesThroughALinkAnotherUserPutThereSinceTheStart)
{
    if (::geteuid() != 0)
        GTEST_SKIP() << "only root can make a link of another user";
    LinkToMine(m_folder, kNobody);

    GetParam().write(m_folder);

    EXPECT_EQ(Read(Mine()), QByteArray(kMine));
    EXPECT_EQ(QFile::symLinkTarget(m_folder + QString::fromUtf8(GetParam().file)), Mine());
}

// One row for each file of kProgramFiles in a folder the program keeps
// its files in.
const WriterCase kWriters[] = {
    WriterCase { "Prefs.ini",
        [](const QString& folder) {
            platform::IniFile::WriteString(
                std::filesystem::path(QFile::encodeName(folder + QStringLiteral("Prefs.ini")).toStdString()),
                u"Print Options", u"Ignore Prefs Always", std::u16string_view(u"1"));
        } },
    WriterCase { "GridStat.KWG",
        [](const QString& folder) {
            StoreGridStateFile(folder + QStringLiteral("GridStat.KWG"),
                [](ArchiveWrapper& ar) { ar.Write(std::int32_t(7)); });
        } },
    WriterCase { "Matls.KWDE",
        [](const QString& folder) {
            MaterialsFiles::WriteLibraryFile(
                folder, QByteArrayLiteral("library"), true, false, nullptr, nullptr, nullptr);
        } },
    WriterCase { "kwls_session.log",
        [](const QString& folder) { SessionLog log(folder + QStringLiteral("kwls_session.log")); } },
    WriterCase { "SharedMats.ini",
        [](const QString& folder) {
            SharedFolderSettings settings(folder + QStringLiteral("SharedMats.ini"));
            settings.Load();
        } },
    WriterCase { "Profile.ini",
        [](const QString& folder) {
            SetProfileFolder(folder);
            WindowPlacement placement;
            placement.normalRight = 640;
            SaveWindowPlacement(placement);
            SaveCommandBarLayout(QByteArrayLiteral("layout"));
            SaveRecentFileNames({ QByteArrayLiteral("/projects/Bench.kwxe") });
            SetProfileFolder(QString());
        } },
    // The library stored twice: the first becomes the backup.
    WriterCase { "MatlsBK.KWDE",
        [](const QString& folder) {
            MaterialsFiles::WriteLibraryFile(folder, QByteArrayLiteral("first"), true, false, nullptr);
            MaterialsFiles::WriteLibraryFile(folder, QByteArrayLiteral("second"), true, false, nullptr);
        } },
    WriterCase { "Matls.KWDE.unreadable",
        [](const QString& folder) {
            MaterialsFiles::WriteLibraryFile(folder, QByteArrayLiteral("library"), true, false, nullptr);
            SetFileAside(folder + QStringLiteral("Matls.KWDE"));
        } },
    // A store that finds a file it did not write at the library's name.
    WriterCase { "Matls.KWDE.changed-elsewhere",
        [](const QString& folder) {
            MaterialsFiles::WriteLibraryFile(folder, QByteArrayLiteral("theirs"), true, false, nullptr);
            const MaterialsFiles::FileStamp none;
            MaterialsFiles::WriteLibraryFile(
                folder, QByteArrayLiteral("library"), true, false, nullptr, &none, nullptr);
        } },
};

std::string RowName(const ::testing::TestParamInfo<WriterCase>& row)
{
    return kwl::testing::CaseName(row.param.file);
}

INSTANTIATE_TEST_SUITE_P(Files, DataFolderWritesTest, ::testing::ValuesIn(kWriters), RowName);

// What another user's link in the data folder leads to is theirs to fill:
// the program reads it as missing, and runs on its defaults.
TEST(DataFolderReadsTest, NeverReadThroughALinkAnotherUserPutThere)
{
    if (::geteuid() != 0)
        GTEST_SKIP() << "only root can make a link of another user";
    kwl::testing::NewHome home;
    QString folder;
    ASSERT_TRUE(GetAppDataFolder(QStringLiteral("KWL Solo"), folder));
    const QString theirs = home.Path() + QStringLiteral("/theirs.ini");
    {
        QFile file(theirs);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("[5.0]\r\nWPShowCmd=1\r\nWPNormR=999\r\n[RecentFiles]\r\nFile1=/theirs.kwxe\r\n");
    }
    const QByteArray link = QFile::encodeName(folder + QStringLiteral("Profile.ini"));
    ASSERT_EQ(::symlink(QFile::encodeName(theirs).constData(), link.constData()), 0);
    ASSERT_EQ(::lchown(link.constData(), kNobody, kNobody), 0);
    SetProfileFolder(folder);

    EXPECT_EQ(LoadWindowPlacement().normalRight, 500);
    EXPECT_EQ(LoadWindowPlacement().showCmd, 3);
    EXPECT_TRUE(LoadRecentFileNames().isEmpty());
    SetProfileFolder(QString());
}

// While it lives, this thread cannot do what its permissions do not allow,
// even as root, whose capabilities override them.
class WithoutPermissionOverride
{
public:
    WithoutPermissionOverride()
    {
        if (::syscall(SYS_capget, &m_header, m_saved) != 0)
            return;
        __user_cap_data_struct reduced[2] = { m_saved[0], m_saved[1] };
        reduced[0].effective &= ~((1u << CAP_DAC_OVERRIDE) | (1u << CAP_DAC_READ_SEARCH));
        m_dropped = ::syscall(SYS_capset, &m_header, reduced) == 0;
    }
    ~WithoutPermissionOverride()
    {
        if (m_dropped)
            ::syscall(SYS_capset, &m_header, m_saved);
    }
    WithoutPermissionOverride(const WithoutPermissionOverride&) = delete;
    WithoutPermissionOverride& operator=(const WithoutPermissionOverride&) = delete;
    bool Dropped() const { return m_dropped || ::geteuid() != 0; }

private:
    __user_cap_header_struct m_header = { _LINUX_CAPABILITY_VERSION_3, 0 };
    __user_cap_data_struct m_saved[2] = {};
    bool m_dropped = false;
};

class FolderNotMadeTest : public ::testing::TestWithParam<WriterCase>
{
protected:
    kwl::testing::NewHome m_home;
};

// The folder above the data folder belongs to someone else, who makes the
// data folder once the program has started, with a link in it to the
// user's file: nothing the program writes reaches the user's file or that
// folder, and the user was told once, with what to do.
TEST_P(FolderNotMadeTest, IsNotWrittenInWhenSomeoneElseMakesItLater)
{
    const QString data = m_home.Path() + QStringLiteral("/.local/share");
    const QString folder = data + QStringLiteral("/KWL Solo");
    const QString mine = m_home.Path() + QStringLiteral("/mine");
    ASSERT_TRUE(QDir().mkpath(data));
    {
        QFile file(mine);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly) && file.write("kept") == 4);
    }
    const QByteArray dataBytes = QFile::encodeName(data);
    const uid_t someoneElse = ::geteuid() == 0 ? kNobody : ::geteuid();
    ASSERT_EQ(::chown(dataBytes.constData(), someoneElse, someoneElse), 0);
    ASSERT_EQ(::chmod(dataBytes.constData(), 0555), 0);
    TakeRefusedAppDataFolders();

    QString taken;
    {
        WithoutPermissionOverride asTheUser;
        ASSERT_TRUE(asTheUser.Dropped()) << "the capabilities that override permissions cannot be set aside";
        ASSERT_TRUE(GetAppDataFolder(QStringLiteral("KWL Solo"), taken));
    }
    const QStringList told = TakeRefusedAppDataFolders();
    EXPECT_NE(taken, folder + QLatin1Char('/'));
    EXPECT_FALSE(QFileInfo::exists(folder));
    ASSERT_EQ(told.size(), 1) << told.join(u'\n').toStdString();
    EXPECT_TRUE(told[0].contains(QStringLiteral("\"%1\" is not used: it cannot be made").arg(folder)))
        << told[0].toStdString();
    EXPECT_TRUE(told[0].contains(QStringLiteral("mkdir -p '%1'").arg(folder))) << told[0].toStdString();

    // Someone else makes it, with a link of theirs to the user's file.
    ASSERT_EQ(::chmod(dataBytes.constData(), 0755), 0);
    ASSERT_TRUE(QDir().mkdir(folder));
    const QByteArray link = QFile::encodeName(folder + QLatin1Char('/') + QString::fromUtf8(GetParam().file));
    ASSERT_EQ(::symlink(QFile::encodeName(mine).constData(), link.constData()), 0);
    ASSERT_EQ(::lchown(link.constData(), someoneElse, someoneElse), 0);
    ASSERT_EQ(::chown(QFile::encodeName(folder).constData(), someoneElse, someoneElse), 0);

    GetParam().write(folder + QLatin1Char('/'));

    QFile file(mine);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_EQ(file.readAll(), QByteArrayLiteral("kept"));
    EXPECT_EQ(QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot),
        QStringList { QString::fromUtf8(GetParam().file) });
}

INSTANTIATE_TEST_SUITE_P(Files, FolderNotMadeTest, ::testing::ValuesIn(kWriters), RowName);

// The list of the program's files and this table go together: a file added
// to the list without a row here would be written untested.
TEST(ProgramFilesTest, EveryFileInAFolderOfTheProgramsHasAWriterAbove)
{
    for (const ProgramFile& file : kProgramFiles) {
        if (file.folder != ProgramFileFolder::Data && file.folder != ProgramFileFolder::SharedSettings
            && file.folder != ProgramFileFolder::Library)
            continue;
        if (QByteArray(file.name).endsWith('/')) // a folder, made once
            continue;
        const bool written = std::any_of(std::begin(kWriters), std::end(kWriters),
            [&](const WriterCase& row) { return std::strcmp(row.file, file.name) == 0; });
        EXPECT_TRUE(written) << file.name;
    }
    for (const WriterCase& row : kWriters)
        EXPECT_TRUE(std::any_of(std::begin(kProgramFiles), std::end(kProgramFiles),
            [&](const ProgramFile& file) { return std::strcmp(row.file, file.name) == 0; }))
            << row.file << " is not in the list of the program's files";
}

} // namespace
