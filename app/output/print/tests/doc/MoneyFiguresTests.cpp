// The money of a B.O.M. line where the user meets it: the B.O.M. page, the
// Cost Summary, the printout with its PDF, and the export. Every one shows
// the unit cost with the digits it has and the total its figures make,
// rounded half away from zero to the cent, and its totals add up.
#include "DocPrintFixture.h"
#include "OutputReaders.h"

#include "grids/SheetGoodBOMGridMgr.h"
#include "model/CPricingScheme.h"
#include "output/export/DocumentExportSource.h"
#include "output/export/ExportDataBuilder.h"
#include "output/export/ExportPackageWriter.h"
#include "output/export/ExportRecords.h"

#include <QFile>
#include <QXmlStreamReader>

using namespace doc_print_test;

namespace {

struct MoneyLine
{
    const char* name;
    bool proRated;
    bool perSquareFoot; // else priced by the sheet (48" x 96")
    double price;
    double partWidth; // one part on each sheet
    double partLength;
    std::uint32_t sheets;
    // What the line shows.
    const char* unitCost;
    const char* quantity;
    const char* total;
    // The export's total: whole sheets at the sheet's price.
    const char* exported;
};

class MoneyFiguresTest : public DocPrinterTest, public ::testing::WithParamInterface<MoneyLine>
{
protected:
    void SetUp() override
    {
        DocPrinterTest::SetUp();
        const MoneyLine& line = GetParam();
        m_printPrefs->Prefs().SetFlag(2026, line.proRated);
        auto cherry = AddMaterial(QStringLiteral("Cherry"));
        m_row = AddRow(*cherry, 0.75, 48, 96);
        m_row->SetUnlimited();
        if (line.perSquareFoot)
            m_row->SetPricingScheme(std::make_unique<CSGPSSquareFoot>());
        const CMoney price = CMoney::FromReal(line.price);
        m_row->SetUnitCost(&price);
        CMilledPart* panel = AddPart(cherry, Inches(0.75), line.sheets);
        panel->SetWidth(Inches(line.partWidth));
        panel->SetLength(Inches(line.partLength));
        m_doc.parts = Parts();
        m_bom->AddParts({panel});
        Optimized(TargetOf(panel), {StackFor(TargetOf(panel), {panel}, line.sheets)});
        panel->SetOptimizerPlacedCopies(line.sheets);

        // The B.O.M. page's grid is the one printed.
        m_bomGrid.CreateGrid(0, platform::Rect(0, 0, 900, 200), nullptr, 1);
        m_bomPage = std::make_unique<SheetGoodBOMGridMgr>(m_bomGrid, m_bom->GetSheetGoodsBOM());
        QFont font(QStringLiteral("DejaVu Sans"));
        font.setPixelSize(12);
        m_bomPage->Setup(&font);
        m_bomPage->Refill();
    }

    QString BOMCell(int dataColumn, int row)
    {
        CUGCell cell;
        m_bomGrid.GetCellWithDefaults(m_bomGrid.FindColumnForSourceColumn(dataColumn), row, &cell);
        return cell.IsPropertySet(CUGCell::kLabel) ? cell.GetLabelText() : cell.GetText();
    }

    // The export's TotalCost of the line of the row.
    QString ExportedTotal()
    {
        iDeviceExport::ExportPackage package;
        iDeviceExport::ExportDataBuilder(iDeviceExport::DocumentExportSource(m_doc), package).Build();
        const QString path = m_printPrefs->Folder() + QStringLiteral("/project.ikwx");
        EXPECT_TRUE(iDeviceExport::ExportPackageWriter().Write(package, path));
        QFile file(path);
        EXPECT_TRUE(file.open(QIODevice::ReadOnly));
        QXmlStreamReader xml(&file);
        bool ours = false;
        while (!xml.atEnd()) {
            if (xml.readNext() != QXmlStreamReader::StartElement)
                continue;
            if (xml.name() == QLatin1String("StockSpec"))
                ours = xml.attributes().value(QLatin1String("SCID")).toULongLong() == m_row->GetIdentity();
            else if (ours && xml.name() == QLatin1String("CostPrice"))
                return xml.attributes().value(QLatin1String("TotalCost")).toString();
        }
        return QStringLiteral("(no line)");
    }

    std::shared_ptr<ISGSC> m_row;
    std::unique_ptr<SheetGoodBOMGridMgr> m_bomPage;
};

} // namespace

TEST_P(MoneyFiguresTest, EveryOutputShowsFiguresThatMakeItsTotals)
{
    const MoneyLine& line = GetParam();
    const QStringList shown { QString::fromLatin1(line.unitCost), QString::fromLatin1(line.quantity),
        QString::fromLatin1(line.total) };

    // The B.O.M. page.
    int cherry = -1;
    for (int row = 0; row < m_bomGrid.GetRowCount(); ++row)
        if (BOMCell(0, row) == QStringLiteral("Cherry"))
            cherry = row;
    ASSERT_GE(cherry, 0);
    EXPECT_EQ((QStringList { BOMCell(4, cherry), BOMCell(6, cherry), BOMCell(9, cherry) }), shown);

    // The Cost Summary: the line, its group's total, and a project total
    // that is the sum of the totals shown.
    QStringList summaryLine;
    QString groupTotal;
    QString projectTotal;
    long long groupTotals = 0;
    const SimpleReportPtr summary = Build(kReportCostSummary);
    QString material;
    for (const SimpleReportRow& row : summary->GetRows()) {
        if (row.indent == 0 && !row.plainFirstCell)
            material = row.cells.at(0);
        const bool ours = material == QStringLiteral("Cherry");
        if (ours && row.indent == 1 && row.ruleFrom < 0)
            summaryLine = QStringList { row.cells.at(1), row.cells.at(3), row.cells.at(4) };
        if (row.indent == 1 && row.ruleFrom >= 0) {
            groupTotals += TenThousandths(row.cells.at(4));
            if (ours)
                groupTotal = row.cells.at(4);
        }
        if (!row.plainBackground)
            projectTotal = row.cells.at(4);
    }
    EXPECT_EQ(summaryLine, shown);
    EXPECT_EQ(groupTotal, shown.last());
    EXPECT_EQ(TenThousandths(projectTotal), groupTotals) << projectTotal.toStdString();

    // On paper and in the PDF, as on screen.
    SetSettings(3, 0, false, 2);
    Print();
    QStringList printed;
    for (int page = 0; page < m_control.PageCount(); ++page)
        for (const platform::PrintedText& text : m_control.TextsOnPage(page))
            printed << text.text;
    const QString pdf = AllText();
    for (const QString& figure : shown) {
        EXPECT_GE(printed.count(figure), figure == shown.last() ? 2 : 1) << figure.toStdString();
        EXPECT_TRUE(pdf.contains(figure)) << figure.toStdString();
    }
    EXPECT_TRUE(printed.contains(projectTotal)) << projectTotal.toStdString();

    // The export: whole sheets, every digit of the total.
    EXPECT_EQ(ExportedTotal(), QString::fromLatin1(line.exported));
}

INSTANTIATE_TEST_SUITE_P(Lines, MoneyFiguresTest,
    ::testing::Values(
        // 6 x 21.125 = 126.75: the price's third decimal is shown, not rounded away.
        MoneyLine { "SixSheetsAtAPriceBelowTheCent", false, false, 21.125, 24, 48, 6, "$21.125", "6", "$126.75",
            "126.75" },
        // 3 x 4,321.125 = 12,963.375: the export keeps the cents of a total
        // from 10,000 on.
        MoneyLine { "ThreeSheetsOfALargeTotal", false, false, 4321.125, 24, 48, 3, "$4,321.125", "3", "$12,963.38",
            "12963.38" },
        // 1 x 21.125 = 21.125: half a cent, up.
        MoneyLine { "OneSheetAtHalfACent", false, false, 21.125, 24, 48, 1, "$21.125", "1", "$21.13", "21.13" },
        // 0.10 sq. ft. x 62.25 = 6.225: half a cent, up; a sheet is 32 sq. ft.
        MoneyLine { "ProRatedTenthAtHalfACent", true, true, 62.25, 1.2, 12, 1, "$62.25", "0.10", "$6.23", "1992" },
        // 2.11 sq. ft. x 42.50 = 89.675 on two sheets.
        MoneyLine { "ProRatedHalfACentOnTwoSheets", true, true, 42.50, 12, 12.66, 2, "$42.50", "2.11", "$89.68",
            "2720" },
        // Three quarter sheets x 21.125 = 15.84375; whole, 3 x 21.125 = 63.375.
        MoneyLine { "ProRatedPriceBelowTheCent", true, false, 21.125, 24, 48, 3, "$21.125", "0.75", "$15.84",
            "63.38" }),
    [](const ::testing::TestParamInfo<MoneyLine>& test) { return std::string(test.param.name); });
