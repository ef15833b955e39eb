/*
 * Builds and runs the main window around the view. The command table becomes actions first,
 * because the menus and the toolbar look those actions up by id. On the first ActivateFrame the
 * saved placement is restored. From then on, the event filter reports moves, resizes and toolbar
 * changes as changed window placement, until closeEvent stores the placement itself and sets the
 * closing flags. While the print preview is shown, an action group holds every command except Exit
 * and the help commands switched off. The File menu's recent-file entries are rebuilt each time it
 * opens.
 */
#include "shell/CMainFrame.h"

#include "shell/CKWLView.h"
#include "shell/CommandIcons.h"
#include "shell/ShellCommands.h"
#include "shell/ShellStrings.h"
#include "shell/SplashScreen.h"

#include "foundation/FileNames.h"
#include "foundation/OwnFilesKeeper.h"
#include "foundation/ProgramProfile.h"
#include "foundation/ResourceBase.h"
#include "foundation/SessionLog.h"
#include "foundation/UserPrefsBase.h"
#include "foundation/WindowPlacement.h"
#include "output/print/ui/CPrintCommands.h"

#include <QActionGroup>
#include <QApplication>
#include <QCloseEvent>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QMenuBar>
#include <QMimeData>
#include <QScreen>
#include <QStatusBar>
#include <QStyle>
#include <QToolBar>

#include <algorithm>

namespace {

// The preference flag RunPrintControlGuard clears before it starts the print system and sets again
// afterwards.
constexpr int kPrefInitPrintOnStartup = 2119;
// Used as the title until UpdateFrameTitle puts the project's name in front of it.
const char* const kApplicationTitle = "Kerfwell Plus Solo";
// The showCmd value SavePlacementAndLayout writes for a maximized window and ActivateFrame tests
// on restore; every other state is written as 1.
constexpr int kShowMaximized = 3;

// One entry of the command table that BuildCommands turns into an action.
struct CommandText
{
    // The command's id; BuildMenus, BuildToolBar and the preview group find the action by it.
    int id;
    // The menu text, where "&" marks the mnemonic; BuildCommands strips the "&" and "..." for
    // Add's fourth argument.
    const char* text;
    // An empty string gives an empty QKeySequence, so the command has no shortcut.
    const char* shortcut;
};

// Menu texts; "\t" separates the shortcut the menu shows.
const CommandText kCommands[] = {
    {ShellCommand::FileNew, "&New", "Ctrl+N"},
    {ShellCommand::FileOpen, "&Open...", "Ctrl+O"},
    {ShellCommand::FileSave, "&Save", "Ctrl+S"},
    {ShellCommand::FileSaveAs, "Save &As...", ""},
    {ShellCommand::FilePrint, "&Print...", "Ctrl+P"},
    {ShellCommand::FilePrintPreview, "Print Pre&view", ""},
    {ShellCommand::PageSetup, "Page Set&up...", ""},
    {ShellCommand::FilePrintSetup, "P&rint Setup...", ""},
    {ShellCommand::ExportForMobile, "Expo&rt for Mobile...", "F2"},
    {ShellCommand::AppExit, "E&xit", ""},
    {ShellCommand::EditUndo, "&Undo", "Ctrl+Z"},
    {ShellCommand::EditRedo, "&Redo", "Ctrl+Y"},
    {ShellCommand::EditCut, "Cu&t", "Ctrl+X"},
    {ShellCommand::EditCopy, "&Copy", "Ctrl+C"},
    {ShellCommand::EditPaste, "&Paste", "Ctrl+V"},
    {ShellCommand::DeleteSelection, "&Delete", "Ctrl+Del"},
    {ShellCommand::AddEditNote, "Add/&Edit Note", "Ctrl+E"},
    {ShellCommand::DeleteNote, "Delete N&ote", "Ctrl+T"},
    {ShellCommand::InsertNewPart, "&Insert New Part", ""},
    {ShellCommand::GroupEdit, "&Group Edit...", ""},
    {ShellCommand::MoveUp, "Move &Up", ""},
    {ShellCommand::MoveDown, "Move Do&wn", ""},
    {ShellCommand::RenumberParts, "&Renumber Parts", ""},
    {ShellCommand::SortByCrossSection, "Sort by &Cross-Section", ""},
    {ShellCommand::JumpToNextDiagram, "&Jump to (Next) Diagram", "F3"},
    {ShellCommand::Gridlines, "&Gridlines", ""},
    {ShellCommand::FitToScreen, "&Auto-Size Columns to Fit Screen", ""},
    {ShellCommand::FitToContents, "Auto-Size Columns to Fit Co&ntents", ""},
    {ShellCommand::NoAutoSizing, "N&o Auto-Column Sizing", ""},
    {ShellCommand::AbbreviatedHeaders, "Abbre&viated Column Headers", ""},
    {ShellCommand::LargeScreen, "Large screen &mode", "F9"},
    {ShellCommand::AddNewMaterial, "&Add New Material", ""},
    {ShellCommand::EditMaterialName, "&Edit Material Name", ""},
    {ShellCommand::DeleteMaterial, "&Delete Material", ""},
    {ShellCommand::DeleteSizeCost, "Delete Si&ze-Cost Info", ""},
    {ShellCommand::Vendors, "&Vendors...", ""},
    {ShellCommand::BackupMaterials, "&Backup/Copy Raw Materials...", ""},
    {ShellCommand::RestoreMaterials, "Restore Raw &Materials...", ""},
    {ShellCommand::PinDiagram, "&Pin Diagram", ""},
    {ShellCommand::PinAllDiagrams, "Pin &All Diagrams in Project", ""},
    {ShellCommand::UnpinAllDiagrams, "&Unpin All Diagrams in Project", ""},
    {ShellCommand::RemoveEmptyDiagram, "&Remove Empty Diagram", ""},
    {ShellCommand::SnapToKerf, "&Snap to Kerf", ""},
    {ShellCommand::ReoptimizeUnplaced, "Reoptimi&ze All Unplaced Parts in Project", ""},
    {ShellCommand::Preferences, "&General Preferences...", ""},
    {ShellCommand::ProjectSettings, "&Project...", ""},
    {ShellCommand::LockProject, "Project &Locked", ""},
    {ShellCommand::QuickStart, "&Quick Start", ""},
    {ShellCommand::UsersManual, "User's &Manual", ""},
    {ShellCommand::HelpContents, "&Help Contents", ""},
    {ShellCommand::AppAbout, "&About Kerfwell Plus Solo...", ""},
};

// One menu of the menu bar, built in the order kMenus lists it.
struct MenuLayout
{
    // The menu's title with its "&" mnemonic.
    const char* title;
    std::vector<int> ids; // 0 is a separator
};

// File must stay first: BuildMenus takes the first menu it builds as m_fileMenu, the menu that
// gets the recent files.
const MenuLayout kMenus[] = {
    {"&File", {ShellCommand::FileNew, ShellCommand::FileOpen, ShellCommand::FileSave, ShellCommand::FileSaveAs, 0,
               ShellCommand::FilePrint, ShellCommand::FilePrintPreview, ShellCommand::PageSetup,
               ShellCommand::FilePrintSetup, 0, ShellCommand::ExportForMobile, 0, ShellCommand::AppExit}},
    {"&Edit", {ShellCommand::EditUndo, ShellCommand::EditRedo, 0, ShellCommand::EditCut, ShellCommand::EditCopy,
               ShellCommand::EditPaste, ShellCommand::DeleteSelection, 0, ShellCommand::AddEditNote,
               ShellCommand::DeleteNote, 0, ShellCommand::InsertNewPart, ShellCommand::GroupEdit,
               ShellCommand::MoveUp, ShellCommand::MoveDown, ShellCommand::RenumberParts,
               ShellCommand::SortByCrossSection, 0, ShellCommand::JumpToNextDiagram}},
    {"&View", {ShellCommand::Gridlines, 0, ShellCommand::FitToScreen, ShellCommand::FitToContents,
               ShellCommand::NoAutoSizing, 0, ShellCommand::AbbreviatedHeaders, ShellCommand::LargeScreen}},
    {"&Raw Materials", {ShellCommand::AddNewMaterial, ShellCommand::EditMaterialName, ShellCommand::DeleteMaterial,
                        ShellCommand::DeleteSizeCost, 0, ShellCommand::Vendors, 0, ShellCommand::BackupMaterials,
                        ShellCommand::RestoreMaterials}},
    {"&Layouts", {ShellCommand::PinDiagram, ShellCommand::PinAllDiagrams, ShellCommand::UnpinAllDiagrams, 0,
                  ShellCommand::RemoveEmptyDiagram, ShellCommand::SnapToKerf, 0, ShellCommand::ReoptimizeUnplaced}},
    {"&Tools", {ShellCommand::Preferences, ShellCommand::ProjectSettings, 0, ShellCommand::LockProject}},
    {"&Help", {ShellCommand::QuickStart, ShellCommand::UsersManual, ShellCommand::HelpContents, 0,
               ShellCommand::AppAbout}},
};

// The toolbar's 20 buttons in order; 0 is a separator.
const int kToolBar[] = {
    ShellCommand::FileNew, ShellCommand::FileOpen, ShellCommand::FileSave, ShellCommand::FilePrint,
    ShellCommand::FilePrintPreview, 0, ShellCommand::EditCut, ShellCommand::EditCopy, ShellCommand::EditPaste, 0,
    ShellCommand::InsertNewPart, ShellCommand::DeleteSelection, 0, ShellCommand::GroupEdit, ShellCommand::MoveUp,
    ShellCommand::MoveDown, ShellCommand::RenumberParts, ShellCommand::SortByCrossSection, 0,
    ShellCommand::ProjectSettings, ShellCommand::Preferences, ShellCommand::LockProject, 0, ShellCommand::Vendors,
    ShellCommand::UsersManual,
};

// What runs while the print preview stands in for the main view: nothing
// that could open, rename or change the project whose pages it shows.
const int kLiveDuringPreview[] = {
    ShellCommand::AppExit,
    ShellCommand::AppAbout,
    ShellCommand::QuickStart,
    ShellCommand::UsersManual,
    ShellCommand::HelpContents,
};

} // namespace

// Example: available 0,0 1920x1040 with frame margins 8,31,8,8 leaves room x 8..1911, y 31..1031.
// A normal rect at 1000,500 of size 1200x700 keeps its size, its left is clamped to 1912-1200 =
// 712 and its top to 1032-700 = 332.
QRect FitNormalRectOnScreen(const QRect& normal, const QMargins& frame, const QRect& available)
{
    const QRect room = available.marginsRemoved(frame);
    // With no room left after the frame, the rectangle is returned unchanged.
    if (room.isEmpty())
        return normal;
    // The size is shrunk to the room first, so that each clamp below has its low bound at or under
    // its high bound.
    QRect fitted(normal.topLeft(), normal.size().boundedTo(room.size()));
    fitted.moveLeft(std::clamp(fitted.left(), room.left(), room.right() + 1 - fitted.width()));
    fitted.moveTop(std::clamp(fitted.top(), room.top(), room.bottom() + 1 - fitted.height()));
    return fitted;
}

// Example: for 0,0 1920x1040 the result is 1440x780, centred on the available area.
QRect DefaultNormalRect(const QRect& available)
{
    QRect normal(QPoint(), available.size() * 3 / 4);
    normal.moveCenter(available.center());
    return normal;
}

// m_commands is parented to the window, so Qt deletes it with the window.
CMainFrame::CMainFrame(PrintControlStarter startPrintControl)
    : m_commands(new platform::CommandActions(this)), m_startPrintControl(std::move(startPrintControl))
{
    setWindowTitle(QString::fromLatin1(kApplicationTitle));
    // Without this, dragEnterEvent and dropEvent are never called.
    setAcceptDrops(true);
}

// Defined here, where SplashScreen is a complete type, so that the unique_ptr can delete it.
CMainFrame::~CMainFrame() = default;

// Always answers true. The splash comes first so it shows while the rest is built. Commands must
// exist before the menus and toolbar, and the toolbar before restoreState, which matches toolbars
// by object name.
bool CMainFrame::OnCreate()
{
    SessionLog::Instance().Write(SessionLog::Info, QStringLiteral("Main Frame created"));
    m_loadingSplash = std::make_unique<SplashScreen>();
    m_loadingSplash->Show(LoadUIString(kStrLoading));

    // Pane 0 is the stretching message pane; panes 1 to 3 are the lock-key panes, at the indices
    // RefreshLockKeyPanes uses.
    for (const char* pane : {"", "CAP", "NUM", "SCRL"}) {
        auto* label = new QLabel(this);
        m_statusPanes.push_back(label);
        if (*pane) {
            // As wide as the word, so that the panes keep their places.
            label->setMinimumWidth(label->fontMetrics().horizontalAdvance(QString::fromLatin1(pane)) + 8);
            label->setAlignment(Qt::AlignCenter);
            statusBar()->addPermanentWidget(label);
        } else {
            statusBar()->addWidget(label, 1);
        }
    }
    // Fills the lock-key panes at once, before any key is pressed.
    RefreshLockKeyPanes();
    // A lock key changes its state on a key press anywhere in the program.
    qApp->installEventFilter(this);
    // Builds the actions before the menus and toolbar that look them up by id.
    BuildCommands();
    BuildMenus();
    BuildToolBar();
    // Must run after BuildToolBar, since restoreState can only place a toolbar that already exists
    // with its object name.
    restoreState(LoadCommandBarLayout());
    RunPrintControlGuard();
    return true;
}

// Texts in pane order: the message pane, then CAP, NUM and SCRL (empty while the key is off).
QStringList CMainFrame::GetStatusPaneTexts() const
{
    QStringList texts;
    for (const QLabel* pane : m_statusPanes)
        texts << pane->text();
    return texts;
}

void CMainFrame::SetLockKeyReader(LockKeyReader reader)
{
    m_lockKeys = std::move(reader);
    RefreshLockKeyPanes();
}

// Can run before OnCreate, through SetLockKeyReader. The panes list is then empty and the index
// check skips every pane.
void CMainFrame::RefreshLockKeyPanes()
{
    struct Pane
    {
        int index;
        LockKey key;
        const char* text;
    };
    const Pane panes[]
        = { { 1, LockKey::Caps, "CAP" }, { 2, LockKey::Num, "NUM" }, { 3, LockKey::Scroll, "SCRL" } };
    for (const Pane& pane : panes) {
        if (pane.index >= m_statusPanes.size())
            continue;
        // With no reader, or a reader that cannot tell (nullopt), the key counts as off and its
        // pane is blank.
        const bool on = m_lockKeys && m_lockKeys(pane.key).value_or(false);
        m_statusPanes[pane.index]->setText(on ? QString::fromLatin1(pane.text) : QString());
    }
}

// Sees the events of every object in the application, because OnCreate installs it on qApp. It
// never consumes an event.
bool CMainFrame::eventFilter(QObject* watched, QEvent* event)
{
    // The lights change with a lock key pressed in this window, or with one
    // pressed elsewhere while it was inactive: other keys are not worth a
    // look at the lights, and every key passes here once per widget.
    if (event->type() == QEvent::KeyRelease) {
        const int key = static_cast<const QKeyEvent*>(event)->key();
        const auto* widget = qobject_cast<QWidget*>(watched);
        // The widget check keeps the panes from being refreshed once per widget that the key
        // release passes through in other windows.
        if ((key == Qt::Key_CapsLock || key == Qt::Key_NumLock || key == Qt::Key_ScrollLock) && widget
            && widget->window() == this)
            RefreshLockKeyPanes();
    } else if (event->type() == QEvent::WindowActivate && watched == this) {
        RefreshLockKeyPanes();
    }
    // The window moved, resized, maximized or restored, the toolbar moved:
    // kept once the user has left them alone a moment. Only while the window
    // is up: its start places it, and its close stores the placement itself.
    const QEvent::Type type = event->type();
    // m_placementRestored holds this off until ActivateFrame has placed the window. m_closing and
    // m_closed hold it off while closeEvent saves the placement and asks its question.
    if (m_placementRestored && !m_closing && !m_closed && isVisible()
        && ((watched == this
                && (type == QEvent::Move || type == QEvent::Resize || type == QEvent::WindowStateChange))
            || (watched == m_toolBar
                && (type == QEvent::Move || type == QEvent::Show || type == QEvent::Hide))))
        NoteOwnFileChanged(OwnFile::WindowPlacement);

    // Every event goes on to its target.
    return QMainWindow::eventFilter(watched, event);
}

// Actions are parented to m_commands; OnPreviewShown finds them there as its direct children.
void CMainFrame::BuildCommands()
{
    m_offDuringPreview = new QActionGroup(this);
    // The default Exclusive policy would make checkable commands such as Gridlines uncheck one
    // another while they are in the group.
    m_offDuringPreview->setExclusionPolicy(QActionGroup::ExclusionPolicy::None);
    for (const CommandText& command : kCommands) {
        const QString text = QString::fromUtf8(command.text);
        QAction* action = m_commands->Add(command.id, text, QKeySequence(QString::fromLatin1(command.shortcut)),
                                          QString(text).remove(QLatin1Char('&')).remove(QStringLiteral("...")));
        action->setIcon(CommandIcon(command.id));
        // A button that ran its command (maybe through a dialog that took the
        // pointer away) no longer shows the prompt.
        connect(action, &QAction::triggered, statusBar(), &QStatusBar::clearMessage);
        // Each action is added to the window as well as to menus, so its shortcut works without an
        // open menu.
        addAction(action); // shortcuts work wherever the focus is
    }
}

void CMainFrame::BuildMenus()
{
    for (const MenuLayout& layout : kMenus) {
        QMenu* menu = menuBar()->addMenu(QString::fromLatin1(layout.title));
        // Only the first menu built becomes m_fileMenu, and only it rebuilds the recent-file
        // entries on opening.
        if (!m_fileMenu) {
            m_fileMenu = menu;
            connect(menu, &QMenu::aboutToShow, this, &CMainFrame::RefreshRecentFileMenu);
        }
        // An id of 0 becomes a separator; every other id must have an entry in kCommands for Find
        // to return an action.
        for (int id : layout.ids) {
            if (id == 0)
                menu->addSeparator();
            else
                menu->addAction(m_commands->Find(id));
        }
        // The menu that names the next undo and redo ends a row still being
        // typed as a step of its own first: what it offers then counts that
        // edit (it is connected before the rules run).
        if (std::find(layout.ids.begin(), layout.ids.end(), ShellCommand::EditUndo) != layout.ids.end())
            connect(menu, &QMenu::aboutToShow, this, [this] {
                if (m_view)
                    m_view->FinishEditing();
            });
        // Connected after the FinishEditing lambda; Qt calls slots in connection order, so the
        // states are computed with the finished edit.
        connect(menu, &QMenu::aboutToShow, m_commands, &platform::CommandActions::UpdateActions);
    }
}

// The toolbar's buttons are the same actions as the menus', so they share enabled and checked
// states.
void CMainFrame::BuildToolBar()
{
    m_toolBar = addToolBar(QString());
    // saveState and restoreState identify the toolbar by this object name.
    m_toolBar->setObjectName(QStringLiteral("MainToolBar"));
    m_toolBar->setIconSize(QSize(24, 24));
    // Prevents the main window's default context menu that could hide the toolbar.
    m_toolBar->setContextMenuPolicy(Qt::PreventContextMenu);
    for (int id : kToolBar) {
        if (id == 0)
            m_toolBar->addSeparator();
        else
            m_toolBar->addAction(m_commands->Find(id));
    }
}

// Trace: flag on, so it is cleared, the print system starts and the flag is set again. A crash
// between clear and set leaves it off, so the next start logs "Postponed", skips the start and
// sets the flag. The start after that tries again.
void CMainFrame::RunPrintControlGuard()
{
    // A start-up that dies while the print system starts leaves the flag
    // off, so that the next start skips it once.
    UserPrefsBase* prefs = GetUserPrefs();
    // Without preferences there is no guard and the print system always starts.
    const bool initialize = !prefs || prefs->GetFlag(kPrefInitPrintOnStartup);
    if (prefs)
        prefs->SetFlag(kPrefInitPrintOnStartup, false);
    SessionLog& log = SessionLog::Instance();
    if (initialize) {
        log.Write(SessionLog::Info, QStringLiteral("Before printer control initialization"));
        // The starter's answer is not used here.
        if (m_startPrintControl)
            m_startPrintControl();
        log.Write(SessionLog::Info, QStringLiteral("After printer control initialization"));
    } else {
        log.Write(SessionLog::Info, QStringLiteral("Postponed printer control initialization"));
    }
    if (prefs)
        prefs->SetFlag(kPrefInitPrintOnStartup, true);
}

// view must not be null: it is dereferenced below. setCentralWidget gives the window ownership of
// it.
void CMainFrame::SetView(CKWLView* view)
{
    m_view = view;
    setCentralWidget(view);
    // The view asks for new command states through this after changes of its own.
    view->SetCommandBarsUpdater([this] { m_commands->UpdateActions(); });
    connect(&view->GetPrintCommands(), &CPrintCommands::previewShown, this, &CMainFrame::OnPreviewShown);
}

bool CMainFrame::IsPreviewing() const
{
    // False before SetView.
    return m_view && m_view->GetPrintCommands().IsPreviewing();
}

void CMainFrame::OnPreviewShown(bool shown)
{
    // The preview hides the menus and the toolbar, but the shortcuts of the
    // window's commands stay live. A disabled group keeps its actions off
    // whatever their own rules say until it is enabled again; they then
    // take their own states back.
    if (!m_offDuringPreview)
        return;
    if (shown) {
        // Every action whose data, as an int, is not in kLiveDuringPreview joins the group;
        // recent-file actions join it as they are made.
        for (QAction* action : m_commands->findChildren<QAction*>(QString(), Qt::FindDirectChildrenOnly))
            if (std::find(
                    std::begin(kLiveDuringPreview), std::end(kLiveDuringPreview), action->data().toInt())
                == std::end(kLiveDuringPreview))
                m_offDuringPreview->addAction(action);
    }
    m_offDuringPreview->setEnabled(!shown);
    // Recomputes each action's own state once the group no longer holds them off.
    if (!shown)
        m_commands->UpdateActions();
}

// Example: before the first show, frameGeometry and geometry are equal, the margins are null and
// the style's frame width and title bar height are used.
QMargins CMainFrame::FrameMargins() const
{
    const QRect frame = frameGeometry();
    const QRect client = geometry();
    const QMargins shown(client.left() - frame.left(), client.top() - frame.top(),
        frame.right() - client.right(), frame.bottom() - client.bottom());
    if (!shown.isNull())
        return shown;
    const int border = style()->pixelMetric(QStyle::PM_MdiSubWindowFrameWidth, nullptr, this);
    return QMargins(
        border, style()->pixelMetric(QStyle::PM_TitleBarHeight, nullptr, this) + border, border, border);
}

// Only the first call restores placement and sets m_placementRestored, which also opens the event
// filter's placement notes. Later calls only show the window.
void CMainFrame::ActivateFrame()
{
    if (!m_placementRestored) {
        const WindowPlacement placement = LoadWindowPlacement();
        m_placementRestored = true;
        auto normalRect = [](const WindowPlacement& kept) {
            return QRect(kept.normalLeft, kept.normalTop, kept.normalRight - kept.normalLeft,
                kept.normalBottom - kept.normalTop);
        };
        QRect normal = normalRect(placement);
        // The profile's defaults stand for nothing stored.
        const bool stored = normal != normalRect(WindowPlacement());
        // The screen the rectangle lies on, or the main one for a rectangle
        // that lies on none (its screen is gone, or it was never stored).
        QScreen* screen = stored ? QGuiApplication::screenAt(normal.center()) : nullptr;
        if (!screen)
            screen = QGuiApplication::primaryScreen();
        // With no screen at all the rectangle is used as loaded, unfitted.
        if (screen) {
            const QRect available = screen->availableGeometry();
            if (!stored)
                normal = DefaultNormalRect(available);
            normal = FitNormalRectOnScreen(normal, FrameMargins(), available);
        }
        // The normal rectangle is set even for a maximized window, so that restoring it later
        // returns to a rectangle that fits the screen.
        setGeometry(normal);
        if (placement.showCmd == kShowMaximized) {
            showMaximized();
        } else {
            showNormal();
        }
    } else {
        show();
    }
    m_commands->UpdateActions();
}

// A second call finds the pointer null and only resets it again.
void CMainFrame::CloseLoadingSplash()
{
    if (m_loadingSplash)
        m_loadingSplash->close();
    m_loadingSplash.reset();
}

void CMainFrame::SavePlacementAndLayout()
{
    WindowPlacement placement;
    placement.showCmd = isMaximized() ? kShowMaximized : 1;
    // While maximized, normalGeometry holds the restored rectangle; geometry is the fallback when
    // it is invalid.
    const QRect normal = normalGeometry().isValid() ? normalGeometry() : geometry();
    placement.normalLeft = normal.left();
    placement.normalTop = normal.top();
    // Right and bottom are exclusive (left plus width), matching the width ActivateFrame derives
    // as right minus left. Example: 712,332 at 1200x700 is stored as 712,332,1912,1032.
    placement.normalRight = normal.left() + normal.width();
    placement.normalBottom = normal.top() + normal.height();
    SaveWindowPlacement(placement);
    SaveCommandBarLayout(saveState());
}

void CMainFrame::UpdateFrameTitle(const QString& documentTitle, bool modified)
{
    // "[*]" is Qt's placeholder: the modified mark shows there only while setWindowModified is
    // true.
    setWindowTitle(
        DisplayFileName(documentTitle) + QStringLiteral("[*] - ") + QString::fromLatin1(kApplicationTitle));
    setWindowModified(modified);
}

void CMainFrame::SetRecentFiles(std::function<QStringList()> source, std::function<void(const QString&)> open)
{
    m_recentSource = std::move(source);
    m_openRecent = std::move(open);
    RefreshRecentFileMenu();
}

// Runs whenever the File menu is about to open and each time SetRecentFiles is called.
void CMainFrame::RefreshRecentFileMenu()
{
    // The old entries go later: one of them may be the action being triggered.
    for (QAction* action : std::as_const(m_recentActions)) {
        m_fileMenu->removeAction(action);
        action->deleteLater();
    }
    m_recentActions.clear();
    if (m_recentSeparator) {
        m_fileMenu->removeAction(m_recentSeparator);
        m_recentSeparator->deleteLater();
        m_recentSeparator = nullptr;
    }
    const QStringList files = m_recentSource ? m_recentSource() : QStringList();
    // Before BuildMenus there is no File menu, and with no files no separator is added either.
    if (!m_fileMenu || files.isEmpty())
        return;
    // Between Export for Mobile and Exit, with a separator of their own.
    QAction* exit = m_commands->Find(ShellCommand::AppExit);
    for (qsizetype i = 0; i < files.size(); ++i) {
        // The first nine entries get mnemonics 1 to 9; from the tenth on, the number is plain
        // text.
        const QString number = i < 9 ? QStringLiteral("&%1").arg(i + 1) : QString::number(i + 1);
        QString shown = DisplayFileName(files[i]);
        // A "&" in a file name is doubled so it shows as written instead of marking a mnemonic.
        shown.replace(QLatin1Char('&'), QStringLiteral("&&"));
        auto* action = new QAction(number + QLatin1Char(' ') + shown, m_fileMenu);
        action->setData(files[i]);
        const QString path = files[i];
        // The path is captured by value, so the entry still opens its file after m_recentActions
        // is cleared.
        connect(action, &QAction::triggered, this, [this, path] {
            if (m_openRecent)
                m_openRecent(path);
        });
        m_fileMenu->insertAction(exit, action);
        m_recentActions << action;
        // Joins the preview group so that opening a recent file is off during the preview, like
        // the other commands.
        m_offDuringPreview->addAction(action);
    }
    m_recentSeparator = new QAction(m_fileMenu);
    m_recentSeparator->setSeparator(true);
    // Inserted last, before Exit, so the entries are followed by their own separator.
    m_fileMenu->insertAction(exit, m_recentSeparator);
}

void CMainFrame::dragEnterEvent(QDragEnterEvent* event)
{
    // Nothing opens while the preview shows the project's pages.
    if (event->mimeData()->hasUrls() && !IsPreviewing())
        event->acceptProposedAction();
}

// Only the first local file among the dropped URLs is opened; a drop with none, or with no opener
// set, is not accepted.
void CMainFrame::dropEvent(QDropEvent* event)
{
    if (IsPreviewing())
        return;
    for (const QUrl& url : event->mimeData()->urls()) {
        if (url.isLocalFile() && m_openFile) {
            m_openFile(LocalFileOfUrl(url));
            event->acceptProposedAction();
            return;
        }
    }
}

// Placement is saved before the close query, so a close that goes ahead has stored it. m_closing
// keeps the event filter from noting placement changes while the query runs.
void CMainFrame::closeEvent(QCloseEvent* event)
{
    m_closing = true;
    if (m_view)
        SavePlacementAndLayout();
    if (m_closeQuery && !m_closeQuery()) {
        // On a cancelled close the window stays up and its placement changes are noted again.
        m_closing = false;
        event->ignore();
        return;
    }
    // m_closed is never reset, so StorePlacementAndLayoutUnlessClosed does nothing after a
    // completed close.
    m_closed = true;
    event->accept();
}

// Stores nothing before SetView or after a close that was not cancelled.
void CMainFrame::StorePlacementAndLayoutUnlessClosed()
{
    if (!m_closed && m_view)
        SavePlacementAndLayout();
}
