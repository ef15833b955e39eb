// Parts that shared one material while the project was locked come back on
// one library material when it is unlocked, whatever became of the lock's
// copy meanwhile. A part on a pinned sheet finds the library's material by
// identity; a part beside it that went by the copy's name would be cut from
// another material than the sheet it lies on.
#include "ProjectDocumentFixture.h"

#include "document/LockProjectCmd.h"
#include "foundation/CmdHistory.h"
#include "model/CMilledPart.h"

#include <gtest/gtest.h>

#include <functional>
#include <ostream>

namespace {

struct CopyEdit
{
    const char* name;
    std::function<void(CSheetGoodEx&)> edit;
    // Which part the unlock comes to first: whichever it is, the copy may
    // join the library before the other part is relinked.
    bool pinnedFirst;
};

void Rename(CSheetGoodEx& copy)
{
    copy.SetName(QStringLiteral("Renamed"));
}

void ChangeKerf(CSheetGoodEx& copy)
{
    copy.GetSawSetupForEdit().SetKerf(CDimension::FromInches(0.25));
}

const CopyEdit kCopyEdits[] = {
    { "RenamedPinnedFirst", Rename, true },
    { "RenamedPinnedLast", Rename, false },
    { "KerfChangedPinnedFirst", ChangeKerf, true },
    { "KerfChangedPinnedLast", ChangeKerf, false },
};

void PrintTo(const CopyEdit& edit, std::ostream* out)
{
    *out << edit.name;
}

class UnlockRelinkTest : public ProjectDocumentTest, public ::testing::WithParamInterface<CopyEdit>
{
};

TEST_P(UnlockRelinkTest, PartsOfOneLockedMaterialComeBackOnOne)
{
    CMilledPart* onPinnedSheet = nullptr;
    CMilledPart* beside = nullptr;
    if (GetParam().pinnedFirst)
        onPinnedSheet = Append(m_oak, 11, 17, 2, QStringLiteral("Back"));
    beside = Append(m_oak, 10, 12, 1, QStringLiteral("Shelf"));
    if (!onPinnedSheet)
        onPinnedSheet = Append(m_oak, 11, 17, 2, QStringLiteral("Back"));
    RunJobs(*m_doc);
    GetCmdHistory()->Add(std::make_shared<LockProjectCmd>(LockProjectCmd::Lock));
    RunJobs(*m_doc);
    ASSERT_TRUE(m_doc->IsProjectLocked());
    const std::shared_ptr<CSheetGoodEx> copy = onPinnedSheet->GetMaterial();
    ASSERT_NE(copy, m_oak);
    ASSERT_EQ(beside->GetMaterial(), copy);
    // As a sheet pinned by a hand edit holds its copies.
    onPinnedSheet->MoveToHandPlaced(1);
    GetParam().edit(*copy);

    m_doc->UnlockProject();
    EXPECT_FALSE(m_doc->IsProjectLocked());
    EXPECT_EQ(beside->GetMaterial(), onPinnedSheet->GetMaterial());
}

INSTANTIATE_TEST_SUITE_P(CopyEdits, UnlockRelinkTest, ::testing::ValuesIn(kCopyEdits),
    [](const ::testing::TestParamInfo<CopyEdit>& edit) { return std::string(edit.param.name); });

} // namespace
