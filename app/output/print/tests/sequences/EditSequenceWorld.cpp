#include "EditSequenceWorld.h"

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
#include "optimization/manual/DiagramEditCommands.h"
#include "optimization/manual/ManualEditStrings.h"
#include "optimization/manual/PinCommands.h"
#include "optimization/manual/PrepareForManualEditingCmd.h"
#include "output/export/DocumentExportSource.h"
#include "output/export/ExportStrings.h"
#include "output/print/PrintStrings.h"
#include "output/reports/ReportCreatorRegistry.h"
#include "output/reports/ReportsStrings.h"

#include <QFont>
#include <QRegularExpression>

#include <cmath>
#include <map>
#include <set>

namespace edit_sequences {

namespace {

constexpr int kPrefHideLayoutDupes = 2034;
constexpr int kPrefProRateCosts = 2026;
constexpr int kPrefMaxDiagramsList = 3086;
constexpr std::int32_t kInch = 16384;

using doc_print_test::ScreenLabels;

void Do(const std::shared_ptr<CommandBase>& command)
{
    GetCmdHistory()->Add(command);
}

void SetPrice(ISGSC& row, double price)
{
    const CMoney cost = CMoney::FromReal(price);
    row.SetUnitCost(&cost);
}

// An amount as the grids and reports write it ("$1,234.50"), in cents.
long long Cents(const QString& text)
{
    QString digits = text;
    digits.remove(QRegularExpression(QStringLiteral("[^0-9.]")));
    return std::llround(digits.toDouble() * 100);
}

long long Cents(const CMoney& money)
{
    return std::llround(money.AsReal() * 100);
}

// Every thumbnail of every target, in page order.
std::vector<DisplayDiagramPtr> Flatten(const std::vector<ScreenLabels>& screen)
{
    std::vector<DisplayDiagramPtr> all;
    for (const ScreenLabels& target : screen)
        all.insert(all.end(), target.diagrams.begin(), target.diagrams.end());
    return all;
}

bool SameMaterialAndSize(const StockSpec& a, const StockSpec& b)
{
    return a.material == b.material && CDimension::ApproxEqual(a.GetThickness(), b.GetThickness())
        && CDimension::ApproxEqual(a.GetRoughWidth(), b.GetRoughWidth())
        && CDimension::ApproxEqual(a.GetRoughLength(), b.GetRoughLength());
}

CMoney UnitCostOf(const StockSpec& stock)
{
    const auto* row = dynamic_cast<const ISheetPriceable*>(stock.size.get());
    return row ? row->GetUnitCost() : CMoney();
}

QString Joined(const QStringList& list)
{
    return list.join(QStringLiteral(", "));
}

} // namespace

void EditSequenceWorld::SetUp()
{
    ProjectDocumentTest::SetUp();
    // The document's fixture installed its own tables: every layer's texts.
    InitUIStrings(m_strings.path(),
        { FoundationStringResources(), ModelStringResources(), OptimizationStringResources(),
            DocumentStringResources(), ManualEditStringResources(), LayoutsStringResources(),
            GridsStringResources(), PartsGridStringResources(), ReportsStringResources(),
            PrintStringResources(), ExportStringResources() });
    m_printPrefs = std::make_unique<ScopedPrintPrefs>();
    Prefs().SetInt(kPrefMaxDiagramsList, 1000);
    Prefs().SetFlag(kPrefProRateCosts, false);
}

void EditSequenceWorld::TearDown()
{
    m_thumbnails.reset();
    m_checked.clear();
    m_doc.reset();
    m_printPrefs.reset();
    ProjectDocumentTest::TearDown();
}

// ---------------------------------------------------------------- projects

void EditSequenceWorld::NewProject(Project project)
{
    m_thumbnails.reset();
    m_checked.clear();
    m_doc.reset();
    GetDiagramIndex().Clear();
    m_library = new CMaterials(false);
    SetMaterialsLibrary(m_library);
    m_oak = AddMaterial(QStringLiteral("Oak"));
    AddRow(*m_oak, 0.75, 48, 96)->SetUnlimited();
    m_ash = AddMaterial(QStringLiteral("Ash"));
    AddRow(*m_ash, 0.75, 48, 96)->SetUnlimited();
    Prefs().SetFlag(kPrefHideLayoutDupes, false);
    m_doc = std::make_unique<CKWLDoc>();
    m_doc->SetShell(&m_shell);
    m_doc->OnNewDocument();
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
    }
    RunPending();
    GetCmdHistory()->Clear();
    m_thumbnails = std::make_unique<ThumbnailsZoneMgr>(&m_page);
}

namespace {

CMilledPart* AppendNewPart(CKWLDoc& doc, int number, const std::shared_ptr<CSheetGoodEx>& material,
    double thickness, double width, double length, std::uint32_t copies, const QString& description)
{
    auto part = MakePart(number, width, length, copies, material, thickness);
    part->SetDescription(description);
    CMilledPart* raw = part.release();
    doc.AppendPart(raw);
    return raw;
}

std::shared_ptr<ISGSC> UnlimitedRow(
    CSheetGoodEx& material, double thickness, double width, double length, double price)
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
    const auto plywood = AddMaterial(QStringLiteral("Plywood 3/4 in"));
    UnlimitedRow(*plywood, 0.75, 48, 96, 42.50);
    AppendNewPart(*m_doc, m_nextPartNumber++, plywood, 0.75, 40, 80, 3, QStringLiteral("Panel"));
    AppendNewPart(*m_doc, m_nextPartNumber++, plywood, 0.75, 6, 20, 4, QStringLiteral("Drawer"));
}

// Five backs that fill a sheet each and a shelf on a sheet of its own.
void EditSequenceWorld::BacksAndShelf()
{
    const auto plywood = AddMaterial(QStringLiteral("Plywood 1/2 in"));
    UnlimitedRow(*plywood, 0.5, 48, 96, 35.00);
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
    SetPrice(*stocked, 30.00);
    UnlimitedRow(*plywood, 0.75, 48, 96, 42.50);
    const auto pine = AddMaterial(QStringLiteral("Pine 3/4 in"));
    UnlimitedRow(*pine, 0.75, 48, 96, 55.00);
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
    SetPrice(*sheets, 60.00);
    const auto offCut = AddRow(*birch, 0.75, 24, 48);
    offCut->SetInventory(1);
    offCut->SetCanBuyMore(false);
    offCut->SetOffCut(true);
    AppendNewPart(*m_doc, m_nextPartNumber++, birch, 0.75, 22, 46, 6, QStringLiteral("Side"));
    AppendNewPart(*m_doc, m_nextPartNumber++, birch, 0.75, 10, 20, 5, QStringLiteral("Shelf"));
    AppendNewPart(*m_doc, m_nextPartNumber++, m_oak, 0.75, 40, 80, 2, QStringLiteral("Top"));
    AppendNewPart(*m_doc, m_nextPartNumber++, m_ash, 0.75, 15, 30, 3, QStringLiteral("Door"));
}

// ---------------------------------------------------------------- steps

void EditSequenceWorld::RunPending()
{
    if (m_doc->IsFullyOptimized() || m_doc->IsProjectLocked())
        return;
    OptTargetList pending;
    m_doc->GetBOMOptMgr()->CollectPendingJobs(kCollectPendingTargets, pending);
    for (const auto& target : pending) {
        const auto job = m_doc->GetBOMOptMgr()->MakeOptimizationJob(
            std::dynamic_pointer_cast<OptimizationTarget>(target), *m_doc);
        if (!job) {
            Fail(QStringLiteral("a run makes a job for every pending target"), QString());
            return;
        }
        BOMOptMgr::RunOptimizationJob(*job);
    }
    m_doc->GetBOMOptMgr()->AfterOptimizationRun();
}

namespace {

// The diagram the user turns to its Manual Edit layout and pins before a
// drag, as the layouts page does; the stack and copy the drag then edits.
std::pair<StackPtr, int> PrepareForDrag(StackPtr stack, int copy)
{
    if (stack->GetCurrentGeoStyle() != GeometryStyles::ManualEdit) {
        if (stack->HasGeometry(GeometryStyles::ManualEdit)) {
            stack->SetCurrentGeoStyle(GeometryStyles::ManualEdit);
        } else {
            const auto prepare = std::make_shared<PrepareForManualEditingCmd>(stack, copy);
            Do(prepare);
            if (prepare->GetSpawnedStack()) {
                stack = prepare->GetSpawnedStack();
                copy = 0;
            }
        }
    }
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

// The part as the user edits it on the Parts page: a pinned diagram that
// shows it is unpinned first (the user agrees to the prompt).
void EditPart(CMilledPart* part, const std::function<void(CMilledPart&)>& change)
{
    if (part->HasHandPlacedCopies())
        Do(std::make_shared<UnpinDiagramsWithPartCmd>(part));
    auto values = std::unique_ptr<CMilledPart>(part->Clone());
    change(*values);
    Do(std::make_shared<CPartEdit>(part, std::move(values)));
}

void EditRow(const std::shared_ptr<CSheetGoodEx>& material, const std::shared_ptr<ISGSC>& row,
    const std::function<void(ISGSC&)>& change)
{
    std::shared_ptr<ISGSC> after = row->Clone();
    change(*after);
    Do(std::make_shared<SheetGoodRowEditCmd>(material, row, after));
}

} // namespace

void EditSequenceWorld::Take(const Step& step)
{
    const std::vector<ScreenLabels> screen = doc_print_test::ReadScreen(*m_doc, *m_thumbnails);
    const std::vector<DisplayDiagramPtr> thumbnails = Flatten(screen);
    const std::vector<CMilledPart*> parts = m_doc->GetPartList();
    const bool locked = m_doc->IsProjectLocked();
    // The project's materials with their rows: those the parts use.
    std::vector<std::shared_ptr<CSheetGoodEx>> materials;
    for (const auto& material : m_library->GetMaterials())
        if (std::any_of(parts.begin(), parts.end(),
                [&](const CMilledPart* part) { return part->GetMaterialName() == material->GetName(); }))
            materials.push_back(material);
    std::vector<std::pair<std::shared_ptr<CSheetGoodEx>, std::shared_ptr<ISGSC>>> rows;
    for (const auto& material : materials)
        for (const auto& row : material->GetSizeCosts())
            rows.emplace_back(material, row);

    const auto pickDiagram = [&](auto&& wanted) -> DisplayDiagramPtr {
        std::vector<DisplayDiagramPtr> choices;
        for (const DisplayDiagramPtr& diagram : thumbnails)
            if (wanted(*diagram))
                choices.push_back(diagram);
        return choices.empty() ? nullptr : choices[step.pick % choices.size()];
    };

    switch (step.kind) {
    case StepKind::Pin:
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
        if (std::any_of(thumbnails.begin(), thumbnails.end(),
                [](const DisplayDiagramPtr& d) { return d->GetStack()->IsPinned(); }))
            Do(std::make_shared<UnpinAllDiagramsCmd>());
        break;
    case StepKind::DragOnSheet:
    case StepKind::DragToUnplaced:
    case StepKind::SlideBack: {
        const auto diagram
            = pickDiagram([](const DisplayDiagram& d) { return !d.GetStack()->GetCurrentParts().empty(); });
        if (!diagram)
            break;
        const auto [stack, copy] = PrepareForDrag(diagram->GetStack(), diagram->GetCopyIndex());
        const DrawnPartList& drawn = stack->GetCurrentParts();
        if (step.kind == StepKind::SlideBack || drawn.empty())
            break; // a refused drop: the part slides back, no command
        const DrawnPartPtr part = drawn[step.value % drawn.size()];
        if (step.kind == StepKind::DragToUnplaced) {
            Do(std::make_shared<PartRemoveCmd>(stack, copy, part));
            break;
        }
        platform::Rect rect = part->GetSheetRect();
        const std::int32_t shift = step.value % 2 ? kInch / 4 : -kInch / 4;
        rect.Offset(shift, shift / 2);
        Do(std::make_shared<PartMoveCmd>(
            stack, copy, part, std::make_shared<DrawnPart>(part->GetPart(), part->IsRotated(), rect)));
        break;
    }
    case StepKind::DropBack: {
        std::vector<CMilledPart*> unplaced;
        for (CMilledPart* part : parts)
            if (part->HasUnplacedCopies())
                unplaced.push_back(part);
        if (unplaced.empty())
            break;
        CMilledPart* part = unplaced[step.value % unplaced.size()];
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
        const platform::Rect rect(0, 0, part->GetLength().GetUnits(), part->GetWidth().GetUnits());
        Do(std::make_shared<UnplacedPartDragToDiagramCmd>(
            stack, copy, std::make_shared<DrawnPart>(part, false, rect)));
        break;
    }
    case StepKind::Undo:
        if (GetCmdHistory()->CanUndo()) {
            HistoryUndo();
            RunPending();
        }
        break;
    case StepKind::Redo:
        Redo(true);
        break;
    case StepKind::UndoAll:
        // Ctrl+Z until nothing is left, the page optimizing after each.
        for (int i = 0; i < 200 && GetCmdHistory()->CanUndo(); ++i) {
            HistoryUndo();
            RunPending();
        }
        break;
    case StepKind::RedoAll:
        for (int i = 0; i < 200 && GetCmdHistory()->CanRedo(); ++i)
            Redo(false);
        break;
    case StepKind::Lock:
        if (!locked)
            Do(std::make_shared<LockProjectCmd>(LockProjectCmd::Lock));
        break;
    case StepKind::Unlock:
        if (locked)
            Do(std::make_shared<LockProjectCmd>(LockProjectCmd::Unlock));
        break;
    case StepKind::PartCopies:
        if (!locked && !parts.empty())
            EditPart(parts[step.pick % parts.size()],
                [&](CMilledPart& part) { part.SetCopies(1 + step.value % 6); });
        break;
    case StepKind::PartSize:
        if (!locked && !parts.empty()) {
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
            const double thickness = material->GetSizeCosts().front()->GetThickness().GetInches();
            auto part = MakePart(m_nextPartNumber, 8 + step.value % 20, 12 + step.value % 30,
                1 + step.value % 4, material, thickness);
            part->SetDescription(QStringLiteral("Added %1").arg(m_nextPartNumber++));
            Do(std::make_shared<CPartInsert<CMilledPart>>(
                std::vector<CMilledPart*> { part.release() }, 0, true));
        }
        break;
    case StepKind::PartDeleted:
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
            EditRow(material, row, [&](ISGSC& edited) { SetPrice(edited, 20 + step.value % 50); });
        }
        break;
    case StepKind::RowCount:
        if (!rows.empty()) {
            const auto& [material, row] = rows[step.pick % rows.size()];
            EditRow(material, row, [&](ISGSC& edited) {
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
            row->SetThickness(material->GetSizeCosts().front()->GetThickness());
            SheetDimensions sheet = row->GetSheetDimensions();
            sheet.SetWidth(CDimension::FromInches(step.value % 2 ? 48 : 24));
            sheet.SetLength(CDimension::FromInches(step.value % 3 ? 96 : 48));
            row->SetSheetDimensions(sheet);
            if (step.value % 4 == 0) {
                row->SetInventory(1);
                row->SetCanBuyMore(false);
            } else {
                row->SetUnlimited();
            }
            SetPrice(*row, 25 + step.value % 40);
            Do(std::make_shared<CMaterialSCNew<CSheetGoodEx, ISGSC>>(material, row));
        }
        break;
    case StepKind::HideDupes:
    case StepKind::ShowDupes:
        Prefs().SetFlag(kPrefHideLayoutDupes, step.kind == StepKind::HideDupes);
        break;
    case StepKind::Rerun:
        if (!locked)
            Do(std::make_shared<ReoptimizeUnplacedPartsCmd>());
        break;
    case StepKind::SaveAndReopen:
        SaveAndReopen();
        break;
    case StepKind::RemoveEmptyDiagram: {
        // The page offers it for a diagram without parts, in the results
        // that hold it.
        const auto diagram
            = pickDiagram([](const DisplayDiagram& d) { return d.GetStack()->GetCurrentParts().empty(); });
        if (!diagram)
            break;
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
    RunPending();
}

void EditSequenceWorld::Redo(bool checked)
{
    if (!GetCmdHistory()->CanRedo())
        return;
    const QString before = checked ? State() : QString();
    HistoryRedo();
    RunPending();
    if (!checked)
        return;
    // Undo after redo returns the state before the redo, and redo again
    // the state after it.
    const QString after = State();
    HistoryUndo();
    RunPending();
    if (State() != before) {
        Fail(QStringLiteral("undo after redo returns the same state"),
            QStringLiteral("before the redo:\n%1\nafter redo and undo:\n%2").arg(before, State()));
        return;
    }
    HistoryRedo();
    RunPending();
    if (State() != after)
        Fail(QStringLiteral("redo after undo returns the same state"),
            QStringLiteral("after the redo:\n%1\nafter redo, undo and redo:\n%2").arg(after, State()));
}

void EditSequenceWorld::SaveAndReopen()
{
    const QString path = PathOf(QStringLiteral("Sequence.kwxe"));
    if (!m_doc->DoSave(path, true)) {
        Fail(QStringLiteral("a project saves"), path);
        return;
    }
    const bool locked = m_doc->IsProjectLocked();
    const QString before = State();
    m_thumbnails.reset();
    m_checked.clear();
    m_doc.reset();
    m_doc = std::make_unique<CKWLDoc>();
    m_doc->SetShell(&m_shell);
    if (!m_doc->OnOpenDocument(path)) {
        Fail(QStringLiteral("a saved project opens"), path);
        return;
    }
    m_thumbnails = std::make_unique<ThumbnailsZoneMgr>(&m_page);
    RunPending();
    if (locked && State() != before)
        Fail(QStringLiteral("a locked project saved and reopened shows the same"),
            QStringLiteral("saved:\n%1\nreopened:\n%2").arg(before, State()));
}

// ---------------------------------------------------------------- checks

void EditSequenceWorld::Fail(const QString& check, const QString& detail)
{
    if (!m_failure)
        m_failure = Failure { check, detail };
}

QString EditSequenceWorld::State()
{
    QStringList lines;
    lines << QStringLiteral("locked %1, dupes %2")
                 .arg(m_doc->IsProjectLocked())
                 .arg(Prefs().GetFlag(kPrefHideLayoutDupes) ? QStringLiteral("hidden")
                                                            : QStringLiteral("shown"));
    for (const ScreenLabels& target : doc_print_test::ReadScreen(*m_doc, *m_thumbnails)) {
        for (std::size_t i = 0; i < target.diagrams.size(); ++i) {
            const StackPtr stack = target.diagrams[i]->GetStack();
            const StockSpec& stock = stack->GetStockSpec();
            QStringList drawn;
            for (const DrawnPartPtr& part : stack->GetCurrentParts())
                drawn << part->GetPart()->GetDescription();
            drawn.sort();
            lines << QStringLiteral("[%1] %2 %3 x %4 at %5, x%6%7 style %8: %9")
                         .arg(target.labels[static_cast<int>(i)], stock.GetMaterialName())
                         .arg(stock.GetRoughWidth().GetInches())
                         .arg(stock.GetRoughLength().GetInches())
                         .arg(UnitCostOf(stock).AsReal())
                         .arg(stack->GetCount())
                         .arg(stack->IsPinned() ? QStringLiteral(" pinned") : QString())
                         .arg(stack->GetCurrentGeoStyle())
                         .arg(Joined(drawn));
        }
    }
    for (const CMilledPart* part : m_doc->GetPartList())
        lines << QStringLiteral("%1: %2 of %3 placed, %4 by hand, %5 dragged off, reason %6; %7")
                     .arg(part->GetDescription())
                     .arg(part->GetPlacedCopies())
                     .arg(part->GetCopies())
                     .arg(part->GetHandPlacedCopies())
                     .arg(part->GetDraggedOffCopies())
                     .arg(part->GetSkipInfo().GetReasonText())
                     .arg(FormatPartDiagramList(*part));
    return lines.join(QLatin1Char('\n'));
}

void EditSequenceWorld::CheckOutputs()
{
    if (m_failure)
        return;
    const bool hideDupes = Prefs().GetFlag(kPrefHideLayoutDupes);
    const std::vector<ScreenLabels> screen = doc_print_test::ReadScreen(*m_doc, *m_thumbnails);
    const std::vector<DisplayDiagramPtr> thumbnails = Flatten(screen);
    const auto sheetsOf = [hideDupes](const DisplayDiagram& diagram) {
        return hideDupes ? diagram.GetStack()->GetCount() : 1U;
    };

    // The sheets shown are the sheets of the results, each shown once.
    std::map<const IdenticalDiagramStack*, std::uint32_t> shownSheets;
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
        const auto row = skippedRows.find(part->GetID().FormatPartID());
        if (row != skippedRows.end()) {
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
    for (const ScreenLabels& target : screen) {
        if (target.labels.isEmpty())
            continue; // a material whose sheets are all gone shows no letter
        if (!letters.insert(target.letter).second)
            Fail(QStringLiteral("every target has a letter of its own"), target.letter);
        for (int i = 0; i < target.labels.size(); ++i)
            if (target.labels[i] != target.letter + QString::number(i + 1))
                Fail(QStringLiteral("every sheet has one label, used once"), Joined(target.labels));
    }

    // The Parts list's diagram numbers are the thumbnails' labels.
    auto [listed, shown] = doc_print_test::PartsListAndThumbnails(*m_doc, screen);
    // A part on no sheet of optimized results is listed as skipped.
    const QString skippedText = LoadUIString(kStrSkipped);
    for (int i = 0; i < shown.size(); ++i)
        if (shown[i].endsWith(QStringLiteral(": ")) && m_doc->IsFullyOptimized())
            shown[i] += skippedText;
    if (listed != shown)
        Fail(QStringLiteral("the Parts list's Diagram #s are the thumbnails' labels"),
            QStringLiteral("listed:\n%1\nshown:\n%2")
                .arg(listed.join(QLatin1Char('\n')), shown.join(QLatin1Char('\n'))));

    // Every print loop prints the screen's labels in their order, each
    // counted among the sheets of its size that follow one another.
    QStringList expected;
    for (const ScreenLabels& target : screen) {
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
    doc_print_test::SetLayoutsPrintSettings(Prefs(), doc_print_test::kPrintLoops[0].section, false, true);
    QStringList printedChecked;
    for (const QString& printed : doc_print_test::PrintedLabels(*m_doc, *this, m_control))
        printedChecked << printed.section(QLatin1Char(' '), 0, 0);
    m_checked.clear();
    if (printedChecked != checked)
        Fail(QStringLiteral("the checked thumbnails print under their screen labels"),
            QStringLiteral("printed %1, checked %2").arg(Joined(printedChecked), Joined(checked)));

    // The export lists each target's diagrams in the order of their labels.
    QStringList screenOrder;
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
    for (const DisplayDiagramPtr& diagram : thumbnails) {
        const StockSpec& stock = diagram->GetStack()->GetStockSpec();
        Bill& bill = shownBills[stock.GetMaterialName()];
        bill.sheets += sheetsOf(*diagram);
        bill.cents += Cents(UnitCostOf(stock)) * sheetsOf(*diagram);
    }
    std::erase_if(shownBills, [](const auto& entry) { return entry.second.sheets == 0; });
    const auto describe = [](const std::map<QString, Bill>& bills) {
        QStringList lines;
        for (const auto& [name, bill] : bills)
            lines << QStringLiteral("%1: %2 sheets, %3 cents").arg(name).arg(bill.sheets).arg(bill.cents);
        return Joined(lines);
    };

    CUGRowMode grid;
    grid.CreateGrid(0, platform::Rect(0, 0, 900, 200), nullptr, 1);
    QFont font(QStringLiteral("DejaVu Sans"));
    font.setPixelSize(12);
    SheetGoodBOMGridMgr bomPage(grid, m_doc->GetSheetGoodsBOM());
    bomPage.Setup(&font);
    bomPage.Refill();
    const auto cell = [&grid](int dataColumn, int row) {
        CUGCell read;
        grid.GetCellWithDefaults(grid.FindColumnForSourceColumn(dataColumn), row, &read);
        return read.IsPropertySet(CUGCell::kLabel) ? read.GetLabelText() : read.GetText();
    };
    std::map<QString, Bill> bomBills;
    for (int row = 0; row < grid.GetRowCount(); ++row) {
        Bill& bill = bomBills[cell(0, row)];
        const std::uint32_t quantity = cell(6, row).toUInt();
        bill.sheets += quantity;
        bill.cents += Cents(cell(9, row));
        if (Cents(cell(4, row)) * quantity != Cents(cell(9, row)))
            Fail(QStringLiteral("the B.O.M.'s totals are its quantities at their unit costs"),
                QStringLiteral("%1: %2 x %3 = %4")
                    .arg(cell(0, row), cell(6, row), cell(4, row), cell(9, row)));
    }
    std::erase_if(bomBills, [](const auto& entry) { return entry.second.sheets == 0; });
    if (describe(bomBills) != describe(shownBills))
        Fail(QStringLiteral("the B.O.M. counts and prices the sheets shown"),
            QStringLiteral("B.O.M.: %1\nshown: %2").arg(describe(bomBills), describe(shownBills)));

    std::map<QString, Bill> summaryBills;
    QString material;
    const SimpleReportPtr costSummary = reports.GetCreator(kReportCostSummary)->Build();
    for (const SimpleReportRow& row : costSummary->GetRows()) {
        if (row.indent == 0 && !row.plainFirstCell)
            material = row.cells.at(0);
        else if (row.indent == 1 && row.ruleFrom < 0) {
            Bill& bill = summaryBills[material];
            bill.sheets += row.cells.at(3).toUInt();
            bill.cents += Cents(row.cells.at(4));
        }
    }
    std::erase_if(summaryBills, [](const auto& entry) { return entry.second.sheets == 0; });
    if (describe(summaryBills) != describe(shownBills))
        Fail(QStringLiteral("the Cost Summary counts and prices the sheets shown"),
            QStringLiteral("Cost Summary: %1\nshown: %2").arg(describe(summaryBills), describe(shownBills)));
}

// ---------------------------------------------------------------- the run

Outcome EditSequenceWorld::Run(const Sequence& sequence)
{
    m_failure.reset();
    NewProject(sequence.project);
    if (m_follow)
        m_follow(-1, State());
    CheckOutputs();
    if (m_failure)
        return { 0, QStringLiteral("the new project: ") + m_failure->check, m_failure->detail };
    for (std::size_t i = 0; i < sequence.steps.size(); ++i) {
        try {
            Take(sequence.steps[i]);
            if (m_follow)
                m_follow(static_cast<int>(i), State());
            CheckOutputs();
        } catch (const std::exception& error) {
            // The program would end here: a failure like any other.
            return { static_cast<int>(i), QStringLiteral("no step throws"), QString::fromUtf8(error.what()) };
        }
        if (m_failure)
            return { static_cast<int>(i), m_failure->check, m_failure->detail };
    }
    return {};
}

EditSequenceWorld::Count EditSequenceWorld::RunSeeds(std::uint64_t first, std::uint64_t last,
    std::chrono::steady_clock::time_point deadline, const Report& report)
{
    Count count;
    for (std::uint64_t seed = first; seed <= last && std::chrono::steady_clock::now() < deadline; ++seed) {
        Sequence sequence = MakeSequence(seed);
        std::erase_if(sequence.steps, [this](const Step& step) {
            return std::find(m_leftOut.begin(), m_leftOut.end(), step.kind) != m_leftOut.end();
        });
        const Outcome outcome = Run(sequence);
        ++count.sequences;
        count.steps
            += outcome.Failed() ? outcome.failedStep + 1 : static_cast<long long>(sequence.steps.size());
        if (!outcome.Failed())
            continue;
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
