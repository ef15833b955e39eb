/*
 * Ties the Reports frame, the model and the host page together. The constructor creates the frame
 * under the host's parent and gives the model a callback into the host's optimization. It also
 * wires the list: a row change shows that report, and a click on the current row rebuilds only
 * while the last build is still waiting for results. Change masks are OR-ed into m_accumulated
 * while the page is hidden or not flushed; Show(true) then rebuilds once if they touched
 * kRelevantChanges or a build is owed. Each build or choice ends in ReportShown, which sets the
 * caption and tells the host.
 */
#include "output/reports/ui/ReportsViewMgr.h"

#include "output/reports/ui/ReportsFrame.h"
#include "output/reports/ui/ReportsModel.h"

#include <QLabel>
#include <QListWidget>
#include <QSignalBlocker>

ReportsViewMgr::ReportsViewMgr(IReportsPageHost& host)
    : m_host(host), m_frame(new ReportsFrame(host.GetPageParent()))
{
    m_frame->setGeometry(host.GetPageRect());
    QListWidget& list = m_frame->GetListPane().GetList();
    // The callback reaches the host through this manager; the model that holds it is destroyed
    // first in the destructor.
    m_model = std::make_unique<ReportsModel>(host.GetReportsDocument(), [this] { return m_host.OptimizeForReports(); },
                                             list, m_frame->GetGridPane().GetGrid());
    // m_frame is the context object, so these connections end when the frame is deleted.
    QObject::connect(&list, &QListWidget::currentRowChanged, m_frame, [this](int) { OnListSelChange(); });
    QObject::connect(&m_frame->GetListPane(), &RptsListFrame::sameReportChosen, m_frame, [this] {
        if (m_model->IsWaitingForResults())
            RefreshReport();
    });
    ShowTitle();
    // The first view shows headings only; nothing is optimized until a change or a selection asks
    // for a report.
    m_model->ShowColumnsOnly();
}

ReportsViewMgr::~ReportsViewMgr()
{
    // The model holds references to the frame's list and grid, so it must go before the frame.
    m_model.reset();
    delete m_frame;
}

void ReportsViewMgr::Show(bool show)
{
    m_shown = show;
    m_frame->setVisible(show);
    if (!show)
        return;
    // A refresh whose run was cancelled is still owed: results computed
    // while the page was hidden fill it, or its run starts now.
    if ((m_accumulated & kRelevantChanges) || m_model->IsWaitingForResults())
        RefreshReport();
    // Cleared even when nothing relevant arrived, so old bits cannot trigger a later showing.
    m_accumulated = 0;
}

void ReportsViewMgr::OnUpdate(std::uint64_t changeMask, bool flush)
{
    // A change that arrives while the page is on its way to be shown (the
    // edit the page switch finishes) waits for the showing, which builds
    // the report once.
    if (!flush || !m_shown) {
        // Example: while hidden, 0x1 and then 0x400 accumulate to 0x401; Show(true) finds relevant
        // bits and rebuilds once.
        m_accumulated |= changeMask;
        return;
    }
    // An irrelevant change while shown is dropped, and the mask is still cleared.
    if (changeMask & kRelevantChanges)
        RefreshReport();
    m_accumulated = 0;
}

void ReportsViewMgr::OnListSelChange()
{
    m_model->OnSelChange();
    ReportShown();
}

void ReportsViewMgr::SelectReport(int id)
{
    m_model->Show(id);
    QListWidget& list = m_frame->GetListPane().GetList();
    // Without the blocker, setCurrentRow would emit currentRowChanged, run OnListSelChange and
    // build the report a second time.
    const QSignalBlocker block(list);
    // The model's id stays unchanged when id has no creator, so the list always marks the report
    // actually shown.
    list.setCurrentRow(m_model->GetCurrentId());
    ReportShown();
}

void ReportsViewMgr::RefreshReport()
{
    m_model->Refresh();
    ReportShown();
}

CUGRowMode& ReportsViewMgr::GetReportGrid() const
{
    return m_model->GetReportGrid();
}

QString ReportsViewMgr::GetReportTitle() const
{
    return m_model->GetTitle();
}

int ReportsViewMgr::GetCurrentReport() const
{
    return m_model->GetCurrentId();
}

bool ReportsViewMgr::HasReportRows() const
{
    return m_model->HasReportRows();
}

void ReportsViewMgr::CopyReportToClipboard() const
{
    m_model->CopyToClipboard();
}

void ReportsViewMgr::ApplyGridlinesPref()
{
    m_frame->GetGridPane().ApplyGridlinesPref();
}

void ReportsViewMgr::RefreshColumnHeaders()
{
    m_model->ApplyColumnHeaders();
}

void ReportsViewMgr::Reposition()
{
    m_frame->setGeometry(m_host.GetPageRect());
}

void ReportsViewMgr::SetFocus()
{
    m_frame->setFocus();
}

void ReportsViewMgr::ShowTitle()
{
    m_frame->GetGridPane().GetCaption().setText(m_model->GetTitle());
}

void ReportsViewMgr::ReportShown()
{
    ShowTitle();
    // The caption is set before the host hears, so commands following the report see its title.
    m_host.OnReportShown();
}
