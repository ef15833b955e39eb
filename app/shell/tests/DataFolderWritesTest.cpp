// Every file the program writes in its data folder is written in the folder
// judged the user's own at the start: a folder put at its name later (by a
// member of a group that may write in the home, say) does not receive it,
// and a link another user put in it afterwards is not written through.
#include "foundation/AppFolders.h"
#include "foundation/ArchiveWrapper.h"
#include "foundation/SessionLog.h"
#include "foundation/SharedFolderSettings.h"
#include "model/MaterialsFiles.h"
#include "shell/GridStateFile.h"

#include <platform/IniFile.h>

#include <CaseName.h>
#include <NewHome.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>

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

INSTANTIATE_TEST_SUITE_P(Files, DataFolderWritesTest,
    ::testing::Values(WriterCase { "Prefs.ini",
                          [](const QString& folder) {
                              platform::IniFile::WriteString(
                                  std::filesystem::path(QFile::encodeName(folder + QStringLiteral("Prefs.ini"))
                                                            .toStdString()),
                                  u"Print Options", u"Ignore Prefs Always", std::u16string_view(u"1"));
                          } },
        WriterCase { "GridStat.KWG",
            [](const QString& folder) {
                StoreGridStateFile(folder + QStringLiteral("GridStat.KWG"),
                    [](ArchiveWrapper& ar) { ar.Write(std::int32_t(7)); });
            } },
        WriterCase { "Matls.KWDE",
            [](const QString& folder) {
                MaterialsFiles::WriteLibraryFile(folder, QByteArrayLiteral("library"), true, false, nullptr,
                    nullptr, nullptr);
            } },
        WriterCase { "kwls_session.log",
            [](const QString& folder) { SessionLog log(folder + QStringLiteral("kwls_session.log")); } },
        WriterCase { "SharedMats.ini",
            [](const QString& folder) {
                SharedFolderSettings settings(folder + QStringLiteral("SharedMats.ini"));
                settings.Load();
            } }),
    [](const ::testing::TestParamInfo<WriterCase>& row) { return kwl::testing::CaseName(row.param.file); });

} // namespace
