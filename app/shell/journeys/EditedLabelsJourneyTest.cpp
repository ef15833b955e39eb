// One sheet of a stack of identical sheets moved by hand: on paper, in the
// printout of every diagram, of the checked thumbnail and of the preview,
// each sheet keeps the label the thumbnails and the Parts list give it, with
// identical sheets shown one by one and hidden, and after an undo and a redo.
#include "JourneyTestSupport.h"
#include "PrintTestSupport.h"

#include "shell/CKWLView.h"
#include "shell/ShellCommands.h"
#include "shell/ViewMgr.h"

#include "document/CKWLDoc.h"
#include "foundation/PrintSettings.h"
#include "foundation/UserPrefsBase.h"
#include "layouts/DiagramTexts.h"
#include "layouts/ui/LayoutsViewMgr.h"
#include "layouts/ui/ThumbnailsZoneMgr.h"
#include "model/CMilledPart.h"
#include "optimization/DiagramIndex.h"
#include "optimization/DisplayDiagram.h"
#include "output/print/ui/CTPPrintPreviewBar.h"

#include <NewHome.h>

#include <QPushButton>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <optional>

namespace {

constexpr std::int32_t kInch = 16384;
constexpr int kPrefHideLayoutDupes = 2034;

class EditedLabelsJourney : public JourneyTest
{
protected:
    LayoutsViewMgr& Layouts() const { return *View().GetViewMgr()->GetLayoutsViewMgr(); }
    ThumbnailsZoneMgr& Thumbnails() const
    {
        return *dynamic_cast<ThumbnailsZoneMgr*>(Layouts().GetThumbnailsMgr());
    }

    // The thumbnails' labels in their order, each with the parts on its
    // sheet and whether it is pinned ("A1 Panel pinned").
    QStringList Screen()
    {
        ClickTab(CKWLView::LayoutsPage);
        QStringList lines;
        for (const ThumbnailInfoPtr& thumbnail : Thumbnails().GetThumbnails()) {
            QStringList parts;
            for (const DrawnPartPtr& drawn : GetCurrentParts(thumbnail->diagram))
                parts << drawn->GetPart()->GetDescription();
            parts.removeDuplicates();
            parts.sort();
            lines << StockCaptionText(*thumbnail->diagram, thumbnail->number)
                         .section(QLatin1Char(']'), 0, 0)
                         .mid(1)
                    + QLatin1Char(' ') + parts.join(QLatin1Char(','))
                    + (IsPinned(thumbnail->diagram) ? QStringLiteral(" pinned") : QString());
        }
        return lines;
    }

    // Each printed diagram's label and place among the sheets of its size.
    static QString Printed(const QString& pdf)
    {
        const QString text = RunPdfTool(
            QStringLiteral("pdftotext"), { QStringLiteral("-layout"), pdf, QStringLiteral("-") });
        const QRegularExpression item(QStringLiteral("\\[([A-Z]+\\d+)\\]|(\\d+ of \\d+) this size"));
        QStringList printed;
        for (auto it = item.globalMatch(text); it.hasNext();) {
            const QRegularExpressionMatch match = it.next();
            if (match.hasCaptured(1))
                printed << match.captured(1);
            else if (!printed.isEmpty())
                printed.last() += QLatin1Char(' ') + match.captured(2);
        }
        return printed.join(QStringLiteral(", "));
    }

    QString PdfPath(const QString& name) { return m_folder.filePath(name); }

    // The layouts of every diagram, one to a page, through File > Print.
    QString PrintEveryDiagram(const QString& name)
    {
        OneDiagramToAPage();
        PrintSectionsToPdf(PrintSettings::Layouts);
        m_chosenPath = PdfPath(name);
        return Choose(ShellCommand::FilePrint) ? Printed(m_chosenPath) : QString();
    }

    // The same through File > Print Preview and the preview's Print button.
    QString PreviewEveryDiagram(const QString& name)
    {
        OneDiagramToAPage();
        PrintSectionsToPdf(PrintSettings::Layouts);
        CTPPrintPreviewBar* bar = ShowPrintPreview();
        if (!bar)
            return {};
        m_chosenPath = PdfPath(name);
        bar->PrintButton()->click();
        const QString printed = Printed(m_chosenPath);
        bar->CloseButton()->click();
        Settle();
        return printed;
    }

    // The first thumbnail checked and printed from the layouts page.
    QString PrintFirstThumbnail(const QString& name)
    {
        ClickTab(CKWLView::LayoutsPage);
        Thumbnails().CheckAll(false);
        Thumbnails().OnCheckBoxClicked(*Thumbnails().GetThumbnails().front());
        m_chosenPath = PdfPath(name);
        static_cast<IViewMgr*>(View().GetViewMgr())->PrintActivePage();
        Thumbnails().CheckAll(false);
        return Printed(m_chosenPath);
    }

    static void OneDiagramToAPage()
    {
        PrintSettings settings = GetUserPrefs()->GetPrintSettings();
        settings.diagramsPerPage = 0;
        settings.takeOffOnLayoutPage = 0;
        GetUserPrefs()->SetPrintSettings(settings);
    }

    // Every print of the project against the screen and the Parts list.
    void ExpectEveryPrintLikeTheScreen(const char* when)
    {
        SCOPED_TRACE(when);
        const QStringList screen = Screen();
        ASSERT_FALSE(screen.isEmpty());
        QStringList expected;
        for (int i = 0; i < screen.size(); ++i)
            expected << QStringLiteral("%1 %2 of %3")
                            .arg(screen[i].section(QLatin1Char(' '), 0, 0))
                            .arg(i + 1)
                            .arg(screen.size());
        const QString all = expected.join(QStringLiteral(", "));
        EXPECT_EQ(PrintEveryDiagram(QStringLiteral("All.pdf")), all);
        EXPECT_EQ(PreviewEveryDiagram(QStringLiteral("Preview.pdf")), all);
        EXPECT_EQ(PrintFirstThumbnail(QStringLiteral("Checked.pdf")),
            screen.front().section(QLatin1Char(' '), 0, 0) + QStringLiteral(" 1 of 1"));
        // The Parts list's "Diagram #s", the last column, names the sheets
        // of each part as the thumbnails do.
        for (const QString& part : { QStringLiteral("Panel"), QStringLiteral("Drawer") }) {
            QStringList labels;
            for (const QString& line : screen)
                if (line.contains(part))
                    labels << line.section(QLatin1Char(' '), 0, 0);
            const QStringList rows = PartsRows().filter(part);
            ASSERT_EQ(rows.size(), 1);
            EXPECT_EQ(rows.front().section(QStringLiteral(" | "), -1), labels.join(QStringLiteral(", ")));
        }
    }

    std::optional<kwl::testing::NewHome> m_home;
    QTemporaryDir m_folder;
};

} // namespace

TEST_F(EditedLabelsJourney, TheSheetMovedOnTheSecondThumbnailPrintsUnderItsScreenLabel)
{
    m_home.emplace();
    StartProgram();
    GetUserPrefs()->SetFlag(kPrefHideLayoutDupes, false);
    for (const char* keys : { "Panel\t3\t3/4\t40\t80\tP\x19\n", "Drawer\t4\t3/4\t6\t20\tP\x19\n" })
        ASSERT_NO_FATAL_FAILURE(TypePart(QString::fromLatin1(keys)));
    ASSERT_EQ(Screen(),
        QStringList(
            { QStringLiteral("A1 Panel"), QStringLiteral("A2 Panel"), QStringLiteral("A3 Drawer,Panel") }));

    // The panel on the second thumbnail dragged a little: that sheet is
    // pinned, and the screen calls it A1.
    const ThumbnailInfoPtr second = Thumbnails().GetThumbnails().at(1);
    Layouts().OnThumbnailSelected(ThumbnailChoice { second->diagram, 1 });
    Settle();
    ASSERT_NO_FATAL_FAILURE(DragFirstPart({ 2 * kInch, 2 * kInch }));
    ASSERT_EQ(Screen().front(), QStringLiteral("A1 Panel pinned"));
    ExpectEveryPrintLikeTheScreen("moved, identical sheets shown");

    ASSERT_TRUE(Choose(ShellCommand::EditUndo));
    ExpectEveryPrintLikeTheScreen("undone");
    ASSERT_TRUE(Choose(ShellCommand::EditRedo));
    ExpectEveryPrintLikeTheScreen("redone");

    ClickTab(CKWLView::LayoutsPage);
    Layouts().ToggleHideDupes();
    ASSERT_TRUE(GetUserPrefs()->GetFlag(kPrefHideLayoutDupes));
    ExpectEveryPrintLikeTheScreen("identical sheets hidden");
    EXPECT_TRUE(m_messages.isEmpty()) << m_messages.join(QLatin1Char('\n')).toStdString();
}

TEST_F(EditedLabelsJourney, TheSheetPinnedOnTheFourthThumbnailPrintsUnderItsScreenLabel)
{
    m_home.emplace();
    StartProgram();
    GetUserPrefs()->SetFlag(kPrefHideLayoutDupes, false);
    for (const char* keys : { "Panel\t3\t3/4\t47\t95\tP\x19\n", "Drawer\t4\t3/4\t6\t20\tP\x19\n" })
        ASSERT_NO_FATAL_FAILURE(TypePart(QString::fromLatin1(keys)));
    ASSERT_EQ(Screen(),
        QStringList({ QStringLiteral("A1 Drawer"), QStringLiteral("A2 Panel"), QStringLiteral("A3 Panel"),
            QStringLiteral("A4 Panel") }));

    const ThumbnailInfoPtr fourth = Thumbnails().GetThumbnails().at(3);
    Layouts().OnThumbnailSelected(ThumbnailChoice { fourth->diagram, 3 });
    Settle();
    ASSERT_TRUE(Choose(ShellCommand::PinDiagram));
    ASSERT_EQ(Screen().at(1), QStringLiteral("A2 Panel pinned"));
    ExpectEveryPrintLikeTheScreen("pinned");
    ASSERT_TRUE(Choose(ShellCommand::LockProject));
    ExpectEveryPrintLikeTheScreen("locked");
}
