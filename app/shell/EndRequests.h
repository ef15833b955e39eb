#pragma once
// What tells the running program from outside to end: SIGTERM and SIGHUP
// (a logout, a shutdown, a closed terminal), SIGINT and SIGQUIT (Ctrl+C and
// Ctrl+\ in its terminal) and the desktop session's own quit while the
// window is up. Each becomes endRequested on the GUI thread;
// the signal handler itself only writes the signal's number into a pipe.
// While this object lives, these signals no longer end the process at
// once; afterwards they do again.

#include <QObject>
#include <QString>

#include <functional>

class QSocketNotifier;

class EndRequests : public QObject
{
    Q_OBJECT
public:
    // windowIsUp: whether the program's window is still open, so that a quit
    // of the application is a request from outside (after the window's own
    // close the application quits as usual).
    explicit EndRequests(std::function<bool()> windowIsUp, QObject* parent = nullptr);
    ~EndRequests() override;
    EndRequests(const EndRequests&) = delete;
    EndRequests& operator=(const EndRequests&) = delete;

    // False when the signals could not be taken over (no pipe, or another
    // object holds them): they then end the process as before.
    bool IsHandlingSignals() const { return m_notifier != nullptr; }

Q_SIGNALS:
    // why: the signal's name ("SIGTERM", "SIGINT", ...) or "the desktop
    // session".
    void endRequested(const QString& why);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void ReadSignals();

    std::function<bool()> m_windowIsUp;
    QSocketNotifier* m_notifier = nullptr;
};
