#pragma once

#include <QObject>
#include <QPointer>
#include <functional>

class QCheckBox;
class QLabel;
class QMainWindow;
class QTimer;
class ReportJob;
namespace reportkit {
class ReportViewer;
}

// The report part of a preview window: the 100 ms start timer, the progress message, the
// viewer and the window's report job. Lives as a child of its window.
class ReportPreviewPart : public QObject {
    Q_OBJECT
public:
    // The job becomes a child of the window; before runs at each start tick, before the copy.
    ReportPreviewPart(QMainWindow *window, ReportJob *job, std::function<void()> before = {});

    QTimer *tmrStartReport = nullptr;
    QTimer *tmrReportDone = nullptr;
    reportkit::ReportViewer *ctlViewer = nullptr;
    QLabel *cvsMessage = nullptr;
    QCheckBox *chkShowGrid = nullptr;  // hidden unless the window shows it
    ReportJob *Thread1 = nullptr;
    int builds = 0;  // start ticks so far

    void tmrStartReport_Action();

private:
    void centreMessage();
    QMainWindow *m_window;
    std::function<void()> m_before;
};
