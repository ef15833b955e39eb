// A library command on a material, then a change of the materials folder,
// both undone and redone: the command acts on the library's material of now
// (the library was read anew in between), and the project stays on one
// material of one name, as at the start after the undos and as edited after
// the redos. A pinned sheet cut from a material whose cutting data the
// command changed keeps it while the other folder's library holds it
// otherwise; once the folder is back, it is the library's material again.
#include "LibraryFolderFixture.h"

#include "model/CMilledPart.h"
#include "model/MaterialCommands.h"
#include "model/MaterialRowCommands.h"
#include "optimization/OptimizationTarget.h"

#include <gtest/gtest.h>

namespace {

enum class Command {
    Renamed,
    Kerf,
    Grain,
    Added,
    Deleted,
};

struct Row
{
    const char* name;
    Command command;
    bool pinned; // a sheet of the material pinned before the command
};

void PrintTo(const Row& row, std::ostream* out)
{
    *out << row.name;
}

// The material's data that the commands change.
struct Values
{
    QString name;
    double kerf = 0;
    bool grain = false;

    bool operator==(const Values&) const = default;
};

Values ValuesOf(const CSheetGoodEx& material)
{
    return { material.GetName(), material.GetSawSetup().GetKerf().GetInches(),
        material.GetGrainInfo().GetHasGrain() };
}

void PrintTo(const Values& values, std::ostream* out)
{
    *out << values.name.toStdString() << ", kerf " << values.kerf << ", grain " << values.grain;
}

class MaterialCommandOverReloadTest : public LibraryFolderTest, public ::testing::WithParamInterface<Row>
{
protected:
    std::shared_ptr<CommandBase> MakeCommand(Command command)
    {
        switch (command) {
        case Command::Renamed:
            return MakeRenameCommand(m_oak, m_library->GetMaterials(), QStringLiteral("Walnut"));
        case Command::Kerf: {
            auto edited = m_oak->CloneSheetGood();
            edited->GetSawSetupForEdit().SetKerf(CDimension::FromInches(0.375));
            return m_oak->CreateEditCommand(edited);
        }
        case Command::Grain: {
            GrainInfo grain = m_oak->GetGrainInfo();
            grain.SetHasGrain(!grain.GetHasGrain());
            return m_oak->CreateGrainEdit(grain);
        }
        case Command::Added: {
            auto birch = m_oak->CloneSheetGoodWithSizeCosts();
            birch->SetName(QStringLiteral("Birch"));
            return birch->CreateNewCommand();
        }
        case Command::Deleted:
            return std::make_shared<CMaterialDelete>(m_oak);
        }
        return {};
    }

    int CountNamed(const QString& name) const
    {
        const auto& held = m_library->GetMaterials();
        return static_cast<int>(std::count_if(held.begin(), held.end(),
            [&name](const auto& material) { return material->GetName().startsWith(name); }));
    }

    // The library holds one material for the parts, with values, and every
    // part, target and sheet is cut from that very object.
    void ExpectOneMaterialCutFrom(const Values& values, const char* when)
    {
        SCOPED_TRACE(when);
        RunJobs(*m_doc);
        ASSERT_EQ(CountNamed(values.name), 1) << "one material of the name, no twin";
        const auto material = m_library->FindMaterial(values.name);
        ASSERT_TRUE(material);
        EXPECT_EQ(ValuesOf(*material), values);
        EXPECT_EQ(m_library->GetMaterials().size(), m_materialsAtStart);
        for (const CMilledPart* part : m_doc->GetPartList())
            EXPECT_EQ(part->GetMaterial(), material) << part->GetDescription().toStdString();
        const auto& targets = m_doc->GetBOMOptMgr()->GetTargetsMgr()->GetTargetList();
        ASSERT_EQ(targets.size(), 1U);
        const auto target = std::dynamic_pointer_cast<OptimizationTarget>(targets.front());
        ASSERT_TRUE(target);
        EXPECT_EQ(target->GetMaterial().get(), static_cast<IOptimizableMaterial*>(material.get()));
        StackList stacks;
        m_doc->GetBOMOptMgr()->GetAllDiagrams(stacks);
        ASSERT_FALSE(stacks.empty());
        for (const StackPtr& stack : stacks)
            EXPECT_EQ(
                stack->GetStockSpec().material.get(), static_cast<IOptimizableMaterial*>(material.get()));
    }

    std::size_t m_materialsAtStart = 0;
};

TEST_P(MaterialCommandOverReloadTest, UndoAndRedoActOnTheLibrarysMaterialOfNow)
{
    const Row row = GetParam();
    Append(m_oak, 10, 20, 2, QStringLiteral("Rail"));
    Append(m_oak, 12, 30, 2, QStringLiteral("Stile"));
    RunJobs(*m_doc);
    // The other folder's library: the same materials, stored before the
    // command and before any pin gave them an identity.
    ASSERT_TRUE(m_library->SaveCopyTo(m_newFolder));
    if (row.pinned) {
        StackList stacks;
        m_doc->GetBOMOptMgr()->GetAllDiagrams(stacks);
        ASSERT_FALSE(stacks.empty());
        m_doc->GetBOMOptMgr()->PinDiagram(stacks.front());
    }
    m_materialsAtStart = m_library->GetMaterials().size();
    const Values start = ValuesOf(*m_oak);
    GetCmdHistory()->Clear();

    const auto command = MakeCommand(row.command);
    ASSERT_TRUE(command);
    GetCmdHistory()->Add(command);
    const auto edited = m_library->FindMaterial(
        row.command == Command::Renamed ? QStringLiteral("Walnut") : QStringLiteral("Oak"));
    const Values after = edited ? ValuesOf(*edited) : start;
    EditFolder(m_newFolder);
    ASSERT_EQ(m_library->GetFolder(), m_newFolder);
    ASSERT_NE(m_library->FindMaterial(QStringLiteral("Oak")), m_oak) << "the library was read anew";

    HistoryUndo();
    ASSERT_EQ(m_library->GetFolder(), m_oldFolder);
    HistoryUndo();
    ExpectOneMaterialCutFrom(start, "both undone");
    EXPECT_EQ(CountNamed(QStringLiteral("Birch")), 0);

    HistoryRedo();
    if (row.command == Command::Deleted) {
        EXPECT_EQ(CountNamed(QStringLiteral("Oak")), 0) << "the library of now no longer holds it";
        return;
    }
    if (row.command == Command::Added) {
        EXPECT_EQ(CountNamed(QStringLiteral("Birch")), 1);
        ++m_materialsAtStart;
    }
    ExpectOneMaterialCutFrom(after, "the command redone");
}

const Row kRows[] = {
    { "Renamed", Command::Renamed, false },
    { "KerfEdited", Command::Kerf, false },
    { "KerfEditedOnAPinnedSheet", Command::Kerf, true },
    { "GrainEdited", Command::Grain, false },
    { "GrainEditedOnAPinnedSheet", Command::Grain, true },
    { "MaterialAdded", Command::Added, false },
    { "MaterialDeleted", Command::Deleted, false },
};

INSTANTIATE_TEST_SUITE_P(Commands, MaterialCommandOverReloadTest, ::testing::ValuesIn(kRows),
    [](const ::testing::TestParamInfo<Row>& row) { return std::string(row.param.name); });

} // namespace
