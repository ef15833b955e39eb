#pragma once
// How a test reads a project's labels where the user meets them: on the
// layouts page's thumbnails, in the Parts list's diagram numbers and on
// paper, as the document printer prints each diagram.

#include "document/CKWLDoc.h"
#include "foundation/CUserPrefs.h"
#include "foundation/PrintSettings.h"
#include "grids/CTakeOffGDM.h"
#include "layouts/DiagramTexts.h"
#include "layouts/ui/ThumbnailsZoneMgr.h"
#include "model/CMilledPart.h"
#include "optimization/BOMOptMgr.h"
#include "optimization/DiagramIndex.h"
#include "optimization/DisplayDiagram.h"
#include "optimization/MaterialBOM.h"
#include "optimization/TopLevelBOM.h"
#include "output/print/CDocPrinter.h"
#include "output/print/IPrintViewMgr.h"
#include "platform/ui/PrintControl.h"

#include "PaneTestSupport.h"

#include <QRegularExpression>
#include <QStringList>

#include <algorithm>
#include <utility>
#include <vector>

namespace doc_print_test {

// The layouts page's labels of one material at one thickness, in thumbnail
// order, with the sheet each one shows.
struct ScreenLabels
{
    QString letter;
    std::vector<DisplayDiagramPtr> diagrams;
    QStringList labels;
};

// Each target's thumbnails in letter order, as the layouts page shows them:
// the number on a thumbnail is the one its caption gives. The document must
// be optimized already (the page optimizes before it shows).
inline std::vector<ScreenLabels> ReadScreen(const CKWLDoc& doc, ThumbnailsZoneMgr& thumbnails)
{
    std::vector<ScreenLabels> screen;
    for (const MaterialBOMPtr& bill : doc.GetBOMOptMgr()->GetSheetGoodsBOM()->GetMaterialBOMsByName()) {
        for (const OptimizationResultsPtr& results : bill->GetResultsList()) {
            ThumbnailChoice choice;
            thumbnails.SetDiagrams(choice, results->GetStacks(), nullptr, 3);
            ScreenLabels target;
            for (const ThumbnailInfoPtr& thumbnail : thumbnails.GetThumbnails()) {
                const QString caption = StockCaptionText(*thumbnail->diagram, thumbnail->number);
                target.letter = caption.mid(1).section(QRegularExpression(QStringLiteral("\\d")), 0, 0);
                target.diagrams.push_back(thumbnail->diagram);
                target.labels << caption.section(QLatin1Char(']'), 0, 0).mid(1);
            }
            screen.push_back(std::move(target));
        }
    }
    std::sort(screen.begin(), screen.end(),
        [](const ScreenLabels& a, const ScreenLabels& b) { return a.letter < b.letter; });
    return screen;
}

// The Parts list's diagram numbers of every part, and what the thumbnails
// say: the labels of the thumbnails showing the part.
inline std::pair<QStringList, QStringList> PartsListAndThumbnails(
    const CKWLDoc& doc, const std::vector<ScreenLabels>& screen)
{
    QStringList listed;
    QStringList shown;
    for (const CMilledPart* part : doc.GetPartList()) {
        listed << part->GetDescription() + QStringLiteral(": ") + FormatPartDiagramList(*part);
        QStringList labels;
        for (const ScreenLabels& target : screen) {
            for (std::size_t i = 0; i < target.diagrams.size(); ++i) {
                std::vector<CMilledPart*> placed;
                target.diagrams[i]->GetStack()->CollectPlacedParts(placed);
                if (std::find(placed.begin(), placed.end(), part) != placed.end())
                    labels << target.labels[static_cast<int>(i)];
            }
        }
        shown << part->GetDescription() + QStringLiteral(": ") + labels.join(QStringLiteral(", "));
    }
    return { listed, shown };
}

// Which diagrams the document printer prints: every section given, the
// take-off list on the diagram's page or not, all diagrams or the checked
// thumbnails only.
inline void SetLayoutsPrintSettings(
    CUserPrefs& prefs, std::uint32_t sections, bool takeOffOnPage, bool checkedOnly)
{
    PrintSettings settings = prefs.GetPrintSettings();
    settings.scope = 2;
    settings.sectionBits = sections;
    settings.takeOffOnLayoutPage = takeOffOnPage ? 1 : 0;
    settings.diagramsPerPage = 2;
    settings.currentDiagramsOnly = 0;
    if (checkedOnly)
        settings.SetCurrentLayoutsOnly();
    prefs.SetPrintSettings(settings);
}

// The main view as the document printer asks it for the layouts alone: no
// parts list, B.O.M. or report; the checked thumbnails are the test's, and
// a print optimizes first, as the program does.
class LayoutsPrintView : public IPrintViewMgr
{
public:
    bool OptimizeForPrinting(int) override
    {
        OptimizePending();
        return true;
    }
    IPrintable* GetPartsListPrintable() override { return nullptr; }
    bool ReloadBOMPage() override { return true; }
    CUGRowMode* GetBOMGrid() override { return nullptr; }
    int GetSelectedReport() override { return 0; }
    void SelectReport(int) override { }
    CUGRowMode* GetReportGrid() override { return nullptr; }
    void RefreshReport() override { }
    std::shared_ptr<CTakeOffGDM> GetTakeOffGridMgr() override { return m_takeOff; }
    void CollectThumbnailDiagrams(std::vector<DisplayDiagramPtr>& out) override
    {
        out.insert(out.end(), m_checked.begin(), m_checked.end());
    }

protected:
    virtual void OptimizePending() = 0;

    TakeOffRows m_takeOffRows;
    std::shared_ptr<CTakeOffGDM> m_takeOff = std::make_shared<CTakeOffGDM>(nullptr, &m_takeOffRows);
    // The layouts page's checked thumbnails.
    std::vector<DisplayDiagramPtr> m_checked;
};

// Each printed diagram in order: its label and its place among the sheets
// of its size ("A2 2 of 3").
inline QStringList PrintedLabels(CKWLDoc& doc, IPrintViewMgr& view, platform::PrintControl& control)
{
    CDocPrinter printer(&doc, &view, nullptr, &control);
    printer.PrintBody();
    QStringList texts;
    for (int page = 0; page < control.PageCount(); ++page)
        for (const platform::PrintedText& text : control.TextsOnPage(page))
            texts << text.text;
    const QRegularExpression item(QStringLiteral("^\\[([A-Z]+\\d+)\\]|(\\d+ of \\d+) this size"));
    QStringList printed;
    for (const QString& text : texts) {
        const QRegularExpressionMatch match = item.match(text);
        if (!match.hasMatch())
            continue;
        if (match.hasCaptured(1))
            printed << match.captured(1);
        else if (!printed.isEmpty())
            printed.last() += QLatin1Char(' ') + match.captured(2);
    }
    return printed;
}

// An amount or quantity as the program shows it ("$1,234.5678", "2.11"), in
// ten-thousandths, read digit by digit: the reader rounds nothing itself.
inline long long TenThousandths(const QString& text)
{
    QString digits = text;
    digits.remove(QRegularExpression(QStringLiteral("[^0-9.]")));
    const qsizetype point = digits.indexOf(QLatin1Char('.'));
    const QString fraction = point < 0 ? QString() : digits.mid(point + 1);
    return (point < 0 ? digits : digits.left(point)).toLongLong() * 10000
        + fraction.leftJustified(4, QLatin1Char('0')).left(4).toLongLong();
}

} // namespace doc_print_test
