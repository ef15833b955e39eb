/*
 * Checks the layout-style labels and the command that converts one copy of a diagram to a Manual
 * Edit layout, with Hide Layout Dupes off and on. The conversion copies the shown style's layout
 * into style 5, switches the copy to it, and pins it if it was not already pinned. The tests
 * compare snapshots through run, undo and redo, and check that an undo unpins only what the
 * command itself pinned. The last test reaches the command through the results' style switch once
 * the manual editing commands are registered.
 */
#include "ManualEditFixture.h"

#include "optimization/manual/ManualEditStrings.h"
#include "optimization/manual/PinCommands.h"
#include "optimization/manual/PrepareForManualEditingCmd.h"

namespace {

// Part a lies on three identical sheets with b, shown in the cross-cut style 2, and on one sheet
// alone.
class PrepareForManualEditingTest : public ManualEditCmdTest
{
protected:
    void SetUp() override
    {
        ManualEditCmdTest::SetUp();
        m_a = NewPart(4);
        m_b = NewPart(3);
        m_three = NewStack({ m_a, m_b }, 3);
        m_three->SetCurrentGeoStyle(GeometryStyles::PreferCrossCuts);
        m_one = NewStack({ m_a }, 1);
        Optimize({ m_three, m_one });
    }

    CMilledPart* m_a = nullptr;
    CMilledPart* m_b = nullptr;
    StackPtr m_three;
    StackPtr m_one;
};

} // namespace

TEST(LayoutStyleLabelTest, EveryKindHasItsLabelAndOthersAreStandard)
{
    // Styles 0 to 5 each have their own label. Values outside that range, such as 6 and -1, fall
    // back to Standard Layout.
    const std::pair<int, const char*> cases[] = {
        { 0, "Standard Layout" },
        { 1, "Prefer Rip-Cuts" },
        { 2, "Prefer Cross-Cuts" },
        { 3, "Max. Side Off-Cut" },
        { 4, "Max. Bottom Off-Cut" },
        { 5, "Manual Edit" },
        { 6, "Standard Layout" },
        { -1, "Standard Layout" },
    };
    for (const auto& [style, label] : cases)
        EXPECT_EQ(GetLayoutStyleLabel(style), QString::fromLatin1(label)) << style;
}

TEST_P(PrepareForManualEditingTest, ConvertingAnUnpinnedDiagramPinsItUntilUndone)
{
    const auto command = std::make_shared<PrepareForManualEditingCmd>(m_three, 2);
    const int three = IndexOf(m_three);
    EXPECT_EQ(command->GetName(), QStringLiteral("Convert Diagram to Manual Edit"));
    EXPECT_EQ(command->GetUpdateHint().GetChangeFlags(), 0x1U);
    EXPECT_EQ(command->GetUpdateHint().GetDetailFlags(), 0x200U);
    // The previous style is known before the command runs: it is the cross-cut style set in SetUp.
    EXPECT_EQ(command->GetPreviousStyle(), 2);
    DoUndoRedo(
        command,
        [&](const World& world) {
            // With dupes hidden, the whole stack is converted in place. With dupes shown, copy 2
            // is split off as a one-sheet stack that lands at index 2.
            const int edited = HideDupes() ? three : 2;
            ASSERT_EQ(world.stacks.size(), HideDupes() ? 2U : 3U);
            const StackState& converted = world.stacks[edited];
            EXPECT_EQ(converted.style, 5);
            EXPECT_TRUE(converted.pinned);
            EXPECT_EQ(converted.count, HideDupes() ? 3U : 1U);
            // The Manual Edit layout is the shown style's, beside the five others.
            ASSERT_EQ(converted.parts.size(), 6U);
            // Style 5 starts as an exact copy of the style-2 layout that was shown, and gains a
            // stats entry beside styles 0 to 4.
            EXPECT_EQ(converted.parts.at(5), converted.parts.at(2));
            EXPECT_EQ(converted.statsStyles, (std::vector<int> { 0, 1, 2, 3, 4, 5 }));
            if (!HideDupes()) {
                EXPECT_EQ(world.stacks[three].style, 2) << "the other copies keep their style";
                EXPECT_EQ(world.stacks[three].parts.size(), 5U);
                EXPECT_FALSE(world.stacks[three].pinned);
            }
            // Only the converted sheets are pinned, and a's copy on each of them is hand-placed: 3
            // with dupes hidden, 1 otherwise.
            EXPECT_EQ(world.pinnedSheets, converted.count);
            EXPECT_EQ(world.parts[0].handPlaced, converted.count);
            EXPECT_TRUE(command->IsPinnedByCommand());
            // The hint shows copy 2 of the whole stack, or copy 0 of the split-off stack.
            EXPECT_EQ(Shown(*command), std::make_pair(edited, HideDupes() ? 2 : 0));
        },
        std::make_pair(three, 2));
}

TEST_P(PrepareForManualEditingTest, ConvertingAPinnedDiagramLeavesItPinned)
{
    // Pinned beforehand, outside the history, so the command has nothing to pin.
    m_bom->PinDiagram(m_one);
    const auto command = std::make_shared<PrepareForManualEditingCmd>(m_one, 0);
    DoUndoRedo(command, [&](const World& world) {
        EXPECT_TRUE(world.stacks[IndexOf(m_one)].pinned);
        EXPECT_EQ(world.stacks[IndexOf(m_one)].style, 5);
        EXPECT_FALSE(command->IsPinnedByCommand());
    });
    // DoUndoRedo ends on the redo, so this undo reverts the conversion. The user's pin survives
    // it.
    HistoryUndo();
    EXPECT_TRUE(m_one->IsPinned());
    EXPECT_EQ(m_bom->GetPinnedUsage().GetPinnedCount(m_row.get()), 1U);
}

// A diagram that the user pinned after the undo (a step of its own, which
// ends what can be redone) stays pinned when it is converted again and that
// conversion is undone.
TEST_P(PrepareForManualEditingTest, AnUndoNeverUnpinsADiagramTheUserPinned)
{
    // The first conversion pins m_one itself, so its undo unpins it.
    GetCmdHistory()->Add(std::make_shared<PrepareForManualEditingCmd>(m_one, 0));
    EXPECT_TRUE(m_one->IsPinned());
    HistoryUndo();
    EXPECT_FALSE(m_one->IsPinned());
    GetCmdHistory()->Add(std::make_shared<PinDiagramCmd>(m_one, 0));
    // Adding the pin command drops the undone conversion from what can be redone.
    EXPECT_FALSE(GetCmdHistory()->CanRedo());
    const auto command = std::make_shared<PrepareForManualEditingCmd>(m_one, 0);
    GetCmdHistory()->Add(command);
    EXPECT_FALSE(command->IsPinnedByCommand());
    // Undoing the second conversion restores style 0 and drops the Manual Edit layout. It keeps
    // the user's pin and a's one hand-placed copy.
    HistoryUndo();
    EXPECT_TRUE(m_one->IsPinned());
    EXPECT_EQ(m_bom->GetPinnedUsage().GetPinnedCount(m_row.get()), 1U);
    EXPECT_EQ(m_a->GetHandPlacedCopies(), 1U);
    EXPECT_EQ(m_one->GetCurrentGeoStyle(), 0);
    EXPECT_FALSE(m_one->HasGeometry(GeometryStyles::ManualEdit));
}

TEST_P(PrepareForManualEditingTest, TheResultsStyleSwitchRunsTheCommandForManualEdit)
{
    // SelectLayoutStyle returns true only when it ran the conversion through the history, as the
    // undo menu text confirms.
    RegisterManualEditingCommands();
    const DisplayDiagram shown(m_one, 0);
    EXPECT_TRUE(m_results->SelectLayoutStyle(shown, GeometryStyles::ManualEdit));
    EXPECT_EQ(m_one->GetCurrentGeoStyle(), 5);
    EXPECT_TRUE(m_one->IsPinned());
    EXPECT_EQ(GetUndoMenuText(), QStringLiteral("&Undo Convert Diagram to Manual Edit\tCtrl+Z"));

    // Another style, or Manual Edit once the diagram has it, only switches.
    EXPECT_FALSE(m_results->SelectLayoutStyle(shown, GeometryStyles::MaxSideOffCut));
    EXPECT_EQ(m_one->GetCurrentGeoStyle(), 3);
    EXPECT_FALSE(m_results->SelectLayoutStyle(shown, GeometryStyles::ManualEdit));
    EXPECT_EQ(m_one->GetCurrentGeoStyle(), 5);
    // The plain switches add no history step, so this one undo reverts the conversion itself.
    HistoryUndo();
    EXPECT_FALSE(m_one->IsPinned());
    EXPECT_FALSE(m_one->HasGeometry(GeometryStyles::ManualEdit));
    // Clears the registration made at the start of this test.
    RegisterPrepareForManualEditingCommand(nullptr);
}

INSTANTIATE_TEST_SUITE_P(HideLayoutDupes, PrepareForManualEditingTest, ::testing::Bool());
