/*
 * Decides what the Reports grid shows. It fills the list with the four report names, keeps the
 * current report id, and builds that report's table through the registry. The meta and the table
 * then go to SummaryGridMgr. Each build first clears the rows but keeps the headings already
 * shown, then calls the optimize callback. The current creator builds a table only when that call
 * succeeds; otherwise m_waitingForResults is set so callers can try again.
 */
#include "output/reports/ui/ReportsModel.h"

#include "foundation/ResourceBase.h"
#include "gridctrl/CUGRowMode.h"
#include "grids/GridTextAccess.h"
#include "model/CClipboardParser.h"
#include "model/ParseFieldRow.h"
#include "output/reports/ReportsStrings.h"

#include <QListWidget>
#include <QSignalBlocker>

ReportsModel::ReportsModel(IOptimizationDoc& document, std::function<bool()> optimize, QListWidget& list,
                           CUGRowMode& grid)
    : m_optimize(std::move(optimize)), m_list(list), m_registry(document), m_gridMgr(grid)
{
    FillReportList();
}

void ReportsModel::FillReportList()
{
    // Blocking signals keeps clearing and filling from reporting a selection change, which would
    // build a report while the model is still being constructed.
    const QSignalBlocker block(m_list);
    m_list.setUpdatesEnabled(false);
    m_list.clear();
    // The list index is the report id.
    const int names[] = {kStrReportCostSummary, kStrReportMaterialsStats, kStrReportPartsStats, kStrReportSkippedParts};
    for (int i = 0; i < 4; ++i)
        m_list.insertItem(i, LoadUIString(names[i]));
    // Row 0 matches the default m_currentId, so the list and the model agree from the start.
    m_list.setCurrentRow(0);
    m_list.setUpdatesEnabled(true);
}

void ReportsModel::ShowColumnsOnly()
{
    // A null table gives headings only, and optimize is never called.
    m_table.reset();
    m_shownMeta = m_registry.GetMeta(m_currentId);
    m_gridMgr.Fill(m_shownMeta, nullptr);
}

void ReportsModel::Show(int id)
{
    // Only the four reports exist; any other id keeps the current one.
    if (!m_registry.GetCreator(id))
        return;
    m_currentId = id;
    Build();
    // The meta is fetched after Build, so during the build the grid still holds the previous
    // report's headings.
    m_shownMeta = m_registry.GetMeta(m_currentId);
    m_gridMgr.Fill(m_shownMeta, m_table);
}

void ReportsModel::OnSelChange()
{
    // The row index is passed as the id; Show changes nothing when the registry has no creator for
    // it.
    Show(m_list.currentRow());
}

void ReportsModel::Refresh()
{
    Show(m_currentId);
}

void ReportsModel::Build()
{
    m_table.reset();
    // The headings the grid shows now stay while the project is optimized.
    m_gridMgr.Fill(m_shownMeta, nullptr);
    // An empty callback counts as success, so the report is built at once. A false answer leaves
    // m_table empty and marks the report owed.
    m_waitingForResults = m_optimize && !m_optimize();
    if (m_waitingForResults)
        return;
    if (const ReportsCreatorBase* creator = m_registry.GetCreator(m_currentId))
        m_table = creator->Build();
}

QString ReportsModel::GetTitle() const
{
    const SimpleReportMetaPtr meta = m_registry.GetMeta(m_currentId);
    return meta ? meta->title : QString();
}

void ReportsModel::ApplyColumnHeaders()
{
    m_gridMgr.ApplyColumnHeaders();
}

bool ReportsModel::HasReportRows() const
{
    return m_gridMgr.HasRows();
}

CUGRowMode& ReportsModel::GetReportGrid() const
{
    return m_gridMgr.GetGrid();
}

void ReportsModel::CopyToClipboard() const
{
    ParseFieldRows rows;
    // The title row comes first, so pasted text starts with the report's name above the grid rows.
    AppendSingleFieldRow(rows, GetTitle());
    GridTextAccess(m_gridMgr.GetGrid()).ReadRowsAsParseFields(rows);
    CClipboardParser().CopyRowsToClipboard(rows, false, QString());
}
