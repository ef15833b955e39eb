// Without a data folder (XDG_DATA_HOME names a file), the program keeps the
// user's files in its own folder: that folder is taken as the data folder
// is, and one that holds a link of another user's at "Prefs.ini" is not
// used, so the link is not written through. The real program, started from
// a copy in a folder of its own.
#include "LockTestSupport.h"

#include <CaseName.h>

#include <QFileInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

namespace {

struct ProgramFolderCase
{
    const char* how;
    uid_t owner; // of the program's folder
    // What the start says on its error output, and, when the folder is
    // used, what its session log there says; "%1" stands for the folder.
    const char* said;
    const char* logged;
};

void PrintTo(const ProgramFolderCase& c, std::ostream* out)
{
    *out << c.how;
}

class ProgramFolderAsDataFolderTest : public ::testing::TestWithParam<ProgramFolderCase>
{
};

// The user's file behind the link, as a start would change it when it wrote
// through the link: a start on it writes the print options' "Ignore Prefs
// Always".
constexpr char kMine[] = "[Print Options]\r\nIgnore Prefs=1\r\n";

TEST_P(ProgramFolderAsDataFolderTest, IsTakenAsTheDataFolderIsAndTheirLinkIsNotWrittenThrough)
{
    if (::geteuid() != 0)
        GTEST_SKIP() << "only root can make a folder and a link of another user";
    const ProgramFolderCase& c = GetParam();
    QTemporaryDir root;
    ASSERT_TRUE(root.isValid());
    ProgramRun run(root);
    const QString program = root.filePath(QStringLiteral("program"));
    ASSERT_TRUE(RunFromACopy(run, program));
    const QString noDataFolder = root.filePath(QStringLiteral("no-data-folder"));
    QFile plain(noDataFolder);
    ASSERT_TRUE(plain.open(QIODevice::WriteOnly));
    plain.close();
    run.Environment().insert(QStringLiteral("XDG_DATA_HOME"), noDataFolder);

    const QString mine = root.filePath(QStringLiteral("mine.ini"));
    QFile file(mine);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly) && file.write(kMine) == qint64(sizeof kMine - 1));
    file.close();
    const QByteArray link = QFile::encodeName(program + QStringLiteral("/Prefs.ini"));
    ASSERT_EQ(::symlink(QFile::encodeName(mine).constData(), link.constData()), 0);
    ASSERT_EQ(::lchown(link.constData(), kNobody, kNobody), 0);
    ASSERT_EQ(::chmod(QFile::encodeName(program).constData(), 0755), 0);
    ASSERT_EQ(::chown(QFile::encodeName(program).constData(), c.owner, c.owner), 0);

    QProcess started;
    run.Start(started, {});
    // As the program finds its folder: with every link on the way followed.
    const QString shown = QFileInfo(program).canonicalFilePath();
    const auto withFolder = [&shown](const char* text) {
        const QString words = QString::fromUtf8(text);
        return (words.contains(QLatin1String("%1")) ? words.arg(shown) : words).toUtf8();
    };
    const QByteArray said = withFolder(c.said);
    const QByteArray logged = withFolder(c.logged);
    QByteArray errors;
    const QString log = program + QStringLiteral("/kwls_session.log");
    EXPECT_TRUE(WaitFor(
        [&] {
            errors += started.readAllStandardError();
            return (errors.contains(said) && run.Read(log).contains(logged))
                || started.state() == QProcess::NotRunning;
        },
        kProgramStart));
    EXPECT_TRUE(errors.contains(said)) << errors.toStdString();
    EXPECT_TRUE(run.Read(log).contains(logged)) << run.Read(log).toStdString();
    EXPECT_EQ(started.state(), QProcess::Running) << errors.toStdString();
    started.kill();
    started.waitForFinished();
    EXPECT_EQ(run.Read(mine), QByteArray(kMine));
    EXPECT_EQ(QFile::symLinkTarget(QFile::decodeName(link)), mine);
}

INSTANTIATE_TEST_SUITE_P(Cases, ProgramFolderAsDataFolderTest,
    ::testing::Values(ProgramFolderCase { "another user's folder", kNobody,
                          "The program's folder \"%1\" is not used: it belongs to user 65534", "" },
        ProgramFolderCase { "the user's folder with another user's link", 0,
            "The program's folder \"%1\" is not used: \"Prefs.ini\" in it is user 65534's", "" }),
    [](const ::testing::TestParamInfo<ProgramFolderCase>& row) {
        return kwl::testing::CaseName(row.param.how);
    });

} // namespace
