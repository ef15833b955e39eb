#pragma once
// The Reports page's windows: the list of reports on the left, and on the
// right a caption bar over the read-only report grid.

#include <QSplitter>
#include <QWidget>

class CUGRowMode;
class QLabel;
class QListWidget;

class RptsListFrame : public QWidget
{
    Q_OBJECT
public:
    explicit RptsListFrame(QWidget* parent = nullptr);
    QListWidget& GetList() const { return *m_list; }

Q_SIGNALS:
    // A click on the report that was already chosen: the list's selection
    // does not change, so no selection signal tells of it.
    void sameReportChosen();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QListWidget* m_list;
    int m_rowAtPress = -1;
};

class RptsGridsFrame : public QWidget
{
    Q_OBJECT
public:
    explicit RptsGridsFrame(QWidget* parent = nullptr);
    QLabel& GetCaption() const { return *m_caption; }
    CUGRowMode& GetGrid() const { return *m_grid; }
    // The grid lines as the "Gridlines" preference says.
    void ApplyGridlinesPref();

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    QLabel* m_caption;
    CUGRowMode* m_grid;
};

class ReportsFrame : public QSplitter
{
    Q_OBJECT
public:
    explicit ReportsFrame(QWidget* parent = nullptr);
    RptsListFrame& GetListPane() const { return *m_listPane; }
    RptsGridsFrame& GetGridPane() const { return *m_gridPane; }

protected:
    // The list gets its width once the page has a size of its own.
    void resizeEvent(QResizeEvent* event) override;

private:
    RptsListFrame* m_listPane;
    RptsGridsFrame* m_gridPane;
    bool m_sized = false;
};
