/*
 * Runs a report job inside an existing main window and shows a progress message, the finished
 * document or the failure text. A single-shot start tick copies the current settings, the grid
 * choice and the database into the job and runs it. The job's ReportDone signal hands the document
 * to the viewer, and a second single-shot timer then swaps the message for the viewer. The window
 * needs its central widget before construction, since everything visible is placed in it.
 */
#include "reports/ReportPreview.h"

#include <QCheckBox>
#include <QEvent>
#include <QLabel>
#include <QMainWindow>
#include <QTimer>
#include <QVBoxLayout>

#include "core/Module1.h"
#include "platform/reportkit/viewer/ReportViewer.h"
#include "reports/ReportJob.h"
#include "texts/Texts.h"

namespace {
constexpr int StartDelay = 100;
constexpr int DoneDelay = 1000;
}  // namespace

ReportPreviewPart::ReportPreviewPart(QMainWindow *window, ReportJob *job,
                                     std::function<void()> before)
    : QObject(window), Thread1(job), m_window(window), m_before(std::move(before)) {
    setObjectName(QStringLiteral("ReportPreviewPart"));
    job->setParent(window);
    job->setObjectName(QStringLiteral("Thread1"));
    QWidget *central = window->centralWidget();
    auto *layout = new QVBoxLayout(central);
    layout->setContentsMargins(0, 0, 0, 0);
    ctlViewer = new reportkit::ReportViewer(central);
    ctlViewer->setObjectName(QStringLiteral("ctlViewer"));
    layout->addWidget(ctlViewer, 1);
    chkShowGrid = new QCheckBox(PrintingLanguage::langShowGrid(), central);
    chkShowGrid->setObjectName(QStringLiteral("chkShowGrid"));
    chkShowGrid->setVisible(false);
    layout->addWidget(chkShowGrid);
    // The message stays outside the layout, so it takes no room from the viewer and centreMessage
    // can place it by hand.
    cvsMessage = new QLabel(PrintingLanguage::langGeneratingReport(), central);
    cvsMessage->setObjectName(QStringLiteral("cvsMessage"));
    cvsMessage->setAlignment(Qt::AlignCenter);
    cvsMessage->setVisible(false);

    tmrStartReport = new QTimer(window);
    tmrStartReport->setObjectName(QStringLiteral("tmrStartReport"));
    tmrStartReport->setSingleShot(true);
    tmrStartReport->setInterval(StartDelay);
    connect(tmrStartReport, &QTimer::timeout, this, &ReportPreviewPart::tmrStartReport_Action);
    tmrReportDone = new QTimer(window);
    tmrReportDone->setObjectName(QStringLiteral("tmrReportDone"));
    tmrReportDone->setSingleShot(true);
    tmrReportDone->setInterval(DoneDelay);
    connect(tmrReportDone, &QTimer::timeout, this, [this] {
        ctlViewer->setVisible(true);
        cvsMessage->setVisible(false);
    });
    // Starting a running QTimer begins its interval again, so several toggles within 100 ms lead
    // to one build, counted from the last toggle.
    connect(chkShowGrid, &QCheckBox::toggled, this, [this] { tmrStartReport->start(); });
    connect(job, &ReportJob::ReportDone, this,
            [this](ReportJob *, std::shared_ptr<const reportkit::Document> document,
                   const QString &error) {
                // A failure leaves tmrReportDone stopped, so the viewer stays hidden and the text
                // stands until the next start tick.
                ctlViewer->setDocument(std::move(document));
                if (!error.isEmpty()) {
                    // The failure stands where the progress message stood.
                    cvsMessage->setText(error);
                    centreMessage();
                    return;
                }
                tmrReportDone->start();
            });
    tmrStartReport->start();
}

void ReportPreviewPart::centreMessage() {
    QWidget *central = m_window->centralWidget();
    // The label takes the size of its new text first, because the position depends on it: 200 wide
    // in an 800 wide area gives x = 300.
    cvsMessage->adjustSize();
    cvsMessage->setMaximumWidth(central->width());
    cvsMessage->move((central->width() - cvsMessage->width()) / 2,
                     (central->height() - cvsMessage->height()) / 2);
    cvsMessage->raise();
}

void ReportPreviewPart::tmrStartReport_Action() {
    tmrStartReport->stop();
    ++builds;
    if (m_before)
        m_before();
    Thread1->settings = reports::ReportSettings::current();
    Thread1->bShowGrid = chkShowGrid->isChecked();
    Thread1->db = Module1::MyDB;
    // A done tick left over from the previous build would uncover the viewer and hide the message
    // during this one.
    tmrReportDone->stop();
    ctlViewer->setVisible(false);
    cvsMessage->setText(PrintingLanguage::langGeneratingReport());
    cvsMessage->setVisible(true);
    centreMessage();
    // A build queued behind this tick could run before a posted paint.
    m_window->repaint();
    Thread1->Run();
}
