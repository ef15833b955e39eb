/*
 * Builds the world for CDocPrinter's tests. DocPrinterTest extends the reports' project fixture
 * and acts as both the Reports page's host and the print view manager, so the printer reaches the
 * parts printable, a two-row B.O.M. grid, the Reports page's grid and a shared take-off grid
 * manager through this one object. SetUp installs scoped print prefs, the project settings and a
 * message hook, and TearDown undoes them in reverse order. Print runs PrintBody into m_control and
 * writes a PDF only when pages came out. Headers, AllText and PageSizes then read that PDF back
 * for the tests' assertions.
 */
#pragma once
// The document printer's tests' world: the project of the reports' tests
// with a real Reports page, a parts list with notes, a small B.O.M. grid and
// the layouts take-off grid, reached as the view manager offers them.

#include "../PrintTestSupport.h"
#include "ReportsTestProject.h"

#include "foundation/CUserPrefs.h"
#include "foundation/PrintSettings.h"
#include "gridctrl/CUGCell.h"
#include "gridctrl/CUGRowMode.h"
#include "grids/CTakeOffGDM.h"
#include "grids/IPrintable.h"
#include "model/CMilledPart.h"
#include "model/ProjectSettings.h"
#include "output/print/CDocPrinter.h"
#include "output/print/CRawMatsPrinter.h"
#include "output/print/IPrintViewMgr.h"
#include "output/print/PrintMessages.h"
#include "output/reports/ui/ReportsViewMgr.h"
#include "platform/ui/PrintControl.h"

#include <QRegularExpression>
#include <QWidget>

#include <gtest/gtest.h>

#include <map>

using platform::PrintControl;

namespace doc_print_test {

// Preference keys the tests pass to SetFlag to choose the orientation of the layouts and the
// reports sections.
constexpr int kLayoutsOrientation = 2060;
constexpr int kReportsOrientation = 2101;

// The parts list as its grid manager offers it to printing: number,
// description, notes (shown third) and copies.
class PartsPrintable : public IPrintable
{
public:
    // Indexed by row from 0; GetCell reads them with at(), so a row past the end throws instead of
    // reading garbage.
    std::vector<CMilledPart*> parts;
    // Keyed by 0-based row; rows without an entry give an empty string from GetRowNotes.
    std::map<int, QString> notes;

    void GetCell(int column, int row, CUGCell* cell) override
    {
        static const char* const headings[] = { "Part #", "Description", "Notes", "Copies" };
        // A negative row asks for the column heading, as the grids here use row -1 for their
        // heading row.
        if (row < 0) {
            cell->SetText(QString::fromUtf8(headings[column]));
            return;
        }
        const CMilledPart* part = parts.at(static_cast<std::size_t>(row));
        switch (column) {
        case 0:
            // The number comes from the row, not from the part: row 0 prints "P1", row 1 "P2".
            cell->SetText(QStringLiteral("P%1").arg(row + 1));
            break;
        case 1:
            cell->SetText(part->GetDescription());
            break;
        case 2:
            cell->SetText(GetRowNotes(row));
            break;
        default:
            cell->SetText(QString::number(part->GetCopies()));
            break;
        }
    }
    int GetRowCount() override { return static_cast<int>(parts.size()); }
    int GetVisibleColumnCount() override { return 4; }
    int GetColumnAtGridPosition(int position) override
    {
        // Positions 0 to 3 map to the same column; any other position gives -1.
        return position >= 0 && position < 4 ? position : -1;
    }
    bool HasNotesColumn() override { return true; }
    QString GetRowNotes(int row) override { return notes.count(row) ? notes.at(row) : QString(); }
    int GetNotesGridPosition() override { return 2; }
    // Three printed columns against four visible ones: the tests expect the notes column at grid
    // position 2 left out and its text printed as a "Notes:" row under its part instead.
    int GetPrintColumnCount() override { return 3; }
    void Resort() override { }
};

// The main view as the document printer reaches it: the project of the
// reports' tests, a real Reports page, a parts list with notes on one part
// and a small B.O.M. grid.
class DocPrinterTest : public ReportsProjectTest, public IReportsPageHost, public IPrintViewMgr
{
protected:
    void SetUp() override
    {
        ReportsProjectTest::SetUp();
        m_printPrefs = std::make_unique<ScopedPrintPrefs>();
        m_printPrefs->Prefs().SetInt(3086, 5);
        m_printPrefs->Prefs().SetFlag(2036, true);
        m_doc.settings.SetProjectName(QStringLiteral("Hall cabinet"));
        // A process-wide setting; TearDown clears it with nullptr before the prefs it depends on
        // are reset.
        SetCurrentProjectSettings(&m_doc.settings);
        m_parent.resize(900, 500);
        // Built with the fixture as its host, so it must be destroyed before the fixture's
        // members; TearDown resets it first.
        m_reports = std::make_unique<ReportsViewMgr>(*this);

        m_takeOff = std::make_shared<CTakeOffGDM>(nullptr, &m_takeOffRows);
        // The Info column makes each take-off list print "<Info>", which the section test counts.
        m_takeOff->ShowInfoColumn(true);
        m_parts.parts = Parts();
        // Row 1 is the second part; the section test expects "Notes: Glue up first" exactly once
        // on the parts page.
        m_parts.notes[1] = QStringLiteral("Glue up first");

        m_bomGrid.SetReadOnly(true);
        m_bomGrid.SetColumnCount(2);
        m_bomGrid.SetRowCount(2);
        // Row -1 sets the headings; rows 0 and 1 hold the data, and "Oak BOM row" is one of the
        // strings the section test finds in order.
        m_bomGrid.SetCellTextAt(0, -1, QStringLiteral("Material"));
        m_bomGrid.SetCellTextAt(1, -1, QStringLiteral("Sheets"));
        m_bomGrid.SetCellTextAt(0, 0, QStringLiteral("Oak BOM row"));
        m_bomGrid.SetCellTextAt(1, 0, QStringLiteral("3"));
        m_bomGrid.SetCellTextAt(0, 1, QStringLiteral("Ash BOM row"));
        m_bomGrid.SetCellTextAt(1, 1, QStringLiteral("1"));
        // Headings only and no SetRowCount, so the grid has no rows; GetReportGrid hands it out in
        // place of the Skipped Parts report when m_emptySkippedParts is set.
        m_emptyGrid.SetReadOnly(true);
        m_emptyGrid.SetColumnCount(2);
        m_emptyGrid.SetCellTextAt(0, -1, QStringLiteral("Part #"));
        m_emptyGrid.SetCellTextAt(1, -1, QStringLiteral("Qty Skipped"));

        // The previous hook is kept so TearDown can put it back and later tests do not write into
        // this fixture's list.
        m_previousHook = SetPrintMessageHook([this](const QString& text) { m_messages << text; });
    }
    void TearDown() override
    {
        SetPrintMessageHook(m_previousHook);
        m_reports.reset();
        SetCurrentProjectSettings(nullptr);
        m_printPrefs.reset();
        ReportsProjectTest::TearDown();
    }

    // IReportsPageHost
    QWidget* GetPageParent() override { return &m_parent; }
    QRect GetPageRect() const override { return QRect(0, 0, 900, 500); }
    IOptimizationDoc& GetReportsDocument() override { return m_doc; }
    bool OptimizeForReports() override { return true; }
    void OnReportShown() override { }

    // IPrintViewMgr
    bool OptimizeForPrinting(int mode) override
    {
        // Records whether the print control's document was already open when optimization was
        // asked; returning false while m_cancel is set makes the print a cancelled one.
        m_optimizations.push_back({ mode, m_control.IsDocOpen() });
        return !m_cancel;
    }
    IPrintable* GetPartsListPrintable() override { return &m_parts; }
    bool ReloadBOMPage() override { return true; }
    CUGRowMode* GetBOMGrid() override { return &m_bomGrid; }
    int GetSelectedReport() override { return m_reports->GetCurrentReport(); }
    void SelectReport(int index) override { m_reports->SelectReport(index); }
    CUGRowMode* GetReportGrid() override
    {
        if (m_emptySkippedParts && m_reports->GetCurrentReport() == kReportSkippedParts)
            return &m_emptyGrid;
        return &m_reports->GetReportGrid();
    }
    void RefreshReport() override { m_reports->RefreshReport(); }
    std::shared_ptr<CTakeOffGDM> GetTakeOffGridMgr() override { return m_takeOff; }
    void CollectThumbnailDiagrams(std::vector<DisplayDiagramPtr>& out) override
    {
        out.insert(out.end(), m_checkedDiagrams.begin(), m_checkedDiagrams.end());
    }

    void SetSettings(int scope, std::uint32_t bits, bool takeOffOnLayoutPage, int diagramsPerPage)
    {
        // Reads the whole settings, overwrites four fields and writes them back, so fields such as
        // skipEmptyGrids keep what a test set.
        PrintSettings settings = m_printPrefs->Prefs().GetPrintSettings();
        settings.scope = scope;
        settings.sectionBits = bits;
        settings.takeOffOnLayoutPage = takeOffOnLayoutPage ? 1 : 0;
        settings.diagramsPerPage = diagramsPerPage;
        m_printPrefs->Prefs().SetPrintSettings(settings);
    }

    QString PdfPath() const { return m_printPrefs->Folder() + QStringLiteral("/project.pdf"); }

    void Print()
    {
        CDocPrinter printer(&m_doc, this, nullptr, &m_control);
        printer.PrintBody();
        m_cancelled = printer.WasCancelled();
        // A cancelled print makes no pages, so no PDF is written and the cancel test only checks
        // counts.
        if (m_control.PageCount() > 0)
            m_control.WritePdf(PdfPath());
    }

    // The right part of each page's header ("Parts: 1").
    QStringList Headers() const
    {
        QStringList headers;
        for (int page = 0; page < m_control.PageCount(); ++page)
            headers << m_control.HeaderOfPage(page).section(QLatin1Char('|'), -1);
        return headers;
    }

    QString AllText() const
    {
        // pdftotext writes to standard output ("-") with its layout kept; the compatibility
        // normalization folds characters such as ligatures so plain-text contains checks match.
        return RunPdfTool(
            QStringLiteral("pdftotext"), { QStringLiteral("-layout"), PdfPath(), QStringLiteral("-") })
            .normalized(QString::NormalizationForm_KC);
    }

    // One call to OptimizeForPrinting: the mode asked and whether the document was open then.
    struct Optimization
    {
        int mode;
        bool docOpen;
    };

    std::unique_ptr<ScopedPrintPrefs> m_printPrefs;
    PrintControl m_control;
    QWidget m_parent;
    std::unique_ptr<ReportsViewMgr> m_reports;
    PartsPrintable m_parts;
    CUGRowMode m_bomGrid;
    CUGRowMode m_emptyGrid;
    TakeOffRows m_takeOffRows;
    std::shared_ptr<CTakeOffGDM> m_takeOff;
    // The layouts page's checked thumbnails.
    std::vector<DisplayDiagramPtr> m_checkedDiagrams;
    std::vector<Optimization> m_optimizations;
    bool m_cancel = false;
    bool m_cancelled = false;
    // When true, GetReportGrid returns the empty grid for the Skipped Parts report.
    bool m_emptySkippedParts = false;
    QStringList m_messages;
    PrintMessageHook m_previousHook;
};

// The page sizes pdfinfo reports, as "w x h" per page.
inline std::vector<QSizeF> PageSizes(const QString& pdf, int pages)
{
    std::vector<QSizeF> sizes;
    const QString info = PdfPageSizes(pdf, pages);
    // Captures width and height from each "Page N size: W x H" line, so "Page 1 size: 792 x 612
    // pts" gives QSizeF(792, 612); sizes come out in the order the lines appear.
    const QRegularExpression line(QStringLiteral("Page\\s+\\d+ size:\\s+([\\d.]+) x ([\\d.]+)"));
    auto it = line.globalMatch(info);
    while (it.hasNext()) {
        const auto match = it.next();
        sizes.emplace_back(match.captured(1).toDouble(), match.captured(2).toDouble());
    }
    return sizes;
}

} // namespace doc_print_test
