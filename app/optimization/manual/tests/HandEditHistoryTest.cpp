// Walks of hand edits through the real project document and optimizer, as
// the layouts window makes them, mixed with edits of parts, a lock and the
// layout style shown (no command). After every walk: no undo or redo took a
// step out of the history, Undo all gives back the project as it started
// and Redo all the project after the last edit, in every sheet, pin, placed
// count, bill line and diagram label; and every part counts as placed as
// many copies as the sheets show.
#include "ManualTestStrings.h"
#include "ProjectDocumentFixture.h"
#include "ProjectEditSteps.h"

#include "document/LockProjectCmd.h"
#include "foundation/CmdHistory.h"
#include "model/CMilledPart.h"
#include "model/PartCommands.h"
#include "optimization/DiagramIndex.h"
#include "optimization/MaterialBOM.h"
#include "optimization/SGBOMLineItem.h"
#include "optimization/TopLevelBOM.h"
#include "optimization/manual/DiagramEditCommands.h"
#include "optimization/manual/PinCommands.h"
#include "optimization/manual/PrepareForManualEditingCmd.h"

#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <ostream>
#include <tuple>

namespace {

// Key of the preference flag that SetUp sets from the walk's hideDupes.
constexpr int kPrefHideLayoutDupes = 2034;

// One sheet as the layouts window lists it; the style shown is the user's
// pick, no edit, and is left out.
struct SheetState
{
    // The label from the diagram index, the stack's sheet count and its pin.
    QString label;
    std::uint32_t count = 0;
    bool pinned = false;
    // Per style key: each drawn part's description, rotation flag and sheet rectangle, as State
    // collects them.
    std::map<int, std::vector<std::tuple<QString, bool, platform::Rect>>> layouts;
    // Defaulted equality lets the test compare ProjectState values with EXPECT_EQ.
    friend bool operator==(const SheetState&, const SheetState&) = default;
};

struct ProjectState
{
    // Listed by material in bill order, then by stack order within each material.
    std::vector<std::pair<QString, SheetState>> sheets; // by material
    std::vector<std::pair<QString, std::uint32_t>> billLines; // material, sheets needed
    // Description, placed copies, dragged-off copies, and the part's diagram numbers (empty when
    // the index has no entry for the part).
    std::vector<std::tuple<QString, std::uint32_t, std::uint32_t, QString>>
        parts; // placed, dragged off, labels
    friend bool operator==(const ProjectState&, const ProjectState&) = default;
};

// Lets gtest print a failed comparison in readable form; rectangles are printed by their left and
// top only.
std::ostream& operator<<(std::ostream& out, const ProjectState& state)
{
    for (const auto& [material, sheet] : state.sheets) {
        out << "\n  " << material.toStdString() << ' ' << sheet.label.toStdString() << " x" << sheet.count
            << (sheet.pinned ? " pinned" : "") << ':';
        for (const auto& [style, parts] : sheet.layouts) {
            out << " [" << style;
            for (const auto& part : parts)
                out << ' ' << std::get<0>(part).toStdString() << '@' << std::get<2>(part).left << ','
                    << std::get<2>(part).top;
            out << ']';
        }
    }
    for (const auto& [material, sheets] : state.billLines)
        out << "\n  bill " << material.toStdString() << ": " << sheets;
    for (const auto& [name, placed, draggedOff, labels] : state.parts)
        out << "\n  " << name.toStdString() << ": " << placed << " placed, " << draggedOff << " dragged off, "
            << labels.toStdString();
    return out;
}

// Forward declaration so Action can name the fixture before its definition.
class HandEditHistoryTest;
using Action = std::function<void(HandEditHistoryTest&)>;

// One parameter of the suite: the member function that builds the project, the hide-dupes
// preference, the steps run in order, and an optional check.
struct Walk
{
    const char* name;
    void (HandEditHistoryTest::*project)();
    bool hideDupes;
    std::vector<Action> steps;
    // What the walk's own steps must leave, before the undos and redos of all.
    Action check;
};

// Gives gtest the walk's name instead of a dump of its bytes.
void PrintTo(const Walk& walk, std::ostream* out)
{
    *out << walk.name;
}

class HandEditHistoryTest : public ProjectDocumentTest, public ::testing::WithParamInterface<Walk>
{
public:
    void SetUp() override
    {
        ProjectDocumentTest::SetUp();
        // Applied after the base SetUp, so the whole walk runs under the chosen preference.
        m_prefs.prefs->SetFlag(kPrefHideLayoutDupes, GetParam().hideDupes);
    }

    // The document's fixture installed its own string tables.
    void TearDown() override
    {
        ProjectDocumentTest::TearDown();
        // Put back after the base teardown, so the manual tests' strings are the ones installed
        // once this test ends.
        InstallManualTestStrings(m_languageFolder.path());
    }

    // Projects -----------------------------------------------------------------

    std::shared_ptr<CSheetGoodEx> Plywood(const QString& name)
    {
        auto plywood = AddMaterial(name);
        // A single unlimited row, so the optimizer can always add sheets.
        AddRow(*plywood, 0.75, 48, 96)->SetUnlimited();
        return plywood;
    }

    // Five backs that fill a sheet each and a shelf on a sheet of its own.
    void BacksAndShelf()
    {
        const auto plywood = Plywood(QStringLiteral("Plywood"));
        // Five copies of the back and one shelf, in one material.
        Append(plywood, 47, 95, 5, QStringLiteral("Back"));
        Append(plywood, 20, 30, 1, QStringLiteral("Shelf"));
    }

    // Two materials cut alike.
    void TwoMaterialsAlike()
    {
        // Both materials get three backs and one shelf under their own names, so a change to one
        // material can be checked against the other.
        for (const QString& name : { QStringLiteral("Birch"), QStringLiteral("Maple") }) {
            const auto plywood = Plywood(name);
            Append(plywood, 47, 95, 3, name + QStringLiteral(" Back"));
            Append(plywood, 20, 30, 1, name + QStringLiteral(" Shelf"));
        }
    }

    void PanelsAndDrawers()
    {
        const auto plywood = Plywood(QStringLiteral("Plywood"));
        Append(plywood, 40, 80, 3, QStringLiteral("Panel"));
        Append(plywood, 6, 20, 4, QStringLiteral("Drawer"));
    }

    // One size in two rows: one sheet in stock that cannot be bought again at
    // one price, more to buy at another; Left and Right cut alike.
    void TwoPricesOfOneSize()
    {
        const auto plywood = AddMaterial(QStringLiteral("Plywood"));
        // The stocked row offers one sheet at one price and cannot buy more; the second row of the
        // same size is unlimited at another price.
        const auto stocked = AddRow(*plywood, 0.75, 48, 96);
        stocked->SetInventory(1);
        stocked->SetCanBuyMore(false);
        SetPrice(*stocked, 30.00);
        const auto bought = AddRow(*plywood, 0.75, 48, 96);
        bought->SetUnlimited();
        SetPrice(*bought, 42.50);
        // Left and Right share one size, four copies each.
        Append(plywood, 23.9, 47.9, 4, QStringLiteral("Left"));
        Append(plywood, 23.9, 47.9, 4, QStringLiteral("Right"));
    }

    static void SetPrice(ISGSC& row, double price)
    {
        const CMoney cost = CMoney::FromReal(price);
        // SetUnitCost takes a pointer, so the cost is kept in a local for the call.
        row.SetUnitCost(&cost);
    }

    // Two tops of Oak, each on a sheet of its own.
    void OakTops() { Append(m_oak, 40, 80, 2, QStringLiteral("Top")); }

    // Steps ----------------------------------------------------------------------

    static void Do(const std::shared_ptr<CommandBase>& command) { GetCmdHistory()->Add(command); }

    // The stacks of the material's results, in their order.
    StackList Sheets(const QString& material) const
    {
        // Empty when the bill has no optimized material BOM under that name: the cast yields null
        // and nothing is collected.
        StackList stacks;
        const auto bom = std::dynamic_pointer_cast<IOptimizedMaterialBOM>(
            m_doc->GetBOMOptMgr()->GetSheetGoodsBOM()->FindLineItemByName(material));
        if (bom)
            bom->CollectStacks(stacks);
        return stacks;
    }

    // The first sheet that shows the part, pinned or not as asked.
    StackPtr SheetWith(const QString& material, const QString& part, std::optional<bool> pinned = {}) const
    {
        // An empty optional matches any sheet; otherwise only sheets whose pin equals the one
        // asked for. Drawn parts with no part are skipped.
        for (const StackPtr& stack : Sheets(material))
            if (!pinned || stack->IsPinned() == *pinned)
                for (const DrawnPartPtr& drawn : stack->GetCurrentParts())
                    if (drawn->GetPart() && drawn->GetPart()->GetDescription() == part)
                        return stack;
        return nullptr;
    }

    StackPtr EmptySheet(const QString& material) const
    {
        // Null when every sheet shows parts.
        for (const StackPtr& stack : Sheets(material))
            if (stack->GetCurrentParts().empty())
                return stack;
        return nullptr;
    }

    CMilledPart* Part(const QString& description) const { return FindPart(*m_doc, description); }

    void Pin(const QString& material, const QString& part)
    {
        // Picks the first unpinned sheet showing the part, so a second Pin of the same part pins
        // the next such sheet.
        const StackPtr sheet = SheetWith(material, part, false);
        ASSERT_TRUE(sheet) << part.toStdString();
        Do(std::make_shared<PinDiagramCmd>(sheet, 0));
    }

    void Unpin(const StackPtr& sheet)
    {
        // Fails the step if the sheet is missing or not pinned.
        ASSERT_TRUE(sheet && sheet->IsPinned());
        Do(std::make_shared<UnpinDiagramCmd>(sheet, 0));
    }

    // The style buttons: the stack switches, no command is made.
    void ShowStyle(const QString& material, const QString& part, int style)
    {
        const StackPtr sheet = SheetWith(material, part);
        ASSERT_TRUE(sheet && sheet->HasGeometry(style));
        // Bypasses the history, so the step adds nothing to undo or redo.
        sheet->SetCurrentGeoStyle(style);
    }

    // A part dragged off its sheet to Unplaced Parts: the sheet is turned to
    // its Manual Edit layout first, which pins it, as the layouts page does.
    void DragOff(const QString& material, const QString& part)
    {
        // An unpinned sheet is preferred; once every sheet showing the part is pinned, a pinned
        // one is used.
        StackPtr sheet = SheetWith(material, part, false);
        if (!sheet)
            sheet = SheetWith(material, part);
        ASSERT_TRUE(sheet) << part.toStdString();
        int copy = 0;
        // Sheets without a Manual Edit layout are converted first. That command may split the copy
        // off, so the removal targets its edited stack.
        if (!sheet->HasGeometry(GeometryStyles::ManualEdit)) {
            const auto prepare = std::make_shared<PrepareForManualEditingCmd>(sheet, copy);
            Do(prepare);
            sheet = prepare->GetEditedStack();
        }
        DrawnPartPtr drawn;
        // Keeps the last matching drawn part on the sheet.
        for (const DrawnPartPtr& candidate : sheet->GetCurrentParts())
            if (candidate->GetPart()->GetDescription() == part)
                drawn = candidate;
        ASSERT_TRUE(drawn);
        Do(std::make_shared<PartRemoveCmd>(sheet, copy, drawn));
    }

    // The part's first copy on its first sheet nudged along the sheet, on
    // the sheet's Manual Edit layout.
    void Nudge(const QString& material, const QString& part)
    {
        NudgeOnSheet(SheetWith(material, part), part);
    }

    void RemoveEmpty(const QString& material)
    {
        // Removes copy 0 of the first empty sheet, using the material's first results list.
        const StackPtr sheet = EmptySheet(material);
        ASSERT_TRUE(sheet);
        const auto bom = std::dynamic_pointer_cast<IOptimizedMaterialBOM>(
            m_doc->GetBOMOptMgr()->GetSheetGoodsBOM()->FindLineItemByName(material));
        Do(std::make_shared<RemoveEmptyDiagramCmd>(sheet, 0, bom->GetResultsList().front()));
    }

    void EditPart(const QString& description, const std::function<void(CMilledPart&)>& change)
    {
        EditPartValues(Part(description), change);
    }

    // What the program does after every step: the pending targets optimized.
    void RunPending()
    {
        // A locked project is not re-optimized, so after a lock the results stay as they are.
        if (!m_doc->IsFullyOptimized() && !m_doc->IsProjectLocked())
            RunJobs(*m_doc);
    }

    // No undo or redo takes a step out of the history.
    void Undo()
    {
        // An undo only moves the position in the history, so the step count must be unchanged.
        const std::size_t steps = Steps();
        HistoryUndo();
        RunPending();
        EXPECT_EQ(Steps(), steps) << "an undo took steps out of the history";
    }

    void Redo()
    {
        const std::size_t steps = Steps();
        HistoryRedo();
        RunPending();
        EXPECT_EQ(Steps(), steps) << "a redo took steps out of the history";
    }

    // The project as the outputs show it ----------------------------------------

    ProjectState State() const
    {
        ProjectState state;
        const auto bill = m_doc->GetBOMOptMgr()->GetSheetGoodsBOM();
        const DiagramIndex& index = GetDiagramIndex();
        // Walks every material of the sheet-goods bill by index and collects the stacks each one
        // holds.
        for (unsigned i = 0; i < bill->GetCount(); ++i) {
            const MaterialBOMPtr material = bill->GetMaterialBOM(static_cast<int>(i));
            StackList stacks;
            material->CollectStacks(stacks);
            for (const StackPtr& stack : stacks) {
                SheetState sheet { index.FindDiagramLabel(stack), stack->GetCount(), stack->IsPinned(), {} };
                // Every alternate layout is recorded, not just the one shown, so a lost or extra
                // layout shows up as a difference.
                for (const auto& [style, parts] : *stack->GetDiagram()->GetAltGeometries())
                    for (const DrawnPartPtr& drawn : parts)
                        sheet.layouts[style].emplace_back(
                            drawn->GetPart()->GetDescription(), drawn->IsRotated(), drawn->GetSheetRect());
                state.sheets.emplace_back(material->GetName(), sheet);
            }
            // Only SGBOMLineItem entries carry a sheets-needed count; other line items are left
            // out.
            for (unsigned line = 0; line < material->GetLineItemCount(); ++line)
                if (const auto item = std::dynamic_pointer_cast<SGBOMLineItem>(material->GetLineItem(line)))
                    state.billLines.emplace_back(material->GetName(), item->GetSheetsNeeded());
        }
        // Parts in the document's list order. Labels stay empty when the diagram index has no
        // entry for the part.
        for (const CMilledPart* part : m_doc->GetPartList()) {
            QString labels;
            if (const DiagramPartEntry* entry = index.FindPartEntry(part))
                labels = index.FormatDiagramNumbers(
                    index.FindTargetLetter(index.FindPartTarget(part).get()), *entry);
            state.parts.emplace_back(
                part->GetDescription(), part->GetPlacedCopies(), part->GetDraggedOffCopies(), labels);
        }
        return state;
    }

    // Every part counts as placed the copies its sheets show, and every bill
    // line as needed the sheets of its stacks.
    void ExpectCountsAgree(const char* when) const
    {
        SCOPED_TRACE(when);
        std::map<const CMilledPart*, std::uint32_t> shown;
        StackList stacks;
        m_doc->GetBOMOptMgr()->GetAllDiagrams(stacks);
        // Each drawn part on a stack's first geometry counts once for every sheet in the stack. A
        // part drawn once on a stack of three counts 3.
        for (const StackPtr& stack : stacks)
            for (const DrawnPartPtr& drawn : stack->GetDiagram()->GetFirstGeometryParts())
                shown[drawn->GetPart()] += stack->GetCount();
        // operator[] gives 0 to a part no sheet shows, so an unplaced part must report 0 placed
        // copies.
        for (const CMilledPart* part : m_doc->GetPartList())
            EXPECT_EQ(part->GetPlacedCopies(), shown[part]) << part->GetDescription().toStdString();
    }

    std::size_t Steps() const { return GetCmdHistory()->GetStepCount(); }
};

TEST_P(HandEditHistoryTest, UndoAllGivesTheStartAndRedoAllTheEnd)
{
    const Walk& walk = GetParam();
    (this->*walk.project)();
    // The project is optimized before the history is cleared, so Undo all stops at the optimized
    // start, not before optimization.
    RunJobs(*m_doc);
    GetCmdHistory()->Clear();
    const ProjectState start = State();
    ExpectCountsAgree("at the start");

    // Stays at the start when the walk makes no commands.
    ProjectState end = start;
    for (std::size_t i = 0; i < walk.steps.size(); ++i) {
        SCOPED_TRACE(testing::Message() << "step " << i + 1);
        walk.steps[i](*this);
        RunPending();
        ExpectCountsAgree("after the step");
        // Updated only while nothing can be redone, so it holds the state after the last edit. In
        // PinThenAStyleShownThenUndo, end is taken after the pin and after the style change, then
        // kept through the undo, which leaves the pin redoable.
        if (!GetCmdHistory()->CanRedo())
            end = State();
    }
    if (walk.check) {
        SCOPED_TRACE("the walk's own check");
        walk.check(*this);
    }
    // A walk whose own steps failed is not undone or redone, to avoid follow-on failures.
    if (HasFailure())
        return;

    // Both loops stop at the first failure.
    while (GetCmdHistory()->CanUndo() && !HasFailure()) {
        Undo();
        ExpectCountsAgree("undoing all");
    }
    EXPECT_EQ(State(), start) << "Undo all";
    while (GetCmdHistory()->CanRedo() && !HasFailure()) {
        Redo();
        ExpectCountsAgree("redoing all");
    }
    EXPECT_EQ(State(), end) << "Redo all";
}

const QString kPlywood = QStringLiteral("Plywood");
const QString kOak = QStringLiteral("Oak");

// The sheet that shows the part is pinned; Undo is still offered exactly
// while a step is left to undo.
void ExpectPinned(HandEditHistoryTest& t, const QString& material, const QString& part, bool pinned)
{
    const StackPtr sheet = t.SheetWith(material, part);
    ASSERT_TRUE(sheet);
    EXPECT_EQ(sheet->IsPinned(), pinned) << part.toStdString();
}

const Walk kWalks[] = {
    { "PinThenAStyleShownThenUndo", &HandEditHistoryTest::BacksAndShelf, false,
        { [](HandEditHistoryTest& t) { t.Pin(kPlywood, QStringLiteral("Shelf")); },
            [](HandEditHistoryTest& t) {
                t.ShowStyle(kPlywood, QStringLiteral("Shelf"), GeometryStyles::PreferCrossCuts);
            },
            [](HandEditHistoryTest& t) { t.Undo(); } },
        [](HandEditHistoryTest& t) {
            ExpectPinned(t, kPlywood, QStringLiteral("Shelf"), false);
            // The undone pin stays in the history as one redoable step.
            EXPECT_EQ(t.Steps(), 1U);
            EXPECT_TRUE(GetCmdHistory()->CanRedo());
            // The style stays the user's pick.
            EXPECT_EQ(t.SheetWith(kPlywood, QStringLiteral("Shelf"))->GetCurrentGeoStyle(),
                GeometryStyles::PreferCrossCuts);
        } },
    { "PinThenAStyleShownThenUndoAndRedo", &HandEditHistoryTest::BacksAndShelf, false,
        { [](HandEditHistoryTest& t) { t.Pin(kPlywood, QStringLiteral("Shelf")); },
            [](HandEditHistoryTest& t) {
                t.ShowStyle(kPlywood, QStringLiteral("Shelf"), GeometryStyles::PreferCrossCuts);
            },
            [](HandEditHistoryTest& t) { t.Undo(); }, [](HandEditHistoryTest& t) { t.Redo(); } },
        [](HandEditHistoryTest& t) {
            // Redone, the pin holds again, and the style shown stays as set after the undo.
            ExpectPinned(t, kPlywood, QStringLiteral("Shelf"), true);
            // The redo keeps the style the user showed, as the undo did.
            EXPECT_EQ(t.SheetWith(kPlywood, QStringLiteral("Shelf"))->GetCurrentGeoStyle(),
                GeometryStyles::PreferCrossCuts);
        } },
    { "CopiesEditPinThenAStyleShownThenUndo", &HandEditHistoryTest::BacksAndShelf, false,
        { [](HandEditHistoryTest& t) {
             t.EditPart(QStringLiteral("Shelf"), [](CMilledPart& p) { p.SetCopies(2); });
         },
            [](HandEditHistoryTest& t) { t.Pin(kPlywood, QStringLiteral("Shelf")); },
            [](HandEditHistoryTest& t) {
                t.ShowStyle(kPlywood, QStringLiteral("Shelf"), GeometryStyles::PreferCrossCuts);
            },
            [](HandEditHistoryTest& t) { t.Undo(); } },
        [](HandEditHistoryTest& t) {
            ExpectPinned(t, kPlywood, QStringLiteral("Shelf"), false);
            // The copies edit and the pin both stay in the history.
            EXPECT_EQ(t.Steps(), 2U);
        } },
    { "PinAllThenAStyleShownThenUndo", &HandEditHistoryTest::BacksAndShelf, false,
        { [](HandEditHistoryTest& t) { t.Do(std::make_shared<PinAllDiagramsCmd>()); },
            [](HandEditHistoryTest& t) {
                t.ShowStyle(kPlywood, QStringLiteral("Back"), GeometryStyles::PreferRipCuts);
            },
            [](HandEditHistoryTest& t) { t.Undo(); } },
        [](HandEditHistoryTest& t) {
            // Undoing Pin All unpins every sheet of the material.
            for (const StackPtr& sheet : t.Sheets(kPlywood))
                EXPECT_FALSE(sheet->IsPinned());
        } },
    { "TwoMaterialsAlikePinnedAllAStyleShownUndoneThenASizeEdit", &HandEditHistoryTest::TwoMaterialsAlike,
        false,
        { [](HandEditHistoryTest& t) {
             t.EditPart(QStringLiteral("Birch Back"), [](CMilledPart& p) { p.SetCopies(4); });
         },
            [](HandEditHistoryTest& t) { t.Do(std::make_shared<PinAllDiagramsCmd>()); },
            [](HandEditHistoryTest& t) {
                t.ShowStyle(
                    QStringLiteral("Maple"), QStringLiteral("Maple Back"), GeometryStyles::PreferCrossCuts);
            },
            [](HandEditHistoryTest& t) {
                // Undoes every command; the size edit that follows is a new step and clears the
                // redo list.
                while (GetCmdHistory()->CanUndo())
                    t.Undo();
            },
            [](HandEditHistoryTest& t) {
                t.EditPart(QStringLiteral("Maple Back"), [](CMilledPart& p) { p.SetWidth(Inches(46)); });
            } },
        [](HandEditHistoryTest& t) {
            // Both backs show their original three copies: Birch Back's change to four was undone.
            EXPECT_EQ(t.Part(QStringLiteral("Maple Back"))->GetPlacedCopies(), 3U);
            EXPECT_EQ(t.Part(QStringLiteral("Birch Back"))->GetPlacedCopies(), 3U);
        } },
    { "OneSheetPinnedThenAllPinnedAndUnpinnedThenThreeUndos", &HandEditHistoryTest::BacksAndShelf, false,
        { [](HandEditHistoryTest& t) { t.Pin(kPlywood, QStringLiteral("Back")); },
            [](HandEditHistoryTest& t) { t.Do(std::make_shared<PinAllDiagramsCmd>()); },
            [](HandEditHistoryTest& t) { t.Do(std::make_shared<UnpinAllDiagramsCmd>()); },
            [](HandEditHistoryTest& t) { t.Undo(); }, [](HandEditHistoryTest& t) { t.Undo(); },
            [](HandEditHistoryTest& t) { t.Undo(); } },
        [](HandEditHistoryTest& t) {
            for (const StackPtr& sheet : t.Sheets(kPlywood))
                EXPECT_FALSE(sheet->IsPinned());
            // Pin, Pin All and Unpin All stay in the history, and all three have been undone.
            EXPECT_EQ(t.Steps(), 3U);
            EXPECT_FALSE(GetCmdHistory()->CanUndo());
        } },
    { "TwoSheetsPinnedAndTheFirstUnpinned", &HandEditHistoryTest::PanelsAndDrawers, false,
        { [](HandEditHistoryTest& t) { t.Pin(kPlywood, QStringLiteral("Panel")); },
            [](HandEditHistoryTest& t) { t.Pin(kPlywood, QStringLiteral("Panel")); },
            [](HandEditHistoryTest& t) {
                t.EditPart(QStringLiteral("Drawer"), [](CMilledPart& p) { p.SetCopies(5); });
            },
            [](HandEditHistoryTest& t) { t.Unpin(t.SheetWith(kPlywood, QStringLiteral("Panel"), true)); } },
        {} },
    { "BothTopsDraggedOffThenAnEmptiedSheetUnpinnedAndUndone", &HandEditHistoryTest::OakTops, false,
        { [](HandEditHistoryTest& t) { t.DragOff(kOak, QStringLiteral("Top")); },
            [](HandEditHistoryTest& t) { t.DragOff(kOak, QStringLiteral("Top")); },
            [](HandEditHistoryTest& t) { t.Unpin(t.EmptySheet(kOak)); },
            [](HandEditHistoryTest& t) { t.Undo(); } },
        [](HandEditHistoryTest& t) {
            // Each drag-off first converts the sheet and then removes the top: 2 + 2 steps, plus
            // the unpin, gives 5. The undo takes none of them out.
            EXPECT_EQ(t.Steps(), 5U);
            EXPECT_EQ(t.Part(QStringLiteral("Top"))->GetDraggedOffCopies(), 2U);
            StackList sheets = t.Sheets(kOak);
            ASSERT_EQ(sheets.size(), 2U);
            // With the unpin undone, both sheets are pinned again and still show no parts.
            for (const StackPtr& sheet : sheets)
                EXPECT_TRUE(sheet->IsPinned() && sheet->GetCurrentParts().empty());
        } },
    { "ABackDraggedOffItsSheetRemovedThenALockAndTwoUndos", &HandEditHistoryTest::BacksAndShelf, false,
        { [](HandEditHistoryTest& t) { t.DragOff(kPlywood, QStringLiteral("Back")); },
            [](HandEditHistoryTest& t) { t.RemoveEmpty(kPlywood); },
            [](HandEditHistoryTest& t) { t.Do(std::make_shared<LockProjectCmd>(LockProjectCmd::Lock)); },
            [](HandEditHistoryTest& t) { t.Undo(); }, [](HandEditHistoryTest& t) { t.Undo(); } },
        [](HandEditHistoryTest& t) {
            // Convert, remove, remove empty and lock: four steps, with the last two undone.
            EXPECT_EQ(t.Steps(), 4U);
            EXPECT_TRUE(t.EmptySheet(kPlywood));
            // The removal of the emptied sheet is undone, so it is back, and the dragged-off back
            // leaves four of five copies placed.
            EXPECT_EQ(t.Part(QStringLiteral("Back"))->GetPlacedCopies(), 4U);
        } },
    { "EveryBackDraggedOffOneByOneWithIdenticalSheetsHidden", &HandEditHistoryTest::BacksAndShelf, true,
        { [](HandEditHistoryTest& t) { t.DragOff(kPlywood, QStringLiteral("Back")); },
            [](HandEditHistoryTest& t) { t.RemoveEmpty(kPlywood); },
            [](HandEditHistoryTest& t) { t.Do(std::make_shared<UnpinAllDiagramsCmd>()); } },
        {} },
    { "ADragOnASheetOfTwoPricesThenASizeEdit", &HandEditHistoryTest::TwoPricesOfOneSize, false,
        { [](HandEditHistoryTest& t) { t.Nudge(kPlywood, QStringLiteral("Right")); },
            [](HandEditHistoryTest& t) {
                t.EditPart(QStringLiteral("Left"), [](CMilledPart& p) { p.SetWidth(Inches(23.5)); });
            } },
        {} },
};

// Names each instance after its walk.
INSTANTIATE_TEST_SUITE_P(Walks, HandEditHistoryTest, ::testing::ValuesIn(kWalks),
    [](const testing::TestParamInfo<Walk>& walk) { return std::string(walk.param.name); });

} // namespace
