// What a crash, a full disk or a mistake leaves at the lock file's name,
// with no copy of the program running: the real program is started on it.
// Each such left-over once refused every start for good (a plain start
// ended at once without a window, a start with a project said it could not
// hand it over, a pipe held the start for ever), until the user found the
// file and removed it.
#include "HandOverTestSupport.h"
#include "LockTestSupport.h"
#include "ProgramRunSupport.h"

#include "shell/SingleInstance.h"

#include <QDateTime>
#include <QFile>
#include <QProcess>
#include <QSysInfo>
#include <QTemporaryDir>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <functional>
#include <memory>
#include <thread>
#include <vector>

namespace {

class LeftOverLockTest : public SavedProjectsTest
{
protected:
    static QString LockFile(const ProgramRun& run)
    {
        return run.Folder("runtime") + QStringLiteral("/KerfwellPlusSoloInstance.lock");
    }

    // A file at path with the text, last changed a while ago (or just now).
    static bool LeaveFile(const QString& path, const QByteArray& text, bool justNow = false)
    {
        QFile file(path);
        if (!file.open(QIODevice::WriteOnly) || file.write(text) != text.size() || !file.flush())
            return false;
        return justNow
            || file.setFileTime(QDateTime::currentDateTime().addSecs(-60), QFileDevice::FileModificationTime);
    }

    static QString Removed(const ProgramRun& run, const QString& what, const QString& at = {})
    {
        return QStringLiteral("Lock file \"%1\": %2 at its name, naming no running program, was removed")
            .arg(LockFile(run) + at, what);
    }
};

// The number of a process that has ended.
qint64 EndedProcess()
{
    QProcess ended;
    ended.start(QStringLiteral("/bin/true"), {});
    const qint64 pid = ended.waitForStarted() ? ended.processId() : 0;
    ended.waitForFinished();
    return pid;
}

// A lock, as the program writes it on this machine, that names a process
// which runs but holds no lock on it: this test, which is not the program.
QByteArray LockOfARunningProcess()
{
    return QByteArray::number(QCoreApplication::applicationPid()) + "\nKWLSolo\n"
        + QSysInfo::machineHostName().toUtf8() + "\n";
}

// Each kind of left-over: a plain start removes it, says so in the session
// log and runs, holding its own lock; a later start then hands its project
// to it. A lock that no process holds is left over whatever it names: a
// process that runs (once Qt took it over without a word), one of another
// machine (once it refused every start). However long the file, a lock's
// length of it is read (a lock of 256 MiB once took the start 43 s and a
// GB), and what stands at the name Qt takes beside the lock goes the same
// way (a pipe there once held the start for ever).
TEST_F(LeftOverLockTest, WhatNamesNoRunningProgramAtTheLocksNameIsRemovedAndTheStartRuns)
{
    QTemporaryDir elsewhere;
    const QString target = elsewhere.filePath(QStringLiteral("target"));
    ASSERT_TRUE(LeaveFile(target, "kept"));
    const qint64 ended = EndedProcess();
    ASSERT_GT(ended, 0);
    const QString running
        = QStringLiteral("a lock of process %1 (not held)").arg(QCoreApplication::applicationPid());
    struct Case
    {
        const char* what;
        std::function<bool(const QString& lock)> leave;
        QString said;
        QString at = {}; // beside the lock's name: what goes from there is said
    };
    const Case cases[] = {
        { "an empty file", [](const QString& lock) { return LeaveFile(lock, {}); },
            QStringLiteral("an empty file") },
        { "a file that is no lock", [](const QString& lock) { return LeaveFile(lock, "not a lock"); },
            QStringLiteral("a file that is no lock") },
        { "an empty file made just now", [](const QString& lock) { return LeaveFile(lock, {}, true); },
            QStringLiteral("an empty file") },
        { "the lock of a program that ended",
            [ended](const QString& lock) {
                return LeaveFile(lock, QByteArray::number(ended) + "\nKWLSolo\nsomewhere\n", true);
            },
            QStringLiteral("a lock of process %1 (ended)").arg(ended) },
        { "a folder", [](const QString& lock) { return QDir().mkdir(lock); }, QStringLiteral("a folder") },
        { "a named pipe",
            [](const QString& lock) { return ::mkfifo(QFile::encodeName(lock).constData(), 0600) == 0; },
            QStringLiteral("a named pipe") },
        { "a link that leads nowhere",
            [](const QString& lock) {
                return ::symlink("/nowhere/at/all", QFile::encodeName(lock).constData()) == 0;
            },
            QStringLiteral("a symbolic link") },
        { "a link to a file elsewhere",
            [&target](const QString& lock) {
                return ::symlink(QFile::encodeName(target).constData(), QFile::encodeName(lock).constData())
                    == 0;
            },
            QStringLiteral("a symbolic link") },
        { "the lock of a running process that is not this program",
            [](const QString& lock) { return LeaveFile(lock, LockOfARunningProcess()); }, running },
        { "the lock of a process on another machine",
            [](const QString& lock) { return LeaveFile(lock, "1\nKWLSolo\nelsewhere\n"); },
            QStringLiteral("a lock of process 1 (not held)") },
        { "a lock of 256 MiB",
            [](const QString& lock) {
                QFile file(lock);
                return file.open(QIODevice::WriteOnly) && file.write(LockOfARunningProcess()) > 0
                    && file.resize(qint64(256) << 20)
                    && file.setFileTime(
                        QDateTime::currentDateTime().addSecs(-60), QFileDevice::FileModificationTime);
            },
            running },
        { "a named pipe beside the lock of a running process that is not this program",
            [](const QString& lock) {
                return LeaveFile(lock, LockOfARunningProcess())
                    && ::mkfifo(QFile::encodeName(lock + QStringLiteral(".rmlock")).constData(), 0600) == 0;
            },
            QStringLiteral("a named pipe"), QStringLiteral(".rmlock") },
    };
    int number = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const QString project = MakeProjects({ QStringLiteral("Left%1.kwxe").arg(++number) }).front();
        QTemporaryDir root;
        ProgramRun run(root);
        ASSERT_TRUE(c.leave(LockFile(run)));
        const QByteArray said = Removed(run, c.said, c.at).toUtf8();

        QProcess first;
        ExpectAStartThatSaysItAndRuns(run, first, said);
        EXPECT_TRUE(IsHeldLocked(LockFile(run)));
        EXPECT_FALSE(QFileInfo::exists(LockFile(run) + QStringLiteral(".rmlock")));

        QProcess later;
        run.Start(later, { project });
        EXPECT_TRUE(WaitFor([&] { return later.state() == QProcess::NotRunning; }, kProgramStart));
        EXPECT_EQ(later.exitCode(), 0) << later.readAllStandardError().toStdString();
        EXPECT_TRUE(
            WaitFor([&] { return run.Settings().contains(QFile::encodeName(project)); }, kProgramStart))
            << run.Settings().toStdString();
        EXPECT_EQ(first.state(), QProcess::Running);
        first.kill();
        first.waitForFinished();
    }
    QFile kept(target);
    ASSERT_TRUE(kept.open(QIODevice::ReadOnly));
    EXPECT_EQ(kept.readAll(), "kept");
}

// Starts at once with projects, as a file manager opens a selection, on a
// left-over: one removes it and runs, the others hand their projects to it
// and end quietly, and none is lost. One left-over was made just now: the
// starts wait until it has stayed long enough to be no start's lock. Two
// projects both open, one after the other.
TEST_F(LeftOverLockTest, StartsAtOnceOnALeftOverEndInOneWindowWithEveryProject)
{
    struct Case
    {
        int starts;
        QByteArray text;
        bool justNow;
        const char* said;
    };
    const Case cases[] = {
        { 2, {}, true, "an empty file" },
        { 5, "not a lock", false, "a file that is no lock" },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.starts);
        QStringList names;
        for (int i = 0; i < c.starts; ++i)
            names << QStringLiteral("AtOnce%1of%2.kwxe").arg(i).arg(c.starts);
        const QStringList projects = MakeProjects(names);
        QTemporaryDir root;
        ProgramRun run(root);
        ASSERT_TRUE(LeaveFile(LockFile(run), c.text, c.justNow));

        std::vector<std::unique_ptr<QProcess>> programs;
        for (const QString& project : projects) {
            programs.push_back(std::make_unique<QProcess>());
            run.Start(*programs.back(), { project });
        }
        auto ended = [&] {
            return std::count_if(programs.begin(), programs.end(),
                [](const auto& program) { return program->state() == QProcess::NotRunning; });
        };
        EXPECT_TRUE(WaitFor([&] { return ended() == c.starts - 1; }, kProgramStart));
        QTest::qWait(500);
        EXPECT_EQ(ended(), c.starts - 1);
        // Each start that ended had its project taken by the running one
        // (which opens one and names the others in a message).
        QString running;
        for (int i = 0; i < c.starts; ++i) {
            QProcess& program = *programs[static_cast<std::size_t>(i)];
            if (program.state() == QProcess::Running) {
                running = names[i];
                continue;
            }
            const QByteArray said = program.readAllStandardError();
            EXPECT_EQ(program.exitStatus(), QProcess::NormalExit);
            EXPECT_EQ(program.exitCode(), 0) << said.toStdString();
            EXPECT_FALSE(said.contains("could not be handed over")) << said.toStdString();
        }
        const QStringList opened = c.starts == 2 ? names : QStringList { running };
        EXPECT_TRUE(WaitFor(
            [&] {
                const QByteArray settings = run.Settings();
                return std::all_of(opened.begin(), opened.end(),
                    [&settings](const QString& name) { return settings.contains(name.toUtf8()); });
            },
            kProgramStart))
            << run.Settings().toStdString();
        EXPECT_EQ(run.SessionLog().count(Removed(run, QString::fromLatin1(c.said)).toUtf8()), 1)
            << run.SessionLog().toStdString();
        for (const auto& program : programs) {
            program->kill();
            program->waitForFinished();
        }
    }
}

// Starts at once on a left-over that is no regular file, many times over:
// one removes it and takes the lock, and none removes the lock another has
// just taken, which would leave two programs holding it.
TEST(LeftOverLockRaceTest, OfStartsAtOnceOnALeftOverOneTakesTheLock)
{
    SKIP_WITHOUT_ROOM_FOR_A_SOCKET();
    const QString instance = QStringLiteral("KwlLeftOverRace");
    const QByteArray lock = QFile::encodeName(SingleInstance(instance).LockFilePath());
    constexpr int kStarts = 6;
    for (int round = 0; round < 100; ++round) {
        SCOPED_TRACE(round);
        ASSERT_EQ(::symlink("/nowhere/at/all", lock.constData()), 0);
        std::vector<std::unique_ptr<SingleInstance>> starts;
        for (int i = 0; i < kStarts; ++i)
            starts.push_back(std::make_unique<SingleInstance>(instance));
        for (const auto& start : starts)
            start->LockFilePath(); // the place, found before they race
        std::atomic<int> ready = 0;
        std::atomic<int> holders = 0;
        std::vector<std::thread> threads;
        for (const auto& start : starts)
            threads.emplace_back([&ready, &holders, start = start.get()] {
                ++ready;
                while (ready < kStarts) { }
                if (start->TryAcquire())
                    ++holders;
            });
        for (std::thread& thread : threads)
            thread.join();
        ASSERT_EQ(holders, 1);
    }
}

// Another start has just made its lock file and not yet locked it (a start
// that could not take its turn in the folder). A start that comes meanwhile
// finds a fresh file that nobody holds: it waits until the file has stayed
// so longer than a start takes to write its lock, by which time the other
// start holds it. Removing the fresh file would let both take a lock and
// open two windows.
TEST(LeftOverLockRaceTest, AFreshFileAnotherStartIsWritingIsWaitedForAndNotRemoved)
{
    SKIP_WITHOUT_ROOM_FOR_A_SOCKET();
    using namespace std::chrono_literals;
    const QString instance = QStringLiteral("KwlLockBeingWritten");
    const QByteArray lock = QFile::encodeName(SingleInstance(instance).LockFilePath());
    const int writing = ::open(lock.constData(), O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
    ASSERT_GE(writing, 0);
    std::thread writer([writing] {
        std::this_thread::sleep_for(300ms);
        const QByteArray text = QByteArray::number(QCoreApplication::applicationPid()) + "\nKWLSolo\nhere\n";
        if (::flock(writing, LOCK_EX) == 0)
            (void)!::write(writing, text.constData(), static_cast<std::size_t>(text.size()));
    });
    SingleInstance later(instance);
    EXPECT_FALSE(later.TryAcquire());
    writer.join();
    struct stat written = {};
    struct stat there = {};
    ASSERT_EQ(::fstat(writing, &written), 0);
    EXPECT_TRUE(::lstat(lock.constData(), &there) == 0 && there.st_ino == written.st_ino);
    ::close(writing);
    ::unlink(lock.constData());
}

} // namespace
