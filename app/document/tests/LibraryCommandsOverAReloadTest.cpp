// Library commands undone and redone after the materials library was read
// anew: they act on the library's material of now, found by identity, never
// on the object of the load that is gone.
#include "LibraryFolderFixture.h"

#include "model/CMilledPart.h"
#include "model/MaterialCommands.h"
#include "model/MaterialRowCommands.h"
#include "model/PartCommands.h"

#include <gtest/gtest.h>

namespace {

class LibraryCommandsOverAReloadTest : public LibraryFolderTest
{
protected:
    std::shared_ptr<CommandBase> MakeEdit(const std::shared_ptr<CSheetGoodEx>& oak) const
    {
        GrainInfo flags = oak->GetGrainInfo();
        flags.SetHasGrain(!flags.GetHasGrain());
        return std::make_shared<MaterialDataEdit<CSheetGoodEx, GrainInfo>>(oak, flags);
    }

    // The grain the edit changes, as the library's Oak of now shows it.
    QString Shown() const
    {
        const auto oak = OakOfNow();
        if (!oak)
            return QStringLiteral("no Oak");
        return QString::number(oak->GetGrainInfo().GetHasGrain());
    }

    std::shared_ptr<CSheetGoodEx> OakOfNow() const
    {
        for (const auto& material : m_library->GetMaterials())
            if (material->GetID().IsEqual(m_oak->GetID()))
                return material;
        return nullptr;
    }

    // A part on Oak, which both folders' libraries hold under one identity;
    // no step recorded yet. Null when the other folder could not be filled.
    CMilledPart* ShelfOnOakInBothFolders()
    {
        m_oak->EnsureAssigned();
        m_library->Store();
        CMilledPart* shelf = Append(m_oak, 10, 20, 1, QStringLiteral("Shelf"));
        if (!m_library->SaveCopyTo(m_newFolder))
            return nullptr;
        GetCmdHistory()->Clear();
        return shelf;
    }

    void ExpectOneOakThatThePartNames(CMilledPart* part) const
    {
        const auto& held = m_library->GetMaterials();
        EXPECT_EQ(std::count_if(held.begin(), held.end(),
                      [this](const auto& material) { return material->GetID().IsEqual(m_oak->GetID()); }),
            1);
        EXPECT_EQ(part->GetMaterial(), OakOfNow());
    }
};

TEST_F(LibraryCommandsOverAReloadTest, AGrainEditsUndoAndRedoActOnTheLibrarysMaterialOfNow)
{
    CMilledPart* shelf = ShelfOnOakInBothFolders();
    ASSERT_TRUE(shelf);
    const QString before = Shown();
    GetCmdHistory()->Add(MakeEdit(m_oak));
    const QString after = Shown();
    ASSERT_NE(before, after);

    EditFolder(m_newFolder);
    HistoryUndo(); // the folder back: the edited library is read anew
    ASSERT_NE(OakOfNow(), m_oak);
    EXPECT_EQ(Shown(), after);

    HistoryUndo();
    EXPECT_EQ(Shown(), before);
    ExpectOneOakThatThePartNames(shelf);
    HistoryRedo();
    EXPECT_EQ(Shown(), after);
    ExpectOneOakThatThePartNames(shelf);
}

// A part edit, then a folder change, both undone, and the edit redone with
// the folder back: the edit's values name the Oak of the first load, and the
// step's record, taken at the undo, already stands on the library read anew
// and moves no part. The part takes the library's Oak of now.
TEST_F(LibraryCommandsOverAReloadTest, APartEditsRedoAfterTheFolderWentBackTakesTheLibrarysMaterialOfNow)
{
    CMilledPart* shelf = ShelfOnOakInBothFolders();
    ASSERT_TRUE(shelf);
    auto values = std::unique_ptr<CMilledPart>(shelf->Clone());
    values->SetCopies(3);
    GetCmdHistory()->Add(std::make_shared<CPartEdit>(shelf, std::move(values)));
    EditFolder(m_newFolder);
    HistoryUndo(); // the folder back: the library is read anew
    ASSERT_NE(OakOfNow(), m_oak);

    HistoryUndo();
    ExpectOneOakThatThePartNames(shelf);
    HistoryRedo();
    EXPECT_EQ(shelf->GetCopies(), 3U);
    ExpectOneOakThatThePartNames(shelf);
}

// A part edit on a material deleted after the folder change, all undone
// and redone: the delete's undo took the old load's object back before the
// folder went back, and the edit's redo names it. The part stays on the
// object the delete redone left, and the library gets no Oak back.
TEST_F(LibraryCommandsOverAReloadTest, APartEditsRedoOnADeletedMaterialKeepsItOutOfTheLibrary)
{
    CMilledPart* shelf = ShelfOnOakInBothFolders();
    ASSERT_TRUE(shelf);
    EditFolder(m_newFolder);
    const std::size_t held = m_library->GetMaterials().size();
    GetCmdHistory()->Add(std::make_shared<CMaterialDelete>(OakOfNow()));
    auto values = std::unique_ptr<CMilledPart>(shelf->Clone());
    values->SetCopies(3);
    GetCmdHistory()->Add(std::make_shared<CPartEdit>(shelf, std::move(values)));

    for (int step = 0; step < 3; ++step)
        HistoryUndo();
    ExpectOneOakThatThePartNames(shelf);
    for (int step = 0; step < 3; ++step)
        HistoryRedo();
    EXPECT_EQ(OakOfNow(), nullptr);
    EXPECT_EQ(m_library->GetMaterials().size(), held - 1);
    EXPECT_TRUE(shelf->GetMaterial()->IsPlaceholder());
    EXPECT_EQ(shelf->GetCopies(), 3U);
}

} // namespace
