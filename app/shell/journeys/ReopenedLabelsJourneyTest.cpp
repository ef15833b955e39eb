// A hand-edited project opened on another home: its diagrams keep the labels
// and the places they had on the screen, in the Parts list and on paper when
// the project was saved, though the library there prices the stock otherwise.
#include "JourneyTestSupport.h"
#include "PrintTestSupport.h"

#include "shell/CKWLView.h"
#include "shell/ShellCommands.h"
#include "shell/ViewMgr.h"

#include "document/CKWLDoc.h"
#include "foundation/PrintSettings.h"
#include "grids/CSGSCGDM.h"
#include "grids/RMTree.h"
#include "layouts/DiagramTexts.h"
#include "layouts/ui/IThumbnailsZoneMgr.h"
#include "layouts/ui/LayoutsViewMgr.h"
#include "model/CMilledPart.h"
#include "model/CSheetGoodEx.h"
#include "model/MaterialsBase.h"
#include "optimization/DiagramIndex.h"
#include "optimization/DisplayDiagram.h"
#include "optimization/DrawnPart.h"

#include <NewHome.h>

#include <QRegularExpression>
#include <QTemporaryDir>

#include <optional>

namespace {

constexpr std::int32_t kInch = 16384;

class ReopenedLabelsJourney : public JourneyTest
{
protected:
    LayoutsViewMgr& Layouts() const { return *View().GetViewMgr()->GetLayoutsViewMgr(); }

    // The Unit Cost of the shipped 3/4" plywood's row, typed on Raw Materials.
    void TypePlywoodPrice(const QString& text)
    {
        ClickTab(CKWLView::RawMaterialsPage);
        const auto plywood = GetMaterialsLibrary()->FindMaterial(QStringLiteral("Plywood 3/4 in"));
        ASSERT_TRUE(plywood);
        View().GetRMTree().SelectItemByData(plywood.get());
        CSGSCGDM& rows = *View().GetSizeCostGridMgr();
        ASSERT_EQ(rows.GetSheetGoodRef(), plywood);
        constexpr int kCostColumn = 3;
        QWidget* editor = nullptr;
        ASSERT_NE(rows.OnEditBegin(kCostColumn, 0, &editor), 0);
        rows.OnEditEnd(kCostColumn, 0, nullptr, text, false);
        ClickTab(CKWLView::PartsPage);
        ASSERT_EQ(plywood->GetSizeCosts().front()->GetUnitCost(), CMoney::FromReal(42.50));
    }

    // The thumbnails in their order: each one's caption, pinned or not, and
    // the parts drawn on it.
    QStringList Thumbnails()
    {
        ClickTab(CKWLView::LayoutsPage);
        QStringList lines;
        const IThumbnailsZoneMgr& thumbnails = *Layouts().GetThumbnailsMgr();
        for (int i = 0; i < thumbnails.GetThumbnailCount(); ++i) {
            const DisplayDiagramPtr diagram = thumbnails.GetDiagram(i);
            QStringList parts;
            for (const DrawnPartPtr& drawn : GetCurrentParts(diagram))
                parts << drawn->GetPart()->GetDescription();
            parts.sort();
            lines << StockCaptionText(*diagram, GetDiagramIndex().FindDiagramNumber(*diagram))
                    + (IsPinned(diagram) ? QStringLiteral("pinned ") : QString())
                    + parts.join(QLatin1Char(','));
        }
        return lines;
    }

    // The take-off lists printed to a PDF, as text: each diagram's label,
    // its place among the sheets of its size, its waste and its parts. (How
    // the parts lie on an unpinned sheet is the optimizer's to choose again.)
    QString PrintedTakeOffs(const QString& name)
    {
        PrintSectionsToPdf(PrintSettings::TakeOffLists);
        m_chosenPath = m_folder.filePath(name);
        if (!Choose(ShellCommand::FilePrint))
            return {};
        QString text = RunPdfTool(
            QStringLiteral("pdftotext"), { QStringLiteral("-layout"), m_chosenPath, QStringLiteral("-") });
        // The day printed in each page's header is no part of the project.
        return text.remove(QRegularExpression(QStringLiteral("\\d{1,2} \\w{3} \\d{4}")));
    }

    std::optional<kwl::testing::NewHome> m_home;
    QTemporaryDir m_folder;
};

} // namespace

TEST_F(ReopenedLabelsJourney, AHandEditedProjectOpenedOnANewHomeKeepsItsDiagramsLabels)
{
    m_home.emplace();
    StartProgram();
    ASSERT_NO_FATAL_FAILURE(TypePlywoodPrice(QStringLiteral("42.50")));
    for (const char* keys : { "Side\t2\t3/4\t23\t34.5\tP\x19\n", "Shelf\t3\t3/4\t22\t30\tP\x19\n",
             "Door\t2\t3/4\t15\t30\tP\x19\n" })
        ASSERT_NO_FATAL_FAILURE(TypePart(QString::fromLatin1(keys)));

    // [A1], the sheet with most waste, holds one Door: taken up and put
    // down elsewhere on the sheet, which pins it.
    ClickTab(CKWLView::LayoutsPage);
    ASSERT_TRUE(m_app->GetDocument()->IsFullyOptimized());
    ASSERT_EQ(Thumbnails().front(), QStringLiteral("[A1] Plywood 3/4 in: 48\" x 96\" Door"));
    ASSERT_NO_FATAL_FAILURE(DragFirstPart({ 40 * kInch, 10 * kInch }));
    const QStringList thumbnails = Thumbnails();
    ASSERT_GT(thumbnails.size(), 1);
    ASSERT_EQ(thumbnails.front(), QStringLiteral("[A1] Plywood 3/4 in: 48\" x 96\" pinned Door"));
    const QString printed = PrintedTakeOffs(QStringLiteral("Before.pdf"));
    ASSERT_FALSE(printed.isEmpty());
    const QStringList parts = PartsRows();
    const QString project = m_folder.filePath(QStringLiteral("Cabinet.kwxe"));
    m_chosenPath = project;
    ASSERT_TRUE(Choose(ShellCommand::FileSaveAs));
    Quit();

    m_home.emplace();
    StartProgram({ project });
    ASSERT_EQ(m_app->GetDocument()->PathName(), project);
    EXPECT_EQ(Thumbnails(), thumbnails);
    EXPECT_EQ(PartsRows(), parts);
    EXPECT_EQ(PrintedTakeOffs(QStringLiteral("After.pdf")), printed);
    EXPECT_TRUE(m_messages.isEmpty()) << m_messages.join(QLatin1Char('\n')).toStdString();
}
