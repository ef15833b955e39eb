/*
 * Tests WriteFileThroughTemporary and WriteFileThroughTemporaryWith, which write new bytes to a
 * hidden temporary beside the target. The target is replaced only after the writing and an
 * optional check step succeed. The cases check that a failing check, a missing folder or a writer
 * that leaves its temporary empty keeps the old file. They also check that symbolic links are
 * followed to a regular file and stay links, and that any other node type is refused and left as
 * it was. Stale temporaries of killed saves must be cleared only when they are old, unlocked and
 * named exactly as a save names them. The last test runs the defaults tool under a file size
 * limit.
 */
#include "model/SafeFileWrite.h"

#include "foundation/FileNames.h"

#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <FileSizeLimit.h>
#include <SocketRoom.h>

#include <cstdio>
#include <cstring>
#include <ctime>
#include <fcntl.h>
#include <functional>
#include <sys/file.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

namespace {

// Returns an empty array when the file cannot be opened, so a missing file reads the same as an
// empty one.
QByteArray ReadAll(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// What a symbolic link names; empty when the path is no link.
QString LinkText(const QString& path)
{
    char text[4096];
    // readlink adds no terminator, so the returned length bounds the bytes used. A failure or a
    // non-link gives -1 and so an empty string.
    const ssize_t length = ::readlink(QFile::encodeName(path).constData(), text, sizeof text);
    return length > 0 ? QFile::decodeName(QByteArray(text, length)) : QString();
}

TEST(SafeFileWriteTest, ReplacesOnlyWithACompleteFileAndLeavesNoTemporary)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString target = dir.filePath(QStringLiteral("Bench.kwxe"));
    QString error;
    ASSERT_TRUE(WriteFileThroughTemporary(target, QByteArrayLiteral("old"), {}, &error)) << error.toStdString();

    // A step that fails after the new bytes are written abandons the write.
    EXPECT_FALSE(WriteFileThroughTemporary(target, QByteArrayLiteral("new and longer"), [](QString* e) {
        *e = QStringLiteral("refused");
        return false;
    }, &error));
    EXPECT_EQ(error, QStringLiteral("refused"));
    EXPECT_EQ(ReadAll(target), QByteArrayLiteral("old"));

    // A folder that is gone cannot take the temporary file.
    EXPECT_FALSE(WriteFileThroughTemporary(dir.filePath(QStringLiteral("gone/x.kwxe")), "x", {}, &error));
    EXPECT_FALSE(error.isEmpty());

    ASSERT_TRUE(WriteFileThroughTemporary(target, QByteArrayLiteral("new"), {}, &error));
    EXPECT_EQ(ReadAll(target), QByteArrayLiteral("new"));
    // Hidden files are listed too, so a temporary left by either failed attempt would show up
    // here.
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList{QStringLiteral("Bench.kwxe")});
}

TEST(SafeFileWriteTest, ASymbolicLinkStaysALinkAndItsFileIsReplaced)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    ASSERT_TRUE(QDir(dir.path()).mkpath(QStringLiteral("real")));
    const QString real = dir.filePath(QStringLiteral("real/Bench.kwxe"));
    // Every link is made before any write. The chain case names Rel.kwxe, which is itself
    // relative. The last case names a file that does not exist yet, so the write must create it
    // through the link.
    const struct
    {
        const char* name;
        QString link;
        QString pointsTo;  // what the link names, as written
        QString finalFile; // the file that takes the new bytes
    } cases[] = {
        { "absolute link", dir.filePath(QStringLiteral("Abs.kwxe")), real, real },
        { "relative link", dir.filePath(QStringLiteral("Rel.kwxe")), QStringLiteral("real/Bench.kwxe"), real },
        { "link to a link", dir.filePath(QStringLiteral("Chain.kwxe")), QStringLiteral("Rel.kwxe"), real },
        { "link to no file yet", dir.filePath(QStringLiteral("New.kwxe")), QStringLiteral("real/New.kwxe"),
          dir.filePath(QStringLiteral("real/New.kwxe")) },
    };
    for (const auto& c : cases)
        ASSERT_EQ(::symlink(c.pointsTo.toUtf8().constData(), c.link.toUtf8().constData()), 0) << c.name;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        QString error;
        // real is reset to "old" through its direct path each round, so every round starts from
        // the same content.
        ASSERT_TRUE(WriteFileThroughTemporary(real, QByteArrayLiteral("old"), {}, &error)) << error.toStdString();
        const QByteArray bytes = QByteArray("new through ") + c.name;
        ASSERT_TRUE(WriteFileThroughTemporary(c.link, bytes, {}, &error)) << error.toStdString();
        // The link text must be unchanged: the new bytes go into the file at the end of the link,
        // not in place of the link.
        EXPECT_EQ(LinkText(c.link), c.pointsTo);
        EXPECT_EQ(ReadAll(c.finalFile), bytes);
        EXPECT_EQ(ReadAll(c.link), bytes);
    }
    // Only the two final files remain in real, so no temporary was left beside them.
    EXPECT_EQ(QDir(dir.filePath(QStringLiteral("real"))).entryList(QDir::Files | QDir::Hidden),
              (QStringList{QStringLiteral("Bench.kwxe"), QStringLiteral("New.kwxe")}));
}

// A link that leads to anything but a regular file is refused: the node
// stays what it was and no temporary is left. (A device node would need
// root to make; a pipe and a socket take the same path.)
TEST(SafeFileWriteTest, OnlyARegularFileIsReplacedWhereverALinkLeads)
{
    SKIP_WITHOUT_ROOM_FOR_A_SOCKET();
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const auto at = [&](const char* name) { return dir.filePath(QString::fromUtf8(name)); };
    const QByteArray pipe = QFile::encodeName(at("pipe"));
    ASSERT_EQ(::mkfifo(pipe.constData(), 0600), 0);
    const int listener = ::socket(AF_UNIX, SOCK_STREAM, 0);
    ASSERT_GE(listener, 0);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    const QByteArray socketPath = QFile::encodeName(at("socket"));
    // sun_path must also hold the terminator, which the zeroed address supplies. A long temporary
    // folder path fails here rather than at bind.
    ASSERT_LT(socketPath.size(), qsizetype(sizeof address.sun_path));
    std::memcpy(address.sun_path, socketPath.constData(), static_cast<std::size_t>(socketPath.size()));
    ASSERT_EQ(::bind(listener, reinterpret_cast<const sockaddr*>(&address), sizeof address), 0);
    ASSERT_TRUE(QDir(dir.path()).mkpath(QStringLiteral("folder")));
    const struct
    {
        const char* link;
        const char* pointsTo;
        const char* node; // what must still be there afterwards
        mode_t type;
    } cases[] = {
        { "ToPipe.kwxe", "pipe", "pipe", S_IFIFO },
        { "ToSocket.kwxe", "socket", "socket", S_IFSOCK },
        { "ToFolder.kwxe", "folder", "folder", S_IFDIR },
        { "Loop.kwxe", "Loop.kwxe", "Loop.kwxe", S_IFLNK },
    };
    for (const auto& c : cases)
        ASSERT_EQ(::symlink(c.pointsTo, QFile::encodeName(at(c.link)).constData()), 0) << c.link;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.link);
        // Each node is written both through its link and by its own path. For the looping link
        // both are the same path.
        for (const QString& target : { at(c.link), at(c.node) }) {
            QString error;
            EXPECT_FALSE(WriteFileThroughTemporary(target, QByteArrayLiteral("grid state"), {}, &error));
            // The error must begin with the display name of the path as it was passed in, followed
            // by a colon and a space.
            EXPECT_TRUE(error.startsWith(DisplayFileName(target) + QStringLiteral(": "))) << error.toStdString();
            struct stat status
            {
            };
            // lstat checks the node itself without following it, so a link replaced by a file
            // would be caught.
            ASSERT_EQ(::lstat(QFile::encodeName(at(c.node)).constData(), &status), 0);
            EXPECT_EQ(status.st_mode & S_IFMT, c.type);
        }
    }
    ::close(listener);
    // QDir::System also lists pipes and sockets, so a leftover temporary of any node type would be
    // found.
    EXPECT_TRUE(QDir(dir.path()).entryList({ QStringLiteral(".kwlsave-*") }, QDir::Files | QDir::Hidden | QDir::System).isEmpty());
}

TEST(SafeFileWriteTest, TemporariesOfKilledSavesAreClearedWhenNoOneHoldsThem)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    // Creates a file and sets both its access and modification times to age seconds in the past.
    auto make = [&](const char* name, std::time_t age) {
        const QString path = dir.filePath(QString::fromLatin1(name));
        QFile file(path);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("part of an old save");
        file.close();
        const std::time_t when = std::time(nullptr) - age;
        const timespec times[2] = { { when, 0 }, { when, 0 } };
        EXPECT_EQ(::utimensat(AT_FDCWD, path.toUtf8().constData(), times, 0), 0);
        return path;
    };
    // Sixty seconds past the threshold, so these files count as stale however the threshold is
    // compared.
    constexpr std::time_t old = kStaleTemporaryAgeSeconds + 60;
    make(".kwlsave-A0B1C2.tmp", old); // left by a killed save
    make(".kwlsave-F0E1D2.tmp", 5); // a save may still be writing it
    const QString held = make(".kwlsave-0D1E2F.tmp", old); // a live save holds it
    make(".Xy34Zw.tmp", old); // not this program's
    make("Notes.kwlsave-A0B1C2.tmp", old);
    // Names of the same length that no save makes: a user's files.
    make(".kwlsave-resume.tmp", old);
    make(".kwlsave-Ab12Cd.tmp", old);
    make(".kwlsave-A0 B1C.tmp", old);
    // An exclusive lock on the held file stands in for a live save that is still writing it.
    const int holder = ::open(held.toUtf8().constData(), O_RDONLY);
    ASSERT_GE(holder, 0);
    ASSERT_EQ(::flock(holder, LOCK_EX | LOCK_NB), 0);

    // The temporary of a save is recognisable by its name.
    QStringList during;
    QString error;
    // The check step takes a snapshot of the names of the save's own form: a dot, kwlsave-, six
    // uppercase hex digits, then .tmp.
    ASSERT_TRUE(WriteFileThroughTemporary(
        dir.filePath(QStringLiteral("Bench.kwxe")), "new",
        [&](QString*) {
            during = QDir(dir.path())
                         .entryList(QDir::Files | QDir::Hidden)
                         .filter(QRegularExpression(QStringLiteral("^\\.kwlsave-[0-9A-F]{6}\\.tmp$")));
            return true;
        },
        &error))
        << error.toStdString();
    ::close(holder);
    // Four names match the pattern, but only three are present during the step. The old, unheld
    // A0B1C2 is already gone, so clearing happens before the check step runs.
    EXPECT_EQ(during.size(), 3); // the fresh one, the held one and the save's own

    QStringList left = QDir(dir.path()).entryList(QDir::Files | QDir::Hidden);
    left.sort();
    // Only .kwlsave-A0B1C2.tmp is gone. The held file, the fresh file and every name outside the
    // save's pattern stay, including lowercase hex, a space, and letters beyond F.
    EXPECT_EQ(left.join(QStringLiteral(" | ")).toStdString(),
        ".Xy34Zw.tmp | .kwlsave-0D1E2F.tmp | .kwlsave-A0 B1C.tmp | .kwlsave-Ab12Cd.tmp | "
        ".kwlsave-F0E1D2.tmp | .kwlsave-resume.tmp | Bench.kwxe | Notes.kwlsave-A0B1C2.tmp");
}

// A writer that writes by name must fill the temporary it is given: one
// that answers true having written elsewhere (a name it mangled) or nothing
// must not leave an empty file in the target's place.
TEST(SafeFileWriteTest, AWriterThatLeavesItsTemporaryEmptyFailsAndTheOldFileStays)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString target = dir.filePath(QStringLiteral("Bench.ikwx"));
    const QByteArray elsewhere = QFile::encodeName(dir.filePath(QStringLiteral("elsewhere.ikwx")));
    // Writes the 10 bytes of "<Package/>" and reports success only if opening, writing and closing
    // all succeed.
    auto writeTo = [](const QByteArray& name) {
        FILE* file = std::fopen(name.constData(), "wb");
        return file && std::fputs("<Package/>", file) >= 0 && std::fclose(file) == 0;
    };
    const struct
    {
        const char* name;
        std::function<bool(const QByteArray&)> writer;
    } cases[] = {
        { "wrote another file", [&](const QByteArray&) { return writeTo(elsewhere); } },
        { "wrote nothing", [](const QByteArray&) { return true; } },
        { "said it failed",
            [&](const QByteArray& name) {
                writeTo(name);
                return false;
            } },
    };
    QString error;
    ASSERT_TRUE(WriteFileThroughTemporary(target, QByteArrayLiteral("old"), {}, &error));
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        error.clear();
        // Every case must fail with a message, keep the old bytes, and leave no temporary behind.
        // The stray file from the first case is removed before the listing.
        EXPECT_FALSE(WriteFileThroughTemporaryWith(target, c.writer, &error));
        EXPECT_FALSE(error.isEmpty());
        EXPECT_EQ(ReadAll(target), QByteArrayLiteral("old"));
        QFile::remove(QFile::decodeName(elsewhere));
        EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden),
            QStringList { QStringLiteral("Bench.ikwx") });
    }

    // Given the temporary's own bytes, the writer reaches it in a folder
    // whose name is not UTF-8 too.
    const QByteArray latin1 = QFile::encodeName(dir.path()) + QByteArrayLiteral("/caf\xe9");
    ASSERT_EQ(::mkdir(latin1.constData(), 0700), 0);
    const QByteArray inLatin1 = latin1 + QByteArrayLiteral("/Bench.ikwx");
    ASSERT_TRUE(WriteFileThroughTemporaryWith(DecodeFileName(inLatin1), writeTo, &error))
        << error.toStdString();
    FILE* file = std::fopen(inLatin1.constData(), "rb");
    ASSERT_TRUE(file);
    char text[32] = {};
    // 10 is the length of "<Package/>", so the file holds exactly what the writer wrote.
    EXPECT_EQ(std::fread(text, 1, sizeof text, file), 10U);
    std::fclose(file);
    EXPECT_STREQ(text, "<Package/>");
    EXPECT_EQ(::unlink(inLatin1.constData()), 0);
    EXPECT_EQ(::rmdir(latin1.constData()), 0);
}

TEST(SafeFileWriteTest, TheDefaultsToolKeepsItsOldOutputOnAFullDisk)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString description = dir.filePath(QStringLiteral("Defaults.txt"));
    const QString output = dir.filePath(QStringLiteral("DefMats.KWDE"));
    QFile text(description);
    ASSERT_TRUE(text.open(QIODevice::WriteOnly));
    text.write("material: Birch\nkerf: 1/8 in\nsize: 3/4 in x 48 in x 96 in\n");
    text.close();
    QFile old(output);
    ASSERT_TRUE(old.open(QIODevice::WriteOnly));
    old.write("old defaults");
    old.close();
    const QByteArray tool = QByteArrayLiteral(KWL_DEFMATS_TOOL);
    const QByteArray in = QFile::encodeName(description);
    const QByteArray out = QFile::encodeName(output);
    // execl returns only when it fails, so a status of 127 means the tool never ran. A nonzero
    // status other than 127 means the tool ran and failed under the limit.
    const int status = kwl::testing::ExitStatusUnderFileSizeLimit(16, [&] {
        ::execl(tool.constData(), tool.constData(), in.constData(), out.constData(), static_cast<char*>(nullptr));
        return 127;
    });
    EXPECT_NE(status, 0);
    EXPECT_NE(status, 127);
    EXPECT_EQ(ReadAll(output), QByteArrayLiteral("old defaults"));
    // Only the description and the old output remain, so the failed run left no temporary.
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden).size(), 2);

    // Without the limit the tool writes the library.
    EXPECT_EQ(kwl::testing::ExitStatusUnderFileSizeLimit(RLIM_INFINITY, [&] {
        ::execl(tool.constData(), tool.constData(), in.constData(), out.constData(), static_cast<char*>(nullptr));
        return 127;
    }), 0);
    // The unlimited run must produce more than 16 bytes, which confirms that the limit of 16 was
    // too small for the real output.
    EXPECT_GT(ReadAll(output).size(), 16);
}

}  // namespace
