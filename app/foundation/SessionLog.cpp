#include "foundation/SessionLog.h"

#include "foundation/AppFolders.h"
#include "foundation/FileNames.h"
#include "foundation/ResourceBase.h"
#include "foundation/UIStringTable.h"

#include <platform/HeldFolder.h>

#include <QCoreApplication>
#include <QDateTime>
#include <QLocale>
#include <QMetaObject>
#include <QRegularExpression>
#include <QThread>

#include <cerrno>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

std::mutex g_hookMutex;
SessionLog::WarningHook g_warningHook;

const char HeaderLine[] = "Kerfwell Plus Solo Session Log\n";

QString logPath()
{
    const QString folder = GetProgramDataFolder(QStringLiteral("KWL Solo"));
    return folder.isEmpty() ? QString() : folder + QStringLiteral("kwls_session.log");
}

// Whether the open file is the log meant: a regular file of the user's own
// with no other name. Anything else at the log's name (a pipe or a device,
// where writing would wait for a reader; a file of another user; a second
// name that another user gave one of the user's files) is not written.
bool IsTheLogMeant(int file)
{
    struct stat info = {};
    return ::fstat(file, &info) == 0 && S_ISREG(info.st_mode) && info.st_uid == ::geteuid()
        && info.st_nlink == 1;
}

// The file opened only when it is the log meant; -1 otherwise.
int KeptWhenMeant(int file)
{
    if (file >= 0 && !IsTheLogMeant(file)) {
        ::close(file);
        return -1;
    }
    return file;
}

// The log as it stands, to add lines at its end: never made here (a log
// removed while the program runs stays gone), and never through a link,
// which leads wherever whoever made it chose. -1 when there is none to
// write.
int OpenLogToAppend(const QByteArray& path)
{
    const platform::HeldFile held = platform::FindHeldFile(path.toStdString());
    if (!held.refusal.empty())
        return -1;
    return KeptWhenMeant(
        ::open(held.name.c_str(), O_RDWR | O_APPEND | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC));
}

// The log emptied, or made where nothing stands at its name. Emptied only
// once it is known to be the log meant: opening with O_TRUNC would empty
// whatever a link leads to first. A link, even one that leads nowhere, makes
// no file and empties none.
int OpenLogAfresh(const QByteArray& path)
{
    // In the folder judged the user's own, whatever its name leads to now.
    const platform::HeldFile held = platform::FindHeldFile(path.toStdString());
    if (!held.refusal.empty())
        return -1;
    const char* name = held.name.c_str();
    int file = ::open(name, O_RDWR | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    // The user's alone: what the program does and which files it opens is
    // no one else's to read, and a log others may write in could be made
    // to say anything.
    if (file < 0 && errno == ENOENT)
        file = ::open(name, O_RDWR | O_CREAT | O_EXCL | O_NOFOLLOW | O_NOCTTY | O_CLOEXEC, S_IRUSR | S_IWUSR);
    file = KeptWhenMeant(file);
    // One an earlier run made for others to read and write too is the
    // user's alone from now on (where the file system keeps modes).
    if (file >= 0)
        ::fchmod(file, S_IRUSR | S_IWUSR);
    if (file >= 0 && ::ftruncate(file, 0) != 0) {
        ::close(file);
        return -1;
    }
    return file;
}

// Adds the text at the end of the file (open for reading too), whole lines
// only: a line cut short by a full disk (here, or by another program
// writing the log) is ended before the next one, which would otherwise run
// on from it.
bool AppendLines(int file, QByteArray text)
{
    struct stat info = {};
    char last = '\n';
    if (::fstat(file, &info) == 0 && info.st_size > 0 && ::pread(file, &last, 1, info.st_size - 1) == 1
        && last != '\n')
        text.prepend('\n');
    qsizetype written = 0;
    while (written < text.size()) {
        const ssize_t now
            = ::write(file, text.constData() + written, static_cast<std::size_t>(text.size() - written));
        if (now < 0 && errno == EINTR)
            continue;
        if (now <= 0)
            return false;
        written += now;
    }
    return true;
}

// Closes the file, with the answer of the writing before.
bool Close(int file, bool written)
{
    return ::close(file) == 0 && written;
}

// The text comes from the string service, which belongs to the GUI thread
// like the hook: both are reached only there.
void showWarning()
{
    SessionLog::WarningHook hook;
    {
        std::lock_guard lock(g_hookMutex);
        hook = g_warningHook;
    }
    if (!hook)
        return;
    const auto show = [hook] {
        ResourceBase* strings = GetResources();
        QString message = strings ? strings->Text(UIStringId::SessionLogWriteFailed) : QString();
        if (message.isEmpty())
            message = QStringLiteral("The session log could not be written.");
        hook(message);
    };
    QCoreApplication* app = QCoreApplication::instance();
    if (!app || QThread::currentThread() == app->thread())
        show();
    else
        QMetaObject::invokeMethod(app, show, Qt::QueuedConnection);
}

} // namespace

SessionLog& SessionLog::Instance()
{
    static SessionLog log(logPath());
    return log;
}

void SessionLog::SetWarningHook(WarningHook hook)
{
    std::lock_guard lock(g_hookMutex);
    g_warningHook = std::move(hook);
}

SessionLog::SessionLog(const QString& path)
    : m_path(path)
{
    const int file = OpenLogAfresh(EncodeFileName(m_path));
    if (file < 0 || !Close(file, AppendLines(file, HeaderLine)))
        ReportFailure();
}

void SessionLog::SetMinimumLevel(int level)
{
    std::lock_guard lock(m_mutex);
    m_minimumLevel = level;
}

QString SessionLog::LevelName(int level)
{
    switch (level) {
    case Info:
        return QStringLiteral("Info");
    case Timer:
        return QStringLiteral("Timer");
    case Warning:
        return QStringLiteral("Warning");
    case Error:
        return QStringLiteral("Error");
    default:
        return QString();
    }
}

QString SessionLog::FormatEntry(const QString& timeStamp, int level, const QString& text)
{
    return QStringLiteral("%1: [%2] %3\n").arg(timeStamp, LevelName(level), text);
}

QString SessionLog::TimeStamp()
{
    const QLocale locale;
    const QDateTime now = QDateTime::currentDateTime();
    // The long time format without the time-zone name.
    QString timeFormat = locale.timeFormat(QLocale::LongFormat);
    timeFormat.remove(QRegularExpression(QStringLiteral("\\s*t+")));
    return locale.toString(now.date(), QLocale::LongFormat) + QLatin1Char(' ')
        + locale.toString(now.time(), timeFormat.trimmed());
}

void SessionLog::Write(int level, const QString& text)
{
    std::unique_lock lock(m_mutex);
    if (level < m_minimumLevel)
        return;
    const int file = OpenLogToAppend(EncodeFileName(m_path));
    if (file < 0 || !Close(file, AppendLines(file, FormatEntry(TimeStamp(), level, text).toUtf8()))) {
        lock.unlock();
        ReportFailure();
    }
}

void SessionLog::AppendOnce(int level, const QString& text)
{
    // The running program's log, as it would write it: a log it does not
    // have (removed, or never made) is not made here either.
    const int file = OpenLogToAppend(EncodeFileName(logPath()));
    if (file >= 0)
        Close(file, AppendLines(file, FormatEntry(TimeStamp(), level, text).toUtf8()));
}

void SessionLog::ReportFailure()
{
    {
        std::lock_guard lock(m_mutex);
        if (m_failureReported)
            return;
        m_failureReported = true;
    }
    showWarning();
}
