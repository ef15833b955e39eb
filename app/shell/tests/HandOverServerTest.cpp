// A hostile program of the same user against the hand-over socket of the
// running program: idle connections by the hundred, messages that never
// end, a huge message, and an accept that fails for want of file handles.
// Each time the socket keeps serving, and a later start still hands over.
#include "HandOverTestSupport.h"
#include "LockTestSupport.h"

#include "shell/HandOverMessage.h"
#include "shell/SingleInstance.h"

#include <QDir>
#include <QFileInfo>
#include <QLocalServer>
#include <QLocalSocket>
#include <QTest>

#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/resource.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <cerrno>
#include <functional>
#include <memory>
#include <vector>

namespace {

using namespace std::chrono_literals;

const QString kInstance = QStringLiteral("KwlHostileClientTest");

// Short waits, so that the test waits little.
SingleInstanceTiming ShortTiming()
{
    SingleInstanceTiming timing;
    timing.handOver = 5s;
    timing.retry = 10ms;
    timing.server.connectionsAtOnce = 4;
    timing.server.silence = 50ms;
    timing.server.listenCheck = 50ms;
    return timing;
}

int OpenHandles()
{
    return static_cast<int>(
        QDir(QStringLiteral("/proc/self/fd")).entryList(QDir::Files | QDir::System).size());
}

// What the running program says when it removed a link at its socket's name.
QString LinkRemoved(const QString& socket)
{
    return QStringLiteral("Hand-over socket \"%1\": a symbolic link at its name, no socket of this program, "
                          "was removed; what it leads to is left alone")
        .arg(socket);
}

// A connection of the hostile program; -1 when the socket's queue is full.
int Connect(const QString& path, bool wait = false)
{
    const int client = ::socket(AF_UNIX, SOCK_STREAM | (wait ? 0 : SOCK_NONBLOCK), 0);
    if (client < 0)
        return -1;
    const sockaddr_un address = SocketAddress(path);
    if (::connect(client, reinterpret_cast<const sockaddr*>(&address), sizeof address) != 0) {
        ::close(client);
        return -1;
    }
    return client;
}

// Whether the running program has closed the connection.
bool IsClosedByTheServer(int client)
{
    char byte = 0;
    return ::recv(client, &byte, 1, MSG_DONTWAIT) == 0;
}

class HandOverServerTest : public ::testing::Test
{
protected:
    explicit HandOverServerTest(SingleInstanceTiming timing = ShortTiming())
        : m_timing(timing)
        , m_first(kInstance, timing)
    { }

    void SetUp() override
    {
        SKIP_WITHOUT_ROOM_FOR_A_SOCKET();
        ASSERT_TRUE(m_first.TryAcquire());
        ASSERT_TRUE(m_first.Listen([this](const QStringList& paths) { m_received << paths; }));
    }

    void TearDown() override
    {
        for (int client : m_clients)
            ::close(client);
    }

    // A later start hands a project over.
    bool LaterStartHandsOver(const QStringList& names = { QStringLiteral("/projects/Later.kwxe") })
    {
        m_received.clear();
        return HandOverBeside(kInstance, names, m_timing) == SingleInstance::HandOverResult::Delivered
            && WaitFor([&] { return m_received == names; });
    }

    SingleInstanceTiming m_timing;
    SingleInstance m_first;
    QStringList m_received;
    std::vector<int> m_clients;
};

// About a thousand idle connections once stopped the server (an accept ran
// out of file handles). It serves a few at once; the others wait in the
// system's queue, not as handles of the program.
TEST_F(HandOverServerTest, IdleConnectionsAreServedAFewAtATime)
{
    const int before = OpenHandles();
    for (int i = 0; i < 300; ++i)
        if (const int client = Connect(m_first.ServerName()); client >= 0)
            m_clients.push_back(client);
    ASSERT_GT(m_clients.size(), 20U);
    QTest::qWait(20); // less than a connection may take for its message
    const int ofTheServer = OpenHandles() - before - static_cast<int>(m_clients.size());
    // Those served and those that Qt holds waiting for their turn.
    EXPECT_LE(ofTheServer, 2 * ShortTiming().server.connectionsAtOnce + 2);

    // Each is closed in its turn when its message does not come, and a
    // later start then hands over.
    EXPECT_TRUE(WaitFor([&] { return IsClosedByTheServer(m_clients.back()); }));
    EXPECT_TRUE(LaterStartHandsOver());
}

// A connection that never finishes its message is closed after a while.
TEST_F(HandOverServerTest, AMessageThatIsNotWholeInTimeIsClosed)
{
    const QByteArray whole = HandOverMessage::Encode({ QStringLiteral("/projects/Never.kwxe") });
    for (const qsizetype sent : { qsizetype(0), qsizetype(2), qsizetype(6), whole.size() - 1 }) {
        SCOPED_TRACE(sent);
        const int client = Connect(m_first.ServerName(), true);
        ASSERT_GE(client, 0);
        m_clients.push_back(client);
        ASSERT_EQ(::send(client, whole.constData(), static_cast<std::size_t>(sent), 0), sent);
        EXPECT_TRUE(WaitFor([&] { return IsClosedByTheServer(client); }));
        EXPECT_TRUE(m_received.isEmpty());
    }
    EXPECT_TRUE(LaterStartHandsOver());
}

// The largest message a sender can write arrives whole.
// The largest message may take its time on a slow or instrumented build: the
// short waits of the other tests would close its connection half-read.
class HandOverServerLargeMessageTest : public HandOverServerTest
{
protected:
    HandOverServerLargeMessageTest()
        : HandOverServerTest(PatientTiming())
    { }

    static SingleInstanceTiming PatientTiming()
    {
        SingleInstanceTiming timing = ShortTiming();
        timing.handOver = 60s;
        timing.server.silence = 30s;
        return timing;
    }
};

TEST_F(HandOverServerLargeMessageTest, TheLargestMessageArrivesWhole)
{
    QStringList names;
    for (quint32 i = 0; i < HandOverMessage::kMaxNames; ++i)
        names << QStringLiteral("/%1/").arg(i) + QString(4000, QLatin1Char('a' + i % 26));
    EXPECT_TRUE(LaterStartHandsOver(names));
}

// A message that keeps coming is read to its end, however long it takes
// in all: only a connection that stops sending is closed.
class HandOverServerSlowMessageTest : public HandOverServerTest
{
protected:
    HandOverServerSlowMessageTest()
        : HandOverServerTest(SlowTiming())
    { }

    static SingleInstanceTiming SlowTiming()
    {
        SingleInstanceTiming timing = ShortTiming();
        timing.server.silence = 1s;
        return timing;
    }
};

TEST_F(HandOverServerSlowMessageTest, AMessageThatKeepsComingIsNotCutOff)
{
    const QStringList names { QStringLiteral("/projects/Slow.kwxe") };
    const QByteArray whole = HandOverMessage::Encode(names);
    const int client = Connect(m_first.ServerName(), true);
    ASSERT_GE(client, 0);
    m_clients.push_back(client);
    // Six pieces, each well within the silence allowed, more than twice
    // that in all.
    const qsizetype pieces = 6;
    ASSERT_GE(whole.size(), pieces);
    const qsizetype size = whole.size() / pieces;
    for (qsizetype i = 0; i < pieces; ++i) {
        const qsizetype from = i * size;
        const qsizetype length = i + 1 == pieces ? whole.size() - from : size;
        ASSERT_EQ(
            ::send(client, whole.constData() + from, static_cast<std::size_t>(length), MSG_NOSIGNAL), length)
            << "closed after piece " << i;
        QTest::qWait(400);
    }
    EXPECT_TRUE(WaitFor([&] { return m_received == names; }));
}

// Qt closes a server for good, and removes its socket, when an accept fails
// (as it does when the program is out of file handles): it listens again.
TEST_F(HandOverServerTest, AnAcceptThatFailsDoesNotEndTheHandOver)
{
    // Past its start, which lets go of a handle once the event loop runs.
    ServeUntilPastItsStart(m_first);
    const int client = ::socket(AF_UNIX, SOCK_STREAM, 0);
    ASSERT_GE(client, 0);
    m_clients.push_back(client);
    // No handle is left: every one below the limit is taken.
    rlimit handles {};
    ASSERT_EQ(::getrlimit(RLIMIT_NOFILE, &handles), 0);
    const int lowestFree = ::dup(0);
    ASSERT_GE(lowestFree, 0);
    ::close(lowestFree);
    rlimit none = handles;
    none.rlim_cur = static_cast<rlim_t>(lowestFree);
    ASSERT_EQ(::setrlimit(RLIMIT_NOFILE, &none), 0);

    const sockaddr_un address = SocketAddress(m_first.ServerName());
    ASSERT_EQ(::connect(client, reinterpret_cast<const sockaddr*>(&address), sizeof address), 0);
    const bool stopped = WaitFor([&] { return !QFileInfo::exists(m_first.ServerName()); });
    ASSERT_EQ(::setrlimit(RLIMIT_NOFILE, &handles), 0);
    ASSERT_TRUE(stopped);

    EXPECT_TRUE(LaterStartHandsOver());
    // Said in the log (while no handle was left, the log could not be written).
    EXPECT_TRUE(SessionLogHolds(QStringLiteral("Hand-over socket stopped"))
        || SessionLogHolds(QStringLiteral("Hand-over socket listens again")));
}

// The socket stops being in its folder: a cleaner of the temporary folder
// removes it, a program that died leaves its own in its place, or a file is
// put at its name. No later start could reach the running program, which
// would fail after its wait. The running program makes its socket again
// within a check, says in the log what it found, and a later start hands
// over.
TEST_F(HandOverServerTest, ASocketGoneFromItsFolderIsMadeAgain)
{
    const QString socket = m_first.ServerName();
    const QByteArray name = QFile::encodeName(socket);
    auto removedFor = [&](const char* what) {
        return QStringLiteral("Hand-over socket \"%1\": %2 at its name, answering no one, was removed")
            .arg(socket, QString::fromLatin1(what));
    };
    const QString otherInstance = kInstance + QStringLiteral("OtherHome");
    SingleInstance other(otherInstance, m_timing);
    ASSERT_TRUE(other.TryAcquire());
    QStringList toOther;
    ASSERT_TRUE(other.Listen([&](const QStringList& paths) { toOther << paths; }));
    struct Case
    {
        const char* what;
        std::function<bool()> happen;
        QString said;
    };
    const Case cases[] = {
        { "removed", [&] { return QFile::remove(socket); },
            QStringLiteral("Hand-over socket \"%1\" was removed from its folder").arg(socket) },
        { "replaced by one no program answers on",
            [&] { return QFile::remove(socket) && LeaveDeadSocket(socket); }, removedFor("a socket") },
        { "replaced by a regular file",
            [&] {
                QFile file(socket);
                return QFile::remove(socket) && file.open(QIODevice::WriteOnly) && file.write("x") == 1;
            },
            removedFor("a regular file") },
        { "replaced by a folder",
            [&] { return QFile::remove(socket) && ::mkdir(name.constData(), 0700) == 0; },
            removedFor("a folder") },
        { "replaced by a named pipe",
            [&] { return QFile::remove(socket) && ::mkfifo(name.constData(), 0600) == 0; },
            removedFor("a named pipe") },
        { "replaced by a link that leads nowhere",
            [&] { return QFile::remove(socket) && ::symlink("/nowhere/at/all", name.constData()) == 0; },
            LinkRemoved(socket) },
        { "replaced by a link to another program's socket",
            [&] {
                return QFile::remove(socket)
                    && ::symlink(QFile::encodeName(other.ServerName()).constData(), name.constData()) == 0;
            },
            LinkRemoved(socket) },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const int saidBefore = SessionLogCount(c.said);
        ASSERT_TRUE(c.happen());
        EXPECT_TRUE(LaterStartHandsOver());
        EXPECT_EQ(SessionLogCount(c.said), saidBefore + 1);
        struct stat info = {};
        EXPECT_TRUE(::lstat(name.constData(), &info) == 0 && S_ISSOCK(info.st_mode));
    }
    // What a link led to is the other program's still, and nothing went there.
    EXPECT_EQ(HandOverBeside(otherInstance, { QStringLiteral("/projects/Other.kwxe") }, m_timing),
        SingleInstance::HandOverResult::Delivered);
    EXPECT_TRUE(WaitFor([&] { return !toOther.isEmpty(); }));
    EXPECT_EQ(toOther, QStringList { QStringLiteral("/projects/Other.kwxe") });
}

// A program listening at path that takes no connection: its queue is full.
class BusySocket
{
public:
    explicit BusySocket(const QString& path)
        : m_name(QFile::encodeName(path))
        , m_server(::socket(AF_UNIX, SOCK_STREAM, 0))
    {
        const sockaddr_un address = SocketAddress(path);
        if (m_server < 0 || ::bind(m_server, reinterpret_cast<const sockaddr*>(&address), sizeof address) != 0
            || ::listen(m_server, 0) != 0)
            return;
        for (int client = Connect(path); client >= 0 && m_clients.size() < 64; client = Connect(path))
            m_clients.push_back(client);
    }
    ~BusySocket()
    {
        for (int client : m_clients)
            ::close(client);
        if (m_server >= 0)
            ::close(m_server);
        ::unlink(m_name.constData());
    }
    BusySocket(const BusySocket&) = delete;
    BusySocket& operator=(const BusySocket&) = delete;

    // Listening, and a further connection finds the queue full.
    bool IsFull() const { return !m_clients.empty() && m_clients.size() < 64; }
    // The socket at the name is still this one: it takes a connection once
    // its queue has room.
    bool TakesAConnection()
    {
        for (int client : m_clients) {
            ::close(client);
            const int waiting = ::accept(m_server, nullptr, nullptr);
            if (waiting < 0)
                return false;
            ::close(waiting);
        }
        m_clients.clear();
        const int client = Connect(QFile::decodeName(m_name));
        if (client < 0)
            return false;
        m_clients.push_back(client);
        const int taken = ::accept(m_server, nullptr, nullptr);
        if (taken < 0)
            return false;
        ::close(taken);
        return true;
    }

private:
    QByteArray m_name;
    int m_server;
    std::vector<int> m_clients;
};

// A start finds its socket's name taken by what answers no one: a socket
// left by a program that died, or a file put there by mistake, which would
// keep every start from listening until the user removed it by hand. It is
// left over (the folder is the user's own, closed to others) and removed.
// A link is no socket of this program: one to another program's socket
// would send this user's projects there; the link goes, what it leads to
// stays. A socket a program listens on stays, even while its queue is full.
TEST(HandOverServerStartTest, WhatAnswersNoOneAtTheSocketsNameIsRemovedAndTheStartListens)
{
    SKIP_WITHOUT_ROOM_FOR_A_SOCKET();
    const QString instance = kInstance + QStringLiteral("Start");
    const QString socket = SingleInstance(instance).ServerName();
    const QByteArray name = QFile::encodeName(socket);
    const QString beside = socket + QStringLiteral(".other");
    QLocalServer other;
    ASSERT_TRUE(other.listen(beside));
    auto removed = [&](const char* what) {
        return QStringLiteral("Hand-over socket \"%1\": %2 at its name, answering no one, was removed")
            .arg(socket, QString::fromLatin1(what));
    };
    std::unique_ptr<BusySocket> busy;
    struct Case
    {
        const char* what;
        std::function<bool()> make;
        QString said; // empty: it stays, and the start does not listen
    };
    const Case cases[] = {
        { "a regular file",
            [&] {
                QFile file(socket);
                return file.open(QIODevice::WriteOnly) && file.write("left") == 4;
            },
            removed("a regular file") },
        { "a socket", [&] { return LeaveDeadSocket(socket); }, removed("a socket") },
        { "a named pipe", [&] { return ::mkfifo(name.constData(), 0600) == 0; }, removed("a named pipe") },
        { "a folder", [&] { return ::mkdir(name.constData(), 0700) == 0; }, removed("a folder") },
        { "a link that leads nowhere", [&] { return ::symlink("/nowhere/at/all", name.constData()) == 0; },
            LinkRemoved(socket) },
        { "a link to a socket a program answers on",
            [&] { return ::symlink(QFile::encodeName(beside).constData(), name.constData()) == 0; },
            LinkRemoved(socket) },
        { "a socket a program listens on, its queue full",
            [&] {
                busy = std::make_unique<BusySocket>(socket);
                return busy->IsFull();
            },
            {} },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ASSERT_TRUE(c.make());
        const bool listens = !c.said.isEmpty();
        const int saidBefore = listens ? SessionLogCount(c.said) : 0;
        const int removedBefore = SessionLogCount(QStringLiteral("was removed"));
        {
            SingleInstance program(instance, ShortTiming());
            ASSERT_TRUE(program.TryAcquire());
            QStringList received;
            EXPECT_EQ(program.Listen([&](const QStringList& paths) { received << paths; }), listens);
            if (listens) {
                EXPECT_EQ(SessionLogCount(c.said), saidBefore + 1);
                EXPECT_EQ(HandOverBeside(instance, { QStringLiteral("/projects/After.kwxe") }, ShortTiming()),
                    SingleInstance::HandOverResult::Delivered);
                EXPECT_TRUE(WaitFor([&] { return !received.isEmpty(); }));
            } else {
                EXPECT_EQ(SessionLogCount(QStringLiteral("was removed")), removedBefore);
            }
        }
        struct stat info = {};
        if (listens) {
            // The program's own socket went with it.
            EXPECT_NE(::lstat(name.constData(), &info), 0);
        } else {
            EXPECT_TRUE(::lstat(name.constData(), &info) == 0 && S_ISSOCK(info.st_mode));
            EXPECT_TRUE(busy->TakesAConnection());
            busy.reset();
        }
    }
    // Nothing went through the link, and what it led to is still there.
    EXPECT_FALSE(other.waitForNewConnection(200));
    QLocalSocket probe;
    probe.connectToServer(beside);
    EXPECT_TRUE(probe.waitForConnected(1000));
    EXPECT_TRUE(other.waitForNewConnection(1000));
}

// A later start does not connect through a link at the socket's name: it
// may lead to the program of another home, which would open this home's
// project.
TEST(HandOverServerStartTest, ALaterStartHandsNothingOverThroughALink)
{
    SKIP_WITHOUT_ROOM_FOR_A_SOCKET();
    const QString instance = kInstance + QStringLiteral("ThroughALink");
    SingleInstance running(instance, ShortTiming());
    ASSERT_TRUE(running.TryAcquire());
    SingleInstance otherHome(instance + QStringLiteral("OtherHome"), ShortTiming());
    ASSERT_TRUE(otherHome.TryAcquire());
    QStringList toOtherHome;
    ASSERT_TRUE(otherHome.Listen([&](const QStringList& paths) { toOtherHome << paths; }));
    ASSERT_EQ(::symlink(QFile::encodeName(otherHome.ServerName()).constData(),
                  QFile::encodeName(running.ServerName()).constData()),
        0);
    SingleInstanceTiming quick = ShortTiming();
    quick.handOver = 300ms;
    EXPECT_EQ(HandOverBeside(instance, { QStringLiteral("/projects/Mine.kwxe") }, quick),
        SingleInstance::HandOverResult::NotDelivered);
    QTest::qWait(100);
    EXPECT_TRUE(toOtherHome.isEmpty());
}

// A cleaner of the temporary folder removes the lock file with the socket:
// the check that makes the socket again takes the lock again too, so that a
// later start still hands over instead of opening a second window.
TEST_F(HandOverServerTest, ALockFileGoneFromItsFolderIsTakenAgain)
{
    // A start tells a running program's lock by the lock the program holds.
    EXPECT_TRUE(IsHeldLocked(m_first.LockFilePath()));
    ASSERT_TRUE(QFile::remove(m_first.LockFilePath()));
    ASSERT_TRUE(QFile::remove(m_first.ServerName()));
    EXPECT_TRUE(WaitFor([&] { return QFileInfo::exists(m_first.LockFilePath()); }));
    EXPECT_TRUE(IsHeldLocked(m_first.LockFilePath()));
    SingleInstance later(kInstance, m_timing);
    EXPECT_FALSE(later.TryAcquire());
    EXPECT_TRUE(LaterStartHandsOver());
    EXPECT_EQ(SessionLogCount(QStringLiteral("Lock file \"%1\" was removed from its folder; taken again")
                                  .arg(m_first.LockFilePath())),
        1);
}

// A file renamed over the running program's lock file (or a pipe) is held
// by nobody: the next start took it for left over and opened a second
// window. Within a check the running program removes it, says so, and puts
// its own lock back; a later start then hands over. What a start holds
// locked there is left to it. The log says what stood there: a copy of the
// program's own lock once was "naming no running program" in it.
TEST_F(HandOverServerTest, WhatIsPutInThePlaceOfTheLockFileIsReplacedByTheProgramsOwn)
{
    const QString lock = m_first.LockFilePath();
    const QByteArray name = QFile::encodeName(lock);
    const QString beside = lock + QStringLiteral(".new");
    const QByteArray besideName = QFile::encodeName(beside);
    auto removedFor = [&](const QString& what) {
        return QStringLiteral("Lock file \"%1\": %2, was removed").arg(lock, what);
    };
    const QString takenAgain = QStringLiteral("Lock file \"%1\" was replaced; taken again").arg(lock);
    struct Case
    {
        const char* what;
        std::function<bool()> make; // at beside
        QString said;
    };
    const Case cases[] = {
        { "a copy of the lock", [&] { return QFile::copy(lock, beside); },
            QStringLiteral("a lock naming this very process (%1) at its name, held locked by nobody")
                .arg(QCoreApplication::applicationPid()) },
        { "an empty file made just now", [&] { return QFile(beside).open(QIODevice::WriteOnly); },
            QStringLiteral("an empty file at its name, held locked by nobody") },
        { "a named pipe", [&] { return ::mkfifo(besideName.constData(), 0600) == 0; },
            QStringLiteral("a named pipe at its name, never a program's lock") },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const int saidBefore = SessionLogCount(removedFor(c.said));
        const int takenBefore = SessionLogCount(takenAgain);
        ASSERT_TRUE(c.make());
        // Kept open, so that its inode is not given to the program's new file.
        const int put = ::open(besideName.constData(), O_PATH | O_NOFOLLOW | O_CLOEXEC);
        ASSERT_GE(put, 0);
        struct stat putInfo = {};
        ASSERT_EQ(::fstat(put, &putInfo), 0);
        ASSERT_EQ(::rename(besideName.constData(), name.constData()), 0);
        EXPECT_TRUE(WaitFor([&] { return IsHeldLocked(lock); }));
        struct stat there = {};
        EXPECT_TRUE(::lstat(name.constData(), &there) == 0 && there.st_ino != putInfo.st_ino);
        EXPECT_TRUE(::fstat(put, &putInfo) == 0 && putInfo.st_nlink == 0);
        ::close(put);
        EXPECT_EQ(SessionLogCount(removedFor(c.said)), saidBefore + 1);
        EXPECT_EQ(SessionLogCount(takenAgain), takenBefore + 1);
        SingleInstance later(kInstance, m_timing);
        EXPECT_FALSE(later.TryAcquire());
        EXPECT_TRUE(LaterStartHandsOver());
    }

    // A file a start holds locked stays while it is held.
    {
        QFile held(beside);
        ASSERT_TRUE(held.open(QIODevice::WriteOnly));
        ASSERT_EQ(::flock(held.handle(), LOCK_EX | LOCK_NB), 0);
        struct stat put = {};
        ASSERT_EQ(::fstat(held.handle(), &put), 0);
        ASSERT_EQ(::rename(besideName.constData(), name.constData()), 0);
        QTest::qWait(4 * static_cast<int>(m_timing.server.listenCheck.count()));
        struct stat there = {};
        EXPECT_TRUE(::lstat(name.constData(), &there) == 0 && there.st_ino == put.st_ino);
        SingleInstance later(kInstance, m_timing);
        EXPECT_FALSE(later.TryAcquire());
    }
    // Let go of, it is no start's: the program's own is back.
    EXPECT_TRUE(WaitFor([&] { return IsHeldLocked(lock); }));
}

// At its end the program removes its socket file, and nothing else that
// sits at that path: not another program's live socket, not a file put
// there since the last check.
TEST_F(HandOverServerTest, AtItsEndTheProgramRemovesItsOwnSocketFileOnly)
{
    const QString instance = kInstance + QStringLiteral("End");
    QLocalServer other;
    const struct
    {
        const char* what;
        std::function<void(const QString& path)> putThere; // after the program's socket was removed
        bool stays;
        bool staysAfterChecks; // a file is left over: a check removes it and makes the socket again
    } kinds[] = {
        { "its own socket", {}, false, false },
        { "another program's live socket", [&](const QString& path) { ASSERT_TRUE(other.listen(path)); },
            true, true },
        { "a file",
            [](const QString& path) {
                QFile file(path);
                ASSERT_TRUE(file.open(QIODevice::WriteOnly));
                file.write("kept");
            },
            true, false },
    };
    for (const auto& kind : kinds) {
        for (const bool checksRan : { false, true }) {
            SCOPED_TRACE(testing::Message() << kind.what << (checksRan ? ", after checks" : ", at once"));
            QString path;
            {
                SingleInstance program(instance, m_timing);
                ASSERT_TRUE(program.TryAcquire());
                ASSERT_TRUE(program.Listen([](const QStringList&) {}));
                path = program.ServerName();
                if (kind.putThere) {
                    ASSERT_TRUE(QFile::remove(path));
                    ASSERT_NO_FATAL_FAILURE(kind.putThere(path));
                }
                if (checksRan)
                    QTest::qWait(4 * static_cast<int>(m_timing.server.listenCheck.count()));
            }
            EXPECT_EQ(QFileInfo::exists(path), checksRan ? kind.staysAfterChecks : kind.stays);
            if (other.isListening()) {
                QLocalSocket probe;
                probe.connectToServer(path);
                EXPECT_TRUE(probe.waitForConnected(500));
                other.close();
            }
            QFile file(path);
            if (file.open(QIODevice::ReadOnly)) {
                EXPECT_EQ(file.readAll(), "kept");
            }
            QFile::remove(path);
        }
    }
}

} // namespace
