/*
 * Builds small sheet-goods projects, replays sequences of user edits on them through the command
 * history, and after every step checks the thumbnails against the B.O.M., the Cost Summary, the
 * Skipped Parts report, the Parts list's diagram numbers, every print loop and the export. Run
 * starts a project with NewProject and checks its outputs, then hands each step to Take, which
 * picks its target from the screen as it stood before the step, issues the commands, runs pending
 * optimizations and records a Snapshot. m_states holds one Snapshot per count of done steps, so an
 * undo or redo can be compared with what that count showed before. Fail keeps only the first
 * failure, Run turns it into an Outcome, and RunSeeds shrinks each failing sequence to a shorter
 * one that still fails.
 */
#include "EditSequenceWorld.h"

#include "EditSequenceEdits.h"

#include "OutputReaders.h"
#include "PrintLoops.h"

#include "document/LockProjectCmd.h"
#include "foundation/CmdHistory.h"
#include "foundation/UIStringTable.h"
#include "gridctrl/CUGCell.h"
#include "grids/GridsStrings.h"
#include "grids/PartRowCommands.h"
#include "grids/PartsGridStrings.h"
#include "grids/SheetGoodBOMGridMgr.h"
#include "layouts/LayoutsStrings.h"
#include "layouts/ui/ThumbnailsZoneMgr.h"
#include "model/CMilledPart.h"
#include "model/ISGSC.h"
#include "model/MaterialCommands.h"
#include "model/PartCommands.h"
#include "model/SheetGoodSizeCost.h"
#include "model/SizeCostRowCommands.h"
#include "optimization/Diagram.h"
#include "optimization/OptimizationStrings.h"
#include "optimization/PinnedUsage.h"
#include "optimization/TopLevelBOM.h"
#include "optimization/manual/DiagramEditCommands.h"
#include "optimization/manual/ManualEditStrings.h"
#include "optimization/manual/PinCommands.h"
#include "optimization/manual/PrepareForManualEditingCmd.h"
#include "output/export/DocumentExportSource.h"
#include "output/export/ExportDataBuilder.h"
#include "output/export/ExportStrings.h"
#include "output/print/PrintStrings.h"
#include "output/reports/ReportCreatorRegistry.h"
#include "output/reports/ReportsStrings.h"

#include <QFont>
#include <QRegularExpression>
#include <QScopeGuard>

#include <cmath>
#include <map>
#include <set>

namespace edit_sequences {

// Every command a step issues goes through the command history's Add, so it becomes one entry that
// Undo, Redo and the Edit menu's texts can reach.
void Do(const std::shared_ptr<CommandBase>& command)
{
    GetCmdHistory()->Add(command);
}

namespace {

// Preference ids read and set through Prefs(): hiding duplicate layouts, pro-rating costs, and the
// length of the diagrams list.
constexpr int kPrefHideLayoutDupes = 2034;
constexpr int kPrefProRateCosts = 2026;
constexpr int kPrefMaxDiagramsList = 3086;
// The drags shift a part by a quarter of this, and by an eighth on the other axis.
constexpr std::int32_t kInch = 16384;

using doc_print_test::ScreenLabels;

// Prices in ten-thousandths, as the library stores them: mostly amounts no
// binary fraction holds (0.91, 21.1234, a tie of half a cent), so that a
// cost worked out through a double shows in the bills.
void SetPrice(ISGSC& row, std::int64_t tenThousandths)
{
    // The count is taken as ten-thousandths, so 429100 sets a unit cost of 42.91.
    const CMoney cost = CMoney::FromCount(tenThousandths);
    row.SetUnitCost(&cost);
}

// The cents and parts of a cent a price typed or added on the page ends in.
constexpr std::int64_t kPriceFractions[] = { 0, 9100, 1234, 50, 3333, 1, 1250, 9950 };

using doc_print_test::TenThousandths;

// An amount as the grids and reports write it ("$1,234.50"), in cents.
long long Cents(const QString& text)
{
    // Dividing by 100 drops any part of a cent, so text worth 12345678 ten-thousandths reads as
    // 123456 cents.
    return TenThousandths(text) / 100;
}

// A price (ten-thousandths) times a quantity (hundredths), to the cent, half
// away from zero: what a line of the bill must show as its total.
long long CentsOf(long long price, long long hundredths)
{
    // The product is in millionths, so adding 5000 before dividing by 10000 rounds to the nearest
    // cent; for example, a price of 429100 times 300 hundredths (3 sheets) gives (128730000 +
    // 5000) / 10000 = 12873 cents, which is 128.73.
    return (price * hundredths + 5000) / 10000;
}

// Every thumbnail of every target, in page order.
std::vector<DisplayDiagramPtr> Flatten(const std::vector<ScreenLabels>& screen)
{
    std::vector<DisplayDiagramPtr> all;
    for (const ScreenLabels& target : screen)
        all.insert(all.end(), target.diagrams.begin(), target.diagrams.end());
    return all;
}

// Materials must compare equal, and thickness, rough width and rough length must be equal within
// CDimension's tolerance; the print check uses this to find runs of sheets of one size.
bool SameMaterialAndSize(const StockSpec& a, const StockSpec& b)
{
    return a.material == b.material && CDimension::ApproxEqual(a.GetThickness(), b.GetThickness())
        && CDimension::ApproxEqual(a.GetRoughWidth(), b.GetRoughWidth())
        && CDimension::ApproxEqual(a.GetRoughLength(), b.GetRoughLength());
}

// A stock whose size row cannot be priced counts as a default CMoney, so its sheets add nothing to
// a bill.
CMoney UnitCostOf(const StockSpec& stock)
{
    const auto* row = dynamic_cast<const ISheetPriceable*>(stock.size.get());
    return row ? row->GetUnitCost() : CMoney();
}

// Used for the one-line lists in failure details, such as labels and parts.
QString Joined(const QStringList& list)
{
    return list.join(QStringLiteral(", "));
}

// A line of the B.O.M.: a row of stock by its material, size and price.
QString BillLineKey(const QString& material, const QString& width, const QString& length, long long price)
{
    // The price stays a whole count of ten-thousandths, so two rows of one size at different
    // prices make two keys, as the TwoPricesOfOneSize project needs.
    return QStringLiteral("%1 %2 x %3 at %4/10000").arg(material, width, length).arg(price);
}

// The line of the stock a sheet is cut from, its size as its row gives it.
QString BillLineKey(const StockSpec& stock)
{
    // With a size row, the sheet is keyed by the row's sheet dimensions, as the B.O.M. prints
    // them; without one it falls back to the stock's rough size and a default price.
    const auto* row = dynamic_cast<const ISGSC*>(stock.size.get());
    const SheetDimensions sheet = row ? row->GetSheetDimensions() : SheetDimensions();
    return BillLineKey(stock.GetMaterialName(),
        row ? sheet.GetWidth().FormatDimension() : stock.GetRoughWidth().FormatDimension(),
        row ? sheet.GetLength().FormatDimension() : stock.GetRoughLength().FormatDimension(),
        UnitCostOf(stock).GetCount());
}

// A line of the B.O.M. as the export must give it, in whole sheets.
QString ExportLineText(const QString& key, std::uint32_t sheets, std::uint32_t fromStock, long long cents)
{
    // Both sides of the export comparison are built with this one format, so only the numbers and
    // keys can make them differ.
    return QStringLiteral("%1: %2 sheets, %3 from stock, %4 cents")
        .arg(key)
        .arg(sheets)
        .arg(fromStock)
        .arg(cents);
}

// A line of the Cost Summary as the export must give it, in whole sheets.
QString SummaryLineText(const QString& material, std::uint32_t sheets, long long cents)
{
    // The Cost Summary comparison keys lines by material alone, so two rows of one material make
    // two lines with the same prefix.
    return QStringLiteral("%1: %2 sheets, %3 cents").arg(material).arg(sheets).arg(cents);
}

// The map is ordered by key, so both sides of a failure detail list their lines in the same order.
QString DescribeLines(const std::map<QString, std::uint32_t>& lines)
{
    QStringList described;
    for (const auto& [line, quantity] : lines)
        described << QStringLiteral("%1: %2").arg(line).arg(quantity);
    return described.join(QLatin1Char('\n'));
}

} // namespace

void EditSequenceWorld::SetUp()
{
    // The base fixture must set up first; the string tables listed here are then loaded so that
    // every LoadUIString the checks call finds its text.
    ProjectDocumentTest::SetUp();
    // The document's fixture installed its own tables: every layer's texts.
    InitUIStrings(m_strings.path(),
        { FoundationStringResources(), ModelStringResources(), OptimizationStringResources(),
            DocumentStringResources(), ManualEditStringResources(), LayoutsStringResources(),
            GridsStringResources(), PartsGridStringResources(), ReportsStringResources(),
            PrintStringResources(), ExportStringResources() });
    // Print preferences are scoped to this test and dropped again in TearDown.
    m_printPrefs = std::make_unique<ScopedPrintPrefs>();
    // A long diagrams list, and costs counted in whole sheets by default.
    Prefs().SetInt(kPrefMaxDiagramsList, 1000);
    Prefs().SetFlag(kPrefProRateCosts, false);
    // Taken once, after the preferences above, so that NewWorld can put every sequence back to the
    // same starting settings.
    m_settingsAtStart = TakeGeneralSettingsSnapshot();
    m_optimizationAtStart = ::ProjectSettings().GetOptimizationSettings();
}

// Collects each distinct material the parts use, in the order of the parts, comparing by pointer;
// the default material is left out, so a part row without a chosen material adds nothing.
std::vector<std::shared_ptr<CSheetGoodEx>> EditSequenceWorld::ProjectMaterials() const
{
    std::vector<std::shared_ptr<CSheetGoodEx>> materials;
    for (const CMilledPart* part : m_doc->GetPartList()) {
        const std::shared_ptr<CSheetGoodEx> material = part->GetMaterialInUse();
        if (material && !material->IsDefaultMaterial()
            && std::find(materials.begin(), materials.end(), material) == materials.end())
            materials.push_back(material);
    }
    return materials;
}

// Pairs every size row with its material, material by material; steps index into this list with
// step.pick, so its order fixes which row a pick reaches.
std::vector<MaterialRow> RowsOf(const std::vector<std::shared_ptr<CSheetGoodEx>>& materials)
{
    std::vector<MaterialRow> rows;
    for (const auto& material : materials)
        for (const auto& row : material->GetSizeCosts())
            rows.emplace_back(material, row);
    return rows;
}

// When a material's rows are all deleted, 0.75 in is used, the thickness every project here builds
// with.
CDimension ThicknessOf(const CSheetGoodEx& material)
{
    // A material whose rows were all deleted keeps the thickness of the
    // projects' parts.
    const auto& rows = material.GetSizeCosts();
    return rows.empty() ? CDimension::FromInches(0.75) : rows.front()->GetThickness();
}

// Torn down in reverse: thumbnails and checked diagrams first, then the document and the print
// preferences, and the base fixture last.
void EditSequenceWorld::TearDown()
{
    m_thumbnails.reset();
    m_checked.clear();
    m_doc.reset();
    m_printPrefs.reset();
    ProjectDocumentTest::TearDown();
}

// ---------------------------------------------------------------- projects

void EditSequenceWorld::NewWorld()
{
    // Each new world shows duplicate layouts and starts from the settings captured in SetUp, so
    // that one sequence's preference steps never carry into the next.
    Prefs().SetFlag(kPrefHideLayoutDupes, false);
    ApplyGeneralSettings(m_settingsAtStart);
    // A project settings step stores the optimization preferences a new
    // project starts from.
    WriteOptimizationPreferences(m_optimizationAtStart);
    m_sequenceFolder = std::make_unique<QTemporaryDir>();
}

// Starts every sequence from a fresh library and document; the thumbnails and the checked list are
// released before the document is.
void EditSequenceWorld::NewProject(Project project)
{
    m_thumbnails.reset();
    m_checked.clear();
    m_doc.reset();
    NewWorld();
    // Clears the diagram index so that labels and numbers from the last document do not carry
    // over.
    GetDiagramIndex().Clear();
    // A new library holds Oak and Ash with one unlimited 48 x 96 row each before any project adds
    // its own materials.
    m_library = new CMaterials(false);
    SetMaterialsLibrary(m_library);
    m_oak = AddMaterial(QStringLiteral("Oak"));
    AddRow(*m_oak, 0.75, 48, 96)->SetUnlimited();
    m_ash = AddMaterial(QStringLiteral("Ash"));
    AddRow(*m_ash, 0.75, 48, 96)->SetUnlimited();
    m_doc = std::make_unique<CKWLDoc>();
    m_doc->SetShell(&m_shell);
    m_doc->OnNewDocument();
    // Part numbers restart at 1 per project; Take's added parts continue from here.
    m_nextPartNumber = 1;
    switch (project) {
    case Project::PanelsAndDrawers:
        PanelsAndDrawers();
        break;
    case Project::BacksAndShelf:
        BacksAndShelf();
        break;
    case Project::TwoPricesOfOneSize:
        TwoPricesOfOneSize();
        break;
    case Project::LimitedWithAnOffCut:
        LimitedWithAnOffCut();
        break;
    case Project::TwoMaterialsAlike:
        TwoMaterialsAlike();
        break;
    }
    // After the project's parts and rows exist, the libraries are put in folders and the loads
    // recorded so far are forgotten, so later checks only see loads the steps cause.
    PutLibrariesInFolders();
    ForgetLibraryLoads();
    // The project is optimized once, and the history is cleared afterwards, so that neither
    // building the project nor its first run can be undone.
    RunPending();
    GetCmdHistory()->Clear();
    // The thumbnails zone is created only after the first run, so it shows the optimized results.
    m_thumbnails = std::make_unique<ThumbnailsZoneMgr>(&m_page);
    // The start state sits at index 0, the count of done steps of an empty history.
    m_states = { Snap() };
    m_styleShownSinceHistoryMoved = false;
}

namespace {

// Hands the part to the document as a raw pointer after release, and returns that pointer so a
// project can keep referring to the part.
CMilledPart* AppendNewPart(CKWLDoc& doc, int number, const std::shared_ptr<CSheetGoodEx>& material,
    double thickness, double width, double length, std::uint32_t copies, const QString& description)
{
    auto part = MakePart(number, width, length, copies, material, thickness);
    part->SetDescription(description);
    CMilledPart* raw = part.release();
    doc.AppendPart(raw);
    return raw;
}

// An unlimited row at the given price in ten-thousandths, added to the material and returned for
// further changes.
std::shared_ptr<ISGSC> UnlimitedRow(
    CSheetGoodEx& material, double thickness, double width, double length, std::int64_t price)
{
    auto row = AddRow(material, thickness, width, length);
    row->SetUnlimited();
    SetPrice(*row, price);
    return row;
}

} // namespace

// Two sheets of one panel each (identical), a third with a panel and the
// drawers.
void EditSequenceWorld::PanelsAndDrawers()
{
    // Priced at 429100 ten-thousandths, that is 42.91 a sheet.
    const auto plywood = AddMaterial(QStringLiteral("Plywood 3/4 in"));
    UnlimitedRow(*plywood, 0.75, 48, 96, 429100);
    AppendNewPart(*m_doc, m_nextPartNumber++, plywood, 0.75, 40, 80, 3, QStringLiteral("Panel"));
    AppendNewPart(*m_doc, m_nextPartNumber++, plywood, 0.75, 6, 20, 4, QStringLiteral("Drawer"));
}

// Five backs that fill a sheet each and a shelf on a sheet of its own.
void EditSequenceWorld::BacksAndShelf()
{
    const auto plywood = AddMaterial(QStringLiteral("Plywood 1/2 in"));
    UnlimitedRow(*plywood, 0.5, 48, 96, 349100);
    AppendNewPart(*m_doc, m_nextPartNumber++, plywood, 0.5, 47, 95, 5, QStringLiteral("Back"));
    AppendNewPart(*m_doc, m_nextPartNumber++, plywood, 0.5, 20, 30, 1, QStringLiteral("Shelf"));
}

// One size in two rows: one sheet in stock that cannot be bought again at
// one price, more to buy at another; beside a door of pine.
void EditSequenceWorld::TwoPricesOfOneSize()
{
    auto plywood = AddMaterial(QStringLiteral("Plywood 3/4 in"));
    const auto stocked = AddRow(*plywood, 0.75, 48, 96);
    stocked->SetInventory(1);
    stocked->SetCanBuyMore(false);
    SetPrice(*stocked, 301234);
    UnlimitedRow(*plywood, 0.75, 48, 96, 429100);
    const auto pine = AddMaterial(QStringLiteral("Pine 3/4 in"));
    UnlimitedRow(*pine, 0.75, 48, 96, 550050);
    AppendNewPart(*m_doc, m_nextPartNumber++, plywood, 0.75, 23.9, 47.9, 4, QStringLiteral("Left"));
    AppendNewPart(*m_doc, m_nextPartNumber++, plywood, 0.75, 23.9, 47.9, 4, QStringLiteral("Right"));
    AppendNewPart(*m_doc, m_nextPartNumber++, pine, 0.75, 15, 30, 1, QStringLiteral("Door"));
}

// Three materials. Birch: two full sheets in stock and an off-cut, none to
// buy, so some parts are skipped; Oak and Ash as the library has them.
void EditSequenceWorld::LimitedWithAnOffCut()
{
    auto birch = AddMaterial(QStringLiteral("Birch"));
    const auto sheets = AddRow(*birch, 0.75, 48, 96);
    sheets->SetInventory(2);
    sheets->SetCanBuyMore(false);
    SetPrice(*sheets, 609100);
    const auto offCut = AddRow(*birch, 0.75, 24, 48);
    offCut->SetInventory(1);
    offCut->SetCanBuyMore(false);
    offCut->SetOffCut(true);
    AppendNewPart(*m_doc, m_nextPartNumber++, birch, 0.75, 22, 46, 6, QStringLiteral("Side"));
    AppendNewPart(*m_doc, m_nextPartNumber++, birch, 0.75, 10, 20, 5, QStringLiteral("Shelf"));
    AppendNewPart(*m_doc, m_nextPartNumber++, m_oak, 0.75, 40, 80, 2, QStringLiteral("Top"));
    AppendNewPart(*m_doc, m_nextPartNumber++, m_ash, 0.75, 15, 30, 3, QStringLiteral("Door"));
}

// Two materials alike in every row, each with parts of one size: the
// sheets of one cut exactly as the sheets of the other.
void EditSequenceWorld::TwoMaterialsAlike()
{
    const auto first = AddMaterial(QStringLiteral("Maple A"));
    UnlimitedRow(*first, 0.75, 48, 96, 401234);
    const auto second = AddMaterial(QStringLiteral("Maple B"));
    UnlimitedRow(*second, 0.75, 48, 96, 401234);
    AppendNewPart(*m_doc, m_nextPartNumber++, first, 0.75, 23, 47, 5, QStringLiteral("Side"));
    AppendNewPart(*m_doc, m_nextPartNumber++, second, 0.75, 23, 47, 5, QStringLiteral("Rail"));
}

// ---------------------------------------------------------------- steps

void EditSequenceWorld::RunPending()
{
    // Nothing runs on a fully optimized or locked project; otherwise each pending target gets one
    // job, run in the order collected.
    if (m_doc->IsFullyOptimized() || m_doc->IsProjectLocked())
        return;
    OptTargetList pending;
    m_doc->GetBOMOptMgr()->CollectPendingJobs(kCollectPendingTargets, pending);
    for (const auto& target : pending) {
        const auto job = m_doc->GetBOMOptMgr()->MakeOptimizationJob(
            std::dynamic_pointer_cast<OptimizationTarget>(target), *m_doc);
        // A pending target without a job is a failure, and the remaining targets are left unrun.
        if (!job) {
            Fail(QStringLiteral("a run makes a job for every pending target"), QString());
            return;
        }
        BOMOptMgr::RunOptimizationJob(*job);
    }
    // Called once after all jobs so that the results are brought together a single time.
    m_doc->GetBOMOptMgr()->AfterOptimizationRun();
}

namespace {

// The diagram the user turns to its Manual Edit layout and pins before a
// drag, as the layouts page does; the stack and copy the drag then edits.
std::pair<StackPtr, int> PrepareForDrag(StackPtr stack, int copy, bool& styleShown)
{
    // If the stack already has a Manual Edit layout, only the current style changes and no command
    // is issued, which is why styleShown is reported; otherwise PrepareForManualEditingCmd is a
    // command of its own.
    if (stack->GetCurrentGeoStyle() != GeometryStyles::ManualEdit) {
        if (stack->HasGeometry(GeometryStyles::ManualEdit)) {
            stack->SetCurrentGeoStyle(GeometryStyles::ManualEdit);
            styleShown = true;
        } else {
            const auto prepare = std::make_shared<PrepareForManualEditingCmd>(stack, copy);
            Do(prepare);
            // Preparing may split the copy into a stack of its own; the drag then edits that new
            // stack's only copy, index 0.
            if (prepare->GetSpawnedStack()) {
                stack = prepare->GetSpawnedStack();
                copy = 0;
            }
        }
    }
    // Pinning may likewise leave the edited copy in another stack; when it does, the drag follows
    // it to copy 0 there.
    if (stack->IsNotPinned()) {
        const auto pin = std::make_shared<PinDiagramCmd>(stack, copy);
        Do(pin);
        if (pin->GetEditedStack() != stack) {
            stack = pin->GetEditedStack();
            copy = 0;
        }
    }
    return { stack, copy };
}

// The target whose results hold the stack: the tree node of its sheet.
OptimizationResultsPtr ResultsHolding(const CKWLDoc& doc, const StackPtr& stack)
{
    // Searches every material bill by name, then each of its results; the first results that list
    // the stack are returned, or null when none do.
    for (const MaterialBOMPtr& bill : doc.GetBOMOptMgr()->GetSheetGoodsBOM()->GetMaterialBOMsByName())
        for (const OptimizationResultsPtr& results : bill->GetResultsList()) {
            const StackList& held = results->GetStacks();
            if (std::find(held.begin(), held.end(), stack) != held.end())
                return results;
        }
    return nullptr;
}

} // namespace

// The part as the user edits it on the Parts page: a pinned diagram that
// shows it is unpinned first (the user agrees to the prompt).
void EditPart(CMilledPart* part, const std::function<void(CMilledPart&)>& change)
{
    // Unpinning goes first as a step of its own; the edit then changes a clone, and CPartEdit
    // receives the part together with the clone's values.
    if (part->HasHandPlacedCopies())
        Do(std::make_shared<UnpinDiagramsWithPartCmd>(part));
    auto values = std::unique_ptr<CMilledPart>(part->Clone());
    change(*values);
    Do(std::make_shared<CPartEdit>(part, std::move(values)));
}

void EditRow(const std::shared_ptr<CSheetGoodEx>& material, const std::shared_ptr<ISGSC>& row,
    const std::function<void(ISGSC&)>& change)
{
    // The row is cloned and changed, and the command holds both the original row and the edited
    // copy, so the original stays unchanged until the command runs.
    std::shared_ptr<ISGSC> after = row->Clone();
    change(*after);
    Do(std::make_shared<SheetGoodRowEditCmd>(material, row, after));
}

// Everything a step chooses from is read before it acts: the screen, the parts, the lock, the
// materials and rows, and the history's counts and names.
void EditSequenceWorld::Take(const Step& step)
{
    const std::vector<ScreenLabels> screen = doc_print_test::ReadScreen(*m_doc, *m_thumbnails);
    const std::vector<DisplayDiagramPtr> thumbnails = Flatten(screen);
    const std::vector<CMilledPart*> parts = m_doc->GetPartList();
    const bool locked = m_doc->IsProjectLocked();
    const std::vector<std::shared_ptr<CSheetGoodEx>> materials = ProjectMaterials();
    const std::vector<MaterialRow> rows = RowsOf(materials);
    // The done count and step names are compared again after the step, to tell whether the history
    // moved.
    const std::size_t doneBefore = GetCmdHistory()->GetDoneStepCount();
    const std::vector<QString> stepsBefore = GetCmdHistory()->GetStepNames();
    const ListedVendors vendorsBefore = ListedVendorNames();

    // A step's pick chooses among the thumbnails that pass the filter, wrapping around; with 3
    // matches and pick 7, the second one (index 1) is chosen; with no match the step does nothing.
    const auto pickDiagram = [&](auto&& wanted) -> DisplayDiagramPtr {
        std::vector<DisplayDiagramPtr> choices;
        for (const DisplayDiagramPtr& diagram : thumbnails)
            if (wanted(*diagram))
                choices.push_back(diagram);
        return choices.empty() ? nullptr : choices[step.pick % choices.size()];
    };

    switch (step.kind) {
    case StepKind::Pin:
        // Only an unpinned thumbnail can be pinned, and only a pinned one unpinned; the command
        // names the stack and the copy shown.
        if (const auto diagram
            = pickDiagram([](const DisplayDiagram& d) { return d.GetStack()->IsNotPinned(); }))
            Do(std::make_shared<PinDiagramCmd>(diagram->GetStack(), diagram->GetCopyIndex()));
        break;
    case StepKind::Unpin:
        if (const auto diagram
            = pickDiagram([](const DisplayDiagram& d) { return d.GetStack()->IsPinned(); }))
            Do(std::make_shared<UnpinDiagramCmd>(diagram->GetStack(), diagram->GetCopyIndex()));
        break;
    case StepKind::UnpinAll:
        // UnpinAll is issued only when at least one thumbnail shows a pinned stack, so it never
        // adds an empty step.
        if (std::any_of(thumbnails.begin(), thumbnails.end(),
                [](const DisplayDiagramPtr& d) { return d->GetStack()->IsPinned(); }))
            Do(std::make_shared<UnpinAllDiagramsCmd>());
        break;
    case StepKind::DragOnSheet:
    case StepKind::DragToUnplaced:
    case StepKind::SlideBack:
    case StepKind::DragAsOneStep:
    case StepKind::PartRotated: {
        // Every drag-like step needs a thumbnail whose current layout holds at least one part.
        const auto diagram
            = pickDiagram([](const DisplayDiagram& d) { return !d.GetStack()->GetCurrentParts().empty(); });
        if (!diagram)
            break;
        // Made as one step, the turn to the Manual Edit layout, the pin and
        // the move are undone together.
        const auto scope = step.kind == StepKind::DragAsOneStep
            ? GetCmdHistory()->OpenNamedScope(LoadUIString(kStrMovePart))
            : nullptr;
        bool styleShown = false;
        const auto [stack, copy] = PrepareForDrag(diagram->GetStack(), diagram->GetCopyIndex(), styleShown);
        if (styleShown)
            StyleShown();
        const DrawnPartList& drawn = stack->GetCurrentParts();
        // SlideBack stops here on purpose: the style change and the pin stay, but the move itself
        // issues no command.
        if (step.kind == StepKind::SlideBack || drawn.empty())
            break; // a refused drop: the part slides back, no command
        // The part chosen is step.value modulo the parts drawn on the prepared stack, which may
        // differ from the stack the thumbnail first showed.
        const DrawnPartPtr part = drawn[step.value % drawn.size()];
        if (step.kind == StepKind::DragToUnplaced) {
            Do(std::make_shared<PartRemoveCmd>(stack, copy, part));
            break;
        }
        platform::Rect rect = part->GetSheetRect();
        bool rotated = part->IsRotated();
        if (step.kind == StepKind::PartRotated) {
            // Turned where it lies: its corner stays, its sides swap.
            rect = platform::Rect(rect.left, rect.top, rect.left + rect.Height(), rect.top + rect.Width());
            rotated = !rotated;
        } else {
            // An odd value shifts the part right and down, an even one left and up, always by a
            // quarter of kInch across and half that vertically.
            const std::int32_t shift = step.value % 2 ? kInch / 4 : -kInch / 4;
            rect.Offset(shift, shift / 2);
        }
        // The move replaces the drawn part with a new one for the same part, with the new
        // rectangle and rotation.
        Do(std::make_shared<PartMoveCmd>(
            stack, copy, part, std::make_shared<DrawnPart>(part->GetPart(), rotated, rect)));
        break;
    }
    case StepKind::PinAll:
        // Issued only when something is unpinned; an odd value with a results node found pins that
        // node's stacks, otherwise the whole project is pinned.
        if (std::any_of(thumbnails.begin(), thumbnails.end(),
                [](const DisplayDiagramPtr& d) { return d->GetStack()->IsNotPinned(); })) {
            // The whole project, or the node of one target in the tree.
            const auto diagram = pickDiagram([](const DisplayDiagram&) { return true; });
            const OptimizationResultsPtr results
                = diagram ? ResultsHolding(*m_doc, diagram->GetStack()) : nullptr;
            if (step.value % 2 && results)
                Do(std::make_shared<PinAllDiagramsCmd>(results->GetStacks()));
            else
                Do(std::make_shared<PinAllDiagramsCmd>());
        }
        break;
    case StepKind::ShowStyle: {
        // A style button: offered for the styles the sheet has, and for
        // Manual Edit, which prepares the layout when the sheet has none.
        const auto diagram = pickDiagram([](const DisplayDiagram&) { return true; });
        if (!diagram)
            break;
        // Six style values are tried; a style already shown is skipped, and so is one the sheet
        // lacks, except Manual Edit.
        const int style = static_cast<int>(step.value % 6);
        const StackPtr stack = diagram->GetStack();
        if (style == stack->GetCurrentGeoStyle()
            || (style != GeometryStyles::ManualEdit && !stack->HasGeometry(style)))
            break;
        // When SelectLayoutStyle returns false the style was shown without a command, so it is
        // marked as a style shown and not as a step.
        if (const OptimizationResultsPtr results = ResultsHolding(*m_doc, stack))
            if (!results->SelectLayoutStyle(*diagram, style))
                StyleShown();
        break;
    }
    case StepKind::DropBack: {
        // Parts with copies on no sheet are the ones the page lets the user drop back.
        std::vector<CMilledPart*> unplaced;
        for (CMilledPart* part : parts)
            if (part->HasUnplacedCopies())
                unplaced.push_back(part);
        if (unplaced.empty())
            break;
        CMilledPart* part = unplaced[step.value % unplaced.size()];
        // The target is a thumbnail of the part's material and thickness whose rough size holds
        // the part unturned, width against width and length against length.
        const auto diagram = pickDiagram([part](const DisplayDiagram& d) {
            const StockSpec& stock = d.GetStack()->GetStockSpec();
            return stock.GetMaterialName() == part->GetMaterialName()
                && CDimension::ApproxEqual(stock.GetThickness(), part->GetThickness())
                && part->GetWidth().GetUnits() <= stock.GetRoughWidth().GetUnits()
                && part->GetLength().GetUnits() <= stock.GetRoughLength().GetUnits();
        });
        if (!diagram)
            break;
        // As the page drops it: one step for the user, the diagram turned
        // to its Manual Edit layout first when it has none.
        const auto scope = GetCmdHistory()->OpenNamedScope(QStringLiteral("Add Part to Diagram"));
        StackPtr stack = diagram->GetStack();
        int copy = diagram->GetCopyIndex();
        if (!stack->HasGeometry(GeometryStyles::ManualEdit)) {
            const auto prepare = std::make_shared<PrepareForManualEditingCmd>(stack, copy);
            Do(prepare);
            if (prepare->GetSpawnedStack()) {
                stack = prepare->GetSpawnedStack();
                copy = 0;
            }
        }
        // The part is dropped unturned at the sheet's corner, its length across and its width
        // down.
        const platform::Rect rect(0, 0, part->GetLength().GetUnits(), part->GetWidth().GetUnits());
        Do(std::make_shared<UnplacedPartDragToDiagramCmd>(
            stack, copy, std::make_shared<DrawnPart>(part, false, rect)));
        break;
    }
    case StepKind::Undo:
        // Checked before calling, so UndoOrRedo's check that one step moved never sees an empty
        // history.
        if (GetCmdHistory()->CanUndo())
            UndoOrRedo(true);
        break;
    case StepKind::Redo:
        // Redo checks itself and does nothing when there is nothing to redo.
        Redo(true);
        break;
    case StepKind::UndoAll:
    case StepKind::UndoAllOffLayouts: {
        // Ctrl+Z until nothing is left, the layouts page optimizing after
        // each; on the Parts or Materials page nothing runs between them,
        // and what that page shows right after is the start too.
        const bool pageRuns = step.kind == StepKind::UndoAll;
        // At most 200 undos, stopping at the first failure; pageRuns is true only for UndoAll, so
        // UndoAllOffLayouts runs nothing between undos.
        for (int i = 0; i < 200 && GetCmdHistory()->CanUndo() && !m_failure; ++i)
            UndoOrRedo(true, pageRuns);
        // Only a history emptied without failure is compared with the start.
        if (!m_failure && !GetCmdHistory()->CanUndo())
            CheckReturnedTo(*m_states.front(), QStringLiteral("Undo all returns the start"));
        // The runs held back during UndoAllOffLayouts happen here, as they do when the user
        // returns to the layouts page.
        RunPending();
        break;
    }
    case StepKind::RedoAll:
        // Each redo here is unchecked, and the end state is compared with the last recorded
        // snapshot once nothing is left to redo.
        for (int i = 0; i < 200 && GetCmdHistory()->CanRedo() && !m_failure; ++i)
            Redo(false);
        if (!m_failure && !GetCmdHistory()->CanRedo())
            CheckReturnedTo(*m_states.back(), QStringLiteral("Redo all returns the last step's state"));
        break;
    case StepKind::Lock:
        // Lock and Unlock are issued only when they change the state, so no step toggles the lock
        // to where it already is.
        if (!locked)
            Do(std::make_shared<LockProjectCmd>(LockProjectCmd::Lock));
        break;
    case StepKind::Unlock:
        if (locked)
            Do(std::make_shared<LockProjectCmd>(LockProjectCmd::Unlock));
        break;
    case StepKind::PartCopies:
        // Copies run from 1 to 6 by step.value; a locked project refuses part edits, as the page
        // does.
        if (!locked && !parts.empty())
            EditPart(parts[step.pick % parts.size()],
                [&](CMilledPart& part) { part.SetCopies(1 + step.value % 6); });
        break;
    case StepKind::PartSize:
        if (!locked && !parts.empty()) {
            // Width and length come from two parts of one value: value 13 gives widths[1] = 10 and
            // lengths[(13 / 6) % 5] = lengths[2] = 46.
            static const double widths[] = { 6, 10, 15, 22, 23.9, 40 };
            static const double lengths[] = { 20, 30, 46, 47.9, 80 };
            EditPart(parts[step.pick % parts.size()], [&](CMilledPart& part) {
                part.SetWidth(CDimension::FromInches(widths[step.value % 6]));
                part.SetLength(CDimension::FromInches(lengths[(step.value / 6) % 5]));
            });
        }
        break;
    case StepKind::PartAdded:
        if (!locked && !materials.empty()) {
            const auto& material = materials[step.pick % materials.size()];
            const double thickness = ThicknessOf(*material).GetInches();
            // With value 25 the part is 13 x 37 with 2 copies; its thickness follows the chosen
            // material's first row.
            auto part = MakePart(m_nextPartNumber, 8 + step.value % 20, 12 + step.value % 30,
                1 + step.value % 4, material, thickness);
            part->SetDescription(QStringLiteral("Added %1").arg(m_nextPartNumber++));
            Do(std::make_shared<CPartInsert<CMilledPart>>(
                std::vector<CMilledPart*> { part.release() }, 0, true));
        }
        break;
    case StepKind::PartRowAdded:
        // As the Parts page's new row makes it: the default material until
        // the user picks one.
        if (!locked) {
            // No material is passed, so the new row has the default material; it then counts in no
            // bill until a material is picked.
            auto part = MakePart(m_nextPartNumber, 8 + step.value % 20, 12 + step.value % 30, 1);
            part->SetDescription(QStringLiteral("Row %1").arg(m_nextPartNumber++));
            // The insert position runs from 0 to the number of parts, so the row may also land
            // after the last part.
            Do(std::make_shared<CPartInsert<CMilledPart>>(std::vector<CMilledPart*> { part.release() },
                static_cast<int>(step.pick % (parts.size() + 1))));
        }
        break;
    case StepKind::PartDeleted:
        // The last part is never deleted; a part with hand-placed copies has its diagrams unpinned
        // first, as a separate step.
        if (!locked && parts.size() > 1) {
            const std::size_t index = step.pick % parts.size();
            CMilledPart* part = parts[index];
            if (part->HasHandPlacedCopies())
                Do(std::make_shared<UnpinDiagramsWithPartCmd>(part));
            Do(std::make_shared<CPartDelete<CMilledPart>>(
                std::vector<CPartDelete<CMilledPart>::Entry> { { part, static_cast<std::int32_t>(index) } }));
        }
        break;
    case StepKind::RowPrice:
        if (!rows.empty()) {
            const auto& [material, row] = rows[step.pick % rows.size()];
            EditRow(material, row, [&](ISGSC& edited) {
                // The price is a whole amount from 20 to 69 plus a fraction: value 9 gives 29 *
                // 10000 + 9100 = 299100, that is 29.91.
                SetPrice(edited, (20 + step.value % 50) * 10000LL + kPriceFractions[step.value % 8]);
            });
        }
        break;
    case StepKind::RowCount:
        if (!rows.empty()) {
            const auto& [material, row] = rows[step.pick % rows.size()];
            EditRow(material, row, [&](ISGSC& edited) {
                // One value in five makes the row unlimited; the others set 0 to 3 sheets in
                // stock.
                if (step.value % 5 == 0)
                    edited.SetUnlimited();
                else
                    edited.SetInventory(step.value % 4);
            });
        }
        break;
    case StepKind::RowSize:
        if (!rows.empty()) {
            const auto& [material, row] = rows[step.pick % rows.size()];
            // The page refuses to change the size of a stock that a pinned
            // diagram uses, unless the project is locked.
            if (!locked && m_doc->GetBOMOptMgr()->GetPinnedUsage().GetPinnedCount(row.get()) > 0)
                break;
            // The length changes to 90, 96 or 97 in; the width and thickness stay.
            static const double lengths[] = { 90, 96, 97 };
            EditRow(material, row, [&](ISGSC& edited) {
                SheetDimensions sheet = edited.GetSheetDimensions();
                sheet.SetLength(CDimension::FromInches(lengths[step.value % 3]));
                edited.SetSheetDimensions(sheet);
            });
        }
        break;
    case StepKind::RowAdded:
        if (!materials.empty()) {
            const auto& material = materials[step.pick % materials.size()];
            auto row = std::make_shared<SheetGoodSizeCost>();
            row->SetThickness(ThicknessOf(*material));
            SheetDimensions sheet = row->GetSheetDimensions();
            // An odd value gives 48 in wide and an even one 24 in; a value divisible by 3 gives 48
            // in long, any other 96 in.
            sheet.SetWidth(CDimension::FromInches(step.value % 2 ? 48 : 24));
            sheet.SetLength(CDimension::FromInches(step.value % 3 ? 96 : 48));
            row->SetSheetDimensions(sheet);
            // One value in four adds a single sheet that cannot be bought again; the rest add an
            // unlimited row.
            if (step.value % 4 == 0) {
                row->SetInventory(1);
                row->SetCanBuyMore(false);
            } else {
                row->SetUnlimited();
            }
            // Here the fraction is picked by step.pick and not by step.value, so price and size
            // vary apart.
            SetPrice(*row, (25 + step.value % 40) * 10000LL + kPriceFractions[step.pick % 8]);
            Do(std::make_shared<CMaterialSCNew<CSheetGoodEx, ISGSC>>(material, row));
        }
        break;
    case StepKind::HideDupes:
    case StepKind::ShowDupes:
        // A preference and not a command: nothing enters the history.
        Prefs().SetFlag(kPrefHideLayoutDupes, step.kind == StepKind::HideDupes);
        break;
    case StepKind::Rerun:
        // Rerunning for the unplaced parts is a command, refused while the project is locked.
        if (!locked)
            Do(std::make_shared<ReoptimizeUnplacedPartsCmd>());
        break;
    case StepKind::SaveAndReopen:
        SaveAndReopen();
        break;
    default:
        // Steps not handled in this switch go to TakeProjectStep.
        TakeProjectStep(step);
        break;
    case StepKind::RemoveEmptyDiagram: {
        // The page offers it for a diagram without parts, in the results
        // that hold it.
        const auto diagram
            = pickDiagram([](const DisplayDiagram& d) { return d.GetStack()->GetCurrentParts().empty(); });
        if (!diagram)
            break;
        // The command is issued once for each results list that holds the empty stack.
        for (const MaterialBOMPtr& bill : m_doc->GetBOMOptMgr()->GetSheetGoodsBOM()->GetMaterialBOMsByName())
            for (const OptimizationResultsPtr& results : bill->GetResultsList()) {
                const StackList& held = results->GetStacks();
                if (std::find(held.begin(), held.end(), diagram->GetStack()) != held.end())
                    Do(std::make_shared<RemoveEmptyDiagramCmd>(
                        diagram->GetStack(), diagram->GetCopyIndex(), results));
            }
        break;
    }
    }
    // The step's changes are optimized before anything is read or recorded.
    RunPending();
    // Any movement of the history, in its names or its done count, clears the flag that a style
    // was shown since it last moved.
    if (GetCmdHistory()->GetStepNames() != stepsBefore || GetCmdHistory()->GetDoneStepCount() != doneBefore)
        m_styleShownSinceHistoryMoved = false;
    // Undo and redo steps record nothing: their states are those already saved for the counts they
    // reach.
    const bool walksTheHistory = step.kind == StepKind::Undo || step.kind == StepKind::Redo
        || step.kind == StepKind::UndoAll || step.kind == StepKind::UndoAllOffLayouts
        || step.kind == StepKind::RedoAll;
    // A vendor edit is left out of this note; UndoOrRedo skips the same note for an undone or
    // redone vendor edit.
    if (!walksTheHistory && step.kind != StepKind::VendorEdited)
        NoteJoinedVendors(vendorsBefore);
    if (!walksTheHistory)
        RecordHistoryState(doneBefore);
}

// m_states is indexed by done-step count, and a new step overwrites the slot of the count it
// reaches.
void EditSequenceWorld::RecordHistoryState(std::size_t doneBefore)
{
    // If commands remain that could be redone, the states above this count are kept for them.
    const std::size_t done = GetCmdHistory()->GetDoneStepCount();
    // A new step drops the steps there were to redo, and the states they made.
    if (!GetCmdHistory()->CanRedo())
        m_states.resize(done + 1);
    // Between the steps this one did, no state was seen.
    for (std::size_t count = std::min(doneBefore, done) + 1; count < done; ++count)
        m_states[count].reset();
    // A style shown is no step: the state of this count keeps it, and no
    // undo brings it back.
    const bool styleShown = done == doneBefore && m_states[done] && m_states[done]->styleShownSince;
    // Only the styleShownSince flag carries over from the slot it replaces.
    m_states[done] = Snap();
    m_states[done]->styleShownSince = styleShown;
}

// Every recorded state is marked, since an undo or redo that rebuilds layouts may not show the
// style the user chose.
void EditSequenceWorld::StyleShown()
{
    m_styleShownSinceHistoryMoved = true;
    for (std::optional<Snapshot>& state : m_states)
        if (state)
            state->styleShownSince = true;
}

// With checked set, a redo is followed by undo and redo again, and each state is compared with the
// one it should bring back.
void EditSequenceWorld::Redo(bool checked)
{
    if (!GetCmdHistory()->CanRedo())
        return;
    // A style shown since the history last moved is the user's choice,
    // which the undo's rebuilt layouts need not show again.
    const bool drawn = !m_styleShownSinceHistoryMoved;
    // Layouts are left out of the before state when a style was shown since the history moved.
    const QString before = checked ? State(drawn) : QString();
    UndoOrRedo(false);
    if (!checked || m_failure)
        return;
    // Undo after redo returns the state before the redo, and redo again
    // the state after it.
    const QString after = State();
    // After the undo the layouts are read the same way as before the redo; after the second redo
    // they are read in full.
    UndoOrRedo(true);
    if (m_failure)
        return;
    if (!SameState(State(drawn), before)) {
        Fail(QStringLiteral("undo after redo returns the same state"),
            QStringLiteral("before the redo:\n%1\nafter redo and undo:\n%2").arg(before, State(drawn)));
        return;
    }
    UndoOrRedo(false);
    if (!m_failure && !SameState(State(), after))
        Fail(QStringLiteral("redo after undo returns the same state"),
            QStringLiteral("after the redo:\n%1\nafter redo, undo and redo:\n%2").arg(after, State()));
}

// The save goes to this sequence's temporary folder, and the reopened document replaces the
// current one.
void EditSequenceWorld::SaveAndReopen()
{
    const QString path = m_sequenceFolder->filePath(QStringLiteral("Sequence.kwxe"));
    if (!m_doc->DoSave(path, true)) {
        Fail(QStringLiteral("a project saves"), path);
        return;
    }
    const bool locked = m_doc->IsProjectLocked();
    // A locked project is compared with its unpinned sheets; an unlocked one without them, since
    // its unpinned sheets are worked out again at the open.
    const QString savedState = State(true, locked);
    // The thumbnails, checked list and document are released in this order before the saved file
    // opens.
    m_thumbnails.reset();
    m_checked.clear();
    m_doc.reset();
    m_doc = std::make_unique<CKWLDoc>();
    m_doc->SetShell(&m_shell);
    if (!m_doc->OnOpenDocument(path)) {
        Fail(QStringLiteral("a saved project opens"), path);
        return;
    }
    // New thumbnails are built for the reopened document, and its pending runs happen before it is
    // compared.
    m_thumbnails = std::make_unique<ThumbnailsZoneMgr>(&m_page);
    RunPending();
    // An unlocked project's unpinned sheets are worked out again at the
    // open; everything else comes back as it was saved.
    const QString reopened = State(true, locked);
    if (!SameState(reopened, savedState))
        Fail(locked ? QStringLiteral("a locked project saved and reopened shows the same")
                    : QStringLiteral("a project saved and reopened shows the same but its unpinned sheets"),
            QStringLiteral("saved:\n%1\nreopened:\n%2").arg(savedState, reopened));
    // A project opened starts a history of its own.
    m_states = { Snap() };
    m_styleShownSinceHistoryMoved = false;
}

// The steps are compared around the call: the history must keep the same step names and move
// exactly one done step up or down.
void EditSequenceWorld::UndoOrRedo(bool undo, bool pageRuns)
{
    const std::vector<QString> steps = GetCmdHistory()->GetStepNames();
    const std::size_t done = GetCmdHistory()->GetDoneStepCount();
    // The Edit menu's text is read before the call, both to name the step in a failure and to spot
    // a vendor-list edit.
    const QString offered = undo ? GetUndoMenuText() : GetRedoMenuText();
    // Any undo or redo counts as the history moving, so a style shown earlier no longer applies.
    m_styleShownSinceHistoryMoved = false;
    const ListedVendors vendorsBefore = ListedVendorNames();
    if (undo)
        HistoryUndo();
    else
        HistoryRedo();
    // Library loads caused by the undo or redo are recorded, whether or not the page runs
    // afterwards.
    NoteLibraryLoads();
    if (pageRuns)
        RunPending();
    if (!offered.contains(LoadUIString(kStrEditVendorsList)))
        NoteJoinedVendors(vendorsBefore);
    const std::vector<QString> after = GetCmdHistory()->GetStepNames();
    // Lists each step with its status; for instance, three names with 2 done read "done A", "done
    // B", "undone C".
    const auto listed = [](const std::vector<QString>& names, std::size_t doneSteps) {
        QStringList lines;
        for (std::size_t i = 0; i < names.size(); ++i)
            lines << (i < doneSteps ? QStringLiteral("done ") : QStringLiteral("undone ")) + names[i];
        return lines.join(QLatin1Char('\n'));
    };
    const std::size_t doneAfter = GetCmdHistory()->GetDoneStepCount();
    // Only one of these three checks can fail per call; the state check runs only when the page
    // has optimized and a state is recorded for the new count.
    if (after != steps)
        Fail(QStringLiteral("an undo or redo keeps every other step of the history"),
            QStringLiteral("%1\nbefore:\n%2\nafter:\n%3")
                .arg(offered, listed(steps, done), listed(after, doneAfter)));
    else if (doneAfter != (undo ? done - 1 : done + 1))
        Fail(QStringLiteral("every step the Edit menu offers can be done"),
            QStringLiteral("%1: %2 of %3 steps done before, %4 after")
                .arg(offered)
                .arg(done)
                .arg(steps.size())
                .arg(doneAfter));
    else if (pageRuns && doneAfter < m_states.size() && m_states[doneAfter])
        CheckReturnedTo(*m_states[doneAfter],
            undo ? QStringLiteral("an undo returns the state before its step")
                 : QStringLiteral("a redo returns the state after its step"));
}

// Reads the state four ways, with and without duplicate layouts hidden and with and without
// layouts, so a later check can match whichever setting is current then.
EditSequenceWorld::Snapshot EditSequenceWorld::Snap()
{
    Snapshot snapshot;
    // The user's setting is put back after both readings.
    const bool hidden = Prefs().GetFlag(kPrefHideLayoutDupes);
    for (int hide = 0; hide < 2; ++hide) {
        Prefs().SetFlag(kPrefHideLayoutDupes, hide != 0);
        snapshot.drawn[hide] = State(true);
        snapshot.sheets[hide] = State(false);
    }
    Prefs().SetFlag(kPrefHideLayoutDupes, hidden);
    return snapshot;
}

// A state recorded after a style was shown is compared without layouts, since undo and redo need
// not show that style again.
void EditSequenceWorld::CheckReturnedTo(const Snapshot& snapshot, const QString& check)
{
    const bool styleShown = snapshot.styleShownSince;
    const int hidden = Prefs().GetFlag(kPrefHideLayoutDupes) ? 1 : 0;
    // The reading taken under the setting in force now is the one used.
    const QString expected = styleShown ? snapshot.sheets[hidden] : snapshot.drawn[hidden];
    const QString now = State(!styleShown);
    if (!SameState(now, expected))
        Fail(check, QStringLiteral("expected:\n%1\nnow:\n%2").arg(expected, now));
}

// ---------------------------------------------------------------- checks

void EditSequenceWorld::Fail(const QString& check, const QString& detail)
{
    // Only the first failure is kept; later checks can still call Fail and are ignored.
    if (!m_failure)
        m_failure = Failure { check, detail };
}

// Writes a document as text lines to compare: a header, a line per thumbnail's sheet, a line per
// part and the library's state.
QString EditSequenceWorld::State(bool withLayouts, bool unpinnedSheets)
{
    QStringList lines;
    // The header holds the lock and the two preferences, so a state differs when either preference
    // changes.
    lines << QStringLiteral("locked %1, dupes %2, costs %3")
                 .arg(m_doc->IsProjectLocked())
                 .arg(Prefs().GetFlag(kPrefHideLayoutDupes) ? QStringLiteral("hidden")
                                                            : QStringLiteral("shown"))
                 .arg(Prefs().GetFlag(kPrefProRateCosts) ? QStringLiteral("pro-rated")
                                                         : QStringLiteral("whole"));
    for (const ScreenLabels& target : doc_print_test::ReadScreen(*m_doc, *m_thumbnails)) {
        int pinnedShown = 0;
        for (std::size_t i = 0; i < target.diagrams.size(); ++i) {
            const StackPtr stack = target.diagrams[i]->GetStack();
            // Unpinned sheets can be left out: a reopened project or a rerun may place them
            // differently.
            if (!unpinnedSheets && stack->IsNotPinned())
                continue;
            // Without the unpinned sheets, a pinned sheet's number among all
            // of its target's is theirs too (a run puts one of them before
            // it): its letter and its place among the pinned ones of its
            // material are what stays.
            const QString label = unpinnedSheets
                ? target.labels[static_cast<int>(i)]
                : QStringLiteral("%1 pinned %2").arg(target.letter).arg(++pinnedShown);
            // Parts are listed by description, with their rectangle and turn when layouts are
            // asked for, and sorted so drawing order does not matter.
            const StockSpec& stock = stack->GetStockSpec();
            QStringList drawn;
            for (const DrawnPartPtr& part : stack->GetCurrentParts()) {
                const platform::Rect& rect = part->GetSheetRect();
                drawn << part->GetPart()->GetDescription()
                        + (withLayouts ? QStringLiteral(" at %1,%2 %3 x %4%5")
                                             .arg(rect.left)
                                             .arg(rect.top)
                                             .arg(rect.Width())
                                             .arg(rect.Height())
                                             .arg(part->IsRotated() ? QStringLiteral(" turned") : QString())
                                       : QString());
            }
            drawn.sort();
            // One line per thumbnail: label, material, rough size, unit cost, stack count, pin,
            // style and parts.
            lines << QStringLiteral("[%1] %2 %3 x %4 at %5, x%6%7%8: %9")
                         .arg(label, stock.GetMaterialName())
                         .arg(stock.GetRoughWidth().GetInches())
                         .arg(stock.GetRoughLength().GetInches())
                         .arg(UnitCostOf(stock).AsReal())
                         .arg(stack->GetCount())
                         .arg(stack->IsPinned() ? QStringLiteral(" pinned") : QString())
                         .arg(withLayouts ? QStringLiteral(" style %1").arg(stack->GetCurrentGeoStyle())
                                          : QString())
                         .arg(Joined(drawn));
        }
    }
    // Without the unpinned sheets, without the copies they place, their
    // labels and the reasons: a run that works them out anew (as the open's
    // does) may place fewer copies than the one before, as a rerun would.
    for (const CMilledPart* part : m_doc->GetPartList())
        lines << QStringLiteral("%1: %2 of %3 placed, %4 by hand, %5 dragged off, reason %6; %7")
                     .arg(part->GetDescription())
                     .arg(unpinnedSheets ? QString::number(part->GetPlacedCopies()) : QStringLiteral("-"))
                     .arg(part->GetCopies())
                     .arg(part->GetHandPlacedCopies())
                     .arg(part->GetDraggedOffCopies())
                     .arg(unpinnedSheets ? part->GetSkipInfo().GetReasonText() : QStringLiteral("-"))
                     .arg(unpinnedSheets ? FormatPartDiagramList(*part) : QString());
    // The library's state follows the parts, with unpinned sheets or without them as asked.
    lines << LibraryState(unpinnedSheets);
    return lines.join(QLatin1Char('\n'));
}

// Compares the export with the screen and bills: its B.O.M. and Cost Summary lines, its diagram
// stacks, its rows and its parts.
void EditSequenceWorld::CheckExport(const std::vector<doc_print_test::ScreenLabels>& screen,
    const std::map<const IdenticalDiagramStack*, std::uint32_t>& shownSheets, QStringList bomLines,
    QStringList summaryLines)
{
    // Made with costs pro-rated and without: the export gives whole sheets
    // either way, the B.O.M.'s lines as it counts them in whole sheets.
    std::map<std::uint64_t, std::shared_ptr<ISGSC>> billRows;
    // The bill's rows by identity let the export's lines be keyed even when the export's materials
    // list no such row.
    const auto bill = m_doc->GetSheetGoodsBOM();
    for (unsigned i = 0; bill && i < bill->GetCount(); ++i)
        if (const MaterialBOMPtr material = bill->GetMaterialBOM(static_cast<int>(i)))
            for (unsigned k = 0; k < material->GetLineItemCount(); ++k)
                if (const std::shared_ptr<ISGSC> row = material->GetLineItem(k)->GetSizeCost())
                    billRows[row->GetIdentity()] = row;
    iDeviceExport::ExportPackage package;
    const iDeviceExport::DocumentExportSource source(*m_doc);
    // Exported twice, pro-rated and whole; both exports must give the same whole-sheet lines.
    for (const bool proRated : { true, false }) {
        Prefs().SetFlag(kPrefProRateCosts, proRated);
        package = {};
        iDeviceExport::ExportDataBuilder(source, package).Build();
        // Each line of the B.O.M. is one line of the export, with its
        // sheets, those from stock and its total; the Cost Summary's too.
        QStringList exportedLines;
        QStringList exportedSummary;
        for (const iDeviceExport::XBomLineItemDTO& line : package.BomLineItems) {
            // Lines that round to no sheets are left out, as the B.O.M. lines with no quantity
            // are.
            if (std::llround(line.Qty) == 0)
                continue;
            const auto sheets = static_cast<std::uint32_t>(std::llround(line.Qty));
            // The cost is rounded from ten-thousandths to cents, half up: 1287350 gives 12874.
            const long long cents = (line.CostPrice[0].GetCount() + 50) / 100;
            // The line's material by its identity; its row as the package
            // describes it, or as the bill holds it when the package lists
            // the row under no material (a sheet of a load that is gone).
            QString name;
            // The material's name comes from the export's materials, matched by ID; an empty name
            // stays when none matches.
            for (const iDeviceExport::XMaterialWithSizes& material : package.MaterialsWithSizes)
                if (material.ID == line.StockSpec.MaterialID)
                    name = material.Name;
            // The key starts as "found nowhere" and is replaced by the bill's row, then by the
            // export's own row when it lists one, which wins.
            QString key = QStringLiteral("%1 (row %2 found nowhere)").arg(name).arg(line.StockSpec.SCID);
            if (const auto row = billRows.find(line.StockSpec.SCID); row != billRows.end())
                key = BillLineKey(name, row->second->GetSheetDimensions().GetWidth().FormatDimension(),
                    row->second->GetSheetDimensions().GetLength().FormatDimension(),
                    row->second->GetUnitCost().GetCount());
            for (const iDeviceExport::XMaterialWithSizes& material : package.MaterialsWithSizes)
                for (const iDeviceExport::XSizeCost& row : material.SizeCosts)
                    if (row.ID == line.StockSpec.SCID)
                        key = BillLineKey(name, CDimension::FromUnits(row.EncActualW).FormatDimension(),
                            CDimension::FromUnits(row.EncL).FormatDimension(), row.UnitCost.GetCount());
            exportedLines << ExportLineText(
                key, sheets, static_cast<std::uint32_t>(std::llround(line.QtyFromInv)), cents);
            exportedSummary << SummaryLineText(name, sheets, cents);
        }
        // Both lists are sorted, so the order of lines does not matter, only their content.
        exportedLines.sort();
        bomLines.sort();
        if (exportedLines != bomLines)
            Fail(QStringLiteral("every line of the export is a line of the B.O.M."),
                QStringLiteral("%1:\nexported:\n%2\nB.O.M.:\n%3")
                    .arg(proRated ? QStringLiteral("pro-rated") : QStringLiteral("whole sheets"),
                        exportedLines.join(QLatin1Char('\n')), bomLines.join(QLatin1Char('\n'))));
        exportedSummary.sort();
        summaryLines.sort();
        if (exportedSummary != summaryLines)
            Fail(QStringLiteral("every line of the export is a line of the Cost Summary"),
                QStringLiteral("%1:\nexported:\n%2\nCost Summary:\n%3")
                    .arg(proRated ? QStringLiteral("pro-rated") : QStringLiteral("whole sheets"),
                        exportedSummary.join(QLatin1Char('\n')), summaryLines.join(QLatin1Char('\n'))));
    }

    // Every sheet shown, once, in label order, with its count and pin.
    QStringList shown;
    // Each stack is listed once, at its first thumbnail, as the export lists stacks.
    std::set<const IdenticalDiagramStack*> listed;
    for (const ScreenLabels& target : screen)
        for (const DisplayDiagramPtr& diagram : target.diagrams) {
            const IdenticalDiagramStack* stack = diagram->GetStack().get();
            // The count shown is the stack's sheets on screen, or 0 when no thumbnail shows it.
            if (listed.insert(stack).second)
                shown << QStringLiteral("x%1%2 of %3")
                             .arg(shownSheets.count(stack) ? shownSheets.at(stack) : 0U)
                             .arg(stack->IsPinned() ? QStringLiteral(" pinned") : QString())
                             .arg(BillLineKey(stack->GetStockSpec()));
        }
    QStringList exported;
    // The export's stacks are compared in their own order; a record without a stack appears as
    // "(no sheet)".
    for (const iDeviceExport::XDiagramStack& record : package.DiagramStacks)
        exported << (record.Stack ? QStringLiteral("x%1%2 of %3")
                                        .arg(record.Stack->GetCount())
                                        .arg(record.Stack->IsPinned() ? QStringLiteral(" pinned") : QString())
                                        .arg(BillLineKey(record.Stack->GetStockSpec()))
                                  : QStringLiteral("(no sheet)"));
    if (exported != shown)
        Fail(QStringLiteral("the export holds the sheets shown"),
            QStringLiteral("exported:\n%1\nshown:\n%2")
                .arg(exported.join(QLatin1Char('\n')), shown.join(QLatin1Char('\n'))));

    // Its bill: each row of stock as many sheets as are shown of it.
    std::map<std::uint64_t, long long> exportedRows;
    // Quantities per row identity are summed and rounded line by line, then rows that add up to 0
    // are dropped on both sides.
    for (const iDeviceExport::XBomLineItemDTO& line : package.BomLineItems)
        exportedRows[line.StockSpec.SCID] += std::llround(line.Qty);
    std::map<std::uint64_t, long long> shownRows;
    for (const auto& [stack, sheets] : shownSheets)
        if (stack->GetStockSpec().size)
            shownRows[stack->GetStockSpec().size->GetIdentity()] += sheets;
    std::erase_if(exportedRows, [](const auto& entry) { return entry.second == 0; });
    std::erase_if(shownRows, [](const auto& entry) { return entry.second == 0; });
    if (exportedRows != shownRows) {
        const auto describe = [](const std::map<std::uint64_t, long long>& rows) {
            QStringList lines;
            for (const auto& [row, sheets] : rows)
                lines << QStringLiteral("row %1: %2").arg(row).arg(sheets);
            return Joined(lines);
        };
        Fail(QStringLiteral("the export's bill counts the sheets shown of each row"),
            QStringLiteral("exported %1\nshown %2").arg(describe(exportedRows), describe(shownRows)));
    }

    // Its parts: every part with its copies and those on no sheet shown.
    std::map<const CMilledPart*, std::uint32_t> onSheets;
    // A part's copies on the sheets shown are summed over every stack and its sheet count; copies
    // beyond these count as skipped, never fewer than none.
    for (const auto& [stack, sheets] : shownSheets)
        for (const DrawnPartPtr& drawn : stack->GetCurrentParts())
            onSheets[drawn->GetPart()] += sheets;
    QStringList parts;
    for (const CMilledPart* part : m_doc->GetPartList())
        parts << QStringLiteral("%1: %2 copies, %3 skipped")
                     .arg(part->GetDescription())
                     .arg(part->GetCopies())
                     .arg(part->GetCopies() - std::min(part->GetCopies(), onSheets[part]));
    QStringList exportedParts;
    for (const iDeviceExport::XPart& part : package.Parts)
        exportedParts << QStringLiteral("%1: %2 copies, %3 skipped")
                             .arg(part.Description)
                             .arg(part.Copies)
                             .arg(part.SkipCount);
    parts.sort();
    exportedParts.sort();
    if (exportedParts != parts)
        Fail(QStringLiteral("the export's parts are placed as the sheets shown place them"),
            QStringLiteral("exported:\n%1\nshown:\n%2")
                .arg(exportedParts.join(QLatin1Char('\n')), parts.join(QLatin1Char('\n'))));
}

// The library checks run first, and a failure there skips the rest.
void EditSequenceWorld::CheckOutputs()
{
    CheckCutFromTheLibraryNow();
    CheckLibraryListsEachMaterialOnce();
    if (m_failure)
        return;
    // The bills are read with whole sheets against the sheets shown, then
    // both ways; the user's choice is put back after.
    const bool proRatedByTheUser = Prefs().GetFlag(kPrefProRateCosts);
    Prefs().SetFlag(kPrefProRateCosts, false);
    const auto putBack
        = qScopeGuard([this, proRatedByTheUser] { Prefs().SetFlag(kPrefProRateCosts, proRatedByTheUser); });
    const bool hideDupes = Prefs().GetFlag(kPrefHideLayoutDupes);
    const std::vector<ScreenLabels> screen = doc_print_test::ReadScreen(*m_doc, *m_thumbnails);
    const std::vector<DisplayDiagramPtr> thumbnails = Flatten(screen);
    // With duplicates hidden a thumbnail stands for its whole stack; with them shown each
    // thumbnail is one sheet.
    const auto sheetsOf = [hideDupes](const DisplayDiagram& diagram) {
        return hideDupes ? diagram.GetStack()->GetCount() : 1U;
    };

    // The sheets shown are the sheets of the results, each shown once.
    std::map<const IdenticalDiagramStack*, std::uint32_t> shownSheets;
    // The sheets shown per stack must equal each stack's count among all diagrams of the results.
    for (const DisplayDiagramPtr& diagram : thumbnails)
        shownSheets[diagram->GetStack().get()] += sheetsOf(*diagram);
    StackList stacks;
    m_doc->GetBOMOptMgr()->GetAllDiagrams(stacks);
    for (const StackPtr& stack : stacks)
        if (shownSheets[stack.get()] != stack->GetCount())
            Fail(QStringLiteral("every sheet of the results is shown once"),
                QStringLiteral("a stack of %1 shown as %2 sheets")
                    .arg(stack->GetCount())
                    .arg(shownSheets[stack.get()]));

    // Counts: placed plus skipped equals copies, never more placed than copies.
    std::map<const CMilledPart*, std::uint32_t> onSheets;
    for (const DisplayDiagramPtr& diagram : thumbnails)
        for (const DrawnPartPtr& drawn : diagram->GetStack()->GetCurrentParts())
            onSheets[drawn->GetPart()] += sheetsOf(*diagram);
    // The Skipped Parts report gives each part's skipped copies and reason, keyed by its first
    // cell.
    ReportCreatorRegistry reports(*m_doc);
    std::map<QString, const SimpleReportRow*> skippedRows;
    const SimpleReportPtr skipped = reports.GetCreator(kReportSkippedParts)->Build();
    for (const SimpleReportRow& row : skipped->GetRows())
        skippedRows[row.cells.at(0)] = &row;
    for (const CMilledPart* part : m_doc->GetPartList()) {
        const QString name = part->GetDescription();
        const std::uint32_t placed = part->GetPlacedCopies();
        if (onSheets[part] != placed)
            Fail(QStringLiteral("a part's placed copies are those on the sheets shown"),
                QStringLiteral("%1: %2 placed, %3 on the sheets").arg(name).arg(placed).arg(onSheets[part]));
        if (placed > part->GetCopies())
            Fail(QStringLiteral("no part is placed more often than it has copies"),
                QStringLiteral("%1: %2 of %3").arg(name).arg(placed).arg(part->GetCopies()));
        std::uint32_t skippedCopies = 0;
        // A part is found in the report by its formatted ID; a part absent from it has no copies
        // skipped.
        const auto row = skippedRows.find(part->GetID().FormatPartID());
        if (row != skippedRows.end()) {
            // The count is the first word of the fifth cell; a missing reason is a failure.
            skippedCopies = row->second->cells.at(4).section(QLatin1Char(' '), 0, 0).toUInt();
            if (row->second->cells.at(2).isEmpty())
                Fail(QStringLiteral("the Skipped Parts report names a reason for every skipped copy"),
                    QStringLiteral("%1: %2 skipped without a reason").arg(name, row->second->cells.at(4)));
        }
        if (placed + skippedCopies != part->GetCopies())
            Fail(QStringLiteral("placed plus skipped equals copies"),
                QStringLiteral("%1: %2 placed, %3 skipped, %4 copies")
                    .arg(name)
                    .arg(placed)
                    .arg(skippedCopies)
                    .arg(part->GetCopies()));
    }

    // One label per thumbnail, each used once: a letter per target and the
    // numbers from 1 on, in thumbnail order.
    std::set<QString> letters;
    // Labels are the target's letter and 1, 2, 3 in thumbnail order, such as A1, A2, A3; a
    // repeated letter is a failure.
    for (const ScreenLabels& target : screen) {
        if (target.labels.isEmpty())
            continue; // a material whose sheets are all gone shows no letter
        if (!letters.insert(target.letter).second)
            Fail(QStringLiteral("every target has a letter of its own"), target.letter);
        for (int i = 0; i < target.labels.size(); ++i)
            if (target.labels[i] != target.letter + QString::number(i + 1))
                Fail(QStringLiteral("every sheet has one label, used once"), Joined(target.labels));
    }

    // The Parts list's diagram numbers are the labels of the thumbnails
    // whose drawn sheets show the part: read from what is drawn, not from
    // the collection the numbering itself reads.
    QStringList listed;
    QStringList shown;
    for (const CMilledPart* part : m_doc->GetPartList()) {
        listed << part->GetDescription() + QStringLiteral(": ") + FormatPartDiagramList(*part);
        QStringList labels;
        for (const ScreenLabels& target : screen)
            for (std::size_t i = 0; i < target.diagrams.size(); ++i) {
                const DrawnPartList& drawn = target.diagrams[i]->GetStack()->GetCurrentParts();
                if (std::any_of(drawn.begin(), drawn.end(),
                        [part](const DrawnPartPtr& on) { return on->GetPart() == part; }))
                    labels << target.labels[static_cast<int>(i)];
            }
        shown << part->GetDescription() + QStringLiteral(": ") + Joined(labels);
    }
    // A part on no sheet of optimized results is listed as skipped; one
    // without a material of its own (its material deleted) lists nothing.
    const QString skippedText = LoadUIString(kStrSkipped);
    const std::vector<CMilledPart*>& listedParts = m_doc->GetPartList();
    // An empty list becomes "skipped" only for a fully optimized part with a material of its own.
    for (int i = 0; i < shown.size(); ++i) {
        const auto material = listedParts[static_cast<std::size_t>(i)]->GetMaterialInUse();
        if (shown[i].endsWith(QStringLiteral(": ")) && m_doc->IsFullyOptimized() && material
            && !material->IsDefaultMaterial())
            shown[i] += skippedText;
    }
    if (listed != shown)
        Fail(QStringLiteral("the Parts list's Diagram #s are the thumbnails' labels"),
            QStringLiteral("listed:\n%1\nshown:\n%2")
                .arg(listed.join(QLatin1Char('\n')), shown.join(QLatin1Char('\n'))));

    // Every print loop prints the screen's labels in their order, each
    // counted among the sheets of its size that follow one another.
    QStringList expected;
    for (const ScreenLabels& target : screen) {
        // Thumbnails are grouped into runs of one material and size; A1 and A2 of one size and A3
        // of another expect "A1 1 of 2", "A2 2 of 2", "A3 1 of 1".
        for (std::size_t i = 0; i < target.diagrams.size();) {
            std::size_t end = i + 1;
            while (end < target.diagrams.size()
                && SameMaterialAndSize(
                    target.diagrams[end]->GetStockSpec(), target.diagrams[i]->GetStockSpec()))
                ++end;
            for (std::size_t k = i; k < end; ++k)
                expected << QStringLiteral("%1 %2 of %3")
                                .arg(target.labels[static_cast<int>(k)])
                                .arg(k - i + 1)
                                .arg(end - i);
            i = end;
        }
    }
    // Every print loop must print exactly this list, under its own section and take-off setting.
    for (const doc_print_test::PrintLoop& loop : doc_print_test::kPrintLoops) {
        doc_print_test::SetLayoutsPrintSettings(Prefs(), loop.section, loop.takeOffOnPage, false);
        const QStringList printed = doc_print_test::PrintedLabels(*m_doc, *this, m_control);
        if (printed != expected)
            Fail(QStringLiteral("every print loop prints the screen's labels"),
                QStringLiteral("%1:\nprinted  %2\nexpected %3")
                    .arg(QLatin1String(loop.name), Joined(printed), Joined(expected)));
    }
    // The checked thumbnails alone: the first and the last of each target.
    m_checked.clear();
    QStringList checked;
    // Only the first and last thumbnail of each target are checked, or the one thumbnail of a
    // target with one.
    for (const ScreenLabels& target : screen) {
        if (target.diagrams.empty())
            continue;
        m_checked.push_back(target.diagrams.front());
        checked << target.labels.front();
        if (target.diagrams.size() > 1) {
            m_checked.push_back(target.diagrams.back());
            checked << target.labels.back();
        }
    }
    // The first loop's section printed with only the checked thumbnails, reading each printed
    // line's first word as its label.
    doc_print_test::SetLayoutsPrintSettings(Prefs(), doc_print_test::kPrintLoops[0].section, false, true);
    QStringList printedChecked;
    for (const QString& printed : doc_print_test::PrintedLabels(*m_doc, *this, m_control))
        printedChecked << printed.section(QLatin1Char(' '), 0, 0);
    m_checked.clear();
    if (printedChecked != checked)
        Fail(QStringLiteral("the checked thumbnails print under their screen labels"),
            QStringLiteral("printed %1, checked %2").arg(Joined(printedChecked), Joined(checked)));

    // The export lists each target's diagrams in the order of their labels
    // (and, below, everything else it holds).
    QStringList screenOrder;
    // The order of the screen is the first label of each stack; a stack the export holds but the
    // screen does not appears as "(not shown)".
    std::map<const IdenticalDiagramStack*, QString> firstLabel;
    for (const ScreenLabels& target : screen)
        for (std::size_t i = 0; i < target.diagrams.size(); ++i)
            if (firstLabel.emplace(target.diagrams[i]->GetStack().get(), target.labels[static_cast<int>(i)])
                    .second)
                screenOrder << target.labels[static_cast<int>(i)];
    QStringList exported;
    for (const StackPtr& stack : iDeviceExport::DocumentExportSource(*m_doc).GetAllDiagramsInOrder())
        exported << (firstLabel.count(stack.get()) ? firstLabel[stack.get()] : QStringLiteral("(not shown)"));
    if (exported != screenOrder)
        Fail(QStringLiteral("the export's order is the labels' order"),
            QStringLiteral("exported %1, shown %2").arg(Joined(exported), Joined(screenOrder)));

    // The B.O.M. and the Cost Summary count and price the sheets shown.
    struct Bill
    {
        std::uint32_t sheets = 0;
        long long cents = 0;
    };
    std::map<QString, Bill> shownBills;
    // Each row's sheets are one line, priced to the cent as a whole.
    std::map<std::pair<QString, const void*>, std::pair<long long, std::uint32_t>> shownRows;
    // Sheets are summed per material, and per material and row, keeping each row's price.
    for (const DisplayDiagramPtr& diagram : thumbnails) {
        const StockSpec& stock = diagram->GetStack()->GetStockSpec();
        shownBills[stock.GetMaterialName()].sheets += sheetsOf(*diagram);
        auto& [price, sheets] = shownRows[{ stock.GetMaterialName(), stock.size.get() }];
        price = UnitCostOf(stock).GetCount();
        sheets += sheetsOf(*diagram);
    }
    // Each row is priced as a whole line, in hundredths of sheets times its price, then summed
    // into its material.
    for (const auto& [row, priced] : shownRows)
        shownBills[row.first].cents += CentsOf(priced.first, priced.second * 100LL);
    std::erase_if(shownBills, [](const auto& entry) { return entry.second.sheets == 0; });
    const auto describe = [](const std::map<QString, Bill>& bills) {
        QStringList lines;
        for (const auto& [name, bill] : bills)
            lines << QStringLiteral("%1: %2 sheets, %3 cents").arg(name).arg(bill.sheets).arg(bill.cents);
        return Joined(lines);
    };

    // The B.O.M. is read from a grid built and filled the way its page fills it, at a fixed size
    // and font.
    CUGRowMode grid;
    grid.CreateGrid(0, platform::Rect(0, 0, 900, 200), nullptr, 1);
    QFont font(QStringLiteral("DejaVu Sans"));
    font.setPixelSize(12);
    SheetGoodBOMGridMgr bomPage(grid, m_doc->GetSheetGoodsBOM());
    bomPage.Setup(&font);
    bomPage.Refill();
    // A cell's label text is read when it has one, otherwise its text, from the grid column that
    // shows the data column.
    const auto cell = [&grid](int dataColumn, int row) {
        CUGCell read;
        grid.GetCellWithDefaults(grid.FindColumnForSourceColumn(dataColumn), row, &read);
        return read.IsPropertySet(CUGCell::kLabel) ? read.GetLabelText() : read.GetText();
    };
    std::map<QString, Bill> bomBills;
    std::map<QString, std::uint32_t> bomLines;
    QStringList bomExportLines;
    // Data columns 0, 2, 3, 4, 6, 7 and 9 are read as material, width, length, unit cost,
    // quantity, from stock and total.
    for (int row = 0; row < grid.GetRowCount(); ++row) {
        Bill& bill = bomBills[cell(0, row)];
        const std::uint32_t quantity = cell(6, row).toUInt();
        bill.sheets += quantity;
        const QString key
            = BillLineKey(cell(0, row), cell(2, row), cell(3, row), TenThousandths(cell(4, row)));
        bomLines[key] += quantity;
        // Line totals are summed in cents per material for the comparison with the sheets shown.
        bill.cents += Cents(cell(9, row));
        if (quantity > 0)
            bomExportLines << ExportLineText(key, quantity, cell(7, row).toUInt(), Cents(cell(9, row)));
    }
    // Whole or pro-rated, the figures of each line multiply to its total.
    for (const bool proRated : { false, true }) {
        Prefs().SetFlag(kPrefProRateCosts, proRated);
        bomPage.Refill();
        // Quantities are read as hundredths, so a pro-rated 1.5 sheets at 42.91 must total
        // CentsOf(429100, 150) = 6437 cents.
        for (int row = 0; row < grid.GetRowCount(); ++row)
            if (CentsOf(TenThousandths(cell(4, row)), TenThousandths(cell(6, row)) / 100)
                != Cents(cell(9, row)))
                Fail(QStringLiteral("the B.O.M.'s totals are its quantities at their unit costs"),
                    QStringLiteral("%1: %2 x %3 = %4")
                        .arg(cell(0, row), cell(6, row), cell(4, row), cell(9, row)));
    }
    // The grid was last filled pro-rated; the preference returns to whole sheets for the export
    // and the Cost Summary.
    Prefs().SetFlag(kPrefProRateCosts, false);
    std::erase_if(bomBills, [](const auto& entry) { return entry.second.sheets == 0; });
    if (describe(bomBills) != describe(shownBills))
        Fail(QStringLiteral("the B.O.M. counts and prices the sheets shown"),
            QStringLiteral("B.O.M.: %1\nshown: %2").arg(describe(bomBills), describe(shownBills)));
    // Line by line: each row of stock as many times as sheets of it are shown.
    std::map<QString, std::uint32_t> shownLines;
    // Each thumbnail's stock key is counted as often as its sheets, to match the B.O.M.'s line
    // quantities.
    for (const DisplayDiagramPtr& diagram : thumbnails)
        shownLines[BillLineKey(diagram->GetStack()->GetStockSpec())] += sheetsOf(*diagram);
    std::erase_if(bomLines, [](const auto& entry) { return entry.second == 0; });
    std::erase_if(shownLines, [](const auto& entry) { return entry.second == 0; });
    if (bomLines != shownLines)
        Fail(QStringLiteral("every line of the B.O.M. counts the sheets of its stock shown"),
            QStringLiteral("B.O.M.:\n%1\nshown:\n%2")
                .arg(DescribeLines(bomLines), DescribeLines(shownLines)));
    std::map<QString, Bill> summaryBills;
    QStringList summaryLines;
    QString material;
    const SimpleReportPtr costSummary = reports.GetCreator(kReportCostSummary)->Build();
    for (const SimpleReportRow& row : costSummary->GetRows()) {
        // A top-level row names the material; indented lines without a rule are its rows, read for
        // sheets and cost.
        if (row.indent == 0 && !row.plainFirstCell)
            material = row.cells.at(0);
        else if (row.indent == 1 && row.ruleFrom < 0) {
            Bill& bill = summaryBills[material];
            bill.sheets += row.cells.at(3).toUInt();
            bill.cents += Cents(row.cells.at(4));
            if (row.cells.at(3).toUInt() > 0)
                summaryLines << SummaryLineText(material, row.cells.at(3).toUInt(), Cents(row.cells.at(4)));
        }
    }
    // The export is checked against the lines read here before the Cost Summary totals are
    // compared.
    CheckExport(screen, shownSheets, bomExportLines, summaryLines);

    std::erase_if(summaryBills, [](const auto& entry) { return entry.second.sheets == 0; });
    if (describe(summaryBills) != describe(shownBills))
        Fail(QStringLiteral("the Cost Summary counts and prices the sheets shown"),
            QStringLiteral("Cost Summary: %1\nshown: %2").arg(describe(summaryBills), describe(shownBills)));
}

// ---------------------------------------------------------------- the run

Outcome EditSequenceWorld::Run(const Sequence& sequence)
{
    // A failure from the last run is cleared first, so every run starts without one.
    m_failure.reset();
    NewProject(sequence.project);
    // The follow callback, when set, sees the start as step -1 and each step by its index.
    if (m_follow)
        m_follow(-1, State());
    CheckOutputs();
    // A new project that already fails is reported at step 0.
    if (m_failure)
        return { 0, QStringLiteral("the new project: ") + m_failure->check, m_failure->detail };
    for (std::size_t i = 0; i < sequence.steps.size(); ++i) {
        try {
            Take(sequence.steps[i]);
            if (m_follow)
                m_follow(static_cast<int>(i), State());
            // After each step the library is stored as a pause stores it, then the outputs and the
            // library file are checked.
            StoreLibraryAsThePauseDoes();
            CheckOutputs();
            CheckLibraryFileHoldsTheLibraryShown();
        } catch (const std::exception& error) {
            // The program would end here: a failure like any other.
            return { static_cast<int>(i), QStringLiteral("no step throws"), QString::fromUtf8(error.what()) };
        }
        // The first failure ends the run, reported at the step where it appeared.
        if (m_failure)
            return { static_cast<int>(i), m_failure->check, m_failure->detail };
    }
    // An empty Outcome means every step passed.
    return {};
}

EditSequenceWorld::Count EditSequenceWorld::RunSeeds(std::uint64_t first, std::uint64_t last,
    std::chrono::steady_clock::time_point deadline, const Report& report)
{
    Count count;
    // Seeds run in order until the last one or the deadline, whichever comes first.
    for (std::uint64_t seed = first; seed <= last && std::chrono::steady_clock::now() < deadline; ++seed) {
        Sequence sequence = MakeSequence(seed);
        // Step kinds listed in m_leftOut are removed before the run, so each sequence runs without
        // them.
        std::erase_if(sequence.steps, [this](const Step& step) {
            return std::find(m_leftOut.begin(), m_leftOut.end(), step.kind) != m_leftOut.end();
        });
        const Outcome outcome = Run(sequence);
        ++count.sequences;
        // A failing sequence counts the steps up to and including the failing one.
        count.steps
            += outcome.Failed() ? outcome.failedStep + 1 : static_cast<long long>(sequence.steps.size());
        if (!outcome.Failed())
            continue;
        // Shrink reruns candidates through Run; the shortest is run once more so the report gives
        // its own detail.
        const Sequence shortest
            = Shrink(sequence, outcome, [this](const Sequence& candidate) { return Run(candidate); });
        const Outcome again = Run(shortest);
        report(QStringLiteral("seed %1 fails \"%2\" after step %3 of %4\n  shortest: %5\n  %6")
                   .arg(seed)
                   .arg(outcome.check)
                   .arg(outcome.failedStep + 1)
                   .arg(sequence.steps.size())
                   .arg(Describe(shortest), again.detail));
    }
    return count;
}

} // namespace edit_sequences
