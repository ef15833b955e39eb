/*
 * Parameterised gtest cases for the part move, part remove, unplaced-part drop and empty-diagram
 * removal commands, each run with identical layouts hidden and with them listed one by one
 * (HideDupes). SetUp optimizes three stacks: two parts on three identical sheets, one part on
 * five, and nothing on three. Two further parts stay off every sheet. Most cases hand DoUndoRedo a
 * check of the World snapshot plus the stack index and copy the command was made with. A split
 * appends the edited sheet after the three optimized stacks, so checks use index 3 when dupes are
 * listed and the stack's own index when they are hidden.
 */
#include "ManualEditFixture.h"

#include "model/CSkippedPartInfo.h"
#include "optimization/DiagramIndex.h"
#include "optimization/manual/DiagramEditCommands.h"

#include <functional>

namespace {

class DiagramEditTest : public ManualEditCmdTest
{
protected:
    void SetUp() override
    {
        ManualEditCmdTest::SetUp();
        m_a = NewPart(8);
        m_b = NewPart(3);
        m_c = NewPart(2);
        m_d = NewPart(9);
        // The second argument is the stack's sheet count; the move test sees it drop from 3 to 2
        // once one sheet is split off.
        m_three = NewStack({ m_a, m_b }, 3);
        m_five = NewStack({ m_a }, 5);
        m_empty = NewStack({}, 3);
        // All three stacks go into one optimization, so the results list them at indices 0 to 2
        // and a split stack lands at 3.
        Optimize({ m_three, m_five, m_empty });
    }

    // The drawn part of the part in the stack's Manual Edit layout.
    static DrawnPartPtr ManualPartOf(const StackPtr& stack, const CMilledPart* part)
    {
        // Linear search over the Manual Edit layout; it returns the first drawn part of the part,
        // or null when that layout shows none.
        for (const DrawnPartPtr& drawn : stack->GetDiagram()->GetGeometryParts(GeometryStyles::ManualEdit))
            if (drawn->GetPart() == part)
                return drawn;
        return nullptr;
    }

    // The world with its stacks in an order of their own.
    static World Unordered(World world)
    {
        // Sorting by count, pin, number of styles and number of flags gives two snapshots the same
        // stack order. An undo that puts a stack back elsewhere in the list still compares equal.
        std::sort(world.stacks.begin(), world.stacks.end(), [](const StackState& a, const StackState& b) {
            return std::make_tuple(a.count, a.pinned, a.parts.size(), a.flags.size())
                < std::make_tuple(b.count, b.pinned, b.parts.size(), b.flags.size());
        });
        return world;
    }

    // Keys of the per-style map in its iteration order, so a test can check which layouts a stack
    // still has.
    static std::vector<int> Styles(const StackState& stack)
    {
        std::vector<int> styles;
        for (const auto& entry : stack.parts)
            styles.push_back(entry.first);
        return styles;
    }

    CMilledPart* m_a = nullptr;
    CMilledPart* m_b = nullptr;
    CMilledPart* m_c = nullptr; // unplaced
    CMilledPart* m_d = nullptr; // unplaced
    StackPtr m_three;
    StackPtr m_five;
    StackPtr m_empty;
};

} // namespace

TEST_P(DiagramEditTest, MovingAPartOnThreeIdenticalSheets)
{
    MakeManual(m_three);
    // Taken before the edit; with dupes hidden this is the stack the edit lands on.
    const int three = IndexOf(m_three);
    const DrawnPartPtr dragged = ManualPartOf(m_three, m_b);
    const DrawnPartPtr placement = Drawn(m_b, 30, 20, 20, 10, true);
    // The two records differ in the second field and the rectangle; the edit must write `moved`
    // only into the Manual Edit layout.
    const DrawnRecord moved { m_b->GetID().GetNumber(), true, placement->GetSheetRect() };
    const DrawnRecord old { m_b->GetID().GetNumber(), false, dragged->GetSheetRect() };
    const auto command = std::make_shared<PartMoveCmd>(m_three, 1, dragged, placement);
    EXPECT_EQ(command->GetName(), QStringLiteral("Move Part"));
    EXPECT_EQ(command->GetUpdateHint().GetChangeFlags(), 0x1U);
    EXPECT_EQ(command->GetUpdateHint().GetDetailFlags(), 0x4000U);
    DoUndoRedo(
        command,
        [&](const World& world) {
            // With dupes listed, copy 1 is split off as a new stack at index 3; otherwise the
            // three-sheet stack itself is edited.
            const int edited = HideDupes() ? three : 3;
            ASSERT_GT(world.stacks.size(), static_cast<std::size_t>(edited));
            EXPECT_EQ(world.stacks[edited].parts.at(5).at(1), moved);
            EXPECT_EQ(world.stacks[edited].parts.at(0).at(1), old) << "only the Manual Edit layout changes";
            // Three either way: the whole stack, or the split sheet plus the two that stay (two
            // pinned layouts).
            EXPECT_EQ(world.pinnedSheets, 3U);
            // Index 1 is m_b, the second part made in SetUp; a move changes no placed counts.
            EXPECT_EQ(world.parts[1], (PartState { 3, 0, 0, 0 })) << "a move places no copy";
            if (HideDupes()) {
                EXPECT_EQ(world.stacks.size(), 3U);
                EXPECT_EQ(command->GetUpdateHint().GetDetailFlags(), 0x4000U);
                EXPECT_EQ(Shown(*command), std::make_pair(three, 1));
            } else {
                EXPECT_EQ(world.stacks[three].count, 2U);
                EXPECT_EQ(world.stacks[three].parts.at(5).at(1), old)
                    << "the other two sheets keep the layout";
                EXPECT_EQ(world.stacks[3].count, 1U);
                EXPECT_TRUE(world.stacks[3].pinned);
                EXPECT_EQ(world.pinnedLayouts, 2U);
                // A split adds to the hint's detail flags, compared with the 0x4000U the command
                // starts with.
                EXPECT_EQ(command->GetUpdateHint().GetDetailFlags(), 0x4002U);
                // The split stack holds one sheet, so its only copy, 0, is shown.
                EXPECT_EQ(Shown(*command), std::make_pair(3, 0));
            }
        },
        std::make_pair(three, 1));
}

TEST_P(DiagramEditTest, RemovingAPartKeepsOnlyTheManualLayoutUntilUndone)
{
    MakeManual(m_three);
    const int three = IndexOf(m_three);
    const auto command = std::make_shared<PartRemoveCmd>(m_three, 2, ManualPartOf(m_three, m_b));
    EXPECT_EQ(command->GetName(), QStringLiteral("Remove Part"));
    EXPECT_EQ(command->GetUpdateHint().GetChangeFlags(), 0x800009U);
    EXPECT_EQ(command->GetUpdateHint().GetDetailFlags(), 0x4800U);
    ASSERT_TRUE(command->GetUpdateInfo());
    EXPECT_TRUE(command->GetUpdateInfo()->NeedsBOMRefresh());
    DoUndoRedo(
        command,
        [&](const World& world) {
            const int edited = HideDupes() ? three : 3;
            const StackState& stack = world.stacks.at(edited);
            // Removing a part drops every optimizer layout from the edited stack and leaves style
            // 5 alone, both in the geometry and in the stats.
            EXPECT_EQ(Styles(stack), std::vector<int> { 5 });
            EXPECT_EQ(stack.statsStyles, std::vector<int> { 5 });
            ASSERT_EQ(stack.parts.at(5).size(), 1U);
            EXPECT_EQ(stack.parts.at(5).front().number, m_a->GetID().GetNumber());
            EXPECT_EQ(stack.style, 5);
            // Hidden dupes remove b from all three sheets, listed dupes from the one split-off
            // sheet. The PartState becomes {0, 0, 3, 0} or {2, 0, 1, 0}, and the third field
            // matches GetUnplacedCopies.
            const std::uint32_t sheets = HideDupes() ? 3U : 1U;
            EXPECT_EQ(world.parts[1], (PartState { 3 - sheets, 0, sheets, 0 }));
            EXPECT_EQ(m_b->GetSkipInfo().GetReason(), CSkippedPartInfo::ManualEdit);
            EXPECT_EQ(m_b->GetUnplacedCopies(), sheets);
            if (!HideDupes()) {
                // The two sheets left behind keep all six layouts and both parts.
                EXPECT_EQ(Styles(world.stacks[three]), (std::vector<int> { 0, 1, 2, 3, 4, 5 }));
                EXPECT_EQ(world.stacks[three].parts.at(5).size(), 2U);
            }
            // Without a split, the copy the command was made with (2) stays shown; after one, the
            // split stack's copy 0 is shown.
            EXPECT_EQ(Shown(*command), std::make_pair(edited, HideDupes() ? 2 : 0));
        },
        std::make_pair(three, 2));
    EXPECT_EQ(m_b->GetSkipInfo().GetReason(), CSkippedPartInfo::ManualEdit);
    // The undo clears the ManualEdit skip reason and brings back the optimizer layouts on the
    // original stack.
    HistoryUndo();
    EXPECT_EQ(m_b->GetSkipInfo().GetReason(), CSkippedPartInfo::None);
    EXPECT_EQ(Styles(Snapshot().stacks[three]), (std::vector<int> { 0, 1, 2, 3, 4, 5 }))
        << "the undo brings the optimizer's layouts back";
}

// A diagram never converted (nothing should remove a part from one) gets its
// Manual Edit layout from the command instead of failing.
TEST_P(DiagramEditTest, RemovingFromADiagramWithoutManualLayoutMakesOne)
{
    // No MakeManual here, so m_three has only optimizer layouts; the removal must make its own
    // Manual Edit layout.
    const DrawnPartPtr standard = m_three->GetDiagram()->GetGeometryParts(GeometryStyles::Standard).back();
    GetCmdHistory()->Add(std::make_shared<PartRemoveCmd>(m_three, 0, standard));
    // With dupes listed, the split sheet is the last stack in the results.
    const StackPtr edited = HideDupes() ? m_three : m_results->GetStacks().back();
    ASSERT_TRUE(edited->HasGeometry(GeometryStyles::ManualEdit));
    EXPECT_EQ(edited->GetCurrentParts().size(), 1U);
    EXPECT_EQ(edited->GetCurrentGeoStyle(), GeometryStyles::ManualEdit);
    HistoryUndo();
    // The undo gives the diagram back exactly as it was, without the Manual
    // Edit layout the removal made.
    EXPECT_EQ(m_three->GetCurrentGeoStyle(), GeometryStyles::Standard);
    EXPECT_FALSE(m_three->HasGeometry(GeometryStyles::ManualEdit));
    EXPECT_EQ(m_three->GetCurrentParts().size(), 2U);
    EXPECT_TRUE(m_three->HasGeometry(GeometryStyles::Standard));
    // The undo also takes back the dragged-off count the removal had added.
    EXPECT_EQ(m_b->GetDraggedOffCopies(), 0U);
}

TEST_P(DiagramEditTest, AnUnplacedPartGoesOnAsManySheetsAsItHasCopiesLeft)
{
    MakeManual(m_five);
    CMilledPart* c = m_c;
    // The part starts skipped for lack of inventory with one copy counted as dragged off, so the
    // drop must consume that count and, when all copies land, clear the reason.
    c->SetSkipReason(CSkippedPartInfo::NoInventory);
    c->SetDraggedOffCopies(1);
    const int five = IndexOf(m_five);
    const auto command = std::make_shared<UnplacedPartDragToDiagramCmd>(m_five, 0, Drawn(c, 30, 0, 10, 20));
    EXPECT_EQ(command->GetName(), QStringLiteral("Add Part to Diagram"));
    EXPECT_EQ(command->GetUpdateHint().GetChangeFlags(), 0x9U);
    EXPECT_EQ(command->GetUpdateHint().GetDetailFlags(), 0x4800U);
    EXPECT_TRUE(command->GetUpdateInfo()->NeedsBOMRefresh());
    DoUndoRedo(
        command,
        [&](const World& world) {
            // One diagram for five sheets takes the two copies on two of
            // them; with the sheets shown one by one the part lands on one.
            const std::uint32_t sheets = HideDupes() ? 2U : 1U;
            // A split happens in both modes because the five-sheet stack has several copies. With
            // dupes hidden, the split takes two sheets at once rather than one.
            ASSERT_EQ(world.stacks.size(), 4U);
            const StackState& spawned = world.stacks[3];
            EXPECT_EQ(spawned.count, sheets);
            EXPECT_TRUE(spawned.pinned);
            EXPECT_EQ(Styles(spawned), std::vector<int> { 5 });
            ASSERT_EQ(spawned.parts.at(5).size(), 2U);
            EXPECT_EQ(spawned.parts.at(5).back().number, c->GetID().GetNumber());
            // The five-sheet stack keeps 3 sheets with dupes hidden, or 4 with them listed.
            EXPECT_EQ(world.stacks[five].count, 5U - sheets);
            EXPECT_EQ(Styles(world.stacks[five]), (std::vector<int> { 0, 1, 2, 3, 4, 5 }));
            EXPECT_EQ(world.pinnedSheets, 5U);
            // The skip reason clears only when both copies are placed (two sheets); with one
            // placed, NoInventory remains.
            const std::uint32_t skip = sheets == 2 ? CSkippedPartInfo::None : CSkippedPartInfo::NoInventory;
            EXPECT_EQ(world.parts[2], (PartState { sheets, 0, 0, skip }));
            EXPECT_EQ(command->GetUpdateHint().GetDetailFlags(), 0x4802U);
            EXPECT_EQ(Shown(*command), std::make_pair(3, 0));
        },
        std::make_pair(five, 0));
    // The drop uses up the dragged-off count, and the undo restores the 1 set above.
    EXPECT_EQ(c->GetDraggedOffCopies(), 0U);
    HistoryUndo();
    EXPECT_EQ(c->GetDraggedOffCopies(), 1U);
    EXPECT_EQ(c->GetSkippedPartInfo().GetReason(), CSkippedPartInfo::NoInventory);
}

// A sheet that has its Manual Edit layout but shows another style, as the
// user picked it: the edit turns the edited sheet to Manual Edit, the undo
// shows the picked style again, and copies the edit split off from leave
// the others showing it meanwhile.
TEST_P(DiagramEditTest, UndoingAnAddOrRemoveShowsTheStyleThatWasShown)
{
    const struct
    {
        const char* name;
        std::function<std::shared_ptr<SpawningDiagramCmdBase>()> make;
    } cases[] = {
        { "remove",
            [this] { return std::make_shared<PartRemoveCmd>(m_three, 0, ManualPartOf(m_three, m_b)); } },
        { "add",
            [this] {
                return std::make_shared<UnplacedPartDragToDiagramCmd>(m_three, 0, Drawn(m_c, 30, 0, 10, 20));
            } },
    };
    MakeManual(m_three);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Reset on every case so each command starts from a sheet showing a style other than
        // Manual Edit.
        m_three->SetCurrentGeoStyle(GeometryStyles::PreferCrossCuts);
        const auto command = c.make();
        EXPECT_EQ(m_three->GetCurrentGeoStyle(), GeometryStyles::PreferCrossCuts)
            << "making the command shows nothing";
        GetCmdHistory()->Add(command);
        const StackPtr edited = command->GetEditedStack();
        EXPECT_EQ(edited->GetCurrentGeoStyle(), GeometryStyles::ManualEdit);
        // Only a split leaves a separate original stack whose shown style can be checked.
        if (edited != m_three) {
            EXPECT_EQ(m_three->GetCurrentGeoStyle(), GeometryStyles::PreferCrossCuts);
        }
        HistoryUndo();
        EXPECT_EQ(m_three->GetCurrentGeoStyle(), GeometryStyles::PreferCrossCuts);
    }
}

TEST_P(DiagramEditTest, ASheetWithEnoughCopiesLeftIsEditedInPlace)
{
    MakeManual(m_five);
    CMilledPart* c = m_d;
    const int five = IndexOf(m_five);
    const auto command = std::make_shared<UnplacedPartDragToDiagramCmd>(m_five, 0, Drawn(c, 30, 0, 10, 20));
    DoUndoRedo(command, [&](const World& world) {
        // Unlike the drop of m_c, hidden dupes here leave all five sheets on the edited stack,
        // with no split.
        const int edited = HideDupes() ? five : 3;
        const std::uint32_t sheets = HideDupes() ? 5U : 1U;
        EXPECT_EQ(world.stacks.at(edited).count, sheets);
        EXPECT_EQ(world.stacks.at(edited).parts.at(5).size(), 2U);
        // Index 3 is m_d, the fourth part made in SetUp.
        EXPECT_EQ(world.parts[3], (PartState { sheets, 0, 0, 0 }));
    });
}

TEST_P(DiagramEditTest, RemovingAnEmptyPinnedDiagramUnpinsItAndUndoPinsItAgain)
{
    // Pinned first so the test can see the removal unpin it and the undo pin it again.
    m_bom->PinDiagram(m_empty);
    const auto command = std::make_shared<RemoveEmptyDiagramCmd>(m_empty, 1, m_results);
    EXPECT_EQ(command->GetName(), QStringLiteral("Remove Empty Diagram"));
    EXPECT_EQ(command->GetUpdateHint().GetChangeFlags(), 0x49U);
    EXPECT_EQ(command->GetUpdateHint().GetDetailFlags(), 0x1U);
    EXPECT_TRUE(command->GetUpdateInfo()->NeedsBOMRefresh());
    const World before = Snapshot();
    // Cleared so the check below shows that neither the run nor the redo marks the document
    // modified.
    m_doc.modified = false;
    for (const char* step : { "done", "redone" }) {
        SCOPED_TRACE(step);
        // The first pass runs the command; the second redoes it after the undo at the end of the
        // first pass.
        if (std::string(step) == "done")
            GetCmdHistory()->Add(command);
        else
            HistoryRedo();
        const World world = Snapshot();
        EXPECT_EQ(Shown(*command), std::make_pair(-1, -1)) << "no diagram to show";
        if (HideDupes()) {
            EXPECT_EQ(world.stacks.size(), 2U) << "the whole stack leaves";
            EXPECT_EQ(world.pinnedSheets, 0U);
            EXPECT_EQ(world.pinnedLayouts, 0U);
            EXPECT_FALSE(m_empty->IsPinned());
        } else {
            // The shown sheet is split off, unpinned and dropped; two stay pinned.
            ASSERT_EQ(world.stacks.size(), 3U);
            // With dupes listed, only the shown sheet leaves, so the stack keeps two sheets and
            // its pin.
            EXPECT_EQ(m_empty->GetCount(), 2U);
            EXPECT_TRUE(m_empty->IsPinned());
            EXPECT_EQ(world.pinnedSheets, 2U);
            EXPECT_EQ(world.pinnedLayouts, 1U);
        }
        EXPECT_FALSE(m_doc.modified);
        HistoryUndo();
        // The undo must give back the exact snapshot, and it shows the copy the command was made
        // with.
        EXPECT_EQ(Snapshot(), before);
        EXPECT_TRUE(m_empty->IsPinned());
        const auto shown = command->GetUpdateHint().GetDiagramToShow();
        ASSERT_TRUE(shown);
        EXPECT_EQ(shown->GetStack(), m_empty);
        EXPECT_EQ(shown->GetCopyIndex(), 1);
    }
}

// The undo pins the diagram again only when the removal unpinned it.
TEST_P(DiagramEditTest, AnUndoPinsOnlyWhatItsRunUnpinned)
{
    // Each pass starts unpinned: the pinned pass unpins again at its end.
    for (const bool pinned : { true, false }) {
        SCOPED_TRACE(pinned ? "pinned" : "not pinned");
        if (pinned)
            m_bom->PinDiagram(m_empty);
        GetCmdHistory()->Add(std::make_shared<RemoveEmptyDiagramCmd>(m_empty, 0, m_results));
        HistoryUndo();
        EXPECT_EQ(m_empty->IsPinned(), pinned);
        EXPECT_EQ(m_empty->GetCount(), 3U);
        // Three pinned sheets for the row, one for each sheet of m_empty, plus one pinned layout
        // for the stack.
        EXPECT_EQ(m_bom->GetPinnedUsage().GetPinnedCount(m_row.get()), pinned ? 3U : 0U);
        EXPECT_EQ(m_target->GetPinnedLayouts().size(), pinned ? 1U : 0U);
        if (pinned)
            m_bom->UnpinDiagram(m_empty);
    }
}

TEST_P(DiagramEditTest, RemovingAnEmptyUnpinnedSheetNeverSplitsTheStack)
{
    const World before = Unordered(Snapshot());
    GetCmdHistory()->Add(std::make_shared<RemoveEmptyDiagramCmd>(m_empty, 2, m_results));
    const StackList& stacks = m_results->GetStacks();
    if (HideDupes()) {
        // With dupes hidden, the whole stack leaves the results; with them listed, one sheet is
        // dropped and no fourth stack appears.
        EXPECT_EQ(std::count(stacks.begin(), stacks.end(), m_empty), 0);
    } else {
        EXPECT_EQ(stacks.size(), 3U);
        EXPECT_EQ(m_empty->GetCount(), 2U);
    }
    HistoryUndo();
    // Compared unordered because the undo restores the stacks without this test checking their
    // order.
    EXPECT_EQ(Unordered(Snapshot()), before);
    EXPECT_EQ(m_empty->GetCount(), 3U);
}

// Undoing the removal of a whole stack puts it back where it stood, so the
// diagrams keep their order and their numbers; so does every later undo.
TEST_P(DiagramEditTest, UndoingARemovedDiagramPutsItBackInItsPlace)
{
    // The empty stack between the others.
    Optimize({ m_three, m_empty, m_five });
    // Registers the new results so every stack gets a diagram label to compare.
    GetDiagramIndex().AddTargetResults(m_target, m_results->GetStacks());
    const StackList order = m_results->GetStacks();
    ASSERT_EQ(order.size(), 3U);
    // The empty stack is not last, so putting it back at the end instead of in its place would
    // change the order and the labels.
    ASSERT_NE(order.back(), m_empty);
    auto labels = [this] {
        QStringList out;
        for (const StackPtr& stack : m_results->GetStacks())
            out << GetDiagramIndex().FindDiagramLabel(stack);
        return out;
    };
    const QStringList numbered = labels();
    for (const bool pinned : { false, true }) {
        SCOPED_TRACE(pinned ? "pinned" : "not pinned");
        if (pinned)
            m_bom->PinDiagram(m_empty);
        const World before = Snapshot();
        // The whole stack leaves: all its sheets are removed at once.
        const std::uint32_t copies = m_empty->GetCount();
        const auto command = std::make_shared<RemoveEmptyDiagramCmd>(m_empty, 0, m_results);
        GetCmdHistory()->Add(command);
        if (HideDupes())
            EXPECT_EQ(m_results->IndexOfStack(m_empty), -1);
        else
            EXPECT_EQ(m_empty->GetCount(), copies - 1);
        for (const char* step : { "undone", "redone and undone" }) {
            SCOPED_TRACE(step);
            // The second pass checks that a redo followed by an undo restores the same order and
            // labels.
            if (std::string(step) != "undone") {
                HistoryRedo();
                HistoryUndo();
            } else {
                HistoryUndo();
            }
            EXPECT_EQ(m_results->GetStacks(), order);
            EXPECT_EQ(labels(), numbered);
            EXPECT_EQ(Snapshot(), before);
        }
        // Unpinned so the pinned pass leaves the stack as the next test expects.
        if (pinned)
            m_bom->UnpinDiagram(m_empty);
    }
}

// Runs every case with the bool parameter false and true, which HideDupes reports.
INSTANTIATE_TEST_SUITE_P(HideLayoutDupes, DiagramEditTest, ::testing::Bool());
