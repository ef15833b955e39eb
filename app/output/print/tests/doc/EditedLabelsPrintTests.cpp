// Whatever is done to a stack of identical sheets (a copy pinned, a part
// moved or dropped, undone, redone, the project locked or unlocked, a run
// again), each diagram carries one label everywhere at once: on its
// thumbnail, in the Parts list's diagram numbers and on paper in every print
// loop, which lists each material's diagrams in the order of their labels
// and counts each one's place among the sheets of its size.
#include "../PrintTestSupport.h"
#include "OutputReaders.h"
#include "PaneTestSupport.h"
#include "PrintLoops.h"
#include "ProjectDocumentFixture.h"

#include "document/LockProjectCmd.h"
#include "foundation/CUserPrefs.h"
#include "foundation/CmdHistory.h"
#include "foundation/PrintSettings.h"
#include "foundation/UIStringTable.h"
#include "gridctrl/CUGRowMode.h"
#include "grids/CTakeOffGDM.h"
#include "grids/GridsStrings.h"
#include "grids/PartRowCommands.h"
#include "layouts/DiagramTexts.h"
#include "layouts/LayoutsStrings.h"
#include "layouts/ui/ThumbnailsZoneMgr.h"
#include "model/SheetGoodSizeCost.h"
#include "model/SizeCostRowCommands.h"
#include "optimization/DisplayDiagram.h"
#include "optimization/MaterialBOM.h"
#include "optimization/TopLevelBOM.h"
#include "optimization/manual/DiagramEditCommands.h"
#include "optimization/manual/ManualEditStrings.h"
#include "optimization/manual/PinCommands.h"
#include "optimization/manual/PrepareForManualEditingCmd.h"
#include "output/print/CDocPrinter.h"
#include "output/print/IPrintViewMgr.h"
#include "output/print/PrintStrings.h"
#include "output/reports/ReportsStrings.h"
#include "platform/ui/PrintControl.h"

#include <QRegularExpression>

#include <gtest/gtest.h>

#include <functional>

namespace {

constexpr int kPrefHideLayoutDupes = 2034;
constexpr int kPrefMaxDiagramsList = 3086;
constexpr std::int32_t kInch = 16384;

using doc_print_test::ScreenLabels;

class EditedLabelsTest;
using Edit = std::function<void(EditedLabelsTest&)>;

struct EditCase
{
    const char* name;
    // The project: its materials, parts and the run.
    void (EditedLabelsTest::*project)();
    Edit edit;
};

void PrintTo(const EditCase& c, std::ostream* out)
{
    *out << c.name;
}

class EditedLabelsTest : public ProjectDocumentTest,
                         public doc_print_test::LayoutsPrintView,
                         public ::testing::WithParamInterface<std::tuple<EditCase, bool>>
{
public:
    using ProjectDocumentTest::m_doc;
    using ProjectDocumentTest::m_shell;
    using ProjectDocumentTest::PathOf;

    void SetUp() override
    {
        ProjectDocumentTest::SetUp();
        // The document's fixture installed its own tables: the printed and
        // the page's texts as well, for the rest of the process.
        static QTemporaryDir languageFolder;
        InitUIStrings(languageFolder.path(),
            { FoundationStringResources(), ModelStringResources(), OptimizationStringResources(),
                DocumentStringResources(), ManualEditStringResources(), LayoutsStringResources(),
                GridsStringResources(), ReportsStringResources(), PrintStringResources() });
        m_printPrefs = std::make_unique<ScopedPrintPrefs>();
        Prefs().SetInt(kPrefMaxDiagramsList, 50);
        Prefs().SetFlag(kPrefHideLayoutDupes, std::get<1>(GetParam()));
    }

    void TearDown() override
    {
        m_thumbnails.reset();
        m_printPrefs.reset();
        ProjectDocumentTest::TearDown();
    }

    CUserPrefs& Prefs() { return m_printPrefs->Prefs(); }
    bool HideDupes() const { return std::get<1>(GetParam()); }

    // Projects ---------------------------------------------------------------

    static void SetPrice(ISGSC& row, double price)
    {
        const CMoney cost = CMoney::FromReal(price);
        row.SetUnitCost(&cost);
    }

    std::shared_ptr<CSheetGoodEx> Plywood(const QString& name, double thickness)
    {
        auto plywood = AddMaterial(name);
        const auto row = AddRow(*plywood, thickness, 48, 96);
        row->SetUnlimited();
        SetPrice(*row, 42.50);
        return plywood;
    }

    // Two sheets of one panel each (identical), a third with a panel and the
    // drawers.
    void PanelsAndDrawers()
    {
        const auto plywood = Plywood(QStringLiteral("Plywood 3/4 in"), 0.75);
        Append(plywood, 40, 80, 3, QStringLiteral("Panel"))->GetIDForEdit().SetNumber(1);
        Append(plywood, 6, 20, 4, QStringLiteral("Drawer"))->GetIDForEdit().SetNumber(2);
        Run();
        ASSERT_TRUE(IdenticalStack());
    }

    // As above, but the parts typed in the Parts list: inserting them is in
    // the history, before the run and the edits.
    void PanelsAndDrawersTyped()
    {
        const auto plywood = Plywood(QStringLiteral("Plywood 3/4 in"), 0.75);
        TypePart(plywood, 40, 80, 3, QStringLiteral("Panel"), 1);
        TypePart(plywood, 6, 20, 4, QStringLiteral("Drawer"), 2);
        RunPending();
        ASSERT_TRUE(IdenticalStack());
    }

    void TypePart(const std::shared_ptr<CSheetGoodEx>& material, double width, double length,
        std::uint32_t copies, const QString& description, int number)
    {
        auto part = MakePart(number, width, length, copies, material);
        part->SetDescription(description);
        Do(std::make_shared<CPartInsert<CMilledPart>>(std::vector<CMilledPart*> { part.release() }, 0, true));
    }

    // Five backs that fill a sheet each (a stack of five identical sheets)
    // and a shelf on a sheet of its own, on 1/2 in plywood.
    void Backs()
    {
        const auto plywood = Plywood(QStringLiteral("Plywood 1/2 in"), 0.5);
        AppendHalfInch(plywood, 47, 95, 5, QStringLiteral("Back"));
        AppendHalfInch(plywood, 20, 30, 1, QStringLiteral("Shelf"));
        Run();
        ASSERT_TRUE(IdenticalStack());
    }

    // Plywood at one size in two rows (one sheet in stock at one price, more
    // to buy at another), cut into two sheets that tie in size and waste,
    // beside a door of pine on a sheet of its own.
    void TwoPricesOfOneSize()
    {
        auto plywood = AddMaterial(QStringLiteral("Plywood 3/4 in"));
        const auto stocked = AddRow(*plywood, 0.75, 48, 96);
        stocked->SetInventory(1);
        SetPrice(*stocked, 30.00);
        const auto bought = AddRow(*plywood, 0.75, 48, 96);
        bought->SetUnlimited();
        SetPrice(*bought, 42.50);
        const auto pine = Plywood(QStringLiteral("Pine 3/4 in"), 0.75);
        Append(plywood, 23.9, 47.9, 4, QStringLiteral("Left"));
        Append(plywood, 23.9, 47.9, 4, QStringLiteral("Right"));
        Append(pine, 15, 30, 1, QStringLiteral("Door"));
        Run();
    }

    // The material as the Raw Materials page shows it: the library's.
    std::shared_ptr<CSheetGoodEx> LibraryMaterial(const QString& name) const
    {
        for (const auto& material : m_library->GetMaterials())
            if (material->GetName() == name)
                return material;
        return nullptr;
    }

    void AppendHalfInch(const std::shared_ptr<CSheetGoodEx>& material, double width, double length,
        std::uint32_t copies, const QString& description)
    {
        auto part = MakePart(1, width, length, copies, material, 0.5);
        part->SetDescription(description);
        m_doc->AppendPart(part.release());
    }

    void Run()
    {
        RunJobs(*m_doc);
        GetCmdHistory()->Clear();
    }

    void RunPending()
    {
        if (!m_doc->IsFullyOptimized())
            RunJobs(*m_doc);
    }
    void OptimizePending() override { RunPending(); }

    StackList AllStacks() const
    {
        StackList stacks;
        m_doc->GetBOMOptMgr()->GetAllDiagrams(stacks);
        return stacks;
    }

    // The first stack of several identical sheets.
    StackPtr IdenticalStack() const
    {
        for (const StackPtr& stack : AllStacks())
            if (stack->GetCount() > 1)
                return stack;
        return nullptr;
    }

    // The sheet of the part that lies alone on its sheet.
    StackPtr SheetOfLonePart(const QString& description) const
    {
        for (const StackPtr& stack : AllStacks()) {
            const DrawnPartList& parts = stack->GetCurrentParts();
            if (parts.size() == 1 && parts.front()->GetPart()->GetDescription() == description)
                return stack;
        }
        return nullptr;
    }

    // The copy the user edits: the second sheet of the stack where identical
    // sheets are shown one by one, the stack's one diagram where they are not.
    int EditedCopy() const { return HideDupes() ? 0 : 1; }

    static void Do(const std::shared_ptr<CommandBase>& command) { GetCmdHistory()->Add(command); }

    // The first part of a sheet taken up and put down a little further on,
    // as the layouts window does it: the sheet turns to its Manual Edit
    // layout (which pins it), then the part moves. The edited stack.
    static StackPtr Drag(const StackPtr& stack, int copy)
    {
        auto prepare = std::make_shared<PrepareForManualEditingCmd>(stack, copy);
        Do(prepare);
        const StackPtr edited = prepare->GetSpawnedStack() ? prepare->GetSpawnedStack() : stack;
        const DrawnPartPtr part = edited->GetCurrentParts().front();
        platform::Rect rect = part->GetSheetRect();
        rect.Offset(kInch / 2, kInch / 4);
        Do(std::make_shared<PartMoveCmd>(
            edited, 0, part, std::make_shared<DrawnPart>(part->GetPart(), part->IsRotated(), rect)));
        return edited;
    }

    static void Undo(int times)
    {
        for (int i = 0; i < times; ++i)
            HistoryUndo();
    }

    static void Redo(int times)
    {
        for (int i = 0; i < times; ++i)
            HistoryRedo();
    }

    // Ctrl+Z, then Ctrl+Y, until there is nothing left to undo or redo, on
    // the Layouts page: it optimizes again after each step that leaves
    // results pending.
    void UndoAllThenRedoAllOnTheLayoutsPage()
    {
        while (GetCmdHistory()->CanUndo()) {
            HistoryUndo();
            RunPending();
        }
        while (GetCmdHistory()->CanRedo()) {
            HistoryRedo();
            RunPending();
        }
    }

    // What is compared -------------------------------------------------------

    // Each target's thumbnails in letter order, as the layouts page shows them.
    std::vector<ScreenLabels> Screen()
    {
        RunPending(); // the layouts page optimizes before it shows
        if (!m_thumbnails)
            m_thumbnails = std::make_unique<ThumbnailsZoneMgr>(&m_page);
        return doc_print_test::ReadScreen(*m_doc, *m_thumbnails);
    }

    void SetPrintSettings(std::uint32_t sections, bool takeOffOnPage, bool checkedOnly)
    {
        doc_print_test::SetLayoutsPrintSettings(Prefs(), sections, takeOffOnPage, checkedOnly);
    }

    QStringList Printed() { return doc_print_test::PrintedLabels(*m_doc, *this, m_control); }

    std::unique_ptr<ScopedPrintPrefs> m_printPrefs;
    FakePageOwner m_page;
    std::unique_ptr<ThumbnailsZoneMgr> m_thumbnails;
    platform::PrintControl m_control;
};

// The edits, each on the stack of identical sheets (or on the sheet the
// case names).
void PinTheCopy(EditedLabelsTest& t)
{
    t.Do(std::make_shared<PinDiagramCmd>(t.IdenticalStack(), t.EditedCopy()));
}

void PinAndUnpin(EditedLabelsTest& t)
{
    auto pin = std::make_shared<PinDiagramCmd>(t.IdenticalStack(), t.EditedCopy());
    t.Do(pin);
    t.Do(std::make_shared<UnpinDiagramCmd>(pin->GetEditedStack(), 0));
}

void DragOnTheCopy(EditedLabelsTest& t)
{
    EditedLabelsTest::Drag(t.IdenticalStack(), t.EditedCopy());
}

// The sheet a command works on: the one it split off, if any.
template <class Command> StackPtr EditedBy(const Command& command, const StackPtr& stack)
{
    return command.GetSpawnedStack() ? command.GetSpawnedStack() : stack;
}

// A drawer taken off its sheet and dropped on the edited copy: that sheet
// wastes less than its twin now. As the layouts window makes the drop
// (asTheWindow), each sheet is first turned to its Manual Edit layout, and so
// pinned, before a part leaves or joins it.
void DropADrawerOnTheCopy(EditedLabelsTest& t, bool asTheWindow)
{
    const StackPtr twin = t.IdenticalStack();
    StackPtr drawers;
    for (const StackPtr& stack : t.AllStacks())
        if (stack->GetCurrentParts().size() > 1)
            drawers = stack;
    ASSERT_TRUE(drawers);
    if (asTheWindow) {
        auto prepare = std::make_shared<PrepareForManualEditingCmd>(drawers, 0);
        t.Do(prepare);
        drawers = EditedBy(*prepare, drawers);
    }
    DrawnPartPtr drawer;
    for (const DrawnPartPtr& drawn : drawers->GetCurrentParts())
        if (drawn->GetPart()->GetDescription() == QStringLiteral("Drawer"))
            drawer = drawn;
    ASSERT_TRUE(drawer);
    t.Do(std::make_shared<PartRemoveCmd>(drawers, 0, drawer));
    StackPtr target = twin;
    int copy = t.EditedCopy();
    if (asTheWindow) {
        auto prepare = std::make_shared<PrepareForManualEditingCmd>(twin, copy);
        t.Do(prepare);
        target = EditedBy(*prepare, twin);
        copy = target == twin ? copy : 0;
    }
    platform::Rect free(0, 0, 20 * kInch, 6 * kInch);
    free.Offset(0, 41 * kInch);
    t.Do(std::make_shared<UnplacedPartDragToDiagramCmd>(
        target, copy, std::make_shared<DrawnPart>(drawer->GetPart(), false, free)));
}

void DragThenUndo(EditedLabelsTest& t)
{
    DragOnTheCopy(t);
    EditedLabelsTest::Undo(1);
}

void DragThenUndoAll(EditedLabelsTest& t)
{
    DragOnTheCopy(t);
    EditedLabelsTest::Undo(2);
}

void DragUndoAllRedoAll(EditedLabelsTest& t)
{
    DragThenUndoAll(t);
    EditedLabelsTest::Redo(2);
}

void DragThenLock(EditedLabelsTest& t)
{
    DragOnTheCopy(t);
    t.Do(std::make_shared<LockProjectCmd>(LockProjectCmd::Lock));
    ASSERT_TRUE(t.m_doc->IsProjectLocked());
}

void DragLockUnlock(EditedLabelsTest& t)
{
    DragThenLock(t);
    t.Do(std::make_shared<LockProjectCmd>(LockProjectCmd::Unlock));
    ASSERT_FALSE(t.m_doc->IsProjectLocked());
}

// Three backs pinned one by one, each sheet shown on its own, then the
// project locked.
void PinThreeBacksAndLock(EditedLabelsTest& t)
{
    t.Prefs().SetFlag(kPrefHideLayoutDupes, false);
    for (int i = 0; i < 3; ++i) {
        StackPtr unpinned;
        for (const StackPtr& stack : t.AllStacks())
            if (stack->IsNotPinned() && stack->GetCount() > 1)
                unpinned = stack;
        ASSERT_TRUE(unpinned);
        t.Do(std::make_shared<PinDiagramCmd>(unpinned, 1));
    }
    t.Prefs().SetFlag(kPrefHideLayoutDupes, t.HideDupes());
    t.Do(std::make_shared<LockProjectCmd>(LockProjectCmd::Lock));
    ASSERT_TRUE(t.m_doc->IsProjectLocked());
}

// The walk: a copy pinned after the parts were typed, everything
// undone and redone; then (second walk) a hand move on the stack and two undos.
void PinUndoAllRedoAll(EditedLabelsTest& t)
{
    PinTheCopy(t);
    t.UndoAllThenRedoAllOnTheLayoutsPage();
}

// A copy pinned, the layouts run again (the drawers' target sent back: the
// pinned sheet stays, the rest is cut anew), then the pin undone: the copy
// goes back to the sheet cut alike beside it, not into itself.
void PinRunAgainUndo(EditedLabelsTest& t)
{
    PinTheCopy(t);
    for (CMilledPart* part : t.m_doc->GetPartList())
        if (part->GetDescription() == QStringLiteral("Drawer"))
            t.m_doc->GetBOMOptMgr()->InvalidatePartTarget(part);
    t.RunPending();
    EditedLabelsTest::Undo(1);
}

void DropUndoAllRedoAll(EditedLabelsTest& t)
{
    DropADrawerOnTheCopy(t, true);
    t.UndoAllThenRedoAllOnTheLayoutsPage();
}

void PinAllUnpinAllUndoAllRedoAll(EditedLabelsTest& t)
{
    PinTheCopy(t);
    t.Do(std::make_shared<PinAllDiagramsCmd>());
    t.Do(std::make_shared<UnpinAllDiagramsCmd>());
    t.RunPending();
    t.Do(std::make_shared<PinAllDiagramsCmd>());
    t.UndoAllThenRedoAllOnTheLayoutsPage();
}

void PinUndoAllRedoAllThenDragAndUndoTwice(EditedLabelsTest& t)
{
    PinUndoAllRedoAll(t);
    t.RunPending();
    StackPtr pinned;
    for (const StackPtr& stack : t.AllStacks())
        if (stack->IsPinned())
            pinned = stack;
    ASSERT_TRUE(pinned);
    EditedLabelsTest::Drag(pinned, 0);
    EditedLabelsTest::Undo(2);
    t.RunPending();
}

// The project locked, then on Raw Materials the plywood's second row (the
// sheets bought) made an inch longer: 48 x 97.
void LockThenLengthenTheSecondRow(EditedLabelsTest& t, bool reopen)
{
    t.Do(std::make_shared<LockProjectCmd>(LockProjectCmd::Lock));
    ASSERT_TRUE(t.m_doc->IsProjectLocked());
    if (reopen) {
        const QString path = t.PathOf(QStringLiteral("Locked.kwxe"));
        ASSERT_TRUE(t.m_doc->DoSave(path, true));
        t.m_doc.reset();
        t.m_doc = std::make_unique<CKWLDoc>();
        t.m_doc->SetShell(&t.m_shell);
        ASSERT_TRUE(t.m_doc->OnOpenDocument(path));
    }
    const auto plywood = t.LibraryMaterial(QStringLiteral("Plywood 3/4 in"));
    ASSERT_TRUE(plywood);
    ASSERT_EQ(plywood->GetSizeCosts().size(), 2u);
    const std::shared_ptr<ISGSC> row = plywood->GetSizeCosts()[1];
    const std::shared_ptr<ISGSC> edited = row->Clone();
    SheetDimensions sheet = edited->GetSheetDimensions();
    sheet.SetLength(CDimension::FromInches(97));
    edited->SetSheetDimensions(sheet);
    t.Do(std::make_shared<SheetGoodRowEditCmd>(plywood, row, edited));
    ASSERT_EQ(row->GetSheetDimensions().GetLength().GetUnits(), 97 * kInch);
    // The locked project's sheets were cut from 48 x 96 and stay so.
    for (const StackPtr& stack : t.AllStacks())
        EXPECT_EQ(stack->GetRoughLength().GetUnits(), 96 * kInch);
}

// A pin undone; then a run cuts other sheets (the panels an inch narrower,
// outside the history); the redo puts back the sheets as the pin left them,
// and the step stays in the history, to be undone again.
void PinUndoOtherSheetsRedo(EditedLabelsTest& t)
{
    PinTheCopy(t);
    EditedLabelsTest::Undo(1);
    for (CMilledPart* part : t.m_doc->GetPartList())
        if (part->GetDescription() == QStringLiteral("Panel")) {
            part->SetWidth(CDimension::FromInches(39));
            t.m_doc->GetBOMOptMgr()->InvalidatePartTarget(part);
        }
    t.RunPending();
    ASSERT_TRUE(GetCmdHistory()->CanRedo());
    EditedLabelsTest::Redo(1);
    EXPECT_FALSE(GetCmdHistory()->CanRedo());
    EXPECT_TRUE(GetUndoMenuText().contains(LoadUIString(kStrPinDiagram)));
    const StackList stacks = t.AllStacks();
    EXPECT_EQ(
        std::count_if(stacks.begin(), stacks.end(), [](const StackPtr& stack) { return stack->IsPinned(); }),
        1);
}

void DragTheDoor(EditedLabelsTest& t)
{
    const StackPtr door = t.SheetOfLonePart(QStringLiteral("Door"));
    ASSERT_TRUE(door);
    EditedLabelsTest::Drag(door, 0);
}

const EditCase kEdits[] = {
    { "NoEdit", &EditedLabelsTest::PanelsAndDrawers, [](EditedLabelsTest&) {} },
    { "Pin", &EditedLabelsTest::PanelsAndDrawers, PinTheCopy },
    { "PinThenUnpinAndRunAgain", &EditedLabelsTest::PanelsAndDrawers, PinAndUnpin },
    { "Drag", &EditedLabelsTest::PanelsAndDrawers, DragOnTheCopy },
    { "Drop", &EditedLabelsTest::PanelsAndDrawers,
        [](EditedLabelsTest& t) { DropADrawerOnTheCopy(t, false); } },
    { "DropAsTheWindowDoes", &EditedLabelsTest::PanelsAndDrawers,
        [](EditedLabelsTest& t) { DropADrawerOnTheCopy(t, true); } },
    { "DragThenUndo", &EditedLabelsTest::PanelsAndDrawers, DragThenUndo },
    { "DragThenUndoAll", &EditedLabelsTest::PanelsAndDrawers, DragThenUndoAll },
    { "DragUndoAllRedoAll", &EditedLabelsTest::PanelsAndDrawers, DragUndoAllRedoAll },
    { "DragThenLock", &EditedLabelsTest::PanelsAndDrawers, DragThenLock },
    { "DragLockUnlock", &EditedLabelsTest::PanelsAndDrawers, DragLockUnlock },
    { "LockedWithThreeOfFiveBacksPinned", &EditedLabelsTest::Backs, PinThreeBacksAndLock },
    { "TwoStacksOfOneSizeBesideADraggedDoor", &EditedLabelsTest::TwoPricesOfOneSize, DragTheDoor },
    { "LockedThenSecondRowLonger", &EditedLabelsTest::TwoPricesOfOneSize,
        [](EditedLabelsTest& t) { LockThenLengthenTheSecondRow(t, false); } },
    { "LockedReopenedThenSecondRowLonger", &EditedLabelsTest::TwoPricesOfOneSize,
        [](EditedLabelsTest& t) { LockThenLengthenTheSecondRow(t, true); } },
    { "PinUndoOtherSheetsRedo", &EditedLabelsTest::PanelsAndDrawers, PinUndoOtherSheetsRedo },
    { "PinRunAgainUndo", &EditedLabelsTest::PanelsAndDrawers, PinRunAgainUndo },
    { "TypedThenPinUndoAllRedoAll", &EditedLabelsTest::PanelsAndDrawersTyped, PinUndoAllRedoAll },
    { "TypedThenDropUndoAllRedoAll", &EditedLabelsTest::PanelsAndDrawersTyped, DropUndoAllRedoAll },
    { "TypedThenPinAllUnpinAllUndoAllRedoAll", &EditedLabelsTest::PanelsAndDrawersTyped,
        PinAllUnpinAllUndoAllRedoAll },
    { "TypedThenPinUndoAllRedoAllDragUndoTwice", &EditedLabelsTest::PanelsAndDrawersTyped,
        PinUndoAllRedoAllThenDragAndUndoTwice },
};

} // namespace

TEST_P(EditedLabelsTest, EveryPrintedLabelIsTheOneTheScreenAndThePartsListGive)
{
    const EditCase& c = std::get<0>(GetParam());
    ASSERT_NO_FATAL_FAILURE((this->*c.project)());
    ASSERT_NO_FATAL_FAILURE(c.edit(*this));

    const std::vector<ScreenLabels> screen = Screen();
    // On paper each material's diagrams follow in the order of their
    // labels, each counted among the sheets of its size (one size here).
    QStringList expected;
    for (const ScreenLabels& target : screen)
        for (int i = 0; i < target.labels.size(); ++i)
            expected
                << QStringLiteral("%1 %2 of %3").arg(target.labels[i]).arg(i + 1).arg(target.labels.size());
    ASSERT_FALSE(expected.isEmpty());
    const auto [listed, shown] = doc_print_test::PartsListAndThumbnails(*m_doc, screen);
    EXPECT_EQ(listed.join(QLatin1Char('\n')).toStdString(), shown.join(QLatin1Char('\n')).toStdString());

    for (const doc_print_test::PrintLoop& loop : doc_print_test::kPrintLoops) {
        SCOPED_TRACE(loop.name);
        SetPrintSettings(loop.section, loop.takeOffOnPage, false);
        EXPECT_EQ(Printed().join(QStringLiteral(", ")).toStdString(),
            expected.join(QStringLiteral(", ")).toStdString());

        // The checked thumbnails alone: the first and the last of each
        // material, under the labels the screen gives them.
        SetPrintSettings(loop.section, loop.takeOffOnPage, true);
        m_checked.clear();
        QStringList checked;
        for (const ScreenLabels& target : screen) {
            m_checked.push_back(target.diagrams.front());
            checked << target.labels.front();
            if (target.diagrams.size() > 1) {
                m_checked.push_back(target.diagrams.back());
                checked << target.labels.back();
            }
        }
        QStringList labels;
        for (const QString& printed : Printed())
            labels << printed.section(QLatin1Char(' '), 0, 0);
        EXPECT_EQ(labels.join(QStringLiteral(", ")).toStdString(),
            checked.join(QStringLiteral(", ")).toStdString());
    }
}

namespace {

class EditCountsTest : public EditedLabelsTest
{
};

// The edits as the layouts window makes them: a part leaves or joins a sheet
// only once the sheet has its Manual Edit layout.
std::vector<EditCase> EditsAsTheWindowMakesThem()
{
    std::vector<EditCase> edits;
    for (const EditCase& edit : kEdits)
        if (std::string_view(edit.name) != "Drop")
            edits.push_back(edit);
    return edits;
}

} // namespace

// After any of the edits, undone and redone or not, the counts are those of
// one state: every part is placed exactly as often as the sheets shown carry
// it, never more often than it has copies; the bill buys the sheets shown;
// and the Edit menu offers to undo a pin only while a sheet is pinned.
TEST_P(EditCountsTest, TheCountsAreThoseOfTheSheetsShown)
{
    const EditCase& c = std::get<0>(GetParam());
    ASSERT_NO_FATAL_FAILURE((this->*c.project)());
    ASSERT_NO_FATAL_FAILURE(c.edit(*this));
    RunPending();

    std::map<const CMilledPart*, std::uint32_t> onSheets;
    std::uint32_t sheetsShown = 0;
    bool anyPinned = false;
    for (const ScreenLabels& target : Screen()) {
        for (const DisplayDiagramPtr& diagram : target.diagrams) {
            const StackPtr& stack = diagram->GetStack();
            const std::uint32_t copies = HideDupes() ? stack->GetCount() : 1;
            sheetsShown += copies;
            anyPinned = anyPinned || stack->IsPinned();
            std::vector<CMilledPart*> placed;
            stack->CollectPlacedParts(placed);
            for (const CMilledPart* part : placed)
                onSheets[part] += copies;
        }
    }
    for (const CMilledPart* part : m_doc->GetPartList()) {
        SCOPED_TRACE(part->GetDescription().toStdString());
        EXPECT_LE(part->GetPlacedCopies(), part->GetCopies());
        EXPECT_EQ(part->GetPlacedCopies(), onSheets[part]);
        EXPECT_EQ(part->GetPlacedCopies() + part->GetUnplacedCopies(), part->GetCopies());
    }

    double sheetsBought = 0;
    for (const MaterialBOMPtr& bill : m_doc->GetBOMOptMgr()->GetSheetGoodsBOM()->GetMaterialBOMsByName())
        for (const OptimizationResultsPtr& results : bill->GetResultsList())
            for (const OptimizedLineItemPtr& line : results->GetLineItems())
                sheetsBought += line->GetQuantityNeeded();
    EXPECT_EQ(sheetsBought, static_cast<double>(sheetsShown));

    if (GetUndoMenuText().contains(LoadUIString(kStrPinDiagram))) {
        EXPECT_TRUE(anyPinned) << GetUndoMenuText().toStdString();
    }
}

INSTANTIATE_TEST_SUITE_P(EditsAndDupes, EditCountsTest,
    ::testing::Combine(::testing::ValuesIn(EditsAsTheWindowMakesThem()), ::testing::Bool()),
    [](const ::testing::TestParamInfo<std::tuple<EditCase, bool>>& param) {
        return std::string(std::get<0>(param.param).name)
            + (std::get<1>(param.param) ? "DupesHidden" : "DupesShown");
    });

INSTANTIATE_TEST_SUITE_P(EditsAndDupes, EditedLabelsTest,
    ::testing::Combine(::testing::ValuesIn(kEdits), ::testing::Bool()),
    [](const ::testing::TestParamInfo<std::tuple<EditCase, bool>>& param) {
        return std::string(std::get<0>(param.param).name)
            + (std::get<1>(param.param) ? "DupesHidden" : "DupesShown");
    });
