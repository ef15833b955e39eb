/*
 * Drives the program's shell through one in-process start at a time: each test calls the fixture's
 * Start, which yields the app whose document, view, main frame and commands it then works on, and
 * m_app.reset() ends that start before the next. Before a save or open command runs, m_chosenPath
 * is set to the path the command then uses as the one chosen, and m_messages gathers the messages
 * the commands show, so a test counts them. The start's log, the window placement, the
 * print-system guard, the command-line parsing and the tab geometry are checked, as are runs of
 * the real program and of the installation as separate processes.
 */
#include "HandOverTestSupport.h"
#include "ShellTestSupport.h"

#include "shell/CKWLView.h"
#include "shell/CMainFrame.h"
#include "shell/CMainTab.h"
#include "shell/CkwlCmdLineInfo.h"
#include "shell/ShellCommands.h"
#include "shell/ViewMgr.h"

#include "document/CKWLDoc.h"
#include "layouts/ui/ILayoutsFrame.h"
#include "layouts/ui/LayoutsViewMgr.h"
#include "foundation/UIResources.h"
#include "foundation/UserPrefsBase.h"
#include "model/CMaterials.h"
#include "model/CMilledPart.h"
#include "model/CSheetGoodEx.h"
#include "model/SheetGoodSizeCost.h"
#include "model/SizeCostFactory.h"

#include <platform/IniFile.h>

#include <QApplication>
#include <QDir>
#include <QProcess>
#include <QScreen>
#include <QTemporaryDir>
#include <QTest>

#include <filesystem>
#include <optional>

namespace {

TEST_F(ShellTest, AStartLogsItsStepsInOrderAndShowsTheFiveTabs)
{
    CKerfwellPlusApp& app = Start();
    const QStringList expected = {QStringLiteral("App Startup"), QStringLiteral("1.0"),
                                  QStringLiteral("Factories initialized"), QStringLiteral("User Prefs initialized"),
                                  QStringLiteral("Shared settings mgr loaded"), QStringLiteral("Materials loaded."),
                                  QStringLiteral("Main Frame created")};
    QStringList lines = LogLines();
    // Each start appends to the one log of this process: look at the last one.
    const qsizetype start = lines.lastIndexOf(QStringLiteral("App Startup"));
    // Without an "App Startup" line there is no start to look at, and the search below would run
    // over lines from no start at all.
    ASSERT_GE(start, 0);
    lines = lines.mid(start);
    // Each search begins at the index of the previous match, so every expected line must come at
    // or after the one before it, in the order listed.
    qsizetype at = 0;
    for (const QString& line : expected) {
        at = lines.indexOf(line, at);
        EXPECT_GE(at, 0) << line.toStdString();
    }

    CMainTab& tab = app.GetView()->GetTab();
    // Only three of the five texts are compared; the count makes sure the other two tabs are
    // there.
    ASSERT_EQ(tab.count(), 5);
    EXPECT_EQ(tab.tabText(0), QStringLiteral("Parts"));
    EXPECT_EQ(tab.tabText(2), QStringLiteral("B.O.M."));
    EXPECT_EQ(tab.tabText(4), QStringLiteral("Raw Materials"));
    EXPECT_EQ(app.GetView()->GetCurrentPage(), 0);
    EXPECT_FALSE(app.GetMainFrame()->HasLoadingSplash());

    // A click on the Reports tab shows the reports page alone.
    QTest::mouseClick(&tab, Qt::LeftButton, {}, tab.tabRect(3).center());
    // The tab's rectangle centre is clicked, as a user would, rather than setting the page
    // directly, so the click handling is what is tested.
    EXPECT_EQ(app.GetView()->GetCurrentPage(), 3);
    EXPECT_TRUE(app.GetView()->GetPage(3)->isVisible());
    EXPECT_FALSE(app.GetView()->GetPage(0)->isVisible());

    const QImage picture = app.GetView()->grab().toImage();
    ASSERT_FALSE(picture.isNull());
    // Clipping the tab strip to the picture keeps pixel() inside the image if the strip reaches
    // past the grabbed view.
    const QRect tabArea = tab.geometry() & picture.rect();
    int ink = 0;
    for (int y = tabArea.top(); y <= tabArea.bottom(); ++y)
        for (int x = tabArea.left(); x <= tabArea.right(); ++x)
            ink += qGray(picture.pixel(x, y)) < 100;
    EXPECT_GT(ink, 50); // the five tab texts
}

TEST_F(ShellTest, StartInstallsTheSizeCostFactoryAndExitReleasesTheDialogFont)
{
    // Clearing the factory first means the non-null factory after Start can only have been
    // installed by the start.
    InstallSizeCostFactory(nullptr);
    CKerfwellPlusApp& app = Start();
    EXPECT_NE(GetSizeCostFactory(), nullptr);
    // Asking for the dialog font makes sure one exists before the exit is expected to release it.
    GetDialogFont();
    app.ExitInstance();
    EXPECT_FALSE(IsDialogFontCreated());
}

TEST_F(ShellTest, FileCommandsRoundTripAProject)
{
    CKerfwellPlusApp& app = Start();
    QTemporaryDir folder;
    CKWLDoc& document = *app.GetDocument();
    auto* part = new CMilledPart();
    part->SetDescription(QStringLiteral("Shelf"));
    document.AppendPart(part);
    platform::CommandActions& commands = app.GetMainFrame()->GetCommands();

    // The save command takes this path as the user's choice.
    m_chosenPath = folder.filePath(QStringLiteral("Shelf.kwxe"));
    EXPECT_TRUE(commands.Trigger(ShellCommand::FileSaveAs));
    EXPECT_EQ(document.PathName(), m_chosenPath);
    EXPECT_FALSE(document.IsModified());

    // Page Setup and Print Setup are reached from the File menu.
    commands.UpdateActions();
    EXPECT_TRUE(commands.Find(ShellCommand::PageSetup)->isEnabled());
    EXPECT_TRUE(commands.Find(ShellCommand::FilePrintSetup)->isEnabled());
    EXPECT_TRUE(commands.Trigger(ShellCommand::FileNew));
    EXPECT_TRUE(document.GetPartList().empty());
    EXPECT_TRUE(document.PathName().isEmpty());

    // m_chosenPath still names the saved file, so the open reads back what the save wrote.
    EXPECT_TRUE(commands.Trigger(ShellCommand::FileOpen));
    ASSERT_EQ(document.GetPartList().size(), 1U);
    EXPECT_EQ(document.GetPartList()[0]->GetDescription(), QStringLiteral("Shelf"));

    document.GetPartList()[0]->SetDescription(QStringLiteral("Top"));
    // The document is marked modified explicitly, so the save that follows has a change whose flag
    // it must clear.
    document.SetModified();
    EXPECT_TRUE(commands.Trigger(ShellCommand::FileSave));
    EXPECT_FALSE(document.IsModified());
    // Reopening from disk shows the new description was written, not only kept in memory.
    EXPECT_TRUE(app.OpenDocumentFile(m_chosenPath));
    EXPECT_EQ(document.GetPartList()[0]->GetDescription(), QStringLiteral("Top"));
}

TEST_F(ShellTest, AFailedSaveKeepsTheWork)
{
    CKerfwellPlusApp& app = Start();
    CKWLDoc& document = *app.GetDocument();
    document.AppendPart(new CMilledPart());
    // A folder that does not exist makes the save fail: the test then expects exactly one message
    // and the document still unsaved, with its part and no path.
    m_chosenPath = QStringLiteral("/nonexistent-folder/Project.kwxe");
    EXPECT_FALSE(app.OnFileSaveAs());
    EXPECT_EQ(m_messages.size(), 1);
    EXPECT_TRUE(document.IsModified());
    EXPECT_EQ(document.GetPartList().size(), 1U);
    EXPECT_TRUE(document.PathName().isEmpty());
}

TEST_F(ShellTest, AProjectOnTheCommandLineThatCannotBeOpenedLeavesTheProgramOpen)
{
    QTemporaryDir folder;
    // Bytes that are not a project, under a project's extension, so the open fails on reading
    // rather than on finding the file.
    const QString damaged = folder.filePath(QStringLiteral("Damaged.kwxe"));
    QFile file(damaged);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("not a project");
    file.close();
    CKerfwellPlusApp& app = Start({damaged});
    QCoreApplication::processEvents(); // the queued report
    // The failed open yields one message, yet the window stays shown with an empty, untitled
    // document.
    EXPECT_EQ(m_messages.size(), 1);
    EXPECT_TRUE(app.GetMainFrame()->isVisible());
    EXPECT_TRUE(app.GetDocument()->GetPartList().empty());
    EXPECT_TRUE(app.GetDocument()->PathName().isEmpty());
}

TEST_F(ShellTest, ASecondStartHandsItsProjectToTheFirst)
{
    SKIP_WITHOUT_ROOM_FOR_A_SOCKET();
    // Both starts use this one instance name, so the later start finds the first and gives it the
    // path.
    CKerfwellPlusApp& first = Start({}, QStringLiteral("KwlHandOverTest"));
    QTemporaryDir folder;
    first.GetDocument()->AppendPart(new CMilledPart());
    m_chosenPath = folder.filePath(QStringLiteral("Handed.kwxe"));
    ASSERT_TRUE(first.OnFileSaveAs());
    // The first program is emptied after the save, so a project showing there afterwards can only
    // have come from the hand-over.
    first.OnFileNew();
    ASSERT_TRUE(first.GetDocument()->GetPartList().empty());

    EXPECT_TRUE(LaterStart(QStringLiteral("KwlHandOverTest"), {m_chosenPath}).HandedOver());
    // The hand-over reaches the first program through events, so the test polls until the document
    // has a path.
    WaitFor([&] { return !first.GetDocument()->PathName().isEmpty(); });
    EXPECT_EQ(first.GetDocument()->PathName(), m_chosenPath);
    EXPECT_EQ(first.GetDocument()->GetPartList().size(), 1U);
}

// What the running program wrote in its log stays; the second program adds
// one line saying why it ended, so that a user who sees no new window can
// find out.
TEST_F(ShellTest, ASecondProgramEndsAtOnceAndAddsOnlyWhyToTheLog)
{
    SKIP_WITHOUT_ROOM_FOR_A_SOCKET();
    // The fixture's start holds the lock for this name, so the real program started below finds it
    // held.
    Start({}, QStringLiteral("KerfwellPlusSoloInstance"));
    const QString log = SessionLog::Instance().GetPath();
    QFile before(log);
    ASSERT_TRUE(before.open(QIODevice::ReadOnly));
    const QByteArray content = before.readAll();
    before.close();
    QProcess second;
    // The second program runs with the test's own environment, so it finds the same lock and
    // writes to the same session log as the first.
    second.setProcessEnvironment(QProcessEnvironment::systemEnvironment());
    second.start(QStringLiteral(KWL_PROGRAM), {});
    ASSERT_TRUE(second.waitForFinished(20000));
    EXPECT_EQ(second.exitCode(), 0);
    QFile after(log);
    ASSERT_TRUE(after.open(QIODevice::ReadOnly));
    const QByteArray written = after.readAll();
    // The log must keep everything the first program wrote; only what follows those bytes is the
    // second program's.
    ASSERT_TRUE(written.startsWith(content)) << written.toStdString();
    const QByteArray added = written.mid(content.size());
    // Exactly one newline in the added part means one line; the expected text names the lock file
    // path SingleInstance gives for the same name.
    EXPECT_EQ(added.count('\n'), 1) << added.toStdString();
    EXPECT_TRUE(
        added.endsWith(QStringLiteral("A start without a project ended: its lock \"%1\" is held\n")
                           .arg(SingleInstance(QStringLiteral("KerfwellPlusSoloInstance")).LockFilePath())
                           .toUtf8()))
        << added.toStdString();
}

// The window's frame, title bar included, lies on the screen when it is
// restored: on a first start (maximized over a rectangle in the middle of
// the screen), and whatever placement was stored (a screen that is gone, a
// title bar above the screen, a window larger than the screen). A placement
// on the screen stays as it was.
TEST_F(ShellTest, TheRestoredFrameLiesOnTheScreen)
{
    struct Case
    {
        const char* name;
        // By the expectation below, a start is maximized for every value but 1, so 0 and 3 restore
        // maximized.
        int showCmd; // 0: nothing stored
        QRect stored;
        QRect kept; // the normal rectangle when it must not move
    };
    const Case cases[] = {
        { "a first start", 0, QRect(), QRect() },
        { "on a screen that is gone", 1, QRect(-3000, -2000, 500, 400), QRect() },
        { "the title bar above the screen", 3, QRect(100, -20, 500, 400), QRect() },
        { "larger than the screen", 1, QRect(0, 0, 5000, 4000), QRect() },
        { "on the screen", 1, QRect(100, 120, 500, 400), QRect(100, 120, 500, 400) },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        {
            // The profile beside the preferences, as the last run left it.
            const auto stored = [&](int value) {
                return c.showCmd ? std::optional<std::u16string>(QString::number(value).toStdU16String())
                                 : std::nullopt;
            };
            // The profile is named under XDG_DATA_HOME as the program's start reads it; encodeName
            // keeps the path's bytes as the file system has them.
            const std::filesystem::path profile = QFile::encodeName(
                QFile::decodeName(qgetenv("XDG_DATA_HOME")) + QStringLiteral("/KWL Solo/Profile.ini"))
                                                      .toStdString();
            ASSERT_TRUE(QDir().mkpath(QString::fromStdString(profile.parent_path().string())));
            // Right and bottom are written as left plus width and top plus height: for QRect(100,
            // 120, 500, 400) that is 600 and 520, not QRect's 599 and 519.
            ASSERT_TRUE(platform::IniFile::WriteStrings(profile,
                { { u"5.0", u"WPShowCmd", stored(c.showCmd) },
                    { u"5.0", u"WPNormL", stored(c.stored.left()) },
                    { u"5.0", u"WPNormT", stored(c.stored.top()) },
                    { u"5.0", u"WPNormR", stored(c.stored.left() + c.stored.width()) },
                    { u"5.0", u"WPNormB", stored(c.stored.top() + c.stored.height()) } }));
        }
        CMainFrame& frame = *Start().GetMainFrame();
        const QRect available = frame.screen()->availableGeometry();
        EXPECT_EQ(frame.isMaximized(), c.showCmd != 1);
        if (!c.showCmd) {
            // On a first start the normal rectangle is the default one, centred on the available
            // area and wider than half of it.
            EXPECT_EQ(frame.normalGeometry(), DefaultNormalRect(available));
            EXPECT_EQ(frame.normalGeometry().center(), available.center());
            EXPECT_GT(frame.normalGeometry().width(), available.width() / 2);
        }
        // Showing normal puts the frame at its normal rectangle; waiting for exposure lets the
        // frame geometry include the window manager's title bar.
        frame.showNormal();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&frame));
        EXPECT_TRUE(available.contains(frame.frameGeometry()))
            << frame.frameGeometry().x() << "," << frame.frameGeometry().y() << " "
            << frame.frameGeometry().width() << "x" << frame.frameGeometry().height();
        // The frame's top may not lie above the available area, so the title bar stays where it
        // can be grabbed.
        EXPECT_GT(frame.frameGeometry().top(), available.top() - 1);
        if (c.kept.isValid()) {
            EXPECT_EQ(frame.geometry(), c.kept);
        } else if (c.showCmd && c.stored.width() < available.width()) {
            EXPECT_EQ(frame.geometry().size(), c.stored.size());
        }
        // Each case needs a start of its own that reads the profile just written.
        m_app.reset();
    }
}

// How a normal rectangle is placed for its frame to lie on the available
// part of the screen.
TEST(MainFramePlacementTest, TheFrameIsMovedAndIfItMustShrunkOntoTheScreen)
{
    // The available area spans x 0 to 999 and y 30 to 729; the frame adds 4 left, 28 top, 4 right
    // and 4 bottom.
    const QRect available(0, 30, 1000, 700); // a panel at the top
    const QMargins frame(4, 28, 4, 4);
    const struct
    {
        QRect normal;
        QRect placed;
    } cases[] = {
        { QRect(100, 100, 500, 400), QRect(100, 100, 500, 400) }, // on the screen: stays
        { QRect(0, 0, 500, 400), QRect(4, 58, 500, 400) }, // the title bar under the panel
        { QRect(800, 600, 500, 400), QRect(496, 326, 500, 400) }, // pulled back from the corner
        { QRect(-3000, 9000, 500, 400), QRect(4, 326, 500, 400) }, // a screen that is gone
        { QRect(0, 0, 2000, 2000), QRect(4, 58, 992, 668) }, // shrunk to the room there is
    };
    for (const auto& c : cases) {
        const QRect placed = FitNormalRectOnScreen(c.normal, frame, available);
        EXPECT_EQ(placed, c.placed) << c.normal.x() << "," << c.normal.y();
        EXPECT_TRUE(available.contains(placed.marginsAdded(frame)));
    }
    // The default is three quarters of the area, 750 by 525, centred: x = (1000 - 750) / 2 = 125
    // and y = 30 + 87 = 117, the half pixel dropped.
    EXPECT_EQ(DefaultNormalRect(available), QRect(125, 117, 750, 525));
}

TEST_F(ShellTest, ThePrintSystemGuardSkipsOneStartAfterACrash)
{
    Start();
    // The last log line naming printer control shows what the most recent frame creation did with
    // the print system.
    auto guardLine = [] {
        const QStringList lines = LogLines();
        for (qsizetype i = lines.size() - 1; i >= 0; --i)
            if (lines[i].contains(QStringLiteral("printer control initialization")))
                return lines[i];
        return QString();
    };
    int starts = 0;
    auto startFrame = [&] {
        // The callback counts each time the frame starts the print system; returning true lets the
        // creation go on.
        CMainFrame frame([&] { ++starts; return true; });
        EXPECT_TRUE(frame.OnCreate());
    };
    startFrame();
    EXPECT_EQ(guardLine(), QStringLiteral("After printer control initialization"));
    EXPECT_EQ(starts, 1);
    GetUserPrefs()->SetFlag(2119, false); // a start that died in the print system
    // After such a flag the next creation postpones the print system, and the callback is not
    // called.
    startFrame();
    EXPECT_EQ(guardLine(), QStringLiteral("Postponed printer control initialization"));
    EXPECT_EQ(starts, 1);
    // The start after a postponed one runs the print system again: only one start is skipped.
    startFrame();
    EXPECT_EQ(guardLine(), QStringLiteral("After printer control initialization"));
    EXPECT_EQ(starts, 2);
}

TEST(MainViewGeometryTest, TabStripAndPageArea)
{
    struct Case
    {
        QRect client;
        QRect tab;
        QRect page;
    };
    // From the cases: the tab strip sits 5 in and 10 down, 25 high and as wide as the client less
    // 10, but never narrower than 620; the page begins at 43 and ends 7 above the client's bottom,
    // its top clamped to the bottom, leaving height 0, when the client is only 30 high.
    const Case cases[] = {
        {QRect(0, 0, 800, 600), QRect(5, 10, 790, 25), QRect(5, 43, 790, 550)},
        // Narrow: the tab keeps 620 pixels.
        {QRect(0, 0, 400, 600), QRect(5, 10, 620, 25), QRect(5, 43, 620, 550)},
        // Short: the page is empty at the client's bottom.
        {QRect(0, 0, 800, 30), QRect(5, 10, 790, 25), QRect(5, 30, 790, 0)},
    };
    for (const Case& c : cases) {
        const MainViewGeometry geometry = ComputeMainViewGeometry(c.client);
        EXPECT_EQ(geometry.tab, c.tab);
        EXPECT_EQ(geometry.page, c.page);
    }
}

TEST(CommandLineTest, SwitchesNamesAndImportFiles)
{
    struct Case
    {
        QStringList arguments;
        CkwlCmdLineInfo::ShellCommand command;
        QString file;
        std::uint32_t flags;
    };
    using Command = CkwlCmdLineInfo::ShellCommand;
    // From the cases: a .kwxe name is opened; a .csv or .TXT name, matched in either case, or "-i"
    // leaves a new project with flag 2; "-S" with "-w" gives 12; "-pt" takes the next argument as
    // a printer, not as the file.
    const Case cases[] = {
        {{}, Command::FileNew, {}, 0},
        {{QStringLiteral("/home/a/Bench.kwxe")}, Command::FileOpen, QStringLiteral("/home/a/Bench.kwxe"), 0},
        {{QStringLiteral("parts.csv")}, Command::FileNew, {}, 2},
        {{QStringLiteral("NOTES.TXT")}, Command::FileNew, {}, 2},
        {{QStringLiteral("-i"), QStringLiteral("Bench.kwxe")}, Command::FileNew, {}, 2},
        {{QStringLiteral("-S"), QStringLiteral("-w"), QStringLiteral("Bench.kwxe")}, Command::FileOpen,
         QStringLiteral("Bench.kwxe"), 12},
        {{QStringLiteral("-p"), QStringLiteral("Bench.kwxe")}, Command::FilePrint, QStringLiteral("Bench.kwxe"), 0},
        {{QStringLiteral("-pt"), QStringLiteral("Office"), QStringLiteral("Bench.kwxe")}, Command::FilePrintTo,
         QStringLiteral("Bench.kwxe"), 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.arguments.join(QLatin1Char(' ')).toStdString());
        CkwlCmdLineInfo info;
        info.Parse(c.arguments);
        EXPECT_EQ(info.GetShellCommand(), c.command);
        EXPECT_EQ(info.GetFileName(), c.file);
        EXPECT_EQ(info.GetFlags(), c.flags);
    }
}

TEST(InstallTest, TheInstalledProgramHasItsFiles)
{
    QTemporaryDir prefix;
    QProcess install;
    // cmake --install copies the build into a fresh prefix; two minutes is allowed, and the error
    // output is shown if the exit code is not zero.
    install.start(QStringLiteral(KWL_CMAKE_COMMAND),
                  {QStringLiteral("--install"), QStringLiteral(KWL_BINARY_DIR), QStringLiteral("--prefix"), prefix.path()});
    ASSERT_TRUE(install.waitForFinished(120000));
    ASSERT_EQ(install.exitCode(), 0) << install.readAllStandardError().toStdString();
    for (const char* file : {"bin/KWLSolo", "lib/libnestcore.so", "lib/libqzXmlUtility.so", "lib/libShareguard.so",
                             "share/kwlsolo/DefMats.KWDE", "share/applications/kwlsolo.desktop",
                             "share/mime/packages/kwlsolo-mime.xml"})
        EXPECT_TRUE(QFile::exists(QDir(prefix.path()).filePath(QString::fromLatin1(file)))) << file;
    EXPECT_TRUE(QDir(QDir(prefix.path()).filePath(QStringLiteral("share/kwlsolo/lang"))).exists());
}

} // namespace

#include "optimization/RunProgressDialog.h"

namespace {

// While the jobs of a run write parts and results, the main view does not
// paint; the progress dialog does.
TEST_F(ShellTest, TheLayoutsTabShowsTheLayoutsFrameOverTheOptimizedProject)
{
    CKerfwellPlusApp& app = Start();
    CMilledPart* part = AddBirchPart(app);
    ASSERT_TRUE(part);

    LayoutsViewMgr* layouts = app.GetView()->GetViewMgr()->GetLayoutsViewMgr();
    ASSERT_TRUE(layouts);
    QWidget* frame = layouts->GetFrame()->GetFrameWnd();
    // The layouts frame is the view's page 1 and stays hidden until its tab is chosen.
    EXPECT_EQ(app.GetView()->GetPage(1), frame);
    EXPECT_FALSE(frame->isVisible());

    CMainTab& tab = app.GetView()->GetTab();
    QTest::mouseClick(&tab, Qt::LeftButton, {}, tab.tabRect(1).center());
    EXPECT_EQ(app.GetView()->GetCurrentPage(), 1);
    EXPECT_TRUE(frame->isVisible());
    // Once shown, the frame fills the page rectangle, and the project has been optimized with a
    // current diagram.
    EXPECT_EQ(frame->geometry(), app.GetView()->GetPageRect());
    EXPECT_TRUE(app.GetDocument()->IsFullyOptimized());
    EXPECT_TRUE(layouts->GetCurrentDiagram());

    QTest::mouseClick(&tab, Qt::LeftButton, {}, tab.tabRect(0).center());
    EXPECT_FALSE(frame->isVisible());
}

TEST_F(ShellTest, TheViewDoesNotPaintWhileARunWritesTheProject)
{
    CKerfwellPlusApp& app = Start();
    CMilledPart* part = AddBirchPart(app);
    ASSERT_TRUE(part);

    bool paintingDuringRun = true;
    // Passing nullptr hands back the maker in use; the wrapper installed next records whether the
    // view paints when the dialog is made, then delegates to that maker.
    RunProgressDialogMaker real = SetRunProgressDialogMaker(nullptr);
    SetRunProgressDialogMaker([&](RunStartLatch& start, TaskProgressRows rows) {
        paintingDuringRun = app.GetView()->updatesEnabled();
        return real(start, std::move(rows));
    });
    EXPECT_TRUE(app.GetDocument()->Optimize(-1));
    // The real maker is put back before the checks, so later runs get the real dialog.
    SetRunProgressDialogMaker(real);
    EXPECT_FALSE(paintingDuringRun);
    // Painting is back on once the run is over.
    EXPECT_TRUE(app.GetView()->updatesEnabled());
    EXPECT_EQ(part->GetOptimizerPlacedCopies(), 2U);
}

} // namespace

namespace {

// The project's own file is refused by what it is, not by how it is named:
// a link or a "../" path to it too, while a name differing in case is
// another file.
TEST_F(ShellTest, TheExportDialogRefusesTheProjectsOwnFile)
{
    CKerfwellPlusApp& app = Start();
    QTemporaryDir folder;
    QDir(folder.path()).mkdir(QStringLiteral("sub"));
    app.GetDocument()->AppendPart(new CMilledPart());
    m_chosenPath = folder.filePath(QStringLiteral("Bench.kwxe"));
    ASSERT_TRUE(app.OnFileSaveAs());
    // A link to the project's file is a second name for the same file.
    ASSERT_TRUE(QFile::link(m_chosenPath, folder.filePath(QStringLiteral("Link.kwxe"))));
    ViewMgr& views = *app.GetView()->GetViewMgr();
    // All three paths reach the saved project: its own path, the link, and a path through
    // "sub/../"; each must be refused with one message.
    const QStringList refused = {m_chosenPath, folder.filePath(QStringLiteral("Link.kwxe")),
                                 folder.filePath(QStringLiteral("sub/../Bench.kwxe"))};
    for (const QString& path : refused) {
        SCOPED_TRACE(path.toStdString());
        m_chosenPath = path;
        m_messages.clear();
        QString chosen;
        EXPECT_FALSE(views.AskExportFileName(true, 2, 1006, chosen));
        EXPECT_EQ(m_messages.size(), 1);
    }
    // On a file system that tells case apart this names another file, so the export is accepted
    // and no message is shown.
    m_chosenPath = folder.filePath(QStringLiteral("BENCH.kwxe"));
    m_messages.clear();
    QString chosen;
    EXPECT_TRUE(views.AskExportFileName(true, 2, 1006, chosen));
    EXPECT_TRUE(m_messages.isEmpty());
}

} // namespace

namespace {

TEST_F(ShellTest, MenuTextsFollowTheHistoryAndTheLock)
{
    CKerfwellPlusApp& app = Start();
    platform::CommandActions& commands = app.GetMainFrame()->GetCommands();
    // UpdateActions sets texts and states first, so the texts read are those from before the lock.
    commands.UpdateActions();
    EXPECT_EQ(commands.Find(ShellCommand::LockProject)->text(), QStringLiteral("&Lock Project"));
    EXPECT_FALSE(commands.Find(ShellCommand::EditUndo)->isEnabled());
    app.GetDocument()->AppendPart(new CMilledPart());
    EXPECT_TRUE(commands.Trigger(ShellCommand::LockProject));
    commands.UpdateActions();
    // After the lock, the command's text reads as an unlock and it is checked, and Undo names the
    // lock as the step it would undo, on Ctrl+Z.
    EXPECT_EQ(commands.Find(ShellCommand::LockProject)->text(), QStringLiteral("Un&lock Project"));
    EXPECT_TRUE(commands.Find(ShellCommand::LockProject)->isChecked());
    EXPECT_EQ(commands.Find(ShellCommand::EditUndo)->text(), QStringLiteral("&Undo Lock Project"));
    EXPECT_EQ(commands.Find(ShellCommand::EditUndo)->shortcut(), QKeySequence(QStringLiteral("Ctrl+Z")));
}

} // namespace
