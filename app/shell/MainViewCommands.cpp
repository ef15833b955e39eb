/*
 * Connects the main view's menu and shortcut commands to handlers and to enabled, checked and text
 * rules on a CommandActions object. The constructor runs Register, which ends by running
 * RegisterPageCommands, so each command is bound once for each object. Handlers and rules work
 * through the view's ViewMgr and grid managers, any of which may be null, so most of them check
 * before they act. Before they change anything, most editing handlers first finish the edit in
 * progress, and part edits also pass CheckNotLocked. The free functions supply the undo and redo
 * item texts and resolve the guides' folder.
 */
#include "shell/MainViewCommands.h"

#include "shell/CKWLView.h"
#include "shell/ShellCommands.h"
#include "shell/ShellDialogs.h"
#include "shell/ShellStrings.h"
#include "shell/SmallDialogs.h"
#include "shell/ViewMgr.h"

#include "document/CKWLDoc.h"
#include "foundation/CmdHistory.h"
#include "foundation/DocumentOpener.h"
#include "foundation/ProgramHelp.h"
#include "foundation/ResourceBase.h"
#include "foundation/UIResources.h"
#include "foundation/UserPrefsBase.h"
#include "gridctrl/CUGRowMode.h"
#include "grids/CGDMRowCopy.h"
#include "grids/CGroupEditDlg.h"
#include "grids/CKerfwellGDM.h"
#include "grids/CSGSCGDM.h"
#include "grids/CVendorsDlg.h"
#include "grids/RMTree.h"
#include "grids/SheetGoodBOMPane.h"
#include "layouts/ui/LayoutsViewMgr.h"
#include "model/CClipboardParser.h"
#include "model/CPartID.h"
#include "model/MaterialCommands.h"
#include "model/MaterialRowCommands.h"
#include "model/MaterialsBase.h"
#include "model/MaterialsRestore.h"
#include "model/PartCommands.h"
#include "model/RMTreeMgr.h"
#include "model/SizeCostRowCommands.h"

#include <platform/ui/CommandActions.h>

#include <QClipboard>
#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QGuiApplication>
#include <QMimeData>
#include <QUrl>

namespace {

// Preference ids that the handlers and rules below read and toggle through the user preferences.
constexpr int kPrefMaterialsBackup = 1012;
constexpr int kPrefAbbreviatedHeaders = 2037;
constexpr int kPrefLargeScreen = 2082;
constexpr int kPrefSnapToKerf = 2126;

// File names looked up in the folder that GetGuideFolder returns. The manual's PDF is tried first,
// then its pages.
const char* const kQuickStartFile = "QS.pdf";
const char* const kManualFile = "manual.pdf";
const char* const kManualPagesFile = "index.htm";

// A function-local static, built on first use and shared by every caller. While it is empty there
// is no override.
QString& GuideFolderOverride()
{
    static QString folder;
    return folder;
}

// May be null; every caller here checks it before use.
UserPrefsBase* Prefs()
{
    return GetUserPrefs();
}

// False when there are no preferences, so a checked rule built on it shows its item unchecked.
bool PrefFlag(int id)
{
    return Prefs() && Prefs()->GetFlag(id);
}

// A menu text without a shortcut part shows none (rather than keeping the
// one of the text before it).
QString WithShortcutPart(const QString& text)
{
    // Example: "Undo Typing" becomes "Undo Typing\t", while "Undo\tCtrl+Z" already holds a tab and
    // comes back unchanged.
    return text.contains(QLatin1Char('\t')) ? text : text + QLatin1Char('\t');
}

} // namespace

// Read by the undo and redo text rules each time the actions update, so the item follows the
// history's newest step.
QString UndoItemText()
{
    return WithShortcutPart(GetUndoMenuText());
}

QString RedoItemText()
{
    return WithShortcutPart(GetRedoMenuText());
}

// Passing an empty folder removes the override, and lookup goes back to the folders beside the
// program.
void SetGuideFolder(const QString& folder)
{
    GuideFolderOverride() = folder;
}

// Order of lookup: the override, then "Manual" beside the executable, then ../share/kwlsolo/Manual
// relative to it. Example: an executable in /opt/x/bin without a Manual folder gives
// /opt/x/share/kwlsolo/Manual. The last path is returned even when it does not exist; the openers
// check each file.
QString GetGuideFolder()
{
    if (!GuideFolderOverride().isEmpty())
        return GuideFolderOverride();
    const QDir program(QCoreApplication::applicationDirPath());
    if (program.exists(QStringLiteral("Manual")))
        return program.filePath(QStringLiteral("Manual"));
    return QDir::cleanPath(program.filePath(QStringLiteral("../share/kwlsolo/Manual")));
}

// The view and the document are held by reference and must outlive this object. The parent widget
// becomes the parent of its dialogs and of the F7 action.
MainViewCommands::MainViewCommands(
    platform::CommandActions& commands, CKWLView& view, CKWLDoc& document, QWidget* parent)
    : QObject(parent)
    , m_view(view)
    , m_document(document)
    , m_parent(parent)
{
    Register(commands);
}

void MainViewCommands::Register(platform::CommandActions& commands)
{
    // A row still being typed is the newest edit, though the history does
    // not hold it yet: it becomes a step of its own before undo and redo
    // act, so that undo takes it back first and redo never puts an older
    // value over it.
    commands.SetHandler(ShellCommand::EditUndo, [this] {
        m_view.FinishEditing();
        HistoryUndo();
        m_view.FocusCurrentPage();
    });
    // Disabled as well when there is no command history at all, because the handler's history call
    // would have nothing to act on.
    commands.SetEnabledRule(
        ShellCommand::EditUndo, [] { return GetCmdHistory() && GetCmdHistory()->CanUndo(); });
    commands.SetTextRule(ShellCommand::EditUndo, [] { return UndoItemText(); });
    commands.SetHandler(ShellCommand::EditRedo, [this] {
        m_view.FinishEditing();
        HistoryRedo();
        m_view.FocusCurrentPage();
    });
    commands.SetEnabledRule(
        ShellCommand::EditRedo, [] { return GetCmdHistory() && GetCmdHistory()->CanRedo(); });
    commands.SetTextRule(ShellCommand::EditRedo, [] { return RedoItemText(); });

    // These handlers need no enabled rule. Each method below checks for itself what it needs.
    commands.SetHandler(ShellCommand::BackupMaterials, [this] { BackupMaterials(); });
    commands.SetHandler(ShellCommand::RestoreMaterials, [this] { RestoreMaterials(); });
    commands.SetHandler(ShellCommand::QuickStart, [this] { OpenQuickStartGuide(); });
    commands.SetHandler(ShellCommand::UsersManual, [this] { OpenUsersManual(); });
    commands.SetHandler(ShellCommand::HelpContents, [] { ShowHelp(); });
    commands.SetEnabledRule(ShellCommand::HelpContents, [] { return IsHelpInstalled(); });
    commands.SetHandler(ShellCommand::Vendors, [this] { EditVendors(); });

    commands.SetHandler(ShellCommand::PinDiagram, [this] { Layouts()->TogglePinCurrentDiagram(); });
    // OnLayoutsPage is true only when Layouts() is non-null, so it is tested before the diagram
    // queries dereference the layouts manager.
    commands.SetEnabledRule(
        ShellCommand::PinDiagram, [this] { return OnLayoutsPage() && Layouts()->HasCurrentDiagram(); });
    // Repeats the enabled conditions before asking about the pin, so a disabled item never shows a
    // check mark.
    commands.SetCheckedRule(ShellCommand::PinDiagram, [this] {
        return OnLayoutsPage() && Layouts()->HasCurrentDiagram() && Layouts()->IsCurrentDiagramPinned();
    });
    commands.SetHandler(ShellCommand::PinAllDiagrams, [this] { Layouts()->PinAllDiagramsInProject(); });
    commands.SetEnabledRule(ShellCommand::PinAllDiagrams, [this] { return OnLayoutsPage(); });
    commands.SetHandler(ShellCommand::UnpinAllDiagrams, [this] { Layouts()->UnpinAllDiagramsInProject(); });
    commands.SetEnabledRule(ShellCommand::UnpinAllDiagrams, [this] { return OnLayoutsPage(); });
    commands.SetHandler(ShellCommand::RemoveEmptyDiagram, [this] { Layouts()->RemoveEmptyCurrentDiagram(); });
    commands.SetEnabledRule(ShellCommand::RemoveEmptyDiagram,
        [this] { return OnLayoutsPage() && Layouts()->IsCurrentDiagramEmpty(); });

    // The take-off list's Info column, from the parts list.
    commands.Add(ShellCommand::ShowTakeOffInfoColumn, QStringLiteral("Show &Info column from parts list"));
    // Does nothing without a ViewMgr. The checked rule below then reads false.
    commands.SetHandler(ShellCommand::ShowTakeOffInfoColumn, [this] {
        if (ViewMgr* views = m_view.GetViewMgr())
            views->ToggleTakeOffInfoColumn();
    });
    commands.SetCheckedRule(ShellCommand::ShowTakeOffInfoColumn, [this] {
        const ViewMgr* views = m_view.GetViewMgr();
        return views && views->IsTakeOffInfoColumnShown();
    });

    // Only the preference flag changes here. The checked rule reads it back at each update.
    commands.SetHandler(ShellCommand::SnapToKerf, [] {
        if (UserPrefsBase* prefs = Prefs())
            prefs->ToggleFlag(kPrefSnapToKerf);
    });
    commands.SetCheckedRule(ShellCommand::SnapToKerf, [] { return PrefFlag(kPrefSnapToKerf); });
    // The checked rule reads the preference rather than the layout, so a toggle that
    // ToggleLargeScreen refuses leaves the mark as it was.
    commands.SetHandler(ShellCommand::LargeScreen, [this] { ToggleLargeScreen(); });
    commands.SetCheckedRule(ShellCommand::LargeScreen, [] { return PrefFlag(kPrefLargeScreen); });

    commands.SetHandler(ShellCommand::ReoptimizeUnplaced, [this] {
        if (ViewMgr* views = m_view.GetViewMgr())
            views->ReoptimizeUnplacedParts();
    });
    // Disabled while the project is locked, whatever page is shown.
    commands.SetEnabledRule(
        ShellCommand::ReoptimizeUnplaced, [this] { return !m_document.IsProjectLocked(); });
    commands.SetHandler(ShellCommand::JumpToNextDiagram, [this] {
        if (ViewMgr* views = m_view.GetViewMgr())
            views->JumpToDiagram();
    });
    commands.SetEnabledRule(ShellCommand::JumpToNextDiagram, [this] {
        const ViewMgr* views = m_view.GetViewMgr();
        return views && views->CanJumpToDiagram();
    });
    // Bound last, after every shell-wide command above.
    RegisterPageCommands(commands);
}

LayoutsViewMgr* MainViewCommands::Layouts() const
{
    ViewMgr* views = m_view.GetViewMgr();
    // Null when the view has no ViewMgr yet, or when the ViewMgr has no layouts manager.
    return views ? views->GetLayoutsViewMgr() : nullptr;
}

bool MainViewCommands::OnLayoutsPage() const
{
    return Layouts() && m_view.GetCurrentPage() == CKWLView::LayoutsPage;
}

void MainViewCommands::RedrawTakeOffAndTree()
{
    if (LayoutsViewMgr* layouts = Layouts())
        layouts->RedrawTakeOffAndTree();
}

// CMatBackupDlg is constructed with true here and with false in RestoreMaterials. If the dialog is
// cancelled, the method returns without a redraw.
void MainViewCommands::BackupMaterials()
{
    if (ViewMgr* views = m_view.GetViewMgr())
        views->FinishEditing();
    CMatBackupDlg dialog(true, m_parent);
    if (dialog.exec() != QDialog::Accepted)
        return;
    const QString folder = dialog.GetFolder();
    MaterialsBase* library = GetMaterialsLibrary();
    // Without a library nothing is saved or asked, but the redraw below still runs.
    if (library) {
        // The copy in the folder may be the only good one the user has.
        const bool replace = !library->ExistsIn(folder)
            || AskQuestion(LoadUIString(kStrBackupReplace), QMessageBox::Ok | QMessageBox::Cancel,
                   QMessageBox::Question)
                == QMessageBox::Ok;
        if (replace) {
            // The folder is remembered under kPrefMaterialsBackup only after a successful save. A
            // failure warns and leaves the stored folder unchanged.
            if (library->SaveCopyTo(folder)) {
                ShowShellMessage(LoadUIString(kStrBackupSaved), QMessageBox::Information);
                if (UserPrefsBase* prefs = Prefs())
                    prefs->SetString(kPrefMaterialsBackup, folder);
            } else {
                ShowShellMessage(LoadUIString(kStrBackupFailed), QMessageBox::Warning);
            }
        }
    }
    RedrawTakeOffAndTree();
}

// The method asks no question itself: after the dialog it hands the chosen folder to
// RestoreMaterialsFrom, then redraws.
void MainViewCommands::RestoreMaterials()
{
    if (ViewMgr* views = m_view.GetViewMgr())
        views->FinishEditing();
    CMatBackupDlg dialog(false, m_parent);
    if (dialog.exec() != QDialog::Accepted)
        return;
    RestoreMaterialsFrom(dialog.GetFolder());
    RedrawTakeOffAndTree();
}

void MainViewCommands::OpenGuide(const QString& path)
{
    // A failed PDF opens a message that names the reader download constant. Other files fail
    // silently.
    const bool opened = OpenWithDesktop(QUrl::fromLocalFile(path));
    // Pages in a browser open or not without a word, as everywhere.
    if (!opened && path.endsWith(QStringLiteral(".pdf"), Qt::CaseInsensitive))
        ShowShellMessage(LoadUIString(kStrPdfReaderNeeded).arg(QString::fromLatin1(kPdfReaderDownload)));
}

void MainViewCommands::OpenQuickStartGuide()
{
    // A missing guide is reported here, so the desktop is never asked to open a path that does not
    // exist.
    const QString path = QDir(GetGuideFolder()).filePath(QString::fromLatin1(kQuickStartFile));
    if (!QFileInfo::exists(path)) {
        ShowShellMessage(LoadUIString(kStrQuickStartMissing));
        return;
    }
    OpenGuide(path);
}

void MainViewCommands::OpenUsersManual()
{
    const QDir folder(GetGuideFolder());
    // Example: with no manual.pdf in the folder, index.htm is tried next. If neither exists, the
    // missing-manual message is shown.
    QString path = folder.filePath(QString::fromLatin1(kManualFile));
    if (!QFileInfo::exists(path))
        path = folder.filePath(QString::fromLatin1(kManualPagesFile));
    if (!QFileInfo::exists(path)) {
        ShowShellMessage(LoadUIString(kStrManualMissing));
        return;
    }
    OpenGuide(path);
}

void MainViewCommands::ShowQuickStart()
{
    // Accepting opens the guide through the same existence check as the menu command.
    QuickStartDlg dialog(m_parent);
    if (dialog.exec() == QDialog::Accepted)
        OpenQuickStartGuide();
}

void MainViewCommands::EditVendors()
{
    if (ViewMgr* views = m_view.GetViewMgr())
        views->FinishEditing();
    // The vendors are edited for the program's own project document, which
    // the converter installed at start-up recognises.
    MaterialsBase* library = GetMaterialsLibrary();
    // The dialog opens only when the library exists and InvokeDocConverter accepts this document.
    // The redraw runs in every case.
    if (library && InvokeDocConverter(&m_document)) {
        CVendorsDlg dialog(*library, &GetUIResources()->GetGridFont(), m_parent);
        dialog.exec();
    }
    RedrawTakeOffAndTree();
}

void MainViewCommands::ToggleLargeScreen()
{
    // Without a ViewMgr, or during a drag, the preference is not toggled either, so the flag and
    // the panes stay in step.
    ViewMgr* views = m_view.GetViewMgr();
    // Rearranging the panes under a part being dragged would drop it.
    if (!views || views->IsLayoutsDragInProgress())
        return;
    // Toggled before ApplyLargeScreenPref, which then applies the new value.
    if (UserPrefsBase* prefs = Prefs())
        prefs->ToggleFlag(kPrefLargeScreen);
    views->ApplyLargeScreenPref();
}

// ------------------------------------------------------------ page commands

namespace {

// Stores the fit mode as an int: 0, 1 or 2, matching the fitModes table in RegisterPageCommands.
constexpr int kPrefFitMode = 3085;
// Part numbers shown as text cannot be renumbered.
constexpr std::uint16_t kTextPartNumbers = 3;

using PartRowCopy = CGDMRowCopy<CMilledPart, PartStorage>;
using SizeCostRowCopy = CGDMRowCopy<ISGSC, sgsc::Storage>;

bool ClipboardHolds(const QString& format)
{
    // False when the clipboard holds no MIME data at all.
    const QMimeData* data = QGuiApplication::clipboard()->mimeData();
    return data && data->hasFormat(format);
}

int FitMode()
{
    // 0 without preferences, so Fit to Screen shows checked.
    return Prefs() ? Prefs()->GetInt(kPrefFitMode) : 0;
}

} // namespace

void MainViewCommands::RegisterPageCommands(platform::CommandActions& commands)
{
    // A QAction's shortcut fires only while the action belongs to a widget, so F7 needs the
    // parent. Without a parent, the action is not added to any widget here.
    QAction* duplicate = commands.Add(ShellCommand::DuplicateRow, QStringLiteral("Insert Duplicate Part"),
        QKeySequence(Qt::Key_F7), QStringLiteral("Insert Duplicate Part"));
    if (m_parent)
        m_parent->addAction(duplicate);

    commands.SetHandler(ShellCommand::EditCopy, [this] { Copy(); });
    commands.SetEnabledRule(ShellCommand::EditCopy, [this] { return CanCopy(); });
    commands.SetHandler(ShellCommand::EditCut, [this] { Cut(); });
    // Cut is gated by CanDelete rather than CanCopy, because it deletes what it copies.
    commands.SetEnabledRule(ShellCommand::EditCut, [this] { return CanDelete(); });
    commands.SetHandler(ShellCommand::DeleteSelection, [this] { Delete(); });
    commands.SetEnabledRule(ShellCommand::DeleteSelection, [this] { return CanDelete(); });
    commands.SetHandler(ShellCommand::EditPaste, [this] { Paste(); });
    commands.SetEnabledRule(ShellCommand::EditPaste, [this] { return CanPaste(); });
    commands.SetHandler(ShellCommand::DuplicateRow, [this] { Duplicate(); });
    commands.SetEnabledRule(ShellCommand::DuplicateRow, [this] { return CanDuplicate(); });
    commands.SetHandler(ShellCommand::MoveUp, [this] { MoveUp(); });
    commands.SetEnabledRule(ShellCommand::MoveUp, [this] { return CanMoveUp(); });
    commands.SetHandler(ShellCommand::MoveDown, [this] { MoveDown(); });
    commands.SetEnabledRule(ShellCommand::MoveDown, [this] { return CanMoveDown(); });
    commands.SetHandler(ShellCommand::InsertNewPart, [this] { InsertNewPart(); });
    commands.SetHandler(ShellCommand::RenumberParts, [this] { Renumber(); });
    commands.SetEnabledRule(ShellCommand::RenumberParts, [this] { return CanRenumber(); });
    commands.SetHandler(ShellCommand::SortByCrossSection, [this] {
        if (ViewMgr* views = m_view.GetViewMgr())
            views->FinishEditing();
        if (CKerfwellGDM* parts = m_view.GetPartsGridMgr())
            parts->SortByThicknessWidthLength();
    });
    commands.SetEnabledRule(ShellCommand::SortByCrossSection,
        [this] { return Page() == CKWLView::PartsPage && m_view.GetPartsGridMgr(); });
    // The handler does not check the page; the enabled rule limits it to the raw materials page
    // with a size-cost row selected.
    commands.SetHandler(ShellCommand::DeleteSizeCost, [this] {
        if (CSGSCGDM* sizes = m_view.GetSizeCostGridMgr())
            sizes->DeleteSelectedRows();
    });
    commands.SetEnabledRule(ShellCommand::DeleteSizeCost,
        [this] { return Page() == CKWLView::RawMaterialsPage && IsSizeCostRowSelected(); });

    commands.SetHandler(ShellCommand::AddEditNote, [this] { EditNote(); });
    commands.SetEnabledRule(ShellCommand::AddEditNote, [this] { return CanEditNote(); });
    commands.SetHandler(ShellCommand::DeleteNote, [this] { DeleteNote(); });
    commands.SetEnabledRule(ShellCommand::DeleteNote, [this] { return CanDeleteNote(); });
    commands.SetHandler(ShellCommand::GroupEdit, [this] { GroupEdit(); });
    commands.SetEnabledRule(ShellCommand::GroupEdit, [this] {
        CKerfwellGDM* parts = m_view.GetPartsGridMgr();
        // Group edit needs at least two selected parts. With one part, the single-row edits apply
        // instead.
        return Page() == CKWLView::PartsPage && parts && parts->GetSelectedItems().size() >= 2;
    });

    commands.SetHandler(ShellCommand::AddNewMaterial, [this] { AddNewMaterial(); });
    // The tree's own command runs NewMaterial directly, without switching to the raw materials
    // page as AddNewMaterial does.
    commands.SetHandler(RMTree::kNewMaterial, [this] { NewMaterial(); });
    commands.SetHandler(ShellCommand::EditMaterialName, [this] { EditMaterialName(); });
    commands.SetEnabledRule(ShellCommand::EditMaterialName, [this] { return IsSheetGoodSelected(); });
    commands.SetHandler(ShellCommand::DeleteMaterial, [this] { DeleteSelectedMaterial(); });
    commands.SetEnabledRule(ShellCommand::DeleteMaterial, [this] { return IsSheetGoodSelected(); });
    commands.SetHandler(ShellCommand::AbbreviatedHeaders, [this] { ToggleAbbreviatedHeaders(); });
    commands.SetCheckedRule(
        ShellCommand::AbbreviatedHeaders, [] { return PrefFlag(kPrefAbbreviatedHeaders); });

    // Each command is paired with its stored mode value. Example: choosing NoAutoSizing stores 2,
    // and only its item then reads checked.
    const std::pair<int, int> fitModes[] = { { ShellCommand::FitToScreen, 0 },
        { ShellCommand::FitToContents, 1 }, { ShellCommand::NoAutoSizing, 2 } };
    for (const auto& [id, mode] : fitModes) {
        // The init-capture copies the structured binding, which a lambda cannot capture by name
        // before C++20.
        commands.SetHandler(id, [this, mode = mode] { SetFitMode(mode); });
        commands.SetCheckedRule(id, [mode = mode] { return FitMode() == mode; });
    }

    // Paste follows what the clipboard holds, even from another program.
    connect(QGuiApplication::clipboard(), &QClipboard::dataChanged, &commands,
        &platform::CommandActions::UpdateActions);
}

int MainViewCommands::Page() const
{
    return m_view.GetCurrentPage();
}

// Returns -1 when the grid or its manager is missing, when nothing is selected, or when the
// selection lies past the stored rows. Example: with 5 stored rows, a selection at row 5 gives -1.
int MainViewCommands::FirstSelectedPartRow() const
{
    const CUGRowMode* grid = m_view.GetPartsGrid();
    CKerfwellGDM* parts = m_view.GetPartsGridMgr();
    if (!grid || !parts)
        return -1;
    const int row = grid->GetFirstSelectedRow();
    return row >= 0 && row < parts->GetStoredRowCount() ? row : -1;
}

bool MainViewCommands::IsSinglePartRowSelected() const
{
    const CUGRowMode* grid = m_view.GetPartsGrid();
    return grid && grid->IsSingleRowSelected() && FirstSelectedPartRow() >= 0;
}

bool MainViewCommands::IsSizeCostGridBound() const
{
    CSGSCGDM* sizes = m_view.GetSizeCostGridMgr();
    CUGRowMode* grid = m_view.GetSizeCostGrid();
    // True only while the size-cost grid currently shows this manager as its data source and the
    // manager has a sheet good to refer to.
    return sizes && grid && sizes->GetSheetGoodRef()
        && grid->GetDataSource(grid->GetDataSourceIndex()) == sizes;
}

bool MainViewCommands::IsSizeCostRowSelected() const
{
    if (!IsSizeCostGridBound())
        return false;
    const int row = m_view.GetSizeCostGrid()->GetFirstSelectedRow();
    // The bound check above ensures that both the grid and its manager are non-null here.
    return row >= 0 && row < m_view.GetSizeCostGridMgr()->GetStoredRowCount();
}

bool MainViewCommands::CanCopy() const
{
    switch (Page()) {
    case CKWLView::PartsPage:
        return FirstSelectedPartRow() >= 0;
    case CKWLView::RawMaterialsPage:
        return IsSizeCostRowSelected();
    default: {
        const ViewMgr* views = m_view.GetViewMgr();
        // Every other page asks the ViewMgr whether it has content to copy. Without a ViewMgr,
        // Copy is disabled.
        return views && views->HasCopyableContent(Page());
    }
    }
}

bool MainViewCommands::CanDelete() const
{
    // Layouts, bill of materials and reports are read-only pages.
    return (Page() == CKWLView::PartsPage || Page() == CKWLView::RawMaterialsPage) && CanCopy();
}

bool MainViewCommands::CanPaste() const
{
    // Text alone never enables Paste: only the program's own rows paste.
    switch (Page()) {
    case CKWLView::PartsPage:
        // Each page accepts only its own row format, so copied parts never enable Paste on the raw
        // materials page, and size-cost rows never enable it on the parts page.
        return ClipboardHolds(kClipboardFormatMilledPart);
    case CKWLView::RawMaterialsPage:
        return ClipboardHolds(SizeCostClipboardFormat());
    default:
        return false;
    }
}

bool MainViewCommands::CanDuplicate() const
{
    return Page() == CKWLView::PartsPage && IsSinglePartRowSelected();
}

bool MainViewCommands::CanMoveUp() const
{
    return Page() == CKWLView::PartsPage && IsSinglePartRowSelected() && FirstSelectedPartRow() > 0;
}

bool MainViewCommands::CanMoveDown() const
{
    CKerfwellGDM* parts = m_view.GetPartsGridMgr();
    // parts is dereferenced only after IsSinglePartRowSelected, which is false when the manager is
    // null. Example: with 4 rows and row 3 selected, 3 < 3 fails, so the last row cannot move
    // down.
    return Page() == CKWLView::PartsPage && IsSinglePartRowSelected()
        && FirstSelectedPartRow() < parts->GetStoredRowCount() - 1;
}

bool MainViewCommands::CanRenumber() const
{
    // Renumbering applies on the parts page unless part numbers are shown as text.
    return Page() == CKWLView::PartsPage && CPartID::GetPartIDDisplayMode() != kTextPartNumbers;
}

void MainViewCommands::Copy()
{
    ViewMgr* views = m_view.GetViewMgr();
    if (!views)
        return;
    // The edit in progress is finished before anything is copied.
    views->FinishEditing();
    switch (Page()) {
    case CKWLView::PartsPage:
        if (CKerfwellGDM* parts = m_view.GetPartsGridMgr())
            PartRowCopy(*parts).Copy();
        break;
    case CKWLView::BOMPage:
        // The bill is text for other programs only: it cannot be pasted back.
        if (const std::shared_ptr<SheetGoodBOMPane>& pane = m_view.GetBOMPane()) {
            ParseFieldRows rows;
            pane->GetRowsForCopy(rows);
            // The false argument and the empty string are passed as they stand for this bill copy.
            CClipboardParser().CopyRowsToClipboard(rows, false, QString());
        }
        break;
    case CKWLView::RawMaterialsPage:
        if (CSGSCGDM* sizes = m_view.GetSizeCostGridMgr())
            SizeCostRowCopy(*sizes).Copy();
        break;
    default:
        views->CopyPage(Page());
        break;
    }
}

// Delete runs its own checks, so in a locked project Cut still copies the parts but removes none.
void MainViewCommands::Cut()
{
    Copy();
    Delete();
}

void MainViewCommands::Delete()
{
    ViewMgr* views = m_view.GetViewMgr();
    if (!views)
        return;
    // This path refreshes the grids rather than calling FinishEditing.
    m_view.RefreshGrids();
    if (Page() == CKWLView::PartsPage) {
        CKerfwellGDM* parts = m_view.GetPartsGridMgr();
        // A part on a pinned diagram goes only once its diagrams are unpinned.
        if (parts && views->CheckNotLocked() && views->CommitPartEdits())
            parts->DeleteSelectedRows();
    } else if (Page() == CKWLView::RawMaterialsPage) {
        if (CSGSCGDM* sizes = m_view.GetSizeCostGridMgr())
            sizes->DeleteSelectedRows();
    }
}

void MainViewCommands::Paste()
{
    ViewMgr* views = m_view.GetViewMgr();
    if (!views)
        return;
    views->FinishEditing();
    if (Page() == CKWLView::PartsPage) {
        // Parts paste only when the project is not locked. Size-cost rows have no such check.
        if (CKerfwellGDM* parts = m_view.GetPartsGridMgr(); parts && views->CheckNotLocked())
            parts->PasteRows();
    } else if (Page() == CKWLView::RawMaterialsPage) {
        if (CSGSCGDM* sizes = m_view.GetSizeCostGridMgr())
            sizes->PasteRows();
    }
}

// Finishes editing whenever both the ViewMgr and the parts manager exist, even when the locked
// check then makes the result null. Callers treat null as "change nothing".
CKerfwellGDM* MainViewCommands::PartsForEdit()
{
    ViewMgr* views = m_view.GetViewMgr();
    CKerfwellGDM* parts = m_view.GetPartsGridMgr();
    if (!views || !parts)
        return nullptr;
    views->FinishEditing();
    return views->CheckNotLocked() ? parts : nullptr;
}

void MainViewCommands::Duplicate()
{
    if (CKerfwellGDM* parts = PartsForEdit())
        parts->DuplicateSelectedRows();
}

void MainViewCommands::MoveUp()
{
    MovePart(-1);
}

void MainViewCommands::MoveDown()
{
    MovePart(1);
}

void MainViewCommands::MovePart(int step)
{
    CUGRowMode* grid = m_view.GetPartsGrid();
    // PartsForEdit runs only when the parts grid exists. The page is checked after it, so editing
    // has already been finished even when the move is then refused.
    CKerfwellGDM* parts = grid ? PartsForEdit() : nullptr;
    if (!parts || Page() != CKWLView::PartsPage)
        return;
    // The row is read before the refresh, but its bounds are checked against the row count after
    // the refresh. Example: with 3 rows, row 2 and step +1 give target 3, which is refused.
    const int row = FirstSelectedPartRow();
    parts->FinishEditing();
    parts->RefreshGrid();
    const int target = row + step;
    // The update rule is not the only guard: a shortcut can arrive before it ran.
    if (row < 0 || target < 0 || target >= parts->GetStoredRowCount())
        return;
    // The part pointer is taken before the swap, so the selection can follow the moved part to its
    // new row.
    CMilledPart* moved = parts->GetRowItem(row);
    if (!parts->SwapRows(row, target))
        return;
    m_view.SetDocumentModified();
    parts->SelectItems({ moved }, true);
    grid->RedrawAll();
}

void MainViewCommands::InsertNewPart()
{
    CKerfwellGDM* parts = PartsForEdit();
    if (!parts)
        return;
    // A non-null result from PartsForEdit guarantees that a ViewMgr exists here.
    if (Page() != CKWLView::PartsPage)
        m_view.GetViewMgr()->ShowTab(CKWLView::PartsPage);
    if (!parts->CanAppendRow())
        return;
    // The new row goes in at the selected row, or is appended when nothing is selected. Example:
    // with 6 rows and no selection, it is inserted at index 6.
    const int selected = FirstSelectedPartRow();
    parts->InsertNewRow(selected >= 0 ? selected : parts->GetStoredRowCount());
}

void MainViewCommands::Renumber()
{
    CKerfwellGDM* parts = PartsForEdit();
    // The locked check and the finishing of the edit happen before the page test, as in MovePart.
    if (parts && Page() == CKWLView::PartsPage)
        parts->RenumberSelectedParts();
}

void MainViewCommands::SetFitMode(int mode)
{
    // Choosing the mode in force changes nothing, not even the grids.
    if (FitMode() == mode)
        return;
    if (UserPrefsBase* prefs = Prefs())
        prefs->SetInt(kPrefFitMode, mode);
    // The grids are resized only after the new mode is stored, because ApplyFitModePref reads it
    // from the preferences.
    if (ViewMgr* views = m_view.GetViewMgr())
        views->ApplyFitModePref();
}

// Fills note only when it returns true. On the raw materials page, a single selected row is
// required as well.
bool MainViewCommands::SelectedNote(QString& note) const
{
    if (Page() == CKWLView::PartsPage && IsSinglePartRowSelected()) {
        note = m_view.GetPartsGridMgr()->GetRowItem(FirstSelectedPartRow())->GetSpecialNotes();
        return true;
    }
    if (Page() == CKWLView::RawMaterialsPage && IsSizeCostRowSelected()
        && m_view.GetSizeCostGrid()->IsSingleRowSelected()) {
        note = m_view.GetSizeCostGridMgr()->GetSelectedRowItem()->GetSpecialNotes();
        return true;
    }
    return false;
}

bool MainViewCommands::CanEditNote() const
{
    QString note;
    // Adding or editing a note needs only a single selected row; deleting one also needs the note
    // to be non-empty.
    return SelectedNote(note);
}

bool MainViewCommands::CanDeleteNote() const
{
    QString note;
    return SelectedNote(note) && !note.isEmpty();
}

void MainViewCommands::ReplaceSelectedPartNote(const QString& note)
{
    // Without a command history, nothing is changed.
    CmdHistory* history = GetCmdHistory();
    if (!history)
        return;
    CMilledPart* part = m_view.GetPartsGridMgr()->GetRowItem(FirstSelectedPartRow());
    // The edit is recorded in the history from the part and a clone that carries the new note. The
    // part itself is not written here.
    std::unique_ptr<CMilledPart> values(part->Clone());
    values->SetSpecialNotes(note);
    history->Add(std::make_shared<CPartEdit>(part, std::move(values)));
}

void MainViewCommands::EditNote()
{
    ViewMgr* views = m_view.GetViewMgr();
    if (!views)
        return;
    views->FinishEditing();
    RedrawTakeOffAndTree();
    QString note;
    if (!SelectedNote(note))
        return;
    // The editor returns false on cancel and then leaves text as it was. Both pages use the same
    // editor.
    const auto editor = [this](QString& text) {
        CNotesEditDlg dialog(text, QString(), m_parent);
        if (dialog.exec() != QDialog::Accepted)
            return false;
        text = dialog.GetNote();
        return true;
    };
    // Size-cost notes go through EditRowNote without a lock check. Part notes check the lock
    // before the dialog opens.
    if (Page() != CKWLView::PartsPage) {
        CSGSCGDM* sizes = m_view.GetSizeCostGridMgr();
        EditRowNote(sizes->GetSheetGoodRef(), sizes->GetSelectedRowItem(), editor);
        return;
    }
    if (!views->CheckNotLocked() || !editor(note))
        return;
    ReplaceSelectedPartNote(note);
}

void MainViewCommands::DeleteNote()
{
    ViewMgr* views = m_view.GetViewMgr();
    QString note;
    if (!views)
        return;
    views->FinishEditing();
    if (!SelectedNote(note))
        return;
    if (Page() != CKWLView::PartsPage) {
        CSGSCGDM* sizes = m_view.GetSizeCostGridMgr();
        DeleteRowNote(sizes->GetSheetGoodRef(), sizes->GetSelectedRowItem());
        return;
    }
    // Deleting a part's note records an empty note through the same history path as an edit.
    if (views->CheckNotLocked())
        ReplaceSelectedPartNote(QString());
}

void MainViewCommands::GroupEdit()
{
    CKerfwellGDM* parts = m_view.GetPartsGridMgr();
    if (!parts)
        return;
    std::vector<CMilledPart*> selected = parts->GetSelectedItems();
    // The dialog receives the selected parts without the edit in progress being finished first.
    // The redraw follows however the dialog ends.
    CGroupEditDlg dialog(m_document, std::move(selected), m_parent, &m_view);
    dialog.exec();
    RedrawTakeOffAndTree();
}

bool MainViewCommands::IsSheetGoodSelected() const
{
    return Page() == CKWLView::RawMaterialsPage && m_view.GetRMTree().IsSheetGoodMaterialSelected();
}

void MainViewCommands::NewMaterial()
{
    if (ViewMgr* views = m_view.GetViewMgr())
        views->FinishEditing();
    // When no material comes back, the tree is left as it was.
    const std::shared_ptr<CSheetGoodEx> material = AddNewMaterialWithRow();
    if (!material)
        return;
    // The user names it at once, in the tree.
    RMTree& tree = m_view.GetRMTree();
    // The new material is selected through its pointer before its label is opened for editing.
    tree.SelectItemByData(material.get());
    tree.EditSelectedLabel();
}

void MainViewCommands::AddNewMaterial()
{
    ViewMgr* views = m_view.GetViewMgr();
    if (!views)
        return;
    views->FinishEditing();
    // The page is switched first, so that NewMaterial selects and edits the label in the tree that
    // is being shown.
    if (Page() != CKWLView::RawMaterialsPage)
        views->ShowTab(CKWLView::RawMaterialsPage);
    NewMaterial();
}

void MainViewCommands::EditMaterialName()
{
    m_view.GetRMTree().EditSelectedLabel();
}

void MainViewCommands::DeleteSelectedMaterial()
{
    ViewMgr* views = m_view.GetViewMgr();
    if (!views)
        return;
    views->FinishEditing();
    // The tree manager is used here without a null check. The selection is cleared only when
    // DeleteMaterial reports success.
    const std::shared_ptr<CSheetGoodEx> material = views->GetRMTreeMgr()->GetSelectedSheetGood();
    if (material && DeleteMaterial(&m_document, material))
        m_view.GetRMTree().ClearSelection();
}

void MainViewCommands::ToggleAbbreviatedHeaders()
{
    // The flag is toggled before the notifications below, so the grids read the new setting.
    if (UserPrefsBase* prefs = Prefs())
        prefs->ToggleFlag(kPrefAbbreviatedHeaders);
    // Code 11 tells a grid's manager that its headings changed.
    constexpr int kHeadingsChanged = 11;
    if (CKerfwellGDM* parts = m_view.GetPartsGridMgr())
        parts->OnGridNotify(kHeadingsChanged, 0, 0);
    if (CSGSCGDM* sizes = m_view.GetSizeCostGridMgr())
        sizes->OnGridNotify(kHeadingsChanged, 0, 0);
    if (ViewMgr* views = m_view.GetViewMgr()) {
        views->RefreshTakeOffHeaders(kHeadingsChanged, 0, 0);
        views->RefreshColumnHeaders();
        // The fit mode is applied again after the new headings are in place.
        views->ApplyFitModePref();
    }
}
