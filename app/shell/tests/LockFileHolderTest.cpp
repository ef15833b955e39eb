// Who holds a file this user cannot open, told by the system's list of
// locks. Inode numbers repeat across file systems: a lock on any file
// elsewhere with the same number once made a left-over at the lock's name
// count as held, and every start ended without a window.
#include "LockTestSupport.h"

#include "shell/LockFileHolder.h"

#include <QByteArray>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <fcntl.h>
#include <sched.h>
#include <sys/file.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>

#include <cstdlib>
#include <functional>
#include <vector>

namespace {

// The file of the cases: inode 7654 on device 254:1 ("fe:01"), whose mount
// is listed as device 0:42 ("00:2a").
constexpr ino_t kInode = 7654;
const std::vector<LockListDevice> kDevices = { { 254, 1 }, { 0, 42 } };

TEST(LockFileHolderTest, AFileIsHeldOnlyWhereTheListShowsALockOnItsDeviceAndInode)
{
    struct Case
    {
        const char* what;
        const char* locks;
        bool held;
    };
    const Case cases[] = {
        { "a whole-file lock on it", "1: FLOCK  ADVISORY  WRITE 4711 fe:01:7654 0 EOF\n", true },
        { "a lock of record on it, listed among others",
            "1: FLOCK  ADVISORY  WRITE 17 00:19:7654 0 EOF\n"
            "2: POSIX  ADVISORY  WRITE 4711 fe:01:7654 0 EOF\n",
            true },
        { "an open file's lock on it, on the device its mount names",
            "3: OFDLCK ADVISORY  READ  -1 00:2a:7654 0 EOF\n", true },
        { "the same inode number on another file system", "1: FLOCK  ADVISORY  WRITE 4711 00:19:7654 0 EOF\n",
            false },
        { "the device's numbers read as decimal", "1: FLOCK  ADVISORY  WRITE 4711 00:42:7654 0 EOF\n",
            false },
        { "another inode on the device", "1: FLOCK  ADVISORY  WRITE 4711 fe:01:17654 0 EOF\n", false },
        { "a process waiting for the lock", "1: -> FLOCK  ADVISORY  WRITE 4712 fe:01:7654 0 EOF\n", false },
        { "a lease", "1: LEASE  ACTIVE    READ  4711 fe:01:7654 0 EOF\n", false },
        { "a lock of no file", "1: POSIX  ADVISORY  WRITE 4711 <none>:0 0 EOF\n", false },
        { "an empty list", "", false },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(ListsAHeldLock(c.locks, kInode, kDevices), c.held);
    }
}

// The real list, read as a start reads it: each kind of lock this process
// takes on a file is found, on the device the file lies on.
TEST(LockFileHolderTest, TheSystemsListShowsEachKindOfLockOnTheFile)
{
    QTemporaryDir folder;
    const QByteArray path = QFile::encodeName(folder.filePath(QStringLiteral("lock")));
    // A lock of record over the whole file, taken with the command.
    auto recordLock = [](int command) {
        return [command](int fd) {
            struct flock record = {};
            record.l_type = F_WRLCK;
            record.l_whence = SEEK_SET;
            return ::fcntl(fd, command, &record) == 0;
        };
    };
    struct Case
    {
        const char* what;
        std::function<bool(int fd)> lock;
        LockHolder holder;
    };
    const Case cases[] = {
        { "no lock", [](int) { return true; }, LockHolder::Nobody },
        { "a whole-file lock", [](int fd) { return ::flock(fd, LOCK_EX | LOCK_NB) == 0; },
            LockHolder::Somebody },
        { "a lock of record", recordLock(F_SETLK), LockHolder::Somebody },
        { "an open file's lock", recordLock(F_OFD_SETLK), LockHolder::Somebody },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const int fd = ::open(path.constData(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
        ASSERT_GE(fd, 0);
        ASSERT_TRUE(c.lock(fd));
        struct stat file = {};
        ASSERT_EQ(::fstat(fd, &file), 0);
        EXPECT_EQ(HolderOfUnopenedFile(path.constData(), file), c.holder);
        ::close(fd);
        ::unlink(path.constData());
    }
}

// What stands where the system's list of locks is read, asked about a file
// this process holds locked: a list that shows nothing (masked, or of
// another PID namespace) shows no holder, and one that is no list tells
// nothing, at once. The program once read whatever file a variable of the
// environment named instead (so a start took a held lock for left over), and
// read without a limit: a pipe held the start for ever, and /dev/zero ended
// it for want of memory.
TEST(LockFileHolderTest, WhatStandsForTheListOfLocksIsReadOnlyWhenItIsAFileOfBoundedSize)
{
    if (!CanStandInForTheListOfLocks())
        GTEST_SKIP() << "this test process may not mount file systems here";
    QTemporaryDir folder;
    const QByteArray path = QFile::encodeName(folder.filePath(QStringLiteral("lock")));
    const int fd = ::open(path.constData(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
    ASSERT_GE(fd, 0);
    ASSERT_EQ(::flock(fd, LOCK_EX | LOCK_NB), 0);
    struct stat file = {};
    ASSERT_EQ(::fstat(fd, &file), 0);
    const QByteArray empty = QFile::encodeName(folder.filePath(QStringLiteral("empty")));
    ASSERT_TRUE(QFile(QFile::decodeName(empty)).open(QIODevice::WriteOnly));
    const QByteArray pipe = QFile::encodeName(folder.filePath(QStringLiteral("pipe")));
    ASSERT_EQ(::mkfifo(pipe.constData(), 0600), 0);
    // Far longer than the list of every lock a machine holds.
    const QByteArray huge = QFile::encodeName(folder.filePath(QStringLiteral("huge")));
    {
        QFile hugeFile(QFile::decodeName(huge));
        ASSERT_TRUE(hugeFile.open(QIODevice::WriteOnly) && hugeFile.resize(qint64(64) << 20));
    }
    struct Case
    {
        const char* what;
        QByteArray standIn; // none: the system's own list
        bool variable; // the one that once named a stand-in, set to the empty list
        LockHolder holder;
    };
    const Case cases[] = {
        { "the system's list", {}, false, LockHolder::Somebody },
        { "the system's list, with a variable naming an empty list", {}, true, LockHolder::Somebody },
        { "an empty list", empty, false, LockHolder::Nobody },
        { "a named pipe without a writer", pipe, false, LockHolder::Unknown },
        { "an endless device", "/dev/zero", false, LockHolder::Unknown },
        { "a file of 64 MiB", huge, false, LockHolder::Unknown },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const int answer = AnswerInAChild([&] {
            // A read that hangs ends the child, and fails the case.
            ::alarm(60);
            if (c.variable)
                ::setenv("KWL_TEST_LOCKS_LIST", empty.constData(), 1);
            if (!c.standIn.isEmpty() && !StandInForTheListOfLocks(c.standIn.constData()))
                return 1;
            return 10 + static_cast<int>(HolderOfUnopenedFile(path.constData(), file));
        });
        EXPECT_EQ(answer, 10 + static_cast<int>(c.holder));
    }
    ::close(fd);
}

// On a file system laid over others (an overlay whose layers lie on other
// file systems) a file's status names another device than the list of
// locks, which names the mount's: judged by the status alone, a held file
// would be taken for left over and removed. The overlay is mounted in a
// mount namespace of this test process's own.
TEST(LockFileHolderTest, AFileOnAnOverlayIsHeldOnTheDeviceOfItsMount)
{
    QTemporaryDir folder;
    const QByteArray base = QFile::encodeName(folder.path());
    const QByteArray lower = base + "/lower";
    const QByteArray layers = base + "/layers";
    const QByteArray merged = base + "/merged";
    for (const QByteArray& made : { lower, layers, merged })
        ASSERT_EQ(::mkdir(made.constData(), 0700), 0);
    if (::unshare(CLONE_NEWNS) != 0 || ::mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0
        || ::mount("kwl", layers.constData(), "tmpfs", 0, nullptr) != 0)
        GTEST_SKIP() << "this test process may not mount file systems here";
    ASSERT_EQ(::mkdir((layers + "/upper").constData(), 0700), 0);
    ASSERT_EQ(::mkdir((layers + "/work").constData(), 0700), 0);
    const QByteArray options
        = "lowerdir=" + lower + ",upperdir=" + layers + "/upper,workdir=" + layers + "/work";
    if (::mount("kwl", merged.constData(), "overlay", 0, options.constData()) != 0) {
        ::umount2(layers.constData(), MNT_DETACH);
        GTEST_SKIP() << "no overlay can be mounted here";
    }
    const QByteArray path = merged + "/lock";
    const int fd = ::open(path.constData(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
    ASSERT_GE(fd, 0);
    ASSERT_EQ(::flock(fd, LOCK_EX | LOCK_NB), 0);
    struct stat file = {};
    ASSERT_EQ(::fstat(fd, &file), 0);
    QFile locks(QStringLiteral("/proc/locks"));
    ASSERT_TRUE(locks.open(QIODevice::ReadOnly));
    const std::vector<LockListDevice> ofTheStatus = { { ::major(file.st_dev), ::minor(file.st_dev) } };
    const bool differs = !ListsAHeldLock(locks.readAll().toStdString(), file.st_ino, ofTheStatus);
    EXPECT_EQ(HolderOfUnopenedFile(path.constData(), file), LockHolder::Somebody);
    ::close(fd);
    ::umount2(merged.constData(), MNT_DETACH);
    ::umount2(layers.constData(), MNT_DETACH);
    if (!differs)
        GTEST_SKIP() << "the overlay's files name the device of its mount here";
}

} // namespace
