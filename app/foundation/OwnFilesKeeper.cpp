/*
 * Delays writing each of the program's own files until the user pauses, with one single-shot timer
 * per file: Changed restarts that file's timer, and on timeout the store registered by SetStore
 * runs. While any timer is active, a key or mouse press anywhere in the application restarts it.
 * NoteOwnFileChanged reaches the keeper through a file-scope pointer set by the latest
 * constructor.
 */
#include "foundation/OwnFilesKeeper.h"

#include <QCoreApplication>
#include <QEvent>
#include <QTimer>

namespace {
OwnFilesKeeper* g_keeper = nullptr;

std::size_t IndexOf(OwnFile file)
{
    // Enumerators index the arrays directly, so WindowPlacement maps to slot 2.
    return static_cast<std::size_t>(file);
}
} // namespace

OwnFilesKeeper::OwnFilesKeeper(QObject* parent)
    : QObject(parent)
{
    for (std::size_t i = 0; i < kOwnFileCount; ++i) {
        QTimer* pause = new QTimer(this);
        pause->setSingleShot(true);
        pause->setInterval(kPauseMs);
        // Copied before the call: a store may bring up a message box,
        // whose event loop may run the keeper again.
        connect(pause, &QTimer::timeout, this, [this, i] {
            if (const std::function<void()> store = m_stores[i])
                store();
        });
        m_pauses[i] = pause;
    }
    // Without an application instance no filter is installed, and keys and clicks postpone
    // nothing.
    if (QCoreApplication* application = QCoreApplication::instance())
        application->installEventFilter(this);
    g_keeper = this;
}

OwnFilesKeeper::~OwnFilesKeeper()
{
    if (g_keeper == this)
        g_keeper = nullptr;
}

void OwnFilesKeeper::SetStore(OwnFile file, std::function<void()> store)
{
    m_stores[IndexOf(file)] = std::move(store);
}

void OwnFilesKeeper::Changed(OwnFile file)
{
    // Restarted at each change: the store waits for the user's pause.
    m_pauses[IndexOf(file)]->start();
}

bool OwnFilesKeeper::eventFilter(QObject* watched, QEvent* event)
{
    switch (event->type()) {
    case QEvent::KeyPress:
    case QEvent::MouseButtonPress:
        // Only active timers restart: a key never starts a store for a file that did not change.
        for (QTimer* pause : m_pauses)
            if (pause->isActive())
                pause->start();
        break;
    default:
        break;
    }
    // Events are observed, never consumed.
    return QObject::eventFilter(watched, event);
}

bool OwnFilesKeeper::IsPending(OwnFile file) const
{
    return m_pauses[IndexOf(file)]->isActive();
}

void NoteOwnFileChanged(OwnFile file)
{
    if (g_keeper)
        g_keeper->Changed(file);
}
