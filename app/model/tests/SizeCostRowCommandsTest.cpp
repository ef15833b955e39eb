// The size/cost row edit and delete, the row-note operations and the row
// operations they rest on: masks, comparison, row copy, deleted names.
#include "ModelTestSupport.h"

#include "model/CPricingScheme.h"
#include "model/ModelStrings.h"
#include "model/SizeCostRowCommands.h"
#include "model/SizeCostRowOps.h"

namespace {

class SizeCostRowCommandsTest : public LibraryTest
{
protected:
    // Each test starts from one vendor and a birch sheet good with four 48 by 96 rows of that
    // vendor, 0.25, 0.5, 0.75 and 1.0 thick, so index 1 is the 0.5 row and index 2 the 0.75 row.
    void SetUp() override
    {
        LibraryTest::SetUp();
        m_vendor = std::make_shared<CVendor>();
        m_vendor->SetName(QStringLiteral("Acme"));
        m_library->AddVendor(m_vendor);
        m_material = AddSheetGood(QStringLiteral("Birch"));
        for (double thickness : { 0.25, 0.5, 0.75, 1.0 })
            m_material->GetSizeCosts().push_back(MakeRow(thickness, 48, 96, m_vendor));
        // Setup's own changes are cleared so step counts see only the test's commands and an undo
        // back to the start can expect an unmodified library.
        GetCmdHistory()->Clear();
        m_library->SetModified(false);
    }

    // Returns the material's own vector by reference, so rows that commands remove or put back
    // show up here.
    std::vector<std::shared_ptr<ISGSC>>& Rows() { return m_material->GetSizeCosts(); }

    std::shared_ptr<CVendor> m_vendor;
    std::shared_ptr<CSheetGoodEx> m_material;
};

TEST_F(SizeCostRowCommandsTest, MasksAndComparisonFollowTheComparedValues)
{
    // One change applied to a clone of a fresh row, with the mask and kind the two diff functions
    // must answer for that change.
    struct Case
    {
        const char* name;
        std::function<void(ISGSC&)> change;
        std::uint64_t mask;
        std::uint64_t kind;
    };
    const auto other = std::make_shared<CVendor>();
    const Case cases[] = {
        { "vendor, bin and notes",
            [&](ISGSC& r) {
                // Vendor, bin and notes change together here, yet the pair still comes out as not
                // differing.
                r.SetVendor(other);
                r.SetBin("B7");
                r.SetSpecialNotes("n");
            },
            0x40, 0x80 },
        { "thickness 2 counts apart",
            [](ISGSC& r) { r.SetThickness(CDimension::FromUnits(r.GetThickness().GetUnits() + 2)); }, 0x40,
            0x80 },
        { "thickness 3 counts apart",
            [](ISGSC& r) { r.SetThickness(CDimension::FromUnits(r.GetThickness().GetUnits() + 3)); }, 0x48,
            0x81 },
        { "unit cost",
            [](ISGSC& r) {
                const CMoney c = CMoney::FromReal(12.5);
                r.SetUnitCost(&c);
            },
            0x48, 0x81 },
        { "units", [](ISGSC& r) { r.SetPricingScheme(std::make_unique<CSGPSBoard>()); }, 0x48, 0x81 },
        { "off-cut", [](ISGSC& r) { r.SetOffCut(true); }, 0x48, 0x81 },
        { "left/right trim",
            [](ISGSC& r) {
                SheetDimensions s = r.GetSheetDimensions();
                s.SetLeftRightTrim(CDimension::FromInches(0.5));
                r.SetSheetDimensions(s);
            },
            0x48, 0x81 },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const auto a = MakeRow(0.75, 48, 96, m_vendor);
        // The clone starts equal to the original, so any difference comes only from the case's
        // change.
        const auto b = a->Clone();
        c.change(*b);
        EXPECT_EQ(DiffSheetGoodSizeCostMask(*a, *b), c.mask);
        EXPECT_EQ(DiffSheetGoodSizeCostKind(*a, *b), c.kind);
        // Every case whose kind is 0x81 has mask 0x48, and only those count as differing.
        EXPECT_EQ(SheetGoodSizeCostDiffers(*a, *b), c.kind == 0x81);
    }
    // The mask for a change to everything equals the mask that every differing case produced.
    EXPECT_EQ(GetSizeCostAllChangedMask(), 0x48u);

    // Unlimited rows compare equal in inventory whatever count they stored.
    const auto a = MakeRow(0.75, 48, 96, nullptr);
    const auto b = a->Clone();
    // Each row stores a count before it becomes unlimited; the counts 5 and 9 are meant to be
    // ignored.
    a->SetInventory(5);
    a->SetUnlimited();
    b->SetInventory(9);
    b->SetUnlimited();
    EXPECT_FALSE(SheetGoodSizeCostDiffers(*a, *b));
}

TEST_F(SizeCostRowCommandsTest, RowCopyTakesEveryValueAndKeepsTheTarget)
{
    const auto source = MakeRow(0.5, 30, 60, m_vendor);
    source->SetInventory(7);
    source->SetOffCut(true);
    // The flag is stored raw, so the copy below can be checked through GetRecord rather than
    // through any off-cut rule.
    source->SetCanBuyMore(true); // stored while an off-cut, which never buys more
    source->SetBin(QStringLiteral("A1"));
    source->SetSpecialNotes(QStringLiteral("edge"));
    source->SetPricingScheme(std::make_unique<CSGPSSquareMeter>());
    const CMoney cost = CMoney::FromReal(33.25);
    source->SetUnitCost(&cost);

    const auto target = MakeRow(1, 48, 96, nullptr);
    // The copy writes into the target and hands back the same target, which the next check proves
    // by address.
    ISGSC& result = CopySheetGoodProperties(*target, *source);
    EXPECT_EQ(&result, target.get());
    EXPECT_TRUE(target->Matches(*source));
    EXPECT_EQ(target->GetVendor(), m_vendor);
    // The target gets a pricing scheme object of its own and does not share the source's pointer.
    EXPECT_NE(target->GetPricingScheme(), source->GetPricingScheme());
    EXPECT_TRUE(target->GetRecord().GetCanBuyMoreFlag());
    EXPECT_EQ(target->GetInventory(), 7u);

    // From an unlimited source the target is unlimited and may buy more, and
    // takes the count the source keeps: an undo gives back every value.
    const auto unlimited = MakeRow(1, 48, 96, nullptr);
    unlimited->SetInventory(2);
    unlimited->SetUnlimited();
    // The source says it cannot buy more, yet the copy below still leaves the target's flag set.
    unlimited->SetCanBuyMore(false);
    CopySheetGoodProperties(*target, *unlimited);
    EXPECT_TRUE(target->IsUnlimited());
    EXPECT_TRUE(target->GetRecord().GetCanBuyMoreFlag());
    // The stored count 2 comes across even though the row is unlimited.
    EXPECT_EQ(target->GetInventory(), 2u);
}

TEST_F(SizeCostRowCommandsTest, DeletedVendorShowsDeletedAndCopiesKeepTheMark)
{
    EXPECT_EQ(GetRefNameOrDeleted(*m_vendor), QStringLiteral("Acme"));
    m_vendor->SetDeleted(true);
    EXPECT_EQ(GetRefNameOrDeleted(*m_vendor), UiText(kStrDeletedVendor));
    // Both the copy constructor and assignment keep the deleted mark.
    const CVendor copy(*m_vendor);
    EXPECT_EQ(GetRefNameOrDeleted(copy), UiText(kStrDeletedVendor));
    CVendor assigned;
    assigned = *m_vendor;
    EXPECT_TRUE(assigned.IsDeleted());
    CVendor live;
    // After taking the flag from a live vendor, assigned is no longer deleted and keeps its name.
    CopyByteFlag(assigned, live);
    EXPECT_FALSE(assigned.IsDeleted());
    EXPECT_EQ(assigned.GetName(), QStringLiteral("Acme"));
}

TEST_F(SizeCostRowCommandsTest, EditOfTwoCellsIsOneStepOnTheSameRowObject)
{
    // The edit targets the 0.75 row; the clone receives two changes that must become a single undo
    // step.
    const std::shared_ptr<ISGSC> row = Rows()[2];
    const auto edited = row->Clone();
    edited->SetBin(QStringLiteral("Rack 4"));
    edited->SetInventory(12);
    auto command = std::make_shared<SheetGoodRowEditCmd>(m_material, row, edited);
    // The edit's update hint carries at least the bits 0x48.
    EXPECT_EQ(command->GetUpdateHint().GetChangeFlags() & 0x48, 0x48u);
    GetCmdHistory()->Add(command);

    EXPECT_EQ(GetCmdHistory()->GetStepCount(), 1u);
    EXPECT_TRUE(GetUndoMenuText().contains(QStringLiteral("Edit Size-Cost Info")));
    // The row stays the same object in the same slot, because the edit writes into it rather than
    // swapping in the clone.
    EXPECT_EQ(Rows()[2], row);
    EXPECT_EQ(row->GetBin(), QStringLiteral("Rack 4"));
    EXPECT_EQ(row->GetInventory(), 12u);
    EXPECT_TRUE(m_library->IsModified());

    HistoryUndo();
    EXPECT_EQ(Rows()[2], row);
    // Undo brings back the row's earlier values: an empty bin and unlimited inventory.
    EXPECT_TRUE(row->GetBin().isEmpty());
    EXPECT_TRUE(row->IsUnlimited());
    // Undoing the only step leaves the library unmodified again.
    EXPECT_FALSE(m_library->IsModified());

    HistoryRedo();
    EXPECT_EQ(Rows()[2], row);
    EXPECT_EQ(row->GetBin(), QStringLiteral("Rack 4"));
    EXPECT_EQ(row->GetInventory(), 12u);
}

TEST_F(SizeCostRowCommandsTest, DeletedRowsComeBackInTheirPlacesAfterEveryoneElseLetGo)
{
    // Raw pointers record the starting order, so later checks can compare slots by identity.
    std::vector<const ISGSC*> order;
    for (const auto& row : Rows())
        order.push_back(row.get());
    // Weak pointers show whether anything still owns the deleted rows once the local shared
    // pointers go.
    std::vector<std::weak_ptr<ISGSC>> watched;
    {
        // Rows on either side of the one kept.
        std::vector<std::shared_ptr<ISGSC>> selected { Rows()[0], Rows()[2], Rows()[3] };
        for (const auto& row : selected)
            watched.push_back(row);
        auto command = std::make_shared<SheetGoodRowDeleteCmd>(m_material, selected);
        GetCmdHistory()->Add(command);
        // The command must keep the rows by itself, not through what its
        // update information happens to list.
        command->ResetUpdateInfo();
    }
    EXPECT_EQ(GetCmdHistory()->GetStepCount(), 1u);
    EXPECT_TRUE(GetUndoMenuText().contains(QStringLiteral("Delete Size-Cost Info")));
    // Only the 0.5 row stays after the delete.
    ASSERT_EQ(Rows().size(), 1u);
    // Only the command holds the deleted rows now.
    for (const auto& weak : watched) {
        // The locals are gone, so a row that is still alive here is held by the command inside the
        // history.
        ASSERT_FALSE(weak.expired());
        EXPECT_TRUE(weak.lock()->IsRemoved());
    }

    HistoryUndo();
    ASSERT_EQ(Rows().size(), 4u);
    for (std::size_t i = 0; i < order.size(); ++i) {
        // Every row must be back at its first index, including index 0 before the kept row.
        EXPECT_EQ(Rows()[i].get(), order[i]) << "row " << i << " is not back in its place";
        EXPECT_FALSE(Rows()[i]->IsRemoved());
    }
    EXPECT_FALSE(m_library->IsModified());

    HistoryRedo();
    ASSERT_EQ(Rows().size(), 1u);
    // After the redo, the row left is again the one that was at index 1.
    EXPECT_EQ(Rows()[0].get(), order[1]);
    HistoryUndo();
    for (std::size_t i = 0; i < order.size(); ++i)
        EXPECT_EQ(Rows()[i].get(), order[i]) << "row " << i << " after the redo's undo";
}

TEST_F(SizeCostRowCommandsTest, RowNotesGoThroughTheEdit)
{
    const std::shared_ptr<ISGSC> row = Rows()[0];
    row->SetSpecialNotes(QStringLiteral("old"));
    QString offered;
    // The callback gets the current note to edit; returning false throws away its change and
    // records no step.
    EXPECT_FALSE(EditRowNote(m_material, row, [&](QString& note) {
        offered = note;
        note = QStringLiteral("ignored");
        return false;
    }));
    EXPECT_EQ(offered, QStringLiteral("old"));
    EXPECT_EQ(GetCmdHistory()->GetStepCount(), 0u);

    // Returning true applies the edited note as one undo step.
    EXPECT_TRUE(EditRowNote(m_material, row, [](QString& note) {
        note = QStringLiteral("new");
        return true;
    }));
    EXPECT_EQ(row->GetSpecialNotes(), QStringLiteral("new"));
    EXPECT_TRUE(DeleteRowNote(m_material, row));
    EXPECT_TRUE(row->GetSpecialNotes().isEmpty());
    // Two steps are recorded: the note edit and the note delete.
    EXPECT_EQ(GetCmdHistory()->GetStepCount(), 2u);
    // Deleting a note that is not there records nothing.
    EXPECT_FALSE(DeleteRowNote(m_material, row));
    // A null material gives false and records nothing.
    EXPECT_FALSE(DeleteRowNote(nullptr, row));
    EXPECT_EQ(GetCmdHistory()->GetStepCount(), 2u);

    HistoryUndo();
    // The first undo reverses the delete and the second reverses the edit, in reverse order of
    // recording.
    EXPECT_EQ(row->GetSpecialNotes(), QStringLiteral("new"));
    HistoryUndo();
    EXPECT_EQ(row->GetSpecialNotes(), QStringLiteral("old"));
}

TEST_F(SizeCostRowCommandsTest, AnEditedCopyWithoutChangesIsRecognised)
{
    const std::shared_ptr<ISGSC> row = Rows()[1];
    const auto copy = row->Clone();
    EXPECT_TRUE(IsUnchangedSizeCostEdit(*row, *copy));
    copy->SetBin(QStringLiteral("x"));
    EXPECT_FALSE(IsUnchangedSizeCostEdit(*row, *copy));
    // This vendor is a copy with the same name but a different object, and the edit still counts
    // as changed, so vendors compare by identity.
    const auto sameName = std::make_shared<CVendor>(*m_vendor);
    const auto other = row->Clone();
    other->SetVendor(sameName);
    EXPECT_FALSE(IsUnchangedSizeCostEdit(*row, *other));
}

} // namespace
