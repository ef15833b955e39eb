#pragma once
// The lock file of a program beside the test, and that program run as a
// user without privileges, for what only such a user meets: files and
// sockets of another user, and files it may not read.

#include "HandOverTestSupport.h"
#include "ProgramRunSupport.h"

#include "model/MaterialsFiles.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QString>

#include <fcntl.h>
#include <grp.h>
#include <sched.h>
#include <sys/file.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <functional>
#include <string>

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

// The exit code of what fn answers in a child process, so that what it
// changes (the user, the capabilities) stays there; -1 when no child could
// be had or it did not end by itself.
inline int AnswerInAChild(const std::function<int()>& fn)
{
    const pid_t child = ::fork();
    if (child == 0)
        ::_exit(fn());
    int status = 0;
    if (child < 0 || ::waitpid(child, &status, 0) != child || !WIFEXITED(status))
        return -1;
    return WEXITSTATUS(status);
}

// From now on in this process (a child's, or the program's before it runs)
// the file at list stands where the system's list of locks is read, in a
// mount namespace of its own: a list that shows nothing, as a masked one or
// one of another PID namespace does, or one that cannot be read. False
// where mounting is not allowed.
inline bool StandInForTheListOfLocks(const char* list)
{
    return ::unshare(CLONE_NEWNS) == 0 && ::mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) == 0
        && ::mount(list, "/proc/locks", nullptr, MS_BIND, nullptr) == 0;
}

inline bool CanStandInForTheListOfLocks()
{
    return AnswerInAChild([] { return StandInForTheListOfLocks("/dev/null") ? 0 : 1; }) == 0;
}

// Why the program cannot run here as that user, or nothing. Only root can
// become that user, and not in every container; that user must reach the
// temporary folder too, where a test puts the program's copy and folders.
inline std::string WhyNobodyCannotRunTheProgram()
{
    if (::geteuid() != 0)
        return "only root can run the program as a user without privileges";
    const QByteArray temporary = QFile::encodeName(QDir::tempPath());
    const int answer = AnswerInAChild([&] {
        return !BecomeNobody() ? 1 : ::access(temporary.constData(), X_OK) != 0 ? 2 : 0;
    });
    if (answer == 2)
        return "the user without privileges cannot reach the temporary folder " + temporary.toStdString();
    if (answer != 0)
        return "root cannot become the user without privileges here";
    return {};
}

// The run starts a copy of the program in folder, with the libraries of the
// project's own that it loads (those found beside it) and the shipped
// materials beside it. That user cannot reach the program where it was built
// when the checkout lies in a folder closed to others (root's home), but
// reaches the copy, once folder is that user's.
inline bool RunFromACopy(ProgramRun& run, const QString& folder)
{
    const QFileInfo built(QStringLiteral(KWL_PROGRAM));
    const QString beside = built.canonicalPath();
    QProcess ldd;
    ldd.start(QStringLiteral("ldd"), { built.filePath() });
    if (!ldd.waitForFinished(60000) || ldd.exitStatus() != QProcess::NormalExit || ldd.exitCode() != 0)
        return false;
    QStringList files { built.filePath() };
    // Lines such as "	libnestcore.so => /build/bin/libnestcore.so (0x7f...)".
    for (const QByteArray& line : ldd.readAllStandardOutput().split('\n')) {
        const qsizetype from = line.indexOf("=> ");
        const qsizetype to = line.lastIndexOf(" (");
        if (from < 0 || to < from)
            continue;
        const QFileInfo library(QFile::decodeName(line.mid(from + 3, to - from - 3)));
        if (library.canonicalPath() == beside)
            files << library.filePath();
    }
    const QString materials = QDir(beside).filePath(QString::fromLatin1(MaterialsFiles::kDefaultsFile));
    if (QFileInfo::exists(materials))
        files << materials;
    if (!QDir().mkpath(folder))
        return false;
    for (const QString& file : files)
        if (!QFile::copy(file, QDir(folder).filePath(QFileInfo(file).fileName())))
            return false;
    run.SetProgram(QDir(folder).filePath(built.fileName()));
    // Searched before the places the program was built to look in.
    run.Environment().insert(QStringLiteral("LD_LIBRARY_PATH"), folder);
    return true;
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
