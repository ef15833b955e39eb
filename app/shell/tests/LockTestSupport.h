#pragma once
// The lock file of a program beside the test, and that program run as a
// user without privileges, for what only such a user meets: files and
// sockets of another user, and files it may not read.

#include "HandOverTestSupport.h"
#include "ProgramRunSupport.h"

#include <QDirIterator>
#include <QFile>
#include <QProcess>
#include <QString>

#include <fcntl.h>
#include <grp.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>

// A plain start of the program on the run: it writes the line `said` once to
// its session log and runs on.
inline void ExpectAStartThatSaysItAndRuns(const ProgramRun& run, QProcess& program, const QByteArray& said)
{
    run.Start(program, {});
    EXPECT_TRUE(
        WaitFor([&] { return run.SessionLog().contains(said) || program.state() == QProcess::NotRunning; },
            kProgramStart));
    EXPECT_EQ(run.SessionLog().count(said), 1) << run.SessionLog().toStdString();
    EXPECT_EQ(program.state(), QProcess::Running) << program.readAllStandardError().toStdString();
}

// Whether somebody holds a lock on the regular file at path, as a running
// program holds its lock file.
inline bool IsHeldLocked(const QString& path)
{
    const int file
        = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
    if (file < 0)
        return false;
    struct stat info = {};
    const bool held = ::fstat(file, &info) == 0 && S_ISREG(info.st_mode)
        && ::flock(file, LOCK_EX | LOCK_NB) != 0 && errno == EWOULDBLOCK;
    ::close(file);
    return held;
}

// The user without privileges that a test running as root becomes.
constexpr uid_t kNobody = 65534;

inline bool BecomeNobody()
{
    return ::setgroups(0, nullptr) == 0 && ::setgid(kNobody) == 0 && ::setuid(kNobody) == 0;
}

// Whether a child process can become that user: only root can, and not in
// every container.
inline bool CanRunAsNobody()
{
    if (::geteuid() != 0)
        return false;
    const pid_t child = ::fork();
    if (child == 0)
        ::_exit(BecomeNobody() ? 0 : 1);
    int status = 0;
    return child > 0 && ::waitpid(child, &status, 0) == child && WIFEXITED(status)
        && WEXITSTATUS(status) == 0;
}

// Everything under root (and root itself) becomes that user's.
inline bool GiveToNobody(const QString& root)
{
    bool given = ::lchown(QFile::encodeName(root).constData(), kNobody, kNobody) == 0;
    QDirIterator entries(root, QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
        QDirIterator::Subdirectories);
    while (entries.hasNext())
        given = ::lchown(QFile::encodeName(entries.next()).constData(), kNobody, kNobody) == 0 && given;
    return given;
}

// The program, once started, runs as that user.
inline void RunAsNobody(QProcess& program)
{
    program.setChildProcessModifier([] {
        if (!BecomeNobody())
            ::_exit(126);
    });
}
