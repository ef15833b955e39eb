/*
 * Builds the Reports page's widgets: a horizontal splitter with the report list on the left and,
 * on the right, a caption label over a read-only CUGRowMode grid. The list pane watches mouse
 * presses on its viewport to remember which row was current before a click. A click that lands on
 * that same row then raises sameReportChosen, which no selection signal would report. The grid
 * pane refits its columns on every resize and sets its grid lines from the preference when built
 * and on each ApplyGridlinesPref call. The splitter gives the list its width only at the first
 * resize wide enough to hold it.
 */
#include "output/reports/ui/ReportsFrame.h"

#include "foundation/UIResources.h"
#include "foundation/UserPrefsBase.h"
#include "gridctrl/CUGRowMode.h"
#include "platform/Rect.h"

#include <QEvent>
#include <QLabel>
#include <QListWidget>
#include <QVBoxLayout>

namespace {

constexpr int kBarWidth = 6;
constexpr int kListWidth = 250;
constexpr int kCaptionHeight = 20;
constexpr int kCaptionFontPixels = 18;
constexpr int kAlignLeftCentred = 33;
constexpr int kPrefGridlines = 2036;

} // namespace

RptsListFrame::RptsListFrame(QWidget* parent)
    : QWidget(parent), m_list(new QListWidget(this))
{
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_list);
    m_list->setSelectionMode(QAbstractItemView::SingleSelection);
    m_list->setFont(GetUIResources()->GetBoldGridFont());
    // The filter sits on the viewport because that widget, not the list, receives the mouse
    // presses; it sees each press before the click changes the selection.
    m_list->viewport()->installEventFilter(this);
    connect(m_list, &QListWidget::itemClicked, this, [this](QListWidgetItem* item) {
        // Example: row 1 is current and row 1 is clicked, so the press stored 1 and
        // sameReportChosen fires; a click on row 3 compares 3 with 1, so only currentRowChanged
        // reports it.
        if (m_list->row(item) == m_rowAtPress)
            Q_EMIT sameReportChosen();
    });
}

bool RptsListFrame::eventFilter(QObject* watched, QEvent* event)
{
    // The row chosen before the press takes effect: a click that changes
    // the selection is told of by the selection's own signal.
    if (watched == m_list->viewport() && event->type() == QEvent::MouseButtonPress)
        m_rowAtPress = m_list->currentRow();
    // The press is not consumed, so the list still handles it and changes its selection as usual.
    return QWidget::eventFilter(watched, event);
}

RptsGridsFrame::RptsGridsFrame(QWidget* parent)
    : QWidget(parent), m_caption(new QLabel(this)), m_grid(new CUGRowMode(this))
{
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    // The gap under the caption equals the splitter handle's width, so both bars look alike.
    layout->setSpacing(kBarWidth);
    QFont captionFont = m_caption->font();
    captionFont.setPixelSize(kCaptionFontPixels);
    m_caption->setFont(captionFont);
    m_caption->setFixedHeight(kCaptionHeight);
    m_caption->setAutoFillBackground(true);
    m_caption->setBackgroundRole(QPalette::Button);
    m_caption->setForegroundRole(QPalette::ButtonText);
    layout->addWidget(m_caption);
    // The layout replaces this initial rectangle once it sizes the pane; stretch 1 gives the grid
    // all the height left under the fixed-height caption.
    m_grid->CreateGrid(0, platform::Rect(0, 0, 400, 300), this, 1);
    layout->addWidget(m_grid, 1);

    m_grid->SetReadOnly(true);
    m_grid->SetDefaultFont(&GetUIResources()->GetGridFont());
    m_grid->EnableColumnSwap(true);
    // The columns keep the widths the report fits them to.
    m_grid->SetCornerButtonSizing(0);
    // The defaults are read, changed and written back, so only read-only and alignment differ from
    // the grid's own defaults; the headings get the same alignment.
    CUGCell cell;
    m_grid->GetGridDefault(&cell);
    cell.SetReadOnly(1);
    cell.SetAlignment(kAlignLeftCentred);
    m_grid->SetGridDefault(&cell);
    m_grid->GetHeadingDefault(&cell);
    cell.SetAlignment(kAlignLeftCentred);
    m_grid->SetHeadingDefault(&cell);
    ApplyGridlinesPref();
}

void RptsGridsFrame::ApplyGridlinesPref()
{
    const UserPrefsBase* prefs = GetUserPrefs();
    // With no preferences object the lines are drawn; otherwise the flag decides. update()
    // repaints so a changed preference shows at once.
    m_grid->SetGridLines(!prefs || prefs->GetFlag(kPrefGridlines));
    m_grid->update();
}

void RptsGridsFrame::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    // The base class applies the new size first, so the refit uses the new width.
    m_grid->FitColumnsByMode();
}

ReportsFrame::ReportsFrame(QWidget* parent)
    : QSplitter(Qt::Horizontal, parent), m_listPane(new RptsListFrame(this)), m_gridPane(new RptsGridsFrame(this))
{
    setHandleWidth(kBarWidth);
    setChildrenCollapsible(true);
    setOpaqueResize(true);
    addWidget(m_listPane);
    addWidget(m_gridPane);
    // Index 1 is the grid pane: when the splitter grows or shrinks, the change goes to the grid
    // and the list keeps its width.
    setStretchFactor(1, 1);
}

void ReportsFrame::resizeEvent(QResizeEvent* event)
{
    QSplitter::resizeEvent(event);
    // Early resizes too narrow for the list are skipped, and m_sized makes the split happen once,
    // so widths the user drags later are kept. Example: at 900 pixels with the 6-pixel handle, the
    // sizes become 250 and 644.
    if (!m_sized && width() > kListWidth) {
        m_sized = true;
        setSizes({kListWidth, width() - kListWidth - handleWidth()});
    }
}
