#pragma once
// The child program of tests/endchild, started with folders of its own, and
// what it says once its edits are made.

#include "ProgramRunSupport.h"

#include <QElapsedTimer>
#include <QProcess>
#include <QStringList>

#include <algorithm>
#include <optional>

struct ChildReady
{
    QString prefsFile;
    QString gridStateFile;
    QString libraryFolder;
    QString material; // the one priced 41.00
    int divider = -1; // the divider's place after the drag
};

// Its line once the edits are made (and a dialog, when asked for, is up);
// nothing when it did not say it in time.
inline std::optional<ChildReady> ReadReady(QProcess& child)
{
    QElapsedTimer clock;
    clock.start();
    const qint64 bound = std::chrono::milliseconds(kProgramStart).count();
    while (!child.canReadLine() && child.state() != QProcess::NotRunning && !clock.hasExpired(bound))
        child.waitForReadyRead(int(std::max<qint64>(1, bound - clock.elapsed())));
    const QStringList ready = QString::fromUtf8(child.readLine()).trimmed().split(QLatin1Char('\t'));
    if (ready.size() != 6 || ready[0] != QLatin1String("ready") || ready[4].isEmpty())
        return std::nullopt;
    return ChildReady { ready[1], ready[2], ready[3], ready[4], ready[5].toInt() };
}
