#include "shell/HandOverServer.h"

#include "shell/EntryKindText.h"
#include "shell/HandOverMessage.h"

#include "foundation/FileNames.h"
#include "foundation/SessionLog.h"

#include <QLocalServer>
#include <QLocalSocket>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <memory>

#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

namespace {

void Log(int level, const QString& text)
{
    SessionLog::Instance().Write(level, text);
}

enum class AtTheName {
    Nothing,
    Live, // a socket a program listens on
    LeftOver, // what answers no one, or a link
};

struct Found
{
    AtTheName state = AtTheName::Nothing;
    mode_t mode = 0;
};

// What stands at path. The folder is the user's own and closed to others:
// what is not a socket answers no one (and is never opened: a pipe would
// wait), a socket whose connection is refused is left by a program that
// died, one this user may not connect to is another user's, and a link is
// no socket of this program (one to another program's socket would hand
// this user's projects to that program).
Found LookAt(const QString& path)
{
    struct stat info = {};
    if (::lstat(EncodeFileName(path).constData(), &info) != 0)
        return {};
    const bool live = S_ISSOCK(info.st_mode) && !AnswersNoOne(path);
    return { live ? AtTheName::Live : AtTheName::LeftOver, info.st_mode };
}

} // namespace

bool AnswersNoOne(const QString& path)
{
    const int probe = ::socket(AF_UNIX, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
    if (probe < 0)
        return false;
    sockaddr_un address {};
    address.sun_family = AF_UNIX;
    const QByteArray bytes = EncodeFileName(path);
    if (static_cast<std::size_t>(bytes.size()) >= sizeof address.sun_path) {
        ::close(probe);
        return false;
    }
    std::memcpy(address.sun_path, bytes.constData(), static_cast<std::size_t>(bytes.size()));
    const bool connected = ::connect(probe, reinterpret_cast<const sockaddr*>(&address), sizeof address) == 0;
    const int error = errno;
    ::close(probe);
    return !connected && (error == ECONNREFUSED || error == EACCES || error == EPERM);
}

bool StatSocket(const QString& path, struct stat& info)
{
    return ::lstat(EncodeFileName(path).constData(), &info) == 0 && S_ISSOCK(info.st_mode);
}

HandOverServer::HandOverServer(
    const QString& path, HandOverServerLimits limits, PathsHandler onPaths, QObject* parent)
    : QObject(parent)
    , m_path(path)
    , m_limits(limits)
    , m_onPaths(std::move(onPaths))
    , m_server(new QLocalServer(this))
{
    // No access option: the folder is closed to others already, and with
    // one Qt would put its socket in place of one that a program answers on.
    // Those beyond the connections served wait in the system's queue, not
    // as open handles of this program.
    m_server->setMaxPendingConnections(m_limits.connectionsAtOnce);
    connect(m_server, &QLocalServer::newConnection, this, &HandOverServer::TakeConnections);
    m_check.setInterval(m_limits.listenCheck);
    connect(&m_check, &QTimer::timeout, this, &HandOverServer::Check);
}

HandOverServer::~HandOverServer()
{
    CloseServer();
    // The connections' handlers belong to this object: none runs while it goes.
    for (QLocalSocket* socket : std::as_const(m_connections))
        socket->disconnect(this);
}

bool HandOverServer::Listen()
{
    m_check.start();
    return ListenNow();
}

void HandOverServer::Close()
{
    m_check.stop();
    CloseServer();
}

void HandOverServer::CloseServer()
{
    if (!m_server->isListening())
        return;
    // Qt's close removes whatever file is at the path, as it must not: it
    // removes none for a socket without a path, which it is told this one
    // is, and this server removes its own.
    m_server->setSocketOptions(QLocalServer::AbstractNamespaceOption);
    m_server->close();
    m_server->setSocketOptions(QLocalServer::NoOptions);
    if (IsOwnSocketThere())
        ::unlink(EncodeFileName(m_path).constData());
    m_device = 0;
    m_inode = 0;
}

bool HandOverServer::ListenNow()
{
    RemoveLeftOver();
    if (m_server->listen(m_path)) {
        struct stat info = {};
        const bool made = StatSocket(m_path, info);
        m_device = made ? static_cast<quint64>(info.st_dev) : 0;
        m_inode = made ? static_cast<quint64>(info.st_ino) : 0;
        if (m_failureLogged)
            Log(SessionLog::Info,
                QStringLiteral("Hand-over socket listens again at \"%1\"").arg(DisplayFileName(m_path)));
        m_failureLogged = false;
        return true;
    }
    if (!m_failureLogged)
        Log(SessionLog::Warning,
            QStringLiteral("Hand-over socket cannot listen at \"%1\": %2; later starts cannot "
                           "hand their projects over until it can")
                .arg(DisplayFileName(m_path), m_server->errorString()));
    m_failureLogged = true;
    return false;
}

void HandOverServer::RemoveLeftOver()
{
    // What is left over would keep the socket from being made.
    const Found found = LookAt(m_path);
    if (found.state != AtTheName::LeftOver)
        return;
    const QString what = EntryKindText(found.mode);
    // Never what a link leads to: the link itself goes.
    if (::remove(EncodeFileName(m_path).constData()) == 0) {
        Log(SessionLog::Warning,
            S_ISLNK(found.mode)
                ? QStringLiteral("Hand-over socket \"%1\": a symbolic link at its name, no socket of this "
                                 "program, was removed; what it leads to is left alone")
                      .arg(DisplayFileName(m_path))
                : QStringLiteral("Hand-over socket \"%1\": %2 at its name, answering no one, was removed")
                      .arg(DisplayFileName(m_path), what));
        return;
    }
    if (!m_failureLogged)
        Log(SessionLog::Warning,
            QStringLiteral("Hand-over socket \"%1\": %2 at its name, left over, cannot be removed: %3")
                .arg(DisplayFileName(m_path), what, QString::fromLocal8Bit(std::strerror(errno))));
}

bool HandOverServer::IsOwnSocketThere() const
{
    struct stat info = {};
    return StatSocket(m_path, info) && static_cast<quint64>(info.st_dev) == m_device
        && static_cast<quint64>(info.st_ino) == m_inode;
}

void HandOverServer::Check()
{
    Q_EMIT checking();
    if (m_server->isListening()) {
        if (IsOwnSocketThere())
            return;
        // What another program answers on now is left to it (Qt's close
        // would remove it); a name that is free or left over is taken back.
        const AtTheName there = LookAt(m_path).state;
        if (there == AtTheName::Live) {
            if (!m_failureLogged)
                Log(SessionLog::Warning,
                    QStringLiteral("Hand-over socket \"%1\" was replaced by one another program answers "
                                   "on; later starts cannot hand their projects over")
                        .arg(DisplayFileName(m_path)));
            m_failureLogged = true;
            return;
        }
        // What stands there instead is named when it is removed.
        if (there == AtTheName::Nothing)
            Log(SessionLog::Warning,
                QStringLiteral("Hand-over socket \"%1\" was removed from its folder; listening again")
                    .arg(DisplayFileName(m_path)));
        CloseServer();
        m_failureLogged = false;
        ListenNow();
        return;
    }
    if (!m_failureLogged)
        Log(SessionLog::Warning,
            QStringLiteral("Hand-over socket stopped (%1); listening again").arg(m_server->errorString()));
    ListenNow();
}

void HandOverServer::TakeConnections()
{
    while (m_connections.size() < m_limits.connectionsAtOnce) {
        QLocalSocket* socket = m_server->nextPendingConnection();
        if (!socket)
            return;
        Serve(socket);
    }
}

void HandOverServer::Serve(QLocalSocket* socket)
{
    m_connections.insert(socket);
    auto* silent = new QTimer(socket);
    silent->setSingleShot(true);
    connect(silent, &QTimer::timeout, this, [this, socket] { Finish(socket); });
    silent->start(m_limits.silence);
    connect(socket, &QLocalSocket::disconnected, this, [this, socket] { Finish(socket); });
    auto reader = std::make_shared<HandOverMessage::Reader>();
    auto read = [this, socket, reader, silent] {
        QStringList paths;
        const QByteArray bytes = socket->readAll();
        const HandOverMessage::Status status = reader->Append(bytes, paths);
        if (status == HandOverMessage::Status::Incomplete) {
            if (!bytes.isEmpty())
                silent->start(m_limits.silence);
            return;
        }
        // The names count only once the answer is out: the sender then
        // reports a hand-over that failed exactly when nothing opens here.
        const bool answered = status == HandOverMessage::Status::Complete
            && socket->write(&HandOverMessage::kReceived, 1) == 1 && socket->flush();
        // The socket is done with before anything acts on the names.
        Finish(socket);
        if (answered && !paths.isEmpty() && m_onPaths)
            m_onPaths(paths);
    };
    connect(socket, &QLocalSocket::readyRead, this, read);
    if (socket->bytesAvailable() > 0)
        read();
}

void HandOverServer::Finish(QLocalSocket* socket)
{
    if (!m_connections.remove(socket))
        return;
    socket->disconnect(this);
    socket->abort();
    socket->deleteLater();
    TakeConnections();
}
