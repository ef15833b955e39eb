#include "foundation/ResourceBase.h"
#include "foundation/SessionLog.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLocale>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QThread>

#include <CaseName.h>
#include <ErrorOutput.h>
#include <FileSizeLimit.h>
#include <gtest/gtest.h>

#include <functional>
#include <thread>
#include <vector>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// A string service that notes the threads it is asked on: it belongs to the
// GUI thread and is not safe to use from a worker.
class ThreadCheckingStrings final : public ResourceBase
{
public:
    explicit ThreadCheckingStrings(bool& askedOffGuiThread)
        : m_askedOffGuiThread(askedOffGuiThread)
    { }
    QString Text(int) override
    {
        if (QThread::currentThread() != QCoreApplication::instance()->thread())
            m_askedOffGuiThread = true;
        return QStringLiteral("Log failed.");
    }
    QString HeaderText(int id) override { return Text(id); }
    QString FirstLine(int id) override { return Text(id); }
    QString SecondPart(int) override { return QString(); }
    bool HasText(int) const override { return true; }
    QString GetLanguageFolder() const override { return QString(); }
    bool IsWidthBeforeLength() const override { return false; }

private:
    bool& m_askedOffGuiThread;
};

class SessionLogTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_dir.isValid());
        QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
        SessionLog::SetWarningHook([this](const QString& message) {
            m_warnings.append(message);
            m_warningOnGuiThread = QThread::currentThread() == QCoreApplication::instance()->thread();
        });
    }
    void TearDown() override { SessionLog::SetWarningHook(nullptr); }

    QString path() const { return QDir(m_dir.path()).filePath(QStringLiteral("kwls_session.log")); }
    QStringList lines(const QString& file = {}) const
    {
        QFile f(file.isEmpty() ? path() : file);
        if (!f.open(QIODevice::ReadOnly))
            return {};
        return QString::fromUtf8(f.readAll()).split(QLatin1Char('\n'));
    }

    QTemporaryDir m_dir;
    QStringList m_warnings;
    bool m_warningOnGuiThread = false;
};

} // namespace

TEST_F(SessionLogTest, HeaderAndEntryFormat)
{
    {
        QFile old(path());
        ASSERT_TRUE(old.open(QIODevice::WriteOnly));
        old.write("left from the last run\n");
    }
    SessionLog log(path());
    log.Write(SessionLog::Error, QStringLiteral("Materials loaded."));
    log.Write(4, QStringLiteral("odd level"));
    const QStringList got = lines();
    ASSERT_EQ(got.size(), 4); // header, two entries, empty after the last line end
    EXPECT_EQ(got[0], QStringLiteral("Kerfwell Plus Solo Session Log"));
    EXPECT_TRUE(got[1].endsWith(QStringLiteral(": [Error] Materials loaded."))) << got[1].toStdString();
    EXPECT_TRUE(got[2].endsWith(QStringLiteral(": [] odd level")));
    EXPECT_EQ(got[3], QString());
    // "<long date> <time>: [...]", e.g. "Thursday, December 10, 2026 1:32:07 PM: [Error] ..."
    EXPECT_TRUE(got[1].contains(
        QRegularExpression(QStringLiteral("^\\w+, \\w+ \\d+, \\d{4} \\d+:\\d\\d:\\d\\d [AP]M: \\["))))
        << got[1].toStdString();
    EXPECT_TRUE(m_warnings.isEmpty());
}

TEST_F(SessionLogTest, LevelNamesAndMinimumLevel)
{
    const char* names[] = { "Info", "Timer", "Warning", "Error", "" };
    for (int level = 0; level < 5; ++level)
        EXPECT_EQ(SessionLog::LevelName(level), QString::fromUtf8(names[level]));
    EXPECT_EQ(SessionLog::FormatEntry(QStringLiteral("T"), 1, QStringLiteral("x")),
        QStringLiteral("T: [Timer] x\n"));

    SessionLog log(path());
    log.SetMinimumLevel(SessionLog::Warning);
    log.Write(SessionLog::Info, QStringLiteral("dropped"));
    log.Write(SessionLog::Warning, QStringLiteral("kept"));
    EXPECT_EQ(lines().size(), 3);
}

TEST_F(SessionLogTest, OneWarningForAllFailuresAndNoRecreation)
{
    SessionLog log(path());
    ASSERT_TRUE(QFile::remove(path()));
    log.Write(SessionLog::Info, QStringLiteral("lost"));
    log.Write(SessionLog::Info, QStringLiteral("lost too"));
    EXPECT_FALSE(QFile::exists(path()));
    ASSERT_EQ(m_warnings.size(), 1);
    EXPECT_FALSE(m_warnings[0].isEmpty());

    SessionLog unwritable(QDir(m_dir.path()).filePath(QStringLiteral("no/such/folder/log")));
    EXPECT_EQ(m_warnings.size(), 2);
}

TEST_F(SessionLogTest, WorkersNeverInterleaveAndWarnOnTheGuiThread)
{
    SessionLog log(path());
    std::vector<std::thread> workers;
    for (int t = 0; t < 4; ++t)
        workers.emplace_back([&log, t] {
            for (int i = 0; i < 50; ++i)
                log.Write(
                    SessionLog::Timer, QStringLiteral("worker %1 entry %2 ").arg(t).arg(i).repeated(20));
        });
    for (auto& w : workers)
        w.join();
    const QStringList got = lines();
    ASSERT_EQ(got.size(), 1 + 200 + 1);
    const QRegularExpression entry(QStringLiteral("^.+: \\[Timer\\] (worker \\d+ entry \\d+ ){20}$"));
    for (int i = 1; i <= 200; ++i)
        EXPECT_TRUE(entry.match(got[i]).hasMatch()) << got[i].toStdString();

    ASSERT_TRUE(QFile::remove(path()));
    std::thread([&log] {
        log.Write(SessionLog::Timer, QStringLiteral("Total optimization time: 5 ms"));
    }).join();
    EXPECT_TRUE(m_warnings.isEmpty()); // not shown from the worker
    QCoreApplication::processEvents();
    ASSERT_EQ(m_warnings.size(), 1);
    EXPECT_TRUE(m_warningOnGuiThread);
}

TEST_F(SessionLogTest, WorkerFailureLooksUpTheWarningTextOnTheGuiThread)
{
    bool askedOffGuiThread = false;
    InstallResources(new ThreadCheckingStrings(askedOffGuiThread));
    SessionLog log(path());
    ASSERT_TRUE(QFile::remove(path()));
    std::thread([&log] { log.Write(SessionLog::Error, QStringLiteral("lost")); }).join();
    QCoreApplication::processEvents();
    InstallResources(nullptr);
    EXPECT_FALSE(askedOffGuiThread);
    ASSERT_EQ(m_warnings.size(), 1);
    EXPECT_EQ(m_warnings[0], QStringLiteral("Log failed."));
    EXPECT_TRUE(m_warningOnGuiThread);
}

TEST_F(SessionLogTest, TheLogLivesInThePerUserDataFolderAndStartsWithItsHeader)
{
    // The log is made once per process, where the first user asks for it:
    // a fresh process makes sure this test is that first user.
    const QString folder = m_dir.path();
    const kwl::testing::ChildEnd end = kwl::testing::RunInFreshProcess([&folder] {
        qputenv("XDG_DATA_HOME", folder.toLocal8Bit());
        SessionLog& log = SessionLog::Instance();
        QFile file(log.GetPath());
        const bool ok = &SessionLog::Instance() == &log
            && log.GetPath() == QDir(folder).filePath(QStringLiteral("KWL Solo/kwls_session.log"))
            && file.open(QIODevice::ReadOnly)
            && file.readAll() == QByteArray("Kerfwell Plus Solo Session Log\n");
        return ok ? 0 : 1;
    });
    EXPECT_TRUE(end.exited);
    EXPECT_EQ(end.exitCode, 0) << end.errors;
}

namespace {

// An entry as the log writes it, from its first byte: the user's long date
// and time, the level, the text.
bool IsAWholeEntry(const QString& line, const QString& text)
{
    static const QRegularExpression stamp(
        QStringLiteral("^\\w+, \\w+ \\d+, \\d{4} \\d+:\\d\\d:\\d\\d [AP]M: \\[Info\\] "));
    return stamp.match(line).hasMatch() && line.endsWith(QStringLiteral("] ") + text);
}

} // namespace

// A disk that fills up takes part of an entry, by the running program or by
// a start that ends: the line was left without its end, and the next entry
// (of either) ran on from it. Each entry begins a line of its own.
TEST_F(SessionLogTest, ALineCutShortByAFullDiskIsEndedBeforeTheNextEntry)
{
    qputenv("XDG_DATA_HOME", QFile::encodeName(m_dir.path()));
    const QString logFile = QDir(m_dir.path()).filePath(QStringLiteral("KWL Solo/kwls_session.log"));
    ASSERT_TRUE(QDir().mkpath(QFileInfo(logFile).path()));
    SessionLog log(logFile);
    struct Case
    {
        const char* what;
        std::function<void(const QString& text)> write;
    };
    const Case cases[] = {
        { "the running program", [&log](const QString& text) { log.Write(SessionLog::Info, text); } },
        { "a start that ends", [](const QString& text) { SessionLog::AppendOnce(SessionLog::Info, text); } },
    };
    for (const Case& cut : cases) {
        for (const Case& next : cases) {
            SCOPED_TRACE(std::string(cut.what) + " cut short, then " + next.what);
            const qint64 before = QFileInfo(logFile).size();
            ASSERT_EQ(kwl::testing::ExitStatusUnderFileSizeLimit(static_cast<rlim_t>(before + 12),
                          [&] {
                              cut.write(QStringLiteral("cut short by a full disk"));
                              return 0;
                          }),
                0);
            ASSERT_EQ(QFileInfo(logFile).size(), before + 12);
            next.write(QStringLiteral("whole"));
            QFile file(logFile);
            ASSERT_TRUE(file.open(QIODevice::ReadOnly));
            const QStringList got = QString::fromUtf8(file.readAll()).split(u'\n');
            ASSERT_GE(got.size(), 3);
            EXPECT_EQ(got.back(), QString());
            EXPECT_EQ(got[got.size() - 3].size(), 12) << got[got.size() - 3].toStdString();
            EXPECT_TRUE(IsAWholeEntry(got[got.size() - 2], QStringLiteral("whole")))
                << got[got.size() - 2].toStdString();
        }
    }
}

// A start that ends adds its line to the running program's log, as that
// program writes it: never to a log that is not there (removed meanwhile:
// the program does not make it again either), and never through a link
// that leads nowhere (which once made the file it named). The program's own
// log is not made through such a link either.
TEST_F(SessionLogTest, ALogIsWrittenOnlyWhereOneStandsAndNeverMadeThroughALink)
{
    qputenv("XDG_DATA_HOME", QFile::encodeName(m_dir.path()));
    const QString logFile = QDir(m_dir.path()).filePath(QStringLiteral("KWL Solo/kwls_session.log"));
    ASSERT_TRUE(QDir().mkpath(QFileInfo(logFile).path()));
    const QString target = QDir(m_dir.path()).filePath(QStringLiteral("named by the link"));
    const QByteArray logName = QFile::encodeName(logFile);

    SessionLog::AppendOnce(SessionLog::Info, QStringLiteral("no log"));
    EXPECT_FALSE(QFileInfo::exists(logFile));

    ASSERT_EQ(::symlink(QFile::encodeName(target).constData(), logName.constData()), 0);
    SessionLog::AppendOnce(SessionLog::Info, QStringLiteral("a link that leads nowhere"));
    EXPECT_FALSE(QFileInfo::exists(target));
    {
        SessionLog log(logFile);
        log.Write(SessionLog::Info, QStringLiteral("a link that leads nowhere"));
    }
    EXPECT_FALSE(QFileInfo::exists(target));
    EXPECT_TRUE(QFileInfo(logFile).isSymLink());
    EXPECT_EQ(m_warnings.size(), 1);
    ASSERT_EQ(::unlink(logName.constData()), 0);

    SessionLog log(logFile);
    SessionLog::AppendOnce(SessionLog::Info, QStringLiteral("beside the running program"));
    const QStringList got = lines(logFile);
    ASSERT_EQ(got.size(), 3);
    EXPECT_TRUE(IsAWholeEntry(got[1], QStringLiteral("beside the running program"))) << got[1].toStdString();
}

// The log's folder may hold what another user put there: a link at the
// log's name to one of the user's files, a second name for one, or a file
// of their own. Each is neither emptied nor written, by the program's own
// log or by a start that ends; the user is told once that the log cannot
// be written.
TEST_F(SessionLogTest, OnlyALogOfTheUsersOwnWithNoOtherNameIsEmptiedOrWritten)
{
    qputenv("XDG_DATA_HOME", QFile::encodeName(m_dir.path()));
    const QString logFile = QDir(m_dir.path()).filePath(QStringLiteral("KWL Solo/kwls_session.log"));
    ASSERT_TRUE(QDir().mkpath(QFileInfo(logFile).path()));
    const QByteArray logName = QFile::encodeName(logFile);
    const QByteArray preciousName = QFile::encodeName(QDir(m_dir.path()).filePath(QStringLiteral("own")));
    const QByteArray content("the user's own words\n");
    const auto write = [&content](const QByteArray& name) {
        QFile file(QFile::decodeName(name));
        return file.open(QIODevice::WriteOnly) && file.write(content) == content.size();
    };
    const struct
    {
        const char* what;
        bool onlyRoot;
        // Makes what stands at the log's name; the name of the file that must stay.
        std::function<QByteArray()> make;
    } cases[] = {
        { "a link to a file of the user's", false,
            [&] {
                write(preciousName);
                (void)!::symlink(preciousName.constData(), logName.constData());
                return preciousName;
            } },
        { "a second name for a file of the user's", false,
            [&] {
                write(preciousName);
                (void)!::link(preciousName.constData(), logName.constData());
                return preciousName;
            } },
        { "a file of another user", true,
            [&] {
                write(logName);
                (void)!::chown(logName.constData(), 65534, 65534);
                return logName;
            } },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        if (c.onlyRoot && ::geteuid() != 0)
            continue;
        const QByteArray kept = c.make();
        {
            SessionLog log(logFile);
            log.Write(SessionLog::Info, QStringLiteral("an entry"));
            SessionLog::AppendOnce(SessionLog::Info, QStringLiteral("a start that ended"));
        }
        QFile file(QFile::decodeName(kept));
        ASSERT_TRUE(file.open(QIODevice::ReadOnly));
        EXPECT_EQ(file.readAll().toStdString(), content.toStdString());
        EXPECT_EQ(m_warnings.size(), 1);
        m_warnings.clear();
        ::unlink(logName.constData());
        ::unlink(preciousName.constData());
    }
}

namespace {

struct LogModeCase
{
    const char* how;
    int before; // the mode of the log that stands there; -1 for none
};

void PrintTo(const LogModeCase& c, std::ostream* out)
{
    *out << c.how;
}

class SessionLogModeTest : public ::testing::TestWithParam<LogModeCase>
{
};

} // namespace

// The log is the user's alone whatever the umask: what the program does and
// which files it opens is no one else's to read, and a log that others may
// write in could be made to say anything.
TEST_P(SessionLogModeTest, IsTheUsersAloneWhateverTheUmask)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QByteArray path = QFile::encodeName(dir.filePath(QStringLiteral("kwls_session.log")));
    const mode_t umask = ::umask(0);
    if (GetParam().before >= 0) {
        const int file = ::open(path.constData(), O_WRONLY | O_CREAT | O_EXCL, mode_t(GetParam().before));
        ASSERT_GE(file, 0);
        ::close(file);
    }
    {
        SessionLog log(QFile::decodeName(path));
        log.Write(SessionLog::Info, QStringLiteral("an entry"));
    }
    ::umask(umask);
    struct stat info = {};
    ASSERT_EQ(::stat(path.constData(), &info), 0);
    EXPECT_EQ(info.st_mode & 07777, mode_t(0600));
}

INSTANTIATE_TEST_SUITE_P(Cases, SessionLogModeTest,
    ::testing::Values(LogModeCase { "made anew", -1 }, LogModeCase { "left by a run for all to write", 0666 }),
    [](const ::testing::TestParamInfo<LogModeCase>& row) { return kwl::testing::CaseName(row.param.how); });
