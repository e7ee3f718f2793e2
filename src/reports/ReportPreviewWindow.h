#pragma once

#include <QLabel>
#include <QMainWindow>
#include <QPixmap>
#include <QPointer>
#include <QRect>
#include <QString>
#include <memory>
#include <optional>

#include "mainwindow/SingleWindow.h"
#include "platform/reportkit/ReportKit.h"

class QCheckBox;
class QComboBox;
class QProgressBar;
class QPushButton;
class QScrollBar;
class QSlider;
class QTimer;
class ReportJob;
namespace reportkit {
class ReportViewer;
}

// A picture that serves as a button: acts on the press, leaves the press unclaimed, and shows
// its hover picture while the pointer is over it.
class PictureCanvas : public QLabel {
    Q_OBJECT
public:
    PictureCanvas(const QPixmap &picture, const QPixmap &hover, QWidget *parent);

Q_SIGNALS:
    void MouseDown();

protected:
    void mousePressEvent(QMouseEvent *event) override;
    void enterEvent(QEnterEvent *event) override;
    void leaveEvent(QEvent *event) override;

private:
    QPixmap m_picture;
    QPixmap m_hover;
};

namespace reports {

// The titles the contract list preview takes from the print switch and the list filters.
struct ListTitleInput {
    bool visibleOnly = false;
    QString category;       // the category filter's value as the list keeps it
    bool partnerSet = false;
    QString partnerName;    // the chosen partner's display name
    bool personSet = false;
    QString person;
};
struct ListTitles {
    QString windowTitle;
    QString pageTitle;
    std::optional<QString> subTitle;  // none: the subtitle stays as it is
};
ListTitles listPreviewTitles(const ListTitleInput &input);

// The filter state of the main window's list now (nothing set without a main window).
ListTitleInput currentListTitleInput();

// The zoom label of a slider value: twice the value and "%".
QString zoomLabel(int value);

}  // namespace reports

// The report preview window: viewer, page buttons, zoom, print, save and options around one
// report job. The four previews differ only by their variant record.
class ReportPreviewWindow : public QMainWindow {
    Q_OBJECT
public:
    enum class Kind { Detail, List, Overview, Cost };

    // What tells the previews apart.
    struct Variant {
        Kind kind;
        const char *name;
        QSize size;
        QSize minimum;
        int canvasLeft;         // the zoom panel
        int scaleLabelTop;      // Label3 / Label1
        QRect labelScale;       // in window coordinates
        bool zoomInWindow;      // the zoom buttons are children of the window
        int bottomTop;          // Refresh, Save PDF, Save HTML, Print
        int refreshLeft, pdfLeft, htmlLeft, printLeft, printWidth;
        int optionsLeft;
        int fitTop;
        int gridTop;
        bool gridShown;
        bool frameKey;          // frame kept under the creation title
    };

    void Show() { showInFront(this); }
    // Runs once, when the single instance is made.
    void Open();

    // Arms a timer unless it is counting already.
    static void arm(QTimer *timer);

    void DisplayPage();
    void CreateReport();
    int builds() const { return m_builds; }

    bool ReportCreated = false;  // the fit-page switch

    reportkit::ReportViewer *ctlViewer = nullptr;
    QScrollBar *vScroll = nullptr;
    QScrollBar *hScroll = nullptr;
    QLabel *stPage = nullptr;
    QCheckBox *chkShowGrid = nullptr;
    QPushButton *pbSaveHTML = nullptr;
    ReportJob *Thread1 = nullptr;
    QTimer *tmrStartReport = nullptr;
    QTimer *tmrReportDone = nullptr;
    QWidget *cvsMessage = nullptr;
    QProgressBar *ProgressWheel1 = nullptr;
    QLabel *Label2 = nullptr;
    QPushButton *PushButton1 = nullptr;  // Options
    QPushButton *PushButton2 = nullptr;  // Refresh
    QPushButton *PushButtonPrint = nullptr;
    QWidget *Canvas1 = nullptr;
    QSlider *Slider1 = nullptr;
    QLabel *LabelScaleCaption = nullptr;  // "Label3" or "Label1"
    QLabel *LabelScale = nullptr;
    PictureCanvas *cvZoomMinus = nullptr;
    PictureCanvas *cvZoomPlus = nullptr;
    PictureCanvas *cvShowFirst = nullptr;
    PictureCanvas *cvShowLast = nullptr;
    PictureCanvas *cvShowNext = nullptr;
    PictureCanvas *cvShowPrev = nullptr;
    QPushButton *btnSavePDF = nullptr;
    QCheckBox *CheckBoxFitPage = nullptr;
    QComboBox *pmSort = nullptr;  // the overview preview's only
    QTimer *tmrResized = nullptr;

    void tmrStartReport_Action();
    void tmrReportDone_Action();
    void Slider1_ValueChanged();
    void cvZoomMinus_MouseDown();
    void cvZoomPlus_MouseDown();
    void CheckBoxFitPage_Action();
    void Event_Resized();
    void PushButtonPrint_Action();
    void PushButton1_Action();
    void PushButton2_Action();
    void btnSavePDF_Action();
    void pbSaveHTML_Action();

protected:
    ReportPreviewWindow(const Variant &variant, ReportJob *job);
    void closeEvent(QCloseEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void paintEvent(QPaintEvent *event) override;
    // The variant's title steps of the opening.
    virtual void openTitles() = 0;
    virtual void refreshTitles() {}
    virtual void releaseInstance() = 0;

private:
    void buildForm();
    void Thread1_ReportDone(std::shared_ptr<const reportkit::Document> document, const QString &error);
    // After a run that failed, a save or print says why instead of doing nothing; true then.
    bool toldNoReport() const;
    void fitPage();
    void applyLabelColours();
    void changeEvent(QEvent *event) override;

    Variant m_variant;
    QWidget *m_content = nullptr;
    QString m_error;  // the last run's failure, shown until the next start tick
    int m_builds = 0;
    bool m_closed = false;
};

template <class W>
class ReportPreview : public ReportPreviewWindow {
public:
    static W *instance() { return SingleWindow<W>::instance(); }
    static W *existing() { return SingleWindow<W>::existing(); }

protected:
    using ReportPreviewWindow::ReportPreviewWindow;
    void releaseInstance() override { SingleWindow<W>::release(static_cast<W *>(this)); }
};

// The contract details, one contract per page.
class winPrintVertragDetail : public ReportPreview<winPrintVertragDetail> {
    Q_OBJECT
protected:
    void openTitles() override;

private:
    friend class SingleWindow<winPrintVertragDetail>;
    winPrintVertragDetail();
};

// The table of all or of the visible contracts; its titles follow the list filters.
class winPrintAllContracts : public ReportPreview<winPrintAllContracts> {
    Q_OBJECT
public:
    void UpdateTitelAndSubTitle();

protected:
    void openTitles() override;
    void refreshTitles() override { UpdateTitelAndSubTitle(); }
    void closeEvent(QCloseEvent *event) override;

private:
    friend class SingleWindow<winPrintAllContracts>;
    winPrintAllContracts();
};

// The contracts table opened from the overview window.
class winPrintAllContractsDetails : public ReportPreview<winPrintAllContractsDetails> {
    Q_OBJECT
public:
    void pmSort_Open();
    void pmSort_Change() {}

protected:
    void openTitles() override;

private:
    friend class SingleWindow<winPrintAllContractsDetails>;
    winPrintAllContractsDetails();
};

// The cost report of the cost overview.
class winPrintAllContractsReport : public ReportPreview<winPrintAllContractsReport> {
    Q_OBJECT
protected:
    void openTitles() override;

private:
    friend class SingleWindow<winPrintAllContractsReport>;
    winPrintAllContractsReport();
};
