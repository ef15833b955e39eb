// A vendor command, then a change of the materials folder, both undone and
// redone: the command acts on the library's vendor of now (the library was
// read anew in between), so that the library, its file once stored, the
// stock rows, the B.O.M. and the diagram headers name the vendors as at the
// start after the undos and as edited after the redos.
#include "LibraryFolderFixture.h"

#include "model/CMaterials.h"
#include "model/CVendor.h"
#include "model/ISGSC.h"
#include "model/SizeCostRowCommands.h"
#include "model/VendorCommands.h"
#include "optimization/MaterialBOM.h"
#include "optimization/OptimizedBOMLineItem.h"
#include "optimization/TopLevelBOM.h"

#include <gtest/gtest.h>

namespace {

enum class Command {
    Added,
    Renamed,
    Deleted,
};

struct Row
{
    const char* name;
    Command command;
};

void PrintTo(const Row& row, std::ostream* out)
{
    *out << row.name;
}

// What names the vendors, each list sorted.
struct Seen
{
    QStringList listed; // the library's vendors
    QStringList stored; // the vendors of the library's file, once stored
    QStringList rows; // the vendor of each stock row of the library
    QStringList bill; // the vendor of each line of the B.O.M.
    QStringList headers; // the vendor in the header of each diagram

    bool operator==(const Seen&) const = default;
};

void PrintTo(const Seen& seen, std::ostream* out)
{
    *out << "listed " << seen.listed.join(QLatin1Char('|')).toStdString() << "; stored "
         << seen.stored.join(QLatin1Char('|')).toStdString() << "; rows "
         << seen.rows.join(QLatin1Char('|')).toStdString() << "; bill "
         << seen.bill.join(QLatin1Char('|')).toStdString() << "; headers "
         << seen.headers.join(QLatin1Char('|')).toStdString();
}

QStringList Sorted(QStringList names)
{
    names.sort();
    return names;
}

QStringList NamesOf(const VendorList& vendors)
{
    QStringList names;
    for (const auto& vendor : vendors)
        if (!vendor->GetDisplayName().isEmpty())
            names << vendor->GetDisplayName();
    return Sorted(names);
}

// Oak's two rows bought from Acme, a part cut from Oak, and the other
// folder's library a copy of this one.
class VendorOverReloadTest : public LibraryFolderTest
{
protected:
    void SetUp() override
    {
        LibraryFolderTest::SetUp();
        m_acme = std::make_shared<CVendor>();
        m_acme->SetName(QStringLiteral("Acme"));
        m_library->AddVendor(m_acme);
        AddRow(*m_oak, 0.75, 60, 120);
        for (const auto& row : m_oak->GetSizeCosts())
            row->SetVendor(m_acme);
        m_library->Store();
        Append(m_oak, 10, 20, 2, QStringLiteral("Rail"));
        RunJobs(*m_doc);
        // The other folder's library: the same materials and vendors.
        ASSERT_TRUE(m_library->SaveCopyTo(m_newFolder));
        GetCmdHistory()->Clear();
    }

    std::shared_ptr<CVendor> m_acme;
};

class VendorCommandOverReloadTest : public VendorOverReloadTest, public ::testing::WithParamInterface<Row>
{
protected:
    std::shared_ptr<CommandBase> MakeCommand(Command command) const
    {
        switch (command) {
        case Command::Added: {
            auto vendor = std::make_shared<CVendor>();
            vendor->SetName(QStringLiteral("Birch Supply"));
            return std::make_shared<CVendorNew>(vendor);
        }
        case Command::Renamed: {
            auto renamed = std::make_shared<CVendor>(*m_acme);
            renamed->SetName(QStringLiteral("Acme Ltd"));
            return std::make_shared<CVendorEdit>(m_acme, renamed);
        }
        case Command::Deleted:
            return std::make_shared<CVendorDelete>(m_acme);
        }
        return {};
    }

    Seen Now()
    {
        Seen seen;
        seen.listed = NamesOf(m_library->GetVendors());
        m_library->StoreIfDirty();
        CMaterials stored(true);
        const QString file = LibraryFileIn(m_library->GetFolder());
        stored.FromBytes(ReadAll(file), file);
        seen.stored = NamesOf(stored.GetVendors());
        for (const auto& material : m_library->GetMaterials())
            for (const auto& row : material->GetSizeCosts())
                seen.rows << row->GetVendor()->GetDisplayName();
        seen.rows = Sorted(seen.rows);
        RunJobs(*m_doc);
        for (const MaterialBOMPtr& material : m_doc->GetSheetGoodsBOM()->GetMaterialBOMsByName())
            for (unsigned i = 0; i < material->GetLineItemCount(); ++i)
                seen.bill << material->GetLineItem(i)->GetVendorName();
        seen.bill = Sorted(seen.bill);
        StackList stacks;
        m_doc->GetBOMOptMgr()->GetAllDiagrams(stacks);
        for (const StackPtr& stack : stacks) {
            const auto& row = stack->GetStockSpec().size;
            seen.headers << (row && row->GetVendor() ? row->GetVendor()->GetDisplayName() : QString());
        }
        seen.headers = Sorted(seen.headers);
        return seen;
    }
};

TEST_P(VendorCommandOverReloadTest, UndoAndRedoActOnTheLibrarysVendorOfNow)
{
    const Seen start = Now();
    ASSERT_TRUE(start.listed.contains(QStringLiteral("Acme")));
    ASSERT_TRUE(start.bill.contains(QStringLiteral("Acme")));
    GetCmdHistory()->Add(MakeCommand(GetParam().command));
    const Seen after = Now();
    ASSERT_NE(after, start);

    EditFolder(m_newFolder);
    ASSERT_EQ(m_library->GetFolder(), m_newFolder);
    HistoryUndo();
    ASSERT_EQ(m_library->GetFolder(), m_oldFolder);
    // A vendor deleted when the file was stored is read without its name.
    const Seen reread = Now();
    EXPECT_EQ(reread.listed, after.listed);
    EXPECT_EQ(reread.stored, after.stored);
    HistoryUndo();
    EXPECT_EQ(Now(), start) << "the command undone";

    HistoryRedo();
    EXPECT_EQ(Now(), after) << "the command redone";
    HistoryRedo();
    HistoryUndo();
    HistoryUndo();
    EXPECT_EQ(Now(), start) << "undone again over a second read";
}

// A row deleted, the folder changed, both undone: the row comes back into
// the library's Oak of now on the library's Acme of now, so that the file
// stores no vendor of its own for it and a rename of Acme reaches it.
TEST_F(VendorOverReloadTest, ARowPutBackOverAReloadRefersToTheLibrarysVendorOfNow)
{
    const auto row = m_oak->GetSizeCosts().back();
    GetCmdHistory()->Add(std::make_shared<SheetGoodRowDeleteCmd>(m_oak, std::vector<std::shared_ptr<ISGSC>> { row }));
    EditFolder(m_newFolder);
    HistoryUndo();
    HistoryUndo();
    const auto oak = m_library->FindMaterial(QStringLiteral("Oak"));
    ASSERT_TRUE(oak);
    ASSERT_NE(oak, m_oak) << "the library was read anew";
    ASSERT_EQ(oak->GetSizeCosts().size(), 2U);
    const auto acme = m_library->FindVendor(QStringLiteral("Acme"));
    ASSERT_TRUE(acme);
    for (const auto& held : oak->GetSizeCosts())
        EXPECT_EQ(held->GetVendor(), acme);

    auto renamed = std::make_shared<CVendor>(*acme);
    renamed->SetName(QStringLiteral("Acme Ltd"));
    GetCmdHistory()->Add(std::make_shared<CVendorEdit>(acme, renamed));
    for (const auto& held : oak->GetSizeCosts())
        EXPECT_EQ(held->GetVendor()->GetDisplayName(), QStringLiteral("Acme Ltd"));
}

const Row kRows[] = {
    { "Added", Command::Added },
    { "Renamed", Command::Renamed },
    { "Deleted", Command::Deleted },
};

INSTANTIATE_TEST_SUITE_P(Commands, VendorCommandOverReloadTest, ::testing::ValuesIn(kRows),
    [](const ::testing::TestParamInfo<Row>& row) { return std::string(row.param.name); });

} // namespace
