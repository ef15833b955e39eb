#pragma once
// One running program per user session. The first start takes a lock file
// and listens at once on a local socket (SingleInstancePlace says where);
// a later start that finds the lock hands the projects it was asked to
// open over that socket and ends (its caller adds one line to the session
// log, which the running program owns). A later start that comes while the
// first is still starting waits for it: the first answers once its event
// loop runs, and until then it bears a mark (StartingMark) that tells a
// later start to wait on, up to a bound (a copy that hangs before its event
// loop never answers). The running program holds its lock file locked for as long
// as it runs: that is how a start tells it from a left-over. The lock and the socket are looked after while
// the program runs: either, removed from its folder, is made again, and so is each when something that no
// program holds locked or that answers no one took its place.

#include "shell/HandOverServer.h"
#include "shell/SingleInstancePlace.h"
#include "shell/StartingMark.h"

#include <QLockFile>
#include <QObject>
#include <QString>
#include <QStringList>

#include <chrono>
#include <functional>
#include <memory>
#include <optional>

// How long a later start waits for a copy that bears the mark of a start,
// counted from its first look. A start on a loaded machine reaches its event
// loop within a few seconds; one that has not after this long hangs (stopped,
// or stuck on a settings file or project on a share that does not answer),
// and the user who started a project is told that it could not be handed
// over rather than left with nothing. With the hand-over time for the answer
// and one more ask, the whole wait stays within a minute.
constexpr std::chrono::seconds kStartingCopyWait { 45 };

// How long the two ends wait (tests shorten it).
struct SingleInstanceTiming
{
    // A later start: how long it may ask the socket and try to hand over
    // while the running program lives, and the pause between its tries.
    // Waiting for what does not answer (the turn at the lock's folder, a
    // socket that nothing listens on yet) ends within this and a margin
    // (kStartMargin). A program that listens, reached within that, is given
    // this long again from then to answer: it may be a copy still starting,
    // and the project handed to it must not be lost. A copy that bears the
    // mark of a start is waited for while it bears it (up to startingCopy),
    // and then this long.
    std::chrono::milliseconds handOver { 5000 };
    std::chrono::milliseconds retry { 100 };
    // A lock file that no running program holds is taken for left over
    // once it has been unchanged this long: a start writes its lock within
    // far less.
    std::chrono::milliseconds leftOverLock { 2000 };
    // A copy still starting is waited for no longer than this from the
    // start's first look: past it, the mark gives no more time.
    std::chrono::milliseconds startingCopy { kStartingCopyWait };
    HandOverServerLimits server;
};

// What a start may wait past the hand-over time: for its turn at the
// lock's folder, held by another start up to that start's own hand-over
// time (which began a little later, the program being slower to start),
// and then for a running program to listen.
constexpr std::chrono::milliseconds kStartMargin { 3000 };

class SingleInstance : public QObject
{
    Q_OBJECT
public:
    // name: the lock file's and the socket's name (tests use their own).
    explicit SingleInstance(
        const QString& name = QStringLiteral("KerfwellPlusSoloInstance"), SingleInstanceTiming timing = {});
    ~SingleInstance() override;

    // True for the first instance, and for every start when there is no
    // folder of the user's own for the lock or no path for the socket, or
    // the lock file cannot be written (each start is then its own). What
    // stands at the lock's name (or at the name Qt takes beside it) and no
    // running program holds is removed first (said in the session log once
    // the program listens), unless a running copy answers on the socket
    // (then this start is not the first); one that may still be a start's
    // lock being written is waited for. A running copy that answers while
    // this start looks is handed the paths there and then (HandOver then
    // has nothing left to do). When the start's time runs out first, the
    // start is its own (the session log says so once it listens).
    bool TryAcquire(const QStringList& handOver = {});

    enum class HandOverResult {
        Delivered, // the running program has the names
        NotDelivered, // it did not answer in time, or there is no socket
        TookOver, // it ended meanwhile: this start now holds the lock
    };
    // A later instance: hands the paths to the running one as one message,
    // trying again while the holder of the lock lives, until the start's
    // time is up (counted from its first look, TryAcquire's included); a
    // try that reaches a listening program waits for its answer a whole
    // hand-over time, even past that, and a copy still starting is waited
    // for until it is ready (up to the timing's startingCopy) and then a
    // whole hand-over time.
    HandOverResult HandOver(const QStringList& paths);
    // Called at each look that finds the copy still starting and gives it
    // more time, in TryAcquire's asks and in HandOver: the start is waiting
    // for it, and its user is to see that.
    void SetWhileAStartIsAwaited(std::function<void()> awaiting);

    // The first instance: listens from now on and calls onPaths with the
    // names of each message that arrives whole, as the last step of the
    // socket's handler. Until the event loop first waits for events, its
    // lock bears the mark of a start. Writes to the session log why the lock or the
    // socket is not where they belong, and a failure to listen; false when
    // it does not listen now.
    bool Listen(HandOverServer::PathsHandler onPaths);
    // The program is ending: no message is taken from now on, so a later
    // start waits for the lock and then opens its own window.
    void StopListening();

    // Once TryAcquire found a running program: how it knew (its lock held,
    // or a program answering at the socket), for the session log.
    QString RunningCopy() const;
    // Empty, or that this start went on without its turn at the lock's
    // folder, which another process held past the hand-over time: for the
    // session log of a start that ends.
    QString TurnNotHad() const;

    // Both empty when there is no single instance.
    QString LockFilePath() const;
    QString ServerName() const;

private:
    const SingleInstancePlace& Place() const;
    void AddNote(const QString& note);
    // One try: true once the running program answered the whole message.
    // The deadline bounds reaching the program; its answer is waited for
    // at least a hand-over time from then, and from the last look that
    // found the program still starting.
    bool SendOnce(const QByteArray& message, std::chrono::steady_clock::time_point deadline) const;
    // Asked before a start removes anything at the lock's name: a running
    // copy whose lock was replaced, or whose lock this start cannot judge,
    // still answers on its socket, and this start then hands over to it.
    // True too when there is a socket and no time is left to ask it: then
    // nothing may be removed (m_unasked says so).
    bool ARunningCopyAnswers();
    // Whether the copy at the lock still bears the mark of a start and may
    // be given more time (it is not past the start's bound for that).
    bool AwaitsAStart() const;
    // The start's times, counted from its first look: the asks at the lock
    // end by the first (so that a start waiting for its turn still has
    // time), everything by the second.
    std::chrono::steady_clock::time_point AsksEnd();
    std::chrono::steady_clock::time_point StartEnds();
    // The start gives up: its own window, without a lock, and why in the log.
    bool TakeNoLock(const QString& why);
    QString AnswersAtTheSocket() const;
    // The lock, when nothing stands at its name; notes which file it made.
    bool TakeTheLock();
    // At each check of the socket: a lock file that a cleaner of the folder
    // removed, or that something was put in the place of, is made again, or
    // later starts would take the lock.
    void KeepTheLock();

    QString m_name;
    SingleInstanceTiming m_timing;
    mutable std::optional<SingleInstancePlace> m_place;
    std::unique_ptr<QLockFile> m_lock;
    QString m_runningCopy;
    std::optional<std::chrono::steady_clock::time_point> m_started;
    QByteArray m_message; // what an ask hands over
    std::optional<QByteArray> m_delivered; // what a running copy took while this start looked
    bool m_unasked = false;
    bool m_turnNotHad = false;
    // The lock file this program made: its device and inode.
    quint64 m_lockDevice = 0;
    quint64 m_lockInode = 0;
    HandOverServer* m_server = nullptr;
    // From listening until the event loop first waits for events.
    std::unique_ptr<StartingMark> m_starting;
    QMetaObject::Connection m_startEnds;
    std::function<void()> m_whileAStartIsAwaited;
};
