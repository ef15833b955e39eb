// Opening one project while another stands on the Layouts page: by File >
// Open, or handed over by a later start while a print preview stands and
// opened as it closes. The project left is never computed nor marked, and
// the project opened is in place, under its own name and unmodified, before
// anything computes it; the library change the open makes (a pinned
// layout's stock size joining the library's material) is the opened
// project's, and a material the library already holds changes nothing.
#include "HandOverTestSupport.h"
#include "JourneyTestSupport.h"

#include "shell/CKWLView.h"
#include "shell/CMainFrame.h"
#include "shell/ShellCommands.h"

#include "document/CKWLDoc.h"
#include "model/CMaterials.h"
#include "model/CMilledPart.h"
#include "model/CSheetGoodEx.h"
#include "optimization/BOMOptMgr.h"
#include "optimization/IdenticalDiagramStack.h"
#include "optimization/RunProgressDialog.h"
#include "optimization/ui/CTaskProgressDialog.h"
#include "output/print/ui/CTPPrintPreviewBar.h"

#include <QFileInfo>
#include <QPushButton>
#include <QTemporaryDir>

#include <ostream>

namespace {

const QString kMaterial = QStringLiteral("Bench Plywood");

std::vector<std::shared_ptr<CSheetGoodEx>> LibraryMaterialsNamed(const QString& name)
{
    std::vector<std::shared_ptr<CSheetGoodEx>> found;
    for (const auto& material : GetMaterialsLibrary()->GetMaterials())
        if (material->GetName() == name)
            found.push_back(material);
    return found;
}

// Every title the frame shows, star included, as it changes.
class TitleWatch : public QObject
{
public:
    explicit TitleWatch(QWidget& frame)
        : m_frame(frame)
    {
        frame.installEventFilter(this);
    }

    static QString Shown(const QWidget& frame)
    {
        QString title = frame.windowTitle();
        return title.replace(
            QStringLiteral("[*]"), frame.isWindowModified() ? QStringLiteral("*") : QString());
    }

    QStringList titles;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (watched == &m_frame
            && (event->type() == QEvent::WindowTitleChange || event->type() == QEvent::ModifiedChange))
            titles << Shown(m_frame);
        return false;
    }

private:
    QWidget& m_frame;
};

enum class Library { FilesOnly, OtherStock };
enum class Way { FileOpen, HandOverDuringPreview };

struct OpenCase
{
    const char* name;
    Library library;
    Way way;
    bool leftComputed; // false: the run of the project left was cancelled
};

void PrintTo(const OpenCase& c, std::ostream* out)
{
    *out << c.name;
}

class OpenProjectJourney : public JourneyTest, public ::testing::WithParamInterface<OpenCase>
{
protected:
    void TearDown() override
    {
        if (m_realMaker)
            SetRunProgressDialogMaker(m_realMaker);
        JourneyTest::TearDown();
    }

    // Saves a project of parts (width x length, one copy each) of the
    // material; pinned: its one diagram is pinned first.
    void SaveProject(const QString& path, const std::shared_ptr<CSheetGoodEx>& material,
        const QList<QPair<double, double>>& sizes, bool pinned)
    {
        ASSERT_TRUE(Choose(ShellCommand::FileNew));
        ClickTab(CKWLView::PartsPage);
        for (const auto& [width, length] : sizes) {
            auto* part = new CMilledPart();
            part->SetMaterial(material);
            part->SetThickness(CDimension::FromInches(0.75));
            part->SetWidth(CDimension::FromInches(width));
            part->SetLength(CDimension::FromInches(length));
            part->SetCopies(1);
            m_app->GetDocument()->AppendPart(part);
        }
        if (pinned) {
            ClickTab(CKWLView::LayoutsPage);
            ASSERT_TRUE(Choose(ShellCommand::PinDiagram));
            ASSERT_EQ(PinnedStacks().size(), 1U);
        }
        m_chosenPath = path;
        ASSERT_TRUE(Choose(ShellCommand::FileSaveAs));
        m_chosenPath.clear();
    }

    StackList PinnedStacks() const
    {
        StackList stacks;
        m_app->GetDocument()->GetBOMOptMgr()->GetAllPinnedStacks(stacks);
        return stacks;
    }

    // What each run finds when it starts: the project's file, its parts and
    // the title shown.
    void RecordRuns()
    {
        SetRunProgressDialogMaker([this](RunStartLatch& start, TaskProgressRows rows) {
            const CKWLDoc& document = *m_app->GetDocument();
            m_runs << QStringLiteral("%1, %2 parts, %3")
                          .arg(QFileInfo(document.PathName()).fileName())
                          .arg(document.GetPartList().size())
                          .arg(TitleWatch::Shown(*m_app->GetMainFrame()));
            return m_realMaker(start, std::move(rows));
        });
    }

    void OpenB(Way way)
    {
        if (way == Way::FileOpen) {
            m_chosenPath = m_b;
            ASSERT_TRUE(Choose(ShellCommand::FileOpen));
            return;
        }
        PrintEverySectionToPdf();
        CTPPrintPreviewBar* bar = ShowPrintPreview();
        ASSERT_TRUE(bar);
        LaterStart later(InstanceName(), { m_b });
        EXPECT_TRUE(later.HandedOver());
        QTest::qWait(100); // the program looks more than once meanwhile
        EXPECT_EQ(m_app->GetDocument()->PathName(), m_a);
        bar->CloseButton()->click();
        EXPECT_TRUE(WaitFor([this] { return m_app->GetDocument()->PathName() == m_b; }));
        Settle();
    }

    QTemporaryDir m_folder;
    const QString m_a = m_folder.filePath(QStringLiteral("A.kwxe"));
    const QString m_b = m_folder.filePath(QStringLiteral("B.kwxe"));
    RunProgressDialogMaker m_realMaker;
    QStringList m_runs;
};

INSTANTIATE_TEST_SUITE_P(Cases, OpenProjectJourney,
    ::testing::Values(OpenCase { "FileOpen", Library::FilesOnly, Way::FileOpen, true },
        OpenCase { "FileOpenOtherStockInTheLibrary", Library::OtherStock, Way::FileOpen, true },
        OpenCase { "FileOpenAfterTheRunWasCancelled", Library::FilesOnly, Way::FileOpen, false },
        OpenCase { "HandOver", Library::FilesOnly, Way::HandOverDuringPreview, true },
        OpenCase { "HandOverOtherStockInTheLibrary", Library::OtherStock, Way::HandOverDuringPreview, true }),
    [](const ::testing::TestParamInfo<OpenCase>& param) { return std::string(param.param.name); });

TEST_P(OpenProjectJourney, TheProjectLeftIsNeitherComputedNorMarkedAndTheOpenedOneIsInPlaceFirst)
{
    const OpenCase c = GetParam();
    if (c.way == Way::HandOverDuringPreview)
        SKIP_WITHOUT_ROOM_FOR_A_SOCKET();
    StartProgram();
    // The projects carry a 48" x 96" sheet good that the library does not
    // hold; B has a pinned layout on it.
    const auto carried = MakeSheetGood(kMaterial, 48, 96);
    ASSERT_NO_FATAL_FAILURE(
        SaveProject(m_b, carried, { { 20, 30 }, { 20, 30 }, { 16, 40 }, { 10, 24 } }, true));
    ASSERT_NO_FATAL_FAILURE(SaveProject(
        m_a, carried, { { 12, 20 }, { 12, 20 }, { 18, 30 }, { 18, 30 }, { 24, 36 }, { 8, 16 } }, false));
    ASSERT_TRUE(Choose(ShellCommand::FileNew));
    ClickTab(CKWLView::PartsPage);
    // Or the library holds a material of that name stocking 60" x 120" only.
    if (c.library == Library::OtherStock) {
        GetMaterialsLibrary()->GetMaterials().push_back(MakeSheetGood(kMaterial, 60, 120));
        GetMaterialsLibrary()->RebuildMaterialNameList();
        m_app->GetDocument()->NotifyAllChanged();
    }

    // A is opened and its layouts computed, or their run cancelled.
    m_chosenPath = m_a;
    ASSERT_TRUE(Choose(ShellCommand::FileOpen));
    m_realMaker = SetRunProgressDialogMaker(nullptr);
    SetRunProgressDialogMaker([this, c](RunStartLatch& start, TaskProgressRows rows) {
        std::unique_ptr<RunProgressDialog> dialog = m_realMaker(start, std::move(rows));
        if (!c.leftComputed)
            if (auto* shown = dynamic_cast<CTaskProgressDialog*>(dialog.get()))
                shown->GetCancelButton()->click();
        return dialog;
    });
    ClickTab(CKWLView::LayoutsPage);
    ASSERT_EQ(m_app->GetDocument()->IsFullyOptimized(), c.leftComputed);
    ASSERT_FALSE(m_app->GetDocument()->IsModified());
    const auto joined = LibraryMaterialsNamed(kMaterial);
    ASSERT_EQ(joined.size(), 1U);
    const std::size_t rowsBefore = joined.front()->GetSizeCosts().size();

    // B, staying on the Layouts page.
    RecordRuns();
    TitleWatch watch(*m_app->GetMainFrame());
    ASSERT_NO_FATAL_FAILURE(OpenB(c.way));

    const QString titleB = QStringLiteral("B.kwxe - Kerfwell Plus Solo");
    for (const QString& title : watch.titles)
        EXPECT_FALSE(title.contains(QLatin1Char('*'))) << title.toStdString();
    EXPECT_EQ(TitleWatch::Shown(*m_app->GetMainFrame()), titleB);
    // The one run is B's, once it is in place; the page shows its layouts.
    EXPECT_EQ(m_runs, QStringList { QStringLiteral("B.kwxe, 4 parts, ") + titleB });
    CKWLDoc& document = *m_app->GetDocument();
    EXPECT_EQ(document.PathName(), m_b);
    EXPECT_FALSE(document.IsModified());
    EXPECT_EQ(PartCount(), 4);
    EXPECT_EQ(View().GetCurrentPage(), CKWLView::LayoutsPage);
    EXPECT_TRUE(document.IsFullyOptimized());

    // B's pinned layout came along. Its 48" x 96" sheet is the library's:
    // a material the library holds as the file does changes nothing, and
    // one stocking other sheets gains B's.
    const StackList pinned = PinnedStacks();
    ASSERT_EQ(pinned.size(), 1U);
    const auto library = LibraryMaterialsNamed(kMaterial);
    ASSERT_EQ(library.size(), 1U);
    EXPECT_EQ(library.front(), joined.front());
    const auto& rows = library.front()->GetSizeCosts();
    EXPECT_EQ(rows.size(), rowsBefore + (c.library == Library::OtherStock ? 1 : 0));
    EXPECT_EQ(pinned.front()->GetStockSpec().material.get(),
        static_cast<IOptimizableMaterial*>(library.front().get()));
    EXPECT_TRUE(std::any_of(rows.begin(), rows.end(), [&pinned](const std::shared_ptr<ISGSC>& row) {
        return static_cast<IOptimizableSize*>(row.get()) == pinned.front()->GetStockSpec().size.get();
    }));
}

} // namespace
