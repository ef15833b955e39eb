// Going back to a lock through the history, by the redo of a lock or the
// undo of an unlock, shows the very layouts the lock froze, with the style
// the user last showed on each sheet and the parts on the locked materials:
// optimizing again could give other layouts than the frozen ones.
#include "LibraryFolderFixture.h"

#include "document/LockProjectCmd.h"
#include "foundation/CmdHistory.h"
#include "model/CMilledPart.h"
#include "model/CSheetGoodEx.h"
#include "model/CVendor.h"
#include "model/ISGSC.h"
#include "model/MaterialRowCommands.h"
#include "model/MaterialsBase.h"
#include "optimization/Diagram.h"
#include "optimization/IdenticalDiagramStack.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace {

struct Frozen
{
    StackList stacks;
    std::vector<int> styles;
    std::shared_ptr<CSheetGoodEx> material;
};

class LockProjectCmdTest : public LibraryFolderTest
{
protected:
    void SetUp() override
    {
        LibraryFolderTest::SetUp();
        m_part = Append(m_oak, 11, 17, 5, QStringLiteral("Shelf"));
        RunJobs(*m_doc);
        GetCmdHistory()->Clear();
    }

    void Run(LockProjectCmd::Direction direction)
    {
        GetCmdHistory()->Add(std::make_shared<LockProjectCmd>(direction));
        RunJobs(*m_doc);
    }

    // The locked layouts as they stand, after the first sheet that has
    // another style was turned to it.
    Frozen ShowAnotherStyle()
    {
        Frozen frozen;
        m_doc->GetBOMOptMgr()->GetAllDiagrams(frozen.stacks);
        bool turned = false;
        for (const StackPtr& stack : frozen.stacks)
            for (int style = GeometryStyles::Standard; style <= GeometryStyles::MaxBottomOffCut && !turned;
                 ++style)
                if (style != stack->GetCurrentGeoStyle() && stack->HasGeometry(style)) {
                    stack->SetCurrentGeoStyle(style);
                    turned = true;
                }
        EXPECT_TRUE(turned) << "no sheet has a second style";
        for (const StackPtr& stack : frozen.stacks)
            frozen.styles.push_back(stack->GetCurrentGeoStyle());
        frozen.material = m_part->GetMaterial();
        return frozen;
    }

    void ExpectShown(const Frozen& frozen)
    {
        EXPECT_TRUE(m_doc->IsProjectLocked());
        StackList stacks;
        m_doc->GetBOMOptMgr()->GetAllDiagrams(stacks);
        EXPECT_EQ(stacks, frozen.stacks) << "the frozen sheets, not new ones";
        std::vector<int> styles;
        for (const StackPtr& stack : stacks)
            styles.push_back(stack->GetCurrentGeoStyle());
        EXPECT_EQ(styles, frozen.styles);
        EXPECT_EQ(m_part->GetMaterial(), frozen.material) << "the locked copy of the material";
    }

    static std::vector<std::string> LibraryNames()
    {
        std::vector<std::string> names;
        for (const auto& material : GetMaterialsLibrary()->GetMaterials())
            names.push_back(material->GetStoredName().toStdString());
        return names;
    }

    CMilledPart* m_part = nullptr;
};

TEST_F(LockProjectCmdTest, TheRedoOfALockShowsTheLayoutsItFroze)
{
    Run(LockProjectCmd::Lock);
    const Frozen frozen = ShowAnotherStyle();
    HistoryUndo();
    EXPECT_FALSE(m_doc->IsProjectLocked());
    EXPECT_NE(m_part->GetMaterial(), frozen.material) << "back on the library's material";
    RunJobs(*m_doc);
    HistoryRedo();
    ExpectShown(frozen);
}

// The lock was taken on a library the undo of an earlier folder change read
// anew, and its redo read again: the frozen layouts stand on the lock's own
// copies. The redo shows the style the user last showed, while locked or
// since the undo, not the one the undos wrote back on the sheet the unlocked
// project shared with the lock.
class LockOverALibraryReadAnewTest : public LockProjectCmdTest, public ::testing::WithParamInterface<int>
{
};

TEST_P(LockOverALibraryReadAnewTest, TheRedoOfALockShowsTheLayoutsItFroze)
{
    m_oak->EnsureAssigned();
    m_library->Store();
    ASSERT_TRUE(m_library->SaveCopyTo(m_newFolder));
    EditFolder(m_newFolder);
    RunJobs(*m_doc);
    Run(LockProjectCmd::Lock);
    Frozen frozen = ShowAnotherStyle();
    ASSERT_EQ(frozen.stacks.size(), 1U);
    HistoryUndo();
    RunJobs(*m_doc);
    HistoryUndo();
    RunJobs(*m_doc);
    HistoryRedo();
    RunJobs(*m_doc);
    if (const int shown = GetParam(); shown >= 0) {
        StackList unlocked;
        m_doc->GetBOMOptMgr()->GetAllDiagrams(unlocked);
        ASSERT_EQ(unlocked, frozen.stacks) << "the sheet the unlocked project shares with the lock";
        ASSERT_TRUE(unlocked.front()->HasGeometry(shown));
        unlocked.front()->SetCurrentGeoStyle(shown);
        frozen.styles = { shown };
    }
    HistoryRedo();
    ExpectShown(frozen);
}

// No style shown since the undo, or the one shown then.
INSTANTIATE_TEST_SUITE_P(StyleShownSinceTheUndo, LockOverALibraryReadAnewTest,
    ::testing::Values(-1, GeometryStyles::MaxBottomOffCut));

// A lock taken on a material deleted after a folder change keeps the
// deleted object. All undone, the delete's undo gives that object back to a
// library the folder's undo then ends; all redone, the delete leaves the
// library's material of now in its place, which the parts hold. The lock's
// redo keeps them on that one, not on the object of the load that ended.
TEST_F(LockProjectCmdTest, TheRedoOfALockOnADeletedMaterialKeepsTheObjectTheRedoneDeleteLeft)
{
    m_oak->EnsureAssigned();
    m_library->Store();
    ASSERT_TRUE(m_library->SaveCopyTo(m_newFolder));
    EditFolder(m_newFolder);
    RunJobs(*m_doc);
    const auto oak = GetMaterialsLibrary()->FindMaterial(QStringLiteral("Oak"));
    ASSERT_TRUE(oak);
    ASSERT_NE(oak, m_oak) << "the library was read anew";
    GetCmdHistory()->Add(std::make_shared<CMaterialDelete>(oak));
    RunJobs(*m_doc);
    Run(LockProjectCmd::Lock);
    ASSERT_TRUE(m_doc->IsProjectLocked());
    ASSERT_EQ(m_part->GetMaterial(), oak) << "the lock keeps the deleted material itself";

    for (int step = 0; step < 3; ++step) {
        HistoryUndo();
        RunJobs(*m_doc);
    }
    for (int step = 0; step < 2; ++step) {
        HistoryRedo();
        RunJobs(*m_doc);
    }
    const std::shared_ptr<CSheetGoodEx> left = m_part->GetMaterial();
    ASSERT_NE(left, oak);
    ASSERT_TRUE(left->IsPlaceholder()) << "the delete redone on the library's material of now";
    HistoryRedo();
    EXPECT_TRUE(m_doc->IsProjectLocked());
    EXPECT_EQ(m_part->GetMaterial(), left);
    EXPECT_EQ(GetMaterialsLibrary()->FindMaterial(QStringLiteral("Oak")), nullptr);
}

TEST_F(LockProjectCmdTest, TheUndoOfAnUnlockShowsTheLayoutsItLeft)
{
    Run(LockProjectCmd::Lock);
    const Frozen frozen = ShowAnotherStyle();
    Run(LockProjectCmd::Unlock);
    EXPECT_FALSE(m_doc->IsProjectLocked());
    HistoryUndo();
    ExpectShown(frozen);
}

// A part placed by hand whose material was edited in the library while
// locked keeps the locked copy on unlock: the copy joins the library under a
// name of its own. Going back to locked takes the copy out again with the
// name and stamp it had, and going forward again brings that copy back.
TEST_F(LockProjectCmdTest, TheUndoOfAnUnlockTakesTheJoinedCopyBackOutOfTheLibrary)
{
    Run(LockProjectCmd::Lock);
    m_part->AddHandPlacedCopies(1);
    auto edited = m_oak->CloneSheetGood();
    edited->GetSawSetupForEdit().SetKerf(CDimension::FromInches(0.25));
    GetCmdHistory()->Add(m_oak->CreateEditCommand(edited));
    const std::shared_ptr<CSheetGoodEx> copy = m_part->GetMaterial();
    ASSERT_NE(copy, m_oak);
    const UniqueStamp stamp = copy->GetID();
    const SheetGoodList library = GetMaterialsLibrary()->GetMaterials();
    const std::vector<std::string> names = LibraryNames();

    Run(LockProjectCmd::Unlock);
    ASSERT_EQ(m_part->GetMaterial(), copy) << "the copy stays the hand-placed part's";
    EXPECT_EQ(copy->GetStoredName().toStdString(), "Oak (1)");
    EXPECT_EQ(LibraryNames().size(), names.size() + 1);

    HistoryUndo();
    EXPECT_TRUE(m_doc->IsProjectLocked());
    EXPECT_EQ(m_part->GetMaterial(), copy);
    EXPECT_EQ(copy->GetStoredName().toStdString(), "Oak");
    EXPECT_TRUE(copy->GetID().IsEqual(stamp)) << "the stamp the copy was locked with";
    EXPECT_EQ(LibraryNames(), names);
    EXPECT_TRUE(GetMaterialsLibrary()->GetMaterials() == library) << "the very materials it held";

    HistoryRedo();
    EXPECT_FALSE(m_doc->IsProjectLocked());
    EXPECT_EQ(m_part->GetMaterial(), copy);
    EXPECT_EQ(copy->GetStoredName().toStdString(), "Oak (1)");
    EXPECT_EQ(GetMaterialsLibrary()->FindMaterial(QStringLiteral("Oak (1)")), copy);
}

// A part placed by hand whose library material was deleted while locked
// keeps the locked copy on unlock, and the copy joins in place of the alike
// material that an earlier join of the library's material left there under
// its name made unique. Going back to locked puts that material back where
// it stood, and the copy gets its own rows again; going forward joins the same.
TEST_F(LockProjectCmdTest, TheUndoOfAnUnlockPutsBackTheMaterialACopyJoinedInPlaceOf)
{
    auto alike = m_oak->CloneSheetGoodWithSizeCosts();
    alike->SetName(QStringLiteral("Oak (1)"));
    GetCmdHistory()->Add(alike->CreateNewCommand());
    m_oak->EnsureAssigned();
    GetMaterialsLibrary()->NoteJoinedCopy(alike->GetID(), m_oak->GetID());
    Run(LockProjectCmd::Lock);
    m_part->AddHandPlacedCopies(1);
    GetCmdHistory()->Add(std::make_shared<CMaterialDelete>(m_oak));
    const std::shared_ptr<CSheetGoodEx> copy = m_part->GetMaterial();
    ASSERT_NE(copy, m_oak);
    const auto rows = copy->GetSizeCosts();
    const SheetGoodList library = GetMaterialsLibrary()->GetMaterials();

    Run(LockProjectCmd::Unlock);
    ASSERT_EQ(m_part->GetMaterial(), copy);
    ASSERT_EQ(copy->GetStoredName().toStdString(), "Oak (1)") << "joined in place of the alike material";
    const SheetGoodList unlocked = GetMaterialsLibrary()->GetMaterials();
    ASSERT_EQ(std::count(unlocked.begin(), unlocked.end(), alike), 0);

    HistoryUndo();
    EXPECT_TRUE(m_doc->IsProjectLocked());
    EXPECT_EQ(copy->GetStoredName().toStdString(), "Oak");
    EXPECT_TRUE(copy->GetSizeCosts() == rows) << "the copy's own rows";
    EXPECT_TRUE(GetMaterialsLibrary()->GetMaterials() == library) << "the alike material where it stood";

    HistoryRedo();
    EXPECT_FALSE(m_doc->IsProjectLocked());
    EXPECT_EQ(m_part->GetMaterial(), copy);
    EXPECT_EQ(copy->GetStoredName().toStdString(), "Oak (1)");
    EXPECT_TRUE(GetMaterialsLibrary()->GetMaterials() == unlocked) << "the first unlock's library";
}

// A pinned sheet's row that the library lacks at an unlock (the library's
// row was resized while locked) joins the library's material. It names the
// library's vendor, not the locked copy's, which the library lists nowhere:
// no vendor edit would reach the row, and going back to locked and forward
// again must not leave a vendor behind that the library does not list.
TEST_F(LockProjectCmdTest, ARowAPinnedSheetBringsIntoTheLibraryNamesTheLibrarysVendor)
{
    MaterialsBase* library = GetMaterialsLibrary();
    const CVendorPtr acme = library->FindOrAddVendor(QStringLiteral("Acme"));
    const std::shared_ptr<ISGSC> row = m_oak->GetSizeCosts().front();
    row->SetVendor(acme);
    RunJobs(*m_doc);
    Run(LockProjectCmd::Lock);
    StackList stacks;
    m_doc->GetBOMOptMgr()->GetAllDiagrams(stacks);
    ASSERT_FALSE(stacks.empty());
    m_doc->GetBOMOptMgr()->PinDiagram(stacks.front());
    SheetDimensions resized = row->GetSheetDimensions();
    resized.SetLength(CDimension::FromInches(90));
    row->SetSheetDimensions(resized);

    const auto everyRowNamesAListedVendor = [library, this] {
        const VendorList& listed = library->GetVendors();
        for (const auto& held : m_oak->GetSizeCosts())
            if (std::find(listed.begin(), listed.end(), held->GetVendor()) == listed.end())
                return false;
        return true;
    };
    Run(LockProjectCmd::Unlock);
    ASSERT_GT(m_oak->GetSizeCosts().size(), 1U) << "the pinned sheet's row joined";
    EXPECT_TRUE(everyRowNamesAListedVendor());
    EXPECT_EQ(m_oak->GetSizeCosts().back()->GetVendor(), acme);
    HistoryUndo();
    EXPECT_TRUE(everyRowNamesAListedVendor()) << "the joined row stays, on the library's vendor";
    HistoryRedo();
    EXPECT_TRUE(everyRowNamesAListedVendor());
}

} // namespace
