/*
 * Connects the main view and the project document to the pages built around them: the layouts page
 * and the reports page, each made on first request, plus a bill-of-materials pane. It answers the
 * calls of the grids, the export and the report code, mostly passing them on to the view, the
 * document or one of the page managers, and checks for every page manager that it exists yet.
 * Document changes arrive in ApplyDocumentUpdate as bits of a change mask and are handed on to the
 * pages that show them. Before a dialog, a page switch or a store, pending grid edits are finished
 * so they land as steps of their own. The grids' context menus run, and take their enabled state
 * from, the main window's own commands.
 */
#include "shell/ViewMgr.h"

#include "shell/CKWLView.h"
#include "shell/CMainFrame.h"
#include "shell/ShellCommands.h"
#include "shell/ShellDialogs.h"
#include "shell/ShellStrings.h"

#include "document/CKWLDoc.h"
#include "document/ui/CProjSettingsSheet.h"
#include "foundation/CmdHistory.h"
#include "foundation/ResourceBase.h"
#include "foundation/UpdateHint.h"
#include "foundation/UserPrefsBase.h"
#include "foundation/ui/CUserPrefsPropSheet.h"
#include "gridctrl/CUGRowMode.h"
#include "grids/CKerfwellGDM.h"
#include "grids/GridHooks.h"
#include "grids/GridPaintBlocker.h"
#include "grids/PartRowEditState.h"
#include "grids/RMTree.h"
#include "grids/SheetGoodBOMPane.h"
#include "layouts/ui/ILayoutsFrame.h"
#include "layouts/ui/LayoutsCommands.h"
#include "layouts/ui/LayoutsFrameFactory.h"
#include "layouts/ui/LayoutsViewMgr.h"
#include "model/MaterialsBase.h"
#include "model/PartCommands.h"
#include "model/RMTreeMgr.h"
#include "optimization/manual/PinCommands.h"

#include <QFileInfo>

namespace {

// The prompt of the unpin step of held parts.
constexpr int kCommitPartEditsPrompt = 240;
// Preference keys read through GetUserPrefs.
constexpr int kPrefFitMode = 3085;
constexpr int kPrefGridlines = 2036;
// What each update bit asks of the pages.
constexpr std::uint64_t kFontsChanged = 0x80000;
constexpr std::uint64_t kPartsChanged = 0x1;
constexpr std::uint64_t kBillChanged = 0x8;
constexpr std::uint64_t kSizeCostRowsChanged = 0x40;
constexpr std::uint64_t kMaterialChanged = 0x100;
constexpr std::uint64_t kMaterialListChanged = 0x200;
constexpr std::uint64_t kMaterialInfoChanged = 0x400;
constexpr std::uint64_t kVendorsChanged = 0x1000;
// The five material bits together: 0x1000 | 0x400 | 0x200 | 0x100 | 0x40 = 0x1740, so a single
// test in ApplyDocumentUpdate skips the whole material block when none of them is set.
constexpr std::uint64_t kMaterialsChanged = 0x1740;

// The main-window command behind each parts-grid menu item.
int PartsMenuCommand(int menuId)
{
    switch (menuId) {
    case IPartsGridHost::kEditNote:
        return ShellCommand::AddEditNote;
    case IPartsGridHost::kDeleteNote:
        return ShellCommand::DeleteNote;
    case IPartsGridHost::kInsertNewPart:
        return ShellCommand::InsertNewPart;
    case IPartsGridHost::kInsertDuplicatePart:
        return ShellCommand::DuplicateRow;
    case IPartsGridHost::kDelete:
        return ShellCommand::DeleteSelection;
    case IPartsGridHost::kCut:
        return ShellCommand::EditCut;
    case IPartsGridHost::kCopy:
        return ShellCommand::EditCopy;
    case IPartsGridHost::kPaste:
        return ShellCommand::EditPaste;
    case IPartsGridHost::kGroupEdit:
        return ShellCommand::GroupEdit;
    case IPartsGridHost::kJumpToDiagram:
        return ShellCommand::JumpToNextDiagram;
    default:
        return 0;
    }
}

// The main-window command behind each size/cost menu position.
int SizeCostMenuCommand(int position)
{
    switch (position) {
    case IRawMaterialsHost::kEditNote:
        return ShellCommand::AddEditNote;
    case IRawMaterialsHost::kDeleteNote:
        return ShellCommand::DeleteNote;
    case IRawMaterialsHost::kDeleteRows:
        return ShellCommand::DeleteSizeCost;
    case IRawMaterialsHost::kCut:
        return ShellCommand::EditCut;
    case IRawMaterialsHost::kCopy:
        return ShellCommand::EditCopy;
    case IRawMaterialsHost::kPaste:
        return ShellCommand::EditPaste;
    default:
        return 0;
    }
}

// Used to keep an export from overwriting the open project; an empty name (say, a project never
// saved) matches nothing.
bool IsSameFile(const QString& a, const QString& b)
{
    if (a.isEmpty() || b.isEmpty())
        return false;
    // Links and "../" paths to one file are the same file; names that differ
    // only in case are different files on this system.
    const QString canonicalA = QFileInfo(a).canonicalFilePath();
    const QString canonicalB = QFileInfo(b).canonicalFilePath();
    // A canonical path is empty for a file that does not exist yet, as with a new export name;
    // then the absolute paths are compared, and links are not resolved.
    if (!canonicalA.isEmpty() && !canonicalB.isEmpty())
        return canonicalA == canonicalB;
    return QFileInfo(a).absoluteFilePath() == QFileInfo(b).absoluteFilePath();
}

} // namespace

// The part edit state is shared and tied to the view; the tree manager works on the view's
// materials tree.
ViewMgr::ViewMgr(CKWLView& view, CKWLDoc& document)
    : m_view(view)
    , m_document(document)
    , m_partEditState(std::make_shared<PartRowEditState>(&view))
    , m_treeMgr(std::make_shared<RMTreeMgr>(view.GetRMTree()))
{ }

ViewMgr::~ViewMgr()
{
    m_bomPane.reset();
    // The layouts frame is a child of the view; it goes before the manager
    // its commands reach.
    if (m_layouts)
        delete m_layouts->GetFrame()->GetFrameWnd();
    m_layouts.reset();
}

QRect ViewMgr::GetPageRect() const
{
    return m_view.GetPageRect();
}

QWidget* ViewMgr::GetViewWnd()
{
    return &m_view;
}

void ViewMgr::SetModified()
{
    m_document.SetModified();
}

void ViewMgr::PrintActivePage()
{
    m_view.PrintActivePage();
}

// With no command history at all, commands count as idle.
bool ViewMgr::IsCommandIdle() const
{
    const CmdHistory* history = GetCmdHistory();
    return !history || !history->IsExecuting();
}

// Every edit the main window holds back until its row or field is left
// ends here as a step of its own: the parts grid's row (or selected rows),
// the stock-size grid's row and the strip's kerf. The vendors grid holds its
// rows in its own modal dialog.
void ViewMgr::FinishEditing()
{
    m_partEditState->FinishGridEditing();
    m_view.FinishSizeCostEditing();
}

void ViewMgr::SaveMaterialsIfDirty()
{
    FinishEditing();
    // Edits are finished first so a held stock-size row is in the library before it is stored.
    if (MaterialsBase* library = GetMaterialsLibrary())
        library->StoreIfDirty();
}

// Opens the sheet on its first page under the caller's window; the sheet's result is not looked
// at, and every page is redrawn after it closes either way.
void ViewMgr::EditProjectSettings(QWidget* parent)
{
    FinishEditing();
    CProjSettingsSheet sheet(m_document, 0, parent);
    sheet.DoModal();
    RedrawAll();
}

// Same as EditProjectSettings, but opens on the given page, under the view.
void ViewMgr::OpenProjectSettings(int page)
{
    FinishEditing();
    CProjSettingsSheet sheet(m_document, page, &m_view);
    sheet.DoModal();
    RedrawAll();
}

void ViewMgr::RefreshResultPages()
{
    // The reports page is told whether it is the one showing.
    if (m_reports)
        m_reports->OnUpdate(UpdateMask::Change0008, m_view.GetCurrentPage() == CKWLView::ReportsPage);
    m_view.RedrawGrids();
}

// Null until the layouts page has been made.
std::shared_ptr<CTakeOffGDM> ViewMgr::GetTakeOffGridMgr()
{
    // The layouts page's take-off list gives the printed lists their rows.
    return m_layouts ? m_layouts->GetTakeOffGridMgr() : nullptr;
}

void ViewMgr::CollectThumbnailDiagrams(std::vector<DisplayDiagramPtr>& out)
{
    if (m_layouts)
        m_layouts->CollectThumbnailDiagrams(out);
}

// Only the first call builds the layouts manager and arranges it for the screen; later calls
// return the same frame widget.
QWidget* ViewMgr::CreateLayoutsPage()
{
    if (!m_layouts) {
        RealLayoutsFrameFactory factory;
        m_layouts = std::make_shared<LayoutsViewMgr>(this, &m_document, factory);
        m_layouts->ApplyScreenArrangement();
    }
    return m_layouts->GetFrame()->GetFrameWnd();
}

void ViewMgr::EditPreferences(QWidget* parent)
{
    FinishEditing();
    CUserPrefsPropSheet sheet(PrefsPage::DisplayStyle, parent);
    sheet.DoModal();
    RedrawAll();
}

// Does nothing while no new-project callback is set.
void ViewMgr::NewProject()
{
    if (m_newProject)
        m_newProject();
}

bool ViewMgr::CheckNotLocked()
{
    if (!m_document.IsProjectLocked())
        return true;
    m_view.ShowLockedMessage();
    return false;
}

// When the project is locked the message is shown and nothing is added; a null command still gives
// true.
bool ViewMgr::RunIfNotLocked(const std::shared_ptr<CommandBase>& command)
{
    if (!CheckNotLocked())
        return false;
    if (CmdHistory* history = GetCmdHistory(); history && command)
        history->Add(command);
    return true;
}

void ViewMgr::RedrawAll()
{
    m_view.RedrawGrids();
    if (m_layouts)
        m_layouts->RedrawTakeOffAndTree();
    if (m_bomPane)
        m_bomPane->Invalidate();
}

bool ViewMgr::HasPathOrChanges() const
{
    return m_document.HasPathOrChanges();
}

// Cancel gives false at once. After OK the answer is whether the project is unmodified once
// NewProject returns, so a new-project step that leaves the changes in place, or no callback at
// all, reports the project as not closed.
bool ViewMgr::ConfirmCloseProject()
{
    if (AskQuestion(LoadUIString(kStrConfirmCloseProject), QMessageBox::Ok | QMessageBox::Cancel,
            QMessageBox::Information)
        != QMessageBox::Ok)
        return false;
    NewProject();
    return !m_document.IsModified();
}

IOptimizationDoc* ViewMgr::GetDocument() const
{
    return &m_document;
}

void ViewMgr::FocusActivePage()
{
    m_view.FocusCurrentPage();
}

void ViewMgr::UpdateCommandBars()
{
    m_view.UpdateCommandBars();
}

void ViewMgr::OnCloseDocument()
{
    FinishEditing();
}

void ViewMgr::OnNewDocument()
{
    UpdateCommandBars();
}

void ViewMgr::ShowUIStringBox(int stringId)
{
    ShowShellMessage(LoadUIString(stringId));
    RedrawAll();
}

bool ViewMgr::AskExportFileName(bool save, int kind, int folderPref, QString& path)
{
    FileDialogRequest request;
    request.open = !save;
    request.title = LoadUIString(save ? kStrSaveAsTitle : kStrOpenTitle);
    const QString all = LoadUIString(kStrAllFiles) + QStringLiteral(" (*)");
    const QString csv = LoadUIString(kStrCsvFiles);
    const QString text = LoadUIString(kStrTextFiles);
    // Kind 0 lists comma-separated files first, kind 1 text files first, and any other kind the
    // mobile package files; each list ends with all files.
    switch (kind) {
    case 0:
        request.filters = { csv, text, all };
        request.defaultSuffix = QStringLiteral("csv");
        break;
    case 1:
        request.filters = { text, csv, all };
        request.defaultSuffix = QStringLiteral("txt");
        break;
    default:
        request.filters = { LoadUIString(kStrIosExportFiles), all };
        request.defaultSuffix = QStringLiteral("ikwx");
        break;
    }
    // Without preferences the dialog starts in its own default folder.
    if (const UserPrefsBase* prefs = GetUserPrefs())
        request.folder = prefs->GetString(folderPref);
    if (!RunFileDialog(request, path))
        return false;
    // Picking the open project's own file is refused with a message, and the caller gets false as
    // if cancelled.
    if (IsSameFile(path, m_document.PathName())) {
        ShowShellMessage(LoadUIString(kStrOwnFileRefused));
        return false;
    }
    RedrawAll();
    return true;
}

IOptimizationDoc& ViewMgr::GetExportDocument()
{
    return m_document;
}

bool ViewMgr::OptimizeForExport()
{
    // Export optimizes with mode -1, the same as reports; printing passes its own mode through.
    return m_document.Optimize(-1);
}

bool ViewMgr::AskPackageFileName(QString& path)
{
    constexpr int kPrefExportFolder = 1006;
    constexpr int kMobilePackage = 2;
    // Kind 2 is not 0 or 1, so it lands in the default branch of AskExportFileName.
    return AskExportFileName(true, kMobilePackage, kPrefExportFolder, path);
}

void ViewMgr::ShowExportMessage(const QString& text, iDeviceExport::ExportMessageKind kind)
{
    const bool warning = kind == iDeviceExport::ExportMessageKind::Warning;
    ShowShellMessage(text, warning ? QMessageBox::Warning : QMessageBox::Information);
    RedrawAll();
}

void ViewMgr::ExportForMobile()
{
    iDeviceExport::MobileExportCommand(*this).ExportToMobileDevice();
}

QWidget* ViewMgr::GetPageParent()
{
    return &m_view;
}

IOptimizationDoc& ViewMgr::GetReportsDocument()
{
    return m_document;
}

bool ViewMgr::OptimizeForReports()
{
    return m_document.Optimize(-1);
}

void ViewMgr::OnReportShown()
{
    UpdateCommandBars();
}

bool ViewMgr::OptimizeForPrinting(int mode)
{
    return m_document.Optimize(mode);
}

int ViewMgr::GetSelectedReport()
{
    // 0 while the reports page does not exist.
    return m_reports ? m_reports->GetCurrentReport() : 0;
}

void ViewMgr::SelectReport(int index)
{
    if (m_reports)
        m_reports->SelectReport(index);
}

CUGRowMode* ViewMgr::GetReportGrid()
{
    return m_reports ? &m_reports->GetReportGrid() : nullptr;
}

void ViewMgr::RefreshReport()
{
    if (m_reports)
        m_reports->RefreshReport();
}

QWidget* ViewMgr::CreateReportsPage()
{
    // Each call replaces any earlier reports manager; the new page starts hidden until ShowPage
    // shows it.
    m_reports = std::make_unique<ReportsViewMgr>(*this);
    m_reports->Show(false);
    return static_cast<QWidget*>(&m_reports->GetFrame());
}

void ViewMgr::ShowTab(int page)
{
    // ShowTab also moves the view's current page; ShowPage only shows and hides.
    m_view.SetCurrentPage(page);
    ShowPage(page);
}

void ViewMgr::ShowPage(int page)
{
    // The flag is set only while pending edits are finished, so code reached from FinishEditing
    // can tell a page switch apart from other finishes.
    m_switchingPage = true;
    FinishEditing();
    m_switchingPage = false;
    // Each page is shown only when it matches the requested one; all others are hidden, and pages
    // not yet made are skipped.
    m_view.ShowPartsGrid(page == CKWLView::PartsPage);
    m_view.ShowRawMaterialsPage(page == CKWLView::RawMaterialsPage);
    if (m_reports)
        m_reports->Show(page == CKWLView::ReportsPage);
    m_view.ShowBOMPane(page == CKWLView::BOMPage);
    if (m_layouts)
        m_layouts->ShowFrame(page == CKWLView::LayoutsPage ? FrameShow::Show : FrameShow::Hide);
    FocusActivePage();
    UpdateCommandBars();
}

// For example, changes 0x208 (material list and bill): the name list is rebuilt and the tree
// refreshed, the bill pane refreshes only if it is showing, and the grids are redrawn. Reports and
// layouts receive every update, whatever the bits.
void ViewMgr::ApplyDocumentUpdate(UpdateHint& hint)
{
    const std::uint64_t changes = hint.GetChangeFlags();
    if (changes & kFontsChanged)
        m_view.RebuildFonts();
    if (changes & kPartsChanged)
        RebuildPartsList(&hint);
    if (m_reports)
        m_reports->OnUpdate(changes, m_view.GetCurrentPage() == CKWLView::ReportsPage);
    if (changes & kMaterialsChanged) {
        MaterialsBase* library = GetMaterialsLibrary();
        if ((changes & kVendorsChanged) && library)
            library->RebuildVendorNameList();
        if (changes & kMaterialListChanged) {
            if (library)
                library->RebuildMaterialNameList();
            // The tree is refreshed even without a materials library, keeping its current
            // sheet-good selection.
            m_treeMgr->RefreshMaterialsViewLocked(m_treeMgr->GetSelectedSheetGood());
        }
        if (changes & kSizeCostRowsChanged)
            m_view.ShowSizeCostRowsOfSelection(&hint);
        if (changes & (kMaterialInfoChanged | kMaterialChanged))
            m_view.ShowSelectedMaterialInfo();
    }
    // A hidden bill pane is not refreshed here.
    if ((changes & kBillChanged) && m_bomPane && m_view.GetCurrentPage() == CKWLView::BOMPage)
        m_bomPane->Refresh();
    if (m_layouts)
        m_layouts->OnDocumentUpdate(hint, 0);
    if (changes & kBillChanged)
        m_view.RedrawGrids();
    UpdateCommandBars();
}

void ViewMgr::LinkPartEditState()
{
    if (CKerfwellGDM* parts = m_view.GetPartsGridMgr())
        parts->SetRowEditState(m_partEditState.get());
}

// The paint blocker lives until the function returns, so the count, the column fit and the row
// update draw once. A null hint, or one without part rows, only recounts and refits.
void ViewMgr::RebuildPartsList(UpdateHint* hint)
{
    CKerfwellGDM* parts = m_view.GetPartsGridMgr();
    if (!parts)
        return;
    const std::shared_ptr<CGridPaintBlocker> blocker = parts->SuspendRedraw();
    parts->RefreshRowCount();
    parts->FitColumns();
    if (hint)
        if (const std::shared_ptr<PartRowsHint> rows = hint->PeekPartRows())
            parts->OnGridUpdate(*rows);
}

void ViewMgr::LayoutPartsGrid()
{
    m_view.LayoutPartsGrid(GetPageHeight());
}

int ViewMgr::GetPageHeight() const
{
    return m_view.GetPageRect().height();
}

void ViewMgr::RefreshMaterialsDisplay()
{
    FinishEditing();
    m_view.ShowSizeCostRowsOfSelection(nullptr);
    m_view.ShowSelectedMaterialInfo();
}

void ViewMgr::ApplyFitModePref()
{
    const UserPrefsBase* prefs = GetUserPrefs();
    // Without preferences the fit mode is 0.
    const int mode = prefs ? prefs->GetInt(kPrefFitMode) : 0;
    if (CUGRowMode* grid = m_view.GetPartsGrid())
        grid->SetFitMode(mode, true);
    if (CUGRowMode* grid = m_view.GetSizeCostGrid())
        grid->SetFitMode(mode, true);
    if (m_layouts)
        m_layouts->ApplyTakeOffColumnFit();
    if (m_bomPane)
        m_bomPane->ApplyFitModePref();
}

void ViewMgr::ApplyLargeScreenPref()
{
    if (m_layouts)
        m_layouts->ApplyScreenArrangement();
    m_view.LayOutRawMaterialsPage();
}

void ViewMgr::ClearTreeSelection()
{
    m_view.ClearTreeSelection();
}

void ViewMgr::RefreshGrids()
{
    m_view.RefreshGrids();
}

bool ViewMgr::IsLayoutsDragInProgress() const
{
    // A drag counts only on the layouts page while it is the current one.
    return m_view.GetCurrentPage() == CKWLView::LayoutsPage && m_layouts && m_layouts->IsDragInProgress();
}

void ViewMgr::ReloadBOM()
{
    if (m_bomPane)
        m_bomPane->Reload();
}

void ViewMgr::FocusPage(int page)
{
    // Only the layouts and reports pages take focus here; other pages are left as they are.
    if (page == CKWLView::LayoutsPage && m_layouts)
        m_layouts->FocusTakeOffList();
    else if (page == CKWLView::ReportsPage && m_reports)
        static_cast<QWidget*>(&m_reports->GetFrame())->setFocus();
}

void ViewMgr::RefreshTakeOffHeaders(int code, long long first, long long second)
{
    if (m_layouts)
        m_layouts->RefreshTakeOffHeaders(code, first, second);
}

void ViewMgr::ToggleTakeOffInfoColumn()
{
    if (m_layouts)
        m_layouts->ToggleTakeOffInfoColumn();
}

bool ViewMgr::IsTakeOffInfoColumnShown() const
{
    return m_layouts && m_layouts->IsTakeOffInfoColumnShown();
}

IPrintable* ViewMgr::GetPartsListPrintable()
{
    CKerfwellGDM* parts = m_view.GetPartsGridMgr();
    return parts ? &parts->AsPrintable() : nullptr;
}

bool ViewMgr::ReloadBOMPage()
{
    const std::shared_ptr<SheetGoodBOMPane>& pane = m_view.GetBOMPane();
    return pane && pane->Reload();
}

CUGRowMode* ViewMgr::GetBOMGrid()
{
    const std::shared_ptr<SheetGoodBOMPane>& pane = m_view.GetBOMPane();
    return pane ? &pane->GetGrid() : nullptr;
}

std::shared_ptr<CTakeOffGDM> ViewMgr::GetTakeOffGridMgr() const
{
    return m_layouts ? m_layouts->GetTakeOffGridMgr() : nullptr;
}

void ViewMgr::ResizeFrame()
{
    if (m_layouts)
        m_layouts->ResizeFrame();
}

void ViewMgr::CancelEditAndRefresh()
{
    if (m_layouts)
        m_layouts->CancelEditAndRefresh();
}

void ViewMgr::JumpToDiagram()
{
    // Without a layouts page there is nowhere to jump.
    if (!m_layouts)
        return;
    // Outside the parts page the layouts page steps to its next diagram with the part; on the
    // parts page the held part's diagram is shown and the layouts tab is brought forward.
    if (m_view.GetCurrentPage() != CKWLView::PartsPage) {
        m_layouts->JumpToNextDiagramWithPart();
        return;
    }
    CMilledPart* part = m_partEditState->GetHeldPart();
    if (!part)
        return;
    m_layouts->ShowDiagramForPart(part);
    ShowTab(CKWLView::LayoutsPage);
}

bool ViewMgr::CanJumpToDiagram() const
{
    // No jump is offered until the project is fully optimized.
    if (!m_document.IsFullyOptimized())
        return false;
    switch (m_view.GetCurrentPage()) {
    case CKWLView::PartsPage:
        return m_partEditState->IsPlacedSingleRow();
    case CKWLView::LayoutsPage:
        return m_layouts && m_layouts->HasSelectedPart();
    default:
        return false;
    }
}

void ViewMgr::ReoptimizeUnplacedParts()
{
    // Edits are finished before the reoptimize step so it works on the edited parts.
    FinishEditing();
    if (CmdHistory* history = GetCmdHistory())
        history->Add(std::make_shared<ReoptimizeUnplacedPartsCmd>());
}

bool ViewMgr::CommitPartEdits()
{
    return m_partEditState->Commit(kCommitPartEditsPrompt);
}

bool ViewMgr::ConfirmPinnedEdit(int messageId)
{
    return m_view.ConfirmPinnedEdit(messageId);
}

bool ViewMgr::ConfirmUnpinDiagramsWithPart(int messageId, CMilledPart* part)
{
    // The unpin step is added only after the user confirms.
    if (!m_view.ConfirmPinnedEdit(messageId))
        return false;
    if (CmdHistory* history = GetCmdHistory())
        history->Add(std::make_shared<UnpinDiagramsWithPartCmd>(part));
    return true;
}

void ViewMgr::ShowPinnedPartPrompt(CMilledPart* part, int messageId)
{
    // The confirmation's answer is dropped here.
    ConfirmUnpinDiagramsWithPart(messageId, part);
}

// The context menus' commands are the main window's: they run, and are
// enabled, exactly as their menu items and shortcuts are.
void ViewMgr::OnEditNote()
{
    SendMainWindowCommand(ShellCommand::AddEditNote);
}
void ViewMgr::OnDeleteNote()
{
    SendMainWindowCommand(ShellCommand::DeleteNote);
}
void ViewMgr::OnInsertNewPart()
{
    SendMainWindowCommand(ShellCommand::InsertNewPart);
}
void ViewMgr::OnInsertDuplicatePart()
{
    SendMainWindowCommand(ShellCommand::DuplicateRow);
}
void ViewMgr::OnDelete()
{
    SendMainWindowCommand(ShellCommand::DeleteSelection);
}
void ViewMgr::OnCut()
{
    SendMainWindowCommand(ShellCommand::EditCut);
}
void ViewMgr::OnCopy()
{
    SendMainWindowCommand(ShellCommand::EditCopy);
}
void ViewMgr::OnPaste()
{
    SendMainWindowCommand(ShellCommand::EditPaste);
}
void ViewMgr::OnGroupEdit()
{
    SendMainWindowCommand(ShellCommand::GroupEdit);
}
void ViewMgr::OnJumpToDiagram()
{
    SendMainWindowCommand(ShellCommand::JumpToNextDiagram);
}
void ViewMgr::EditSizeCostNote()
{
    SendMainWindowCommand(ShellCommand::AddEditNote);
}
void ViewMgr::DeleteSizeCostNote()
{
    SendMainWindowCommand(ShellCommand::DeleteNote);
}
void ViewMgr::DeleteSizeCostRows()
{
    SendMainWindowCommand(ShellCommand::DeleteSizeCost);
}
void ViewMgr::CutSizeCostRows()
{
    SendMainWindowCommand(ShellCommand::EditCut);
}
void ViewMgr::CopySizeCostRows()
{
    SendMainWindowCommand(ShellCommand::EditCopy);
}
void ViewMgr::PasteSizeCostRows()
{
    SendMainWindowCommand(ShellCommand::EditPaste);
}

namespace {

platform::CommandActions* MainWindowCommands(QWidget& view)
{
    // Null when the view's top-level window is not a CMainFrame.
    auto* frame = dynamic_cast<CMainFrame*>(view.window());
    return frame ? &frame->GetCommands() : nullptr;
}

bool IsCommandEnabled(QWidget& view, int commandId)
{
    platform::CommandActions* commands = MainWindowCommands(view);
    const QAction* action = commands ? commands->Find(commandId) : nullptr;
    // An item with no main window or no matching action is shown disabled.
    return action && action->isEnabled();
}

} // namespace

void ViewMgr::BeginMenuUpdate()
{
    // Brings every main-window action's enabled state up to date before the menu's items ask for
    // it.
    if (platform::CommandActions* commands = MainWindowCommands(m_view))
        commands->UpdateActions();
}

void ViewMgr::UpdateMenuItem(int commandId, QAction* action)
{
    if (!action)
        return;
    // The grid's new-part item is enabled only on the parts page with exactly one row selected.
    if (commandId == IPartsGridHost::kInsertNewPart) {
        // The grid's own menu inserts at the row it was opened on, so it
        // needs exactly one; the menu bar's command inserts anywhere.
        const CUGRowMode* grid = m_view.GetPartsGrid();
        action->setEnabled(
            m_view.GetCurrentPage() == CKWLView::PartsPage && grid && grid->IsSingleRowSelected());
        return;
    }
    action->setEnabled(IsCommandEnabled(m_view, PartsMenuCommand(commandId)));
}

void ViewMgr::UpdateSizeCostMenu(bool end)
{
    // Only the start of the menu update refreshes the actions; the end call does nothing.
    if (!end)
        BeginMenuUpdate();
}

bool ViewMgr::IsSizeCostMenuItemEnabled(int position)
{
    return IsCommandEnabled(m_view, SizeCostMenuCommand(position));
}

QWidget* ViewMgr::GetMainWindow()
{
    return m_view.window();
}

void ViewMgr::FinishRawMaterialsEdits()
{
    m_view.FinishSizeCostEditing();
}

void ViewMgr::Reposition()
{
    // The parts grid is laid out to the current page height, then the reports and layouts pages
    // follow.
    LayoutPartsGrid();
    if (m_reports)
        m_reports->Reposition();
    if (m_layouts)
        m_layouts->ResizeFrame();
}

bool ViewMgr::HasCopyableContent(int page) const
{
    // The parts and raw-materials pages never count as having copyable content here.
    switch (page) {
    case CKWLView::LayoutsPage:
        return m_layouts && m_layouts->HasCurrentDiagram();
    case CKWLView::BOMPage:
        return m_bomPane && m_bomPane->HasRows();
    case CKWLView::ReportsPage:
        return m_reports && m_reports->HasReportRows();
    default:
        return false;
    }
}

void ViewMgr::CopyPage(int page)
{
    // Layouts copy their take-off list and reports their report; any other page copies nothing.
    if (page == CKWLView::LayoutsPage && m_layouts)
        m_layouts->CopyTakeOffList();
    else if (page == CKWLView::ReportsPage)
        CopyReportToClipboard();
}

void ViewMgr::CopyReportToClipboard()
{
    if (m_reports)
        m_reports->CopyReportToClipboard();
}

void ViewMgr::ApplyGridlinesPref()
{
    if (m_reports)
        m_reports->ApplyGridlinesPref();
    if (m_layouts)
        m_layouts->ApplyTakeOffGridLines();
    if (m_bomPane)
        m_bomPane->ApplyGridLinesPref();
    // The view's own grids follow the same preference.
    const UserPrefsBase* prefs = GetUserPrefs();
    // With no preferences the gridlines are off.
    const bool lines = prefs && prefs->GetFlag(kPrefGridlines);
    for (CUGRowMode* grid : { m_view.GetPartsGrid(), m_view.GetSizeCostGrid() })
        if (grid)
            grid->SetGridLines(lines);
    RedrawAll();
}

// Reports refresh their headers; the bill pane rebuilds its whole grid.
void ViewMgr::RefreshColumnHeaders()
{
    if (m_reports)
        m_reports->RefreshColumnHeaders();
    if (m_bomPane)
        m_bomPane->RebuildGrid();
}
