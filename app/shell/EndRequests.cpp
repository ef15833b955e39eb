#include "shell/EndRequests.h"

#include <QCoreApplication>
#include <QEvent>
#include <QSocketNotifier>

#include <array>
#include <cerrno>
#include <csignal>

#include <fcntl.h>
#include <unistd.h>

namespace {

// Ctrl+C in the program's terminal (SIGINT) and Ctrl+\ (SIGQUIT) end it as
// a logout does: what it keeps is stored, not lost with a core.
constexpr std::array<int, 4> kEndSignals = { SIGTERM, SIGHUP, SIGINT, SIGQUIT };

// The pipe's ends; the write end is all the handler touches.
int g_readEnd = -1;
volatile std::sig_atomic_t g_writeEnd = -1;
struct sigaction g_before[kEndSignals.size()];

extern "C" void OnEndSignal(int number)
{
    // Only what a handler may do: one write. A full pipe already holds a
    // request, which is all that is needed.
    const int saved = errno;
    const unsigned char byte = static_cast<unsigned char>(number);
    if (g_writeEnd >= 0) {
        [[maybe_unused]] const ssize_t written = ::write(g_writeEnd, &byte, 1);
    }
    errno = saved;
}

QString SignalName(int number)
{
    switch (number) {
    case SIGTERM:
        return QStringLiteral("SIGTERM");
    case SIGHUP:
        return QStringLiteral("SIGHUP");
    case SIGINT:
        return QStringLiteral("SIGINT");
    case SIGQUIT:
        return QStringLiteral("SIGQUIT");
    default:
        return QStringLiteral("signal %1").arg(number);
    }
}

} // namespace

EndRequests::EndRequests(std::function<bool()> windowIsUp, QObject* parent)
    : QObject(parent), m_windowIsUp(std::move(windowIsUp))
{
    if (QCoreApplication* application = QCoreApplication::instance())
        application->installEventFilter(this);
    int ends[2];
    // One object at a time holds the signals.
    if (g_readEnd >= 0 || ::pipe2(ends, O_CLOEXEC | O_NONBLOCK) != 0)
        return;
    g_readEnd = ends[0];
    g_writeEnd = ends[1];
    struct sigaction action = {};
    action.sa_handler = &OnEndSignal;
    sigemptyset(&action.sa_mask);
    // Interrupted calls go on (the hand-over socket, file writes): the
    // request is handled by the event loop, not where the signal came.
    action.sa_flags = SA_RESTART;
    for (std::size_t i = 0; i < kEndSignals.size(); ++i)
        ::sigaction(kEndSignals[i], &action, &g_before[i]);
    m_notifier = new QSocketNotifier(g_readEnd, QSocketNotifier::Read, this);
    connect(m_notifier, &QSocketNotifier::activated, this, &EndRequests::ReadSignals);
}

EndRequests::~EndRequests()
{
    if (!m_notifier)
        return;
    for (std::size_t i = 0; i < kEndSignals.size(); ++i)
        ::sigaction(kEndSignals[i], &g_before[i], nullptr);
    delete m_notifier;
    const int writeEnd = g_writeEnd;
    g_writeEnd = -1;
    ::close(writeEnd);
    ::close(g_readEnd);
    g_readEnd = -1;
}

void EndRequests::ReadSignals()
{
    unsigned char bytes[16];
    ssize_t count = 0;
    while ((count = ::read(g_readEnd, bytes, sizeof bytes)) > 0)
        for (ssize_t i = 0; i < count; ++i)
            Q_EMIT endRequested(SignalName(bytes[i]));
}

bool EndRequests::eventFilter(QObject* watched, QEvent* event)
{
    // The desktop session ends the program with a quit of the application
    // while its window is up; it then ends as on a signal, without a second
    // question about the project (the session asked it, when it allowed).
    if (event->type() == QEvent::Quit && watched == QCoreApplication::instance() && m_windowIsUp
        && m_windowIsUp()) {
        Q_EMIT endRequested(QStringLiteral("the desktop session"));
        return true;
    }
    return QObject::eventFilter(watched, event);
}
