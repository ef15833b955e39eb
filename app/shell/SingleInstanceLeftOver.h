#pragma once
// What stands at the lock file's name before a start takes the lock. The
// folder is the user's own and closed to others, so what stands there and
// no running program holds locked is left over: a file a crash or a full
// disk left empty or half written, a file put there by mistake or by
// another user, a lock of a program that ended or of another machine, a
// folder, a pipe or a link. Each would otherwise refuse every start for
// good (a pipe would even hold it, as reading the lock waits for a writer).
// What is not a regular file is never opened, and of a regular file no
// more is read than a lock holds; a regular file is taken for left over
// only once it has stayed so longer than a start takes to write its lock
// (unless it names a process that has ended), so that two starts at once
// still end in one window.

#include <QString>

#include <chrono>
#include <functional>

// Held by a start while it looks at the lock's name, clears it and takes
// the lock: starts at once take their turns, and none removes the lock that
// another one has just made. When the folder cannot be locked, or the one
// who holds the turn keeps it past the time given (it is stuck, or not a
// start at all), this goes on without; what it then removes it looks at
// again just before.
class LockFolderTurn
{
public:
    LockFolderTurn(const QString& lockFile, std::chrono::steady_clock::time_point giveUp);
    ~LockFolderTurn();
    LockFolderTurn(const LockFolderTurn&) = delete;
    LockFolderTurn& operator=(const LockFolderTurn&) = delete;

    // Whether the wait for the turn ran out (not: the folder cannot be locked).
    bool WaitedInVain() const { return m_waitedInVain; }

private:
    int m_folder = -1;
    bool m_waitedInVain = false;
};

struct LockLeftOver
{
    enum class Found {
        Nothing, // nothing at the name now: the lock may be taken
        Held, // a running program holds what is there
        Removed, // a left-over was removed: note says what
        TooYoung, // held by nobody, but may be a start's lock being written, or it changed meanwhile
        Stays, // a left-over that cannot be removed, or no telling who holds it: note says why
    };
    Found found = Found::Nothing;
    QString note; // for the session log
};

// Asked before what stands at the name is removed or given up on: whether a
// running copy of the program answers on its socket. Whatever stands there
// is then that copy's business (its lock replaced by a file renamed over it
// before its next check, or a lock this start cannot judge), and counts as
// held.
using RunningCopyAnswers = std::function<bool()>;

// Removes what stands at lockFile and no running program holds, once a
// regular file has stayed unchanged longer than settle.
LockLeftOver ClearLeftOverLock(
    const QString& lockFile, std::chrono::milliseconds settle, const RunningCopyAnswers& answers = {});
