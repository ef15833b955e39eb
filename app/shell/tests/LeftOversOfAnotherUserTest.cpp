// What a user without privileges meets at the lock's and the socket's names
// that root never does: a file it may not read (its own without any
// permission, or another user's) and a socket of another user that it may
// not connect to. The real program runs as that user on folders of its own,
// from a copy that user reaches wherever the checkout lies. Each of these
// once refused every start for good.
#include "HandOverTestSupport.h"
#include "LockTestSupport.h"
#include "ProgramRunSupport.h"

#include <QDateTime>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

class LeftOversOfAnotherUserTest : public SavedProjectsTest
{
protected:
    void SetUp() override
    {
        SavedProjectsTest::SetUp();
        if (const std::string why = WhyNobodyCannotRunTheProgram(); !why.empty())
            GTEST_SKIP() << why;
    }

    // The run's folders and its copy of the program, all that user's.
    static bool GiveTheRunToNobody(ProgramRun& run, const QTemporaryDir& root)
    {
        return RunFromACopy(run, root.filePath(QStringLiteral("program"))) && GiveToNobody(root.path());
    }

    static QString Runtime(const ProgramRun& run, const char* extension)
    {
        return run.Folder("runtime") + QStringLiteral("/KerfwellPlusSoloInstance.")
            + QString::fromLatin1(extension);
    }
};

// A file at the lock's name that this user cannot read, long there: the
// start removes it, says so and runs. One that another user's program holds
// locked is that program's, and stays: the start ends quietly.
TEST_F(LeftOversOfAnotherUserTest, ALockFileTheUserCannotReadIsRemovedUnlessSomebodyHoldsIt)
{
    struct Case
    {
        const char* what;
        uid_t owner;
        mode_t mode;
        bool held;
    };
    const Case cases[] = {
        { "its own file without any permission", kNobody, 0, false },
        { "another user's file", 0, 0600, false },
        { "another user's file that its program holds locked", 0, 0600, true },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        QTemporaryDir root;
        ProgramRun run(root);
        ASSERT_TRUE(GiveTheRunToNobody(run, root));
        const QString lock = Runtime(run, "lock");
        QFile file(lock);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        ASSERT_EQ(file.write("1\nKWLSolo\nhere\n"), 15);
        ASSERT_TRUE(file.flush());
        ASSERT_TRUE(
            file.setFileTime(QDateTime::currentDateTime().addSecs(-60), QFileDevice::FileModificationTime));
        ASSERT_EQ(::fchown(file.handle(), c.owner, c.owner), 0);
        ASSERT_EQ(::fchmod(file.handle(), c.mode), 0);
        if (c.held)
            ASSERT_EQ(::flock(file.handle(), LOCK_EX | LOCK_NB), 0);
        else
            file.close();
        const QByteArray said
            = QStringLiteral("Lock file \"%1\": a file this user cannot read at its name, held by nobody in "
                             "the system's list of locks, was removed")
                  .arg(lock)
                  .toUtf8();

        QProcess program;
        RunAsNobody(program);
        if (c.held) {
            run.Start(program, {});
            EXPECT_TRUE(WaitFor([&] { return program.state() == QProcess::NotRunning; }, kProgramStart));
            EXPECT_EQ(program.exitCode(), 0) << program.readAllStandardError().toStdString();
            EXPECT_TRUE(QFileInfo::exists(lock));
            EXPECT_FALSE(run.SessionLog().contains(said));
        } else {
            ExpectAStartThatSaysItAndRuns(run, program, said);
            EXPECT_TRUE(IsHeldLocked(lock));
        }
        program.kill();
        program.waitForFinished();
    }
}

// A socket of another user at the socket's name, on which nothing listens:
// this user may not even try to connect to it, so it answers no one. It is
// removed (it once stayed, so that the program could not listen and every
// later start failed to hand its project over), and a later start hands
// over.
TEST_F(LeftOversOfAnotherUserTest, ASocketTheUserMayNotConnectToIsRemovedAndALaterStartHandsOver)
{
    QTemporaryDir root;
    ProgramRun run(root);
    const QString socket = Runtime(run, "socket");
    if (QFile::encodeName(socket).size() > kLongestSocketPath)
        GTEST_SKIP() << "the temporary folder lies too deep for a socket beside the lock";
    const QString project = run.Folder("home") + QStringLiteral("/Handed.kwxe");
    ASSERT_TRUE(QFile::copy(MakeProjects({ QStringLiteral("Handed.kwxe") }).front(), project));
    ASSERT_TRUE(GiveTheRunToNobody(run, root));
    ASSERT_TRUE(LeaveDeadSocket(socket));
    ASSERT_EQ(::chmod(QFile::encodeName(socket).constData(), 0755), 0);
    const QByteArray said
        = QStringLiteral("Hand-over socket \"%1\": a socket at its name, answering no one, was removed")
              .arg(socket)
              .toUtf8();

    QProcess first;
    RunAsNobody(first);
    ExpectAStartThatSaysItAndRuns(run, first, said);

    QProcess later;
    RunAsNobody(later);
    run.Start(later, { project });
    EXPECT_TRUE(WaitFor([&] { return later.state() == QProcess::NotRunning; }, kProgramStart));
    EXPECT_EQ(later.exitCode(), 0) << later.readAllStandardError().toStdString();
    EXPECT_TRUE(WaitFor([&] { return run.Settings().contains(QFile::encodeName(project)); }, kProgramStart))
        << run.Settings().toStdString();
    first.kill();
    first.waitForFinished();
}

} // namespace
