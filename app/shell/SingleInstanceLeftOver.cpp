#include "shell/SingleInstanceLeftOver.h"

#include "shell/EntryKindText.h"
#include "shell/LockFileHolder.h"

#include "foundation/FileNames.h"

#include <QFile>
#include <QFileInfo>

#include <cerrno>
#include <cstring>
#include <optional>
#include <thread>

#include <fcntl.h>
#include <signal.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

using namespace std::chrono_literals;

// A lock file holds a process number, the program's name and the machine's:
// a little more is read, and never more, however long the file is.
constexpr std::size_t kLockBytes = 4096;

// The process number on the lock's first line, when the line is whole.
std::optional<pid_t> NamedProcess(const char* text, std::size_t size)
{
    const char* end = static_cast<const char*>(std::memchr(text, '\n', size));
    if (!end || end == text || end - text > 10)
        return std::nullopt;
    long long pid = 0;
    for (const char* digit = text; digit != end; ++digit) {
        if (*digit < '0' || *digit > '9')
            return std::nullopt;
        pid = pid * 10 + (*digit - '0');
    }
    if (pid <= 0 || pid > 0x7fffffff)
        return std::nullopt;
    return static_cast<pid_t>(pid);
}

// A process of another user is running too.
bool IsRunning(pid_t pid)
{
    return ::kill(pid, 0) == 0 || errno == EPERM;
}

// The name of the command a process runs ("self" for this one), as the
// system gives it to every user; empty when it cannot be read.
QByteArray CommandOf(const QByteArray& process)
{
    QFile comm(QStringLiteral("/proc/") + QString::fromLatin1(process) + QStringLiteral("/comm"));
    return comm.open(QIODevice::ReadOnly) ? comm.read(64).trimmed() : QByteArray();
}

// A running process known to run another program than this one.
bool IsAnotherProgram(pid_t pid)
{
    const QByteArray theirs = CommandOf(QByteArray::number(pid));
    return !theirs.isEmpty() && theirs != CommandOf("self");
}

std::chrono::milliseconds AgeOf(const struct stat& info)
{
    const auto changed = std::chrono::system_clock::time_point(
        std::chrono::duration_cast<std::chrono::system_clock::duration>(
            std::chrono::seconds(info.st_mtim.tv_sec) + std::chrono::nanoseconds(info.st_mtim.tv_nsec)));
    // A time in the future (the clock was set back) is no start writing now.
    return std::chrono::abs(
        std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::system_clock::now() - changed));
}

bool IsSameEntry(const struct stat& a, const struct stat& b)
{
    return a.st_dev == b.st_dev && a.st_ino == b.st_ino;
}

// Why what stands at the name is no running program's lock.
const QString kNeverALock = QStringLiteral("never a program's lock");
const QString kHeldByNobody = QStringLiteral("held locked by nobody");
const QString kListedAsHeldByNobody = QStringLiteral("held by nobody in the system's list of locks");

// What was there and why it went, for the session log.
LockLeftOver Removed(const QString& lockFile, const QString& what, const QString& why)
{
    return { LockLeftOver::Found::Removed,
        QStringLiteral("Lock file \"%1\": %2 at its name, %3, was removed")
            .arg(DisplayFileName(lockFile), what, why) };
}

LockLeftOver Stays(const QString& lockFile, const QString& what, const QString& why, int error)
{
    return { LockLeftOver::Found::Stays,
        QStringLiteral("Lock file \"%1\": %2 at its name, %3, cannot be removed: %4")
            .arg(DisplayFileName(lockFile), what, why, QString::fromLocal8Bit(std::strerror(error))) };
}

// Asked while this start holds its turn in the folder (and the file locked,
// where it could open it): a running copy's check waits for the turn no
// longer than a second, so that the copy still answers in time.
bool RunningCopyAnswersThere(const RunningCopyAnswers& answers)
{
    return answers && answers();
}

LockLeftOver HeldByTheRunningCopy()
{
    return { LockLeftOver::Found::Held, {} };
}

// Whatever changed at the name while it was looked at is looked at again.
LockLeftOver LookAgain()
{
    return { LockLeftOver::Found::TooYoung, {} };
}

class Descriptor
{
public:
    explicit Descriptor(int fd)
        : m_fd(fd)
    { }
    ~Descriptor()
    {
        if (m_fd >= 0)
            ::close(m_fd);
    }
    Descriptor(const Descriptor&) = delete;
    Descriptor& operator=(const Descriptor&) = delete;
    int Get() const { return m_fd; }

private:
    int m_fd;
};

// The entry at path is still the one that was looked at. Asking the socket
// takes a while, and a start that could not have its turn meanwhile may
// have removed it and taken the lock, whose new file could be given the
// inode number just freed, and a change time to the same second where the
// file system keeps no finer times. The entry seen is held open (without
// reading it) from the first look until it is removed, so its inode number
// is never freed meanwhile: an entry with that device and number is it.
bool StillTheSame(const QByteArray& path, const struct stat& seen)
{
    struct stat now = {};
    return ::lstat(path.constData(), &now) == 0 && IsSameEntry(now, seen)
        && (now.st_mode & S_IFMT) == (seen.st_mode & S_IFMT);
}

// A folder, a pipe, a socket, a device or a link: no start makes one, so it
// is removed at once, and never opened (a pipe would wait for a writer);
// a link goes, never what it leads to.
LockLeftOver RemoveOther(const QString& lockFile, const QByteArray& path, const struct stat& info,
    const RunningCopyAnswers& answers)
{
    if (RunningCopyAnswersThere(answers))
        return HeldByTheRunningCopy();
    if (!StillTheSame(path, info))
        return LookAgain();
    const QString what = EntryKindText(info.st_mode);
    const int removed = S_ISDIR(info.st_mode) ? ::rmdir(path.constData()) : ::unlink(path.constData());
    const int error = errno;
    if (removed == 0)
        return Removed(lockFile, what, kNeverALock);
    return error == ENOENT ? LockLeftOver() : Stays(lockFile, what, kNeverALock, error);
}

// Removes the file at path while it is still the one that was looked at and
// nobody holds it: heldMeanwhile, when given, asks again after the socket.
LockLeftOver RemoveFile(const QString& lockFile, const QByteArray& path, const struct stat& file,
    const QString& what, const QString& why, const RunningCopyAnswers& answers,
    const std::function<bool()>& heldMeanwhile = {})
{
    if (RunningCopyAnswersThere(answers))
        return HeldByTheRunningCopy();
    if (!StillTheSame(path, file) || (heldMeanwhile && heldMeanwhile()))
        return LookAgain();
    const int removed = ::unlink(path.constData());
    const int error = errno;
    if (removed == 0)
        return Removed(lockFile, what, why);
    // Gone meanwhile: nothing to say.
    return error == ENOENT ? LockLeftOver() : Stays(lockFile, what, why, error);
}

// A file this user may not open (another user's, or one without any
// permission left): the system's list of locks says whether it is held.
LockLeftOver ClearUnreadable(const QString& lockFile, const QByteArray& path, const struct stat& file,
    std::chrono::milliseconds settle, const RunningCopyAnswers& answers)
{
    const QString what = QStringLiteral("a file this user cannot read");
    switch (HolderOfUnopenedFile(path.constData(), file)) {
    case LockHolder::Somebody:
        return { LockLeftOver::Found::Held, {} };
    case LockHolder::Unknown:
        if (RunningCopyAnswersThere(answers))
            return HeldByTheRunningCopy();
        return { LockLeftOver::Found::Stays,
            QStringLiteral("Lock file \"%1\": %2 at its name, and whether a running program holds it "
                           "cannot be told")
                .arg(DisplayFileName(lockFile), what) };
    case LockHolder::Nobody:
        break;
    }
    if (AgeOf(file) <= settle)
        return LookAgain();
    return RemoveFile(lockFile, path, file, what, kListedAsHeldByNobody, answers,
        [&] { return HolderOfUnopenedFile(path.constData(), file) != LockHolder::Nobody; });
}

} // namespace

LockFolderTurn::LockFolderTurn(const QString& lockFile, std::chrono::steady_clock::time_point giveUp)
{
    const QByteArray folder = EncodeFileName(QFileInfo(lockFile).absolutePath());
    m_folder = ::open(folder.constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (m_folder < 0)
        return;
    while (::flock(m_folder, LOCK_EX | LOCK_NB) != 0) {
        const bool busy = errno == EWOULDBLOCK || errno == EINTR;
        if (!busy || std::chrono::steady_clock::now() >= giveUp) {
            m_waitedInVain = busy;
            ::close(m_folder);
            m_folder = -1;
            return;
        }
        std::this_thread::sleep_for(1ms);
    }
}

LockFolderTurn::~LockFolderTurn()
{
    if (m_folder >= 0)
        ::close(m_folder);
}

LockLeftOver ClearLeftOverLock(
    const QString& lockFile, std::chrono::milliseconds settle, const RunningCopyAnswers& answers)
{
    const QByteArray path = EncodeFileName(lockFile);
    // Whatever stands there is held until this look ends: never opened for
    // reading or writing (a pipe would wait for a writer), never followed.
    const Descriptor seen(::open(path.constData(), O_PATH | O_NOFOLLOW | O_CLOEXEC));
    struct stat found = {};
    if (seen.Get() < 0)
        return {};
    if (::fstat(seen.Get(), &found) != 0)
        return LookAgain();
    if (!S_ISREG(found.st_mode))
        return RemoveOther(lockFile, path, found, answers);

    const Descriptor file(::open(path.constData(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC));
    if (file.Get() < 0)
        return errno == EACCES ? ClearUnreadable(lockFile, path, found, settle, answers) : LookAgain();
    struct stat opened = {};
    if (::fstat(file.Get(), &opened) != 0 || !S_ISREG(opened.st_mode) || !IsSameEntry(found, opened))
        return LookAgain();
    char text[kLockBytes];
    const ssize_t size = ::pread(file.Get(), text, sizeof text, 0);
    if (size < 0)
        return LookAgain();
    const std::optional<pid_t> pid = NamedProcess(text, static_cast<std::size_t>(size));
    const bool ended = pid && !IsRunning(*pid);
    // A start makes its lock file first and locks it a moment later (a start
    // that could not have its turn in the folder does so beside this one): a
    // lock taken here meanwhile, however briefly, makes the start's own fail,
    // and it would run holding nothing. A file that may be a start's is asked
    // of the system's list of locks, which takes none. A start writes its own
    // number, never that of a process that has ended.
    if (!ended && AgeOf(opened) <= settle)
        return HolderOfUnopenedFile(path.constData(), opened) == LockHolder::Somebody
            ? LockLeftOver { LockLeftOver::Found::Held, {} }
            : LookAgain();
    const LockHolder holder = HolderOfOpenFile(file.Get());
    if (holder == LockHolder::Somebody)
        return { LockLeftOver::Found::Held, {} };
    // Where nobody can be asked for locks, the process the lock names decides.
    if (holder == LockHolder::Unknown && pid && !ended)
        return { LockLeftOver::Found::Held, {} };

    QString what = QStringLiteral("a file that is no lock");
    if (size == 0)
        what = QStringLiteral("an empty file");
    else if (ended)
        what = QStringLiteral("a lock of process %1 (ended)").arg(*pid);
    else if (pid && *pid == ::getpid())
        // A copy of the running program's own lock, put in its place.
        what = QStringLiteral("a lock naming this very process (%1)").arg(*pid);
    else if (pid && IsAnotherProgram(*pid))
        what = QStringLiteral("the lock of another program (process %1)").arg(*pid);
    else if (pid)
        what = QStringLiteral("a lock of process %1").arg(*pid);
    // The file stays held by this start until it is gone.
    return RemoveFile(lockFile, path, opened, what, kHeldByNobody, answers);
}
