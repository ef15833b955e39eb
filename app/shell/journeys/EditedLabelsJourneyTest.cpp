// One sheet of a stack of identical sheets moved by hand: on paper, in the
// printout of every diagram, of the checked thumbnail and of the preview,
// each sheet keeps the label the thumbnails and the Parts list give it, with
// identical sheets shown one by one and hidden, and after an undo and a redo.
// A locked project keeps its sheets' labels, on paper, in the Parts list and
// in the export, when a stock row they were cut from is edited afterwards.
#include "JourneyTestSupport.h"
#include "PrintTestSupport.h"

#include "shell/CKWLView.h"
#include "shell/CMainFrame.h"
#include "shell/ShellCommands.h"
#include "shell/ViewMgr.h"

#include "document/CKWLDoc.h"
#include "foundation/PrintSettings.h"
#include "foundation/UserPrefsBase.h"
#include "grids/CSGSCGDM.h"
#include "grids/RMTree.h"
#include "layouts/DiagramTexts.h"
#include "layouts/ui/ILayoutsFrame.h"
#include "layouts/ui/ITreeCtrl.h"
#include "layouts/ui/LayoutsViewMgr.h"
#include "layouts/ui/ThumbnailsZoneMgr.h"
#include "model/CMaterials.h"
#include "model/CMilledPart.h"
#include "model/CSheetGoodEx.h"
#include "model/ISGSC.h"
#include "model/MaterialsBase.h"
#include "optimization/BOMOptMgr.h"
#include "optimization/DiagramIndex.h"
#include "optimization/DisplayDiagram.h"
#include "optimization/IdenticalDiagramStack.h"
#include "output/print/ui/CTPPrintPreviewBar.h"

#include <NewHome.h>

#include <QFile>
#include <QPushButton>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTreeWidget>
#include <QXmlStreamReader>

#include <optional>
#include <set>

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

    // Every target's thumbnails, target by target in the layouts tree's
    // order: each one's label, its sheet's size and the parts on it.
    struct Shown
    {
        QString label;
        QString size;
        QString parts;
    };
    QList<Shown> EveryTargetsThumbnails()
    {
        ClickTab(CKWLView::LayoutsPage);
        auto* tree = qobject_cast<QTreeWidget*>(Layouts().GetFrame()->GetTreeCtrl()->GetSafeHwnd());
        QList<Shown> shown;
        if (!tree) {
            ADD_FAILURE() << "no layouts tree";
            return shown;
        }
        QList<QTreeWidgetItem*> targets;
        for (QTreeWidgetItemIterator it(tree); *it; ++it)
            if ((*it)->childCount() == 0)
                targets << *it;
        for (QTreeWidgetItem* target : targets) {
            ClickTreeItem(*tree, target);
            for (const ThumbnailInfoPtr& thumbnail : Thumbnails().GetThumbnails()) {
                const QString caption = StockCaptionText(*thumbnail->diagram, thumbnail->number);
                QStringList parts;
                for (const DrawnPartPtr& drawn : GetCurrentParts(thumbnail->diagram))
                    parts << drawn->GetPart()->GetDescription();
                parts.removeDuplicates();
                parts.sort();
                shown << Shown { caption.section(QLatin1Char(']'), 0, 0).mid(1),
                    caption.section(QLatin1Char(':'), -1).trimmed(), parts.join(QLatin1Char(',')) };
            }
        }
        return shown;
    }

    // The diagrams of the mobile package in their order, each as its parts.
    QStringList ExportedDiagrams(const QString& name)
    {
        m_chosenPath = PdfPath(name);
        QFile::remove(m_chosenPath);
        m_messages.clear();
        EXPECT_TRUE(Choose(ShellCommand::ExportForMobile));
        EXPECT_EQ(m_messages, QStringList { QStringLiteral("Export was successful.") });
        m_messages.clear();
        QFile file(m_chosenPath);
        QStringList diagrams;
        if (!file.open(QIODevice::ReadOnly)) {
            ADD_FAILURE() << "no package";
            return diagrams;
        }
        std::map<std::uint32_t, QString> names;
        for (const CMilledPart* part : m_app->GetDocument()->GetPartList())
            names[static_cast<std::uint32_t>(part->GetID().GetNumber())] = part->GetDescription();
        QXmlStreamReader xml(&file);
        QStringList parts;
        int depth = 0;
        while (!xml.atEnd()) {
            const auto token = xml.readNext();
            if (token == QXmlStreamReader::EndElement && xml.name() == QLatin1String("DiagramStack")) {
                parts.removeDuplicates();
                parts.sort();
                diagrams << parts.join(QLatin1Char(','));
                parts.clear();
                --depth;
            }
            if (token != QXmlStreamReader::StartElement)
                continue;
            if (xml.name() == QLatin1String("DiagramStack"))
                ++depth;
            else if (depth > 0 && xml.name() == QLatin1String("DP"))
                parts << names[xml.attributes().value(QLatin1String("Ord")).toUInt()];
        }
        return diagrams;
    }

    // The thumbnails of every target against every print loop, the Parts
    // list and the export: each sheet under one label everywhere, counted
    // among the sheets of its size in its target. Returns the screen.
    QStringList ExpectEveryOutputLikeEveryTarget(const char* when, const QStringList& partNames)
    {
        SCOPED_TRACE(when);
        const QList<Shown> shown = EveryTargetsThumbnails();
        QStringList screen;
        QStringList expected;
        for (const Shown& sheet : shown) {
            screen << sheet.label + QLatin1Char(' ') + sheet.size + QLatin1Char(' ') + sheet.parts;
            int of = 0;
            int at = 0;
            for (const Shown& other : shown)
                if (other.label.front() == sheet.label.front() && other.size == sheet.size) {
                    ++of;
                    if (other.label.mid(1).toInt() <= sheet.label.mid(1).toInt())
                        ++at;
                }
            expected << QStringLiteral("%1 %2 of %3").arg(sheet.label).arg(at).arg(of);
        }
        const QString all = expected.join(QStringLiteral(", "));
        EXPECT_EQ(PrintEveryDiagram(QStringLiteral("All.pdf")), all);
        EXPECT_EQ(PreviewEveryDiagram(QStringLiteral("Preview.pdf")), all);
        QStringList exported;
        for (const Shown& sheet : shown)
            exported << sheet.parts;
        EXPECT_EQ(ExportedDiagrams(QStringLiteral("Sheets.ikwx")), exported);
        for (const QString& part : partNames) {
            QStringList labels;
            for (const Shown& sheet : shown)
                if (sheet.parts.split(QLatin1Char(',')).contains(part))
                    labels << sheet.label;
            const QStringList rows = PartsRows().filter(part);
            EXPECT_EQ(rows.size(), 1) << part.toStdString();
            if (!rows.isEmpty()) {
                EXPECT_EQ(rows.front().section(QStringLiteral(" | "), -1), labels.join(QStringLiteral(", ")))
                    << part.toStdString();
            }
        }
        return screen;
    }

    // The Length of the material's row typed on Raw Materials.
    void TypeRowLength(const std::shared_ptr<CSheetGoodEx>& material, int row, const QString& text)
    {
        ClickTab(CKWLView::RawMaterialsPage);
        View().GetRMTree().SelectItemByData(material.get());
        CSGSCGDM& rows = *View().GetSizeCostGridMgr();
        ASSERT_EQ(rows.GetSheetGoodRef(), material);
        constexpr int kLengthColumn = 2;
        QWidget* editor = nullptr;
        ASSERT_NE(rows.OnEditBegin(kLengthColumn, row, &editor), 0);
        rows.OnEditEnd(kLengthColumn, row, nullptr, text, false);
        ClickTab(CKWLView::PartsPage);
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

// A locked project's sheets were cut from the stock as it was: a row's
// length typed on Raw Materials afterwards edits the library, not the sheets
// the project holds. Screen, Parts list, every print and the export keep one
// label per sheet through the edit, its undo and redo, and a save and reopen.
TEST_F(EditedLabelsJourney, ALockedProjectsSheetsKeepTheirLabelsWhenTheirRowIsLengthened)
{
    m_home.emplace();
    StartProgram();
    GetUserPrefs()->SetFlag(kPrefHideLayoutDupes, false);
    MaterialsBase& library = *GetMaterialsLibrary();
    const auto plywood = library.FindMaterial(QStringLiteral("Plywood 3/4 in"));
    ASSERT_TRUE(plywood);
    ASSERT_EQ(plywood->GetSizeCosts().size(), 1u);
    const std::shared_ptr<ISGSC> stocked = plywood->GetSizeCosts().front();
    const std::shared_ptr<ISGSC> bought = stocked->Clone();
    stocked->SetInventory(1);
    stocked->SetCanBuyMore(false);
    const CMoney thirty = CMoney::FromReal(30.00);
    stocked->SetUnitCost(&thirty);
    bought->SetUnlimited();
    const CMoney more = CMoney::FromReal(42.50);
    bought->SetUnitCost(&more);
    plywood->GetSizeCosts().push_back(bought);
    auto* materials = dynamic_cast<CMaterials*>(&library);
    ASSERT_TRUE(materials);
    materials->GetMaterials().push_back(MakeSheetGood(QStringLiteral("Pine 3/4 in"), 48, 96));

    for (const char* keys : { "Left\t4\t3/4\t23.9\t47.9\tP\x19\x19\n",
             "Right\t4\t3/4\t23.9\t47.9\tP\x19\x19\n", "Door\t1\t3/4\t15\t30\tP\n" })
        ASSERT_NO_FATAL_FAILURE(TypePart(QString::fromLatin1(keys)));
    for (const CMilledPart* part : m_app->GetDocument()->GetPartList())
        ASSERT_EQ(part->GetMaterial()->GetName(),
            part->GetDescription() == QStringLiteral("Door") ? QStringLiteral("Pine 3/4 in")
                                                             : QStringLiteral("Plywood 3/4 in"));
    const QStringList parts { QStringLiteral("Left"), QStringLiteral("Right"), QStringLiteral("Door") };
    const QStringList unlocked = ExpectEveryOutputLikeEveryTarget("unlocked", parts);
    ASSERT_EQ(unlocked.size(), 3) << unlocked.join(QLatin1Char('\n')).toStdString();

    ASSERT_TRUE(Choose(ShellCommand::LockProject));
    ASSERT_TRUE(m_app->GetDocument()->IsProjectLocked());
    const QStringList locked = ExpectEveryOutputLikeEveryTarget("locked", parts);
    // Two tied 48 x 96 sheets of Plywood, one from each row.
    ASSERT_EQ(locked,
        QStringList({ QStringLiteral("A1 48\" x 96\" Door"), QStringLiteral("B1 48\" x 96\" Left"),
            QStringLiteral("B2 48\" x 96\" Right") }));
    EXPECT_EQ(locked, unlocked);

    ASSERT_NO_FATAL_FAILURE(TypeRowLength(plywood, 1, QStringLiteral("97")));
    ASSERT_EQ(bought->GetSheetDimensions().GetLength().GetUnits(), 97 * kInch);
    // The page edited the library's row; the sheets hold the project's copy.
    StackList stacks;
    m_app->GetDocument()->GetBOMOptMgr()->GetAllDiagrams(stacks);
    ASSERT_EQ(stacks.size(), 3u);
    std::set<const IOptimizableSize*> rows;
    for (const StackPtr& stack : stacks) {
        rows.insert(stack->GetStockSpec().size.get());
        EXPECT_NE(stack->GetStockSpec().size.get(), static_cast<const IOptimizableSize*>(bought.get()));
        EXPECT_EQ(stack->GetRoughLength().GetUnits(), 96 * kInch);
    }
    EXPECT_EQ(rows.size(), 3u);
    EXPECT_EQ(ExpectEveryOutputLikeEveryTarget("second row lengthened", parts), locked);
    ASSERT_TRUE(Choose(ShellCommand::EditUndo));
    ASSERT_EQ(bought->GetSheetDimensions().GetLength().GetUnits(), 96 * kInch);
    EXPECT_EQ(ExpectEveryOutputLikeEveryTarget("lengthening undone", parts), locked);
    ASSERT_TRUE(Choose(ShellCommand::EditRedo));
    ASSERT_EQ(bought->GetSheetDimensions().GetLength().GetUnits(), 97 * kInch);
    EXPECT_EQ(ExpectEveryOutputLikeEveryTarget("lengthening redone", parts), locked);

    const QString project = m_folder.filePath(QStringLiteral("Locked.kwxe"));
    m_chosenPath = project;
    ASSERT_TRUE(Choose(ShellCommand::FileSaveAs));
    Quit();
    StartProgram({ project });
    ASSERT_EQ(m_app->GetDocument()->PathName(), project);
    ASSERT_TRUE(m_app->GetDocument()->IsProjectLocked());
    EXPECT_EQ(ExpectEveryOutputLikeEveryTarget("saved and reopened", parts), locked);
    // Reopened, the sheets hold the file's rows: the library's are edited.
    const auto reopenedPlywood = GetMaterialsLibrary()->FindMaterial(QStringLiteral("Plywood 3/4 in"));
    ASSERT_TRUE(reopenedPlywood);
    ASSERT_NO_FATAL_FAILURE(TypeRowLength(reopenedPlywood, 0, QStringLiteral("98")));
    ASSERT_EQ(
        reopenedPlywood->GetSizeCosts().front()->GetSheetDimensions().GetLength().GetUnits(), 98 * kInch);
    EXPECT_EQ(ExpectEveryOutputLikeEveryTarget("reopened, a row lengthened", parts), locked);
    EXPECT_TRUE(m_messages.isEmpty()) << m_messages.join(QLatin1Char('\n')).toStdString();
}

// Undo all and redo all around a pin, through the Edit menu as a user
// chooses it: the redone pin acts on the sheet as the redone edits left it,
// so the sheets shown, the placed counts, the bill and every print agree,
// and the Edit menu offers only what can be undone.
TEST_F(EditedLabelsJourney, UndoAllAndRedoAllAroundAPinKeepOneConsistentState)
{
    m_home.emplace();
    StartProgram();
    const auto menuOffers = [this](int command) {
        const QAction* action = OpenMenuOf(command);
        return action && action->isEnabled() ? action->text() : QString();
    };
    const auto undoAll = [&] {
        for (int i = 0; i < 40 && !menuOffers(ShellCommand::EditUndo).isEmpty(); ++i)
            ASSERT_TRUE(Choose(ShellCommand::EditUndo));
    };
    const auto redoAll = [&] {
        for (int i = 0; i < 40 && !menuOffers(ShellCommand::EditRedo).isEmpty(); ++i)
            ASSERT_TRUE(Choose(ShellCommand::EditRedo));
    };
    const auto placed = [this](const QString& description) {
        for (const CMilledPart* part : m_app->GetDocument()->GetPartList())
            if (part->GetDescription() == description)
                return std::make_pair(part->GetPlacedCopies(), part->GetCopies());
        return std::make_pair(0u, 0u);
    };
    // The sheets the page shows with the part: a thumbnail stands for its
    // whole stack while identical sheets are hidden.
    const auto sheetsWith = [this](const QString& description) {
        ClickTab(CKWLView::LayoutsPage);
        const bool hidden = GetUserPrefs()->GetFlag(kPrefHideLayoutDupes);
        std::uint32_t sheets = 0;
        for (const ThumbnailInfoPtr& thumbnail : Thumbnails().GetThumbnails())
            for (const DrawnPartPtr& drawn : GetCurrentParts(thumbnail->diagram))
                if (drawn->GetPart()->GetDescription() == description) {
                    sheets += hidden ? thumbnail->diagram->GetStack()->GetCount() : 1;
                    break;
                }
        return sheets;
    };

    GetUserPrefs()->SetFlag(kPrefHideLayoutDupes, false);
    for (const char* keys : { "Panel\t3\t3/4\t40\t80\tP\x19\n", "Drawer\t4\t3/4\t6\t20\tP\x19\n" })
        ASSERT_NO_FATAL_FAILURE(TypePart(QString::fromLatin1(keys)));
    const QStringList fresh = Screen();
    ASSERT_EQ(fresh.size(), 3);

    const ThumbnailInfoPtr second = Thumbnails().GetThumbnails().at(1);
    Layouts().OnThumbnailSelected(ThumbnailChoice { second->diagram, 1 });
    Settle();
    ASSERT_TRUE(Choose(ShellCommand::PinDiagram));
    // Undoing the parts typed leaves copies without a sheet: the skipped
    // parts' warning is OK'd as it comes.
    m_skippedPartsExpected = true;
    ASSERT_NO_FATAL_FAILURE(undoAll());
    ASSERT_NO_FATAL_FAILURE(redoAll());
    EXPECT_EQ(Screen().size(), 3) << Screen().join(QLatin1Char('\n')).toStdString();
    EXPECT_EQ(Screen().filter(QStringLiteral(" pinned")).size(), 1);
    EXPECT_EQ(placed(QStringLiteral("Panel")), std::make_pair(3u, 3u));
    EXPECT_EQ(sheetsWith(QStringLiteral("Panel")), 3u);
    ExpectEveryPrintLikeTheScreen("undo all and redo all around a pin, identical sheets shown");
    // The bill buys the sheets shown.
    ClickTab(CKWLView::BOMPage);
    const QStringList bom = BomRows();
    ASSERT_EQ(bom.size(), 2) << bom.join(QLatin1Char('\n')).toStdString();
    const QStringList headings = bom[0].split(QStringLiteral(" | "));
    EXPECT_EQ(
        bom[1].split(QStringLiteral(" | ")).value(headings.indexOf(QStringLiteral("Quantity"))).trimmed(),
        QStringLiteral("3"))
        << bom.join(QLatin1Char('\n')).toStdString();

    // The pin undone; identical sheets hidden: the stack of two pinned,
    // Undo all, Redo all, a hand move on that stack and two undos.
    ASSERT_TRUE(Choose(ShellCommand::EditUndo));
    ClickTab(CKWLView::LayoutsPage);
    Layouts().ToggleHideDupes();
    ASSERT_TRUE(GetUserPrefs()->GetFlag(kPrefHideLayoutDupes));
    ASSERT_EQ(Screen().filter(QStringLiteral(" pinned")).size(), 0);
    ThumbnailInfoPtr stack;
    for (const ThumbnailInfoPtr& thumbnail : Thumbnails().GetThumbnails())
        if (thumbnail->diagram->GetStack()->GetCount() == 2)
            stack = thumbnail;
    ASSERT_TRUE(stack);
    Layouts().OnThumbnailSelected(ThumbnailChoice { stack->diagram, 0 });
    Settle();
    ASSERT_TRUE(Choose(ShellCommand::PinDiagram));
    ASSERT_NO_FATAL_FAILURE(undoAll());
    ASSERT_NO_FATAL_FAILURE(redoAll());
    const bool anyPinned = !Screen().filter(QStringLiteral(" pinned")).isEmpty();
    EXPECT_EQ(menuOffers(ShellCommand::EditUndo).contains(QStringLiteral("Pin Diagram")), anyPinned);
    EXPECT_TRUE(anyPinned) << "the redone pin pins the stack the redone edits left";
    for (const ThumbnailInfoPtr& thumbnail : Thumbnails().GetThumbnails())
        if (thumbnail->diagram->GetStack()->GetCount() == 2)
            Layouts().OnThumbnailSelected(ThumbnailChoice { thumbnail->diagram, 0 });
    Settle();
    ASSERT_NO_FATAL_FAILURE(DragFirstPart({ 2 * kInch, 2 * kInch }));
    ASSERT_TRUE(Choose(ShellCommand::EditUndo));
    ASSERT_TRUE(Choose(ShellCommand::EditUndo));
    // One panel fits a sheet: the panels placed are the sheets that show one.
    const auto [panels, copies] = placed(QStringLiteral("Panel"));
    EXPECT_EQ(copies, 3u);
    EXPECT_EQ(panels, 3u);
    EXPECT_EQ(sheetsWith(QStringLiteral("Panel")), 3u) << Screen().join(QLatin1Char('\n')).toStdString();
    EXPECT_EQ(m_messages.filter(QStringLiteral("0 of 3")).size(), 0);
}
