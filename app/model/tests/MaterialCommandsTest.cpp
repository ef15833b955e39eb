/*
 * Tests the material and vendor undo commands, and how project materials join a library, through
 * the LibraryTest fixture and its helpers. Most tests run a command through the history, then undo
 * and redo it. After each step they check the library's contents and its modified flag. The flag
 * should follow each history step rather than be cleared on undo, and it should stay set while
 * memory holds a change that no step records or that differs from the stored file. The later tests
 * cover a project material that has a name twin: it joins under a unique name, and it gets back
 * its own name and identity on reload or when it leaves.
 */
#include "ModelTestSupport.h"

#include "model/MaterialCommands.h"
#include "model/MaterialRowCommands.h"
#include "model/ModelStrings.h"
#include "model/VendorCommands.h"

#include <functional>

namespace {

// Adds two shortcuts to the shared library fixture. Names gives the stored names of the library's
// materials in library order, which the join tests use to check where a material landed. History
// gives the command history as a reference.
class MaterialCommandsTest : public LibraryTest
{
protected:
    QStringList Names() const
    {
        QStringList names;
        for (const auto& material : m_library->GetMaterials())
            names << material->GetStoredName();
        return names;
    }
    CmdHistory& History() { return *GetCmdHistory(); }
};

// Each case builds a fresh list from the existing names and asks for a name for a new material;
// nullptr means there is no material to exempt. Names clash regardless of letter case, and the
// wanted spelling is kept. With "new" and "NEW (1)" taken, "New" becomes "New (2)". A taken
// suffixed name alone does not block the bare name, so with only "New (1)" present, "New" is free.
TEST_F(MaterialCommandsTest, UniqueNamesCountUpIgnoringCase)
{
    struct Case
    {
        QStringList existing;
        QString wanted;
        QString expected;
    };
    const Case cases[] = {
        { {}, "New", "New" },
        { { "New" }, "New", "New (1)" },
        { { "new", "NEW (1)" }, "New", "New (2)" },
        { { "New (1)" }, "New", "New" },
        { { "Birch", "birch (1)", "Birch (2)" }, "BIRCH", "BIRCH (3)" },
    };
    for (const Case& c : cases) {
        // Four cases want "New", so a failure among them is told apart only by its order in the
        // table.
        SCOPED_TRACE(c.wanted.toStdString());
        SheetGoodList list;
        for (const QString& name : c.existing)
            list.push_back(std::make_shared<CSheetGoodEx>(name));
        EXPECT_EQ(MakeUniqueName(list, nullptr, c.wanted), c.expected);
    }
    // A name only the material itself bears is free for it.
    SheetGoodList list { std::make_shared<CSheetGoodEx>(QStringLiteral("Oak")) };
    // The second argument exempts that material from the clash check. The same call with nullptr
    // would have to add a suffix, as the "New" case above shows.
    EXPECT_EQ(MakeUniqueName(list, list[0].get(), QStringLiteral("OAK")), QStringLiteral("OAK"));
}

// Two materials already hold the default new name and its "(1)" form, so AddNewMaterial must take
// "(2)". Undo takes the material out of the list and marks that same object as a placeholder
// instead of dropping it. Redo can then put back the very pointer the test holds.
TEST_F(MaterialCommandsTest, NewMaterialGetsUniqueNameAndUndoesWithModifiedFlag)
{
    AddSheetGood(UiText(kStrNewMaterialName));
    AddSheetGood(UiText(kStrNewMaterialName) + QStringLiteral(" (1)"));
    // AddSheetGood leaves the flag clear, so each later change of the flag comes from the command
    // alone.
    ASSERT_FALSE(m_library->IsModified());

    auto material = AddNewMaterial();
    EXPECT_EQ(material->GetStoredName(), UiText(kStrNewMaterialName) + QStringLiteral(" (2)"));
    EXPECT_EQ(m_library->GetMaterials().back(), material);
    EXPECT_TRUE(m_library->IsModified());

    HistoryUndo();
    EXPECT_EQ(m_library->GetMaterials().size(), 2u);
    EXPECT_TRUE(material->IsPlaceholder());
    EXPECT_FALSE(m_library->IsModified());

    HistoryRedo();
    EXPECT_EQ(m_library->GetMaterials().back(), material);
    EXPECT_FALSE(material->IsPlaceholder());
    EXPECT_TRUE(m_library->IsModified());
}

TEST_F(MaterialCommandsTest, UndoRestoresTheFlagOfItsOwnStepNotFalse)
{
    // Both steps start from the fixture's unmodified library. The flag is false before the first
    // step and true before the second, and each undo must bring back its own step's value.
    AddNewMaterial();
    AddNewMaterial();
    HistoryUndo();
    // Undoing the second step leaves the first step's change modified.
    EXPECT_TRUE(m_library->IsModified());
    HistoryUndo();
    EXPECT_FALSE(m_library->IsModified());
}

TEST_F(MaterialCommandsTest, UndoAfterStoreLeavesLibraryModified)
{
    auto material = AddNewMaterial();
    // Store writes the library with the new material and clears the flag, so false is also the
    // value the step began with. Restoring that value on undo would lose the difference between
    // memory and file, which is why the test expects true.
    m_library->Store();
    ASSERT_FALSE(m_library->IsModified());
    // Memory now differs from the stored file.
    HistoryUndo();
    EXPECT_TRUE(m_library->IsModified());
    EXPECT_TRUE(m_library->GetMaterials().empty());
}

// Changes that no undo step records stay in memory after an undo: the
// library must stay modified, or they are lost at exit.
TEST_F(MaterialCommandsTest, UndoAfterAnUnrecordedChangeLeavesLibraryModified)
{
    struct Case
    {
        const char* label;
        std::function<void()> change;
    };
    // Each change happens after the recorded AddNewMaterial and outside any history step. The
    // three changes are: a vendor created by lookup, a project material joined through
    // ResolvePartMaterial, and a row added to the front material without a command.
    const Case cases[] = {
        { "vendor added on the way", [&] { m_library->FindOrAddVendor(QStringLiteral("Fresh Vendor")); } },
        { "project material joins",
            [&] { ResolvePartMaterial(std::make_shared<CSheetGoodEx>(QStringLiteral("From a project"))); } },
        { "row added without a step",
            [&] { m_library->GetMaterials().front()->AddSizeCostUnrecorded(MakeRow(0.5, 10, 20, nullptr)); } },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        // The fixture is not rebuilt between rounds, so whatever earlier rounds leave behind
        // stays. Clearing the flag makes each expectation rest on the round's own change.
        m_library->SetModified(false);
        AddNewMaterial();
        c.change();
        HistoryUndo();
        EXPECT_TRUE(m_library->IsModified());
    }
}

TEST_F(MaterialCommandsTest, NewRowUndoesAndRedoes)
{
    auto material = AddNewMaterialWithRow();
    ASSERT_EQ(material->GetSizeCosts().size(), 1u);
    auto row = material->GetSizeCosts()[0];
    // The rough size is compared in inches within 1e-9, so the expected 48 by 96 inch default
    // holds whatever units are used inside.
    EXPECT_NEAR(row->GetRoughWidth().GetInches(), 48.0, 1e-9);
    EXPECT_NEAR(row->GetRoughLength().GetInches(), 96.0, 1e-9);

    EXPECT_FALSE(row->IsRemoved());

    // One undo removes the row only: the two commands are two steps. What
    // still holds the row sees it marked removed until the redo.
    HistoryUndo();
    EXPECT_TRUE(material->GetSizeCosts().empty());
    EXPECT_EQ(m_library->GetMaterials().size(), 1u);
    EXPECT_TRUE(row->IsRemoved());
    HistoryRedo();
    ASSERT_EQ(material->GetSizeCosts().size(), 1u);
    EXPECT_EQ(material->GetSizeCosts()[0], row);
    EXPECT_FALSE(row->IsRemoved());
}

TEST_F(MaterialCommandsTest, RenameKeepsNamesUnique)
{
    auto oak = AddSheetGood(QStringLiteral("Oak"));
    AddSheetGood(QStringLiteral("Maple"));

    // "maple" clashes with "Maple" regardless of case. No command is made, exactly one message is
    // posted starting with the wanted name and a space, and Oak keeps its name.
    EXPECT_EQ(MakeRenameCommand(oak, m_library->GetMaterials(), QStringLiteral("maple")), nullptr);
    ASSERT_EQ(m_messages.size(), 1);
    EXPECT_TRUE(m_messages[0].startsWith(QStringLiteral("maple ")));
    EXPECT_EQ(oak->GetStoredName(), QStringLiteral("Oak"));

    // Its own name in other letter case is allowed.
    auto command = MakeRenameCommand(oak, m_library->GetMaterials(), QStringLiteral("OAK"));
    ASSERT_NE(command, nullptr);
    History().Add(command);
    EXPECT_EQ(oak->GetStoredName(), QStringLiteral("OAK"));
    // Only the masked part of the hint is compared, so the hint must carry every bit of 521 and
    // may carry more.
    EXPECT_EQ(command->GetUpdateHint().GetChangeFlags() & 521, 521u);
    HistoryUndo();
    EXPECT_EQ(oak->GetStoredName(), QStringLiteral("Oak"));
    // The rename was the only step since the fixture began, so undoing it brings back the
    // unmodified state.
    EXPECT_FALSE(m_library->IsModified());
    HistoryRedo();
    EXPECT_EQ(oak->GetStoredName(), QStringLiteral("OAK"));
    EXPECT_TRUE(m_library->IsModified());
}

TEST_F(MaterialCommandsTest, EditAndGrainEditUndoAndRedo)
{
    auto material = AddSheetGood(QStringLiteral("Birch"));
    // The edit command takes a whole edited clone rather than single fields. The fixture's
    // material starts with a kerf of one eighth inch, which the undo must restore.
    auto edited = material->CloneSheetGood();
    edited->GetSawSetupForEdit().SetKerf(CDimension::FromInches(0.25));
    History().Add(material->CreateEditCommand(edited));
    // Kerfs are compared in whole internal units, not floating inches, so a quarter inch must
    // convert to exactly UnitsPerInch / 4.
    EXPECT_EQ(material->GetSawSetup().GetKerf().GetUnits(), CDimension::UnitsPerInch / 4);
    HistoryUndo();
    EXPECT_EQ(material->GetSawSetup().GetKerf().GetUnits(), CDimension::UnitsPerInch / 8);
    HistoryRedo();
    EXPECT_EQ(material->GetSawSetup().GetKerf().GetUnits(), CDimension::UnitsPerInch / 4);

    GrainInfo noGrain;
    noGrain.SetHasGrain(false);
    auto grainEdit = material->CreateGrainEdit(noGrain);
    // The hint can be read before the command is added to the history. Unlike the masked rename
    // check, this one is compared exactly.
    EXPECT_EQ(grainEdit->GetUpdateHint().GetChangeFlags(), 264u);
    History().Add(grainEdit);
    EXPECT_FALSE(material->GetGrainInfo().GetHasGrain());
    HistoryUndo();
    EXPECT_TRUE(material->GetGrainInfo().GetHasGrain());
}

TEST_F(MaterialCommandsTest, VendorCommandsUndoAndRedo)
{
    auto vendor = std::make_shared<CVendor>();
    vendor->SetName(QStringLiteral("Lumber Inc"));
    auto material = AddSheetGood(QStringLiteral("Pine"));
    // The row is pushed straight into the material's list, so it refers to the vendor without any
    // command. The contains lambda checks the vendor list by pointer, not by name.
    auto row = MakeRow(0.75, 48, 96, vendor);
    material->GetSizeCosts().push_back(row);
    auto contains = [this](const std::shared_ptr<CVendor>& v) {
        const auto& list = m_library->GetVendors();
        return std::find(list.begin(), list.end(), v) != list.end();
    };

    // CVendorNew adds the vendor. Undo removes it and marks that same object deleted, and redo
    // clears the mark.
    History().Add(std::make_shared<CVendorNew>(vendor));
    EXPECT_TRUE(contains(vendor));
    EXPECT_TRUE(m_library->IsModified());
    HistoryUndo();
    EXPECT_FALSE(contains(vendor));
    EXPECT_TRUE(vendor->IsDeleted());
    EXPECT_FALSE(m_library->IsModified());
    HistoryRedo();
    EXPECT_TRUE(contains(vendor));
    EXPECT_FALSE(vendor->IsDeleted());

    // Each command below starts from an unmodified library (as after a save).
    m_library->SetModified(false);
    auto deleteCommand = std::make_shared<CVendorDelete>(vendor);
    // Both flag sets of the delete's hint are compared exactly, before the command runs.
    EXPECT_EQ(deleteCommand->GetUpdateHint().GetChangeFlags(), 0x1040u);
    EXPECT_EQ(deleteCommand->GetUpdateHint().GetDetailFlags(), 0x80u);
    History().Add(deleteCommand);
    // While the vendor is deleted, the row reports the deleted-vendor text as its display name.
    // After undo, the same row reports the old name again.
    EXPECT_EQ(row->GetVendor()->GetDisplayName(), UiText(kStrDeletedVendor));
    EXPECT_FALSE(contains(vendor));
    EXPECT_TRUE(m_library->IsModified());
    HistoryUndo();
    EXPECT_EQ(row->GetVendor()->GetDisplayName(), QStringLiteral("Lumber Inc"));
    EXPECT_TRUE(contains(vendor));
    EXPECT_FALSE(m_library->IsModified());
    HistoryRedo();
    EXPECT_TRUE(vendor->IsDeleted());
    EXPECT_FALSE(contains(vendor));
    EXPECT_TRUE(m_library->IsModified());
    // This undo leaves the vendor live, so the edit below works on a listed vendor.
    HistoryUndo();

    m_library->SetModified(false);
    // The copy carries the new values. CVendorEdit applies them to the original vendor, so the row
    // sees the new name through its existing pointer.
    auto newValues = std::make_shared<CVendor>(*vendor);
    newValues->SetName(QStringLiteral("Lumber Ltd"));
    History().Add(std::make_shared<CVendorEdit>(vendor, newValues));
    EXPECT_EQ(row->GetVendor()->GetName(), QStringLiteral("Lumber Ltd"));
    EXPECT_TRUE(m_library->IsModified());
    HistoryUndo();
    EXPECT_EQ(row->GetVendor()->GetName(), QStringLiteral("Lumber Inc"));
    EXPECT_FALSE(m_library->IsModified());
    HistoryRedo();
    EXPECT_EQ(row->GetVendor()->GetName(), QStringLiteral("Lumber Ltd"));
    EXPECT_TRUE(m_library->IsModified());
}

// A deleted vendor leaves the name list (picking its stale name made a new
// vendor), and relinking a row that refers to it never makes a live vendor
// named after the deletion marker.
TEST_F(MaterialCommandsTest, DeletedVendorLeavesTheNameListAndIsNeverRevived)
{
    auto vendor = std::make_shared<CVendor>();
    vendor->SetName(QStringLiteral("Lumber Inc"));
    History().Add(std::make_shared<CVendorNew>(vendor));
    EXPECT_TRUE(m_library->GetVendorNameList().contains(QStringLiteral("Lumber Inc")));
    auto row = MakeRow(0.75, 48, 96, vendor);
    AddSheetGood(QStringLiteral("Pine"))->GetSizeCosts().push_back(row);

    History().Add(std::make_shared<CVendorDelete>(vendor));
    EXPECT_FALSE(m_library->GetVendorNameList().contains(QStringLiteral("Lumber Inc")));
    EXPECT_FALSE(m_library->FindVendor(QStringLiteral("Lumber Inc")));

    // ResetPinnableID makes the row look up its vendor again. The lookup must settle on whatever
    // FindVendor gives for an empty name, and must not create a vendor named with the
    // deleted-vendor text.
    row->ResetPinnableID();
    EXPECT_FALSE(m_library->FindVendor(UiText(kStrDeletedVendor)));
    EXPECT_EQ(row->GetVendor(), m_library->FindVendor(QString()));
    HistoryUndo();
    EXPECT_TRUE(m_library->GetVendorNameList().contains(QStringLiteral("Lumber Inc")));
}

TEST_F(MaterialCommandsTest, VendorNameListFollowsRemoveAndRename)
{
    auto vendor = std::make_shared<CVendor>();
    vendor->SetName(QStringLiteral("Lumber Inc"));
    History().Add(std::make_shared<CVendorNew>(vendor));
    // The lambda reads the list again after each step. An edit must drop the old name and add the
    // new one, a delete must drop the name, and each undo must reverse the change.
    auto names = [this] { return m_library->GetVendorNameList(); };
    EXPECT_TRUE(names().contains(QStringLiteral("Lumber Inc")));

    auto newValues = std::make_shared<CVendor>(*vendor);
    newValues->SetName(QStringLiteral("Timber Co"));
    History().Add(std::make_shared<CVendorEdit>(vendor, newValues));
    EXPECT_FALSE(names().contains(QStringLiteral("Lumber Inc")));
    EXPECT_TRUE(names().contains(QStringLiteral("Timber Co")));
    HistoryUndo();
    EXPECT_TRUE(names().contains(QStringLiteral("Lumber Inc")));
    EXPECT_FALSE(names().contains(QStringLiteral("Timber Co")));
    // The redo leaves the vendor named Timber Co for the delete below.
    HistoryRedo();

    History().Add(std::make_shared<CVendorDelete>(vendor));
    EXPECT_FALSE(names().contains(QStringLiteral("Timber Co")));
    HistoryUndo();
    EXPECT_TRUE(names().contains(QStringLiteral("Timber Co")));
}

TEST_F(MaterialCommandsTest, ProjectMaterialJoinsLibraryUnlessItHasATwin)
{
    // sameData has default settings and a name that differs only in case, so it resolves to this
    // library object, and the library gains no entry.
    auto library = AddSheetGood(QStringLiteral("Birch"));
    auto sameData = std::make_shared<CSheetGoodEx>(QStringLiteral("birch"));
    EXPECT_EQ(ResolvePartMaterial(sameData), library);

    // Same name, other saw setup: joins under a unique name, no undo step.
    auto otherKerf = std::make_shared<CSheetGoodEx>(QStringLiteral("Birch"));
    otherKerf->GetSawSetupForEdit().SetKerf(CDimension::FromInches(0.2));
    EXPECT_EQ(ResolvePartMaterial(otherKerf), otherKerf);
    EXPECT_EQ(otherKerf->GetStoredName(), QStringLiteral("Birch (1)"));
    EXPECT_EQ(m_library->GetMaterials().back(), otherKerf);
    // Joining gives the material a pinnable id and records no history step, so there is nothing to
    // undo.
    EXPECT_TRUE(otherKerf->IsPinnableIDSet());
    EXPECT_FALSE(History().CanUndo());

    // By name: the library's material, or the default material.
    auto byName = std::make_shared<CSheetGoodEx>(QStringLiteral("BIRCH"));
    EXPECT_EQ(ResolveMaterialByName(byName), library);
    auto unnamed = std::make_shared<CSheetGoodEx>(QStringLiteral("  "));
    // A name of only spaces counts as no name, so the default material is returned and nothing
    // joins.
    EXPECT_EQ(ResolveMaterialByName(unnamed), GetDefaultMaterial());
    auto notSpecified = std::make_shared<CSheetGoodEx>(QStringLiteral("Not Specified"));
    EXPECT_EQ(ResolveMaterialByName(notSpecified), GetDefaultMaterial());
}

// A material cut by hand that joined under "Birch (1)" and was stored there
// joins again in place of that copy when the library is read anew; a
// material the user added under that name stays the library's own.
TEST_F(MaterialCommandsTest, JoinsAgainInPlaceOfItsOwnCopyOnly)
{
    AddSheetGood(QStringLiteral("Birch"));
    const auto cutByHand = [] {
        auto material = std::make_shared<CSheetGoodEx>(QStringLiteral("Birch"));
        material->GetSawSetupForEdit().SetKerf(CDimension::FromInches(0.2));
        return material;
    };
    // userAdded cuts like the project material and is pushed directly as "Birch (1)". The
    // project's join must therefore skip to "(2)" and leave userAdded in slot 1.
    auto userAdded = cutByHand();
    userAdded->SetName(QStringLiteral("Birch (1)"));
    userAdded->EnsureAssigned();
    m_library->GetMaterials().push_back(userAdded);
    auto project = cutByHand();
    project->EnsureAssigned();
    // origin is the project material's own identity before the join. joined below is the identity
    // it bears afterwards.
    const UniqueStamp origin = project->GetID();

    ASSERT_EQ(ResolvePartMaterial(project), project);
    EXPECT_EQ(Names().join(u'|').toStdString(), "Birch|Birch (1)|Birch (2)");
    EXPECT_EQ(m_library->GetMaterials()[1], userAdded);

    // The file read anew holds the copy; the material, of its own load,
    // bears its own name and identity again.
    const UniqueStamp joined = project->GetID();
    m_library->Store();
    ASSERT_TRUE(m_library->Reload());
    auto again = cutByHand();
    // The reloaded library holds its own stored copy, not this object. A fresh material bearing
    // the original identity must take that copy's slot, name and joined identity, instead of
    // joining as "Birch (3)".
    again->SetID(origin);
    EXPECT_EQ(ResolvePartMaterial(again), again);
    EXPECT_EQ(Names().join(u'|').toStdString(), "Birch|Birch (1)|Birch (2)");
    EXPECT_EQ(m_library->GetMaterials()[2], again);
    EXPECT_TRUE(again->GetID().IsEqual(joined));
}

// Leaving the library it joined under "Birch (1)", a material bears its own
// name again; one the user renamed while it was joined keeps that name.
TEST_F(MaterialCommandsTest, LeavingAJoinedLibraryGivesBackTheJoinsNameOnly)
{
    AddSheetGood(QStringLiteral("Birch"));
    const auto join = [] {
        auto material = std::make_shared<CSheetGoodEx>(QStringLiteral("Birch"));
        material->GetSawSetupForEdit().SetKerf(CDimension::FromInches(0.2));
        material->EnsureAssigned();
        // The identities taken before the join are handed back to LeaveJoinedLoad, which must
        // restore both the own name and the own identity.
        const auto own = material->TakeLoadIdentities();
        EXPECT_EQ(ResolvePartMaterial(material), material);
        EXPECT_EQ(material->GetStoredName(), QStringLiteral("Birch (1)"));
        return std::make_pair(material, own);
    };
    auto [kept, keptOwn] = join();
    kept->LeaveJoinedLoad(keptOwn);
    EXPECT_EQ(kept->GetStoredName().toStdString(), "Birch");
    EXPECT_TRUE(kept->GetID().IsEqual(keptOwn.identity));

    auto [renamed, renamedOwn] = join();
    // The rename is recorded while the material is joined, so the name is the user's. Leaving then
    // restores only the identity.
    History().Add(MakeRenameCommand(renamed, m_library->GetMaterials(), QStringLiteral("Veneered")));
    renamed->LeaveJoinedLoad(renamedOwn);
    EXPECT_EQ(renamed->GetStoredName().toStdString(), "Veneered");
    EXPECT_TRUE(renamed->GetID().IsEqual(renamedOwn.identity));
}

// The file read anew between a delete and its undo was stored after the
// delete: a material of the deleted one's name there came in since (one a
// part brought from another folder's library joined under the free name),
// and the undo puts back the object deleted, which its parts still hold.
TEST_F(MaterialCommandsTest, DeleteUndoneOverAReloadPutsBackTheMaterialDeleted)
{
    const auto deleted = AddSheetGood(QStringLiteral("Birch"));
    History().Add(std::make_shared<CMaterialDelete>(deleted));
    ASSERT_FALSE(HeldByLibrary(deleted));
    const auto newcomer = std::make_shared<CSheetGoodEx>(QStringLiteral("Birch"));
    // The delete freed the name "Birch", so the newcomer joins as itself instead of matching a
    // library material.
    ASSERT_EQ(ResolveMaterialByName(newcomer), newcomer) << "joins: no material of its name";
    const UniqueStamp newcomerIdentity = newcomer->GetID();
    m_library->Store();
    ASSERT_TRUE(m_library->Reload());
    // After the reload, the material named Birch is the stored copy of the newcomer, a different
    // object from the one the test holds.
    const auto read = m_library->FindMaterial(QStringLiteral("Birch"));
    ASSERT_TRUE(read && read != newcomer);

    // The undo must bring back the very object that was deleted, even though a Birch read from the
    // file is already present. That read copy keeps the newcomer's identity.
    HistoryUndo();
    EXPECT_TRUE(HeldByLibrary(deleted));
    EXPECT_FALSE(deleted->IsPlaceholder());
    EXPECT_TRUE(read->GetID().IsEqual(newcomerIdentity)) << "the newcomer keeps its own identity";
}

} // namespace
