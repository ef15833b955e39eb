#include "shell/SingleInstance.h"

#include "shell/HandOverMessage.h"
#include "shell/SingleInstanceLeftOver.h"
#include "shell/StartingMark.h"

#include "foundation/FileNames.h"
#include "foundation/SessionLog.h"

#include <QAbstractEventDispatcher>
#include <QLocalSocket>
#include <QThread>

#include <algorithm>
#include <cerrno>
#include <limits>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

using Clock = std::chrono::steady_clock;
using namespace std::chrono_literals;

// A running copy waits for a start's turn in the folder no longer than this:
// the start may be asking the copy's socket, which answers only once the
// copy's check is done.
constexpr auto kRunningCopysTurnWait = 1s;

// A link at the socket's name is no socket of this program: it may lead to
// the program of another home, which would take this home's projects.
bool IsASocket(const QString& name)
{
    struct stat info = {};
    return !name.isEmpty() && StatSocket(name, info);
}

// What is left until the deadline, for Qt's waits (never "for ever").
int RemainingMs(Clock::time_point deadline)
{
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now()).count();
    return static_cast<int>(std::clamp<long long>(left, 0, std::numeric_limits<int>::max()));
}

} // namespace

SingleInstance::SingleInstance(const QString& name, SingleInstanceTiming timing)
    : m_name(name)
    , m_timing(timing)
{ }

SingleInstance::~SingleInstance() = default;

const SingleInstancePlace& SingleInstance::Place() const
{
    if (!m_place)
        m_place = FindSingleInstancePlace(m_name);
    return *m_place;
}

QString SingleInstance::LockFilePath() const
{
    return Place().lockFile;
}

QString SingleInstance::ServerName() const
{
    return Place().socket;
}

Clock::time_point SingleInstance::AsksEnd()
{
    if (!m_started)
        m_started = Clock::now();
    return *m_started + m_timing.handOver;
}

Clock::time_point SingleInstance::StartEnds()
{
    return AsksEnd() + kStartMargin;
}

bool SingleInstance::TakeNoLock(const QString& why)
{
    AddNote(QStringLiteral("Lock file \"%1\" %2; this program takes no lock")
                .arg(DisplayFileName(Place().lockFile), why));
    return true;
}

bool SingleInstance::TryAcquire(const QStringList& handOver)
{
    if (Place().lockFile.isEmpty())
        return true;
    if (!m_started)
        m_message = HandOverMessage::Encode(handOver);
    if (!m_lock) {
        m_lock = std::make_unique<QLockFile>(Place().lockFile);
        // What stands at the name is judged before the lock is tried (below):
        // Qt's own judgement would read all of any file there and wait on a
        // pipe beside it, and takes a lock of another program for stale
        // without a word.
        m_lock->setStaleLockTime(0);
    }
    if (m_lock->isLocked())
        return true;
    // A start holds its turn while it asks the socket, up to its hand-over
    // time: one that began with this one has let go soon after this one's
    // asks end, and a second before the end leaves time to hand over to a
    // program that took the lock meanwhile. Who holds it longer is stuck,
    // or no start at all.
    const Clock::time_point turnWait = StartEnds() - 1s;
    for (;;) {
        {
            const LockFolderTurn turn(Place().lockFile, turnWait);
            if (turn.WaitedInVain() && !m_turnNotHad) {
                m_turnNotHad = true;
                AddNote(QStringLiteral("Lock file \"%1\": %2")
                            .arg(DisplayFileName(Place().lockFile), TurnNotHad()));
            }
            // Qt takes a lock at this name beside the lock while it removes
            // a stale one: what is there is judged as the lock is (and named
            // in the log, also when it cannot be removed: Qt never takes
            // that name here, so the lock is taken all the same).
            const LockLeftOver beside
                = ClearLeftOverLock(Place().lockFile + QStringLiteral(".rmlock"), m_timing.leftOverLock);
            if (beside.found == LockLeftOver::Found::Removed || beside.found == LockLeftOver::Found::Stays)
                AddNote(beside.note);
            bool answered = false;
            const LockLeftOver leftOver = ClearLeftOverLock(Place().lockFile, m_timing.leftOverLock,
                [this, &answered] { return answered = ARunningCopyAnswers(); });
            if (m_unasked)
                return TakeNoLock(QStringLiteral("was not judged: the socket could not be asked within the "
                                                 "hand-over time"));
            switch (leftOver.found) {
            case LockLeftOver::Found::Held:
                m_runningCopy = answered
                    ? AnswersAtTheSocket()
                    : QStringLiteral("its lock \"%1\" is held").arg(DisplayFileName(Place().lockFile));
                return false;
            case LockLeftOver::Found::Stays:
                // Every start would be refused for good: each is its own.
                AddNote(leftOver.note + QStringLiteral("; this program takes no lock"));
                return true;
            case LockLeftOver::Found::Nothing:
                // A running copy whose lock was just removed (by a cleaner of
                // the folder) makes it again within a second, and answers
                // meanwhile: a socket that stands is asked first.
                if (ARunningCopyAnswers()) {
                    if (m_unasked)
                        return TakeNoLock(QStringLiteral("was not taken: the socket could not be asked "
                                                         "within the hand-over time"));
                    m_runningCopy = AnswersAtTheSocket();
                    return false;
                }
                [[fallthrough]];
            case LockLeftOver::Found::Removed:
                if (leftOver.found == LockLeftOver::Found::Removed)
                    AddNote(leftOver.note);
                if (TakeTheLock())
                    return true;
                if (m_lock->error() != QLockFile::LockFailedError) {
                    // The lock file cannot be made or written (a full disk,
                    // a file-size limit): that says nothing of another
                    // program, so this start is its own.
                    return TakeNoLock(QStringLiteral("cannot be written"));
                }
                // A start that could not take its turn came first: look again.
                break;
            case LockLeftOver::Found::TooYoung:
                break;
            }
        }
        if (Clock::now() >= StartEnds())
            return TakeNoLock(QStringLiteral("names no running program and keeps changing"));
        QThread::msleep(20);
    }
}

QString SingleInstance::TurnNotHad() const
{
    return m_turnNotHad ? QStringLiteral("another process held the turn at its folder past the hand-over "
                                         "time; this start gave up waiting for it and went on without")
                        : QString();
}

QString SingleInstance::AnswersAtTheSocket() const
{
    return QStringLiteral("a program answers at \"%1\"").arg(DisplayFileName(ServerName()));
}

QString SingleInstance::RunningCopy() const
{
    return m_runningCopy;
}

bool SingleInstance::TakeTheLock()
{
    if (!m_lock->tryLock(0))
        return false;
    // The file this program made, to tell it from one put in its place.
    struct stat info = {};
    const bool made = ::lstat(EncodeFileName(LockFilePath()).constData(), &info) == 0;
    m_lockDevice = made ? static_cast<quint64>(info.st_dev) : 0;
    m_lockInode = made ? static_cast<quint64>(info.st_ino) : 0;
    return true;
}

void SingleInstance::AddNote(const QString& note)
{
    if (!m_place->notes.contains(note))
        m_place->notes << note;
}

SingleInstance::HandOverResult SingleInstance::HandOver(const QStringList& paths)
{
    if (ServerName().isEmpty())
        return HandOverResult::NotDelivered;
    const QByteArray message = HandOverMessage::Encode(paths);
    // Taken already by a running copy that answered while this start looked.
    if (m_delivered == message)
        return HandOverResult::Delivered;
    m_message = message;
    Clock::time_point deadline = StartEnds();
    for (;;) {
        if (SendOnce(message, deadline))
            return HandOverResult::Delivered;
        // The running program has ended: this start takes its place.
        if (TryAcquire())
            return HandOverResult::TookOver;
        if (m_delivered == message)
            return HandOverResult::Delivered;
        // A copy still starting is waited for while it starts (within its
        // bound), and then a whole hand-over time.
        if (AwaitsAStart())
            deadline = std::max(deadline, Clock::now() + m_timing.handOver);
        if (Clock::now() >= deadline)
            return HandOverResult::NotDelivered;
        QThread::msleep(
            static_cast<unsigned long>(std::min<long long>(m_timing.retry.count(), RemainingMs(deadline))));
    }
}

bool SingleInstance::ARunningCopyAnswers()
{
    if (!IsASocket(ServerName()))
        return false;
    const Clock::time_point deadline = AsksEnd();
    if (Clock::now() >= deadline) {
        // A socket left by a program that ended refuses at once; a program
        // that listens cannot answer in no time, which says nothing of it.
        if (AnswersNoOne(ServerName()))
            return false;
        m_unasked = true;
        return true;
    }
    // The running copy opens what it is handed (a plain start hands nothing).
    if (!SendOnce(m_message, deadline))
        return false;
    m_delivered = m_message;
    return true;
}

void SingleInstance::SetWhileAStartIsAwaited(std::function<void()> awaiting)
{
    m_whileAStartIsAwaited = std::move(awaiting);
}

bool SingleInstance::AwaitsAStart() const
{
    if (!IsStillStarting(LockFilePath()))
        return false;
    // A copy that hangs before its event loop bears the mark for good: past
    // the bound it is waited for no longer than any other.
    if (Clock::now() >= m_started.value_or(Clock::now()) + m_timing.startingCopy)
        return false;
    if (m_whileAStartIsAwaited)
        m_whileAStartIsAwaited();
    return true;
}

bool SingleInstance::SendOnce(const QByteArray& message, Clock::time_point deadline) const
{
    if (!IsASocket(ServerName()))
        return false;
    QLocalSocket socket;
    socket.connectToServer(ServerName());
    if (!socket.waitForConnected(RemainingMs(deadline)))
        return false;
    // A program listens here: one that is still starting answers once its
    // event loop runs, which may be late in this start's time (after a long
    // wait for the turn at the lock's folder), and later still on a busy
    // machine. It gets a whole hand-over time from now, and while its lock
    // bears the mark of a start (within the bound for that), a whole
    // hand-over time from each look: the time counts from when it is ready,
    // or the message would be lost to a program that was about to take it.
    Clock::time_point answerBy = std::max(deadline, Clock::now() + m_timing.handOver);
    const auto giveMoreTime
        = [this, &answerBy] { answerBy = std::max(answerBy, Clock::now() + m_timing.handOver); };
    // Whether to wait on after a wait of a moment ran out: not for a
    // program that closed the connection.
    const auto waitOn = [&] {
        if (socket.state() != QLocalSocket::ConnectedState)
            return false;
        if (AwaitsAStart())
            giveMoreTime();
        return Clock::now() < answerBy;
    };
    const auto moment = [this, &answerBy] {
        return static_cast<int>(std::min<long long>(RemainingMs(answerBy), m_timing.retry.count()));
    };
    socket.write(message);
    // A large message taken in bit by bit on a busy machine keeps its
    // time: the program reads it, so it is alive.
    while (socket.bytesToWrite() > 0) {
        if (socket.waitForBytesWritten(moment()))
            giveMoreTime();
        else if (!waitOn())
            return false;
    }
    while (socket.bytesAvailable() == 0)
        if (!socket.waitForReadyRead(moment()) && !waitOn())
            return false;
    char answer = 0;
    return socket.getChar(&answer) && answer == HandOverMessage::kReceived;
}

bool SingleInstance::Listen(HandOverServer::PathsHandler onPaths)
{
    for (const QString& note : Place().notes)
        SessionLog::Instance().Write(SessionLog::Warning, note);
    if (ServerName().isEmpty())
        return false;
    if (!m_server) {
        m_server = new HandOverServer(ServerName(), m_timing.server, std::move(onPaths), this);
        connect(m_server, &HandOverServer::checking, this, &SingleInstance::KeepTheLock);
        // It answers once its event loop runs: until then a later start
        // that finds the mark waits for it, however long that takes. Events
        // served on the way (a splash screen drawn) do not count: the start
        // is over once the loop has run out of work and waits for more.
        QAbstractEventDispatcher* events = QAbstractEventDispatcher::instance();
        if (m_lock && m_lock->isLocked() && events) {
            m_starting = std::make_unique<StartingMark>(LockFilePath(), m_lockDevice, m_lockInode);
            m_startEnds = connect(events, &QAbstractEventDispatcher::aboutToBlock, this, [this] {
                m_starting.reset();
                disconnect(m_startEnds);
            });
        }
    }
    return m_server->Listen();
}

void SingleInstance::StopListening()
{
    if (m_server)
        m_server->Close();
}

void SingleInstance::KeepTheLock()
{
    if (!m_lock || !m_lock->isLocked())
        return;
    const QByteArray path = EncodeFileName(LockFilePath());
    struct stat info = {};
    const bool there = ::lstat(path.constData(), &info) == 0;
    if (there
        && (static_cast<quint64>(info.st_dev) == m_lockDevice
            && static_cast<quint64>(info.st_ino) == m_lockInode))
        return;
    if (!there && errno != ENOENT)
        return;
    // A start that looks at the lock's name meanwhile waits for the lock.
    const LockFolderTurn turn(LockFilePath(), Clock::now() + kRunningCopysTurnWait);
    if (there) {
        // Something put in the place of this program's lock file (a file
        // renamed over it): unless a start holds it, it is no start's, and
        // it is removed at once, before a later start takes it for left
        // over and opens a second window.
        const LockLeftOver other = ClearLeftOverLock(LockFilePath(), std::chrono::milliseconds(0));
        if (other.found != LockLeftOver::Found::Removed)
            return;
        SessionLog::Instance().Write(SessionLog::Warning, other.note);
    }
    // The lock lets go of its file by removing it: a file of this program's
    // own is put there for it, made only where none is (another start may
    // have taken the lock meanwhile), and the lock is then taken again.
    const int placeholder = ::open(path.constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
    if (placeholder < 0)
        return;
    ::close(placeholder);
    m_lock->unlock();
    const QString how
        = there ? QStringLiteral("was replaced") : QStringLiteral("was removed from its folder");
    if (TakeTheLock())
        SessionLog::Instance().Write(SessionLog::Warning,
            QStringLiteral("Lock file \"%1\" %2; taken again").arg(DisplayFileName(LockFilePath()), how));
    else
        SessionLog::Instance().Write(SessionLog::Warning,
            QStringLiteral("Lock file \"%1\" %2 and is another start's now; "
                           "later starts may open windows of their own")
                .arg(DisplayFileName(LockFilePath()), how));
}
