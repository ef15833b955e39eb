// The general-settings edit over the project document: a new materials
// folder refreshes every view, moves the library and rebuilds the layouts,
// and the document re-synchronizes the library from the folder.
#include "LibraryFolderFixture.h"

#include "foundation/DomainUpdateInfo.h"
#include "foundation/UpdateMasks.h"
#include "optimization/BOMOptMgr.h"
#include "optimization/IdenticalDiagramStack.h"

#include <gtest/gtest.h>

namespace {

// The masks of every update the document sends.
class MaskRecorder : public platform::DocView
{
public:
    // Adds one entry to both lists per update, so the lists stay the same length and their last
    // entries describe the latest update.
    void OnDocUpdate(platform::DocView*, long, void* hintObject) override
    {
        const auto* hint = static_cast<const UpdateHint*>(hintObject);
        // An update without a hint is still recorded, as zero masks, rather than skipped.
        changes.push_back(hint ? hint->GetChangeFlags() : 0);
        details.push_back(hint ? hint->GetDetailFlags() : 0);
    }
    std::vector<std::uint64_t> changes;
    std::vector<std::uint64_t> details;
};

class GeneralSettingsDocumentTest : public LibraryFolderTest
{
protected:
    void SetUp() override
    {
        LibraryFolderTest::SetUp();
        // Attached only after the fixture's own setup, so it records the updates sent by the
        // test's steps.
        m_doc->AddView(&m_view);
    }

    void TearDown() override
    {
        // Detached before the fixture's own teardown runs, the reverse of the order in SetUp.
        m_doc->RemoveView(&m_view);
        LibraryFolderTest::TearDown();
    }

    // Another library, holding Birch, waits in the new folder.
    void PutLibraryWithBirchInNewFolder()
    {
        // Birch is added only to be saved with the copy. Popping the last row and clearing the
        // modified flag leave the current library as it was, so Birch can come only from reading
        // the new folder.
        AddMaterial(QStringLiteral("Birch"));
        ASSERT_TRUE(m_library->SaveCopyTo(m_newFolder));
        m_library->GetMaterials().pop_back();
        m_library->SetModified(false);
    }

    std::shared_ptr<GeneralSettingsEditCmd> EditFolder(const QString& folder, int gridHeight = -1)
    {
        // The masks are cleared first, so the checks see only the updates of this edit and of what
        // follows it.
        m_view.changes.clear();
        m_view.details.clear();
        return LibraryFolderTest::EditFolder(folder, gridHeight);
    }

    void ExpectEverythingRefreshed()
    {
        ASSERT_FALSE(m_view.changes.empty());
        // Only the last update is checked: earlier ones may come first, but the final one must
        // carry the default change mask.
        EXPECT_EQ(m_view.changes.back(), UpdateMask::ChangeDefault);
        // All 64 detail bits set.
        EXPECT_EQ(m_view.details.back(), ~std::uint64_t { 0 });
    }

    MaskRecorder m_view;
};

TEST_F(GeneralSettingsDocumentTest, ANewFolderReloadsTheLibraryThereAndRebuildsTheLayouts)
{
    Append(m_oak, 10, 20, 2, QStringLiteral("Rail"));
    // The layouts are computed first, so the later check that they are incomplete shows that the
    // edit discarded them.
    RunJobs(*m_doc);
    ASSERT_TRUE(m_doc->IsFullyOptimized());
    PutLibraryWithBirchInNewFolder();
    // History and shell events are emptied, so the undo below reverses only the folder edit and
    // the event check sees only its events.
    GetCmdHistory()->Clear();
    m_shell.events.clear();

    const auto command = EditFolder(m_newFolder);
    EXPECT_TRUE(std::dynamic_pointer_cast<DefaultUpdateInfo>(command->GetUpdateInfo()));
    ExpectEverythingRefreshed();
    EXPECT_EQ(m_library->GetFolder(), m_newFolder);
    EXPECT_EQ(GetUserPrefs()->GetString(1002), m_newFolder);
    EXPECT_TRUE(m_library->FindMaterial(QStringLiteral("Birch")));
    EXPECT_FALSE(m_library->HasSnapshot());
    EXPECT_TRUE(m_shell.events.contains(QStringLiteral("clearTree")));
    // Every target is computed again from the parts.
    EXPECT_FALSE(m_doc->IsFullyOptimized());
    RunJobs(*m_doc);
    EXPECT_TRUE(m_doc->IsFullyOptimized());

    // The undo reads the old folder's library anew, so Birch is gone and the Oak found there is a
    // new object.
    HistoryUndo();
    ExpectEverythingRefreshed();
    EXPECT_EQ(m_library->GetFolder(), m_oldFolder);
    EXPECT_EQ(GetUserPrefs()->GetString(1002), m_oldFolder);
    EXPECT_FALSE(m_library->FindMaterial(QStringLiteral("Birch")));
    const auto oak = m_library->FindMaterial(QStringLiteral("Oak"));
    ASSERT_TRUE(oak);
    // The sheets shown before the change come back, cut from the Oak read
    // anew: the library there is the one they were laid out on.
    EXPECT_TRUE(m_doc->IsFullyOptimized());
    StackList stacks;
    m_doc->GetBOMOptMgr()->GetAllDiagrams(stacks);
    ASSERT_FALSE(stacks.empty());
    // Each stack is compared by pointer with the Oak read anew; a stack still cut from the first
    // load's Oak fails here.
    for (const StackPtr& stack : stacks)
        EXPECT_EQ(stack->GetStockSpec().material.get(), static_cast<const IOptimizableMaterial*>(oak.get()));

    // The redo takes the new folder again, and Birch is read from it.
    HistoryRedo();
    ExpectEverythingRefreshed();
    EXPECT_EQ(m_library->GetFolder(), m_newFolder);
    EXPECT_TRUE(m_library->FindMaterial(QStringLiteral("Birch")));
}

TEST_F(GeneralSettingsDocumentTest, AnEmptyFolderReceivesTheLibrary)
{
    // The new folder starts without a library file, so the edit must write one whose bytes match
    // the old folder's.
    ASSERT_FALSE(QFile::exists(LibraryFileIn(m_newFolder)));
    EXPECT_TRUE(std::dynamic_pointer_cast<DefaultUpdateInfo>(EditFolder(m_newFolder)->GetUpdateInfo()));
    EXPECT_EQ(ReadAll(LibraryFileIn(m_newFolder)), ReadAll(LibraryFileIn(m_oldFolder)));
    EXPECT_EQ(m_library->GetFolder(), m_newFolder);
    EXPECT_TRUE(m_library->FindMaterial(QStringLiteral("Oak")));
}

TEST_F(GeneralSettingsDocumentTest, AFolderWhoseLibraryCannotBeReadIsNotTaken)
{
    // Not a library, so reading it fails. The height of 100 shows whether the rest of the edit
    // still applies.
    WriteAll(LibraryFileIn(m_newFolder), QByteArray("not a library"));
    const auto command = EditFolder(m_newFolder, 100);
    EXPECT_EQ(m_library->GetFolder(), m_oldFolder);
    EXPECT_EQ(GetUserPrefs()->GetString(1002), m_oldFolder);
    // The command itself records the old folder as its new one, not only the library.
    EXPECT_EQ(command->GetNewSettings().materialsFolder, m_oldFolder);
    EXPECT_TRUE(m_library->FindMaterial(QStringLiteral("Oak"))) << "the library held stays";
    EXPECT_TRUE(m_library->FindMaterial(QStringLiteral("Ash")));
    EXPECT_EQ(GetUserPrefs()->GetInt(3002), 100) << "the other settings still apply";
    EXPECT_FALSE(m_shown.isEmpty()) << "the user hears why";
}

TEST_F(GeneralSettingsDocumentTest, WithSharingALibraryInTheNewFolderIsLoadedNotOverwritten)
{
    SetSharing(true);
    PutLibraryWithBirchInNewFolder();
    const QByteArray theirs = ReadAll(LibraryFileIn(m_newFolder));
    const auto command = EditFolder(m_newFolder);
    // With sharing on, the command carries no DefaultUpdateInfo, unlike without sharing, yet the
    // views still get the full refresh.
    EXPECT_FALSE(std::dynamic_pointer_cast<DefaultUpdateInfo>(command->GetUpdateInfo()));
    ExpectEverythingRefreshed();
    EXPECT_EQ(ReadAll(LibraryFileIn(m_newFolder)), theirs);
    EXPECT_TRUE(m_library->FindMaterial(QStringLiteral("Birch")));
    EXPECT_EQ(m_library->GetFolder(), m_newFolder);
}

// A part out of the list while the library is read anew (deleted, or cut to
// be pasted) comes back on the material the library holds now, beside the
// parts already on it: one material, one target.
class PartBackAfterReloadTest : public LibraryFolderTest, public ::testing::WithParamInterface<bool>
{
};

TEST_P(PartBackAfterReloadTest, ThePartComesBackOnTheLibrarysMaterialOfNow)
{
    Append(m_oak, 10, 20, 2, QStringLiteral("Rail"));
    CMilledPart* stile = Append(m_oak, 10, 30, 2, QStringLiteral("Stile"));
    // The copy is saved while the stile is still in the project; the stile is removed before the
    // folder changes, so it misses the reload.
    ASSERT_TRUE(m_library->SaveCopyTo(m_newFolder));
    m_doc->RemovePart(stile);
    EditFolder(m_newFolder);
    const auto oak = m_library->FindMaterial(QStringLiteral("Oak"));
    ASSERT_TRUE(oak && oak != m_oak) << "the library was read anew";

    // The parameter picks how the stile comes back: true passes it to InsertParts paired with 1,
    // false appends it.
    if (GetParam())
        m_doc->InsertParts({ { stile, 1 } });
    else
        m_doc->AppendPart(stile);
    EXPECT_EQ(stile->GetMaterial().get(), oak.get());
    // One target only: the returned stile joins the Rail on the Oak of now instead of adding a
    // target for its old Oak.
    EXPECT_EQ(m_doc->GetBOMOptMgr()->GetTargetsMgr()->GetTargetList().size(), 1U);
}

// Names each case after how the part comes back, so the instances read InsertedAtItsPlace and
// Appended.
INSTANTIATE_TEST_SUITE_P(Ways, PartBackAfterReloadTest, ::testing::Bool(),
    [](const testing::TestParamInfo<bool>& way) { return way.param ? "InsertedAtItsPlace" : "Appended"; });

} // namespace
