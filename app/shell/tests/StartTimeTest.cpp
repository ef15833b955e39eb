// How long a later start may take: whatever another process of the user
// does at the lock's folder or at the socket, waiting for what does not
// answer ends within the hand-over time and a small margin, a program that
// listens is given a whole hand-over time to answer, and a start never
// runs without its lock unless the session log says so.
#include "HandOverTestSupport.h"
#include "LockTestSupport.h"

#include "shell/HandOverMessage.h"
#include "shell/SingleInstance.h"

#include "foundation/SessionLog.h"

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>

#include <fcntl.h>
#include <poll.h>
#include <sys/file.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <thread>

namespace {

using Clock = std::chrono::steady_clock;
using namespace std::chrono_literals;

// A program of this user at the socket's name that takes every connection,
// reads the whole message, does what it is told to on each ask, and
// answers after a while, or never (it then keeps the connection until the
// start lets go).
class SlowProgram
{
public:
    SlowProgram(const QString& path, std::optional<std::chrono::milliseconds> answerAfter,
        std::function<void()> onAsk = {})
        : m_name(QFile::encodeName(path))
        , m_answerAfter(answerAfter)
        , m_onAsk(std::move(onAsk))
    {
        m_server = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
        const sockaddr_un address = SocketAddress(path);
        m_listening = m_server >= 0
            && ::bind(m_server, reinterpret_cast<const sockaddr*>(&address), sizeof address) == 0
            && ::listen(m_server, 16) == 0;
        if (m_listening)
            m_thread = std::thread([this] { Serve(); });
    }
    ~SlowProgram()
    {
        m_stop = true;
        if (m_thread.joinable())
            m_thread.join();
        if (m_server >= 0)
            ::close(m_server);
        ::unlink(m_name.constData());
    }
    SlowProgram(const SlowProgram&) = delete;
    SlowProgram& operator=(const SlowProgram&) = delete;

    bool IsListening() const { return m_listening; }
    int Asked() const { return m_asked; }
    QStringList Received() const
    {
        std::lock_guard lock(m_mutex);
        return m_received;
    }

private:
    // Whether fd has something to read (or was closed) within a moment.
    static bool Readable(int fd)
    {
        pollfd wanted = { fd, POLLIN, 0 };
        return ::poll(&wanted, 1, 10) > 0;
    }

    void Serve()
    {
        while (!m_stop) {
            if (!Readable(m_server))
                continue;
            const int connection = ::accept4(m_server, nullptr, nullptr, SOCK_CLOEXEC);
            if (connection < 0)
                continue;
            HandOverMessage::Reader reader;
            QStringList paths;
            HandOverMessage::Status status = HandOverMessage::Status::Incomplete;
            bool open = true;
            while (!m_stop && open && status == HandOverMessage::Status::Incomplete) {
                if (!Readable(connection))
                    continue;
                char bytes[4096];
                const ssize_t read = ::read(connection, bytes, sizeof bytes);
                open = read > 0;
                if (open)
                    status = reader.Append(QByteArray(bytes, static_cast<qsizetype>(read)), paths);
            }
            if (status == HandOverMessage::Status::Complete) {
                ++m_asked;
                {
                    std::lock_guard lock(m_mutex);
                    m_received << paths;
                }
                if (m_onAsk)
                    m_onAsk();
                const Clock::time_point answerAt = Clock::now() + m_answerAfter.value_or(0ms);
                // Until it is time to answer, or the start lets go.
                while (!m_stop && (!m_answerAfter || Clock::now() < answerAt)) {
                    char byte = 0;
                    if (Readable(connection) && ::recv(connection, &byte, 1, MSG_DONTWAIT) <= 0)
                        break;
                }
                if (m_answerAfter)
                    (void)!::send(connection, &HandOverMessage::kReceived, 1, MSG_NOSIGNAL);
            }
            ::close(connection);
        }
    }

    QByteArray m_name;
    std::optional<std::chrono::milliseconds> m_answerAfter;
    std::function<void()> m_onAsk;
    int m_server = -1;
    bool m_listening = false;
    std::atomic<bool> m_stop = false;
    std::atomic<int> m_asked = 0;
    mutable std::mutex m_mutex;
    QStringList m_received;
    std::thread m_thread;
};

// The session log of this test process, as it stands.
QByteArray OwnSessionLog()
{
    QFile log(SessionLog::Instance().GetPath());
    return log.open(QIODevice::ReadOnly) ? log.readAll() : QByteArray();
}

// A later start, with a project, on each thing that held one up: a program
// that answers only late in the hand-over time (asked, before its lock's
// name was taken, with an empty message, and then again with the project:
// twice the time), a program that puts a new link at the lock's name each
// time it is asked (23 s, then a window without a lock and without a word),
// and a process that holds the turn at the lock's folder (up to 15 s, and
// nothing said). Each ends within the hand-over time and the margin (the
// test allows some seconds more for a loaded machine), asks the socket
// once, and says in the log what it gave up.
TEST(SingleInstanceTest, AStartEndsWithinTheHandOverTimeWhateverHoldsItUp)
{
    SKIP_WITHOUT_ROOM_FOR_A_SOCKET();
    SingleInstanceTiming timing;
    timing.handOver = 1500ms;
    timing.retry = 10ms;
    const auto bound = timing.handOver + kStartMargin + 3s;
    const QString project = QStringLiteral("/projects/Held up.kwxe");

    {
        SCOPED_TRACE("a program that answers late, nothing at the lock's name");
        SingleInstance later(QStringLiteral("KwlAnswersLate"), timing);
        SlowProgram running(later.ServerName(), timing.handOver * 2 / 3);
        ASSERT_TRUE(running.IsListening());
        const Clock::time_point started = Clock::now();
        EXPECT_FALSE(later.TryAcquire({ project }));
        EXPECT_EQ(later.HandOver({ project }), SingleInstance::HandOverResult::Delivered);
        EXPECT_LT(Clock::now() - started, bound);
        EXPECT_EQ(running.Asked(), 1);
        EXPECT_EQ(running.Received(), QStringList { project });
        EXPECT_FALSE(QFileInfo::exists(later.LockFilePath()));
    }
    {
        SCOPED_TRACE("a program that puts a new link at the lock's name at each ask");
        SingleInstance later(QStringLiteral("KwlNewLinkEachAsk"), timing);
        const QByteArray lock = QFile::encodeName(later.LockFilePath());
        const auto newLink = [&lock] {
            const QByteArray beside = lock + ".new";
            ::unlink(beside.constData());
            (void)!::symlink("/nowhere/at/all", beside.constData());
            ::rename(beside.constData(), lock.constData());
        };
        newLink();
        SlowProgram running(later.ServerName(), std::nullopt, newLink);
        ASSERT_TRUE(running.IsListening());
        const Clock::time_point started = Clock::now();
        // Its own window, without a lock: the log says so.
        EXPECT_TRUE(later.TryAcquire({ project }));
        EXPECT_LT(Clock::now() - started, bound);
        EXPECT_FALSE(IsHeldLocked(later.LockFilePath()));
        later.Listen([](const QStringList&) {});
        const QByteArray log = OwnSessionLog();
        EXPECT_TRUE(log.contains("this program takes no lock")) << log.toStdString();
        ::unlink(lock.constData());
    }
    {
        SCOPED_TRACE("a process that holds the turn at the lock's folder");
        const QString name = QStringLiteral("KwlTurnHeld");
        SingleInstance first(name, timing);
        ASSERT_TRUE(first.TryAcquire());
        QStringList received;
        ASSERT_TRUE(first.Listen([&](const QStringList& paths) { received << paths; }));
        const int folder
            = ::open(QFile::encodeName(QFileInfo(first.LockFilePath()).absolutePath()).constData(),
                O_RDONLY | O_DIRECTORY | O_CLOEXEC);
        ASSERT_GE(folder, 0);
        ASSERT_EQ(::flock(folder, LOCK_EX | LOCK_NB), 0);
        SingleInstance later(name, timing);
        later.ServerName();
        bool acquired = true;
        SingleInstance::HandOverResult result = SingleInstance::HandOverResult::NotDelivered;
        const Clock::time_point started = Clock::now();
        Clock::duration took {};
        Beside trying([&] {
            acquired = later.TryAcquire({ project });
            result = later.HandOver({ project });
            took = Clock::now() - started;
        });
        trying.Finish();
        ::close(folder);
        EXPECT_FALSE(acquired);
        EXPECT_EQ(result, SingleInstance::HandOverResult::Delivered);
        EXPECT_LT(took, bound);
        EXPECT_EQ(received, QStringList { project });
        EXPECT_TRUE(later.TurnNotHad().contains(QStringLiteral("gave up waiting")))
            << later.TurnNotHad().toStdString();
    }
}

// Two starts at once, each with a project, while another process of the
// user holds the turn at the lock's folder: both wait for it in vain, one
// takes the lock and listens at once (as the program does), and the other
// reaches it near the end of its own time. The first answers only once
// that time is past, as a program slow to reach its event loop does: the
// second still hands its project over, and nothing is lost.
TEST(SingleInstanceTest, AStartThatReachesAProgramLateInItsTimeStillHandsItsProjectOver)
{
    SKIP_WITHOUT_ROOM_FOR_A_SOCKET();
    SingleInstanceTiming timing;
    timing.retry = 10ms;
    const QString name = QStringLiteral("KwlTwoWhileTheTurnIsHeld");
    const QStringList projects { QStringLiteral("/projects/One.kwxe"), QStringLiteral("/projects/Two.kwxe") };
    struct Start
    {
        std::unique_ptr<SingleInstance> instance;
        std::atomic<bool> tookTheLock = false;
        std::atomic<bool> ended = false;
        SingleInstance::HandOverResult result = SingleInstance::HandOverResult::NotDelivered;
    };
    Start starts[2];
    for (Start& start : starts) {
        start.instance = std::make_unique<SingleInstance>(name, timing);
        start.instance->ServerName();
    }
    const int folder
        = ::open(QFile::encodeName(QFileInfo(starts[0].instance->LockFilePath()).absolutePath()).constData(),
            O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    ASSERT_GE(folder, 0);
    ASSERT_EQ(::flock(folder, LOCK_EX | LOCK_NB), 0);

    const Clock::time_point started = Clock::now();
    std::optional<Beside> beside[2];
    for (int i = 0; i < 2; ++i)
        beside[i].emplace([&start = starts[i], project = projects[i]] {
            if (start.instance->TryAcquire({ project }))
                start.tookTheLock = true;
            else
                start.result = start.instance->HandOver({ project });
            start.ended = true;
        });
    const auto running = [&starts]() -> int {
        for (int i = 0; i < 2; ++i)
            if (starts[i].tookTheLock)
                return i;
        return -1;
    };
    while (running() < 0 && !(starts[0].ended && starts[1].ended))
        std::this_thread::sleep_for(1ms);
    const int first = running();
    ASSERT_GE(first, 0);
    Start& later = starts[1 - first];
    QStringList received;
    ASSERT_TRUE(starts[first].instance->Listen([&received](const QStringList& paths) { received << paths; }));
    // No event is served, so nothing is answered, until the later start's
    // time is past (or it gave up).
    while (!later.ended && Clock::now() < started + timing.handOver + kStartMargin + 500ms)
        std::this_thread::sleep_for(1ms);
    EXPECT_TRUE(WaitFor([&later] { return later.ended.load(); }));
    for (std::optional<Beside>& start : beside)
        start->Finish();
    ::close(folder);
    EXPECT_EQ(later.result, SingleInstance::HandOverResult::Delivered);
    EXPECT_EQ(received.join(u'\n').toStdString(), projects[1 - first].toStdString());
    for (const Start& start : starts)
        EXPECT_TRUE(start.instance->TurnNotHad().contains(QStringLiteral("gave up waiting")))
            << start.instance->TurnNotHad().toStdString();
}

// A later start that reaches a copy still starting (it holds the lock and
// listens, but its event loop has not run yet) waits for it however long a
// busy machine keeps it there: a start once gave up after its hand-over time
// on a copy that was about to take its project, and the project was not
// handed over. Events it serves on the way (a splash screen drawn) do not
// end its start: a start once gave up on it all the same. A copy that has
// come to its event loop and then answers no more is waited for no longer
// than any program that does not answer.
TEST(SingleInstanceTest, ALaterStartWaitsForACopyStillStartingButNotForOneThatStoppedAnswering)
{
    SKIP_WITHOUT_ROOM_FOR_A_SOCKET();
    SingleInstanceTiming timing;
    timing.handOver = 300ms;
    timing.retry = 10ms;
    // Longer than a later start gave a copy that did not answer.
    const auto pastItsTime = timing.handOver * 2 + kStartMargin + 500ms;
    struct Case
    {
        const char* what;
        bool startingStill;
        bool servedEventsOnTheWay = false; // as a splash screen drawn during the start does
    };
    const Case cases[] = {
        { "a copy still starting", true },
        { "a copy still starting that served events on the way", true, true },
        { "a copy that came to its event loop and stopped answering", false },
    };
    const QString project = QStringLiteral("/projects/Waited for.kwxe");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const QString name = QStringLiteral("KwlStillStarting%1").arg(&c - cases);
        SingleInstance first(name, timing);
        ASSERT_TRUE(first.TryAcquire());
        QStringList received;
        ASSERT_TRUE(first.Listen([&received](const QStringList& paths) { received << paths; }));
        if (c.servedEventsOnTheWay)
            QCoreApplication::processEvents();
        if (!c.startingStill)
            ServeUntilPastItsStart(first);
        SingleInstance later(name, timing);
        later.ServerName();
        std::atomic<bool> ended = false;
        SingleInstance::HandOverResult result = SingleInstance::HandOverResult::NotDelivered;
        const Clock::time_point started = Clock::now();
        Beside trying([&] {
            if (!later.TryAcquire({ project }))
                result = later.HandOver({ project });
            ended = true;
        });
        // No event is served meanwhile: the first answers nothing. (One
        // that stopped answering is given up on long before the minute.)
        const Clock::time_point lookedUntil = started + (c.startingStill ? pastItsTime : 60s);
        while (!ended && Clock::now() < lookedUntil)
            std::this_thread::sleep_for(1ms);
        EXPECT_EQ(ended.load(), !c.startingStill);
        trying.Finish();
        QCoreApplication::processEvents();
        EXPECT_EQ(result,
            c.startingStill ? SingleInstance::HandOverResult::Delivered
                            : SingleInstance::HandOverResult::NotDelivered);
        EXPECT_EQ(received, c.startingStill ? QStringList { project } : QStringList());
    }
}

} // namespace
