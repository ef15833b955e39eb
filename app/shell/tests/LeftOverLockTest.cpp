// What a crash, a full disk or a mistake leaves at the lock file's name,
// with no copy of the program running: the real program is started on it.
// Each such left-over once refused every start for good (a plain start
// ended at once without a window, a start with a project said it could not
// hand it over, a pipe held the start for ever), until the user found the
// file and removed it.
#include "HandOverTestSupport.h"
#include "LockTestSupport.h"
#include "ProgramRunSupport.h"

#include "shell/HandOverMessage.h"
#include "shell/SingleInstance.h"
#include "shell/SingleInstanceLeftOver.h"

#include <CaseName.h>

#include <QDateTime>
#include <QFile>
#include <QLocalServer>
#include <QLocalSocket>
#include <QProcess>
#include <QSysInfo>
#include <QTemporaryDir>

#include <dirent.h>
#include <fcntl.h>
#include <linux/capability.h>
#include <linux/filter.h>
#include <linux/seccomp.h>
#include <signal.h>
#include <sys/file.h>
#include <sys/prctl.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cstddef>
#include <cstring>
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

    static QString Socket(const ProgramRun& run)
    {
        return run.Folder("runtime") + QStringLiteral("/KerfwellPlusSoloInstance.socket");
    }

    // A file that a program started without the capabilities that override
    // permissions may not read: another user's, or its own without any
    // permission.
    static bool MakeUnreadable(const QString& file)
    {
        const QByteArray name = QFile::encodeName(file);
        if (::geteuid() == 0)
            return ::chown(name.constData(), kNobody, kNobody) == 0 && ::chmod(name.constData(), 0600) == 0;
        return ::chmod(name.constData(), 0) == 0;
    }

    // what: what stood there and why it went, as the log says it.
    static QString Removed(const ProgramRun& run, const QString& what, const QString& at = {})
    {
        return QStringLiteral("Lock file \"%1\": %2, was removed").arg(LockFile(run) + at, what);
    }

    static QString Stays(const ProgramRun& run, const QString& what, const QString& at, int error)
    {
        return QStringLiteral("Lock file \"%1\": %2, cannot be removed: %3")
            .arg(LockFile(run) + at, what, QString::fromLocal8Bit(std::strerror(error)));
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
// machine (once it refused every start); the log says what stood there and
// why it went (it once called a lock of a running process one "naming no
// running program"). However long the file, a lock's length of it is read
// (a lock of 256 MiB once took the start 43 s and a GB), and what stands at
// the name Qt takes beside the lock goes the same way (a pipe there once
// held the start for ever); what cannot go from there is named too (it
// once went unsaid), and the start still takes its lock.
TEST_F(LeftOverLockTest, WhatNamesNoRunningProgramAtTheLocksNameIsRemovedAndTheStartRuns)
{
    QTemporaryDir elsewhere;
    const QString target = elsewhere.filePath(QStringLiteral("target"));
    ASSERT_TRUE(LeaveFile(target, "kept"));
    const qint64 ended = EndedProcess();
    ASSERT_GT(ended, 0);
    const QString running
        = QStringLiteral("the lock of another program (process %1) at its name, held locked by nobody")
              .arg(QCoreApplication::applicationPid());
    struct Case
    {
        const char* what;
        std::function<bool(const QString& lock)> leave;
        QString said;
        QString at = {}; // beside the lock's name: what goes from there is said
        int staysFor = 0; // the error that keeps it there, said too
    };
    const Case cases[] = {
        { "an empty file", [](const QString& lock) { return LeaveFile(lock, {}); },
            QStringLiteral("an empty file at its name, held locked by nobody") },
        { "a file that is no lock", [](const QString& lock) { return LeaveFile(lock, "not a lock"); },
            QStringLiteral("a file that is no lock at its name, held locked by nobody") },
        { "an empty file made just now", [](const QString& lock) { return LeaveFile(lock, {}, true); },
            QStringLiteral("an empty file at its name, held locked by nobody") },
        { "the lock of a program that ended",
            [ended](const QString& lock) {
                return LeaveFile(lock, QByteArray::number(ended) + "\nKWLSolo\nsomewhere\n", true);
            },
            QStringLiteral("a lock of process %1 (ended) at its name, held locked by nobody").arg(ended) },
        { "a folder", [](const QString& lock) { return QDir().mkdir(lock); },
            QStringLiteral("a folder at its name, never a program's lock") },
        { "a named pipe",
            [](const QString& lock) { return ::mkfifo(QFile::encodeName(lock).constData(), 0600) == 0; },
            QStringLiteral("a named pipe at its name, never a program's lock") },
        { "a link that leads nowhere",
            [](const QString& lock) {
                return ::symlink("/nowhere/at/all", QFile::encodeName(lock).constData()) == 0;
            },
            QStringLiteral("a symbolic link at its name, never a program's lock") },
        { "a link to a file elsewhere",
            [&target](const QString& lock) {
                return ::symlink(QFile::encodeName(target).constData(), QFile::encodeName(lock).constData())
                    == 0;
            },
            QStringLiteral("a symbolic link at its name, never a program's lock") },
        { "the lock of a running process that is not this program",
            [](const QString& lock) { return LeaveFile(lock, LockOfARunningProcess()); }, running },
        { "the lock of a process on another machine",
            [](const QString& lock) { return LeaveFile(lock, "1\nKWLSolo\nelsewhere\n"); },
            QStringLiteral("the lock of another program (process 1) at its name, held locked by nobody") },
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
            QStringLiteral("a named pipe at its name, never a program's lock"), QStringLiteral(".rmlock") },
        { "a folder with something in it beside the lock",
            [](const QString& lock) {
                const QString beside = lock + QStringLiteral(".rmlock");
                return QDir().mkpath(beside + QStringLiteral("/inside"))
                    && ::chmod(QFile::encodeName(beside).constData(), 0555) == 0;
            },
            QStringLiteral("a folder at its name, never a program's lock"), QStringLiteral(".rmlock"),
            ENOTEMPTY },
    };
    int number = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const QString project = MakeProjects({ QStringLiteral("Left%1.kwxe").arg(++number) }).front();
        QTemporaryDir root;
        ProgramRun run(root);
        ASSERT_TRUE(c.leave(LockFile(run)));
        const QByteArray said
            = (c.staysFor ? Stays(run, c.said, c.at, c.staysFor) : Removed(run, c.said, c.at)).toUtf8();

        QProcess first;
        ExpectAStartThatSaysItAndRuns(run, first, said);
        EXPECT_TRUE(IsHeldLocked(LockFile(run)));
        EXPECT_EQ(QFileInfo::exists(LockFile(run) + QStringLiteral(".rmlock")), c.staysFor != 0);
        ::chmod(QFile::encodeName(LockFile(run) + QStringLiteral(".rmlock")).constData(), 0700);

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

// A program started from here reads only what its permissions allow: as
// root, it runs without the capabilities that override them (dropped, in
// the child, before the program runs). False when they cannot be dropped.
bool DropPermissionOverrides()
{
    return ::geteuid() != 0
        || (::prctl(PR_CAPBSET_DROP, CAP_DAC_OVERRIDE, 0, 0, 0) == 0
            && ::prctl(PR_CAPBSET_DROP, CAP_DAC_READ_SEARCH, 0, 0, 0) == 0);
}

bool CanStartAProgramThatMayNotReadEverything()
{
    return AnswerInAChild([] { return DropPermissionOverrides() ? 0 : 1; }) == 0;
}

// A running copy that does not hold what stands at its lock's name: a file
// renamed over its lock, in the second before its check puts its own back,
// or its own lock where the start may not read it and the list of locks
// shows nothing (masked, or of another PID namespace). A start that came
// then took what it found for left over, removed it and opened a second
// window that could not listen (5 of 46 tries). So did a start that found
// nothing at all at the name, the copy's lock just removed (19 of 44). It
// asks the socket first: the running copy answers, the start hands its
// project over, says so in the log (it once ended without a word) and ends,
// and nothing is removed. The running copy is this process, whose check
// never comes during the test.
TEST_F(LeftOverLockTest, AStartAsksTheSocketBeforeItRemovesWhatARunningCopyDoesNotHold)
{
    const bool mayNotRead = CanStartAProgramThatMayNotReadEverything();
    const bool mayMask = CanStandInForTheListOfLocks();
    const qint64 ended = EndedProcess();
    ASSERT_GT(ended, 0);
    auto unreadable = [](const QString& file) { return MakeUnreadable(file); };
    struct Case
    {
        const char* what;
        // Makes what is renamed over the lock at put; with no put, changes the lock.
        std::function<bool(const QString& lock, const QString& put)> make;
        bool renamed = true;
        bool unreadable = false;
        bool noLocksListed = false;
        bool removed = false; // nothing stands at the name
    };
    const Case cases[] = {
        { "a file that is no lock",
            [](const QString&, const QString& put) { return LeaveFile(put, "not a lock"); } },
        { "the lock of a program that ended",
            [ended](const QString&, const QString& put) {
                return LeaveFile(put, QByteArray::number(ended) + "\nKWLSolo\nsomewhere\n", true);
            } },
        { "another user's file",
            [&unreadable](const QString&, const QString& put) {
                return LeaveFile(put, "1\nKWLSolo\nhere\n") && unreadable(put);
            },
            true, true },
        { "a copy of the lock",
            [](const QString& lock, const QString& put) {
                QFile file(put);
                return QFile::copy(lock, put) && file.open(QIODevice::ReadWrite)
                    && file.setFileTime(
                        QDateTime::currentDateTime().addSecs(-60), QFileDevice::FileModificationTime);
            } },
        { "its own lock, which the start may not read, and a list of locks that shows nothing",
            [&unreadable](const QString& lock, const QString&) {
                QFile file(lock);
                return file.open(QIODevice::ReadOnly)
                    && file.setFileTime(
                        QDateTime::currentDateTime().addSecs(-60), QFileDevice::FileModificationTime)
                    && unreadable(lock);
            },
            false, true, true },
        { "nothing: its lock removed",
            [](const QString& lock, const QString&) { return QFile::remove(lock); }, false, false, false,
            true },
    };
    QStringList names;
    for (std::size_t i = 0; i < std::size(cases); ++i)
        names << QStringLiteral("Asked%1.kwxe").arg(i);
    const QStringList projects = MakeProjects(names);
    int number = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const QString project = projects[number++];
        if ((c.unreadable && !mayNotRead) || (c.noLocksListed && !mayMask))
            continue;
        QTemporaryDir root;
        ProgramRun run(root);
        SingleInstanceTiming timing;
        timing.server.listenCheck = std::chrono::hours(1);
        SingleInstance copy(QStringLiteral("KerfwellPlusSoloInstance"), timing);
        {
            // Its lock and socket where the program started on the run looks.
            const QByteArray runtime = qgetenv("XDG_RUNTIME_DIR");
            const QByteArray temporary = qgetenv("TMPDIR");
            qputenv("XDG_RUNTIME_DIR", QFile::encodeName(run.Folder("runtime")));
            qputenv("TMPDIR", QFile::encodeName(run.Folder("tmp")));
            copy.LockFilePath();
            qputenv("XDG_RUNTIME_DIR", runtime);
            qputenv("TMPDIR", temporary);
        }
        ASSERT_EQ(copy.LockFilePath(), LockFile(run));
        ASSERT_TRUE(copy.TryAcquire());
        QStringList received;
        ASSERT_TRUE(copy.Listen([&received](const QStringList& paths) { received << paths; }));
        // The copy's session log, where the run's starts look for it: a
        // start adds its line to a log that is there, and makes none.
        const QString log = run.Folder("data") + QStringLiteral("/KWL Solo/kwls_session.log");
        ASSERT_TRUE(QDir().mkpath(QFileInfo(log).path()));
        ASSERT_TRUE(LeaveFile(log, "Kerfwell Plus Solo Session Log\n", true));

        const QString lock = LockFile(run);
        const QString put = lock + QStringLiteral(".new");
        ASSERT_TRUE(c.make(lock, c.renamed ? put : QString()));
        if (c.renamed) {
            ASSERT_EQ(::rename(QFile::encodeName(put).constData(), QFile::encodeName(lock).constData()), 0);
        }
        // Kept open, so that its inode is given to nothing else.
        const int there = ::open(QFile::encodeName(lock).constData(), O_PATH | O_NOFOLLOW | O_CLOEXEC);
        ASSERT_EQ(there >= 0, !c.removed);
        struct stat before = {};
        ASSERT_TRUE(c.removed || ::fstat(there, &before) == 0);
        const QByteArray empty = QFile::encodeName(root.filePath(QStringLiteral("no-locks")));
        ASSERT_TRUE(LeaveFile(QFile::decodeName(empty), {}));

        QProcess later;
        later.setChildProcessModifier([empty, masked = c.noLocksListed] {
            if (!DropPermissionOverrides() || (masked && !StandInForTheListOfLocks(empty.constData())))
                ::_exit(126);
        });
        run.Start(later, { project });
        EXPECT_TRUE(WaitFor(
            [&] { return later.state() == QProcess::NotRunning || run.SessionLog().contains("App Startup"); },
            kProgramStart));
        EXPECT_EQ(later.state(), QProcess::NotRunning)
            << "a second window: " << run.SessionLog().toStdString();
        EXPECT_EQ(later.exitCode(), 0) << later.readAllStandardError().toStdString();
        EXPECT_TRUE(WaitFor([&] { return !received.isEmpty(); }));
        EXPECT_EQ(received, QStringList { project });
        const QString handedOver
            = QStringLiteral("A start handed \"%1\" over to the program answering at \"%2\" and ended")
                  .arg(project, copy.ServerName());
        EXPECT_TRUE(run.SessionLog().contains(handedOver.toUtf8())) << run.SessionLog().toStdString();
        struct stat after = {};
        const bool stands = ::lstat(QFile::encodeName(lock).constData(), &after) == 0;
        EXPECT_TRUE(c.removed ? !stands : stands && after.st_ino == before.st_ino);
        if (there >= 0)
            ::close(there);
        else // for the copy's lock to remove at its end
            EXPECT_TRUE(LeaveFile(lock, {}, true));
        later.kill();
        later.waitForFinished();
    }
    if (!mayNotRead)
        GTEST_SKIP() << "the files that the start may not read were left out: as root, a program cannot be "
                        "started without the capabilities that override permissions here";
    if (!mayMask)
        GTEST_SKIP() << "the list of locks that shows nothing was left out: a program cannot be started "
                        "in a mount namespace of its own here";
}

// A program at path that takes every connection and never answers (a
// program that hangs), bound by this test.
class SilentSocket
{
public:
    explicit SilentSocket(const QString& path)
        : m_name(QFile::encodeName(path))
        , m_server(::socket(AF_UNIX, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0))
    {
        const sockaddr_un address = SocketAddress(path);
        m_listening = m_server >= 0
            && ::bind(m_server, reinterpret_cast<const sockaddr*>(&address), sizeof address) == 0
            && ::listen(m_server, 64) == 0;
    }
    ~SilentSocket()
    {
        if (m_server >= 0)
            ::close(m_server);
        ::unlink(m_name.constData());
    }
    SilentSocket(const SilentSocket&) = delete;
    SilentSocket& operator=(const SilentSocket&) = delete;
    bool IsListening() const { return m_listening; }

    // How many connections sent something: a start asking, not a program
    // looking whether the socket is alive.
    int Asked() const
    {
        int asked = 0;
        int connection = -1;
        while ((connection = ::accept4(m_server, nullptr, nullptr, SOCK_NONBLOCK | SOCK_CLOEXEC)) >= 0) {
            char byte = 0;
            asked += ::recv(connection, &byte, 1, MSG_DONTWAIT) > 0 ? 1 : 0;
            ::close(connection);
        }
        return asked;
    }

private:
    QByteArray m_name;
    int m_server;
    bool m_listening = false;
};

// Starts at once on a left-over while the socket takes connections and
// never answers: the start whose turn it is asks the socket before it
// removes anything, and waits the whole hand-over time in its turn. The
// others once waited a second for the turn, asked too and then removed what
// they had seen, even the lock the first had made meanwhile on the freed
// inode: every start opened a window (2 of 2, 5 of 5). They wait for the
// turn, find the first one's lock held and end without asking: one window,
// holding a lock that stands at its name.
TEST_F(LeftOverLockTest, StartsAtOnceWhileTheSocketNeverAnswersEndInOneWindow)
{
    const bool mayNotRead = CanStartAProgramThatMayNotReadEverything();
    struct Case
    {
        const char* what;
        std::function<bool(const QString& lock)> leave;
        QString said;
        int starts;
        bool unreadable = false;
    };
    const Case cases[] = {
        { "a link that leads nowhere",
            [](const QString& lock) {
                return ::symlink("/nowhere/at/all", QFile::encodeName(lock).constData()) == 0;
            },
            QStringLiteral("a symbolic link at its name, never a program's lock"), 5 },
        { "a folder", [](const QString& lock) { return QDir().mkdir(lock); },
            QStringLiteral("a folder at its name, never a program's lock"), 2 },
        { "a file the starts may not read",
            [](const QString& lock) { return LeaveFile(lock, "1\nKWLSolo\nhere\n") && MakeUnreadable(lock); },
            QStringLiteral("a file this user cannot read at its name, held by nobody in the system's list of "
                           "locks"),
            5, true },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        if (c.unreadable && !mayNotRead)
            continue;
        QTemporaryDir root;
        ProgramRun run(root);
        if (QFile::encodeName(Socket(run)).size() > kLongestSocketPath)
            GTEST_SKIP() << "the temporary folder lies too deep for a socket beside the lock";
        ASSERT_TRUE(c.leave(LockFile(run)));
        const SilentSocket silent(Socket(run));
        ASSERT_TRUE(silent.IsListening());

        std::vector<std::unique_ptr<QProcess>> programs;
        for (int i = 0; i < c.starts; ++i) {
            programs.push_back(std::make_unique<QProcess>());
            programs.back()->setChildProcessModifier([] {
                if (!DropPermissionOverrides())
                    ::_exit(126);
            });
            run.Start(*programs.back(), {});
        }
        auto ended = [&] {
            return std::count_if(programs.begin(), programs.end(),
                [](const auto& program) { return program->state() == QProcess::NotRunning; });
        };
        // The first asks for the whole hand-over time before the others go.
        EXPECT_TRUE(WaitFor([&] { return ended() >= c.starts - 1; }, 2 * kProgramStart));
        EXPECT_EQ(ended(), c.starts - 1) << run.SessionLog().toStdString();
        for (const auto& program : programs) {
            if (program->state() == QProcess::NotRunning) {
                EXPECT_EQ(program->exitCode(), 0) << program->readAllStandardError().toStdString();
            }
        }
        EXPECT_TRUE(IsHeldLocked(LockFile(run)));
        EXPECT_EQ(run.SessionLog().count(Removed(run, c.said).toUtf8()), 1) << run.SessionLog().toStdString();
        EXPECT_EQ(silent.Asked(), 1);
        for (const auto& program : programs) {
            program->kill();
            program->waitForFinished();
        }
    }
    if (!mayNotRead)
        GTEST_SKIP() << "the file that the starts may not read was left out: as root, a program cannot be "
                        "started without the capabilities that override permissions here";
}

// A program of this user that answers every message as the running program
// does, at the socket's name, with nothing at the lock's: every start hands
// over to it and ends without a window. The start's line in the running
// program's log says what it did (it once ended without a word, and the
// user could not tell why no window came), and what that program wrote
// there stays.
TEST_F(LeftOverLockTest, AStartThatEndsForAProgramAnsweringAtTheSocketSaysSoInTheLog)
{
    const QString project = MakeProjects({ QStringLiteral("ToTheAnswering.kwxe") }).front();
    QTemporaryDir root;
    ProgramRun run(root);
    if (QFile::encodeName(Socket(run)).size() > kLongestSocketPath)
        GTEST_SKIP() << "the temporary folder lies too deep for a socket beside the lock";
    QLocalServer answering;
    ASSERT_TRUE(answering.listen(Socket(run)));
    QObject::connect(&answering, &QLocalServer::newConnection, [&answering] {
        while (QLocalSocket* connection = answering.nextPendingConnection()) {
            QObject::connect(connection, &QLocalSocket::readyRead, [connection] {
                connection->readAll();
                connection->write(QByteArray(1, HandOverMessage::kReceived));
            });
            QObject::connect(connection, &QLocalSocket::disconnected, connection, &QObject::deleteLater);
        }
    });
    const QString log = run.Folder("data") + QStringLiteral("/KWL Solo/kwls_session.log");
    ASSERT_TRUE(QDir().mkpath(QFileInfo(log).path()));
    ASSERT_TRUE(LeaveFile(log, "Written by the running program\n", true));
    struct Case
    {
        const char* what;
        QStringList arguments;
        QString said;
    };
    const Case cases[] = {
        { "a start with a project", { project },
            QStringLiteral("A start handed \"%1\" over to the program answering at \"%2\" and ended")
                .arg(project, Socket(run)) },
        { "a plain start", {},
            QStringLiteral("A start without a project ended: a program answers at \"%1\"").arg(Socket(run)) },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        QProcess start;
        run.Start(start, c.arguments);
        EXPECT_TRUE(WaitFor([&] { return start.state() == QProcess::NotRunning; }, kProgramStart));
        EXPECT_EQ(start.exitCode(), 0) << start.readAllStandardError().toStdString();
        const QByteArray written = run.SessionLog();
        EXPECT_TRUE(written.startsWith("Written by the running program\n")) << written.toStdString();
        EXPECT_EQ(written.count(c.said.toUtf8()), 1) << written.toStdString();
        EXPECT_FALSE(written.contains("App Startup"));
        EXPECT_FALSE(QFileInfo::exists(LockFile(run)));
    }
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
        EXPECT_EQ(run.SessionLog().count(Removed(run,
                      QString::fromLatin1(c.said) + QStringLiteral(" at its name, held locked by nobody"))
                                             .toUtf8()),
            1)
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

// Whether this process holds a descriptor on the entry (its device and
// inode), however it was opened.
bool HoldsADescriptorOn(const struct stat& entry)
{
    DIR* descriptors = ::opendir("/proc/self/fd");
    bool held = false;
    while (const dirent* found = descriptors ? ::readdir(descriptors) : nullptr) {
        struct stat open = {};
        const int fd = std::atoi(found->d_name);
        held = held
            || (found->d_name[0] != '.' && ::fstat(fd, &open) == 0 && open.st_dev == entry.st_dev
                && open.st_ino == entry.st_ino);
    }
    if (descriptors)
        ::closedir(descriptors);
    return held;
}

// From now on this process cannot read what its permissions do not allow,
// even as root (whose capabilities override them). False when it cannot
// give them up.
bool GiveUpPermissionOverrides()
{
    __user_cap_header_struct header = { _LINUX_CAPABILITY_VERSION_3, 0 };
    __user_cap_data_struct data[2] = {};
    if (::syscall(SYS_capget, &header, data) != 0)
        return false;
    data[0].effective &= ~((1u << CAP_DAC_OVERRIDE) | (1u << CAP_DAC_READ_SEARCH));
    return ::syscall(SYS_capset, &header, data) == 0;
}

// Asking the socket takes up to the hand-over time, and a start that could
// not have its turn meanwhile (another held it too long) may remove what
// stood at the name and take the lock on a new file. What a start removes it
// looks at again after the ask: the other start's lock stays, and the name is
// looked at anew. (A start once removed what it had seen before the ask,
// and the other start's fresh lock with it: two windows.) What stood there
// is held through the ask, so that the new file cannot be given its inode
// number: where the file system keeps whole seconds only, a lock made on
// the number just freed, in the second of the first look, once passed for
// what had been seen, and was removed (5 of 6 tries with a file the start
// may not read).
// What stands at the lock's name when a start first looks.
struct LeftAtTheName
{
    const char* what;
    bool (*leave)(const QByteArray& name);
    bool unreadable = false;
};

class WhatChangesWhileTheSocketIsAskedTest : public ::testing::TestWithParam<LeftAtTheName>
{
};

TEST_P(WhatChangesWhileTheSocketIsAskedTest, IsLookedAtAgain)
{
    const LeftAtTheName& c = GetParam();
    QTemporaryDir folder;
    const QString lock = folder.filePath(QStringLiteral("Race.lock"));
    const QByteArray name = QFile::encodeName(lock);
    enum Failed {
        kLeft = 1,
        kNotAsked,
        kNotHeldThroughTheAsk,
        kSameNumber,
        kNotLookedAtAgain,
        kRemoved,
        kUnreadable
    };
    // In a child, which may not read what its permissions forbid.
    const int failed = AnswerInAChild([&] {
        const bool mayNotRead = GiveUpPermissionOverrides();
        if (!c.leave(name))
            return static_cast<int>(c.unreadable && !mayNotRead ? kUnreadable : kLeft);
        struct stat seen = {};
        ::lstat(name.constData(), &seen);
        bool heldThroughTheAsk = false;
        int taken = -1;
        struct stat made = {};
        const LockLeftOver found = ClearLeftOverLock(lock, std::chrono::milliseconds(0), [&] {
            heldThroughTheAsk = HoldsADescriptorOn(seen);
            // The other start, meanwhile: what stood there goes, its lock comes.
            if (::unlink(name.constData()) != 0)
                ::rmdir(name.constData());
            taken = ::open(name.constData(), O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
            if (taken >= 0)
                ::flock(taken, LOCK_EX | LOCK_NB);
            ::fstat(taken, &made);
            return false;
        });
        if (taken < 0)
            return static_cast<int>(kNotAsked);
        const bool stays = IsHeldLocked(lock);
        ::close(taken);
        ::unlink(name.constData());
        if (!heldThroughTheAsk)
            return static_cast<int>(kNotHeldThroughTheAsk);
        if (made.st_ino == seen.st_ino)
            return static_cast<int>(kSameNumber);
        if (found.found != LockLeftOver::Found::TooYoung)
            return static_cast<int>(kNotLookedAtAgain);
        return stays ? 0 : static_cast<int>(kRemoved);
    });
    ::unlink(name.constData());
    ::rmdir(name.constData());
    if (failed == kUnreadable)
        GTEST_SKIP() << "the capabilities that override permissions cannot be given up";
    EXPECT_EQ(failed, 0) << "1 left, 2 not asked, 3 not held through the ask, 4 the same inode number, "
                            "5 not looked at again, 6 the other start's lock removed";
}

INSTANTIATE_TEST_SUITE_P(Cases, WhatChangesWhileTheSocketIsAskedTest,
    ::testing::Values(
        LeftAtTheName { "a link that leads nowhere",
            [](const QByteArray& name) { return ::symlink("/nowhere/at/all", name.constData()) == 0; } },
        LeftAtTheName { "a folder", [](const QByteArray& name) { return ::mkdir(name.constData(), 0700) == 0; } },
        LeftAtTheName { "a named pipe", [](const QByteArray& name) { return ::mkfifo(name.constData(), 0600) == 0; } },
        LeftAtTheName { "a file this start may not read, last changed a while ago",
            [](const QByteArray& name) {
                const int file = ::open(name.constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0);
                const timespec aWhileAgo[2] = { { ::time(nullptr) - 60, 0 }, { ::time(nullptr) - 60, 0 } };
                return file >= 0 && ::futimens(file, aWhileAgo) == 0 && ::close(file) == 0
                    && ::open(name.constData(), O_RDONLY | O_CLOEXEC) < 0 && errno == EACCES;
            },
            true }),
    [](const ::testing::TestParamInfo<LeftAtTheName>& row) { return kwl::testing::CaseName(row.param.what); });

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

// Set in a child that asked for a whole-file lock (none is taken there).
volatile sig_atomic_t g_askedForAWholeFileLock = 0;

// From now on in this process no whole-file lock is taken: each ask fails
// and is noted. False when that cannot be had.
bool NoteEveryWholeFileLock()
{
    struct sigaction noted = {};
    noted.sa_handler = [](int) { g_askedForAWholeFileLock = 1; };
    sock_filter filter[] = {
        BPF_STMT(BPF_LD | BPF_W | BPF_ABS, offsetof(seccomp_data, nr)),
        BPF_JUMP(BPF_JMP | BPF_JEQ | BPF_K, __NR_flock, 0, 1),
        BPF_STMT(BPF_RET | BPF_K, SECCOMP_RET_TRAP),
        BPF_STMT(BPF_RET | BPF_K, SECCOMP_RET_ALLOW),
    };
    const sock_fprog program = { static_cast<unsigned short>(std::size(filter)), filter };
    return ::sigaction(SIGSYS, &noted, nullptr) == 0 && ::prctl(PR_SET_NO_NEW_PRIVS, 1, 0, 0, 0) == 0
        && ::prctl(PR_SET_SECCOMP, SECCOMP_MODE_FILTER, &program) == 0;
}

// A start makes its lock file and locks it a moment later. Another start
// that looked at the fresh file meanwhile once took a lock on it to see
// whether anybody held it, and the first start's own lock then failed: it
// ran holding nothing (2 of 240 starts at once on a busy machine, each
// without its turn in the folder). A file that may still be a start's is
// judged without a lock taken on it, and as before: waited for while nobody
// holds it, a running program's once its maker does.
struct FreshLockFile
{
    const char* what;
    bool written;
    bool lockedByItsMaker;
    LockLeftOver::Found found;
};

class AFreshFileIsJudgedTest : public ::testing::TestWithParam<FreshLockFile>
{
};

TEST_P(AFreshFileIsJudgedTest, WithoutALockTakenOnIt)
{
    if (::access("/proc/locks", R_OK) != 0)
        GTEST_SKIP() << "the system's list of locks cannot be read here";
    const FreshLockFile& c = GetParam();
    QTemporaryDir folder;
    const QString lock = folder.filePath(QStringLiteral("Fresh.lock"));
    const QByteArray name = QFile::encodeName(lock);
    constexpr int kLockTaken = 100;
    constexpr int kCannotNote = 101;
    const QByteArray text = c.written ? LockOfARunningProcess() : QByteArray();
    const int made = ::open(name.constData(), O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
    ASSERT_GE(made, 0);
    ASSERT_EQ(::write(made, text.constData(), static_cast<std::size_t>(text.size())), text.size());
    if (c.lockedByItsMaker) {
        ASSERT_EQ(::flock(made, LOCK_EX | LOCK_NB), 0);
    }
    const int answer = AnswerInAChild([&] {
        if (!NoteEveryWholeFileLock())
            return kCannotNote;
        const LockLeftOver found = ClearLeftOverLock(lock, std::chrono::hours(1));
        return g_askedForAWholeFileLock ? kLockTaken : static_cast<int>(found.found);
    });
    ::close(made);
    ::unlink(name.constData());
    if (answer == kCannotNote)
        GTEST_SKIP() << "a child cannot be kept from taking locks here";
    EXPECT_EQ(answer, static_cast<int>(c.found)) << kLockTaken << ": a lock was taken on the fresh file";
}

INSTANTIATE_TEST_SUITE_P(Cases, AFreshFileIsJudgedTest,
    ::testing::Values(FreshLockFile { "just made, nothing written yet", false, false, LockLeftOver::Found::TooYoung },
        FreshLockFile { "written, not yet locked", true, false, LockLeftOver::Found::TooYoung },
        FreshLockFile { "locked by its maker", true, true, LockLeftOver::Found::Held }),
    [](const ::testing::TestParamInfo<FreshLockFile>& row) { return kwl::testing::CaseName(row.param.what); });

} // namespace
