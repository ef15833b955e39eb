// The library file after every step, stored as the pause stores it: the
// file holds the library the window shows, whatever step led there. A step
// undone that gives back what a snapshot held once must not make the
// library look stored when the file holds another.
#include "EditSequenceWorld.h"

#include "gridctrl/CUGCell.h"
#include "grids/CSGSCGDM.h"
#include "grids/IPrintable.h"
#include "model/CMaterials.h"
#include "model/CSheetGoodEx.h"
#include "model/CVendor.h"
#include "model/LibraryAsShown.h"
#include "model/MaterialsFiles.h"

#include <QFile>

#include <gtest/gtest.h>

namespace edit_sequences {
namespace {

class LibraryFileAfterEveryStepTest : public EditSequenceWorld,
                                      public ::testing::WithParamInterface<const char*>
{
protected:
    // Every material with the texts of its stock rows, and every vendor:
    // what Raw Materials shows of a library.
    static QStringList Shown(MaterialsBase& library)
    {
        QStringList lines;
        for (const auto& material : library.GetMaterials()) {
            lines << material->GetName();
            CSGSCGDM rows;
            rows.SetSheetGood(material);
            for (int row = 0; row < rows.GetStoredRowCount(); ++row) {
                QStringList cells;
                for (int column = 0; column < CSGSCGDM::kColumnCount; ++column) {
                    CUGCell cell;
                    rows.AsPrintable().GetCell(column, row, &cell);
                    cells << cell.GetText();
                }
                lines << QStringLiteral("  ") + cells.join(QStringLiteral(" | "));
            }
        }
        for (const auto& vendor : library.GetVendors())
            lines << QStringLiteral("vendor ") + vendor->GetDisplayName();
        return lines;
    }

    static QStringList FileOf(const MaterialsBase& library)
    {
        const QString path = MaterialsFiles::PathIn(library.GetFolder(), MaterialsFiles::kLibraryFile);
        QFile file(path);
        if (!file.open(QIODevice::ReadOnly))
            return { QStringLiteral("no file") };
        CMaterials stored(true);
        stored.FromBytes(file.readAll(), path);
        return Shown(stored);
    }
};

TEST_P(LibraryFileAfterEveryStepTest, HoldsTheLibraryAsShown)
{
    const std::optional<Sequence> sequence = ParseSequence(QString::fromLatin1(GetParam()));
    ASSERT_TRUE(sequence);
    QStringList differing;
    FollowSteps([&differing](int step, const QString&) {
        MaterialsBase* library = GetMaterialsLibrary();
        ASSERT_TRUE(library);
        EXPECT_TRUE(StoreLibraryAsShown());
        const QStringList file = FileOf(*library);
        const QStringList shown = Shown(*library);
        if (file != shown)
            differing << QStringLiteral("%1:\n%2\n-- shown --\n%3")
                             .arg(step)
                             .arg(file.join(QLatin1Char('\n')), shown.join(QLatin1Char('\n')));
    });
    const Outcome outcome = Run(*sequence);
    ASSERT_FALSE(outcome.Failed()) << outcome.check.toStdString();
    EXPECT_TRUE(differing.isEmpty()) << "the file differs from the library after step "
                                     << differing.join(QStringLiteral("\n")).toStdString();
}

INSTANTIATE_TEST_SUITE_P(Rows, LibraryFileAfterEveryStepTest,
    ::testing::Values(
        // The locked copy of a renamed material joins the library at the
        // unlock; the undo takes it out again.
        "BacksAndShelf: MaterialRenamed 0 0; Lock 0 0; MaterialsFolderMoved 0 0; Unlock 0 0; Undo 0 0",
        "BacksAndShelf: MaterialRenamed 1 1; Lock 1 1; MaterialsFolderMoved 1 1; Unlock 1 1; Undo 1 1"));

} // namespace
} // namespace edit_sequences
