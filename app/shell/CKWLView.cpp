/*
 * Lays out and drives the main view: a tab strip over a page area with five pages, of which the
 * Parts grid, the B.O.M. pane and the Raw Materials page (tree, divider, information strip and
 * size/cost grid) are built here, while the Layouts and Reports pages come from the view manager.
 * The constructor makes only the widgets that live as long as the view. OnInitialUpdate must then
 * run once to create the ViewMgr, the grid data managers and the pages, and to load the stored
 * column layouts; many methods check m_initialized or null managers and do nothing before it.
 * Resizes, document updates and divider drags flow back through LayOut, LayOutRawMaterialsPage and
 * the ViewMgr. StoreLayouts and OnDestroy write the divider position and the grid state file, and
 * the destructor then tears the managers down in dependency order.
 */
#include "shell/CKWLView.h"

#include "shell/CMainTab.h"
#include "shell/DeferredDialog.h"
#include "shell/GridStateFile.h"
#include "shell/ShellCommands.h"
#include "shell/ShellDialogs.h"
#include "shell/ShellStrings.h"
#include "shell/ViewMgr.h"

#include "document/CKWLDoc.h"
#include "foundation/ArchiveWrapper.h"
#include "foundation/CUserPrefs.h"
#include "foundation/CmdHistory.h"
#include "foundation/OwnFilesKeeper.h"
#include "foundation/ResourceBase.h"
#include "foundation/UIResources.h"
#include "foundation/UpdateHint.h"
#include "foundation/UpdateMasks.h"
#include "foundation/UserPrefsBase.h"
#include "foundation/ui/SmallControls.h"
#include "gridctrl/CUGDropListType.h"
#include "gridctrl/CUGGrid.h"
#include "grids/GridHooks.h"
#include "model/LibraryAsShown.h"
#include "output/print/ui/CPrintCommands.h"

#include "foundation/ui/PinnedEditAlert.h"
#include "gridctrl/CUGRowMode.h"
#include "gridctrl/ColumnLayoutListener.h"
#include "grids/CKerfwellGDM.h"
#include "grids/CSGSCGDM.h"
#include "grids/CtrlFactory.h"
#include "grids/GridStateRecord.h"
#include "grids/MatInfoPresenter.h"
#include "grids/RMTree.h"
#include "layouts/ui/ILayoutsTakeOffListMgr.h"
#include "layouts/ui/LayoutsViewMgr.h"
#include "model/CSheetGoodEx.h"
#include "model/ModelStrings.h"
#include "model/RMTreeMgr.h"
#include "optimization/BOMOptMgr.h"
#include "optimization/ui/CTooBigDlg.h"
#include <QApplication>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QMainWindow>
#include <QPlainTextEdit>

#include <platform/ArchiveError.h>

#include <QFrame>
#include <QMouseEvent>
#include <QResizeEvent>

#include <algorithm>

namespace {

// Pixel offsets from the client rectangle: the tab strip sits 5 right and 10 down, is 25 high and
// is never narrower than 620. The page starts 33 below the tab's top and stops 7 above the
// client's bottom.
constexpr int kTabLeft = 5;
constexpr int kTabTop = 10;
constexpr int kTabHeight = 25;
constexpr int kTabLeastWidth = 620;
constexpr int kPageBelowTab = 33;
constexpr int kPageBottomMargin = 7;
// Ids handed to CreateGrid for the two grids this view creates.
constexpr int kPartsGridId = 404;
constexpr int kSizeCostGridId = 122;
// Preference ids for the divider's stored position and the large-screen layout flag.
constexpr int kPrefDividerPosition = 3054;
constexpr int kPrefLargeScreen = 2082;
// The size/cost grid's headings are centred both ways.
constexpr int kSizeCostHeadingAlignment = 33;
// The two values ShowBOMPane passes to the pane's Show.
constexpr int kShowNormal = 5;
constexpr int kHide = 0;

// Gives false when no preferences object exists, so a flag reads as off before the preferences
// load.
bool PrefFlag(int id)
{
    const UserPrefsBase* prefs = GetUserPrefs();
    return prefs && prefs->GetFlag(id);
}

// The units drop list of the size/cost grid: sorted, a newline after each.
QString UnitsChoiceList()
{
    QStringList units;
    for (int id :
        { kStrUnitSheets, kStrUnitSquareFeet, kStrUnitSquareMetres, kStrUnitBoards, kStrUnitLinealMetres })
        units << LoadUIString(id);
    // Sorted as loaded strings, so the order follows the loaded text rather than the order of the
    // ids above.
    units.sort();
    return units.join(QLatin1Char('\n')) + QLatin1Char('\n');
}

// Null when the UI resources are missing; SetGridFont is given that null as it is.
const QFont* GridFont()
{
    const auto resources = GetUIResourcesBase();
    return resources ? &resources->GetGridFont() : nullptr;
}

// An empty path makes LoadSaveGridState skip both reading and writing.
QString GridStateFilePath()
{
    const CUserPrefs* prefs = GetCUserPrefs();
    return prefs ? prefs->GetGridStateFilePath() : QString();
}

} // namespace

MainViewGeometry ComputeMainViewGeometry(const QRect& client)
{
    // Right and bottom are exclusive here, as the client rectangle's are.
    const int clientLeft = client.left();
    const int clientTop = client.top();
    const int clientRight = client.left() + client.width();
    const int clientBottom = client.top() + client.height();
    MainViewGeometry geometry;
    const int tabLeft = clientLeft + kTabLeft;
    const int tabTop = clientTop + kTabTop;
    // The width clamps at kTabLeastWidth, so a client narrower than 630 gets a tab and page that
    // run past its right edge.
    const int tabWidth = std::max(clientRight - clientLeft - 2 * kTabLeft, kTabLeastWidth);
    geometry.tab = QRect(tabLeft, tabTop, tabWidth, kTabHeight);
    // The two clamps keep the page height at zero or more. For a client 20 high, pageTop is
    // min(43, 20) = 20 and pageBottom is max(13, 20) = 20, so the page is empty instead of having
    // a negative height.
    const int pageTop = std::min(tabTop + kPageBelowTab, clientBottom);
    const int pageBottom = std::max(clientBottom - kPageBottomMargin, pageTop);
    // Example: a client of (0, 0, 800, 600) gives the tab (5, 10, 790, 25) and the page (5, 43,
    // 790, 550).
    geometry.page = QRect(tabLeft, pageTop, tabWidth, pageBottom - pageTop);
    return geometry;
}

// The pages and managers wait for OnInitialUpdate. The view registers with the document last, once
// its members are set.
CKWLView::CKWLView(CKWLDoc& document, QWidget* parent)
    : QWidget(parent)
    , m_document(document)
    , m_tab(new CMainTab(this))
    , m_print(std::make_unique<CPrintCommands>(*this))
    , m_tree(new RMTree(this))
    , m_divider(new QFrame(this))
    , m_skippedPartsAlert(new DeferredDialog([this] { ShowSkippedPartsAlert(); }, this))
{
    setAutoFillBackground(true);
    QPalette palette = this->palette();
    palette.setColor(QPalette::Window, Qt::white);
    setPalette(palette);
    // The tree and the divider show only on the Raw Materials page; ShowRawMaterialsPage toggles
    // them.
    m_tree->hide();
    m_divider->setFrameShape(QFrame::StyledPanel);
    m_divider->setAutoFillBackground(true);
    QPalette grey = m_divider->palette();
    grey.setColor(QPalette::Window, QColor(0xC0, 0xC0, 0xC0));
    m_divider->setPalette(grey);
    m_divider->hide();
    // The view handles the divider's mouse events itself to drag it (see eventFilter).
    m_divider->installEventFilter(this);
    m_document.AddView(this);
}

CKWLView::~CKWLView()
{
    // Runs first, while every manager still exists, so the divider position and grid state can be
    // stored. It does nothing if it already ran or the view was never initialized.
    OnDestroy();
    // Unregistered before teardown, so no document update reaches a view whose managers are going.
    m_document.RemoveView(this);
    m_print.reset();
    // The page windows go before the managers they call, the managers
    // before the view manager they report to.
    m_tree->SetHost(nullptr);
    m_matInfo.reset();
    m_bomPane.reset();
    // The grids are raw pointers parented to this widget. Deleting one here removes it from its
    // parent, ahead of its data manager.
    delete m_partsGrid;
    delete m_sizeCostGrid;
    m_partsMgr.reset();
    // The shown-row source captures the size/cost manager's pointer, so it is cleared before that
    // manager is freed.
    SetShownLibraryRowSource(nullptr);
    m_sizeCostMgr.reset();
    // Deleted here rather than left as a Qt child: child widgets would go only in QWidget's
    // destructor, after m_viewMgr, whose tree manager the tree uses.
    delete m_tree;
    m_viewMgr.reset();
}

void CKWLView::OnInitialUpdate()
{
    // A second call returns at once, so the pages and managers are built only once.
    if (m_initialized)
        return;
    // The tab order follows the Page enum, so a tab's index equals its page number; GetCurrentPage
    // and m_pages rely on this.
    const int names[PageCount]
        = { kStrTabParts, kStrTabLayouts, kStrTabBOM, kStrTabReports, kStrTabRawMaterials };
    for (int name : names)
        m_tab->addTab(LoadUIString(name));
    // Everything below is wired to the view manager, so it is created first.
    m_viewMgr = std::make_unique<ViewMgr>(*this, m_document);
    m_tree->SetManager(m_viewMgr->GetRMTreeMgr());
    m_tree->SetHost(m_viewMgr.get());
    m_tab->SetPageSwitcher([this](int page) { m_viewMgr->ShowPage(page); });
    GetUIResources();

    m_matInfo = std::make_unique<MatInfoPresenter>(
        m_viewMgr.get(), &m_document, std::make_unique<RealCtrlFactory>(), this);
    // The grids start with an empty rectangle; the layout calls below size them.
    m_partsGrid = new CUGRowMode();
    m_partsGrid->CreateGrid(0, platform::Rect(0, 0, 0, 0), this, kPartsGridId);
    m_bomPane = std::make_shared<SheetGoodBOMPane>(*this, this);
    m_viewMgr->SetBOMPane(m_bomPane);
    m_sizeCostGrid = new CUGRowMode();
    m_sizeCostGrid->CreateGrid(0, platform::Rect(0, 0, 0, 0), this, kSizeCostGridId);
    m_sizeCostGrid->hide();
    // Sets the tab's rectangle and m_pageRect before the pages below are laid out.
    LayOut();

    m_partsGrid->SetGridFont(GridFont());
    m_partsMgr = std::make_unique<CKerfwellGDM>(m_viewMgr.get(), m_document);
    // AddDataSource returns an index, and SetDataSource makes that source the grid's current one.
    m_partsGrid->SetDataSource(m_partsGrid->AddDataSource(m_partsMgr.get()));
    m_partsMgr->SetClipboardFormat(m_partsMgr->GetClipboardFormatName());
    m_viewMgr->LinkPartEditState();
    m_viewMgr->LayoutPartsGrid();
    // m_pages is indexed by the Page values; GetPage reads it.
    m_pages[PartsPage] = m_partsGrid;
    m_pages[ReportsPage] = m_viewMgr->CreateReportsPage();
    m_pages[LayoutsPage] = m_viewMgr->CreateLayoutsPage();
    m_pages[BOMPage] = &m_bomPane->GetGrid();
    m_pages[RawMaterialsPage] = m_sizeCostGrid;
    // The list is set through a static call on the class, not on one manager.
    CSGSCGDM::SetUnitsChoiceList(UnitsChoiceList());
    m_viewMgr->RebuildPartsList(nullptr);

    // Without preferences, the divider keeps the -1 from its initializer.
    if (const UserPrefsBase* prefs = GetUserPrefs())
        m_dividerPosition = prefs->GetInt(kPrefDividerPosition);
    m_sizeCostGrid->SetGridFont(GridFont());
    CUGCell heading;
    m_sizeCostGrid->GetHeadingDefault(&heading);
    heading.SetAlignment(kSizeCostHeadingAlignment);
    m_sizeCostGrid->SetHeadingDefault(&heading);
    m_sizeCostMgr = std::make_unique<CSGSCGDM>(m_viewMgr.get(), &m_document);
    // The pause's store writes the row being typed in as the grid shows it.
    SetShownLibraryRowSource([rows = m_sizeCostMgr.get()] { return rows->GetShownRow(); });
    m_sizeCostMgr->SetColumnMenuEnabled(false);
    // The index is only stored here. ShowSizeCostRowsOfSelection selects it once a sheet good is
    // shown.
    m_sizeCostSource = m_sizeCostGrid->AddDataSource(m_sizeCostMgr.get());

    // Uses the divider position just loaded.
    LayOutRawMaterialsPage();
    m_viewMgr->GetRMTreeMgr()->RefreshMaterialsViewLocked(nullptr);
    // Reads the stored column layouts now that every manager the file's sections reach exists.
    LoadSaveGridState(false);

    // The BOM pane covers the parts grid's rectangle and stays hidden until its tab is chosen.
    m_bomPane->MoveTo(m_partsGrid->geometry());
    m_bomPane->Hide();
    m_partsMgr->LayOutColumns();
    m_sizeCostGrid->ResetGrid();
    m_viewMgr->ApplyFitModePref();
    // The stored preference is applied as it stands.
    m_viewMgr->ApplyGridlinesPref();

    // Set before this LayOut, so resizes from here on lay the pages out too.
    m_initialized = true;
    LayOut();
    m_viewMgr->ShowTab(PartsPage);
    // A column moved, hidden or shown on one of this view's grids (the
    // Layouts page's list among them, whatever window holds it now) is
    // stored once the user has paused; grids of dialogs are not kept.
    m_previousColumnListener = SetColumnLayoutListener([this](CUGCtrl& grid) {
        if (isAncestorOf(&grid))
            NoteOwnFileChanged(OwnFile::GridLayouts);
    });
}

void CKWLView::OnDestroy()
{
    // m_closing is set only after StoreLayouts, because StoreLayouts itself returns once m_closing
    // is true.
    if (!m_initialized || m_closing)
        return;
    StoreLayouts();
    m_closing = true;
    SetColumnLayoutListener(std::move(m_previousColumnListener));
}

void CKWLView::StoreLayouts()
{
    if (!m_initialized || m_closing)
        return;
    if (UserPrefsBase* prefs = GetUserPrefs())
        prefs->SetInt(kPrefDividerPosition, m_dividerPosition);
    if (!m_skipGridStateSave)
        LoadSaveGridState(true);
}

void CKWLView::LoadSaveGridState(bool storing)
{
    const QString path = GridStateFilePath();
    // Without a path or either grid manager, nothing is read or written, as when this is called
    // before OnInitialUpdate has built them.
    if (path.isEmpty() || !m_partsMgr || !m_sizeCostMgr)
        return;
    LayoutsViewMgr* layouts = m_viewMgr ? m_viewMgr->GetLayoutsViewMgr() : nullptr;
    ILayoutsTakeOffListMgr* takeOff = layouts ? layouts->GetTakeOffMgr() : nullptr;
    // One lambda serves both directions, since the archive tells whether it reads or writes. The
    // order of the sections below is therefore the file's format and must be the same both ways.
    const auto sections = [&](ArchiveWrapper& ar) {
        // When storing, kGridStateVersion (7) is written. When loading, the value read replaces
        // it; only 6 and 7 are accepted and anything else throws.
        std::int32_t version = kGridStateVersion;
        if (ar.IsStoring()) {
            ar.Write(version);
        } else {
            ar.Read(version);
            if (version != 6 && version != 7)
                throw platform::ArchiveError(
                    platform::ArchiveError::BadSchema, path.toStdString(), "unknown grid state version");
        }
        if (ar.IsStoring())
            m_partsMgr->ReadGridPositions();
        SerializeGridState(ar, *m_partsMgr);
        m_bomPane->SerializeGridState(ar);
        if (takeOff)
            takeOff->SerializeLayout(ar);
        m_sizeCostGrid->NotifyColumnsMoved();
        SerializeGridState(ar, *m_sizeCostMgr);
    };
    if (storing)
        StoreGridStateFile(path, sections);
    else
        LoadGridStateFile(path, sections);
}

QWidget* CKWLView::GetPage(int page) const
{
    // Out-of-range pages, negative ones included, give null. A page not yet created also gives
    // null, because m_pages is zero-filled.
    return page >= 0 && page < PageCount ? m_pages[static_cast<std::size_t>(page)] : nullptr;
}

void CKWLView::OnDocumentReset()
{
    RefreshGrids();
    // The command history is emptied, so no command of the previous project stays in it.
    if (CmdHistory* history = GetCmdHistory())
        history->Clear();
    if (m_viewMgr) {
        m_viewMgr->CancelEditAndRefresh();
        m_viewMgr->RedrawAll();
    }
}

void CKWLView::RebuildPartsGrid()
{
    if (m_viewMgr)
        m_viewMgr->RebuildPartsList(nullptr);
}

void CKWLView::RefreshPartsPage()
{
    RebuildPartsGrid();
    update();
}

void CKWLView::FitPartsGridColumns()
{
    if (m_initialized)
        RefitPartsGrid();
}

IOptimizationDoc* CKWLView::GetDoc() const
{
    // Null until OnInitialUpdate has finished, so callers see an uninitialized view as having no
    // document.
    return m_initialized ? &m_document : nullptr;
}

int CKWLView::GetCurrentPage() const
{
    return m_tab->currentIndex();
}

void CKWLView::SetCurrentPage(int page)
{
    m_tab->SelectWithoutSwitching(page);
}

void CKWLView::SetDocumentModified()
{
    m_document.SetModified();
}

void CKWLView::ShowLockedMessage()
{
    ShowShellMessage(LoadUIString(kStrProjectLocked));
}

void CKWLView::RedrawGrids()
{
    if (m_partsGrid)
        m_partsGrid->update();
    if (m_sizeCostGrid)
        m_sizeCostGrid->update();
    update();
    FocusCurrentPage();
}

void CKWLView::FocusCurrentPage()
{
    const int page = GetCurrentPage();
    // The Layouts and B.O.M. pages take focus through their own managers. Other pages focus the
    // widget stored in m_pages, if any.
    if (page == LayoutsPage && m_viewMgr && m_viewMgr->GetLayoutsViewMgr())
        m_viewMgr->GetLayoutsViewMgr()->FocusTakeOffList();
    else if (page == BOMPage && m_bomPane)
        m_bomPane->Focus();
    else if (QWidget* widget = GetPage(page))
        widget->setFocus();
}

void CKWLView::UpdateCommandBars()
{
    if (m_updateCommandBars)
        m_updateCommandBars();
}

void CKWLView::PrintActivePage()
{
    m_print->PrintActivePage();
}

IPrintViewMgr* CKWLView::GetPrintViewMgr()
{
    return m_viewMgr.get();
}

IDoc* CKWLView::GetPrintDocument()
{
    return &m_document;
}

QMainWindow* CKWLView::GetPrintFrame()
{
    return qobject_cast<QMainWindow*>(window());
}

void CKWLView::FinishEditing()
{
    if (m_viewMgr)
        m_viewMgr->FinishEditing();
}

void CKWLView::ShowPage(int page)
{
    // Printing only shows again the page it found: no run starts here.
    const CKWLDoc::RunHold hold(m_document);
    if (m_viewMgr)
        m_viewMgr->ShowTab(page);
}

void CKWLView::SetViewRedraw(bool redraw)
{
    // There is at most one inhibitor. Repeated false calls keep the one already held, and true
    // drops the view's reference.
    if (redraw)
        m_redrawLock.reset();
    else if (!m_redrawLock)
        m_redrawLock = std::make_shared<RedrawInhibitor>(this);
}

bool CKWLView::AskPdfFileName(QString& path)
{
    constexpr int kPrefExportFolder = 1006;
    FileDialogRequest request;
    request.open = false;
    request.title = LoadUIString(kStrSaveAsTitle);
    request.filters = { QStringLiteral("PDF Files (*.pdf)") };
    request.defaultSuffix = QStringLiteral("pdf");
    const UserPrefsBase* prefs = GetUserPrefs();
    request.folder = prefs ? prefs->GetString(kPrefExportFolder) : QString();
    // A saved project's PDF goes beside it, under its name (the name's own
    // bytes kept); an untitled one's in the export folder.
    const QString saved = m_document.PathName();
    if (saved.isEmpty()) {
        const QString title = m_document.Title();
        path = title.isEmpty() ? QString() : title + QStringLiteral(".pdf");
    } else {
        // completeBaseName drops only the last suffix. For example, "/work/shelf.v2.kwxe" gives
        // "/work/shelf.v2.pdf"; an untitled project with an empty title gives an empty path.
        path = saved.left(saved.lastIndexOf(u'/') + 1) + QFileInfo(saved).completeBaseName()
            + QStringLiteral(".pdf");
    }
    return RunFileDialog(request, path);
}

void CKWLView::PostSkippedPartsAlert()
{
    m_skippedPartsAlert->Request();
}

void CKWLView::ShowSkippedPartsAlert()
{
    CTooBigDlg dialog(window());
    // exec blocks until the dialog closes; only then are the lists redrawn.
    dialog.exec();
    // The lists behind the dialog show the skipped parts afresh.
    if (LayoutsViewMgr* layouts = m_viewMgr ? m_viewMgr->GetLayoutsViewMgr() : nullptr)
        layouts->RedrawTakeOffAndTree();
}

QString CKWLView::GetSupportContact() const
{
    return QString::fromLatin1(kSupportMailAddress);
}

void CKWLView::ShowPartsGrid(bool show)
{
    if (m_partsGrid)
        m_partsGrid->setVisible(show);
}

void CKWLView::ShowBOMPane(bool show)
{
    if (!m_bomPane)
        return;
    if (show)
        m_bomPane->Show(kShowNormal);
    else
        m_bomPane->Show(kHide);
}

void CKWLView::ShowRawMaterialsPage(bool show)
{
    if (!m_sizeCostGrid)
        return;
    // The information strip is refreshed before the widgets become visible.
    if (show)
        ShowSelectedMaterialInfo();
    m_tree->Show(show);
    m_sizeCostGrid->setVisible(show);
    m_divider->setVisible(show);
    // m_matInfo is created only after m_viewMgr in OnInitialUpdate, so the view manager exists
    // whenever this branch runs.
    if (m_matInfo)
        m_matInfo->Show(show, m_viewMgr->GetRMTreeMgr()->GetSelectedSheetGood());
}

void CKWLView::LayoutPartsGrid(int height)
{
    if (!m_partsGrid)
        return;
    // The grid spans the page's full width from its top; a negative height is clamped to zero.
    m_partsGrid->setGeometry(m_pageRect.left(), m_pageRect.top(), m_pageRect.width(), std::max(height, 0));
    m_partsGrid->FitColumnsByMode();
    update();
}

void CKWLView::RefitPartsGrid()
{
    if (m_partsGrid)
        m_partsGrid->FitColumnsByMode();
}

void CKWLView::ShowSelectedMaterialInfo()
{
    if (m_matInfo && m_viewMgr)
        m_matInfo->ShowMaterial(m_viewMgr->GetRMTreeMgr()->GetSelectedSheetGood());
}

void CKWLView::ClearTreeSelection()
{
    m_tree->ClearSelection();
}

void CKWLView::ShowSizeCostRowsOfSelection(UpdateHint* hint)
{
    if (m_closing || !m_sizeCostGrid || !m_sizeCostMgr)
        return;
    m_sizeCostGrid->NotifyColumnsMoved();
    // Only a selected sheet-good material feeds the grid. Any other tree selection, or none,
    // resets the grid to empty.
    const std::shared_ptr<CSheetGoodEx> material
        = m_tree->IsSheetGoodMaterialSelected() ? m_viewMgr->GetRMTreeMgr()->GetSelectedSheetGood() : nullptr;
    if (!material) {
        m_sizeCostGrid->ResetGrid();
        return;
    }
    {
        CUGRowMode::RedrawSuspend suspend(*m_sizeCostGrid);
        // A different material rebinds and re-sorts the grid. The same material keeps its order,
        // recounts its rows, and then applies the rows the hint names, if any.
        if (m_sizeCostMgr->GetSheetGoodRef() != material) {
            m_sizeCostMgr->SetSheetGood(material);
            m_sizeCostGrid->SetDataSource(m_sizeCostSource);
            m_sizeCostMgr->SortByDefaultColumn();
            m_sizeCostMgr->RefreshRowCount();
        } else {
            m_sizeCostGrid->SetDataSource(m_sizeCostSource);
            const std::shared_ptr<SizeCostRowsHint> rows = hint ? hint->GetSizeCostRows() : nullptr;
            m_sizeCostMgr->RefreshRowCount();
            if (rows)
                m_sizeCostMgr->OnGridUpdate(*rows);
        }
    }
    // The columns are laid out after the suspend scope has closed.
    m_sizeCostMgr->LayOutColumns();
    m_sizeCostGrid->FitColumnsByMode();
}

void CKWLView::RebuildFonts()
{
    RefreshUIFonts();
    for (CUGRowMode* grid : { m_partsGrid, m_sizeCostGrid })
        if (grid)
            grid->SetGridFont(GridFont());
}

void CKWLView::FinishSizeCostEditing()
{
    if (m_sizeCostMgr)
        m_sizeCostMgr->FinishEditing();
    if (m_matInfo)
        m_matInfo->ApplyKerfEdit();
}

bool CKWLView::IsUserInAnEditorOrList() const
{
    // Any popup or modal widget in the application counts, not only one of this view's.
    if (QApplication::activePopupWidget() || QApplication::activeModalWidget())
        return true;
    for (CUGRowMode* grid : { m_partsGrid, m_sizeCostGrid }) {
        if (!grid)
            continue;
        if (grid->IsEditing())
            return true;
        // A cell's drop list is the grid's own child, no popup of Qt's.
        if (const CUGLstBox* list = grid->GetGridArea()->findChild<CUGLstBox*>(); list && list->isVisible())
            return true;
    }
    return false;
}

void CKWLView::RefreshGrids()
{
    if (m_viewMgr)
        m_viewMgr->GetPartEditState()->RefreshGrid();
    // The size/cost manager refreshes only once it is attached to a grid.
    if (m_sizeCostMgr && m_sizeCostMgr->GetGrid())
        m_sizeCostMgr->RefreshGrid();
}

bool CKWLView::ConfirmPinnedEdit(int messageId)
{
    PinnedEditAlert alert(messageId, this);
    return alert.exec() == QDialog::Accepted;
}

std::shared_ptr<IOptimizedTopLevelBOM> CKWLView::GetSheetGoodsBOM()
{
    return m_document.GetSheetGoodsBOM();
}

bool CKWLView::LoadBOMData(int request)
{
    return m_document.Optimize(request);
}

void CKWLView::OnDocUpdate(platform::DocView*, long, void* hintObject)
{
    if (!m_initialized)
        return;
    // Inside a command only repaint: the managers hear of the whole step
    // when the outermost command ends.
    if (const CmdHistory* history = GetCmdHistory(); history && history->IsExecuting()) {
        update();
        return;
    }
    // hintObject is cast to UpdateHint without a check, so senders must pass an UpdateHint or
    // null.
    if (auto* hint = static_cast<UpdateHint*>(hintObject)) {
        m_viewMgr->ApplyDocumentUpdate(*hint);
        return;
    }
    // A null hint means a full update: the default change with every detail.
    UpdateHint everything(UpdateMask::ChangeDefault, UpdateMask::DetailAll);
    m_viewMgr->ApplyDocumentUpdate(everything);
}

void CKWLView::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    // Before initialization the pages are not laid out; OnInitialUpdate's own LayOut calls cover
    // that.
    if (m_initialized)
        LayOut();
}

void CKWLView::LayOut()
{
    const MainViewGeometry geometry = ComputeMainViewGeometry(rect());
    m_tab->setGeometry(geometry.tab);
    m_pageRect = geometry.page;
    if (m_viewMgr)
        m_viewMgr->Reposition();
    // Moves the BOM pane onto the parts grid's rectangle after Reposition.
    if (m_bomPane && m_partsGrid)
        m_bomPane->MoveTo(m_partsGrid->geometry());
    LayOutRawMaterialsPage();
    update();
}

void CKWLView::LayOutRawMaterialsPage()
{
    // Returns until both the grid and the information presenter exist, as in the first LayOut of
    // OnInitialUpdate.
    if (!m_sizeCostGrid || !m_matInfo)
        return;
    CUGRowMode::RedrawSuspend suspend(*m_sizeCostGrid);
    m_rawMaterialsPageRect = ComputeMainViewGeometry(rect()).page;
    // The large-screen flag is read again at every layout, so a changed preference shows at the
    // next resize or divider drop.
    m_largeScreen = PrefFlag(kPrefLargeScreen);
    const RawMaterialsLayout layout = ComputeRawMaterialsLayout(
        m_rawMaterialsPageRect, m_dividerPosition, m_largeScreen, m_matInfo->GetBounds().width());
    m_divider->setGeometry(layout.divider);
    // Only the small-screen layout lets the divider be dragged (IsDividerDraggable), so only that
    // layout shows the split cursor.
    if (m_largeScreen)
        m_divider->unsetCursor();
    else
        m_divider->setCursor(Qt::SplitVCursor);
    m_tree->MoveTo(layout.tree.left(), layout.tree.top(), layout.tree.width(), layout.tree.height());
    // SetPosition takes y before x.
    m_matInfo->SetPosition(layout.stripTopLeft.y(), layout.stripTopLeft.x());
    m_sizeCostGrid->setGeometry(layout.grid);
    m_sizeCostGrid->FitColumnsByMode();
}

bool CKWLView::IsDividerDraggable() const
{
    return GetCurrentPage() == RawMaterialsPage && !m_largeScreen;
}

void CKWLView::MoveDividerTo(int top)
{
    m_divider->move(m_divider->x(), top);
}

bool CKWLView::eventFilter(QObject* watched, QEvent* event)
{
    if (watched != m_divider)
        return QWidget::eventFilter(watched, event);
    switch (event->type()) {
    case QEvent::MouseButtonPress: {
        auto* mouse = static_cast<QMouseEvent*>(event);
        if (mouse->button() != Qt::LeftButton)
            break;
        // Positions are mapped from the divider into the view's coordinates, which the divider's
        // geometry and the page rectangle use.
        const QPoint point = m_divider->mapTo(this, mouse->position().toPoint());
        // Press decides whether a drag starts; its result either consumes the press or lets it
        // pass on.
        return m_dividerDrag.Press(point, m_divider->geometry(), IsDividerDraggable());
    }
    case QEvent::MouseMove: {
        if (!m_dividerDrag.IsDragging())
            break;
        const QPoint point = m_divider->mapTo(this, static_cast<QMouseEvent*>(event)->position().toPoint());
        // A move made off the Raw Materials page is still consumed, but the divider does not move.
        if (GetCurrentPage() == RawMaterialsPage)
            if (const std::optional<int> top
                = m_dividerDrag.Move(point.y(), ComputeMainViewGeometry(rect()).page))
                MoveDividerTo(*top);
        return true;
    }
    case QEvent::MouseButtonRelease: {
        if (static_cast<QMouseEvent*>(event)->button() != Qt::LeftButton)
            break;
        // Release gives a final top only when a drag was under way; otherwise the release passes
        // on.
        const std::optional<int> top = m_dividerDrag.Release();
        if (!top)
            break;
        if (GetCurrentPage() == RawMaterialsPage) {
            // The position is kept, the page is laid out again, and the layouts file is marked as
            // changed to be written later.
            m_dividerPosition = *top;
            LayOutRawMaterialsPage();
            NoteOwnFileChanged(OwnFile::GridLayouts);
        }
        return true;
    }
    default:
        break;
    }
    return QWidget::eventFilter(watched, event);
}
