#pragma once
// A program that holds its lock and listens answers a later start only once
// its event loop runs, and on a busy machine getting there may take longer
// than any fixed time. Until then it marks its lock file with a lock of
// record on one byte of its own (the lock it holds for as long as it runs is
// a whole-file lock of another kind, which this does not touch). A later
// start that finds the mark waits for the program's answer rather than give
// up on a copy that would take its project; the mark goes by itself when the
// program ends, so a start never waits on a program that is gone.

#include <QString>

class StartingMark
{
public:
    // Marks the lock file at path, if it is still the file with this device
    // and inode (the one the program made); otherwise marks nothing.
    StartingMark(const QString& lockFile, quint64 device, quint64 inode);
    ~StartingMark();
    StartingMark(const StartingMark&) = delete;
    StartingMark& operator=(const StartingMark&) = delete;

    bool IsHeld() const { return m_file >= 0; }

private:
    int m_file = -1;
};

// Whether the lock file at path bears the mark of a program still starting.
// False for what cannot be opened or is no regular file: such a program is
// then waited for no longer than any other.
bool IsStillStarting(const QString& lockFile);
