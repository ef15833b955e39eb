// The program told to end by a signal (a logout, a shutdown, a closed
// terminal) stores what a close stores: the materials library, the
// preferences, the grid layouts, the window's placement. A signal that comes
// while a modal dialog holds the program ends it as well.
#include "ProgramRunSupport.h"

#include "shell/CMainFrame.h"

#include <CaseName.h>
#include <SocketRoom.h>

#include "model/CMaterials.h"
#include "model/CMoney.h"
#include "model/CSGSizeCost.h"
#include "model/MaterialsFiles.h"
#include "model/SheetGoodSizeCost.h"
#include "model/SizeCostFactory.h"

#include <platform/IniFile.h>

#include <QApplication>
#include <QElapsedTimer>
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
    const char* mode; // the child's argument: "", "dialog" or "run"
};

// The price of the first row of the named material in the library file of
// the folder; nothing when the file or the material is missing.
std::optional<double> StoredPrice(const QString& folder, const QString& material)
{
    if (!GetSizeCostFactory())
        InstallSizeCostFactory(std::make_unique<SizeCostFactory<SheetGoodSizeCost, CSGSizeCost>>());
    const QString path = MaterialsFiles::PathIn(folder, MaterialsFiles::kLibraryFile);
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return std::nullopt;
    CMaterials library(true);
    try {
        library.FromBytes(file.readAll(), path);
    } catch (const std::exception&) {
        return std::nullopt;
    }
    for (const auto& entry : library.GetMaterials())
        if (entry->GetName() == material && !entry->GetSizeCosts().empty())
            return entry->GetSizeCosts().front()->GetUnitCost().AsReal();
    return std::nullopt;
}

int StoredDivider(const QString& prefsFile)
{
    return platform::IniFile::ReadInt(
        QFile::encodeName(prefsFile).toStdString(), u"UI Raw Materials", u"Horz Resize Bar", -1);
}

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

    // Its line once the edits are made (and the dialog is up).
    QElapsedTimer clock;
    clock.start();
    const qint64 bound = std::chrono::milliseconds(kProgramStart).count();
    while (!child.canReadLine() && child.state() != QProcess::NotRunning && !clock.hasExpired(bound))
        child.waitForReadyRead(int(std::max<qint64>(1, bound - clock.elapsed())));
    const QStringList ready = QString::fromUtf8(child.readLine()).trimmed().split(QLatin1Char('\t'));
    ASSERT_EQ(ready.size(), 6) << child.readAllStandardError().toStdString();
    ASSERT_EQ(ready[0], QStringLiteral("ready"));
    const QString prefsFile = ready[1];
    const QString gridStateFile = ready[2];
    const QString libraryFolder = ready[3];
    const QString material = ready[4];
    const int divider = ready[5].toInt();
    ASSERT_FALSE(material.isEmpty());
    // Nothing of it is stored before the end.
    EXPECT_NE(StoredPrice(libraryFolder, material), std::optional<double>(41.0));
    EXPECT_NE(StoredDivider(prefsFile), divider);
    EXPECT_FALSE(QFileInfo::exists(gridStateFile));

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
    const QByteArray told = "Told to end by " + QByteArray(c.signal == SIGTERM ? "SIGTERM" : "SIGHUP");
    const qsizetype toldAt = log.indexOf(told);
    const qsizetype exitAt = log.indexOf("ExitInstance", toldAt);
    EXPECT_GE(toldAt, 0) << log.toStdString();
    EXPECT_GT(exitAt, toldAt) << log.toStdString();
    EXPECT_GT(log.indexOf("Called StoreIfDirty", exitAt), exitAt) << log.toStdString();
}

INSTANTIATE_TEST_SUITE_P(Signals, EndRequestTest,
    ::testing::Values(EndCase { "SIGTERM", SIGTERM, "" }, EndCase { "SIGHUP", SIGHUP, "" },
        EndCase { "SIGTERM while the About box is open", SIGTERM, "dialog" },
        EndCase { "SIGHUP while the About box is open", SIGHUP, "dialog" },
        EndCase { "SIGTERM while an optimization runs", SIGTERM, "run" }),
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
