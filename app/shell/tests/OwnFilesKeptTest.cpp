// What the program keeps for the user outside the project (the materials
// library, the grid layouts and the divider, the window's placement and
// toolbar) is on disk a moment after the user's change, however the program
// ends later: also by a kill or a display that goes away, which run no code
// of the program's.
#include "EndChildRun.h"
#include "KeptEdits.h"

#include "shell/CMainFrame.h"

#include "foundation/CUserPrefs.h"
#include "foundation/OwnFilesKeeper.h"
#include "foundation/ProgramProfile.h"
#include "gridctrl/CUGRowMode.h"
#include "grids/CKerfwellGDM.h"
#include "grids/CSGSCGDM.h"
#include "grids/RMTree.h"
#include "model/CMoney.h"
#include "model/CSheetGoodEx.h"
#include "model/ISGSC.h"

#include <CaseName.h>
#include <SocketRoom.h>

#include <QDir>
#include <QLineEdit>
#include <QSignalSpy>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QToolBar>

#include <csignal>
#include <cstdint>
#include <cstring>
#include <functional>
#include <optional>

#include <signal.h>
#include <sys/types.h>

namespace {

// A display server of the test's own: Xvfb on a display it picks itself
// and names on its output (two tests at once never meet).
class OwnDisplay
{
public:
    ~OwnDisplay()
    {
        if (m_server.state() != QProcess::NotRunning) {
            m_server.kill();
            m_server.waitForFinished(60000);
        }
    }

    // False, with the reason, when none can be had here.
    bool Start(QString* why)
    {
        const QString program = QStandardPaths::findExecutable(QStringLiteral("Xvfb"));
        if (program.isEmpty()) {
            *why = QStringLiteral("no Xvfb here to be the display (scripts/setup installs it)");
            return false;
        }
        m_server.start(program,
            { QStringLiteral("-displayfd"), QStringLiteral("1"), QStringLiteral("-nolisten"),
                QStringLiteral("tcp"), QStringLiteral("-screen"), QStringLiteral("0"),
                QStringLiteral("1280x1024x24") });
        QElapsedTimer clock;
        clock.start();
        while (
            !m_server.canReadLine() && m_server.state() != QProcess::NotRunning && !clock.hasExpired(30000))
            m_server.waitForReadyRead(100);
        const QString number = QString::fromLatin1(m_server.readLine()).trimmed();
        if (number.isEmpty()) {
            *why = QStringLiteral("Xvfb gave no display: ")
                + QString::fromLocal8Bit(m_server.readAllStandardError());
            return false;
        }
        m_name = QLatin1Char(':') + number;
        return true;
    }

    QString Name() const { return m_name; }
    // The display goes away, as at a logout without a session manager.
    void End()
    {
        m_server.kill();
        m_server.waitForFinished(60000);
    }

private:
    QProcess m_server;
    QString m_name;
};

struct AbruptEnd
{
    const char* name;
    bool display; // the display goes away; otherwise SIGKILL
};

class AbruptEndTest : public ::testing::TestWithParam<AbruptEnd>
{
};

// A price typed and the divider dragged are on disk a moment later: the
// SIGKILL or the lost display that follows runs none of the program's code
// (its log never says "ExitInstance"), and loses neither.
TEST_P(AbruptEndTest, WhatTheRunKeepsIsOnDiskBeforeAnEndThatRunsNoCodeOfOurs)
{
    SKIP_WITHOUT_ROOM_FOR_A_SOCKET();
    const AbruptEnd& c = GetParam();
    QTemporaryDir root;
    ASSERT_TRUE(root.isValid());
    ProgramRun run(root);
    run.SetProgram(QStringLiteral(KWL_END_REQUEST_CHILD));
    OwnDisplay display;
    if (c.display) {
        QString why;
        if (!display.Start(&why))
            GTEST_SKIP() << why.toStdString();
        run.Environment().insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
        run.Environment().insert(QStringLiteral("DISPLAY"), display.Name());
    }
    QProcess child;
    run.Start(child, {});
    const std::optional<ChildReady> ready = ReadReady(child);
    ASSERT_TRUE(ready) << child.readAllStandardError().toStdString();

    // Far beyond the pause the program waits for, for a loaded machine.
    ASSERT_TRUE(WaitFor(
        [&] {
            return StoredPrice(ready->libraryFolder, ready->material) == std::optional<double>(41.0)
                && StoredDivider(ready->prefsFile) == ready->divider;
        },
        std::chrono::seconds(60)))
        << "the edits never reached disk while the program ran";
    if (c.display)
        display.End();
    else
        ASSERT_EQ(::kill(static_cast<pid_t>(child.processId()), SIGKILL), 0);
    ASSERT_TRUE(child.waitForFinished(60000));
    if (c.display) {
        // Qt ends the program at once when the display goes.
        EXPECT_EQ(child.exitStatus(), QProcess::NormalExit);
        EXPECT_NE(child.exitCode(), 0);
    } else {
        EXPECT_EQ(child.exitStatus(), QProcess::CrashExit);
    }
    EXPECT_EQ(StoredPrice(ready->libraryFolder, ready->material), std::optional<double>(41.0));
    EXPECT_EQ(StoredDivider(ready->prefsFile), ready->divider);
    EXPECT_FALSE(run.SessionLog().contains("ExitInstance")) << run.SessionLog().toStdString();
}

INSTANTIATE_TEST_SUITE_P(Ends, AbruptEndTest,
    ::testing::Values(AbruptEnd { "SIGKILL", false }, AbruptEnd { "the display's end", true }),
    [](const ::testing::TestParamInfo<AbruptEnd>& row) { return kwl::testing::CaseName(row.param.name); });

// The profile as the file on disk holds it ("section/key").
QVariant StoredProfileValue(const QString& key)
{
    if (key == QStringLiteral("KWLS_CommandBars"))
        return LoadCommandBarLayout();
    const qsizetype slash = key.indexOf(QLatin1Char('/'));
    const std::optional<QString> value = ReadProfileValue(key.left(slash), key.mid(slash + 1));
    return value ? QVariant(*value) : QVariant();
}

// Whether the grid state file records the parts grid's data column as
// hidden: the version word, then the parts grid's record (its form's word,
// the number of columns, per column the hidden word, the remembered place
// and, when shown, the current place).
bool StoredAsHidden(const QString& gridStateFile, int dataColumn)
{
    QFile file(gridStateFile);
    if (!file.open(QIODevice::ReadOnly))
        return false;
    const QByteArray bytes = file.readAll();
    qsizetype at = 0;
    const auto word = [&]() -> std::optional<std::int32_t> {
        if (at + 4 > bytes.size())
            return std::nullopt;
        std::int32_t value = 0;
        std::memcpy(&value, bytes.constData() + at, 4);
        at += 4;
        return value;
    };
    if (word() != 7 || word() != 100)
        return false;
    const std::optional<std::int32_t> count = word();
    for (std::int32_t column = 0; count && column < *count; ++column) {
        const std::optional<std::int32_t> hidden = word();
        if (!hidden || !word() || (*hidden == 0 && !word()))
            return false;
        if (column == dataColumn)
            return *hidden == 1;
    }
    return false;
}

// The library's first material of one stock size, shown on the Raw
// Materials page with its row in the size/cost grid; null without one.
std::shared_ptr<CSheetGoodEx> ShowAMaterialOfOneRow(CKWLView& view)
{
    std::shared_ptr<CSheetGoodEx> material;
    for (const auto& each : GetMaterialsLibrary()->GetMaterials())
        if (!material && each->GetSizeCosts().size() == 1)
            material = each;
    if (!material)
        return nullptr;
    view.GetViewMgr()->ShowTab(CKWLView::RawMaterialsPage);
    view.GetRMTree().SelectItemByData(material.get());
    return material;
}

struct KeptChange
{
    const char* name;
    // Makes the user's change; answers whether the files on disk hold it.
    std::function<std::function<bool()>(CKerfwellPlusApp&)> make;
};

class KeptWithoutAnEndTest : public ShellTest, public ::testing::WithParamInterface<KeptChange>
{
};

TEST_P(KeptWithoutAnEndTest, AChangeIsOnDiskAMomentLaterWhileTheProgramRuns)
{
    CKerfwellPlusApp& app = Start();
    OwnFilesKeeper* keeper = app.GetOwnFilesKeeper();
    ASSERT_NE(keeper, nullptr);
    // What the window's start set going is stored first: only the change
    // is to be stored now.
    QCoreApplication::processEvents();
    ASSERT_TRUE(WaitFor([keeper] {
        return !keeper->IsPending(OwnFile::MaterialsLibrary) && !keeper->IsPending(OwnFile::GridLayouts)
            && !keeper->IsPending(OwnFile::WindowPlacement);
    }));
    const std::function<bool()> onDisk = GetParam().make(app);
    ASSERT_FALSE(HasFatalFailure());
    EXPECT_TRUE(WaitFor(onDisk, std::chrono::seconds(60)));
}

INSTANTIATE_TEST_SUITE_P(Changes, KeptWithoutAnEndTest,
    ::testing::Values(KeptChange { "a price of the library",
                          [](CKerfwellPlusApp&) -> std::function<bool()> {
                              const QString material = PriceTheFirstRow();
                              EXPECT_FALSE(material.isEmpty());
                              const QString folder = GetMaterialsLibrary()->GetFolder();
                              return [material, folder] {
                                  return StoredPrice(folder, material) == std::optional<double>(41.0);
                              };
                          } },
        KeptChange { "a price typed in a row not left yet",
            [](CKerfwellPlusApp& app) -> std::function<bool()> {
                // Typed and left with Tab: the grid holds the row's edit
                // until the row is left, and the user leaves it as it is.
                CKWLView& view = *app.GetView();
                const std::shared_ptr<CSheetGoodEx> material = ShowAMaterialOfOneRow(view);
                EXPECT_TRUE(material);
                if (!material)
                    return [] { return false; };
                CSGSCGDM& rows = *view.GetSizeCostGridMgr();
                EXPECT_EQ(rows.GetSheetGoodRef(), material);
                const int column = rows.FindGridColumn(3); // the unit cost
                QWidget* editor = nullptr;
                EXPECT_NE(rows.OnEditBegin(column, 0, &editor), 0);
                rows.OnEditEnd(column, 0, nullptr, QStringLiteral("41.00"), false);
                EXPECT_TRUE(rows.HasPendingRow());
                const QString folder = GetMaterialsLibrary()->GetFolder();
                return [folder, name = material->GetName()] {
                    return StoredPrice(folder, name) == std::optional<double>(41.0);
                };
            } },
        KeptChange { "a column of the parts grid hidden",
            [](CKerfwellPlusApp& app) -> std::function<bool()> {
                CKerfwellGDM& parts = *app.GetView()->GetPartsGridMgr();
                int column = 0;
                while (column < parts.GetColumnCount()
                    && (!parts.GetColumn(column)->CanUserHide() || parts.GetColumn(column)->IsHidden()))
                    ++column;
                EXPECT_LT(column, parts.GetColumnCount());
                parts.SetColumnHidden(column, true);
                const QString path = GetCUserPrefs()->GetGridStateFilePath();
                return [path, column] { return StoredAsHidden(path, column); };
            } },
        KeptChange { "the divider dragged",
            [](CKerfwellPlusApp& app) -> std::function<bool()> {
                CKWLView& view = *app.GetView();
                const int before = view.GetDividerPosition();
                DragTheDivider(view);
                const int after = view.GetDividerPosition();
                EXPECT_NE(after, before);
                const QString prefs = GetCUserPrefs()->GetPrefsFilePath();
                return [prefs, after] { return StoredDivider(prefs) == after; };
            } },
        KeptChange { "the window restored and moved",
            [](CKerfwellPlusApp& app) -> std::function<bool()> {
                CMainFrame* frame = app.GetMainFrame();
                frame->showNormal();
                frame->move(frame->pos() + QPoint(30, 20));
                return [frame] {
                    return StoredProfileValue(QStringLiteral("5.0/WPShowCmd")).toInt() == 1
                        && StoredProfileValue(QStringLiteral("5.0/WPNormL")).toInt()
                        == frame->normalGeometry().left()
                        && StoredProfileValue(QStringLiteral("5.0/WPNormT")).toInt()
                        == frame->normalGeometry().top();
                };
            } },
        KeptChange { "the toolbar moved to the left edge",
            [](CKerfwellPlusApp& app) -> std::function<bool()> {
                CMainFrame* frame = app.GetMainFrame();
                frame->addToolBar(Qt::LeftToolBarArea, frame->GetToolBar());
                return [frame] {
                    return StoredProfileValue(QStringLiteral("KWLS_CommandBars")).toByteArray()
                        == frame->saveState();
                };
            } }),
    [](const ::testing::TestParamInfo<KeptChange>& row) { return kwl::testing::CaseName(row.param.name); });

// The pause stores a held stock-size row as the grid shows it, and only
// reads: the row stays held with the cell being typed, the library's row
// keeps its values until the user leaves the row, and no step is added.
TEST_F(ShellTest, AHeldStockSizeRowIsStoredAsShownAndStaysHeld)
{
    CKerfwellPlusApp& app = Start();
    CKWLView& view = *app.GetView();
    const std::shared_ptr<CSheetGoodEx> material = ShowAMaterialOfOneRow(view);
    ASSERT_TRUE(material);
    CSGSCGDM& rows = *view.GetSizeCostGridMgr();
    CUGRowMode& grid = *view.GetSizeCostGrid();
    const int column = rows.FindGridColumn(3); // the unit cost
    ASSERT_GE(column, 0);
    const std::shared_ptr<ISGSC> row = material->GetSizeCosts().front();
    const CMoney before = row->GetUnitCost();
    const QString folder = GetMaterialsLibrary()->GetFolder();
    GetCmdHistory()->Clear();

    ASSERT_EQ(grid.BeginCellEdit(column, 0, '4'), 0);
    QTest::keyClicks(grid.GetEditControl(), QStringLiteral("1.00"));
    QTest::keyClick(grid.GetEditControl(), Qt::Key_Tab);
    ASSERT_TRUE(rows.HasPendingRow());
    const bool editing = grid.IsEditing();
    const int current = grid.GetCurrentColumn();
    OwnFilesKeeper* keeper = app.GetOwnFilesKeeper();
    ASSERT_TRUE(keeper->IsPending(OwnFile::MaterialsLibrary));
    ASSERT_TRUE(
        WaitFor([&] { return StoredPrice(folder, material->GetName()) == std::optional<double>(41.0); }));

    EXPECT_TRUE(rows.HasPendingRow());
    EXPECT_EQ(grid.IsEditing(), editing);
    EXPECT_EQ(grid.GetCurrentColumn(), current);
    EXPECT_EQ(row->GetUnitCost().GetCount(), before.GetCount())
        << "the store made the row take the typed price";
    EXPECT_EQ(GetCmdHistory()->GetStepCount(), 0U);
}

// The end stores what the keeper has not stored yet: a change made just
// before it is not lost.
TEST_F(ShellTest, TheEndStoresALibraryChangeTheKeeperHasNotStoredYet)
{
    CKerfwellPlusApp& app = Start();
    const QString material = PriceTheFirstRow();
    ASSERT_FALSE(material.isEmpty());
    ASSERT_TRUE(app.GetOwnFilesKeeper()->IsPending(OwnFile::MaterialsLibrary));
    const QString folder = GetMaterialsLibrary()->GetFolder();
    app.ExitInstance();
    EXPECT_EQ(StoredPrice(folder, material), std::optional<double>(41.0));
}

// The pauses of the library's store, as they go by.
QSignalSpy PausesOfTheLibrary(OwnFilesKeeper& keeper)
{
    return QSignalSpy(
        keeper.findChildren<QTimer*>().at(static_cast<int>(OwnFile::MaterialsLibrary)), &QTimer::timeout);
}

// A library that cannot be stored is told once, as the end's store tells
// it, not again at every pause in the user's edits; the end tells it once
// more, as the last chance to keep the edits.
TEST_F(ShellTest, AFailureToStoreTheLibraryIsToldOnceNotAtEveryPause)
{
    CKerfwellPlusApp& app = Start();
    OwnFilesKeeper* keeper = app.GetOwnFilesKeeper();
    QSignalSpy pauses = PausesOfTheLibrary(*keeper);
    QTemporaryDir gone;
    GetMaterialsLibrary()->SetFolder(gone.filePath(QStringLiteral("missing")));
    for (int edit = 0; edit < 2; ++edit) {
        ASSERT_FALSE(PriceTheFirstRow(41.0 + edit).isEmpty());
        const qsizetype seen = pauses.count();
        ASSERT_TRUE(WaitFor([&] { return pauses.count() >= seen + 3; }));
        EXPECT_EQ(m_messages.size(), 1) << m_messages.join(QLatin1Char('\n')).toStdString();
    }
    EXPECT_TRUE(GetMaterialsLibrary()->IsModified());
    app.ExitInstance();
    EXPECT_EQ(m_messages.size(), 2) << m_messages.join(QLatin1Char('\n')).toStdString();
}

// A store that failed is tried again at the next pauses, with no edit in
// between: once the folder can take the file (space freed on a full disk),
// the price typed meanwhile is on disk, and the failure was told once.
TEST_F(ShellTest, AFailedStoreIsTriedAgainAtTheNextPausesWithoutAnotherEdit)
{
    CKerfwellPlusApp& app = Start();
    OwnFilesKeeper* keeper = app.GetOwnFilesKeeper();
    QSignalSpy pauses = PausesOfTheLibrary(*keeper);
    QTemporaryDir root;
    const QString folder = root.filePath(QStringLiteral("later"));
    GetMaterialsLibrary()->SetFolder(folder);
    const QString material = PriceTheFirstRow(43.0);
    ASSERT_FALSE(material.isEmpty());
    ASSERT_TRUE(WaitFor([&] { return !m_messages.isEmpty(); }));
    const qsizetype seen = pauses.count();
    ASSERT_TRUE(WaitFor([&] { return pauses.count() >= seen + 2; }));

    ASSERT_TRUE(QDir().mkpath(folder));
    EXPECT_TRUE(WaitFor([&] { return StoredPrice(folder, material) == std::optional<double>(43.0); }));
    EXPECT_EQ(m_messages.size(), 1) << m_messages.join(QLatin1Char('\n')).toStdString();
    EXPECT_FALSE(GetMaterialsLibrary()->IsModified());
}

} // namespace
