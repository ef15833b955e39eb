// The program told to end by a signal (a logout, a shutdown, a closed
// terminal, Ctrl+C) stores what a close stores: the materials library, the
// preferences, the grid layouts, the window's placement. A signal that comes
// while a modal dialog holds the program ends it as well.
#include "EndChildRun.h"
#include "KeptEdits.h"

#include "shell/CMainFrame.h"

#include <CaseName.h>
#include <SocketRoom.h>

#include <QApplication>
#include <QTimer>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>

#include <csignal>
#include <optional>

#include <signal.h>
#include <sys/types.h>

namespace {

struct EndCase
{
    const char* name;
    int signal;
    const char* signalName;
    const char* mode; // the child's argument: "", "dialog" or "run"
};

class EndRequestTest : public ::testing::TestWithParam<EndCase>
{ };

TEST_P(EndRequestTest, TheProgramToldToEndStoresWhatACloseStores)
{
    SKIP_WITHOUT_ROOM_FOR_A_SOCKET();
    const EndCase& c = GetParam();
    QTemporaryDir root;
    ASSERT_TRUE(root.isValid());
    ProgramRun run(root);
    run.SetProgram(QStringLiteral(KWL_END_REQUEST_CHILD));
    QProcess child;
    run.Start(child, *c.mode ? QStringList { QString::fromLatin1(c.mode) } : QStringList());

    const std::optional<ChildReady> ready = ReadReady(child);
    ASSERT_TRUE(ready) << child.readAllStandardError().toStdString();
    const QString& prefsFile = ready->prefsFile;
    const QString& gridStateFile = ready->gridStateFile;
    const QString& libraryFolder = ready->libraryFolder;
    const QString& material = ready->material;
    const int divider = ready->divider;
    // The edits may be stored already (a moment after each change), or by
    // the end: stored they are either way.

    ASSERT_EQ(::kill(static_cast<pid_t>(child.processId()), c.signal), 0);
    // Far beyond the program's own bound, for a loaded machine.
    ASSERT_TRUE(child.waitForFinished(60000));
    EXPECT_EQ(child.exitStatus(), QProcess::NormalExit) << child.readAllStandardError().toStdString();
    EXPECT_EQ(child.exitCode(), 0);

    EXPECT_EQ(StoredPrice(libraryFolder, material), std::optional<double>(41.0));
    EXPECT_EQ(StoredDivider(prefsFile), divider);
    EXPECT_GT(QFileInfo(gridStateFile).size(), 0);
    EXPECT_TRUE(run.Settings().contains("WPShowCmd")) << run.Settings().toStdString();
    const QByteArray log = run.SessionLog();
    const QByteArray told = "Told to end by " + QByteArray(c.signalName);
    const qsizetype toldAt = log.indexOf(told);
    const qsizetype exitAt = log.indexOf("ExitInstance", toldAt);
    EXPECT_GE(toldAt, 0) << log.toStdString();
    EXPECT_GT(exitAt, toldAt) << log.toStdString();
    EXPECT_GT(log.indexOf("Called StoreIfDirty", exitAt), exitAt) << log.toStdString();
}

INSTANTIATE_TEST_SUITE_P(Signals, EndRequestTest,
    ::testing::Values(EndCase { "SIGTERM", SIGTERM, "SIGTERM", "" },
        EndCase { "SIGHUP", SIGHUP, "SIGHUP", "" },
        // Ctrl+C and Ctrl+\ in the terminal the program was started from.
        EndCase { "SIGINT", SIGINT, "SIGINT", "" }, EndCase { "SIGQUIT", SIGQUIT, "SIGQUIT", "" },
        EndCase { "SIGTERM while the About box is open", SIGTERM, "SIGTERM", "dialog" },
        EndCase { "SIGHUP while the About box is open", SIGHUP, "SIGHUP", "dialog" },
        EndCase { "SIGINT while the About box is open", SIGINT, "SIGINT", "dialog" },
        EndCase { "SIGTERM while an optimization runs", SIGTERM, "SIGTERM", "run" }),
    [](const ::testing::TestParamInfo<EndCase>& row) { return kwl::testing::CaseName(row.param.name); });

class SessionEndTest : public ShellTest
{ };

// The desktop session ends the program with a quit of the application while
// its window is up. The session has had its chance to ask about the project
// (or allowed no question): the end asks nothing, ends the loop and stores
// as on a signal, and the log names the changes not saved.
TEST_F(SessionEndTest, TheSessionsQuitEndsTheProgramWithoutASecondQuestion)
{
    CKerfwellPlusApp& app = Start();
    app.GetDocument()->AppendPart(new CMilledPart());
    ASSERT_TRUE(app.GetDocument()->IsModified());
    ASSERT_TRUE(app.GetMainFrame()->isVisible());
    QTimer::singleShot(0, [] {
        QEvent quit(QEvent::Quit);
        QCoreApplication::sendEvent(QCoreApplication::instance(), &quit);
    });
    // Only a bound for a program that does not end: it fails the test.
    QTimer bound;
    bound.setSingleShot(true);
    QObject::connect(&bound, &QTimer::timeout, [] { QCoreApplication::exit(1); });
    bound.start(60000);
    EXPECT_EQ(QApplication::exec(), 0);
    EXPECT_TRUE(app.IsEnding());
    EXPECT_TRUE(m_messages.isEmpty()) << m_messages.join(QLatin1Char('\n')).toStdString();
    app.ExitInstance();
    const QStringList lines = LogLines();
    const qsizetype told = lines.lastIndexOf(QStringLiteral("Told to end by the desktop session"));
    ASSERT_GE(told, 0);
    EXPECT_TRUE(lines.mid(told).contains(QStringLiteral("The project's unsaved changes were not saved: \"Untitled\"")))
        << lines.mid(told).join(QLatin1Char('\n')).toStdString();
    EXPECT_TRUE(lines.mid(told).contains(QStringLiteral("Called StoreIfDirty")));
}

} // namespace
