#pragma once
// What stands at the lock file's name before a start takes the lock. The
// folder is the user's own and closed to others, so what stands there and
// names no running program is left over: a file a crash or a full disk left
// empty or half written, a file put there by mistake, a lock of a program
// that ended, a folder, a pipe or a link. Each would otherwise refuse every
// start for good (a pipe would even hold it, as reading the lock waits for
// a writer). What is not a regular file is never opened; a regular file is
// taken for left over only once it has stayed so longer than a start takes
// to write its lock, so that two starts at once still end in one window.

#include <QString>

#include <chrono>

// Held by a start while it looks at the lock's name, clears it and takes
// the lock: starts at once take their turns, and none removes the lock that
// another one has just made. When the folder cannot be locked the start goes
// on without (after a short wait for a start that holds it).
class LockFolderTurn
{
public:
    explicit LockFolderTurn(const QString& lockFile);
    ~LockFolderTurn();
    LockFolderTurn(const LockFolderTurn&) = delete;
    LockFolderTurn& operator=(const LockFolderTurn&) = delete;

private:
    int m_folder = -1;
};

struct LockLeftOver
{
    enum class Found {
        Nothing, // nothing, or what names a running program: the lock decides
        Removed, // a left-over was removed: note says what
        TooYoung, // names no running program yet, but may be a start's lock being written
        Stays, // a left-over that cannot be removed: note says why
    };
    Found found = Found::Nothing;
    QString note; // for the session log
};

// Removes what stands at lockFile and names no running program, once a
// regular file has stayed unchanged longer than settle.
LockLeftOver ClearLeftOverLock(const QString& lockFile, std::chrono::milliseconds settle);
