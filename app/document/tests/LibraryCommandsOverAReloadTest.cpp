// Library commands undone and redone after the materials library was read
// anew: they act on the library's material of now, found by identity, never
// on the object of the load that is gone.
#include "LibraryFolderFixture.h"

#include "model/CMilledPart.h"
#include "model/MaterialCommands.h"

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
    m_oak->EnsureAssigned();
    m_library->Store();
    CMilledPart* shelf = Append(m_oak, 10, 20, 1, QStringLiteral("Shelf"));
    ASSERT_TRUE(m_library->SaveCopyTo(m_newFolder));
    GetCmdHistory()->Clear();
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

} // namespace
