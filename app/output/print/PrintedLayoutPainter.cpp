/*
 * Prints one cutting diagram on the print engine by filling in the drawing hooks of the painter
 * base class, and builds the header lines that LayoutsPrintJob also prints as text in the take-off
 * section. CreateDrawingTools registers named text and drawing styles from the print preferences.
 * The other hooks then select those styles by name before each header item, background, part or
 * label is drawn through the engine. The nested Surface lends the engine to the base class as its
 * device driver. SetMaterialRun stores the diagram's place in its stock-size run, which the next
 * header build reads.
 */
#include "output/print/PrintedLayoutPainter.h"

#include "foundation/PrintSettings.h"
#include "foundation/UserPrefsBase.h"
#include "layouts/DiagramTexts.h"
#include "layouts/LayoutPrefs.h"
#include "optimization/DiagramGeometry.h"
#include "optimization/DiagramIndex.h"
#include "output/print/CPrintEngineBase.h"
#include "output/print/PrintPrefs.h"
#include "platform/ui/IPrintControl.h"

#include <QImage>
#include <QPainter>

#include <algorithm>
#include <cstdint>

namespace {

// Preference ids read through PrintPrefs: a face name, point heights, and colour and pattern
// integers.
constexpr int kDiagramStatsFace = 1035;
constexpr int kDiagramHeight = 3003;
constexpr int kPrintedPartColor = 3009;
constexpr int kPrintedPartPattern = 3010;
constexpr int kPrintedWasteColor = 3013;
constexpr int kPrintedWastePattern = 3014;

// Compared against the waste colour preference, and used as the fill of the grain-free background
// and of the part-erasing style.
constexpr std::uint32_t kWhite = 0xFFFFFF;
// Hatching in white on white would not show.
constexpr std::uint32_t kLightGreyHatch = 0xC8C8C8;
// Half an inch: a smaller area holds no readable diagram.
constexpr int kLeastArea = 720;
// GetDiagramRect widens and heightens the centred rectangle to at least this; a rectangle 100
// twips wide starting at left 500 gets right 644.
constexpr int kLeastDiagram = 144;
// Compact headers lose this much on both sides and are raised by the same amount.
constexpr int kCompactInset = 180;
// AdjustBodyRect takes this off every side of the body rectangle, so a 5000-twip wide body becomes
// 4640.
constexpr int kAreaMargin = 180;
// The stock outline pen is twice as wide as a part's outline pen.
constexpr int kStockPen = 28;
constexpr int kPartPen = 14;
// Control brush styles 2 and 3: the horizontal and vertical hatches.
constexpr int kBrushHatchHorizontal = 2;
constexpr int kBrushHatchVertical = 3;
// Used for the two white fills, the grain-free background and the part eraser.
constexpr int kBrushSolid = 0;

// These names link the styles defined in CreateDrawingTools to the ApplyNamedStyle calls that
// select them, so both sides must use the same string.
const QString kStatsBold = QStringLiteral("StatsBold");
const QString kStatsNorm = QStringLiteral("StatsNorm");
const QString kStock = QStringLiteral("Stock");
const QString kStockGrainHorz = QStringLiteral("StockGrainHorz");
const QString kStockGrainVert = QStringLiteral("StockGrainVert");
const QString kStockGrainNone = QStringLiteral("StockGrainNone");
const QString kPart = QStringLiteral("Part");
const QString kErasePart = QStringLiteral("ErasePart");

// The stored integer is cast to unsigned, so a stored -1 becomes 0xFFFFFFFF.
std::uint32_t PrefColour(int id)
{
    return static_cast<std::uint32_t>(PrintPrefs().GetInt(id));
}

// Kind 0, the default, prints in the normal stats style and kind 1 in bold; these are the only
// kinds this file creates.
HeaderItem Item(const QString& text, int kind = 0)
{
    return { text, kind };
}

} // namespace

// Three lines: the bold stock caption beside the bin, then the run count with trim, then kerf and
// waste.
std::vector<HeaderLine> PrintedHeaderLines(const DisplayDiagram& diagram, int place, int runLength)
{
    HeaderLine first;
    first.measuredWidths = true;
    // The caption takes the diagram's number from the diagram index, not the run place, so the
    // label stays the same whichever diagrams are printed.
    const int number = GetDiagramIndex().FindDiagramNumber(diagram);
    first.items = { Item(StockCaptionText(diagram, number), 1), Item(BinText(diagram)) };
    HeaderLine second;
    second.measuredWidths = true;
    second.items.push_back(Item(SizeCountText(place, runLength)));
    // With duplicates hidden, one diagram stands for several identical copies, so its quantity is
    // shown.
    if (LayoutPrefFlag(LayoutPref::HideLayoutDupes))
        second.items.push_back(Item(QuantityText(diagram)));
    second.items.push_back(Item(StockTrimText(diagram)));
    HeaderLine third;
    third.measuredWidths = true;
    third.items = { Item(KerfText(diagram)), Item(WasteText(diagram)) };
    return { std::move(first), std::move(second), std::move(third) };
}

// The engine as the painter's drawing surface. The base's annotators keep
// the device context across drawing calls to restore its font and pen; the
// control's page context ends at its next call, so they get a context of
// their own that draws nothing on the page (everything printed goes through
// the engine's operations).
class PrintedLayoutPainter::Surface : public IDeviceDriver
{
public:
    explicit Surface(CPrintEngineBase& engine)
        : m_engine(engine)
        , m_scratch(8, 8, QImage::Format_ARGB32_Premultiplied)
        , m_painter(&m_scratch)
    { }

    // The same scratch painter is returned on every call for the surface's whole life.
    QPainter* GetDeviceContext() override { return &m_painter; }
    // These calls pass straight to the engine, so the base class measures and draws with the
    // printer's metrics.
    int GetTextMarginX() override { return m_engine.GetTextMarginX(); }
    int GetTextMarginY() override { return m_engine.GetTextMarginY(); }
    int GetTextHeight() override { return m_engine.GetTextHeight(); }
    int GetSmallTextHeight() override { return m_engine.GetSmallTextHeight(); }
    int GetTextWidth(const QString& text) override { return m_engine.GetTextWidth(text); }
    void DrawFramedText(platform::Rect rect, const QString& text) override
    {
        m_engine.DrawFramedText(rect, text);
    }
    void DrawLabel(const QString& text, const platform::Rect& rect, bool vertical, int margin) override
    {
        m_engine.DrawLabel(text, rect, vertical, margin);
    }
    bool TextFitsHeight(const QString& text, const platform::Rect& rect, bool vertical) override
    {
        return m_engine.TextFitsHeight(text, rect, vertical);
    }
    bool TextFitsWidth(const QString& text, const platform::Rect& rect) override
    {
        return m_engine.TextFitsWidth(text, rect);
    }
    void DrawRectangle(const platform::Rect& rect) override { m_engine.DrawRectangle(rect); }
    void DrawLine(int x1, int y1, int x2, int y2) override { m_engine.DrawLine(x1, y1, x2, y2); }
    void DrawFittedLabel(const QString& text, const platform::Rect& rect, int value) override
    {
        m_engine.DrawFittedLabel(text, rect, value);
    }
    void DrawRightText(const QString& text, const platform::Rect& rect, bool opaque) override
    {
        m_engine.DrawRightText(text, rect, opaque);
    }
    void DrawVerticalLabel(const QString& text, const platform::Rect& rect, bool opaque) override
    {
        m_engine.DrawVerticalLabel(text, rect, opaque);
    }
    void DrawAlignedText(const QString& text, int mode, const platform::Rect& rect) override
    {
        m_engine.DrawAlignedText(text, mode, rect);
    }
    void DrawTextInRect(const QString& text, const platform::Rect& rect, bool vertical) override
    {
        m_engine.DrawTextInRect(text, rect, vertical);
    }
    void DrawVerticalText(const QString& text, const platform::Rect& rect) override
    {
        m_engine.DrawVerticalText(text, rect);
    }
    void DrawRightCentredText(const QString& text, const platform::Rect& rect) override
    {
        m_engine.DrawRightCentredText(text, rect);
    }

private:
    CPrintEngineBase& m_engine;
    // Must stay declared before m_painter: members are built in declaration order and the painter
    // opens on this image, and on destruction the painter goes first.
    QImage m_scratch;
    QPainter m_painter;
};

// Both the painter and its surface keep a reference to the engine, so the engine must outlive the
// painter.
PrintedLayoutPainter::PrintedLayoutPainter(CPrintEngineBase& engine)
    : m_engine(engine)
    , m_surface(std::make_unique<Surface>(engine))
{ }

PrintedLayoutPainter::~PrintedLayoutPainter() = default;

// Read by BuildHeaderLines at the next header drawing; LayoutsPrintJob::PaintDiagram sets it
// before each Paint so no diagram shows the previous run.
void PrintedLayoutPainter::SetMaterialRun(int place, int runLength)
{
    m_place = place;
    m_runLength = runLength;
}

bool PrintedLayoutPainter::IsCompactMode()
{
    // Only sheet goods are printed: their diagrams-per-page setting applies.
    const PrintSettings& settings = PrintPrefs().GetPrintSettings();
    // Compact means four diagrams a page: a diagramsPerPage of 2 or 3 is compact, while 1, two
    // halves, is not, and neither is any layout with take-off lists beside it.
    return settings.takeOffOnLayoutPage != 1 && settings.diagramsPerPage != 0
        && settings.diagramsPerPage != 1;
}

// The surface is owned by the painter and is valid only while the painter lives.
IDeviceDriver* PrintedLayoutPainter::GetDriver()
{
    return m_surface.get();
}

void PrintedLayoutPainter::ApplyNamedStyle(const QString& name)
{
    m_engine.GetControl().Styles().Apply(name);
}

int PrintedLayoutPainter::GetOuterDimensionMargin()
{
    // Zero when outer dimensions are hidden, a fixed 540 when they are not rotated, and otherwise
    // the width of a sample dimension text in the dimension font.
    if (!LayoutPrefFlag(LayoutPref::ShowOuterDims))
        return 0;
    if (!LayoutPrefFlag(LayoutPref::RotateSliceDims))
        return 540;
    // Selects the dimension font without drawing anything.
    m_engine.DrawRightCentredText(QString(), platform::Rect());
    return m_engine.GetTextWidth(QStringLiteral("8,8888.8mm"));
}

void PrintedLayoutPainter::CreateDrawingTools()
{
    // Cached here for OnHeaderLaidOut and GetHeaderLineHeight, so they follow the settings as they
    // were when the tools were created.
    m_compact = IsCompactMode();
    const QString statsFace = PrintPrefs().GetString(kDiagramStatsFace);
    const float statsSize = m_compact ? 6.0F : 10.0F;
    const QString spacing = QStringLiteral("1mm");
    m_engine.DefineTextStyle(kStatsBold, statsFace, statsSize, spacing, spacing, true, 6);
    m_engine.DefineTextStyle(kStatsNorm, statsFace, statsSize, spacing, spacing, false, 6);

    const std::uint32_t waste = PrefColour(kPrintedWasteColor);
    const auto wastePattern = static_cast<std::uint32_t>(PrintPrefs().GetInt(kPrintedWastePattern));
    // The engine derives the waste fill colour and hatch code from the waste colour and pattern
    // preferences.
    m_engine.DefineDrawingStyle(kStock, kStockPen, 0,
        static_cast<int>(CPrintEngineBase::GetFillColour(waste, wastePattern)),
        CPrintEngineBase::GetHatchCode(wastePattern));
    const auto hatch = static_cast<int>(waste == kWhite ? kLightGreyHatch : waste);
    m_engine.DefineDrawingStyle(kStockGrainHorz, kStockPen, 0, hatch, kBrushHatchHorizontal);
    m_engine.DefineDrawingStyle(kStockGrainVert, kStockPen, 0, hatch, kBrushHatchVertical);
    m_engine.DefineDrawingStyle(kStockGrainNone, kStockPen, 0, static_cast<int>(kWhite), kBrushSolid);

    const std::uint32_t part = PrefColour(kPrintedPartColor);
    const auto partPattern = static_cast<std::uint32_t>(PrintPrefs().GetInt(kPrintedPartPattern));
    // Decides whether FillPart first whitens the part's rectangle before drawing it.
    m_partHatched = CPrintEngineBase::HasHatch(partPattern);
    m_engine.DefineDrawingStyle(kPart, kPartPen, 0,
        static_cast<int>(CPrintEngineBase::GetFillColour(part, partPattern)),
        CPrintEngineBase::GetHatchCode(partPattern));
    m_engine.DefineDrawingStyle(kErasePart, kPartPen, 0, static_cast<int>(kWhite), kBrushSolid);
}

void PrintedLayoutPainter::OnPaintDone(const platform::Rect& area)
{
    // A thin outline around the diagram's place, without fill.
    platform::IPrintControl& control = m_engine.GetControl();
    control.SetPenStyle(6);
    control.SetPenWidth(0);
    control.SetPenColor(0);
    control.SetBrushStyle(1);
    m_engine.DrawRectangle(area);
}

bool PrintedLayoutPainter::IsTooSmall(const platform::Rect& area)
{
    // Either side under the least area is enough; a 4000 by 600 area is too small.
    return area.Width() < kLeastArea || area.Height() < kLeastArea;
}

platform::Rect PrintedLayoutPainter::GetDiagramRect()
{
    platform::Rect rect = ComputeCenteredDiagramRect(false);
    rect.right = std::max(rect.right, rect.left + kLeastDiagram);
    rect.bottom = std::max(rect.bottom, rect.top + kLeastDiagram);
    return rect;
}

void PrintedLayoutPainter::DrawHeader()
{
    // Cleared first so the previous diagram's lines never carry over; building, laying out and
    // drawing must run in this order.
    m_headerLines.clear();
    BuildHeaderLines();
    LayOutHeader();
    DrawHeaderLines();
}

int PrintedLayoutPainter::GetHeaderTextHeight()
{
    // Applying the bold style changes the engine's current font as a side effect of measuring.
    ApplyNamedStyle(kStatsBold);
    return m_engine.GetTextHeight();
}

int PrintedLayoutPainter::GetHeaderGap()
{
    return m_engine.GetTextMarginY();
}

void PrintedLayoutPainter::DrawHeaderItem(const platform::Rect& rect, const HeaderItem& item)
{
    ApplyNamedStyle(item.kind == 1 ? kStatsBold : kStatsNorm);
    m_engine.DrawFramedText(rect, item.text);
}

void PrintedLayoutPainter::SelectItemStyle(const HeaderItem& item)
{
    switch (item.kind) {
    case 1:
        ApplyNamedStyle(kStatsBold);
        break;
    case 2:
        m_engine.SetTextFormat(PrintPrefs().GetString(PrintPrefId::DiagramFace),
            PrintPrefPoints(kDiagramHeight), 0.0, 0.0, false, 6);
        break;
    case 3:
        m_engine.SetTextFormat(PrintPrefs().GetString(PrintPrefId::DiagramFace),
            PrintPrefPoints(PrintPrefId::SmallPartsHeight), 0.0, 0.0, false, 6);
        break;
    default:
        ApplyNamedStyle(kStatsNorm);
        break;
    }
}

int PrintedLayoutPainter::MeasureHeaderItem(const HeaderItem& item)
{
    // The font is selected before measuring so the width matches the item's kind.
    SelectItemStyle(item);
    return m_engine.GetTextWidth(item.text);
}

void PrintedLayoutPainter::BuildHeaderLines()
{
    // With no diagram the header stays empty, since the lines were cleared in DrawHeader.
    if (const DisplayDiagramPtr& diagram = GetDiagram())
        m_headerLines = PrintedHeaderLines(*diagram, m_place, m_runLength);
}

void PrintedLayoutPainter::OnHeaderLaidOut(platform::Rect& block)
{
    if (!m_compact)
        return;
    // For example, a 6000-twip block narrows to 5640 and moves up by 180.
    block.left += kCompactInset;
    block.right -= kCompactInset;
    block.Offset(0, -kCompactInset);
}

int PrintedLayoutPainter::GetHeaderLineHeight()
{
    // With a Y margin of 40, a text height of 200 and an X margin of 60, a line takes 240 in
    // compact mode and 300 otherwise.
    const int pitch = m_engine.GetTextMarginY() + GetHeaderTextHeight();
    return m_compact ? pitch : pitch + m_engine.GetTextMarginX();
}

int PrintedLayoutPainter::GetHeaderBandHeight()
{
    // As on the screen: the header block and a text margin above it.
    return m_engine.GetTextMarginX() + (GetArea().bottom - GetHeaderRect().top);
}

void PrintedLayoutPainter::AdjustBodyRect(platform::Rect& rect)
{
    rect = DeflateRectSafely(rect, kAreaMargin, kAreaMargin);
}

int PrintedLayoutPainter::GetWasteBrushKind()
{
    // Grain display switched off wins over everything; then a missing diagram or grainless
    // material gives the white background, and lengthwise stock gives the horizontal hatch.
    if (!LayoutPrefFlag(LayoutPref::ShowGrain))
        return GrainStock;
    const DisplayDiagramPtr& diagram = GetDiagram();
    if (!diagram || !diagram->MaterialHasGrain())
        return GrainNone;
    return diagram->IsLengthwise() ? GrainHorizontal : GrainVertical;
}

void PrintedLayoutPainter::DrawBackground(const platform::Rect& rect)
{
    switch (GetWasteBrushKind()) {
    case GrainHorizontal:
        ApplyNamedStyle(kStockGrainHorz);
        break;
    case GrainVertical:
        ApplyNamedStyle(kStockGrainVert);
        break;
    case GrainNone:
        ApplyNamedStyle(kStockGrainNone);
        break;
    default:
        ApplyNamedStyle(kStock);
        break;
    }
    m_engine.DrawRectangle(rect);
}

void PrintedLayoutPainter::FillPart(const platform::Rect& rect, int)
{
    // A hatch is drawn over white, not over the waste beneath the part.
    if (m_partHatched) {
        ApplyNamedStyle(kErasePart);
        m_engine.DrawRectangle(rect);
    }
    ApplyNamedStyle(kPart);
    m_engine.DrawRectangle(rect);
}

void PrintedLayoutPainter::DrawPartLabel(
    const QString& text, const platform::Rect& labelRect, bool, const platform::Rect& partRect)
{
    // The bool argument is ignored; the label always uses the diagram face at the diagram height.
    m_engine.SetTextFormat(
        PrintPrefs().GetString(PrintPrefId::DiagramFace), PrintPrefPoints(kDiagramHeight), 0.0, 0.0, true, 7);
    DrawPartLabelText(text, labelRect, partRect);
}

void PrintedLayoutPainter::DrawUnfittedLabel(
    const QString& text, const platform::Rect& partRect, bool vertical)
{
    // A label that does not fit uses the smaller parts height and is drawn over the whole part
    // rectangle with no margin.
    m_engine.SetTextFormat(PrintPrefs().GetString(PrintPrefId::DiagramFace),
        PrintPrefPoints(PrintPrefId::SmallPartsHeight), 0.0, 0.0, false, 7);
    m_engine.DrawLabel(text, partRect, vertical, 0);
}
